// The options dialog and the colour picker as windows: loading and reading
// back, the play page's rules, OK's messages, the language page, the wood
// colour and the play windows' backgrounds picked live, and pictures of
// every page.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "imaging/draw.h"
#include "imaging/picture.h"
#include "settings/colorpicker.h"
#include "settings/lang_recaption.h"
#include "settings/options.h"
#include "settings/options_art.h"
#include "settings/setengine.h"

namespace px {
namespace {

class OptionsDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Each test gets the built-in English file copied into the fixture's folder, so the
        // dialog's language list has a real file to show.
        std::filesystem::copy_file(std::string(PARVEX_LANGUAGE_DIR) + "english.lng", Path("language/english.lng"));
    }
    std::string LangDir() const { return Dir() + "language/"; }

    // A dialog loaded from the default settings with `edit` applied.
    std::unique_ptr<TF_Options> Make(const std::function<void(TOptionsValues&)>& edit = {}) {
        auto d = std::make_unique<TF_Options>(Lang, LangDir());
        // The values start from an empty TSettings, so each test changes only the fields it names.
        TOptionsValues v = OptionsValuesFrom(TSettings{});
        if (edit) edit(v);
        d->LoadValues(v);
        // MsgBox is set after LoadValues, so messages raised from here on are recorded in Shown
        // with their flags instead of opening a box.
        d->MsgBox = [this](const std::string& text, int32_t flags) { Shown.push_back({text, flags}); };
        return d;
    }

    struct TShown {
        std::string Text;
        int32_t Flags;
    };
    std::vector<TShown> Shown;
};

TEST_F(OptionsDialog, LoadsTheValuesAndHandsThemBack) {
    auto d = Make([](TOptionsValues& v) {
        v.IntervalMin = 25;
        v.AutoSave = false;
        v.SoundPlay = false;
        v.Play = PlaySimple;
        v.StuckKoef = 17;
        v.EmbossStyle = 2;
        v.WoodStyle = 1;
        v.WoodColor = 0x2040A0;
        v.ShowJoin = false;
    });
    d->show();
    // The label texts come from the English file's formats with the loaded values filled in: 25
    // gives "Save every 25 minutes".
    EXPECT_EQ(d->L_AutoInterval->text(), "Save every 25 minutes");
    EXPECT_EQ(d->L_StuckKoef->text(), "Join tolerance: 17");
    EXPECT_EQ(d->CB_PlayModes->currentIndex(), PM_Simple);
    EXPECT_FALSE(d->CB_PlayMoveOW->isEnabled()) << "single-window play";
    // Wood style 1 shows the wood colour swatch; the emboss preview test shows style 0 hiding it.
    EXPECT_FALSE(d->S_ViewWoodColor->isHidden());
    const TOptionsValues v = d->Values();
    EXPECT_EQ(v.IntervalMin, 25);
    EXPECT_FALSE(v.AutoSave);
    EXPECT_FALSE(v.SoundPlay);
    EXPECT_EQ(v.Play, PlaySimple);
    EXPECT_EQ(v.StuckKoef, 17);
    EXPECT_EQ(v.EmbossStyle, 2);
    EXPECT_EQ(v.WoodStyle, 1);
    EXPECT_EQ(v.WoodColor, 0x2040A0);
    EXPECT_FALSE(v.ShowJoin);
    // Lang was not edited, so it comes back as the value taken from the empty TSettings.
    EXPECT_EQ(v.Lang, "english");
}

TEST_F(OptionsDialog, StoredValuesOutsideTheControlsAreBroughtIntoRange) {
    auto d = Make([](TOptionsValues& v) {
        v.IntervalMin = 999;
        v.StuckKoef = -4;
        v.EmbossStyle = 200;
        v.WoodStyle = 77;
        v.SecureMethodInd = 12;
        v.UseSecure = true;
    });
    d->show();
    // Styles past the end select the last radio button: emboss 200 lands on index 3 and wood 77 on
    // index 2. Secure method 12 lands on combo index 6.
    EXPECT_TRUE(d->RB_VisualEmboss[3]->isChecked());
    EXPECT_TRUE(d->RB_VisualWood[2]->isChecked());
    EXPECT_EQ(d->CB_SecureMethod->currentIndex(), 6);
    // UseSecure enables the method combo.
    EXPECT_TRUE(d->CB_SecureMethod->isEnabled());
    const TOptionsValues v = d->Values();
    // The values read back are those the controls hold, not the stored ones: 999 minutes becomes
    // 60, and a tolerance of -4 becomes 10.
    EXPECT_EQ(v.IntervalMin, 60);
    EXPECT_EQ(v.StuckKoef, 10);
    EXPECT_EQ(v.EmbossStyle, 3);
    EXPECT_EQ(v.WoodStyle, 2);
}

TEST_F(OptionsDialog, BindingsOutsideThePairsOpenEmptyAsOtherAndStayOnOk) {
    TPlaySettings odd = PlayStandard;
    odd.RotCW_Button = 2;  // the middle button
    odd.RotCW_Shift = 0;
    auto d = Make([&](TOptionsValues& v) { v.Play = odd; });
    d->show();
    // No combo entry matches a middle-button binding without shift, so the clockwise combo shows
    // no selection and the play mode falls to Other.
    EXPECT_EQ(d->CB_PlayRotCW->currentIndex(), -1);
    EXPECT_EQ(d->CB_PlayRotCCW->currentIndex(), 1);
    EXPECT_EQ(d->CB_PlayModes->currentIndex(), PM_Other);
    // OK raises no message and accepts with one combo empty.
    d->B_OkClick();
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->Values().Play, odd) << "the empty combo keeps its binding";
}

TEST_F(OptionsDialog, PresetsSetEverythingAndAnyChangeMakesOther) {
    auto d = Make();
    d->show();
    EXPECT_EQ(d->CB_PlayModes->currentIndex(), PM_Standard);
    d->CB_PlayModes->setCurrentIndex(PM_Simple);
    d->CB_PlayModesChange();
    EXPECT_EQ(d->CB_PlayModes->currentIndex(), PM_Simple);
    EXPECT_EQ(d->CB_PlayRotCW->currentIndex(), 3);
    EXPECT_TRUE(d->CB_PlaySingleWin->isChecked());
    EXPECT_TRUE(d->CB_PlayClickToDrag->isChecked());
    // "Other" changes nothing.
    d->CB_PlayModes->setCurrentIndex(PM_Other);
    d->CB_PlayModesChange();
    EXPECT_EQ(d->Values().Play, PlaySimple);

    // Each step changes one control and calls its handler directly. The mode is worked out again
    // from all the play settings after each step, so undoing a change brings back Simple.
    const struct {
        const char* What;
        std::function<void(TF_Options&)> Change;
        int32_t Mode;
    } steps[] = {
        {"click to drag off", [](TF_Options& o) { o.CB_PlayClickToDrag->click(); }, PM_Other},
        {"and on again", [](TF_Options& o) { o.CB_PlayClickToDrag->click(); }, PM_Simple},
        {"another binding",
         [](TF_Options& o) {
             o.CB_PlayRotCCW->setCurrentIndex(6);
             // The test calls CB_PlayRotCWChange after changing the counter-clockwise combo.
             o.CB_PlayRotCWChange();
         },
         PM_Other},
        {"the preset's binding again",
         [](TF_Options& o) {
             // Index 5 is Simple's own counter-clockwise binding, so the mode returns to Simple.
             o.CB_PlayRotCCW->setCurrentIndex(5);
             o.CB_PlayRotCWChange();
         },
         PM_Simple},
    };
    for (const auto& s : steps) {
        s.Change(*d);
        EXPECT_EQ(d->CB_PlayModes->currentIndex(), s.Mode) << s.What;
    }
}

TEST_F(OptionsDialog, SingleWinDisablesTheOtherWindowBindingYetItMustDiffer) {
    auto d = Make();
    d->show();
    d->CB_PlaySingleWin->click();
    EXPECT_FALSE(d->L_PlayMoveOW->isEnabled());
    EXPECT_FALSE(d->CB_PlayMoveOW->isEnabled());
    // Another page is shown first, so the test can see OK switch back to the play page.
    d->PC_Pages->setCurrentIndex(kPageLang);
    // A disabled combo still takes part in the check: giving it the same binding as
    // rotate-clockwise must stop OK.
    d->CB_PlayMoveOW->setCurrentIndex(d->CB_PlayRotCW->currentIndex());
    d->B_OkClick();
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Text, Lang.GetLangText("Options", "MS_KeysMustBeDiff"));
    EXPECT_EQ(Shown[0].Flags, 48);
    EXPECT_EQ(d->PC_Pages->currentWidget(), d->TS_Play) << "the play page is shown";
    EXPECT_NE(d->result(), QDialog::Accepted);
    d->CB_PlaySingleWin->click();
    EXPECT_TRUE(d->CB_PlayMoveOW->isEnabled());
}

TEST_F(OptionsDialog, AMissingLanguageFileIsNamedAndNothingIsStored) {
    auto d = Make([](TOptionsValues& v) {
        v.Lang = "klingon";
        v.DnSrc = std::string(DownloadSources()[1]);
    });
    d->show();
    // SelectedLang keeps the stored name even though no file matches it.
    EXPECT_EQ(d->SelectedLang, "klingon");
    // The list shows its first language with its name, yet OK still means
    // the language in force until the player picks one.
    EXPECT_EQ(d->LV_LangList->currentRow(), 0);
    ASSERT_EQ(d->LV_LangList->selectedItems().size(), 1);
    EXPECT_EQ(d->L_LangName->text(), "English");
    EXPECT_FALSE(d->L_LangAuthor->text().isEmpty());
    d->PC_Pages->setCurrentWidget(d->TS_Lang);
    SaveShot(*d, "options_lang_missing");
    d->CB_DnSrc->setCurrentIndex(2);
    d->B_OkClick();
    ASSERT_EQ(Shown.size(), 1u);
    // The message is MS_CantFindLangFile filled with the full path that was expected for the
    // missing file.
    EXPECT_EQ(Shown[0].Text, Lang.GetLangTextF("Options", "MS_CantFindLangFile", {LangDir() + "klingon.lng"}));
    EXPECT_EQ(d->Values().DnSrc, DownloadSources()[1]) << "the download server waits for OK";
    // Clicking the language shown selected chooses it; OK then goes through
    // and stores the server.
    QListWidgetItem* first = d->LV_LangList->item(0);
    // The row is already current and selected, so the click itself, not a change of row, must make
    // the choice.
    QTest::mouseClick(d->LV_LangList->viewport(), Qt::LeftButton, {},
                      d->LV_LangList->visualItemRect(first).center());
    EXPECT_EQ(d->SelectedLang, "english");
    d->B_OkClick();
    // Still only the one message: the second OK raises none.
    EXPECT_EQ(Shown.size(), 1u);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->Values().DnSrc, DownloadSources()[2]);
    EXPECT_EQ(d->Values().Lang, "english");
}

TEST_F(OptionsDialog, LanguageListShowsNamesFlagsAndTheMissingHelp) {
    Write("language/zz.lng", "[Language Info]\r\n<EngName> Zedish\r\n<Author> A. Writer\r\n<L_OnlyInterface> No help yet\r\n");
    Write("language/noname.lng", "[Language Info]\r\n");
    // Zedish brings its flag: red, with the magenta key colour in a corner.
    TDib flag;
    DibCreate24(flag, 60, 40);
    // Colours here keep red in the low byte, so 0x0000FF reads back from the icon as qRgb(255, 0,
    // 0).
    DibFillRect(flag, 0, 0, 60, 40, 0x0000FF);
    DibFillRect(flag, 0, 0, 4, 4, 0xFF00FF);
    Write("language/zz.bmp", EncodeBmp(flag));
    DibFree(flag);
    auto d = Make([](TOptionsValues& v) { v.Lang = "ZZ"; });
    d->show();
    ASSERT_EQ(d->LV_LangList->count(), 3);
    EXPECT_EQ(d->LV_LangList->item(0)->text(), "English");
    EXPECT_EQ(d->LV_LangList->item(1)->text(), "noname");
    EXPECT_EQ(d->LV_LangList->item(2)->text(), "Zedish");
    EXPECT_FALSE(d->LV_LangList->item(1)->icon().isNull()) << "our own flag for a language without one";
    // The icon is read at the bitmap's own 60×40 size, so pixel positions match those drawn above.
    const QImage zz = d->LV_LangList->item(2)->icon().pixmap(60, 40).toImage();
    EXPECT_EQ(qAlpha(zz.pixel(1, 1)), 0) << "the key colour is transparent";
    EXPECT_EQ(zz.pixel(30, 20), qRgb(255, 0, 0));
    EXPECT_EQ(d->LV_LangList->currentRow(), 2) << "the language in force, matched ignoring case";
    EXPECT_EQ(d->L_LangName->text(), "Zedish");
    EXPECT_EQ(d->L_LangAuthor->text(), "A. Writer");
    // L_OnlyInterface fills the no-help label and makes it visible.
    EXPECT_FALSE(d->L_LangNoHelp->isHidden());
    EXPECT_EQ(d->L_LangNoHelp->text(), "No help yet");
    EXPECT_EQ(d->SelectedLang, "ZZ");
    d->PC_Pages->setCurrentWidget(d->TS_Lang);
    SaveShot(*d, "options_lang");
}

TEST_F(OptionsDialog, NoLanguageFilesLeaveTheListEmpty) {
    std::filesystem::remove(Path("language/english.lng"));
    auto d = Make([](TOptionsValues& v) { v.Lang = "english"; });
    d->show();
    EXPECT_EQ(d->LV_LangList->count(), 0);
    EXPECT_EQ(d->SelectedLang, "english");
    // The language in force must have a file on OK: with english.lng removed, OK reports it
    // missing.
    d->B_OkClick();
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_NE(Shown[0].Text.find("english.lng"), std::string::npos);
}

TEST_F(OptionsDialog, HelpTopicOfEachPage) {
    auto d = Make();
    std::vector<std::string> topics;
    d->ShowHelpTopic = [&](const std::string& t) { topics.push_back(t); };
    d->show();
    for (int page = 0; page < kOptionsPageCount; ++page) {
        d->PC_Pages->setCurrentIndex(page);
        EXPECT_EQ(d->HelpContext(), OptionsHelpContext(page));
        // F1 on the dialog passes the current page's topic to ShowHelpTopic.
        QTest::keyClick(d.get(), Qt::Key_F1);
    }
    // B_Help is pressed while the last page is still current, so it adds that page's topic again.
    // The last page, like the button, gives options.htm.
    d->B_Help->click();
    EXPECT_EQ(topics, (std::vector<std::string>{"save.htm", "sound.htm", "play-mode.htm", "effects.htm", "language.htm",
                                                "options.htm", "options.htm"}));
}

TEST_F(OptionsDialog, TheEmbossPreviewFollowsTheStyles) {
    auto d = Make([](TOptionsValues& v) {
        v.EmbossStyle = 0;
        v.WoodStyle = 0;
    });
    d->show();
    const QImage flat = d->I_ViewEmboss->pixmap().toImage();
    // Only the emboss style changes between the two images, so they must differ.
    d->RB_VisualEmboss[3]->click();
    const QImage fat = d->I_ViewEmboss->pixmap().toImage();
    EXPECT_NE(flat, fat);
    EXPECT_TRUE(d->S_ViewWoodColor->isHidden());
    d->RB_VisualWood[1]->click();
    EXPECT_FALSE(d->S_ViewWoodColor->isHidden());
    // Outside the piece and its border the preview is the plain grey.
    EXPECT_EQ(fat.pixel(2, 2), qRgb(0x98, 0x98, 0x98));
}

// Regions of equal value (4-connected) in a two-valued picture, the outside
// of the picture counting as one more region of `outside`.
int CountRegions(const QImage& img, QRgb value, bool touchesOutside) {
    const int w = img.width(), h = img.height();
    // One flag per pixel, row-major at y*w+x. A pixel is marked when it is pushed, so it is never
    // pushed twice.
    std::vector<uint8_t> seen(static_cast<size_t>(w * h), 0);
    int regions = 0;
    bool outsideCounted = false;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[static_cast<size_t>(y0 * w + x0)] || img.pixel(x0, y0) != value) continue;
            bool atEdge = false;
            // An explicit stack instead of recursion keeps a large region from exhausting the call
            // stack.
            std::vector<QPoint> stack{{x0, y0}};
            seen[static_cast<size_t>(y0 * w + x0)] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                // A region touches the outside if any of its pixels lies on the picture's border.
                if (p.x() == 0 || p.y() == 0 || p.x() == w - 1 || p.y() == h - 1) atEdge = true;
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h) continue;
                    uint8_t& s = seen[static_cast<size_t>(q.y() * w + q.x())];
                    if (s || img.pixel(q) != value) continue;
                    s = 1;
                    stack.push_back(q);
                }
            }
            // With touchesOutside, all regions reaching the border count as one. For example, two
            // white areas that both reach the edge give 1, while an enclosed white hole adds 1
            // more.
            if (atEdge && touchesOutside) {
                if (outsideCounted) continue;
                outsideCounted = true;
            }
            ++regions;
        }
    return regions;
}

// The preview piece is one piece: a single area whose surroundings are a
// single area too, so no knob is cut off at its neck and no hole is bridged
// or closed off.
TEST(OptionsArt, ThePreviewPieceIsOneAreaWithoutGapsOrBridges) {
    // Converting to RGB32 lets pixel() be compared with the opaque black and white qRgb values.
    const QImage mask = PreviewPieceMask().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(CountRegions(mask, qRgb(0, 0, 0), false), 1) << "the piece";
    EXPECT_EQ(CountRegions(mask, qRgb(255, 255, 255), true), 1) << "its surroundings";
    // Two knobs out, two holes in: the piece's area is about its body's.
    int piece = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) piece += mask.pixel(x, y) == qRgb(0, 0, 0);
    // The count passes between 12442 and 15206, that is 13824 plus or minus the integer tenth
    // 1382.
    EXPECT_NEAR(piece, 128 * 108, 128 * 108 / 10);
}

// The wood colour through the real picker, driven as the player would.
TEST_F(OptionsDialog, WoodColourCancelRestoresTheSwatchExactly) {
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        auto d = Make([](TOptionsValues& v) {
            v.WoodStyle = 1;
            v.WoodColor = 0x123456;
        });
        d->show();
        std::vector<int32_t> seen;
        // The picker is shown, driven through its press handlers and closed with done(), never run
        // with exec(), so the test does not wait for input.
        d->PickWoodColor = [&](const QString& caption, int32_t& color, TPickerTarget& target) {
            TF_ColorPicker p(Lang, d.get());
            p.setWindowTitle(caption);
            p.Color = color;
            p.Target = kTargetWoodColor;
            p.DefColors[0] = 0x49687A;
            p.DefColors[1] = 0x92ADBE;
            // Live points the picker at the dialog's target, so each pick recolours the swatch
            // while the picker is still open.
            p.Live = &target;
            p.show();
            // Both default colours are set, so two default cells are offered.
            EXPECT_EQ(p.DefColCount, 2);
            const TBox cell = PaletteCell(9);
            p.PalPress(cell.Left + 3, cell.Top + 3);
            seen.push_back(d->S_ViewWoodColor->Color());
            const TBox def = DefColorCell(1);
            p.DefColPress(def.Left + 3, def.Top + 3);
            seen.push_back(d->S_ViewWoodColor->Color());
            SaveShot(p, "picker_wood");
            p.done(accept ? QDialog::Accepted : QDialog::Rejected);
            // The picker's colour is handed back either way; the return value tells the dialog
            // whether the player accepted.
            color = p.Color;
            return accept;
        };
        d->S_ViewWoodColorMouseDown();
        EXPECT_EQ(seen, (std::vector<int32_t>{0xA00060, 0x92ADBE})) << "each pick shows at once";
        // After Cancel the swatch is back to exactly 0x123456, although both picks reached it
        // live.
        EXPECT_EQ(d->S_ViewWoodColor->Color(), accept ? 0x92ADBE : 0x123456);
    }
}

TEST_F(OptionsDialog, PicturesOfEveryPage) {
    auto d = Make([](TOptionsValues& v) { v.WoodStyle = 1; });
    d->show();
    const char* names[] = {"options_autosave", "options_sound", "options_play",
                           "options_visual", "options_lang_empty", "options_download"};
    for (int page = 0; page < kOptionsPageCount; ++page) {
        d->PC_Pages->setCurrentIndex(page);
        SaveShot(*d, names[page]);
    }
    // Every control lies inside its page.
    for (int page = 0; page < kOptionsPageCount; ++page) {
        QWidget* p = d->PC_Pages->widget(page);
        // Only direct children are checked, because their geometry is relative to the page; deeper
        // widgets are placed relative to their own parents.
        for (QWidget* w : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(QRect(QPoint(0, 0), p->size()).contains(w->geometry()))
                << w->objectName().toStdString() << " on " << p->objectName().toStdString();
    }
}

TEST_F(OptionsDialog, ANewLanguageRecaptionsTheDialogAndItsFormats) {
    auto d = Make([](TOptionsValues& v) { v.IntervalMin = 7; });
    d->show();
    ASSERT_TRUE(Lang.LoadLanguage(WriteLang("[Options]\r\n<L_AutoInterval> Alle %d Minuten\r\n"
                                            "<L_StuckKoef> Toleranz %d\r\n<CB_PlayModes1> Einfach\r\n"
                                            "<Key3> Rechts\r\n")));
    ASSERT_TRUE(RecaptionWindow(*d, Lang));
    EXPECT_EQ(d->L_AutoInterval->text(), "Alle 7 Minuten");
    EXPECT_EQ(d->IntervalFormat, "Alle %d Minuten");
    // The tolerance was not edited, so the value from the empty TSettings, 12, fills the new
    // format.
    EXPECT_EQ(d->L_StuckKoef->text(), "Toleranz 12");
    EXPECT_EQ(d->CB_PlayModes->itemText(1), "Einfach");
    // Key3 supplies the text of item 3 in CB_PlayMoveOW, a key not named after the control.
    EXPECT_EQ(d->CB_PlayMoveOW->itemText(3), "Rechts");
    // A value change after recaption is formatted with the new IntervalFormat.
    d->SB_AutoChange->setValue(9);
    EXPECT_EQ(d->L_AutoInterval->text(), "Alle 9 Minuten");
    EXPECT_EQ(d->B_Ok->text(), "OK") << "English stays for what the language lacks";
}

// ---- The picker on the play windows -----------------------------------------------

struct TFakeHost : TBkgHost {
    // Only code 17 fails to load; it stands for the texture whose picture is missing in the
    // texture test.
    bool LoadBkgTexture(int32_t code) override { return code != 17; }
    void RedrawField() override { ++Redraws; }
    int32_t Redraws = 0;
};

class PickerWindow : public DialogTest {};

// The area's colour at a point with every channel inverted, as a QRgb.
QRgb Inverted(int32_t mode, int32_t x, int32_t y) {
    // GammaColorAt gives the area's colour with red in the low byte. It is inverted and unpacked
    // in that order to match how the marker outline is drawn.
    int32_t c = 0;
    GammaColorAt(mode, x, y, c);
    c ^= 0xFFFFFF;
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TEST_F(PickerWindow, TexturesForAllWindowsAndCancelAfterSeveralPicks) {
    TBkgBlock bkg;
    TFieldWindows windows;
    // Each window gets its own colour, and the block is copied before the picker starts, so Cancel
    // can be checked to restore both.
    for (size_t i = 0; i < 6; ++i) bkg.WinBkg[i] = windows.Wins[i].Bkg = int32_t(0x101010 * (i + 1));
    const TBkgBlock saved = bkg;
    TFakeHost host;
    // The target covers all windows, so one pick writes both the block and every window.
    TBkgPickTarget target(bkg, windows, kTargetAllWindows, host);
    TTextureButtons buttons{};
    LoadTextureButtons(buttons, std::string(PARVEX_LANGUAGE_DIR) + "../bkg-pics/");

    TF_ColorPicker p(Lang);
    p.Color = bkg.lBkg;
    p.Target = kTargetAllWindows;
    p.DefColors[0] = 0x989898;
    p.ShowTextures = true;
    p.Buttons = &buttons;
    p.Live = &target;
    p.show();
    EXPECT_EQ(p.SelPal, 44);
    const TBox wood2 = TextureCell(4);
    QTest::mouseClick(p.I_BkgPics, Qt::LeftButton, {}, QPoint(wood2.Left + 10, wood2.Top + 10));
    // A texture pick sets Color to the texture's code, 14 for cell 4, and that code reaches all
    // six windows at once.
    EXPECT_EQ(p.Color, 14);
    EXPECT_EQ(p.SelTex, 4);
    EXPECT_EQ(p.SelPal, -1) << "a texture is no colour";
    EXPECT_FALSE(p.I_SelCol->isVisible());
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(windows.Wins[i].Bkg, 14) << i;
    SaveShot(p, "picker_textures");
    // A texture whose picture is missing gives the plain grey everywhere.
    const TBox wood5 = TextureCell(7);
    // The host refuses this texture's code, so the picker falls back to kPlainBkgColor and selects
    // its palette cell again.
    p.BkgPicsPress(wood5.Left + 1, wood5.Top + 1);
    EXPECT_EQ(p.Color, kPlainBkgColor);
    EXPECT_EQ(p.SelPal, 44);
    EXPECT_EQ(bkg.lBkg, kPlainBkgColor);
    // A gamma press also reaches the windows live, the last one included.
    p.GammaPress(40, 200);
    EXPECT_EQ(windows.Wins[5].Bkg, SquareColorAt(40, 200));
    // Escape rejects the picker and undoes every live change: the block and each window are back
    // to their saved values.
    QTest::keyClick(&p, Qt::Key_Escape);
    EXPECT_EQ(p.result(), QDialog::Rejected);
    EXPECT_EQ(bkg, saved);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(windows.Wins[i].Bkg, saved.WinBkg[i]) << i;
    // The texture buttons are freed by hand once the picker no longer uses them.
    FreeTextureButtons(buttons);
}

TEST_F(PickerWindow, RoundAreaCornersDoNothingAndModesMoveTheMarker) {
    TF_ColorPicker p(Lang);
    p.Color = 0x0000FF;
    p.GammaMode = GM_Circle;
    p.show();
    EXPECT_TRUE(p.B_GammaCircle->isChecked());
    // With no default colours set and textures not shown, those two areas stay hidden.
    EXPECT_FALSE(p.I_DefCol->isVisible());
    EXPECT_FALSE(p.I_BkgPics->isVisible());
    // (2, 2) lies outside the circle, so the press changes nothing.
    p.GammaPress(2, 2);
    EXPECT_EQ(p.Color, 0x0000FF);
    p.GammaPress(150, 75);
    EXPECT_EQ(p.Color, 0x0000FF) << "pure red at the top";
    const QImage round = p.I_Gamma->pixmap().toImage();
    // The marker is drawn in inverted area colours; two pixels left of the press point lies on its
    // outline.
    EXPECT_EQ(round.pixel(150 - 2, 75), Inverted(GM_Circle, 150 - 2, 75)) << "the marker's outline";
    SaveShot(p, "picker_round");
    p.B_GammaSquare->click();
    EXPECT_EQ(p.GammaMode, GM_Square);
    const QImage square = p.I_Gamma->pixmap().toImage();
    // Square mode keeps the colour and moves the marker to where that red lies in the square.
    EXPECT_EQ(square.pixel(2, 150), Inverted(GM_Square, 2, 150)) << "the marker moved to red in the square";
    SaveShot(p, "picker_plain");
    // A double click on the palette accepts only a palette colour.
    p.GammaPress(37, 120);
    QTest::mouseDClick(p.I_Pal, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(p.isVisible());
    const TBox cell = PaletteCell(20);
    // A single click selects cell 20; the double click on the same cell then accepts with that
    // palette colour.
    QTest::mouseClick(p.I_Pal, Qt::LeftButton, {}, QPoint(cell.Left + 4, cell.Top + 4));
    QTest::mouseDClick(p.I_Pal, Qt::LeftButton, {}, QPoint(cell.Left + 4, cell.Top + 4));
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.result(), QDialog::Accepted);
    EXPECT_EQ(p.Color, PaletteColors[20]);
}

}  // namespace
}  // namespace px

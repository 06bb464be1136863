// The info, finish, credits and about boxes: how each one closes, what it
// shows, and the credits' roll.
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "settings/about_parvex.h"
#include "settings/credits_parvex.h"
#include "settings/finish.h"
#include "settings/info.h"
#include "settings/lang_recaption.h"
#include "settings/version.h"

namespace px {
namespace {

// Adds nothing to DialogTest, so Lang, WriteLang, LoadLanguage and SaveShot below are whatever
// that fixture gives every test.
class SmallDialogs : public DialogTest {};

// ---- Info ---------------------------------------------------------------------------

TEST_F(SmallDialogs, EnterAndEscInTheInfoTextCloseTheBox) {
    // Esc rejects only while the text has the focus; with the focus on OK, Esc still ends with
    // Accepted, so the same key is tried on both targets.
    const struct {
        Qt::Key Key;
        bool InText;  // else the OK button has the focus
        int Result;
    } cases[] = {{Qt::Key_Return, true, QDialog::Accepted},
                 {Qt::Key_Enter, true, QDialog::Accepted},
                 {Qt::Key_Escape, true, QDialog::Rejected},
                 {Qt::Key_Escape, false, QDialog::Accepted},
                 {Qt::Key_Return, false, QDialog::Accepted}};
    for (const auto& c : cases) {
        // Tags each failure with the key code and the focus target, so a failing row of the table
        // can be told apart.
        SCOPED_TRACE(testing::Message() << c.Key << (c.InText ? " in the text" : " on the button"));
        TF_Info info;
        info.SetInfoText("A lighthouse at dusk.\r\nTaken in 2026.");
        // QDialog's result starts at 0, which equals Rejected; -1 makes a box that closes without
        // setting a result fail, rather than pass on the leftover value.
        info.setResult(-1);
        info.show();
        // The cast gives both arms of the conditional one type, since the text box and the button
        // are different widget classes.
        QWidget* target = c.InText ? static_cast<QWidget*>(info.M_Info) : info.B_Ok;
        target->setFocus();
        QTest::keyClick(target, c.Key);
        EXPECT_EQ(info.result(), c.Result);
        EXPECT_FALSE(info.isVisible());
        // The CR LF in the input comes back as one LF, and the key press must have left the text
        // unchanged.
        EXPECT_EQ(info.M_Info->toPlainText(), "A lighthouse at dusk.\nTaken in 2026.") << "the text is only read";
    }
}

TEST_F(SmallDialogs, InfoShowsAJigsawsTextAsPlainText) {
    TF_Info info;
    // A jigsaw's text is untrusted: markup, a picture reference and control
    // characters all stay visible as the characters they are.
    std::string text = "<b>Bold</b> & <i>more</i>\r\n<img src=\"/etc/hostname\">\rend";
    // The NUL is pushed as a char because a string literal would end at it.
    text += '\0';
    text += 'x';
    info.SetInfoText(text);
    // The CR LF and the lone CR each end a line, and the NUL between "end" and "x" comes out as a
    // space.
    EXPECT_EQ(info.InfoLines(), (std::vector<std::string>{"<b>Bold</b> & <i>more</i>", "<img src=\"/etc/hostname\">",
                                                          "end x"}));
    TInfoFacts facts;
    facts.JigName = "<h1>Big</h1>";
    info.ShowFacts(facts, Lang);
    EXPECT_EQ(info.L_Jig->text(), "<h1>Big</h1>");
    // Shown as markup, the name would be one large word; shown as text, its
    // tags take room on the line.
    EXPECT_GE(info.L_Jig->sizeHint().width(), info.L_Jig->fontMetrics().horizontalAdvance("<h1>Big</h1>") - 1);
    info.show();
    SaveShot(info, "info_markup");
}

TEST_F(SmallDialogs, InfoFactsTakeTheirLanguageTexts) {
    TF_Info info;
    TInfoFacts facts;
    facts.JigName = "Harbour Lights";
    facts.Pieces = 120;
    facts.SolvedPercent = 35;
    facts.Unsolved = 78;
    facts.ShapesName = "Classic";
    facts.BordersName = "Frame";
    facts.Rotation = true;
    facts.Frame = true;
    // No language file is loaded here, so the label texts come out in English.
    info.ShowFacts(facts, Lang);
    EXPECT_EQ(info.L_Jig->text(), "Harbour Lights");
    // With no saved game named, the second jigsaw line stays hidden.
    EXPECT_TRUE(info.L_Jig1->isHidden());
    EXPECT_EQ(info.L_PieceNum->text(), "Pieces: 120");
    EXPECT_EQ(info.L_SolvedPercent->text(), "Solved: 35%");
    EXPECT_EQ(info.l_UnsolvedNum->text(), "Pieces left: 78");
    EXPECT_TRUE(info.L_Rotation->isEnabled());
    EXPECT_TRUE(info.L_Borders->isEnabled());
    QImage thumb(256, 170, QImage::Format_RGB32);
    thumb.fill(QColor(0x3f, 0x8f, 0xc9));
    info.SetThumbnail(thumb);
    info.SetInfoText("Harbour Lights\r\nA small harbour on a calm evening, its lamps just lit.\r\n"
                     "Picture: the Parvex team");
    info.show();
    SaveShot(info, "info_jigsaw");

    // Naming a saved game moves that name into L_Jig and puts the jigsaw's own name, in brackets,
    // on L_Jig1.
    facts.SavedGameName = "harbour evening.sv8";
    facts.Rotation = false;
    facts.Frame = false;
    info.ShowFacts(facts, Lang);
    EXPECT_EQ(info.L_Jig->text(), "harbour evening.sv8");
    EXPECT_FALSE(info.L_Jig1->isHidden());
    EXPECT_EQ(info.L_Jig1->text(), "(Harbour Lights)");
    EXPECT_FALSE(info.L_Rotation->isEnabled());
    EXPECT_FALSE(info.L_Borders->isEnabled());
    EXPECT_FALSE(info.I_Rotation->isEnabled()) << "a mark greys out with its fact";
    EXPECT_FALSE(info.I_Borders->isEnabled());
    EXPECT_TRUE(info.I_Shapes->isEnabled());
    SaveShot(info, "info_saved_game");

    // The same box is filled again, so ShowFacts must hide the second line as well as show it.
    facts.SavedGameName.clear();
    info.ShowFacts(facts, Lang);
    EXPECT_TRUE(info.L_Jig1->isHidden()) << "a jigsaw opened after a saved game drops the second line";
}

// ---- Finish ---------------------------------------------------------------------------

TEST_F(SmallDialogs, FinishBoxSaysWhetherToSave) {
    // Act is a plain function pointer, so the lambdas in the table must capture nothing.
    const struct {
        const char* Name;
        int Result;
        void (*Act)(TF_Finish&);
    } cases[] = {
        {"save button", QDialog::Accepted, [](TF_Finish& b) { QTest::mouseClick(b.B_Save, Qt::LeftButton); }},
        {"cancel button", QDialog::Rejected, [](TF_Finish& b) { QTest::mouseClick(b.B_Cancel, Qt::LeftButton); }},
        {"Enter", QDialog::Accepted, [](TF_Finish& b) { QTest::keyClick(&b, Qt::Key_Return); }},
        {"Esc", QDialog::Rejected, [](TF_Finish& b) { QTest::keyClick(&b, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TF_Finish box(Lang);
        box.setResult(-1);
        box.show();
        c.Act(box);
        EXPECT_EQ(box.result(), c.Result);
        EXPECT_FALSE(box.isVisible());
    }
}

TEST_F(SmallDialogs, FinishBoxTakesItsTextsWhenShown) {
    TF_Finish box(Lang);
    box.show();
    EXPECT_EQ(box.windowTitle(), "Finish the puzzle");
    SaveShot(box, "finish");
    // Hiding and showing again after the language changes checks that the texts are read on each
    // showing, not once when the box is made.
    box.hide();
    // The language sets Cancel under [All] and the rest under [Finish]; the UTF-8 escape is closed
    // before "ckwunsch" so the hex escape does not also take the 'c'.
    ASSERT_TRUE(LoadLanguage(Lang, WriteLang("[All]\n<B_Cancel> Abbrechen\n[Finish]\n<FormCaption> Fertig\n"
                                             "<L_Congratulations> Gl\xC3\xBC" "ckwunsch!\n<B_Save> Speichern\n")));
    box.show();
    EXPECT_EQ(box.windowTitle(), "Fertig");
    EXPECT_EQ(box.L_Congratulations->text(), QString::fromUtf8("Gl\xC3\xBC" "ckwunsch!"));
    EXPECT_EQ(box.B_Save->text(), "Speichern");
    EXPECT_EQ(box.B_Cancel->text(), "Abbrechen");
    EXPECT_EQ(box.L_Solved->text(), "You've solved the puzzle.") << "a key the language lacks stays English";
}

// ---- Credits --------------------------------------------------------------------------

TEST_F(SmallDialogs, CreditsRollUpAndStartAgainFromBelow) {
    TF_Credits box(Lang);
    ASSERT_TRUE(box.M_Names->text().contains("The Parvex team")) << "the credits are compiled in";
    // strip is the height of the visible strip, list the full height of the names; the roll runs
    // the list through the strip from bottom to top.
    const int strip = box.ScrollBox1->height();
    const int list = box.M_Names->height();
    ASSERT_GT(list, strip) << "the list is longer than its strip, or there is nothing to roll";
    EXPECT_FALSE(box.T_Move->isActive()) << "no roll before the box shows";
    box.show();
    EXPECT_TRUE(box.T_Move->isActive());
    EXPECT_EQ(box.T_Move->interval(), 100);
    EXPECT_EQ(box.M_Names->y(), strip) << "the list starts just under the strip";

    // Calling the timer's slot directly steps the roll once without waiting 100 ms; each step
    // lifts the list 2 pixels.
    box.T_MoveTimer();
    EXPECT_EQ(box.M_Names->y(), strip - 2);
    SaveShot(box, "credits_start");
    // Roll until the list has wholly left the top: it stays at -list while
    // its last pixel row is still in view of the edge, and comes back from
    // below on the next step.
    int ticks = 1;
    // Keeps stepping while the next step would leave the list at or below -list.
    while (box.M_Names->y() - 2 >= -list) {
        box.T_MoveTimer();
        ++ticks;
        if (ticks == 60) SaveShot(box, "credits_rolling");
    }
    // The list climbs from strip to -list in 2-pixel steps: with a strip of 100 and a list of 300,
    // that is 200 ticks, ending at y = -300.
    EXPECT_EQ(ticks, (strip + list) / 2);
    box.T_MoveTimer();
    EXPECT_EQ(box.M_Names->y(), strip);

    // One more step moves the list off its start, so the check after showing again proves that
    // show itself resets it.
    box.T_MoveTimer();
    box.hide();
    EXPECT_FALSE(box.T_Move->isActive()) << "the roll stops with the box";
    box.show();
    EXPECT_EQ(box.M_Names->y(), strip) << "each showing starts again from below";
}

TEST_F(SmallDialogs, CreditsTakeTheirTextsWhenShown) {
    ASSERT_TRUE(LoadLanguage(Lang, WriteLang("[All]\n<B_Ok> D'accord\n[Credits]\n<FormCaption> Remerciements\n"
                                             "<L_Thanks> Merci !\n")));
    TF_Credits box(Lang);
    box.show();
    EXPECT_EQ(box.windowTitle(), "Remerciements");
    EXPECT_EQ(box.L_Thanks->text(), "Merci !");
    EXPECT_EQ(box.B_Ok->text(), "D'accord");
    QTest::mouseClick(box.B_Ok, Qt::LeftButton);
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_FALSE(box.T_Move->isActive());
}

// ---- About and splash ----------------------------------------------------------------

TEST_F(SmallDialogs, SplashIgnoresClicksAndKeysTheAboutBoxClosesOnThem) {
    // The splash stays visible with its result left at -1 under every input; the about box accepts
    // on a click or Enter and rejects on Esc.
    const struct {
        const char* Name;
        TAboutStyle Style;
        const char* Target;  // the picture or a label
        Qt::Key Key;         // 0: a click
        bool Closes;
        int Result;
    } cases[] = {
        {"splash picture", TAboutStyle::Splash, "I_Bkg", Qt::Key(0), false, -1},
        {"splash label", TAboutStyle::Splash, "L_Product", Qt::Key(0), false, -1},
        {"splash Enter", TAboutStyle::Splash, nullptr, Qt::Key_Return, false, -1},
        {"splash Esc", TAboutStyle::Splash, nullptr, Qt::Key_Escape, false, -1},
        {"about picture", TAboutStyle::Dialog, "I_Bkg", Qt::Key(0), true, QDialog::Accepted},
        {"about shadow label", TAboutStyle::Dialog, "L_DateShadow", Qt::Key(0), true, QDialog::Accepted},
        {"about Enter", TAboutStyle::Dialog, nullptr, Qt::Key_Return, true, QDialog::Accepted},
        {"about Esc", TAboutStyle::Dialog, nullptr, Qt::Key_Escape, true, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TF_About box(c.Style);
        box.setResult(-1);
        box.show();
        if (c.Target) {
            // findChild looks the label up by object name, so each name in the table must match
            // one in the form.
            auto* target = box.findChild<QLabel*>(c.Target);
            ASSERT_NE(target, nullptr);
            QTest::mouseClick(target, Qt::LeftButton);
            // A click through the window system lands on the window itself.
            QTest::mouseClick(&box, Qt::LeftButton, {}, target->geometry().center());
        } else {
            QTest::keyClick(&box, c.Key);
        }
        EXPECT_EQ(box.isVisible(), !c.Closes);
        EXPECT_EQ(box.result(), c.Result);
    }
}

TEST_F(SmallDialogs, AboutBoxShowsTheProductOverItsPicture) {
    TF_About splash(TAboutStyle::Splash);
    // The window takes the picture's size, so the edge pixel checked below at y 140 is halfway
    // down.
    EXPECT_EQ(splash.size(), QSize(440, 280)) << "the window takes the picture's size";
    EXPECT_EQ(splash.L_Product->text(), "Parvex");
    EXPECT_EQ(splash.L_Version->text(), "Version 1.0");
    EXPECT_EQ(splash.L_Date->text(), QString::fromStdString(ReleaseDateText()));
    for (const char* shadow : {"L_ProductShadow", "L_VersionShadow", "L_AuthorShadow", "L_HomeShadow",
                               "L_EmailShadow", "L_DateShadow"}) {
        auto* s = splash.findChild<QLabel*>(shadow);
        // Each shadow is named as its label plus "Shadow", so removing that word finds the pair:
        // "L_DateShadow" gives "L_Date".
        auto* text = splash.findChild<QLabel*>(QString::fromLatin1(shadow).remove("Shadow"));
        ASSERT_TRUE(s && text) << shadow;
        EXPECT_EQ(s->text(), text->text());
        // The shadow lies one pixel right of and below its text.
        EXPECT_EQ(s->pos(), text->pos() + QPoint(1, 1)) << shadow;
    }
    splash.show();
    EXPECT_EQ(splash.L_Product->palette().color(QPalette::WindowText), QColor(252, 192, 58));
    const QImage shot = splash.grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 140), QColor(0x0a, 0x14, 0x24)) << "the splash has its own edge";
    SaveShot(splash, "splash");

    TF_About about(TAboutStyle::Dialog);
    about.B_Frame->hide();
    about.show();
    // At the same pixel, the about box must not show the splash's edge colour.
    EXPECT_NE(about.grab().toImage().pixelColor(0, 140), QColor(0x0a, 0x14, 0x24));
    SaveShot(about, "about");
}

TEST(ReleaseDate, IsWrittenOutWithTheMonthsName) {
    // The month's number picks its English name, written before the day, with the year after a
    // comma.
    EXPECT_EQ(DateText(2026, 12, 12), "December 12, 2026");
    EXPECT_EQ(DateText(2027, 1, 3), "January 3, 2027");
    EXPECT_EQ(DateText(2027, 13, 3), "3, 2027") << "a month out of range is left out, never read past the table";
}

}  // namespace
}  // namespace px

// The quick-help box: its layout after a language change, and the keys it
// hands on to the game.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "dialog_fixture.h"
#include "settings/dialog_art.h"
#include "settings/dialog_util.h"
#include "settings/help.h"
#include "settings/lang_recaption.h"

namespace px {
namespace {

// DialogTest supplies Lang, LoadLanguage, WriteLang and SaveShot, as used below.
class QuickHelp : public DialogTest {};

// Right and bottom edges in the parent's coordinates, from position plus size.
int RightOf(const QWidget* w) { return w->x() + w->width(); }
int BottomOf(const QWidget* w) { return w->y() + w->height(); }

struct TShowCase {
    const char* Name;
    const char* Caption;  // the "Show this box at start" text
    bool Beside;          // the close button stays beside the check box
};

// Each case builds a fresh box and loads a language holding only that CB_Show text. A caption that
// fits keeps the close button on the check box's row, at height 477, without cutting the caption.
// A longer one moves the button 9 pixels below the check box, which then spans the form less 16
// pixels, and the box grows.
TEST_F(QuickHelp, CloseButtonGoesUnderACheckBoxTextThatLeavesNoRoom) {
    const TShowCase cases[] = {
        {"short", "Show at start", true},
        {"english", "Show this box at start", true},
        {"long", "Show this box whenever the game starts", false},
        {"too_long", "Show this little box every single time the game starts", false},
    };
    for (const TShowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TF_Help box;  // a top-level window, so loading a language reaches it
        ASSERT_TRUE(LoadLanguage(Lang, WriteLang(std::string("[Quick Help]\n<CB_Show> ") + c.Caption + "\n")));
        ASSERT_EQ(box.CB_Show->text(), QString::fromUtf8(c.Caption));
        if (c.Beside) {
            EXPECT_EQ(box.B_Close->y(), box.CB_Show->y());
            EXPECT_LE(RightOf(box.CB_Show), box.B_Close->x());
            EXPECT_GE(box.CB_Show->width(), box.CB_Show->sizeHint().width()) << "the caption is not cut";
            EXPECT_EQ(box.height(), 477);
        } else {
            EXPECT_EQ(box.B_Close->y(), BottomOf(box.CB_Show) + 9);
            EXPECT_EQ(box.CB_Show->width(), box.P_Form->width() - 16);
            EXPECT_GT(box.height(), 477);
        }
        // In both layouts the box, and its form with it, ends 9 pixels under the close button.
        EXPECT_EQ(box.height(), BottomOf(box.B_Close) + 9) << "the box ends 9 pixels under its button";
        EXPECT_EQ(box.P_Form->height(), box.height());
        box.show();
        SaveShot(box, (std::string("quickhelp_") + c.Name).c_str());
    }
}

// A longer L_Ctrl text pushes both wheel pictures right, to 5 pixels after the label, and L_Ctrl1
// copies the same text. Both rotate labels then start 18 pixels right of the wheel and end 10
// pixels inside Shape1's right edge.
TEST_F(QuickHelp, WheelsAndRotateTextsFollowTheCtrlText) {
    TF_Help box;
    const int shortWheel = box.I_Wheel->x();
    ASSERT_TRUE(LoadLanguage(Lang, WriteLang("[Quick Help]\n<L_Ctrl> + Strg oder\n"
                                             "<L_RotateCW> Im Uhrzeigersinn drehen\n")));
    EXPECT_EQ(box.L_Ctrl1->text(), box.L_Ctrl->text()) << "both rows take the one text";
    EXPECT_GT(box.I_Wheel->x(), shortWheel);
    EXPECT_EQ(box.I_Wheel->x(), RightOf(box.L_Ctrl) + 5);
    EXPECT_GE(box.L_Ctrl->width(), box.L_Ctrl->sizeHint().width());
    EXPECT_EQ(box.I_Wheel1->x(), box.I_Wheel->x());
    for (const QLabel* text : {box.L_RotateCW, box.L_RotateCCW}) {
        EXPECT_EQ(text->x(), RightOf(box.I_Wheel) + 18);
        EXPECT_EQ(RightOf(text), RightOf(box.Shape1) - 10);
    }
    box.show();
    SaveShot(box, "quickhelp_german_ctrl");
}

// keyClick sends a press and a release, so Space and F1 each reach OnKeyDown and then OnKeyUp in
// order. Escape hides the box and reaches neither callback.
TEST_F(QuickHelp, KeysGoOnToTheGameAndEscHidesTheBox) {
    TF_Help box;
    std::vector<std::pair<int, bool>> seen;  // key, pressed
    box.OnKeyDown = [&](QKeyEvent& e) { seen.push_back({e.key(), true}); };
    box.OnKeyUp = [&](QKeyEvent& e) { seen.push_back({e.key(), false}); };
    box.show();
    QTest::keyClick(&box, Qt::Key_Space);
    QTest::keyClick(&box, Qt::Key_F1);
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{
                        {Qt::Key_Space, true}, {Qt::Key_Space, false}, {Qt::Key_F1, true}, {Qt::Key_F1, false}}));
    EXPECT_TRUE(box.isVisible()) << "Space switches the windows; it does not press Close";
    seen.clear();
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(seen.empty());
}

// Starting from false, clicking the check box turns ShowAtStart on. Close then only hides the box,
// and the clicked value stays.
TEST_F(QuickHelp, CloseHidesTheBoxAndKeepsTheCheckBox) {
    TF_Help box;
    box.SetShowAtStart(false);
    box.show();
    QTest::mouseClick(box.CB_Show, Qt::LeftButton);
    EXPECT_TRUE(box.ShowAtStart());
    QTest::mouseClick(box.B_Close, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(box.ShowAtStart());
}

// The card shows the wheel as play turns pieces: towards the player
// (down) beside "To rotate clockwise", away (up) beside "counterclockwise".
TEST_F(QuickHelp, EachRotateTextStandsBesideTheWheelThatTurnsThatWay) {
    TF_Help box;
    const QImage down = ArtPixmap(ArtWheelDown).toImage(), up = ArtPixmap(ArtWheelUp).toImage();
    // The two wheel images must differ, or the comparisons below could not tell them apart.
    ASSERT_NE(down, up);
    // pictureBeside takes the labels that show a pixmap and lie left of the text. Among those
    // whose vertical span overlaps the text's, it keeps the one with the largest x, and returns an
    // empty image when none is found.
    const auto pictureBeside = [&](const QLabel* text) -> QImage {
        // The picture on the text's row, nearest to its left.
        const QLabel* best = nullptr;
        for (const QLabel* l : box.P_Form->findChildren<QLabel*>()) {
            if (l->pixmap().isNull() || l->x() >= text->x()) continue;
            const bool sameRow = l->y() < BottomOf(text) && text->y() < BottomOf(l);
            if (sameRow && (!best || l->x() > best->x())) best = l;
        }
        return best ? best->pixmap().toImage() : QImage();
    };
    EXPECT_EQ(box.L_RotateCW->text(), "To rotate clockwise");
    EXPECT_TRUE(pictureBeside(box.L_RotateCW) == down) << "clockwise is the wheel turned down";
    EXPECT_TRUE(pictureBeside(box.L_RotateCCW) == up) << "counterclockwise is the wheel turned up";
}

}  // namespace
}  // namespace px

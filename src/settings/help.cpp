// The quick-help box: the picture guide and its layout after a language
// change.
#include "settings/help.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "settings/dialog_util.h"

namespace px {

namespace {

constexpr int kFormW = 289, kFormH = 477;
constexpr int kTextLeft = 60, kTextW = 211;  // the texts beside the pictures, to the card's inner margin

// Room a check box needs besides its caption: the box and the gap before
// the text.
constexpr int kCheckAllowance = 18;

QLabel* GuideText(QWidget* parent, const char* name, const char* text, const QRect& geometry) {
    QLabel* label = PlainLabel(parent, name, QString::fromUtf8(text), geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// A label drawn as a key of the keyboard.
QLabel* KeyCap(QWidget* parent, const char* name, const char* text, const QRect& geometry) {
    QLabel* label = PlainLabel(parent, name, QString::fromUtf8(text), geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral(
        "QLabel { color: #2b3440; font-weight: bold; border: 1px solid #8e99a6; border-bottom: 3px solid #8e99a6;"
        " border-radius: 4px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e3e8ee); }"));
    return label;
}

void Separator(QWidget* parent, int y) {
    auto* line = new QFrame(parent);
    line->setGeometry(20, y, kTextLeft + kTextW - 20, 1);
    line->setStyleSheet(QStringLiteral("background: #d5dbe2;"));
}

}  // namespace

TF_Help::TF_Help(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("F_Help"));
    setWindowTitle(QStringLiteral("Quick Help"));
    // The box takes the keyboard itself and hands the keys to the game; its
    // buttons are for the mouse, so Space still switches the windows.
    setFocusPolicy(Qt::StrongFocus);

    P_Form = Placed<QWidget>(this, "P_Form", QRect(0, 0, kFormW, kFormH));
    Shape1 = Placed<QFrame>(P_Form, "Shape1", QRect(8, 8, 273, 422));
    Shape1->setStyleSheet(QStringLiteral("#Shape1 { background: #fbfcfd; border: 1px solid #b7c0ca; border-radius: 6px; }"));

    KeyCap(P_Form, "L_F1", "F1", QRect(20, 22, 32, 24));
    GuideText(P_Form, "L_Contents", "To see the Help's contents", QRect(kTextLeft, 18, kTextW, 32));

    QLabel* click = PlainLabel(P_Form, "L_Click", QStringLiteral("Click buttons"), QRect(20, 58, kTextLeft + kTextW - 20, 18));
    QFont bold = click->font();
    bold.setBold(true);
    click->setFont(bold);
    ArtLabel(P_Form, "I_Open", ArtOpen, 20, 82);
    GuideText(P_Form, "L_Open", "To open a new jigsaw", QRect(kTextLeft, 80, kTextW, 32));
    ArtLabel(P_Form, "I_Download", ArtDownload, 20, 118);
    GuideText(P_Form, "L_Download", "To download jigsaws", QRect(kTextLeft, 116, kTextW, 32));
    ArtLabel(P_Form, "I_Menu", ArtMenu, 20, 154);
    GuideText(P_Form, "L_Menu", "To load game menu", QRect(kTextLeft, 152, kTextW, 32));

    Separator(P_Form, 196);
    // Turning a piece: a click with Ctrl, or the wheel.
    ArtLabel(P_Form, "I_MouseCW", ArtMouseRight, 20, 206);
    L_Ctrl = PlainLabel(P_Form, "L_Ctrl", QStringLiteral("+Ctrl or"), QRect(48, 215, 60, 16));
    // The wheel turned towards the player turns a piece clockwise, as in play.
    I_Wheel = ArtLabel(P_Form, "I_Wheel", ArtWheelDown, 110, 206);
    L_RotateCW = GuideText(P_Form, "L_RotateCW", "To rotate clockwise", QRect(150, 204, 120, 38));
    ArtLabel(P_Form, "I_MouseCCW", ArtMouseLeft, 20, 250);
    L_Ctrl1 = PlainLabel(P_Form, "L_Ctrl1", QStringLiteral("+Ctrl or"), QRect(48, 259, 60, 16));
    I_Wheel1 = ArtLabel(P_Form, "I_Wheel1", ArtWheelUp, 110, 250);
    L_RotateCCW = GuideText(P_Form, "L_RotateCCW", "To rotate counterclockwise", QRect(150, 248, 120, 38));
    ArtLabel(P_Form, "I_MouseOW", ArtMouseRight, 20, 294);
    GuideText(P_Form, "L_MoveOW", "To move a piece to other window", QRect(kTextLeft, 292, kTextW, 38));

    Separator(P_Form, 340);
    ArtLabel(P_Form, "I_Side1", ArtSide1, 20, 352);
    ArtLabel(P_Form, "I_Side2", ArtSide2, 64, 352);
    KeyCap(P_Form, "L_Spacebar", "Spacebar", QRect(20, 388, 84, 26));
    GuideText(P_Form, "L_Switch", "To switch between windows", QRect(116, 352, 155, 62));

    CB_Show = Placed<QCheckBox>(P_Form, "CB_Show", QRect(8, 443, 190, 25));
    CB_Show->setText(QStringLiteral("Show this box at start"));
    CB_Show->setChecked(true);
    CB_Show->setFocusPolicy(Qt::NoFocus);
    B_Close = Placed<QPushButton>(P_Form, "B_Close", QRect(206, 443, 75, 25));
    B_Close->setText(QStringLiteral("Close"));
    B_Close->setFocusPolicy(Qt::NoFocus);
    connect(B_Close, &QPushButton::clicked, this, &QWidget::hide);

    ArrangeQuickHelp();
}

bool TF_Help::ShowAtStart() const { return CB_Show->isChecked(); }

void TF_Help::SetShowAtStart(bool on) { CB_Show->setChecked(on); }

void TF_Help::ArrangeQuickHelp() {
    // The "+Ctrl or" labels take the width of their text; the wheels and the
    // texts after them move along.
    for (QLabel* ctrl : {L_Ctrl, L_Ctrl1}) ctrl->resize(ctrl->sizeHint().width(), ctrl->height());
    I_Wheel->move(L_Ctrl->x() + L_Ctrl->width() + 5, I_Wheel->y());
    I_Wheel1->move(I_Wheel->x(), I_Wheel1->y());
    const int left = I_Wheel->x() + I_Wheel->width() + 18;
    const int width = std::max(0, Shape1->x() + Shape1->width() - left - 10);
    L_RotateCW->setGeometry(left, L_RotateCW->y(), width, L_RotateCW->height());
    L_RotateCCW->setGeometry(left, L_RotateCCW->y(), width, L_RotateCCW->height());

    // The close button stays beside the check box while its caption fits,
    // else it goes under it. The style may need more room for the box than
    // the usual allowance; the check box's own size hint says how much.
    const int textW = QFontMetrics(CB_Show->font()).horizontalAdvance(CB_Show->text());
    const int need = std::max(textW + kCheckAllowance, CB_Show->sizeHint().width());
    const int room = B_Close->x() - CB_Show->x() - 16;
    if (room < need) {
        CB_Show->resize(P_Form->width() - 16, CB_Show->height());
        B_Close->move(B_Close->x(), CB_Show->y() + CB_Show->height() + 9);
    } else {
        CB_Show->resize(room, CB_Show->height());
        B_Close->move(B_Close->x(), CB_Show->y());
    }
    P_Form->resize(P_Form->width(), B_Close->y() + B_Close->height() + 9);
    FitClientToForm();
}

void TF_Help::FitClientToForm() { setFixedSize(P_Form->size()); }

void TF_Help::showEvent(QShowEvent* e) {
    FitClientToForm();
    QWidget::showEvent(e);
}

void TF_Help::changeEvent(QEvent* e) {
    // Sent after the language texts were given to the controls.
    if (e->type() == QEvent::LanguageChange) ArrangeQuickHelp();
    QWidget::changeEvent(e);
}

void TF_Help::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    if (OnKeyDown) OnKeyDown(*e);
}

void TF_Help::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return;  // its press already hid the box
    if (OnKeyUp) OnKeyUp(*e);
}

}  // namespace px

// The credits box.
#include "settings/credits_parvex.h"

#include <QFile>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "settings/dialog_util.h"
#include "settings/lang.h"

namespace px {

namespace {

constexpr int kFormW = 400, kFormH = 329;
constexpr int kStripW = 360, kStripH = 169;
constexpr int kStep = 2;          // pixels per tick
constexpr int kTickMs = 100;

// A band over one edge of the strip, fading from the window's colour, so the
// names come and go softly instead of being cut.
void Fade(QWidget* strip, int y, int height, bool fromTop) {
    auto* band = new QWidget(strip);
    band->setGeometry(0, y, kStripW, height);
    band->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QColor face = strip->palette().color(QPalette::Window);
    QColor clear = face;
    clear.setAlpha(0);
    band->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);")
                            .arg((fromTop ? face : clear).name(QColor::HexArgb), (fromTop ? clear : face).name(QColor::HexArgb)));
}

}  // namespace

QString CreditedNames() {
    QFile file(QString::fromLatin1(CreditsResource));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.trimmed();
}

TF_Credits::TF_Credits(const TLanguage& lang, QWidget* parent) : QDialog(parent), Lang(lang) {
    setObjectName(QStringLiteral("F_Credits"));
    setWindowTitle(QStringLiteral("Credits"));
    P_Form = Placed<QWidget>(this, "P_Form", QRect(0, 0, kFormW, kFormH));

    L_Thanks = PlainLabel(P_Form, "L_Thanks", QStringLiteral("Special Thanks"), QRect(20, 18, kFormW - 40, 30));
    L_Thanks->setAlignment(Qt::AlignCenter);
    QFont heading = L_Thanks->font();
    heading.setBold(true);
    heading.setPixelSize(18);
    L_Thanks->setFont(heading);

    ScrollBox1 = Placed<QWidget>(P_Form, "ScrollBox1", QRect((kFormW - kStripW) / 2, 64, kStripW, kStripH));
    M_Names = PlainLabel(ScrollBox1, "M_Names", CreditedNames(), QRect(0, kStripH, kStripW, 0));
    M_Names->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    M_Names->setWordWrap(true);
    M_Names->setAutoFillBackground(true);  // the window's face colour
    M_Names->resize(kStripW, M_Names->heightForWidth(kStripW));
    Fade(ScrollBox1, 0, 18, true);
    Fade(ScrollBox1, kStripH - 18, 18, false);

    B_Ok = Placed<QPushButton>(P_Form, "B_Ok", QRect((kFormW - 96) / 2, kFormH - 22 - 30, 96, 30));
    B_Ok->setText(QStringLiteral("OK"));
    B_Ok->setDefault(true);
    connect(B_Ok, &QPushButton::clicked, this, &QDialog::accept);

    T_Move = new QTimer(this);
    T_Move->setObjectName(QStringLiteral("T_Move"));
    T_Move->setInterval(kTickMs);
    connect(T_Move, &QTimer::timeout, this, &TF_Credits::T_MoveTimer);
    setFixedSize(P_Form->size());
}

void TF_Credits::ShowCredits(const TLanguage& lang, QWidget* parent) {
    TF_Credits box(lang, parent);
    box.exec();
}

void TF_Credits::T_MoveTimer() {
    int top = M_Names->y() - kStep;
    if (top < -M_Names->height()) top = ScrollBox1->height();  // gone: start again from below
    M_Names->move(M_Names->x(), top);
}

void TF_Credits::showEvent(QShowEvent* e) {
    setFixedSize(P_Form->size());
    M_Names->move(M_Names->x(), ScrollBox1->height());  // every showing starts from below
    B_Ok->setText(LangQ(Lang, "All", "B_Ok"));
    setWindowTitle(LangQ(Lang, "Credits", "FormCaption"));
    L_Thanks->setText(LangQ(Lang, "Credits", "L_Thanks"));
    QDialog::showEvent(e);
    B_Ok->setFocus();
    T_Move->start();
}

void TF_Credits::hideEvent(QHideEvent* e) {
    T_Move->stop();
    QDialog::hideEvent(e);
}

}  // namespace px

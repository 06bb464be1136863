// The credits box.
#include "settings/credits_parvex.h"

#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "settings/dialog_util.h"
#include "settings/lang.h"

namespace px {

namespace {

// The strip is centred in the form: (400 - 360) / 2 = 20 pixels from the left edge.
constexpr int kFormW = 400, kFormH = 329;
constexpr int kStripW = 360, kStripH = 169;
// Together with kTickMs, this moves the names 2 pixels every 100 ms, which is 20 pixels a second.
constexpr int kStep = 2;          // pixels per tick
constexpr int kTickMs = 100;

// A band over one edge of the strip, fading from the window's colour, so the
// names come and go softly instead of being cut.
class TFadeBand : public QWidget {
public:
    // The band is a child of the strip and spans its full width. It lets mouse events through to
    // what lies beneath it.
    TFadeBand(QWidget* strip, int y, int height, bool fromTop) : QWidget(strip), FromTop(fromTop) {
        setGeometry(0, y, strip->width(), height);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // The band is opaque in the window's face colour at the strip's edge and fades to fully
    // transparent towards the middle. FromTop puts the opaque end at the band's top.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor face = palette().color(QPalette::Window);
        QColor clear = face;
        clear.setAlpha(0);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, FromTop ? face : clear);
        g.setColorAt(1, FromTop ? clear : face);
        p.fillRect(rect(), g);
    }

private:
    const bool FromTop;
};

// The credits as the list shows them: the first line of each group of lines
// is its heading, in a quieter colour; the lines are escaped, never markup.
QString CreditsMarkup(const QString& names) {
    QString html = QStringLiteral("<div align=\"center\">");
    bool heading = true;
    // A line that is blank after trimming emits a break and makes the next non-blank line a
    // heading. For "X\nY\n\nZ", X is a heading, Y is bold, then a break, then Z is a heading.
    for (const QString& line : names.split(u'\n')) {
        if (line.trimmed().isEmpty()) {
            html += QStringLiteral("<br>");
            heading = true;
            continue;
        }
        // Escaping makes a name containing < or & show literally instead of being read as markup.
        const QString text = line.toHtmlEscaped();
        html += heading ? QStringLiteral("<span style=\"color:#6b7785; font-size:small\">%1</span><br>").arg(text)
                        : QStringLiteral("<b>%1</b><br>").arg(text);
        heading = false;
    }
    return html + QStringLiteral("</div>");
}

}  // namespace

// This returns an empty string when the resource cannot be opened. CR LF is reduced to \n so the
// split in CreditsMarkup leaves no stray \r, and trimming drops leading and trailing blank lines.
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
    // The label starts just below the visible strip (y = kStripH) with zero height. It only gets
    // its real height further down, once its text is set.
    M_Names = Placed<QLabel>(ScrollBox1, "M_Names", QRect(0, kStripH, kStripW, 0));
    M_Names->setTextFormat(Qt::RichText);
    M_Names->setText(CreditsMarkup(CreditedNames()));
    M_Names->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    M_Names->setWordWrap(true);
    M_Names->setAutoFillBackground(true);  // the window's face colour
    // heightForWidth gives the height the wrapped text needs at the strip's width. It must come
    // after setText and setWordWrap, or the height would not fit the text.
    M_Names->resize(kStripW, M_Names->heightForWidth(kStripW));
    // The bands are created after M_Names, so as later siblings they are stacked above it and
    // cover its edges.
    new TFadeBand(ScrollBox1, 0, 18, true);
    new TFadeBand(ScrollBox1, kStripH - 18, 18, false);

    // The button is centred at x = (400 - 96) / 2 = 152, with its bottom 22 pixels above the
    // form's bottom (y = 277).
    B_Ok = Placed<QPushButton>(P_Form, "B_Ok", QRect((kFormW - 96) / 2, kFormH - 22 - 30, 96, 30));
    B_Ok->setText(QStringLiteral("OK"));
    B_Ok->setDefault(true);
    connect(B_Ok, &QPushButton::clicked, this, &QDialog::accept);

    // The timer is only created here. showEvent starts it and hideEvent stops it.
    T_Move = new QTimer(this);
    T_Move->setObjectName(QStringLiteral("T_Move"));
    T_Move->setInterval(kTickMs);
    connect(T_Move, &QTimer::timeout, this, &TF_Credits::T_MoveTimer);
    setFixedSize(P_Form->size());
}

// The box lives on the stack: exec blocks until it closes, and the box is destroyed on return.
void TF_Credits::ShowCredits(const TLanguage& lang, QWidget* parent) {
    TF_Credits box(lang, parent);
    box.exec();
}

void TF_Credits::T_MoveTimer() {
    // The label leaves once its top is above minus its height. For a 300-pixel label, a step from
    // -300 to -302 wraps it back to y = 169, just below the strip.
    int top = M_Names->y() - kStep;
    if (top < -M_Names->height()) top = ScrollBox1->height();  // gone: start again from below
    M_Names->move(M_Names->x(), top);
}

// Each showing re-reads the texts from the language and puts the names back below the strip before
// the timer starts.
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

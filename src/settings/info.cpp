// The picture information box.
#include "settings/info.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

#include "engine/textfmt.h"
#include "settings/dialog_util.h"
#include "settings/lang.h"

namespace px {

namespace {

// The form's fixed size. The constructor and showEvent both size the dialog to P_Form, and B_Ok is
// placed from the bottom-right corner: x = 596 - 14 - 96 = 486, y = 473 - 14 - 30 = 429.
constexpr int kFormW = 596, kFormH = 473;
// The card style goes inside an id selector at the panel, so the border and background apply to
// the panel frame only, not to the labels placed on it.
constexpr const char* kCard = "background: #fbfcfd; border: 1px solid #b7c0ca; border-radius: 6px;";

// A fact with no mark spans the panel's full text width: x 18 to 260, the same span Rule draws its
// dividers across.
QLabel* FactLabel(QWidget* parent, const char* name, const char* text, int y) {
    return PlainLabel(parent, name, QString::fromUtf8(text), QRect(18, y, 242, 22));
}

// A fact with its mark before it.
QLabel* MarkedFact(QWidget* parent, const char* name, const char* text, const char* markName, const TArtCell& mark,
                   int y, QLabel*& picture) {
    // The mark is drawn 3 pixels below the text's top. The text starts at x 42, so 42 + 218 ends
    // at 260, the same right edge as FactLabel. The picture comes back through the reference so
    // the caller's I_ member is filled.
    picture = ArtLabel(parent, markName, mark, 18, y + 3);
    return PlainLabel(parent, name, QString::fromUtf8(text), QRect(42, y, 218, 22));
}

// A one-pixel divider between fact groups. It gets no object name and no member, so nothing looks
// it up later.
void Rule(QWidget* parent, int y) {
    auto* line = new QFrame(parent);
    line->setGeometry(18, y, 242, 1);
    line->setStyleSheet(QStringLiteral("background: #d5dbe2; border: none;"));
}

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A jigsaw's text as the memo shows it: line ends made "\n", other control
// characters (a NUL in a damaged file) shown as blanks.
QString MemoText(const std::string& text) {
    QString s = Q(text);
    // CR LF pairs are joined first, so each pair gives one line break; only a lone CR is left for
    // the loop to turn into "\n". For example, "a\r\nb\rc" becomes "a\nb\nc".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Every other code unit below 0x20 except LF and tab becomes a blank, so the memo never holds
    // a raw control character.
    for (QChar& c : s) {
        if (c == u'\r') c = u'\n';
        else if (c.unicode() < 0x20 && c != u'\n' && c != u'\t') c = u' ';
    }
    return s;
}

}  // namespace

// Builds every widget once, at fixed pixel positions inside P_Form; nothing is laid out by a Qt
// layout, so moving a control means changing its QRect here.
TF_Info::TF_Info(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Info"));
    setWindowTitle(QStringLiteral("Image info"));
    // P_Form's size is the dialog's size; see setFixedSize at the end and in showEvent.
    P_Form = Placed<QWidget>(this, "P_Form", QRect(0, 0, kFormW, kFormH));

    auto* thumb = Placed<QFrame>(P_Form, "P_Thumb", QRect(14, 14, 276, 214));
    thumb->setStyleSheet(QStringLiteral("#P_Thumb { background: palette(window); border: 1px solid #b7c0ca; border-radius: 4px; }"));
    I_ShowThumb = Placed<QLabel>(thumb, "I_ShowThumb", QRect(10, 11, 256, 192));
    I_ShowThumb->setAlignment(Qt::AlignCenter);

    M_Info = Placed<QPlainTextEdit>(P_Form, "M_Info", QRect(14, 238, 276, 161));
    M_Info->setReadOnly(true);
    M_Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    M_Info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // long lines wrap
    // Enter and Esc typed in the memo are taken in eventFilter before the memo sees them.
    M_Info->installEventFilter(this);

    auto* panel = Placed<QFrame>(P_Form, "P_Panel", QRect(304, 14, 278, 385));
    panel->setStyleSheet(QStringLiteral("#P_Panel { %1 }").arg(QLatin1String(kCard)));
    L_JigCap = PlainLabel(panel, "L_JigCap", QStringLiteral("Jigsaw"), QRect(18, 16, 242, 18));
    L_JigCap->setStyleSheet(QStringLiteral("color: #6b7785; font-weight: bold;"));
    // L_Jig has room for two lines of 15-pixel bold text (46 pixels). ShowFacts measures its
    // wrapped height to place L_Jig1 under it.
    L_Jig = PlainLabel(panel, "L_Jig", QString(), QRect(18, 38, 242, 46));
    L_Jig->setWordWrap(true);
    L_Jig->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont big = L_Jig->font();
    big.setBold(true);
    big.setPixelSize(15);
    L_Jig->setFont(big);
    L_Jig1 = PlainLabel(panel, "L_Jig1", QString(), QRect(18, 86, 242, 34));
    L_Jig1->setWordWrap(true);
    L_Jig1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    L_Jig1->setStyleSheet(QStringLiteral("color: #4f5b68;"));
    // L_Jig1 is shown only while a saved game is loaded.
    L_Jig1->hide();
    Rule(panel, 130);
    L_PieceNum = FactLabel(panel, "L_PieceNum", "Pieces", 146);
    L_SolvedPercent = FactLabel(panel, "L_SolvedPercent", "Solved Percent", 176);
    l_UnsolvedNum = FactLabel(panel, "l_UnsolvedNum", "Unsolved Pieces", 206);
    Rule(panel, 244);
    L_Shapes = MarkedFact(panel, "L_Shapes", "Shapes", "I_Shapes", ArtFactShapes, 260, I_Shapes);
    L_Borders = MarkedFact(panel, "L_Borders", "Border", "I_Borders", ArtFactBorders, 290, I_Borders);
    L_Rotation = MarkedFact(panel, "L_Rotation", "Rotation", "I_Rotation", ArtFactRotation, 320, I_Rotation);
    // A mark greys out with its fact, whoever switches the fact.
    for (QLabel* fact : {L_Shapes, L_Borders, L_Rotation}) fact->installEventFilter(this);

    B_Ok = Placed<QPushButton>(P_Form, "B_Ok", QRect(kFormW - 14 - 96, kFormH - 14 - 30, 96, 30));
    B_Ok->setText(QStringLiteral("OK"));
    B_Ok->setDefault(true);
    connect(B_Ok, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(P_Form->size());
}

void TF_Info::ShowFacts(const TInfoFacts& facts, const TLanguage& lang) {
    // Each numeric fact's language text is a format filled with one number. For example, a text
    // "Pieces: %d" with 120 gives "Pieces: 120".
    auto filled = [&](const char* key, int32_t value) {
        return Q(FormatText(lang.GetLangText("Info", key), {value}));
    };
    L_PieceNum->setText(filled("L_PieceNum", facts.Pieces));
    L_SolvedPercent->setText(filled("L_SolvedPercent", facts.SolvedPercent));
    l_UnsolvedNum->setText(filled("l_UnsolvedNum", facts.Unsolved));
    // Disabling a fact label also greys its mark, through the EnabledChange branch of eventFilter.
    L_Rotation->setEnabled(facts.Rotation);
    // The shape and border names are shown as given, not looked up as language texts.
    L_Shapes->setText(Q(facts.ShapesName));
    L_Borders->setText(Q(facts.BordersName));
    L_Borders->setEnabled(facts.Frame);
    // With a saved game loaded, its name is the headline and the jigsaw's name follows in
    // parentheses.
    if (!facts.SavedGameName.empty()) {
        L_Jig->setText(Q(facts.SavedGameName));
        L_Jig1->setText(QStringLiteral("(") + Q(facts.JigName) + QStringLiteral(")"));
        L_Jig1->show();
        // The jigsaw's name goes right under the saved game's, one line or two.
        const int nameH = std::min(L_Jig->heightForWidth(L_Jig->width()), 46);
        // The wrapped height is capped at L_Jig's own 46 pixels, so L_Jig1 lands between y 38 + h
        // + 4 and 88. For example, a name 20 pixels high puts it at 62.
        L_Jig1->move(L_Jig1->x(), L_Jig->y() + nameH + 4);
    } else {
        // Without a saved game, L_Jig1 keeps its last position but stays hidden.
        L_Jig->setText(Q(facts.JigName));
        L_Jig1->hide();
    }
}

void TF_Info::SetInfoText(const std::string& text) { M_Info->setPlainText(MemoText(text)); }

// An empty memo gives no lines rather than one empty line. Text ending in a line break gives a
// last empty string: "a\nb\n" gives {"a", "b", ""}.
std::vector<std::string> TF_Info::InfoLines() const {
    std::vector<std::string> lines;
    const QString all = M_Info->toPlainText();
    if (all.isEmpty()) return lines;
    for (const QString& line : all.split(u'\n')) lines.push_back(line.toStdString());
    return lines;
}

void TF_Info::SetThumbnail(const QImage& picture) {
    // The image is shown at its own size, centred by I_ShowThumb's alignment; nothing is scaled
    // here.
    if (picture.isNull()) I_ShowThumb->clear();
    else I_ShowThumb->setPixmap(QPixmap::fromImage(picture));
}

void TF_Info::showEvent(QShowEvent* e) {
    // The size is fixed again before the base show. Focus then goes to OK, so Esc reaches
    // keyPressEvent instead of the memo's filter.
    setFixedSize(P_Form->size());
    QDialog::showEvent(e);
    B_Ok->setFocus();
}

void TF_Info::keyPressEvent(QKeyEvent* e) {
    // OK is also the box's cancel button: outside the text, Esc closes the
    // box as OK. Only the window's close button cancels it.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Esc here accepts, while Esc inside the memo rejects (see eventFilter).
        accept();
        return;
    }
    // Other keys get the dialog's normal handling, such as Enter pressing the default OK button.
    QDialog::keyPressEvent(e);
}

bool TF_Info::eventFilter(QObject* watched, QEvent* e) {
    // Qt sends EnabledChange to a widget when its enabled state changes. The memo is filtered too,
    // but it never matches a pair.
    if (e->type() == QEvent::EnabledChange) {
        const std::pair<QLabel*, QLabel*> marked[] = {{L_Shapes, I_Shapes}, {L_Borders, I_Borders},
                                                      {L_Rotation, I_Rotation}};
        for (const auto& [fact, mark] : marked)
            if (watched == fact) mark->setEnabled(fact->isEnabled());
    }
    // In the text, Enter closes the box as OK and Esc as Cancel.
    if (watched == M_Info && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true consumes the key, so the memo never inserts a line break for Enter.
            done(QDialog::Accepted);
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Inside the memo Esc rejects, unlike Esc elsewhere, which accepts.
            done(QDialog::Rejected);
            return true;
        }
    }
    // Every other event goes on to the normal handling.
    return QDialog::eventFilter(watched, e);
}

}  // namespace px

// The "puzzle solved" box.
#include "settings/finish.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

#include "settings/dialog_util.h"
#include "settings/lang.h"

namespace px {

namespace {

// The two buttons sit 16 pixels apart, centred on x = 185: Save spans 81..177 and Cancel spans
// 193..289.
constexpr int kFormW = 370, kFormH = 225;

// This is a PlainLabel that also centres its text both ways.
QLabel* Centred(QWidget* parent, const char* name, const char* text, const QRect& geometry) {
    QLabel* label = PlainLabel(parent, name, QString::fromUtf8(text), geometry);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// The English texts set here are only defaults. showEvent replaces them with the language's texts
// each time the box is shown.
TF_Finish::TF_Finish(const TLanguage& lang, QWidget* parent) : QDialog(parent), Lang(lang) {
    setObjectName(QStringLiteral("F_Finish"));
    setWindowTitle(QStringLiteral("Finish the puzzle"));
    P_Form = Placed<QWidget>(this, "P_Form", QRect(0, 0, kFormW, kFormH));

    L_Congratulations = Centred(P_Form, "L_Congratulations", "Congratulations!", QRect(16, 22, kFormW - 32, 36));
    QFont big = L_Congratulations->font();
    big.setBold(true);
    big.setPixelSize(24);
    L_Congratulations->setFont(big);
    L_Congratulations->setStyleSheet(QStringLiteral("color: #c7801a;"));
    L_Solved = Centred(P_Form, "L_Solved", "You've solved the puzzle.", QRect(16, 66, kFormW - 32, 22));
    QFont medium = L_Solved->font();
    medium.setPixelSize(14);
    L_Solved->setFont(medium);
    // This text is taller and word-wrapped so a long translated question can take two lines.
    L_AskForSave = Centred(P_Form, "L_AskForSave", "Would you like to save it as a Bitmap file?",
                           QRect(24, 98, kFormW - 48, 48));
    L_AskForSave->setWordWrap(true);

    B_Save = Placed<QPushButton>(P_Form, "B_Save", QRect(kFormW / 2 - 8 - 96, kFormH - 20 - 30, 96, 30));
    B_Save->setText(QStringLiteral("Save"));
    B_Save->setDefault(true);
    B_Cancel = Placed<QPushButton>(P_Form, "B_Cancel", QRect(kFormW / 2 + 8, kFormH - 20 - 30, 96, 30));
    B_Cancel->setText(QStringLiteral("Cancel"));
    connect(B_Save, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Cancel, &QPushButton::clicked, this, &QDialog::reject);  // Esc does the same
    setFixedSize(P_Form->size());
}

// This returns true only when Save accepted the box. Cancel, Esc or closing the window all reject
// it, giving false.
bool TF_Finish::AskToSave(const TLanguage& lang, QWidget* parent) {
    TF_Finish box(lang, parent);
    return box.exec() == QDialog::Accepted;
}

// Each label is looked up in the "Finish" section under its own object name, so renaming a label's
// object name changes which text it gets. Cancel's caption comes from the shared "All" section
// instead.
void TF_Finish::showEvent(QShowEvent* e) {
    setFixedSize(P_Form->size());
    B_Cancel->setText(LangQ(Lang, "All", "B_Cancel"));
    setWindowTitle(LangQ(Lang, "Finish", "FormCaption"));
    for (QLabel* label : {L_Congratulations, L_Solved, L_AskForSave})
        label->setText(LangQ(Lang, "Finish", label->objectName().toStdString()));
    B_Save->setText(LangQ(Lang, "Finish", "B_Save"));
    QDialog::showEvent(e);
}

}  // namespace px

// Helpers shared by the small dialogs.
#include "settings/dialog_util.h"

#include <QImage>

#include "settings/lang.h"

namespace px {

// The language text is read as UTF-8 from the std::string that GetLangText returns.
QString LangQ(const TLanguage& lang, std::string_view section, std::string_view key) {
    QString s = QString::fromStdString(lang.GetLangText(section, key));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

QLabel* PlainLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* label = Placed<QLabel>(parent, name, geometry);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// The sheet is loaded once, on the first call. If the resource is missing, every call returns a
// null pixmap.
QPixmap ArtPixmap(const TArtCell& cell) {
    // An image, not a pixmap: it may outlive the application object.
    static const QImage sheet(QString::fromLatin1(ArtSheetResource));
    if (sheet.isNull()) return {};
    return QPixmap::fromImage(sheet.copy(cell.X, cell.Y, cell.W, cell.H));
}

// The label is sized exactly to the cell, with its top-left corner at (x, y).
QLabel* ArtLabel(QWidget* parent, const char* name, const TArtCell& cell, int x, int y) {
    auto* label = Placed<QLabel>(parent, name, QRect(x, y, cell.W, cell.H));
    label->setPixmap(ArtPixmap(cell));
    return label;
}

}  // namespace px

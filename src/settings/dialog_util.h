#pragma once
// Small helpers the small dialogs share: placing named controls at fixed
// places, language texts as QStrings, and pictures cut from the art sheet.
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <string_view>

#include "settings/dialog_art.h"

namespace px {

class TLanguage;

// The language text with its CR LF line breaks made Qt's "\n".
QString LangQ(const TLanguage& lang, std::string_view section, std::string_view key);

// A child widget of the given type with its component name and place.
template <class T>
T* Placed(QWidget* parent, const char* name, const QRect& geometry) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

// A label that shows its text as plain text, never as markup: its texts come
// from language files and jigsaws.
QLabel* PlainLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry);

// A picture label showing one cell of the quick-help art sheet.
QLabel* ArtLabel(QWidget* parent, const char* name, const TArtCell& cell, int x, int y);

// One cell of the art sheet compiled into the program; a null pixmap if the
// sheet is missing.
QPixmap ArtPixmap(const TArtCell& cell);

}  // namespace px

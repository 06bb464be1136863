#pragma once
// Giving the long-lived windows the texts of the loaded language. Windows
// are known by objectName (F_Main, F_DirView, F_Info, F_Download,
// F_Options, F_Help) and their controls by component name, which is also
// the language key; a window that does not exist yet is skipped.
//
// After its controls are re-captioned each window receives a
// QEvent::LanguageChange, so it can refresh the texts it keeps itself
// (toolbar hints, option names, home-folder names).
//
// Conventions for the windows: a QAction that must keep the caption its
// owner gives it (the recent files) sets the property "langKeepCaption";
// a label shown as a format keeps that format in the property "langFormat".
#include <string>

class QWidget;

namespace px {

class TLanguage;

// The re-captioning of one window, by its objectName; false when no
// language texts belong to that window.
bool RecaptionWindow(QWidget& window, const TLanguage& lang);

// Every top-level window of the application.
void RecaptionAllWindows(const TLanguage& lang);

// Loads the language file into lang and, when it loaded, re-captions every
// window. A missing file is reported and changes nothing.
bool LoadLanguage(TLanguage& lang, const std::string& path);

}  // namespace px

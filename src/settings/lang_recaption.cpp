// Re-captioning windows by component name after a language is loaded.
#include "settings/lang_recaption.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

#include <span>
#include <string_view>

#include "settings/lang.h"

namespace px {

namespace {

// How an entry's text reaches its control; Apply switches on it.
enum class TCap : uint8_t {
    Text,        // the control's text (button, label, group box, action)
    Title,       // the window's title, from "FormCaption"
    Format,      // a label holding a format filled with a slider's position
    ComboItems,  // every item of a combo box from Key + item index
    Menu,        // every named item of a popup menu and of its sub-menus
    Pages,       // every page of a tab widget by the page's name
};

// An empty Key means the component name is the key. An empty Section means the window's own
// section.
struct TCapEntry {
    TCap Kind;
    std::string_view Name;     // component name
    std::string_view Key;      // the key when it is not the name; the slider for Format
    std::string_view Section;  // the section when it is not the window's
};

// Window is matched against the top-level widget's object name, such as "F_Info" set by TF_Info.
struct TCapWindow {
    std::string_view Window;
    std::string_view Section;
    std::span<const TCapEntry> Entries;
};

// The shared section, for buttons such as OK and Cancel.
constexpr std::string_view kAll = "All";

// The main window recaptions only its popup menu, including every sub-menu.
constexpr TCapEntry kMainEntries[] = {
    {TCap::Menu, "PM_Menu", {}, {}},
};

constexpr TCapEntry kDirViewEntries[] = {
    {TCap::Text, "B_Ok", {}, kAll},          {TCap::Text, "B_Cancel", {}, kAll},
    {TCap::Text, "L_Comment", {}, {}},       {TCap::Text, "L_Mix", "Mix", {}},
    {TCap::Pages, "PC_Pages", {}, {}},       {TCap::Text, "L_FileNameCap", {}, {}},
    {TCap::Text, "L_DirsCap", {}, {}},       {TCap::Text, "L_FiltersCap", {}, {}},
    {TCap::Text, "L_HomeCap", {}, {}},       {TCap::Menu, "PM_List", {}, {}},
    {TCap::Text, "B_Extra", {}, {}},
};

// The numeric facts are not listed: ShowFacts fills them from the "Info" texts each time the box
// is shown.
constexpr TCapEntry kInfoEntries[] = {
    {TCap::Text, "B_Ok", {}, kAll},
    {TCap::Title, "FormCaption", {}, {}},
    {TCap::Text, "L_Rotation", {}, {}},
    {TCap::Text, "L_JigCap", {}, {}},
};

// The OK button takes "B_Close" from "All", not "B_Ok".
constexpr TCapEntry kDownloadEntries[] = {
    {TCap::Title, "FormCaption", {}, {}},
    {TCap::Text, "L_DownMode", {}, {}},
    {TCap::ComboItems, "CB_DownMode", "PX_DownMode%d", {}},
    {TCap::Text, "B_Download", {}, {}},
    {TCap::Text, "B_Stop", {}, {}},
    {TCap::Text, "B_Ok", "B_Close", kAll},
    {TCap::Text, "B_Contents", "PX_Contents", {}},
};

constexpr TCapEntry kOptionsEntries[] = {
    {TCap::Text, "B_Ok", {}, kAll},
    {TCap::Text, "B_Cancel", {}, kAll},
    {TCap::Title, "FormCaption", {}, {}},
    {TCap::Pages, "PC_Pages", {}, {}},
    {TCap::Text, "CB_AutoSave", {}, {}},
    {TCap::Format, "L_AutoInterval", "SB_AutoChange", {}},
    {TCap::Text, "CB_SoundPlay", {}, {}},
    {TCap::Text, "L_PlayModes", {}, {}},
    {TCap::ComboItems, "CB_PlayModes", "CB_PlayModes%d", {}},
    {TCap::Text, "L_PlayRotCW", {}, {}},
    {TCap::Text, "L_PlayRotCCW", {}, {}},
    {TCap::Text, "L_PlayMoveOW", {}, {}},
    {TCap::ComboItems, "CB_PlayRotCW", "Key%d", {}},
    {TCap::ComboItems, "CB_PlayRotCCW", "Key%d", {}},
    {TCap::ComboItems, "CB_PlayMoveOW", "Key%d", {}},
    {TCap::Text, "CB_PlaySingleWin", {}, {}},
    {TCap::Text, "CB_PlayClickToDrag", {}, {}},
    {TCap::Format, "L_StuckKoef", "SB_StuckKoef", {}},
    {TCap::Text, "GB_VisualEmboss", {}, {}},
    {TCap::Text, "RB_VisualEmboss0", {}, {}},
    {TCap::Text, "RB_VisualEmboss1", {}, {}},
    {TCap::Text, "RB_VisualEmboss2", {}, {}},
    {TCap::Text, "RB_VisualEmboss3", {}, {}},
    {TCap::Text, "GB_VisualWood", {}, {}},
    {TCap::Text, "RB_VisualWood0", {}, {}},
    {TCap::Text, "RB_VisualWood1", {}, {}},
    {TCap::Text, "RB_VisualWood2", {}, {}},
    {TCap::Text, "CB_VisualShowJoin", {}, {}},
    {TCap::Text, "L_LangListCap", {}, {}},
    {TCap::Text, "L_DnSrcCap", {}, {}},
    {TCap::Text, "CB_UseSecure", {}, {}},
    {TCap::Text, "L_SecureMethodCap", {}, {}},
};

// L_Ctrl1 shares L_Ctrl's text, so both "+Ctrl or" labels read the same.
constexpr TCapEntry kHelpEntries[] = {
    {TCap::Text, "B_Close", {}, kAll},  {TCap::Title, "FormCaption", {}, {}},
    {TCap::Text, "L_Click", {}, {}},    {TCap::Text, "L_Contents", {}, {}},
    {TCap::Text, "L_Open", {}, {}},     {TCap::Text, "L_Download", {}, {}},
    {TCap::Text, "L_Menu", {}, {}},     {TCap::Text, "L_RotateCW", {}, {}},
    {TCap::Text, "L_RotateCCW", {}, {}}, {TCap::Text, "L_Ctrl", {}, {}},
    {TCap::Text, "L_Ctrl1", "L_Ctrl", {}}, {TCap::Text, "L_MoveOW", {}, {}},
    {TCap::Text, "L_Switch", {}, {}},   {TCap::Text, "L_Spacebar", {}, {}},
    {TCap::Text, "CB_Show", {}, {}},
};

constexpr TCapWindow kCapWindows[] = {
    {"F_Main", "Main Form", kMainEntries},
    {"F_DirView", "Load/Save Form", kDirViewEntries},
    {"F_Info", "Info", kInfoEntries},
    {"F_Download", "Download", kDownloadEntries},
    {"F_Options", "Options", kOptionsEntries},
    {"F_Help", "Quick Help", kHelpEntries},
};

// Menu items whose key is not their name.
constexpr std::pair<std::string_view, std::string_view> kMenuKeys[] = {
    {"MI_HelpProductHomePage", "MI_HelpParvexHomePage"},
};

// Language values hold CR LF ($D already expanded), while Qt widgets break lines at "\n".
QString ToQt(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

QString Text(const TLanguage& lang, std::string_view section, std::string_view key) {
    return ToQt(lang.GetLangText(section, key));
}

void SetControlText(QObject* o, const QString& text) {
    // Types are tried in order. An object of any other type keeps its text.
    if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(text);
    else if (auto* a = qobject_cast<QAction*>(o)) a->setText(text);
}

// Separators are skipped. Unnamed actions, and those marked langKeepCaption, keep their text, but
// their sub-menus are still recaptioned.
void RecaptionMenu(QMenu& menu, const TLanguage& lang, std::string_view section) {
    for (QAction* a : menu.actions()) {
        if (a->isSeparator()) continue;
        const std::string name = a->objectName().toStdString();
        if (!name.empty() && !a->property("langKeepCaption").toBool()) {
            std::string_view key = name;
            // Remaps a menu item's key through kMenuKeys when its name is listed there.
            for (const auto& [from, to] : kMenuKeys)
                if (from == name) key = to;
            a->setText(Text(lang, section, key));
        }
        if (QMenu* sub = a->menu()) RecaptionMenu(*sub, lang, section);
    }
}

void Apply(QWidget& window, const TCapEntry& e, const TLanguage& lang, std::string_view windowSection) {
    // The entry's own Section wins; for example, kAll sends OK and Cancel to the shared texts.
    const std::string_view section = e.Section.empty() ? windowSection : e.Section;
    const std::string name(e.Name);
    switch (e.Kind) {
        case TCap::Title:
            // Always uses the key "FormCaption"; the entry's Name is not used.
            window.setWindowTitle(Text(lang, section, "FormCaption"));
            return;
        case TCap::Text:
            // findChild searches the whole tree by object name. A missing control is skipped
            // silently.
            if (QObject* o = window.findChild<QObject*>(QString::fromStdString(name)))
                SetControlText(o, Text(lang, section, e.Key.empty() ? e.Name : e.Key));
            return;
        case TCap::Format: {
            auto* label = window.findChild<QLabel*>(QString::fromStdString(name));
            if (!label) return;
            // The format's key is the label's name. The raw format is kept on the label as
            // "langFormat". For example, "%d min" with the slider at 5 shows "5 min"; without the
            // slider, the raw format shows.
            const std::string format = lang.GetLangText(section, e.Name);
            label->setProperty("langFormat", QString::fromStdString(format));
            auto* slider = window.findChild<QAbstractSlider*>(QString::fromStdString(std::string(e.Key)));
            label->setText(ToQt(slider ? FormatText(format, {slider->value()}) : format));
            return;
        }
        case TCap::ComboItems: {
            auto* combo = window.findChild<QComboBox*>(QString::fromStdString(name));
            if (!combo) return;
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemText(i, ToQt(lang.GetLangText(section, FormatText(e.Key, {i}))));
            return;
        }
        case TCap::Menu:
            if (auto* menu = window.findChild<QMenu*>(QString::fromStdString(name)))
                RecaptionMenu(*menu, lang, section);
            return;
        case TCap::Pages:
            if (auto* tabs = window.findChild<QTabWidget*>(QString::fromStdString(name)))
                for (int i = 0; i < tabs->count(); ++i) {
                    // A page's key is its widget's object name; unnamed pages keep their tab text.
                    const std::string page = tabs->widget(i)->objectName().toStdString();
                    if (!page.empty()) tabs->setTabText(i, Text(lang, section, page));
                }
            return;
    }
}

}  // namespace

bool RecaptionWindow(QWidget& window, const TLanguage& lang) {
    const std::string name = window.objectName().toStdString();
    // The first table row with the window's name applies. A window not in the table is left
    // unchanged and gives false.
    for (const TCapWindow& w : kCapWindows) {
        if (w.Window != name) continue;
        for (const TCapEntry& e : w.Entries) Apply(window, e, lang, w.Section);
        // Sent after all captions are set, so the window's own changeEvent sees the new texts.
        QEvent changed(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&window, &changed);
        return true;
    }
    return false;
}

void RecaptionAllWindows(const TLanguage& lang) {
    // Only top-level widgets are visited; each is matched by name inside RecaptionWindow.
    for (QWidget* w : QApplication::topLevelWidgets()) RecaptionWindow(*w, lang);
}

bool LoadLanguage(TLanguage& lang, const std::string& path) {
    // Windows are recaptioned only after a successful load, so a failed load leaves every caption
    // as it was.
    if (!lang.LoadLanguage(path)) return false;
    RecaptionAllWindows(lang);
    return true;
}

}  // namespace px

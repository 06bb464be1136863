#pragma once
// The options dialog: auto-save, sound, the mouse bindings of play, the
// emboss and wood-border look with a live preview, the interface language
// and the download server. Made once and reused; it keeps the page that was
// open when it last closed.
//
// The caller loads a TOptionsValues record before showing it (LoadValues),
// shows it modally and, on OK, reads the record back (Values) and applies
// what differs. Everything the dialog needs from the main window comes
// through the hooks below. In the main window:
//
//     const TOptionsValues before = OptionsValuesFrom(Settings);
//     Options->LoadValues(before);
//     if (Options->exec() != QDialog::Accepted) return;
//     const TOptionsValues after = Options->Values();
//     const TOptionsChanges changed = CompareOptionsValues(before, after);
//     StoreOptionsValues(after, Settings);
//     // then: single-window play, the reliefs (changed.Look), the language
//     // (changed.Lang: load after.Lang and re-caption), a full redraw.
#include <QDialog>
#include <QFrame>
#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/floatwin_record.h"
#include "settings/lang.h"
#include "settings/options_values.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QToolButton;

namespace px {

class TPickerTarget;

// A colour swatch that reports a press; its colour is 0x00BBGGRR.
class TColorSwatch : public QFrame {
public:
    explicit TColorSwatch(QWidget* parent = nullptr);
    int32_t Color() const { return color_; }
    void SetColor(int32_t color);
    std::function<void()> OnPress;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    int32_t color_ = 0;
};

class TF_Options : public QDialog {
    Q_OBJECT
public:
    // lang gives the dialog's texts; langDir is the language folder (ends
    // with "/").
    TF_Options(const TLanguage& lang, std::string langDir, QWidget* parent = nullptr);
    ~TF_Options() override;

    // The controls from the values (the contract's first step; the language
    // and download controls follow on activation).
    void LoadValues(const TOptionsValues& values);
    // The controls as the values they stand for. A combo without selection
    // hands back the binding it was loaded with.
    TOptionsValues Values() const;

    // Hooks set by the main window. ShowHelpTopic opens a topic of the help
    // ("save.htm"); MsgBox shows a message with the given flags (48: warning).
    // PickWoodColor runs the colour picker for the wood colour: it gets the
    // caption, the current colour and the target that tints the swatch live,
    // and returns true and the colour on OK. Unset, the built-in picker is used.
    std::function<void(const std::string& topic)> ShowHelpTopic;
    std::function<void(const std::string& text, int32_t flags)> MsgBox;
    std::function<bool(const QString& caption, int32_t& color, TPickerTarget& target)> PickWoodColor;

    // Operations of the dialog, public for the caller and the tests.
    void ShowPlaySettings(const TPlaySettings& settings, bool clear);
    TPlayChoice PlayChoice() const;
    void DetectPlayMode();
    void FillLangList();
    void SetEmbossStyle(int32_t n);
    int32_t GetEmbossStyle() const;
    void SetWoodStyle(int32_t n);
    int32_t GetWoodStyle() const;
    void UpdateEmbossPreview();
    void UpdateSecureControls();
    void SetWoodColor(int32_t color);  // the swatch's colour, preview redrawn
    int32_t HelpContext() const { return helpContext_; }

    // Handlers.
    void SB_AutoChangeChange();
    void SB_StuckKoefChange();
    void CB_PlayRotCWChange();
    void CB_PlayModesChange();
    void S_ViewWoodColorMouseDown();
    void LV_LangListSelectItem();
    void PC_PagesChange();
    void B_OkClick();
    void B_HelpClick();

    // Fields.
    std::string SelectedLang;
    QString IntervalFormat;
    QString StuckKoefFormat;
    std::string CurLang;  // the language in force (sCurLang), set by LoadValues
    std::string DnSrc;    // the stored host, set by LoadValues
    bool UseSecure = false;
    int32_t SecureMethodInd = kSecureMethodDefault;

    // Controls, by their component names.
    QWidget* P_Form = nullptr;
    QTabWidget* PC_Pages = nullptr;
    QWidget* TS_AutoSave = nullptr;
    QWidget* TS_Sound = nullptr;
    QWidget* TS_Play = nullptr;
    QWidget* TS_Visual = nullptr;
    QWidget* TS_Lang = nullptr;
    QWidget* TS_Dn = nullptr;
    QCheckBox* CB_AutoSave = nullptr;
    QScrollBar* SB_AutoChange = nullptr;
    QLabel* L_AutoInterval = nullptr;
    QCheckBox* CB_SoundPlay = nullptr;
    QLabel* L_PlayModes = nullptr;
    QComboBox* CB_PlayModes = nullptr;
    QLabel* L_PlayRotCW = nullptr;
    QLabel* L_PlayRotCCW = nullptr;
    QLabel* L_PlayMoveOW = nullptr;
    QComboBox* CB_PlayRotCW = nullptr;
    QComboBox* CB_PlayRotCCW = nullptr;
    QComboBox* CB_PlayMoveOW = nullptr;
    QCheckBox* CB_PlaySingleWin = nullptr;
    QCheckBox* CB_PlayClickToDrag = nullptr;
    QScrollBar* SB_StuckKoef = nullptr;
    QLabel* L_StuckKoef = nullptr;
    QGroupBox* GB_VisualEmboss = nullptr;
    QRadioButton* RB_VisualEmboss[4] = {};
    QGroupBox* GB_VisualWood = nullptr;
    QRadioButton* RB_VisualWood[3] = {};
    TColorSwatch* S_ViewWoodColor = nullptr;
    QFrame* S_ViewEmbossBkg = nullptr;
    QLabel* I_ViewEmboss = nullptr;
    QCheckBox* CB_VisualShowJoin = nullptr;
    QLabel* L_LangListCap = nullptr;
    QListWidget* LV_LangList = nullptr;
    QLabel* L_LangName = nullptr;
    QLabel* L_LangAuthor = nullptr;
    QLabel* L_LangNoHelp = nullptr;
    QLabel* L_DnSrcCap = nullptr;
    QComboBox* CB_DnSrc = nullptr;
    QCheckBox* CB_UseSecure = nullptr;
    QLabel* L_SecureMethodCap = nullptr;
    QComboBox* CB_SecureMethod = nullptr;
    QPushButton* B_Ok = nullptr;
    QPushButton* B_Cancel = nullptr;
    QToolButton* B_Help = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormCreate();
    void FormActivate();
    void BuildPages();
    void RefreshFormats();
    void ShowMessage(const std::string& text, int32_t flags);

    const TLanguage& Lang;
    std::string LangDir;
    std::vector<TLangInfo> LangInfos;  // in list order
    TPlaySettings LoadedPlay;          // what a combo without selection hands back
    int32_t helpContext_ = 0;
    bool showingPlay_ = false;         // the combos are being set by code
    // The emboss preview: the bitmap shown, the piece's mask and picture.
    TOwnedDib Preview, PreviewMask, PreviewPic;
};

}  // namespace px

#pragma once
// The level page of the open dialog: the preview of the selected file and
// the player's level choices before a jigsaw is cut (shape style, border
// style, mix, rotation, fit to screen, piece size with a sample piece).
//
// The page is a self-contained widget the dialog puts on its page control
// (its objectName "TS_Level" is the tab's language key). It works on two
// records owned elsewhere: CurJigP, the level of the file about to be
// opened, and DefJigP, the default level kept in the settings. Every choice
// on a jigsaw goes into both at once; a saved game's level is shown dimmed
// and never changes either.
//
// How the dialog drives it:
//   - a jigsaw: CurJigP := DefJigP, read the header into CurJigP (ImageW,
//     ImageH, SideNum, JigSide, ...) and set FitW, FitH (the picture fitted
//     to the work area; fit to screen counts pieces on them), then
//     PreviewJigsaw(...) — its result (and every later OkEnabledChanged)
//     says whether OK may be enabled;
//   - a saved game: CurJigP := the header's level, then PreviewSavedGame(...);
//     a level the page cannot show is refused (false), like a bad file;
//   - anything else: PreviewInvalid(...) or PreviewNothing();
//   - save mode: ShowPieceCount with the running game's count.
// After OK, CurJigP holds the chosen level and JigSide the chosen side.
//
// Controls carry their language keys as objectNames; the dialog's language
// re-captioning reaches the page through QEvent::LanguageChange.
#include <QImage>
#include <QWidget>

#include <array>

#include "engine/floatwin_record.h"
#include "engine/piecegrid.h"
#include "imaging/dib.h"
#include "library/levelpage_logic.h"

class QLabel;
class QSlider;
class QToolButton;

namespace px {

class TLanguage;

class TS_LevelPage : public QWidget {
    Q_OBJECT
public:
    // Both records must outlive the page. The page shows defJigP's choices
    // until the first preview.
    TS_LevelPage(const TLanguage& lang, TJigParams& curJigP, TJigParams& defJigP, QWidget* parent = nullptr);
    ~TS_LevelPage() override;

    // ---- Whole previews --------------------------------------------------------------

    // A jigsaw whose header is in CurJigP: shows DefJigP's choices, enabled,
    // the thumbnails (side 2 only for a two-sided jigsaw) and the caption.
    // True when its level can be played (at most 4000 pieces).
    bool PreviewJigsaw(const QImage& side1, const QImage& side2, const QString& caption);
    // A saved game whose level is in CurJigP: shows it dimmed. False, and
    // the preview shown as invalid, when the level holds a choice the page
    // does not offer.
    bool PreviewSavedGame(const QImage& thumb, const QString& caption);
    // A file that cannot be read: the comment ("Invalid Jigsaw") over the
    // hidden preview, options dimmed.
    void PreviewInvalid();
    // No file: preview hidden, options dimmed.
    void PreviewNothing();

    // ---- The steps the previews are made of ---------------------------------------------

    TSelKind SelKind() const { return Kind; }
    void SetSelKind(TSelKind kind) { Kind = kind; }

    // Shows a record's choices and rebuilds the ladder for its picture; the
    // count is not evaluated (CalcPieceGrid does that).
    void SetLevelControls(const TJigParams& level);
    // Enables the options, or dims them: dimmed options show their dimmed
    // pictures and take no clicks.
    void EnableLevelControls(bool enabled);
    bool LevelControlsEnabled() const { return Enabled; }
    // Applies the slider's rung to CurJigP (for a jigsaw), shows the piece
    // count and redraws the sample; emits OkEnabledChanged. True when a game
    // may start from it.
    bool CalcPieceGrid();
    // Redraws and places the sample piece for the slider's rung.
    void UpdatePiecePreview();
    // The piece-count caption for a count the page did not compute (the
    // running game's, in save mode).
    void ShowPieceCount(int32_t count);

    void SetThumbnails(const QImage& side1, const QImage& side2);
    void ShowPreview(bool visible);
    void SetThumbCaption(const QString& text);
    void ShowComment(const QString& text, bool visible);
    // The side buttons for a two-sided jigsaw, the one of CurJigP.JigSide down.
    void ShowSideButtons(bool visible);
    // The second side's button is down. It stays down while hidden, so the
    // next two-sided jigsaw opens at its second side too.
    bool SecondSideDown() const;

    // ---- Read back ---------------------------------------------------------------------------

    const TLevelSel& Selection() const { return Sel; }
    const TPieceSizeLadder& Ladder() const { return PieceSizeLadder; }
    bool OkEnabled() const { return OkAllowed; }
    // The 16 x 16 mark for saved games' thumbnails.
    const TDib& SaveIcon() const { return SaveIconDib.Dib; }
    // The colour around a thumbnail fitted into the preview, so the picture
    // sits on its group without a seam.
    TColor ThumbBackground() const;

    // ---- Clicks, as the controls send them (also for tests) ------------------------------------

    void ShapeClick(int32_t shape);
    void BorderClick(int32_t border);
    void MixClick(int32_t mix);
    void RotationClick();
    void FitToScreenClick();
    void SideClick(int32_t side);

signals:
    // After every evaluation of the piece count: whether OK may be enabled.
    void OkEnabledChanged(bool enabled);
    // The player chose the side to play (0 or 1); CurJigP.JigSide holds it.
    void SideChanged(int side);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void BuildLevelPage();
    void LoadTexts();
    void ApplyChoice(TLevelOption option, int32_t value);
    void ShowShapeSel();
    void ShowBorderSel();
    void ShowMixSel();
    void ShowRotationState();
    void ShowFitState();
    void ShowStripImages();

    const TLanguage& Lang;
    TJigParams& CurJigP;
    TJigParams& DefJigP;
    TSelKind Kind = TSelKind::None;
    TLevelSel Sel;
    TPieceSizeLadder PieceSizeLadder{};
    bool Enabled = true;
    bool OkAllowed = false;
    int32_t ShownCount = -1;  // the count in L_PieceSize, -1 for none
    TColor FaceColor = 0;

    std::array<QString, kShapeStyles> ShapeNames;
    std::array<QString, kBorderStyles> BorderNames;
    std::array<QString, kMixStyles> MixNames;
    QString sRotateOn, sRotateOff, sFitOn, sFitOff;

    // The source pictures and the strips cut from them (upper half as
    // drawn, lower half dimmed).
    TOwnedDib ShapeBkg, ShapeMasks, SaveIconDib;
    TOwnedDib ShapeStrip, BorderStrip, MixStrip, RotationStrip, FitStrip;
    TOwnedDib SampleDib;

public:
    // The controls, named by their language keys.
    QWidget* P_LevelCenter = nullptr;
    QWidget* P_Thumb = nullptr;
    QLabel* L_Thumb = nullptr;
    QWidget* P_ThumbGroup = nullptr;
    QLabel* I_Thumb = nullptr;
    QLabel* I_Thumb1 = nullptr;
    QLabel* L_Comment = nullptr;
    QLabel* I_SaveIcon = nullptr;
    QToolButton* B_Side1 = nullptr;
    QToolButton* B_Side2 = nullptr;
    QWidget* P_PieceSize = nullptr;
    QLabel* L_PieceSize = nullptr;
    QWidget* P_PieceSizeGroup = nullptr;
    QWidget* P_PieceSizeImage = nullptr;
    QLabel* I_PieceSize = nullptr;
    QSlider* SB_PieceSize = nullptr;
    QWidget* P_Shapes = nullptr;
    QLabel* L_Shapes = nullptr;
    QWidget* P_ShapesGroup = nullptr;
    QWidget* B_SelShape = nullptr;
    QWidget* P_Borders = nullptr;
    QLabel* L_Borders = nullptr;
    QWidget* P_BordersGroup = nullptr;
    QWidget* B_SelBorder = nullptr;
    QWidget* P_Mix = nullptr;
    QLabel* L_Mix = nullptr;
    QWidget* P_MixGroup = nullptr;
    QWidget* B_SelMix = nullptr;
    QWidget* P_Rotation = nullptr;
    QWidget* B_SelRotation = nullptr;
    QLabel* I_Rotation = nullptr;
    QLabel* L_Rotation = nullptr;
    QWidget* P_FitToScreen = nullptr;
    QWidget* B_SelFitToScreen = nullptr;
    QLabel* I_FitToScreen = nullptr;
    QLabel* L_FitToScreen = nullptr;
    // 0..7 shapes, 8..11 borders, 12..13 mix; each takes presses while the
    // options are enabled.
    std::array<QLabel*, kShapeStyles + kBorderStyles + kMixStyles> OptionImages{};
};

}  // namespace px

// The game and pocket commands of the main window, full screen, the
// console, the solved picture and the window as the bulk commands' host.
#include <QCursor>

#include <ctime>
#include <filesystem>

#include "engine/relief.h"
#include "field/arrange.h"
#include "game/closequery.h"
#include "game/console.h"
#include "game/consolepanel.h"
#include "game/fieldcanvas.h"
#include "game/mainwindow.h"
#include "game/msgbox.h"
#include "game/solvedimage.h"
#include "game/toolbar.h"
#include "field/weight.h"
#include "imaging/helpers.h"
#include "settings/colorpicker.h"
#include "settings/info.h"

namespace px {

// ---- Sides, windows, selection --------------------------------------------------------

namespace {

bool GameIn(const TF_Main& w) { return w.Session().Game && w.Session().Paths.bJigLoaded; }

}  // namespace

void TF_Main::MI_GameSideClick(int32_t side) {
    if (!GameIn(*this)) return;
    TActionScope act(bInAction);
    if (!act.Owns()) return;
    DropSelection();
    Host_.ShowSide(side);
    Session_.DirtyMode = TDirtyMode::All;
    RedrawField();
}

void TF_Main::SwapSides() {
    if (!GameIn(*this)) return;
    TActionScope act(bInAction);
    if (!act.Owns()) return;
    // A held group comes along to the other side; only a loose selection
    // is dropped.
    if (Session_.Game->Play.DragState != TDragState::Holding) DropSelection();
    Host_.ShowSide(Session_.Field.Wins[MW_SIDE0].Visible ? MW_SIDE1 : MW_SIDE0);
    Session_.DirtyMode = TDirtyMode::All;
    RedrawField();
}

namespace {

// Toggles a floating window; one that appears starts at the top left.
void ToggleFloatWindow(TF_Main& w, TFloatWin& win, int32_t index, bool toFront) {
    const bool show = win.Visible == 0;
    SetWindowVisible(w.Session().Field, index, show);
    if (show) {
        const int32_t width = win.Bounds.Right - win.Bounds.Left;
        const int32_t height = win.Bounds.Bottom - win.Bounds.Top;
        BoxSetXYWH(win.Bounds, 0, 0, width, height);
        LayoutWindow(win);
        if (toFront) BringWindowToFront(w.Session().Field, index);
    }
    w.Session().DirtyMode = TDirtyMode::All;
    w.Host().RefreshDragLayer();
    w.RedrawField();
}

}  // namespace

void TF_Main::MI_GameThumbClick() {
    if (!GameIn(*this)) return;
    ToggleFloatWindow(*this, Session_.Field.Wins[MW_THUMB], MW_THUMB, true);
}

void TF_Main::MI_GameGlassClick() {
    if (!GameIn(*this)) return;
    ToggleFloatWindow(*this, Session_.Field.GlassWin, MW_GLASS, false);
}

void TF_Main::MI_GameSelectAllClick() {
    if (!GameIn(*this)) return;
    {
        TActionScope act(bInAction);
        if (!act.Owns()) return;
        DropSelection();
        SelectPieces(*Session_.Game, Session_.Field, Host_, true);
    }
    RedrawField();
}

void TF_Main::MI_GameArrangeClick() {
    if (GameIn(*this) && ArrangeSelection(*Session_.Game, Session_.Field, Host_, Session_.Rng, bInAction)) {
        SetModified();
        Session_.DirtyMode = TDirtyMode::All;
        RedrawField();
    }
}

void TF_Main::MI_GameGatherClick() {
    if (!GameIn(*this) || bInAction) return;
    if (MsgBoxOwner(this, Session_.Lang.GetLangText("Main Form", "Q_Gather"), kMsgYesNo | kMsgIconQuestion) != kIdYes)
        return;
    GatherAllPieces(*Session_.Game, Session_.Field, Host_, bInAction);
    SetModified();
    Session_.DirtyMode = TDirtyMode::All;
    RedrawField();
}

void TF_Main::MI_GameWeightClick() {
    // The weight acts where the mouse is on the field: a group in the hand
    // is pinned, an icon being placed is put away, a weight is taken off,
    // or the icon starts to follow the mouse.
    if (!GameIn(*this) || !I_Field) return;
    TActionScope act(bInAction);
    if (!act.Owns()) return;
    const QPoint at = I_Field->mapFromGlobal(QCursor::pos());
    WeightCommand(PlayContext(), at.x(), at.y());
    RedrawField();
}

void TF_Main::MI_PocketsPocketClick(int32_t pocket) {
    if (!GameIn(*this) || pocket < 0 || pocket >= kPocketCount) return;
    const int32_t win = MW_POCKET + pocket;
    ShowPocket(win, Session_.Field.Wins[static_cast<size_t>(win)].Visible == 0);
    Host_.RefreshDragLayer();
    RedrawField();
}

void TF_Main::MI_PocketsLayoutClick(bool tile) {
    if (!GameIn(*this)) return;
    TActionScope act(bInAction);
    if (!act.Owns()) return;
    if (tile) TilePockets(*Session_.Game, Session_.Field, Host_);
    else CascadePockets(*Session_.Game, Session_.Field, Host_);
    for (int32_t k = 0; k < kPocketCount; ++k) UpdateWindowButton(MW_POCKET + k);
    Session_.DirtyMode = TDirtyMode::All;
    Host_.RefreshDragLayer();
    RedrawField();
}

// ---- Backgrounds and information ------------------------------------------------------

namespace {

// The picker tints the windows live through the window's background store.
class TMainBkgHost final : public TBkgHost {
public:
    explicit TMainBkgHost(TF_Main& main) : W(main) {}
    bool LoadBkgTexture(int32_t code) override {
        // The window's own background routine loads the texture and sizes it
        // to the field; its failure falls back to the plain grey.
        return W.BkgTexLoad(code);
    }
    void RedrawField() override {
        W.Session().DirtyMode = TDirtyMode::All;
        W.RedrawField();
    }

private:
    TF_Main& W;
};

}  // namespace

void TF_Main::MI_GameBkgClick(bool allWindows) {
    if (!GameIn(*this)) return;
    TActionScope act(bInAction);
    if (!act.Owns()) return;
    DropSelection();
    const int32_t target = allWindows ? kTargetAllWindows : CurrentWindow();
    if (!allWindows && (target < 0 || target >= kBkgWindowCount)) return;
    TMainBkgHost bkgHost(*this);
    TBkgPickTarget live(Session_.Settings.Bkg, Session_.Field, target, bkgHost);
    TTextureButtons buttons{};
    LoadTextureButtons(buttons, Session_.Paths.sBkgPicsDir);
    TF_ColorPicker picker(Session_.Lang, this);
    QAction* item = Commands.Actions[allWindows ? px::MI_GameBkgAll : px::MI_GameBkgCur];
    picker.setWindowTitle(ActionCaption(*item).remove(QLatin1Char('&')));
    picker.Color = allWindows ? Session_.Settings.Bkg.lBkg : Session_.Settings.Bkg.WinBkg[static_cast<size_t>(target)];
    picker.Target = target;
    picker.DefColors[0] = kPlainBkgColor;
    // One texture picture serves every window: a texture only for one
    // window would repaint the others with it, and a game saved so would
    // come back grey there. The current window picks colours only.
    picker.ShowTextures = allWindows;
    picker.Buttons = &buttons;
    picker.Live = &live;
    if (picker.exec() == QDialog::Accepted) {
        Host_.RefreshDragLayer();
        SetModified();
    } else {
        // The picker put the values back; the windows take them again.
        ApplyWindowBkgs();
    }
    FreeTextureButtons(buttons);
    Session_.DirtyMode = TDirtyMode::All;
    RedrawField();
}

bool TF_Main::BkgTexLoad(int32_t code) {
    return Session_.LoadBkgTexture(code, BkgSource());
}

void TF_Main::MI_GameInfoClick() {
    if (!GameIn(*this)) return;
    TActionScope act(bInAction);
    if (!act.Owns()) return;
    TInfoFacts facts;
    facts.JigName = Session_.Paths.sJigName;
    if (!Session_.Paths.sSolve.empty())
        facts.SavedGameName = std::filesystem::path(Session_.Paths.sSolve).filename().string();
    facts.Pieces = Session_.Game->JigP.TotalTileNum;
    GetSolveProgress(*Session_.Game, true, facts.Unsolved, facts.SolvedPercent);
    const TJigParams& j = Session_.Game->JigP;
    facts.ShapesName = Session_.Lang.GetLangText("Load/Save Form", "PX_Shapes" + std::to_string(j.ShapeStyle % 8));
    facts.BordersName = Session_.Lang.GetLangText("Load/Save Form", "PX_Borders" + std::to_string(j.BorderStyle % 4));
    facts.Rotation = j.Rotate != 0;
    facts.Frame = j.BorderStyle >= 2;
    F_Info->ShowFacts(facts, Session_.Lang);
    F_Info->exec();
}

// ---- Look, full screen, solved picture ------------------------------------------------

void TF_Main::RebuildReliefs(bool embossChanged) {
    const bool rotation = Session_.Game->JigP.Rotate != 0;
    const bool styled = Session_.Settings.Opts.EmbossStyle != 0 || Session_.Settings.Opts.WoodStyle != 0;
    Host_.ShowProgress("Prog_ChangeEmboss", !styled ? 1 : rotation ? 5 : 2);
    if (embossChanged)
        for (int32_t r = 0; r < (rotation ? 4 : 1); ++r)
            ResetMaskRelief(Session_.Game->ImageSlots[static_cast<size_t>(IS_MASK + r)]);
    Host_.StepProgress();
    Session_.Field.Opts.Relief.EmbossStyle = Session_.Settings.Opts.EmbossStyle;
    Session_.Field.Opts.Relief.WoodStyle = Session_.Settings.Opts.WoodStyle;
    BuildReliefMaps(*Session_.Game, Session_.Field.Opts.Relief, Host_);
    Host_.HideProgress();
}

void TF_Main::MI_FullScreenClick() {
    // The field's new size arrives with the resize that follows, which
    // sets the sides' extent again and carries the groups along.
    bRescaleOnFieldResize = GameIn(*this);
    SetFullScreen(!bFullScreen);
    if (P_Toolbar) P_Toolbar->SetFullScreen(bFullScreen);
}

void TF_Main::MI_FileSaveImageClick() {
    if (!GameIn(*this) || Session_.Game->Play.bSolved == 0) return;
    TActionScope act(bInAction);
    if (!act.Owns()) return;
    AskAndSaveSolvedImage();
}

// ---- Console ------------------------------------------------------------------------------

void TF_Main::ShowConsole(bool show) {
    if (P_Console) P_Console->ShowConsole(show);
    if (!show) setFocus();
}

void TF_Main::ConsoleCommand(const QString& text) {
    setFocus();
    const TConsoleInput input = ParseConsoleCommand(text.toStdString());
    if (input.Command == TConsoleCommand::Unknown) {
        MsgBoxOwner(this, input.Message, 0);
        return;
    }
    if (!GameIn(*this)) {
        MsgBoxOwner(this, ConsoleResultMessage(TConsoleResult::NotReady), kMsgIconWarning);
        return;
    }
    TCutResources cut;
    cut.ShapeDataPath = Session_.Paths.sDatFile;
    TConsoleContext ctx{*Session_.Game, Session_.Field, Host_, Session_.Rng, cut, Session_.Field.Opts.Relief,
                        bInAction,      bFormReady};
    const TConsoleResult result = RunConsoleCommand(input, ctx);
    if (result == TConsoleResult::Done) SetModified();
    Session_.DirtyMode = TDirtyMode::All;
    RedrawField();
    // A command that was refused or failed says why.
    if (result != TConsoleResult::Done) MsgBoxOwner(this, ConsoleResultMessage(result), kMsgIconWarning);
}

}  // namespace px

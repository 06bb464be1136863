// The main window's side of mouse play: the context the play handlers work
// on, the field canvas's input, and the finish of a solved puzzle with its
// solved-picture save.
#include <QCursor>
#include <QFileDialog>

#include <ctime>

#include "game/fieldcanvas.h"
#include "game/mainwindow.h"
#include "game/msgbox.h"
#include "game/toolbar.h"
#include "game/solvedimage.h"
#include "field/weight.h"
#include "settings/finish.h"
#include "settings/info.h"

namespace px {

// Order matters for the rest of play: the mouse state starts empty, the canvas reaches its input
// only through the callback installed below, and AskAndSaveSolvedImage calls the dialog hook set
// here.
void TF_Main::InitPlay() {
    InitWeight(Session_.Render.Weight, Session_.Render.WeightIcon);
    Mouse = TMouseState{};
    // Moves without a button count too: hover looks, and the group carried
    // in click-to-drag.
    I_Field->setMouseTracking(true);
    // The canvas gets a getter rather than the input object, so every use goes through FieldInput
    // and PlayContext, which rebuild the input after a game change and refresh its flags.
    I_Field->SetInput([this]() -> TPlayInput& { return FieldInput(); });
    Hooks.RunSolvedImageDialog = [this](const std::string& suggested) {
        QFileDialog dialog(this, QString::fromStdString(Session_.Lang.GetLangText("Main Form", "SD_SaveImage")),
                           QString::fromStdString(suggested), QStringLiteral("Bitmap (*.bmp)"));
        dialog.setObjectName(QStringLiteral("SD_SaveImage"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        // A cancelled dialog, or one with no file chosen, gives an empty path, which
        // AskAndSaveSolvedImage takes as nothing to save.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
        return dialog.selectedFiles().first().toStdString();
    };
}

// The context is tied to one game object by address. When the scene holds a different game, or
// there is no context yet, the context and the input built on it are made anew. Otherwise the same
// pair is reused.
TPlayContext& TF_Main::PlayContext() {
    TGameState& game = Session_.Scene().Game;
    if (!PlayCtx_ || &PlayCtx_->Game != &game) {
        // Another game: nothing of the last one's mouse state carries over.
        Mouse = TMouseState{};
        PlayCtx_ = std::make_unique<TPlayContext>(
            TPlayContext{game, Session_.Field, Host_, Session_.Settings.PlaySettings, Mouse, Session_.Render.Weight});
        PlayInput_ = std::make_unique<TPlayInput>(*PlayCtx_);
    }
    // These fields change between calls (busy work, form readiness, a jigsaw loading), so they are
    // copied in on every call, not only when the context is built.
    TPlayContext& c = *PlayCtx_;
    c.Skins = &Session_.Render.Skins;
    c.Ready = bFormReady;
    // Counts as loaded only when the loaded flag is set and a game object exists.
    c.JigLoaded = Session_.Paths.bJigLoaded && Session_.Game != nullptr;
    c.Busy = Busy.bBusy;
    c.InAction = &bInAction;
    return c;
}

// PlayContext is called for its effect alone: afterwards PlayInput_ exists and belongs to the
// current game.
TPlayInput& TF_Main::FieldInput() {
    PlayContext();
    return *PlayInput_;
}

void TF_Main::RedrawFieldBox(const TBox& box) {
    // Nothing is drawn without a canvas or while the field has no width or height.
    if (!I_Field || Session_.Field.FieldW <= 0 || Session_.Field.FieldH <= 0) return;
    TFieldScene s = Session_.Scene();
    I_Field->Present(px::RedrawFieldBox(s, box));
}

void TF_Main::ShowFinishDialog() {
    if (TF_Finish::AskToSave(Session_.Lang, this)) AskAndSaveSolvedImage();
}

bool TF_Main::AskAndSaveSolvedImage() {
    // Saves only a solved game of a loaded jigsaw. False here, on a cancelled dialog, and on any
    // result other than Written.
    if (!Session_.Game || !Session_.Paths.bJigLoaded || !Session_.Game->Play.bSolved) return false;
    const std::string folder =
        SolvedImageFolder(Session_.Paths.sPicturesDir, Session_.Paths.sProgDir, Session_.Paths.sDocsDir);
    const std::string path = Hooks.RunSolvedImageDialog(folder + SuggestedSolvedImageName(Session_.Paths.sJigName));
    if (path.empty()) return false;
    TSolvedCaption caption;
    caption.InfoLines = F_Info->InfoLines();
    caption.DateText = ShortDateText(std::time(nullptr));
    TFieldScene s = Session_.Scene();
    return SaveSolvedImage(path, *Session_.Game, SceneStyle(s), caption) == TSolvedImageResult::Written;
}

// ---- What the host asks of the window --------------------------------------------

int32_t TF_Main::ShowMessage(const std::string& text, int32_t flags) { return MsgBoxOwner(this, text, flags); }

// Any value not listed below leaves the arrow cursor.
void TF_Main::SetFieldCursor(TFieldCursor cursor) {
    if (!I_Field) return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (cursor) {
        case TFieldCursor::Arrow: shape = Qt::ArrowCursor; break;
        case TFieldCursor::SizeWE: shape = Qt::SizeHorCursor; break;
        case TFieldCursor::SizeNS: shape = Qt::SizeVerCursor; break;
        case TFieldCursor::SizeNWSE: shape = Qt::SizeFDiagCursor; break;
        case TFieldCursor::SizeNESW: shape = Qt::SizeBDiagCursor; break;
        case TFieldCursor::Pan: shape = Qt::ClosedHandCursor; break;
    }
    // Every hover move asks again: the cursor is set only when it changes.
    if (I_Field->cursor().shape() != shape) I_Field->setCursor(shape);
}

void TF_Main::ResetToolbarHover() {
    if (P_Toolbar) P_Toolbar->ReleaseBarHover();
}

void TF_Main::MainWindowSize(int32_t& w, int32_t& h) {
    w = width();
    h = height();
}

void TF_Main::ResizeMainWindow(int32_t w, int32_t h) {
    // A zero or negative size is ignored.
    if (w > 0 && h > 0) resize(w, h);
}

}  // namespace px

// The main window's side of mouse play: the context the play handlers work
// on, the field canvas's input, and the finish of a solved puzzle with its
// solved-picture save.
#include <QFileDialog>

#include <ctime>

#include "game/fieldcanvas.h"
#include "game/mainwindow.h"
#include "game/solvedimage.h"
#include "field/weight.h"
#include "settings/finish.h"
#include "settings/info.h"

namespace px {

void TF_Main::InitPlay() {
    InitWeight(Render.Weight, Render.WeightIcon);
    Mouse = TMouseState{};
    // Moves without a button count too: hover looks, and the group carried
    // in click-to-drag.
    I_Field->setMouseTracking(true);
    I_Field->SetInput([this]() -> TPlayInput& { return FieldInput(); });
    RunSolvedImageDialog = [this](const std::string& suggested) {
        QFileDialog dialog(this, QString::fromStdString(Lang.GetLangText("Main Form", "SD_SaveImage")),
                           QString::fromStdString(suggested), QStringLiteral("Bitmap (*.bmp)"));
        dialog.setObjectName(QStringLiteral("SD_SaveImage"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
        return dialog.selectedFiles().first().toStdString();
    };
}

TPlayContext& TF_Main::PlayContext() {
    TGameState& game = Game ? *Game : NoGame_;
    if (!PlayCtx_ || &PlayCtx_->Game != &game) {
        // Another game: nothing of the last one's mouse state carries over.
        Mouse = TMouseState{};
        PlayCtx_ = std::make_unique<TPlayContext>(
            TPlayContext{game, Field, Host, Settings.PlaySettings, Mouse, Render.Weight});
        PlayInput_ = std::make_unique<TPlayInput>(*PlayCtx_);
    }
    TPlayContext& c = *PlayCtx_;
    c.Skins = &Render.Skins;
    c.Ready = bFormReady;
    c.JigLoaded = Paths.bJigLoaded && Game != nullptr;
    c.Busy = Busy.bBusy;
    c.InAction = &bInAction;
    return c;
}

TPlayInput& TF_Main::FieldInput() {
    PlayContext();
    return *PlayInput_;
}

void TF_Main::RedrawFieldBox(const TBox& box) {
    if (!I_Field || Field.FieldW <= 0 || Field.FieldH <= 0) return;
    TFieldScene s = Scene();
    I_Field->Present(px::RedrawFieldBox(s, box));
}

void TF_Main::ShowFinishDialog() {
    if (TF_Finish::AskToSave(Lang, this)) AskAndSaveSolvedImage();
}

bool TF_Main::AskAndSaveSolvedImage() {
    if (!Game || !Paths.bJigLoaded || !Game->Play.bSolved) return false;
    const std::string folder = SolvedImageFolder(Paths.sPicturesDir, Paths.sProgDir, Paths.sDocsDir);
    const std::string path = RunSolvedImageDialog(folder + SuggestedSolvedImageName(Paths.sJigName));
    if (path.empty()) return false;
    TSolvedCaption caption;
    caption.InfoLines = F_Info->InfoLines();
    caption.DateText = ShortDateText(std::time(nullptr));
    TFieldScene s = Scene();
    return SaveSolvedImage(path, *Game, SceneStyle(s), caption) == TSolvedImageResult::Written;
}

}  // namespace px

// The engine's host in the game window.
#include "game/windowhost.h"

#include <QThread>

#include "game/mainwindow.h"
#include "game/msgbox.h"

namespace px {

namespace {

TSoundPlayer*& Player() {
    static TSoundPlayer* player = nullptr;
    return player;
}

}  // namespace

void SetSoundPlayer(TSoundPlayer* player) { Player() = player; }

void TWindowHost::ShowProgress(const std::string& textKey, int32_t max) {
    Step_ = 0;
    W.ShowProgress(W.Lang.GetLangText("Main Form", textKey), max);
}

void TWindowHost::StepProgress() { W.StepProgress(++Step_); }

void TWindowHost::HideProgress() {
    W.HideProgress();
}

int32_t TWindowHost::ShowMessage(const std::string& text, int32_t flags) { return MsgBoxOwner(&W, text, flags); }

void TWindowHost::PlaySound(const std::string& name, uint32_t flags) {
    if (W.Settings.bSoundPlay && Player()) Player()->Play(name, (flags & kSoundNoWait) != 0);
}

void TWindowHost::SetModified() { W.SetModified(); }

void TWindowHost::RedrawField() { W.RedrawField(); }

void TWindowHost::RedrawDragLayer(TDragLayerMode mode) { W.RedrawDragLayer(mode); }

// The drawing finds the moved pieces' box from the pieces themselves.
void TWindowHost::MoveDragLayer(int32_t, int32_t, bool windowChanged) { W.MoveDragLayer(windowChanged); }

void TWindowHost::UpdateWindowExtent(int win) { W.UpdateWindowExtent(win); }

void TWindowHost::PocketContentChanged(int win) { W.PocketContentChanged(win); }

// A frame of the join star: the field was painted at once, so it shows
// while the thread waits.
void TWindowHost::Sleep(int milliseconds) {
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void TWindowHost::SetCurrentWindow(int win) {
    px::SetCurrentWindow(W.Field, win);
    W.UpdateCurWinMenuCaptions();
}

void TWindowHost::BringWindowToFront(int win) {
    px::BringWindowToFront(W.Field, win);
    W.UpdateCurWinMenuCaptions();
}

// The menus and toolbar follow the records: Arrange reads the selection,
// the solved-picture save the solved flag.
void TWindowHost::SetArrangeEnabled(bool) { W.RefreshGameCommands(); }

void TWindowHost::SetSaveImageEnabled(bool) { W.RefreshGameCommands(); }

void TWindowHost::ShowFinishDialog() { W.ShowFinishDialog(); }

}  // namespace px

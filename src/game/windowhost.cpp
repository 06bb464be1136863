// The engine's host for a session shown in a window.
#include "game/windowhost.h"

#include <QThread>

#include "field/render.h"
#include "game/session.h"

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
    V.ShowProgress(S.Lang.GetLangText("Main Form", textKey), max);
}

void TWindowHost::StepProgress() { V.StepProgress(++Step_); }

void TWindowHost::HideProgress() { V.HideProgress(); }

int32_t TWindowHost::ShowMessage(const std::string& text, int32_t flags) { return V.ShowMessage(text, flags); }

void TWindowHost::PlaySound(const std::string& name, uint32_t flags) {
    if (S.Settings.bSoundPlay && Player()) Player()->Play(name, (flags & kSoundNoWait) != 0);
}

void TWindowHost::SetModified() { V.SetModified(); }
void TWindowHost::RedrawField() { V.RedrawField(); }

// The drag layer and the windows' extents are the session's own: no window
// takes part.
void TWindowHost::RedrawDragLayer(TDragLayerMode mode) {
    TFieldScene s = S.Scene();
    px::RedrawDragLayer(s, mode);
}

// The drawing finds the moved pieces' box from the pieces themselves.
void TWindowHost::MoveDragLayer(int32_t, int32_t, bool windowChanged) {
    TFieldScene s = S.Scene();
    px::MoveDragLayer(s, windowChanged);
}

void TWindowHost::UpdateWindowExtent(int win) {
    if (S.Game) px::UpdateWindowExtent(*S.Game, S.Field, win);
}

void TWindowHost::PocketContentChanged(int win) { V.PocketContentChanged(win); }

// A frame of the join star: the field was painted at once, so it shows
// while the thread waits.
void TWindowHost::Sleep(int milliseconds) {
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void TWindowHost::SetCurrentWindow(int win) {
    px::SetCurrentWindow(S.Field, win);
    V.UpdateCurWinMenuCaptions();
}

void TWindowHost::BringWindowToFront(int win) {
    px::BringWindowToFront(S.Field, win);
    V.UpdateCurWinMenuCaptions();
}

// The menus and toolbar follow the records: Arrange reads the selection,
// the solved-picture save the solved flag.
void TWindowHost::SetArrangeEnabled(bool) { V.RefreshGameCommands(); }
void TWindowHost::SetSaveImageEnabled(bool) { V.RefreshGameCommands(); }
void TWindowHost::ShowFinishDialog() { V.ShowFinishDialog(); }

}  // namespace px

// The save question and the close query.
#include "game/closequery.h"

#include "engine/host.h"
#include "imaging/helpers.h"

namespace px {

bool AskSaveChanges(const TSaveQuestion& q) {
    if (!q.bModified) return true;
    const int32_t answer = q.Ask ? q.Ask(q.Question, kMsgYesNoCancel | kMsgIconQuestion) : kIdCancel;
    if (answer == kIdNo) return true;
    if (answer != kIdYes) return false;
    // The autosave file is overwritten by the next autosave: never the
    // target of a save the player asks for.
    std::string empty;
    std::string& solve = q.sSolve ? *q.sSolve : empty;
    if (SameTextIgnoringCase(solve, q.sAutoSave)) solve.clear();
    if (!solve.empty()) return q.Save && q.Save(solve);
    return q.SaveAs && q.SaveAs();
}

bool FormCloseQuery(bool& bInAction, bool bBusy, const std::function<bool()>& askSaveChanges,
                    const std::function<void()>& saveSettings) {
    if (bBusy) return false;
    TActionScope act(bInAction);
    if (!act.Owns()) return false;
    if (askSaveChanges && !askSaveChanges()) return false;
    act.Keep();
    if (saveSettings) saveSettings();
    return true;
}

}  // namespace px

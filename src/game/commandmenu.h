#pragma once
// The popup menu built from the command table: one QAction per row, named
// by the row (so loading a language re-captions it), sub-menus for the
// File, Game, Pockets and Help rows. Shortcuts are only shown: the keys are
// matched on release by the main window (commands.h), never by the toolkit.
#include <QKeyEvent>
#include <QMenu>

#include <array>
#include <functional>

#include "game/commands.h"

namespace px {

// A menu item that shows its shortcut but never acts on it: the toolkit
// would run it on the key press, while our shortcuts act on the release of
// the last key pressed (TKeyDispatcher). Its tick, too, is not flipped by a
// click: it shows the state the command leaves, set through the flags.
class TCommandAction : public QAction {
    Q_OBJECT
public:
    using QAction::QAction;

protected:
    bool event(QEvent* e) override;
};

// Runs a row's handler: the main window binds it.
using TCommandHandler = std::function<void(TCommand command, int32_t tag, int32_t row)>;

struct TCommandActions {
    QMenu* Menu = nullptr;                       // PM_Menu
    std::array<QAction*, MI_Count> Actions{};    // by row; a sub-menu's row holds its menuAction
};

// Builds PM_Menu as a child of parent. Choosing an enabled item calls
// handler once.
TCommandActions BuildCommandMenu(QWidget& parent, TCommandHandler handler);

// Enabled, ticked and visible as the flags say. The recent-file items keep
// the captions their owner gives them.
void ApplyCommandFlags(const TCommandActions& actions, const TCommandFlags& flags);

// An item's caption without the shortcut.
QString ActionCaption(const QAction& action);

// The modifier bits of a key or mouse event (Shift 1, Alt 2, Ctrl 4; the
// keypad and the system key do not count).
uint8_t KeyShiftBits(Qt::KeyboardModifiers modifiers);

// A key press or release of the main window (or of a window passing its
// keys on) for the dispatcher.
TKeyOutcome FeedKeyEvent(TKeyDispatcher& dispatcher, const QKeyEvent& event, const TKeyContext& context);

}  // namespace px

#pragma once
// The popup menu built from the command table: one QAction per row, named
// by the row (so loading a language re-captions it), sub-menus for the
// File, Game, Pockets and Help rows. Shortcuts are only shown: the keys are
// matched on release by the main window (commands.h), never by the toolkit,
// which would act on the press.
#include <QMenu>

#include <array>
#include <functional>

#include "game/commands.h"

namespace px {

// A menu that shows each action's "shortcutText" property in the shortcut
// column.
class TCommandMenu : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;

    // What an item shows (public, so it can be checked without painting).
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

// Runs a row's handler: the main window binds it.
using TCommandHandler = std::function<void(TCommand command, int32_t tag, int32_t row)>;

struct TCommandActions {
    TCommandMenu* Menu = nullptr;                // PM_Menu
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

}  // namespace px

// Building the popup menu from the command table.
#include "game/commandmenu.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>

namespace px {

// Swallowing every shortcut event keeps the toolkit from triggering the item on a key press, while
// setShortcut still shows the key beside the caption; the key runs only through TKeyDispatcher.
bool TCommandAction::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut) return true;
    return QAction::event(e);
}

namespace {

// A row without a key gives an empty sequence, so no shortcut is shown; each modifier bit becomes
// its Qt modifier, so Key_S with kShiftBit shows as Shift+S.
QKeySequence ShortcutOf(const TCommandDef& d) {
    if (d.Key == 0) return {};
    Qt::KeyboardModifiers mods;
    if (d.Shift & kShiftBit) mods |= Qt::ShiftModifier;
    if (d.Shift & kAltBit) mods |= Qt::AltModifier;
    if (d.Shift & kCtrlBit) mods |= Qt::ControlModifier;
    return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(d.Key)));
}

}  // namespace

TCommandActions BuildCommandMenu(QWidget& parent, TCommandHandler handler) {
    TCommandActions out;
    out.Menu = new QMenu(&parent);
    out.Menu->setObjectName(QStringLiteral("PM_Menu"));
    std::array<QMenu*, MI_Count> subMenus{};
    for (int32_t row = 0; row < MI_Count; ++row) {
        const TCommandDef& d = kCommands[static_cast<size_t>(row)];
        // A sub-menu is stored under its own row when built, so an item's parent row must come
        // earlier in kCommands; rows with Parent -1 go straight into PM_Menu.
        QMenu* owner = d.Parent < 0 ? out.Menu : subMenus[static_cast<size_t>(d.Parent)];
        // These SepBefore separators are unnamed and not kept in Actions, unlike a Separator row.
        if (d.SepBefore) owner->addSeparator();
        const QString name = QString::fromLatin1(d.Name);
        QAction* action = nullptr;
        switch (d.Kind) {
            case TRowKind::Separator:
                action = owner->addSeparator();
                break;
            case TRowKind::SubMenu: {
                auto* sub = new QMenu(QString::fromUtf8(d.Caption), owner);
                sub->setObjectName(name + QStringLiteral("_Menu"));
                subMenus[static_cast<size_t>(row)] = sub;
                action = owner->addMenu(sub);
                break;
            }
            case TRowKind::Item: {
                action = new TCommandAction(QString::fromUtf8(d.Caption), owner);
                owner->addAction(action);
                action->setCheckable(d.Checkable);
                action->setShortcut(ShortcutOf(d));
                action->setShortcutVisibleInContextMenu(true);
                // The recent files are captioned by their owner, not the language.
                if (d.Tag >= 100) action->setProperty("langKeepCaption", true);
                // The row's definition is read from kCommands when triggered rather than captured;
                // the action is also the context object, so the connection ends with it.
                QObject::connect(action, &QAction::triggered, action, [handler, row, action](bool checked) {
                    // The tick follows the state the command leaves, not the click.
                    if (action->isCheckable()) action->setChecked(!checked);
                    // A disabled item runs nothing, however it was reached.
                    if (!action->isEnabled() || !handler) return;
                    const TCommandDef& def = kCommands[static_cast<size_t>(row)];
                    handler(def.Command, def.Tag, row);
                });
                break;
            }
        }
        // Every kind of row reaches here with a non-null action, so all MI_Count slots of Actions
        // are filled, separator rows included.
        action->setObjectName(name);
        out.Actions[static_cast<size_t>(row)] = action;
    }
    return out;
}

void ApplyCommandFlags(const TCommandActions& actions, const TCommandFlags& flags) {
    for (size_t row = 0; row < MI_Count; ++row) {
        QAction* a = actions.Actions[row];
        if (!a) continue;
        a->setEnabled(flags.Enabled[row]);
        a->setVisible(flags.Visible[row]);
        // Only checkable items take the tick, so sub-menus and separators ignore Checked.
        if (a->isCheckable()) a->setChecked(flags.Checked[row]);
    }
}

// Text after a tab is taken as the shortcut part: "Save\tS" gives "Save", and text without a tab
// is returned whole.
QString ActionCaption(const QAction& action) {
    const QString text = action.text();
    const qsizetype tab = text.indexOf(u'\t');
    return tab < 0 ? text : text.left(tab);
}

uint8_t KeyShiftBits(Qt::KeyboardModifiers m) {
    // Each Qt modifier maps to its own bit, so Ctrl+Shift gives 4|1 = 5; any other modifier is
    // dropped.
    return static_cast<uint8_t>((m & Qt::ShiftModifier ? kShiftBit : 0) | (m & Qt::AltModifier ? kAltBit : 0) |
                                (m & Qt::ControlModifier ? kCtrlBit : 0));
}

TKeyOutcome FeedKeyEvent(TKeyDispatcher& dispatcher, const QKeyEvent& event, const TKeyContext& context) {
    const bool press = event.type() == QEvent::KeyPress;
    // Events that are neither press nor release give the default outcome, None with row -1.
    if (!press && event.type() != QEvent::KeyRelease) return {};
    return dispatcher.Feed(event.key(), KeyShiftBits(event.modifiers()), press, event.isAutoRepeat(), context);
}

}  // namespace px

// Building the popup menu from the command table.
#include "game/commandmenu.h"

#include <QAction>
#include <QStyleOptionMenuItem>

namespace px {

void TCommandMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    const QString shortcut = action->property("shortcutText").toString();
    if (!shortcut.isEmpty() && !option->text.contains(u'\t')) option->text += u'\t' + shortcut;
}

TCommandActions BuildCommandMenu(QWidget& parent, TCommandHandler handler) {
    TCommandActions out;
    out.Menu = new TCommandMenu(&parent);
    out.Menu->setObjectName(QStringLiteral("PM_Menu"));
    std::array<TCommandMenu*, MI_Count> subMenus{};
    for (int32_t row = 0; row < MI_Count; ++row) {
        const TCommandDef& d = kCommands[static_cast<size_t>(row)];
        QMenu* owner = d.Parent < 0 ? out.Menu : subMenus[static_cast<size_t>(d.Parent)];
        if (d.SepBefore) owner->addSeparator();
        const QString name = QString::fromLatin1(d.Name);
        QAction* action = nullptr;
        switch (d.Kind) {
            case TRowKind::Separator:
                action = owner->addSeparator();
                break;
            case TRowKind::SubMenu: {
                auto* sub = new TCommandMenu(QString::fromUtf8(d.Caption), owner);
                sub->setObjectName(name + QStringLiteral("_Menu"));
                subMenus[static_cast<size_t>(row)] = sub;
                action = owner->addMenu(sub);
                break;
            }
            case TRowKind::Item: {
                action = owner->addAction(QString::fromUtf8(d.Caption));
                action->setCheckable(d.Checkable);
                const std::string shortcut = ShortcutText(row);
                if (!shortcut.empty()) action->setProperty("shortcutText", QString::fromStdString(shortcut));
                // The recent files are captioned by their owner, not the language.
                if (d.Tag >= 100) action->setProperty("langKeepCaption", true);
                QObject::connect(action, &QAction::triggered, action, [handler, row, action] {
                    // A disabled item runs nothing, however it was reached.
                    if (!action->isEnabled() || !handler) return;
                    const TCommandDef& def = kCommands[static_cast<size_t>(row)];
                    handler(def.Command, def.Tag, row);
                });
                break;
            }
        }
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
        if (a->isCheckable()) a->setChecked(flags.Checked[row]);
    }
}

QString ActionCaption(const QAction& action) {
    const QString text = action.text();
    const qsizetype tab = text.indexOf(u'\t');
    return tab < 0 ? text : text.left(tab);
}

}  // namespace px

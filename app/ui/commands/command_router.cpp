/*
 * Looks a command's id up in the rows of the current targets and merges what it finds into one
 * handler and its rules, which decide both whether the command runs and how its shared QAction
 * looks. Targets are held weakly, so one that has gone drops out of the search. Running a command
 * copies the merged row, while a refresh works with pointers into the rows; the two searches
 * follow the same order and have to be changed together.
 */
#include "app/ui/commands/command_router.h"

#include <QAction>
#include <QActionGroup>
#include <QWidget>
#include <chrono>
#include <utility>

#include "app/ui/commands/icons.h"
#include "app/ui/desktop/application.h"
#include "app/ui/language/built_in_texts.h"
#include "app/ui/language/lang_text.h"
#include "app/ui/language/phrase.h"
#include "app/ui/qt_text.h"

namespace kep {
namespace {

constexpr std::chrono::milliseconds kRefreshInterval{100};
constexpr char kCommandProperty[] = "command";

// The row stays the target's own, so the pointer is good while the target lives and keeps that
// row. A target that has gone gives null, the same as one without the command.
const CommandRow* RowIn(const std::weak_ptr<const CommandTarget::Rows>& target, CommandId id) {
    const auto rows = target.lock();
    if (!rows)
        return nullptr;
    const auto row = rows->find(id);
    return row == rows->end() ? nullptr : &row->second;
}

/// The handler and each rule come from the first target that has one.
void FillGaps(CommandRow& command, const CommandRow& row) {
    // The waiting flag describes this handler, so it travels with it; taken from another row, it
    // could let the wrong command run while the program waits.
    if (!command.run) {
        command.run = row.run;
        command.whileWaiting = row.whileWaiting;
    }
    if (!command.enabled)
        command.enabled = row.enabled;
    if (!command.checked) {
        command.checked = row.checked;
        command.radio = row.radio;
    }
}

bool Allowed(const CommandRow& command) {
    return command.run && (!command.enabled || command.enabled());
}

void Translate(CommandId id, QAction& action) {
    // Qt shows the keys that really work, in place of the hint after the tab.
    const QString text = ToQt(Lang().GetMenuText(id));
    action.setText(text.section('\t', 0, 0));
    const std::string tip = Lang().GetToolTipText(id);
    QString shown = ToQt(tip.empty() ? Tr(id) : tip);
    // The keys are read from the action itself, which therefore needs its shortcuts before it is
    // translated.
    if (!action.shortcut().isEmpty())
        shown += " (" + action.shortcut().toString(QKeySequence::NativeText) + ")";
    action.setToolTip(shown);
}

/// Qt draws a dot for an action of an exclusive group, even a group of one.
void MarkAsRadio(QAction& action) {
    // The group is a child of the action and goes with it. ExclusiveOptional lets a click uncheck
    // the one action, which a plain exclusive group would refuse.
    auto* group = new QActionGroup{&action};
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    group->addAction(&action);
}

}  // namespace

CommandRouter::CommandRouter() {
    m_timer.callOnTimeout([this] { Refresh(); });
    m_timer.start(kRefreshInterval);
}

// Defined here because deleting the actions needs the full QAction type, which the header only
// declares.
CommandRouter::~CommandRouter() = default;

void CommandRouter::SetTarget(RouteLevel level, const CommandTarget* target) {
    m_route[static_cast<std::size_t>(level)] = target ? target->CommandRows() : Target{};
}

void CommandRouter::AddStandby(const CommandTarget& target) {
    std::erase_if(m_standby, [](const Target& standby) { return standby.expired(); });
    m_standby.push_back(target.CommandRows());
}

CommandRow CommandRouter::Resolve(CommandId id) const {
    CommandRow command{id};
    // Earlier levels win piece by piece: when the view gives just an enabled rule and the document
    // a handler with an enabled rule of its own, the document's handler runs under the view's
    // rule.
    for (const Target& target : m_route) {
        if (const CommandRow* row = RowIn(target, id))
            FillGaps(command, *row);
    }
    // A standby target counts only when it has a handler and the route found none. The first such
    // target ends the search, so the rules of later ones are left out.
    for (const Target& target : m_standby) {
        if (command.run)
            break;
        if (const CommandRow* row = RowIn(target, id); row && row->run)
            FillGaps(command, *row);
    }
    return command;
}

CommandRouter::Targets CommandRouter::LockTargets() const {
    Targets targets;
    for (const Target& target : m_route)
        targets.route.push_back(target.lock());
    for (const Target& target : m_standby)
        targets.standby.push_back(target.lock());
    return targets;
}

// The result points into the locked rows, so `targets` has to outlive it.
CommandRouter::Rules CommandRouter::RulesOf(const Targets& targets, CommandId id) {
    Rules rules;
    const auto fill = [&rules](const CommandRow& row) {
        if (!rules.run && row.run)
            rules.run = &row;
        if (!rules.enabled && row.enabled)
            rules.enabled = &row.enabled;
        if (!rules.checked) {
            rules.checked = row.checked ? &row.checked : nullptr;
            rules.radio = row.radio;
        }
    };
    const auto rowIn = [id](const std::shared_ptr<const CommandTarget::Rows>& rows) {
        const CommandRow* found = nullptr;
        if (rows) {
            const auto row = rows->find(id);
            found = row == rows->end() ? nullptr : &row->second;
        }
        return found;
    };
    for (const auto& rows : targets.route) {
        if (const CommandRow* row = rowIn(rows))
            fill(*row);
    }
    for (const auto& rows : targets.standby) {
        if (rules.run)
            break;
        if (const CommandRow* row = rowIn(rows); row && row->run)
            fill(*row);
    }
    return rules;
}

bool CommandRouter::IsEnabled(CommandId id) const {
    return Allowed(Resolve(id));
}

bool CommandRouter::IsChecked(CommandId id) const {
    const CommandRow command = Resolve(id);
    return command.checked && command.checked();
}

bool CommandRouter::Execute(CommandId id) {
    // The copy keeps the handler's function object alive even if the command removes its own
    // target.
    const CommandRow command = Resolve(id);
    const bool runs =
        Allowed(command) && (command.whileWaiting || !Application::Instance().IsWaiting());
    if (runs) {
        ++m_carriedOut;
        command.run();
    }
    // A click toggles a checkable action before its command is tried, so the rules are asked again
    // even after a refusal, to put the tick back.
    Refresh();
    return runs;
}

QAction& CommandRouter::ActionOf(CommandId id) {
    std::unique_ptr<QAction>& action = m_actions[id];
    if (action)
        return *action;

    action = std::make_unique<QAction>();
    action->setProperty(kCommandProperty, static_cast<int>(id));
    if (const BuiltInCommand* command = FindBuiltIn(id)) {
        action->setObjectName(ToQt(command->name));
        action->setIcon(LoadIcon(id));
        if (!command->keys.empty())
            action->setShortcuts(QKeySequence::listFromString(ToQt(command->keys)));
    }
    action->setAutoRepeat(false);
    Translate(id, *action);
    ShowState(id, *action);
    QObject::connect(action.get(), &QAction::triggered, [this, id] { Execute(id); });
    return *action;
}

std::optional<CommandId> CommandRouter::CommandOf(const QAction& action) {
    const QVariant id = action.property(kCommandProperty);
    if (!id.isValid())
        return std::nullopt;
    return static_cast<CommandId>(id.toInt());
}

void CommandRouter::AddKeys(QWidget& window, std::initializer_list<CommandId> ids) {
    for (const CommandId id : ids)
        window.addAction(&ActionOf(id));
}

void CommandRouter::ShowState(CommandId id, QAction& action) const {
    ShowState(RulesOf(LockTargets(), id), action);
}

void CommandRouter::ShowState(const Rules& rules, QAction& action) {
    if (rules.radio && !action.actionGroup())
        MarkAsRadio(action);
    // A command without a handler is disabled, whatever its rules say.
    action.setEnabled(rules.run && (!rules.enabled || (*rules.enabled)()));
    action.setCheckable(rules.checked != nullptr);
    action.setChecked(rules.checked && (*rules.checked)());
}

void CommandRouter::Refresh() {
    // `exchange` returns the revision shown last: a change from 3 to 4 compares 3 with 4 and
    // translates, and the next pass compares 4 with 4 and skips it.
    const bool translate =
        std::exchange(m_languageRevision, Lang().Revision()) != Lang().Revision();
    // The targets are held for the whole pass, so that each command's rules are found without
    // copying them.
    const Targets targets = LockTargets();
    for (const auto& [id, action] : m_actions) {
        if (translate)
            Translate(id, *action);
        ShowState(RulesOf(targets, id), *action);
    }
}

}  // namespace kep

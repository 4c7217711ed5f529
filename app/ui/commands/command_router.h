// Finds who carries out a command, and keeps the one QAction of each command up to date.
#pragma once

#include <QTimer>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/ui/commands/command_target.h"

class QAction;
class QWidget;

namespace kep {

/// In the order in which they are asked.
enum class RouteLevel { View, Frame, Document, MainWindow, Application };

class CommandRouter {
public:
    CommandRouter();
    ~CommandRouter();

    /// Null empties the level.
    void SetTarget(RouteLevel level, const CommandTarget* target);
    /// Views and frames that are not active are asked last, so that the toolbar of a pane works
    /// wherever the focus is.
    void AddStandby(const CommandTarget& target);

    bool HasHandler(CommandId id) const { return static_cast<bool>(Resolve(id).run); }
    bool IsEnabled(CommandId id) const;
    bool IsChecked(CommandId id) const;
    /// False when it is disabled, or must wait until the machine is done.
    bool Execute(CommandId id);
    /// How many commands have been carried out, counted as each starts.
    int CommandsCarriedOut() const { return m_carriedOut; }

    /// Serves menu, toolbar and key. Its keys work once it is in a menu bar or added to a window.
    QAction& ActionOf(CommandId id);
    /// The command whose action this is.
    static std::optional<CommandId> CommandOf(const QAction& action);
    /// For commands that have keys but are in no menu.
    void AddKeys(QWidget& window, std::initializer_list<CommandId> ids);
    /// Asks the rules again and follows the language. This also happens after every command,
    /// before a menu opens, and ten times a second.
    void Refresh();

private:
    using Target = std::weak_ptr<const CommandTarget::Rows>;

    /// The targets of the route and the standby ones, held while their rules are asked.
    struct Targets {
        std::vector<std::shared_ptr<const CommandTarget::Rows>> route;
        std::vector<std::shared_ptr<const CommandTarget::Rows>> standby;
    };
    /// Where a command's handler and rules are, as `Resolve` would copy them.
    struct Rules {
        const CommandRow* run = nullptr;
        const Rule* enabled = nullptr;
        const Rule* checked = nullptr;
        bool radio = false;
    };

    CommandRow Resolve(CommandId id) const;
    Targets LockTargets() const;
    static Rules RulesOf(const Targets& targets, CommandId id);
    void ShowState(CommandId id, QAction& action) const;
    static void ShowState(const Rules& rules, QAction& action);

    std::array<Target, static_cast<std::size_t>(RouteLevel::Application) + 1> m_route;
    std::vector<Target> m_standby;
    std::map<CommandId, std::unique_ptr<QAction>> m_actions;
    QTimer m_timer;
    int m_languageRevision = -1;
    int m_carriedOut = 0;
};

}  // namespace kep

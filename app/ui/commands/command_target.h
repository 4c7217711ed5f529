// Whatever carries out commands: a view, a frame, the document, the main window, the application.
//
//     AddCommands({
//         {CommandId::ZoomAll, [this] { ZoomAll(); }, hasSteps},
//         {CommandId::PanView, [this] { TogglePan(); }, hasSteps, [this] { return m_panning; }},
//     });
//
// A command's text, tip, keys and icon come with its id (language/commands.inc).
#pragma once

#include <initializer_list>
#include <memory>
#include <unordered_map>

#include "app/ui/callbacks.h"
#include "app/ui/language/ids.h"

namespace kep {

struct CommandRow {
    CommandId id;
    /// Empty in a row that only gives rules for a command that another target carries out.
    Action run;
    /// Without one the command is enabled.
    Rule enabled;
    Rule checked;
    /// Marked with a dot, as one of several, in place of a tick.
    bool radio = false;
    /// Also accepted while the program waits for the machine: Pause, Cancel and the stop.
    bool whileWaiting = false;
};

class CommandTarget {
public:
    using Rows = std::unordered_map<CommandId, CommandRow>;

    CommandTarget() = default;
    virtual ~CommandTarget() = default;
    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;

    /// A later row for a command replaces the earlier.
    void AddCommand(const CommandRow& row) { m_rows->insert_or_assign(row.id, row); }
    void AddCommands(std::initializer_list<CommandRow> rows) {
        for (const CommandRow& row : rows)
            AddCommand(row);
    }

    /// Expires with the target, which therefore never has to sign off.
    std::weak_ptr<const Rows> CommandRows() const { return m_rows; }

private:
    std::shared_ptr<Rows> m_rows = std::make_shared<Rows>();
};

}  // namespace kep

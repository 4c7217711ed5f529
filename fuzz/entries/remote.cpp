// What peers send: commands of the exchange link, and lines of the command language over the
// network link.
#include <string>
#include <vector>

#include "fuzz/entries/families.h"
#include "fuzz/entries/machine.h"
#include "platform/bytes.h"

namespace kep::fuzz {
namespace {

/// A peer's conversation is cut into this many messages at most.
constexpr int kMostMessages = 64;

}  // namespace

void ReadRemoteCommands(Input input) {
    const auto [reader, rest] = Choose(input, 2);
    Workstation& machine = Machine();
    std::vector<std::string> lines;
    CEngine::CommandParse(AsCharacters(rest), lines);
    if (lines.size() > kMostMessages)
        lines.resize(kMostMessages);
    for (const std::string& line : lines) {
        if (reader == 0)
            machine.engine.ExecCommand(line);
        else
            machine.engine.ICPIPPrecessCommand(line);
    }
    // A peer may have started a run.
    if (machine.engine.GetMode() == WorkMode::Run)
        machine.stepper.Cancel();
}

}  // namespace kep::fuzz

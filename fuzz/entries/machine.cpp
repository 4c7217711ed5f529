#include "fuzz/entries/machine.h"

#include <memory>

#include "platform/bytes.h"
#include "platform/files/files.h"
#include "platform/threads/clock.h"
#include "sim/part.h"

namespace kep::fuzz {
namespace {

/// Enough for a loop, a call and a few dozen steps; each is a line or a wait.
constexpr int kMostTimerTicks = 200;

void Empty(Workstation& machine) {
    machine.engine.FileNew();
    machine.desktop.TakeMessages();
    machine.engine.prompts.clear();
    machine.engine.shownResults.clear();
}

}  // namespace

Workstation& Machine() {
    // Never destroyed: a target may stop at any input, and its end must not depend on the state
    // that the last input left.
    static Workstation* const machine = [] {
        auto* made = new Workstation{Part{}.Hole({0.1, 0.1}, 0.15)};
        made->StandAt(0.1, 0.1);
        return made;
    }();
    Empty(*machine);
    return *machine;
}

std::filesystem::path AsFile(Input input, std::string_view name) {
    const std::filesystem::path file = Machine().installation / name;
    if (!SaveFile(file, input))
        std::abort();  // the installation itself is broken: no input can be read
    return file;
}

void RunBriefly(Workstation& machine) {
    if (!machine.StartRun())
        return;
    for (int tick = 0; tick < kMostTimerTicks && machine.engine.GetMode() == WorkMode::Run;
         ++tick) {
        if (const auto wait = machine.stepper.Timer()) {
            Sleep(*wait);
            machine.stepper.OnTimer();
        } else {
            machine.stepper.Go();  // as the operator does when the run stops for them
        }
    }
    if (machine.engine.GetMode() == WorkMode::Run)
        machine.stepper.Cancel();
}

}  // namespace kep::fuzz

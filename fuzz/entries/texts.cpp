// Text programs, with the expressions of their assignments and conditions.
#include "fuzz/entries/families.h"
#include "fuzz/entries/machine.h"

namespace kep::fuzz {

void ReadTextPrograms(Input input) {
    Workstation& machine = Machine();
    // Opening converts the lines into steps; running evaluates what they compute.
    if (machine.engine.OpenTextProgram(AsFile(input, "program.txt")))
        RunBriefly(machine);
    machine.engine.ClearTextProgram();
}

}  // namespace kep::fuzz

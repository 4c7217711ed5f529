// The simulated machine in a throw-away installation on which hostile programs are opened and
// run: its clock is virtual, its stage and camera simulated, its operator scripted, and it starts
// no other program.
#pragma once

#include <filesystem>
#include <string_view>

#include "fuzz/entries/families.h"
#include "tests/kit/engine/workstation.h"

namespace kep::fuzz {

/// One for the whole process, emptied each time an input asks for it.
Workstation& Machine();

/// The machine's installation, for readers that leave the machine alone: they pay for no emptying.
std::filesystem::path Folder();

/// Writes the input as a file of the machine's installation, for readers that take a path. The
/// machine is not emptied for it.
std::filesystem::path AsFile(Input input, std::string_view name);

/// The pages and dialogs that read a file are widgets, and want an application; no window opens.
void NeedWidgets();

/// Runs the program from its first line for a bounded number of lines, and cancels what is left.
void RunBriefly(Workstation& machine);

}  // namespace kep::fuzz

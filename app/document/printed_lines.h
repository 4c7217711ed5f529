// Lines of text on the printer, for the Print buttons of the dialogs and pages.
#pragma once

#include <span>
#include <string>

namespace kep {

class CEngine;

/// Offers the print dialog, then prints the lines as the engine prints a list; where no printer
/// takes them the operator is told so. False then, and on Cancel.
bool PrintOrComplain(CEngine& engine, std::span<const std::string> lines);

}  // namespace kep

// Finds what a person would notice at once in a screenshot.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace kep {

/// One line for each visible caption, list cell or heading that is cut short, each button that
/// shows nothing, and each control that sticks out of its parent or overlaps a neighbour. What can
/// be scrolled into view is not a fault, except in a panel that scrolls sideways.
/// Whether a field must show the whole text it holds, as it must where the program put the text
/// there, or may scroll it, as typed numbers and paths do.
enum class Fields { MayScroll, Whole };

std::vector<std::string> LayoutFaults(const QWidget& window, Fields fields = Fields::MayScroll);

}  // namespace kep

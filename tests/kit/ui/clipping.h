// Finds what a person would notice at once in a screenshot.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace kep {

/// One line for each visible caption that is cut short, and each control that sticks out of its
/// parent or overlaps a neighbour. What can be scrolled into view is not a fault, except in a panel
/// that scrolls sideways.
std::vector<std::string> LayoutFaults(const QWidget& window);

}  // namespace kep

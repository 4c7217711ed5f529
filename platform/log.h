// Diagnostics for whoever maintains the machine, on standard error. Never for the operator.
#pragma once

#include <string_view>

namespace kep {

void Log(std::string_view line);

}  // namespace kep

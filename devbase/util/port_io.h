// Single bits, 0 to 7, of the I/O port at base + offset.
#pragma once

#include <optional>

namespace kep {

class IoPorts;

/// Nothing when the port cannot be read.
std::optional<bool> pio_input(const IoPorts& ports, int base, int offset, int bit);
/// Keeps the port's other bits.
[[nodiscard]] bool pio_output(IoPorts& ports, int base, int offset, int bit, bool high);

}  // namespace kep

#include "devbase/util/port_io.h"

#include <cstdint>

#include "devbase/util/numeric.h"
#include "platform/io/io_ports.h"

namespace kep {

std::optional<bool> pio_input(const IoPorts& ports, int base, int offset, int bit) {
    const auto byte = ports.Read(base + offset);
    if (!byte)
        return std::nullopt;
    return get_bit(*byte, bit);
}

bool pio_output(IoPorts& ports, int base, int offset, int bit, bool high) {
    const auto byte = ports.Read(base + offset);
    if (!byte)
        return false;
    std::uint16_t bits = *byte;
    set_bit(bits, bit, high);
    return ports.Write(base + offset, static_cast<std::uint8_t>(bits));
}

}  // namespace kep

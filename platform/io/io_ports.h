// The processor's I/O port space, a byte at a time. Reaching it takes the right to raw I/O.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/io/descriptor.h"

namespace kep {

class IoPorts {
public:
    /// In `device`, a port's address is its offset; so a plain file can stand in for the ports.
    explicit IoPorts(const std::filesystem::path& device = "/dev/port");

    std::optional<std::uint8_t> Read(int address) const;
    [[nodiscard]] bool Write(int address, std::uint8_t byte);

private:
    Descriptor m_file;
};

}  // namespace kep

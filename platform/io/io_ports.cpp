#include "platform/io/io_ports.h"

#include <fcntl.h>
#include <unistd.h>

namespace kep {

IoPorts::IoPorts(const std::filesystem::path& device)
    : m_file{::open(device.c_str(), O_RDWR | O_CLOEXEC)} {}

std::optional<std::uint8_t> IoPorts::Read(int address) const {
    std::uint8_t byte = 0;
    if (::pread(m_file.Get(), &byte, 1, address) != 1)
        return std::nullopt;
    return byte;
}

bool IoPorts::Write(int address, std::uint8_t byte) {
    return ::pwrite(m_file.Get(), &byte, 1, address) == 1;
}

}  // namespace kep

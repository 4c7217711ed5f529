#include "platform/io/io_ports.h"

#include <fcntl.h>
#include <unistd.h>

namespace kep {

IoPorts::IoPorts(const std::filesystem::path& device)
    : m_file{::open(device.c_str(), O_RDWR | O_CLOEXEC)} {}

IoPorts::~IoPorts() {
    if (m_file >= 0)
        ::close(m_file);
}

std::optional<std::uint8_t> IoPorts::Read(int address) const {
    std::uint8_t byte = 0;
    if (::pread(m_file, &byte, 1, address) != 1)
        return std::nullopt;
    return byte;
}

bool IoPorts::Write(int address, std::uint8_t byte) {
    return ::pwrite(m_file, &byte, 1, address) == 1;
}

}  // namespace kep

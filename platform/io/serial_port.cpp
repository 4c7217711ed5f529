#include "platform/io/serial_port.h"

// The kernel's own termios2, because the C library's termios takes only the standard baud rates.
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <utility>

#include "platform/files/installation.h"

namespace kep {
namespace {

constexpr int kPortCount = 8;

template <class Change>
bool ChangeLine(const Descriptor& file, Change change) {
    termios2 line{};
    if (ioctl(file.Get(), TCGETS2, &line) != 0)
        return false;
    change(line);
    return ioctl(file.Get(), TCSETS2, &line) == 0;
}

void MakeRaw(termios2& line) {
    line.c_iflag = 0;
    line.c_oflag = 0;
    line.c_lflag = 0;
    line.c_cflag |= CREAD | CLOCAL;
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
}

tcflag_t SizeFlags(int dataBits) {
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

tcflag_t ParityFlags(LineSettings::Parity parity) {
    using enum LineSettings::Parity;
    switch (parity) {
    case Odd: return PARENB | PARODD;
    case Even: return PARENB;
    case Mark: return PARENB | CMSPAR | PARODD;
    case Space: return PARENB | CMSPAR;
    default: return 0;
    }
}

short Poll(const Descriptor& file, short events) {
    pollfd request{file.Get(), events, 0};
    poll(&request, 1, 0);
    return request.revents;
}

}  // namespace

bool SerialPort::Open(int number) {
    Close();
    return number >= 1 && number <= kPortCount &&
           OpenDevice(Installation::Current().SerialDevice(number));
}

bool SerialPort::OpenDevice(const std::filesystem::path& device) {
    Close();
    Descriptor file{open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
    if (!file || flock(file.Get(), LOCK_EX | LOCK_NB) != 0 || !ChangeLine(file, MakeRaw))
        return false;
    m_file = std::move(file);
    return true;
}

bool SerialPort::Configure(const LineSettings& settings) {
    using enum LineSettings::Handshake;
    return settings.baud > 0 && ChangeLine(m_file, [&](termios2& line) {
               line.c_cflag = CREAD | CLOCAL | BOTHER | SizeFlags(settings.dataBits) |
                              ParityFlags(settings.parity) | (settings.stopBits > 1 ? CSTOPB : 0) |
                              (settings.handshake == RtsCts ? CRTSCTS : 0);
               line.c_iflag = settings.handshake == XonXoff ? IXON | IXOFF : 0;
               line.c_ispeed = line.c_ospeed = settings.baud;
           });
}

bool SerialPort::Write(std::string_view bytes, Milliseconds timeout) {
    while (!bytes.empty()) {
        const ssize_t written = write(m_file.Get(), bytes.data(), bytes.size());
        if (written > 0)
            bytes.remove_prefix(written);
        else if ((errno != EAGAIN && errno != EINTR) ||
                 !WaitUntil([this] { return Poll(m_file, POLLOUT) != 0; }, timeout))
            return false;
    }
    return IsOpen();
}

std::optional<char> SerialPort::ReadByte(Milliseconds timeout) {
    char byte = 0;
    if (IsOpen() && WaitUntil([this] { return Poll(m_file, POLLIN) != 0; }, timeout, 1ms) &&
        read(m_file.Get(), &byte, 1) == 1)
        return byte;
    return std::nullopt;
}

bool SerialPort::IsBroken() const {
    return !IsOpen() || (Poll(m_file, 0) & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void SerialPort::DiscardInput() {
    ioctl(m_file.Get(), TCFLSH, TCIFLUSH);
}

}  // namespace kep

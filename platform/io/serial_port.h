// A serial line, raw and unshared. It carries bytes, not text.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/io/descriptor.h"
#include "platform/threads/clock.h"

namespace kep {

struct LineSettings {
    enum class Parity { None, Odd, Even, Mark, Space };
    enum class Handshake { None, XonXoff, RtsCts };

    int baud = 9600;  ///< any rate the hardware takes, 56000 too
    int dataBits = 8;
    Parity parity = Parity::None;
    int stopBits = 1;
    Handshake handshake = Handshake::None;
};

class SerialPort {
public:
    /// Opens COM`number` (1 to 8) of the installation. Fails when it is in use.
    [[nodiscard]] bool Open(int number);
    [[nodiscard]] bool OpenDevice(const std::filesystem::path& device);
    void Close() { m_file = {}; }
    bool IsOpen() const { return static_cast<bool>(m_file); }

    /// Until this is called the line keeps the speed and framing that it had.
    [[nodiscard]] bool Configure(const LineSettings& settings);

    /// False unless all bytes were handed to the driver; `timeout` limits each stall.
    bool Write(std::string_view bytes, Milliseconds timeout = 1000ms);
    /// Nothing after `timeout` of silence. With 0 it does not wait.
    std::optional<char> ReadByte(Milliseconds timeout = 0ms);
    /// The device went away, or the port is closed: no byte will ever come.
    bool IsBroken() const;

    void DiscardInput();

private:
    Descriptor m_file;
};

}  // namespace kep

// Commands and replies on the serial line of a light controller or a zoom drive. These devices
// have no input buffer, so commands go out a byte at a time.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/serial_port.h"

namespace kep {

/// Eight data bits, no parity, one stop bit. All but `Binary9600` end each command in two
/// carriage returns.
enum class LineMode {
    AsFound = 0,  ///< the line keeps the speed and framing that it had
    Text9600 = 1,
    Text56000 = 2,
    Text115200 = 3,
    Binary9600 = 10,
};

class CSerialComm {
public:
    /// Index 0 to 7 is COM1 to COM8; any other means the port that was named last. A port that is
    /// still open is closed first.
    bool Open(int index, LineMode mode);
    void Close() { m_port.Close(); }
    bool IsOpen() const { return m_port.IsOpen(); }

    /// Discards what is left of earlier replies, then sends. Commands of two threads never mix.
    bool Write(std::string_view command);
    /// `Write` and `ReadLine`, with no command of another thread in between.
    bool Ask(std::string_view command, std::string& reply);

    /// Reads up to a carriage return or, if it is positive, `most` bytes. Allows 10 ms for each of
    /// those, or else 100 ms; after that `line` holds what did arrive.
    bool ReadLine(std::string& line, int most = 0);
    /// The next whole line that is not empty, from a device that may be in the middle of one.
    /// Allows five seconds.
    bool ReadReply(std::string& line, int most = 0);
    /// Never waits.
    std::optional<char> ReadAvailable() { return m_port.ReadByte(); }

private:
    bool Exclusively(const std::function<bool()>& exchange);
    bool Send(std::string_view command);
    bool ReadUntil(Milliseconds timeout, const std::function<bool(char)>& completes);

    SerialPort m_port;
    int m_portNumber = 0;
    LineMode m_mode = LineMode::AsFound;
    std::atomic<bool> m_busy = false;
};

}  // namespace kep

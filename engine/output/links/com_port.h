// The serial port on which results leave, COM1 to COM8 of the installation, at 9600 baud with
// eight data bits, no parity and one stop bit.
#pragma once

#include <string>
#include <string_view>

#include "platform/io/serial_port.h"

namespace kep {

class CComPort {
public:
    virtual ~CComPort() = default;

    /// A number outside 1 to 8 keeps the port named before, if any.
    bool Open(int number);
    void Close();
    bool IsOpened() const { return m_port.IsOpen(); }
    const std::string& GetName() const { return m_name; }

    const LineSettings& GetLineSettings() const { return m_settings; }
    bool SetLineSettings(const LineSettings& settings);

    /// Every byte of the text, nothing added; false when a write fails or the port is closed.
    bool Send(std::string_view text);
    /// A line ended by a carriage return, which is not kept, or `count` bytes when count is above
    /// 0. Gives up after count times 10 ms (100 ms for 0), keeping what arrived.
    bool Read(std::string& line, int count);

private:
    SerialPort m_port;
    int m_number = 0;
    std::string m_name;
    LineSettings m_settings;
};

}  // namespace kep

/*
 * Opens a numbered serial port, writes texts to it and reads back lines or fixed counts of bytes
 * within a time limit. Settings changed after Open last until the next Open, which starts from the
 * defaults again.
 */
#include "engine/output/links/com_port.h"

#include <fmt/format.h>

#include "platform/threads/clock.h"

namespace kep {
namespace {

constexpr int kPortCount = 8;
constexpr Milliseconds kByteTime = 10ms;
constexpr Milliseconds kLineTime = 100ms;
constexpr Milliseconds kReadSlice = 50ms;
constexpr char kLineEnd = '\r';

}  // namespace

bool CComPort::Open(int number) {
    if (number >= 1 && number <= kPortCount) {
        m_number = number;
        m_name = fmt::format("COM{}", number);
    }
    m_settings = {};
    if (!m_port.Open(m_number) || !m_port.Configure(m_settings)) {
        m_port.Close();
        return false;
    }
    // Bytes that came in before this point would otherwise turn up at the start of the first line
    // read.
    m_port.DiscardInput();
    return true;
}

void CComPort::Close() {
    m_port.Close();
}

bool CComPort::SetLineSettings(const LineSettings& settings) {
    if (!m_port.Configure(settings))
        return false;
    // Stored only once the port has accepted them, so a refusal leaves the previous settings on
    // record.
    m_settings = settings;
    return true;
}

bool CComPort::Send(std::string_view text) {
    return m_port.IsOpen() && m_port.Write(text);
}

bool CComPort::Read(std::string& line, int count) {
    if (!m_port.IsOpen())
        return true;
    // A count of 20 allows 200 ms, taken in slices of at most 50 ms; a count of 3 allows 30 ms,
    // which the first slice is cut down to.
    const Milliseconds limit = count > 0 ? count * kByteTime : kLineTime;
    const TimePoint start = Now();
    line.clear();
    for (Milliseconds elapsed = 0ms; elapsed < limit; elapsed = Since(start)) {
        const std::optional<char> byte = m_port.ReadByte(std::min(kReadSlice, limit - elapsed));
        if (!byte) {
            // An empty slice is an ordinary pause unless the port has broken, which ends the wait
            // early.
            if (m_port.IsBroken())
                return false;
            continue;
        }
        if (*byte == kLineEnd)
            return true;
        line += *byte;
        if (count > 0 && line.size() >= static_cast<std::size_t>(count))
            return true;
    }
    return false;
}

}  // namespace kep

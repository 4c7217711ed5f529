#include "devbase/serial/serial_comm.h"

#include "platform/scope_exit.h"

namespace kep {
namespace {

constexpr int kPortCount = 8;
constexpr Milliseconds kSettleTime = 100ms;
constexpr Milliseconds kByteGap = 1ms;
constexpr Milliseconds kWriteTimeout = 100ms;
constexpr Milliseconds kSilence = 50ms;
constexpr Milliseconds kReplyTimeout = 5000ms;

int Baud(LineMode mode) {
    switch (mode) {
    case LineMode::Text56000: return 56000;
    case LineMode::Text115200: return 115200;
    default: return 9600;
    }
}

/// Appends the byte; true when the line has reached `most`.
bool Fills(std::string& line, char byte, int most) {
    line += byte;
    return std::ssize(line) == most;
}

}  // namespace

bool CSerialComm::Open(int index, LineMode mode) {
    Close();
    if (index >= 0 && index < kPortCount)
        m_portNumber = index + 1;
    m_mode = mode;
    if (m_portNumber == 0 || !m_port.Open(m_portNumber))
        return false;

    // Opening raises the handshake lines, from which some of these devices draw their power.
    Sleep(2 * kSettleTime);
    if (mode == LineMode::AsFound)
        return true;
    if (!m_port.Configure({.baud = Baud(mode)})) {
        Close();
        return false;
    }
    m_port.DiscardInput();
    return true;
}

bool CSerialComm::Write(std::string_view command) {
    return Exclusively([&] { return Send(command); });
}

bool CSerialComm::Ask(std::string_view command, std::string& reply) {
    reply.clear();
    return Exclusively([&] { return Send(command) && Sleep(2ms) && ReadLine(reply); });
}

bool CSerialComm::ReadLine(std::string& line, int most) {
    line.clear();
    return ReadUntil(most > 0 ? most * 10ms : 100ms,
                     [&](char byte) { return byte == '\r' || Fills(line, byte, most); });
}

bool CSerialComm::ReadReply(std::string& line, int most) {
    line.clear();
    m_port.DiscardInput();
    bool atLineStart = false;
    return ReadUntil(kReplyTimeout, [&](char byte) {
        if (byte != '\r')
            return atLineStart && Fills(line, byte, most);
        atLineStart = true;
        return !line.empty();
    });
}

// Not a mutex: an exchange gives up the engine lock in its pauses, and would never get it back
// from a thread that blocked here while holding it.
bool CSerialComm::Exclusively(const std::function<bool()>& exchange) {
    if (!WaitUntil([this] { return !m_busy.exchange(true); }, kReplyTimeout))
        return false;
    const ScopeExit release{[this] { m_busy = false; }};
    return exchange();
}

bool CSerialComm::Send(std::string_view command) {
    if (!IsOpen())
        return false;
    const std::string bytes = std::string{command} + (m_mode < LineMode::Binary9600 ? "\r\r" : "");
    m_port.DiscardInput();
    for (const char& byte : bytes) {
        Sleep(kByteGap);  // a stop request only hurries it: half a command would derail the device
        if (!m_port.Write({&byte, 1}, kWriteTimeout))
            return false;
    }
    return true;
}

bool CSerialComm::ReadUntil(Milliseconds timeout, const std::function<bool(char)>& completes) {
    const TimePoint start = Now();
    while (Since(start) < timeout) {
        if (const auto byte = m_port.ReadByte(kSilence)) {
            if (completes(*byte))
                return true;
        } else if (m_port.IsBroken() || StopRequested()) {
            break;
        }
    }
    return false;
}

}  // namespace kep

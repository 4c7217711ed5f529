/*
 * Opens a pseudo-terminal pair and plays the device on its master side, while the program under
 * test opens the slave by its path. Incoming bytes are read by polling and copied into two
 * buffers, one for the test to take and one for the responder to answer. One mutex guards both
 * buffers and the closing of the master.
 */
#include "tests/kit/platform/pseudo_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>

#include <cstdlib>
#include <utility>

#include "platform/threads/clock.h"

namespace kep {

PseudoTerminal::PseudoTerminal()
    : m_master{posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)} {
    // The slave can be opened only after it has been granted and unlocked.
    EXPECT_TRUE(m_master && grantpt(m_master.Get()) == 0 && unlockpt(m_master.Get()) == 0);
    m_device = ptsname(m_master.Get());
    m_slave = Descriptor{open(m_device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)};
    termios line{};
    tcgetattr(m_slave.Get(), &line);
    // Raw mode turns off echo, line editing and the translation of carriage returns, so bytes pass
    // unchanged in both directions.
    cfmakeraw(&line);
    tcsetattr(m_slave.Get(), TCSANOW, &line);
}

void PseudoTerminal::Send(std::string_view bytes) const {
    EXPECT_EQ(write(m_master.Get(), bytes.data(), bytes.size()), std::ssize(bytes));
}

// The caller must hold the mutex. The master is non-blocking, so the loop ends as soon as nothing
// more is waiting.
void PseudoTerminal::Receive() {
    char buffer[256];
    for (ssize_t got; (got = read(m_master.Get(), buffer, sizeof buffer)) > 0;) {
        m_received.append(buffer, got);
        m_unanswered.append(buffer, got);
    }
}

std::string PseudoTerminal::TakeReceived() {
    const std::lock_guard guard{m_mutex};
    Receive();
    return std::exchange(m_received, {});
}

// The lock keeps the descriptor from being closed while the responder reads or answers.
void PseudoTerminal::HangUp() {
    const std::lock_guard guard{m_mutex};
    m_master = Descriptor{};
}

// With '\r' as terminator, "A\r\rB" calls `reply` for "A", skips the empty command and keeps "B"
// until its end arrives. `reply` runs with the mutex held, so it must not call `TakeReceived` or
// `HangUp`.
void PseudoTerminal::Respond(std::function<std::string(std::string_view)> reply, char terminator) {
    m_responder.emplace("serial peer", [this, reply = std::move(reply), terminator] {
        while (Sleep(2ms)) {
            const std::lock_guard guard{m_mutex};
            Receive();
            for (std::size_t end; (end = m_unanswered.find(terminator)) != std::string::npos;) {
                if (end > 0)
                    Send(reply(m_unanswered.substr(0, end)));
                m_unanswered.erase(0, end + 1);
            }
        }
    });
}

}  // namespace kep

// The device at the far end of a serial line. Works under the virtual clock.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/descriptor.h"
#include "platform/threads/worker.h"

namespace kep {

class PseudoTerminal {
public:
    PseudoTerminal();

    /// The path to name in installation.ini: "[Ports]\nCOM1=" + Device().
    const std::string& Device() const { return m_device; }

    void Send(std::string_view bytes) const;
    /// All that has arrived since the last call, whether or not it was answered.
    std::string TakeReceived();

    /// The far end goes away: from now on kep's writes to the line fail.
    void HangUp();

    /// From now on each non-empty command, ended by `terminator`, gets `reply(command)` back.
    void Respond(std::function<std::string(std::string_view)> reply, char terminator = '\r');

private:
    void Receive();

    Descriptor m_master;
    Descriptor m_slave;  ///< kept open so that the line stays up while kep closes and reopens it
    std::string m_device;
    std::mutex m_mutex;
    std::string m_received;
    std::string m_unanswered;
    std::optional<Worker> m_responder;
};

}  // namespace kep

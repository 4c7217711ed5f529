/*
 * Starts a D-Bus daemon with a configuration in a temporary folder and points the session bus
 * variable of this process at it, so that child processes started afterwards inherit the address.
 * The address is read from the daemon's output, and only once it is there does the environment
 * change. The destructor puts the former value back. Both waits poll against the steady clock.
 */
#include "tests/kit/platform/private_bus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/text/text.h"

namespace kep {

namespace {

// The deny rule stands last because in a bus policy a later matching rule overrides an earlier
// one; before `allow own="*"` it would have no effect. Without a refused name that line stays
// blank.
std::string Configuration(const std::filesystem::path& folder, std::string_view refusedName) {
    std::string refused;
    if (!refusedName.empty())
        refused = fmt::format(R"(<deny own="{}"/>)", refusedName);
    return fmt::format(
        R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
    {}
  </policy>
</busconfig>
)",
        folder.string(), refused);
}

/// The daemon and gdbus run outside the test's clock, which may be virtual and would then let the
/// time pass before they have started.
bool WaitInRealTime(const std::function<bool()>& condition, std::chrono::seconds timeout) {
    const auto start = std::chrono::steady_clock::now();
    // The condition is tested before the clock, so it is tried at least once even with a timeout
    // of zero.
    while (!condition()) {
        if (std::chrono::steady_clock::now() - start > timeout)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
    return true;
}

}  // namespace

PrivateBus::PrivateBus(std::string_view refusedName) {
    const std::filesystem::path configuration =
        m_folder.Write("bus.conf", Configuration(m_folder.Path(), refusedName));
    m_daemon = ChildProcess::Start(
        "dbus-daemon", std::array<std::string, 3>{"--config-file=" + configuration.string(),
                                                  "--nofork", "--print-address=1"});
    // Without a daemon the environment stays untouched, the object converts to false and the
    // destructor has nothing to restore.
    if (!m_daemon)
        return;
    // Its warnings come through the same pipe.
    std::string address;
    // Searches the whole output again at each poll and skips lines that do not begin with "unix:".
    const auto addressPrinted = [&] {
        for (const std::string& line : Split(m_daemon->Output(), '\n')) {
            if (line.starts_with("unix:"))
                address = Trim(line);
        }
        return !address.empty();
    };
    if (!WaitInRealTime(addressPrinted, 10s)) {
        // Dropping the daemon makes the object false, just as when it could not be started.
        m_daemon.reset();
        return;
    }
    // Copied before `setenv`, which may invalidate the pointer that `getenv` returned. An unset
    // variable leaves the optional empty, so that the destructor unsets it again.
    if (const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        m_previousAddress = previous;
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

// The variable is restored first; then the members go in reverse order, the daemon before the
// folder that holds its configuration and socket.
PrivateBus::~PrivateBus() {
    if (!m_daemon)
        return;
    if (m_previousAddress)
        setenv("DBUS_SESSION_BUS_ADDRESS", m_previousAddress->c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

std::string PrivateBus::Gdbus(std::vector<std::string> arguments) {
    std::optional<ChildProcess> gdbus = ChildProcess::Start("gdbus", arguments);
    if (!gdbus)
        return "gdbus did not start";
    // A timeout marks the test as failed but does not end it, so the output so far is still
    // returned.
    EXPECT_TRUE(WaitInRealTime([&] { return gdbus->Wait(0ms).has_value(); }, 20s))
        << "gdbus " << arguments.front();
    return Trim(gdbus->Output());
}

}  // namespace kep

// A session bus of the test's own, which the programs that the test starts share. Without one
// the test skips.
#pragma once

#include <optional>
#include <string>

#include "platform/links/process.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {

class PrivateBus {
public:
    /// A bus that lets no program own `refusedName`, when one is given.
    explicit PrivateBus(std::string_view refusedName = {});
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    explicit operator bool() const { return m_daemon.has_value(); }

    /// Runs gdbus with these arguments on this bus; what it printed, without the line end.
    std::string Gdbus(std::vector<std::string> arguments);

private:
    TempFolder m_folder;
    std::optional<ChildProcess> m_daemon;
    std::optional<std::string> m_previousAddress;
};

}  // namespace kep

/*
 * Runs the demo program through the shell, waits for it and reports success only for a zero exit
 * status.
 */
#include "tests/kit/platform/demo_installation.h"

#include <fmt/format.h>

#include <cstdlib>
#include <string>

namespace kep {

bool MakeDemo(const std::filesystem::path& makeDemo, const std::filesystem::path& share,
              const std::filesystem::path& home, std::string_view options) {
    // The paths are quoted so that blanks in them survive; `options` is not, so the shell splits
    // it into separate arguments.
    const std::string command = fmt::format("'{}' {} '{}' '{}' 2>/dev/null", makeDemo.string(),
                                            options, share.string(), home.string());
    return std::system(command.c_str()) == 0;
}

}  // namespace kep

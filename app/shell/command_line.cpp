/*
 * Sorts each argument into an option, a part program or a picture by its text alone, and logs the
 * rest.
 */
#include "app/shell/command_line.h"

#include "platform/log.h"
#include "platform/text/text.h"

namespace kep {
namespace {

bool NamesPicture(std::string_view argument) {
    const std::string name = Lower(argument);
    return Contains(name, ".bmp") || Contains(name, ".jpg");
}

// Relative names are resolved against the current directory. With the error_code form a failure
// gives an empty path, not an exception.
std::filesystem::path Absolute(const std::string& file) {
    std::error_code ignored;
    return std::filesystem::absolute(file, ignored).lexically_normal();
}

}  // namespace

StartOptions ParseCommandLine(std::span<const std::string> arguments) {
    StartOptions options;
    // A later file of the same kind replaces an earlier one.
    for (const std::string& argument : arguments) {
        if (argument == "--no-splash")
            options.splash = false;
        else if (EndsWithNoCase(argument, ".prg"))
            options.program = Absolute(argument);
        else if (NamesPicture(argument))
            options.image = Absolute(argument);
        else
            Log("Neither a picture nor a part program: " + argument);
    }
    return options;
}

}  // namespace kep

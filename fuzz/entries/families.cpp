#include "fuzz/entries/families.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/links/process.h"

namespace kep {

/// Whatever a hostile file asks to start, nothing is: this replaces the platform's own, for the
/// fuzz targets and the replay test alone.
bool StartProgram(const std::filesystem::path& /*program*/,
                  std::span<const std::string> /*arguments*/) {
    return false;
}

}  // namespace kep

namespace kep::fuzz {

const Family* FamilyNamed(std::string_view name) {
    const auto* found = std::ranges::find(kFamilies, name, &Family::name);
    return found == std::end(kFamilies) ? nullptr : found;
}

Choice Choose(Input input, int readers) {
    if (input.empty())
        return {0, input};
    return {static_cast<std::uint8_t>(input[0] % readers), input.subspan(1)};
}

}  // namespace kep::fuzz

// Who the program says it is.
#pragma once

#include <string>
#include <string_view>

namespace kep {

class CSystemSettings;

inline constexpr std::string_view kVersion = "3.80";

/// "Version 3.80", in the present language.
std::string VersionText();
/// Empty for a model that has no name.
std::string ModelCaption(const CSystemSettings& settings);

void ShowAboutBox(const CSystemSettings& settings);

}  // namespace kep

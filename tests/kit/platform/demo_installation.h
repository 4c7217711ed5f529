// The demo installation of scripts/run, made by its own program into a folder of the caller's.
#pragma once

#include <filesystem>
#include <string_view>

namespace kep {

/// Runs `makeDemo` on the shared files in `share` to make the installation `home`, with its
/// `options` ("--machine" for the simulated machine). False when it fails.
bool MakeDemo(const std::filesystem::path& makeDemo, const std::filesystem::path& share,
              const std::filesystem::path& home, std::string_view options = {});

}  // namespace kep

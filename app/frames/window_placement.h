// Where a window stood, as the profile's section "Windows" keeps it: ten numbers, comma-separated.
#pragma once

#include <optional>
#include <string_view>

#include "platform/drawing/rect.h"

namespace kep {

class Profile;

struct WindowPlacement {
    static constexpr int kRestoreToMaximized = 2;  ///< In `flags`.
    static constexpr int kShowNormal = 1;
    static constexpr int kShowMaximized = 3;

    int flags = 0;
    int show = kShowNormal;
    Point minimized{-1, -1};
    Point maximized{-1, -1};
    Rect normal;
};

void SaveWindowPlacement(Profile& profile, std::string_view key, WindowPlacement placement);
/// Nothing unless the key holds all ten numbers.
std::optional<WindowPlacement> LoadWindowPlacement(const Profile& profile, std::string_view key);

}  // namespace kep

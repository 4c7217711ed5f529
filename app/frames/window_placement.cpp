/*
 * Stores a window placement in the profile as one line of text and reads it back. Both directions
 * walk the pointers that Fields returns, so its order is the stored format: moving an entry would
 * misread the profiles already written. Loading yields either a complete placement or nothing.
 */
#include "app/frames/window_placement.h"

#include <array>
#include <string>

#include "platform/files/profile.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::string_view kSection = "Windows";
constexpr int kFarthest = 1'000'000;

std::array<int*, 10> Fields(WindowPlacement& p) {
    return {&p.flags,       &p.show,        &p.minimized.x, &p.minimized.y,  &p.maximized.x,
            &p.maximized.y, &p.normal.left, &p.normal.top,  &p.normal.right, &p.normal.bottom};
}

}  // namespace

// The placement is taken by value because Fields needs a modifiable object to point into.
void SaveWindowPlacement(Profile& profile, std::string_view key, WindowPlacement placement) {
    std::string text;
    for (const int* field : Fields(placement))
        text += (text.empty() ? "" : ",") + std::to_string(*field);
    profile.WriteString(kSection, key, text);
}

std::optional<WindowPlacement> LoadWindowPlacement(const Profile& profile, std::string_view key) {
    WindowPlacement placement;
    const auto fields = Fields(placement);
    const auto texts = Split(profile.GetString(kSection, key), ',');
    // Too few numbers reject the text; any beyond the tenth are ignored.
    if (texts.size() < fields.size())
        return std::nullopt;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto number = ParseInt(texts[i]);
        // One unreadable number, or one such as 2000000, discards the whole placement.
        if (!number || *number < -kFarthest || *number > kFarthest)
            return std::nullopt;
        *fields[i] = *number;
    }
    return placement;
}

}  // namespace kep

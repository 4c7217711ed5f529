// A customer's feature, which takes the place of the sample's in another build of the library.
#include "userext/item_names.h"
#include "userext/user_functions.h"

namespace kep {

// Must equal the number of names listed below, since items are numbered from 0 up to this count.
int UserFeatureCount() {
    return 2;
}

std::string UserFeatureName(int item) {
    return NameOf(item, {"First Point", "Last Point"});
}

void UserFeatureName(int item, std::span<char> buffer) {
    WriteName(UserFeatureName(item), buffer);
}

// Adds nothing to the caller's list and returns the length it already has.
int UserFeatureKindIn(int, std::vector<std::uint16_t>& kinds) {
    return static_cast<int>(kinds.size());
}

int UserFeatureLimitIn(int) {
    return 1;
}

bool IfUserFeatureSetup(int) {
    return false;
}

bool SetupUserFeature(int, CPara&) {
    return true;
}

bool DoUserFeature(int item, CPara&, UserInputMode, std::span<const UserInput> inputs,
                   CData& result) {
    // The first input must hold a point list, or std::get throws, and the list needs at least one
    // point.
    const auto& points = std::get<UserPointList>(inputs.front());
    const CPoint3& point = item == 0 ? points.front() : points.back();
    result.value = {point.x, point.y, point.z};
    return true;
}

}  // namespace kep

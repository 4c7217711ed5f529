// The sample feature "Average Point": the mean of all edge points of the picked tools.
#include "userext/item_names.h"
#include "userext/user_functions.h"

namespace kep {
namespace {

// The kind bit of the steps that it takes as inputs.
constexpr std::uint16_t kImageTool = 11;

}  // namespace

int UserFeatureCount() {
    return 1;
}

std::string UserFeatureName(int item) {
    return NameOf(item, {"Average Point"});
}

void UserFeatureName(int item, std::span<char> buffer) {
    WriteName(UserFeatureName(item), buffer);
}

int UserFeatureKindIn(int item, std::vector<std::uint16_t>& kinds) {
    if (item == 0)
        kinds.push_back(kImageTool);
    return static_cast<int>(kinds.size());
}

int UserFeatureLimitIn(int item) {
    return item == 0 ? kAnyInputCount : 0;
}

bool IfUserFeatureSetup(int item) {
    return item == 0;
}

bool SetupUserFeature(int, CPara&) {
    return true;
}

bool DoUserFeature(int, CPara&, UserInputMode mode, std::span<const UserInput> inputs,
                   CData& result) {
    if (mode != UserInputMode::PointLists)
        return false;

    double x = 0, y = 0, z = 0, count = 0;
    for (const UserInput& input : inputs) {
        const auto* points = std::get_if<UserPointList>(&input);
        if (!points)
            return false;
        for (const CPoint3& point : *points) {
            x += point.x;
            y += point.y;
            z += point.z;
            ++count;
        }
    }
    const double divisor = count > 0 ? count : 1;
    result = {UserDataType::Point, {x / divisor, y / divisor, z / divisor}};
    return true;
}

}  // namespace kep

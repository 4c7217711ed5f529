// The sample measurement "Dist": the second measured value less the first.
#include "platform/ui/desktop.h"
#include "userext/item_names.h"
#include "userext/user_functions.h"

#include <fmt/format.h>

namespace kep {
namespace {

// The kind bits of the steps that it takes as inputs.
constexpr std::uint16_t kMeasurement = 15;
constexpr std::uint16_t kUserMeasurement = 23;

}  // namespace

int UserMeasureCount() {
    return 1;
}

std::string UserMeasureName(int item) {
    return NameOf(item, {"Dist"});
}

void UserMeasureName(int item, std::span<char> buffer) {
    WriteName(UserMeasureName(item), buffer);
}

int UserMeasureKindIn(int item, std::vector<std::uint16_t>& kinds) {
    if (item == 0)
        kinds.insert(kinds.end(), {kMeasurement, kUserMeasurement});
    return static_cast<int>(kinds.size());
}

int UserMeasureLimitIn(int item) {
    return item == 0 ? 2 : kAnyInputCount;
}

bool IfUserMeasureSetup(int) {
    return false;
}

bool SetupUserMeasure(int, CPara&) {
    ShowMessage("I am here");
    return true;
}

bool DoUserMeasure(int item, CPara&, std::span<const double> inputs, CData& result) {
    if (item != 0 || inputs.size() < 2)
        return false;
    result.value[0] = inputs[1] - inputs[0];
    ShowMessage(fmt::format("Distance = {:f}", result.value[0]));
    return true;
}

}  // namespace kep

// The sample user functions. Each shows the shape of its family; a message stands where an
// extension would talk to its own equipment.
#include "userext/user_functions.h"

#include "platform/ui/desktop.h"

#include <fmt/format.h>

#include <initializer_list>
#include <string_view>

namespace kep {
namespace {

// The kind bits of the steps that the samples take as inputs.
constexpr std::uint16_t kToolKind = 11;
constexpr std::uint16_t kMeasurementKind = 15;
constexpr std::uint16_t kValueKind = 23;

// Both bounds are checked here, so the name functions may pass on any item unchecked. The signed
// std::ssize keeps the comparison with an int free of sign conversion.
std::string NameOf(int item, std::initializer_list<std::string_view> names) {
    if (item < 0 || item >= std::ssize(names))
        return {};
    return std::string{names.begin()[item]};
}

// copy returns how many characters it wrote, which is also where the terminator goes: "Average
// Point" in a buffer of 5 gives 4 letters and '\0' at index 4. The test for an empty buffer must
// come first, since size() - 1 would wrap around to a huge count.
void WriteName(std::string_view name, std::span<char> buffer) {
    if (!name.empty() && !buffer.empty())
        buffer[name.copy(buffer.data(), buffer.size() - 1)] = '\0';
}

}  // namespace

bool StartUserFunctions() {
    return true;
}

bool TerminateUserFunctions() {
    return true;
}

// "Average Point": the mean of all edge points of the picked tools.

int UserFeatureCount() {
    return 1;
}

std::string UserFeatureName(int item) {
    return NameOf(item, {"Average Point"});
}

void UserFeatureName(int item, std::span<char> buffer) {
    WriteName(UserFeatureName(item), buffer);
}

// Appends to what the caller already holds and returns the new length of the whole list, not the
// number added: a list of one entry gives 2 for item 0.
int UserFeatureKindIn(int item, std::vector<std::uint16_t>& kinds) {
    if (item == 0)
        kinds.push_back(kToolKind);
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

// Sums the coordinates over all lists and divides once, so a list weighs as much as it has points.
// The result is written only after every input has proved to be a point list; on failure it keeps
// what the caller passed in.
bool DoUserFeature(int, CPara&, UserInputMode mode, std::span<const UserInput> inputs,
                   CData& result) {
    if (mode != UserInputMode::PointLists)
        return false;

    double x = 0, y = 0, z = 0, count = 0;
    for (const UserInput& input : inputs) {
        // get_if gives null when the variant holds another type, so one wrong input fails the
        // whole call instead of throwing.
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
    // With no points the sums are 0, and dividing by 1 gives the origin rather than NaN.
    const double divisor = count > 0 ? count : 1;
    // Replaces the whole result: the type becomes Point whatever it was before, and the values
    // after z become 0.
    result = {UserDataType::Point, {x / divisor, y / divisor, z / divisor}};
    return true;
}

// "Dist": the second measured value less the first.

int UserMeasureCount() {
    return 1;
}

std::string UserMeasureName(int item) {
    return NameOf(item, {"Dist"});
}

void UserMeasureName(int item, std::span<char> buffer) {
    WriteName(UserMeasureName(item), buffer);
}

// Either kind is accepted as an input, hence two entries for item 0. As with the feature, the
// total length is returned.
int UserMeasureKindIn(int item, std::vector<std::uint16_t>& kinds) {
    if (item == 0)
        kinds.insert(kinds.end(), {kMeasurementKind, kValueKind});
    return static_cast<int>(kinds.size());
}

// Two inputs for item 0, the number that DoUserMeasure needs.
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

// The size check guards the two reads below; values after the second are ignored. The difference
// is signed, so the order of the inputs matters: 2.5 then 7.0 gives 4.5, the reverse -4.5.
bool DoUserMeasure(int item, CPara&, std::span<const double> inputs, CData& result) {
    if (item != 0 || inputs.size() < 2)
        return false;
    // Only the first value is set; the type and the other values stay as the caller left them.
    result.value[0] = inputs[1] - inputs[0];
    ShowMessage(fmt::format("Distance = {:f}", result.value[0]));
    return true;
}

// The commands and the output are outlines only: with counts of 0 the engine does not offer them.

int UserGetCommandCount() {
    return 0;
}

// The names do not depend on the count above: item 1 still gives "User Get Command2" while the
// count is 0.
std::string UserGetCommandName(int item) {
    return NameOf(item, {"User Get Command1", "User Get Command2"});
}

void UserGetCommandName(int item, std::span<char> buffer) {
    WriteName(UserGetCommandName(item), buffer);
}

// Leaves the list untouched and returns 0 even if it already has entries, unlike the feature and
// measure forms, which return its length.
int UserGetCommandKindIn(int, std::vector<std::uint16_t>&) {
    return 0;
}

int UserGetCommandLimitIn(int) {
    return kAnyInputCount;
}

bool IfUserGetCommandSetup(int) {
    return false;
}

bool SetupUserGetCommand(int, CPara&) {
    return true;
}

// Succeeds without writing to the result, which keeps the caller's values.
bool DoUserGetCommand(int, CPara&, CData&) {
    ShowMessage("Get your command here");
    return true;
}

int UserSendCommandCount() {
    return 0;
}

std::string UserSendCommandName(int item) {
    return NameOf(item, {"User Send Command"});
}

void UserSendCommandName(int item, std::span<char> buffer) {
    WriteName(UserSendCommandName(item), buffer);
}

int UserSendCommandKindIn(int, std::vector<std::uint16_t>&) {
    return 0;
}

int UserSendCommandLimitIn(int) {
    return kAnyInputCount;
}

bool IfUserSendCommandSetup(int) {
    return false;
}

bool SetupUserSendCommand(int, CPara&) {
    return true;
}

bool DoUserSendCommand(int, CPara&, CData&) {
    ShowMessage("Send your command here");
    return true;
}

int UserOutputCount() {
    return 0;
}

std::string UserOutputName(int item) {
    return NameOf(item, {"Output"});
}

void UserOutputName(int item, std::span<char> buffer) {
    WriteName(UserOutputName(item), buffer);
}

bool IfUserOutputSetup(int) {
    return false;
}

bool SetupUserOutput(int, CPara&) {
    return true;
}

bool DoUserOutput(int, CPara&, std::span<const COutput>) {
    return true;
}

// "User Laser".

int UserLaserCount() {
    return 1;
}

std::string UserLaserName(int item) {
    return NameOf(item, {"User Laser"});
}

void UserLaserName(int item, std::span<char> buffer) {
    WriteName(UserLaserName(item), buffer);
}

bool IfUserLaserSetup(int) {
    return false;
}

bool SetupUserLaser(int, CPara&) {
    return true;
}

// Neither reads the point lists nor writes the result; it shows its message and reports success.
bool DoUserLaser(int, CPara&, std::span<const UserPointList>, CData&) {
    ShowMessage("Handle your laser here");
    return true;
}

}  // namespace kep

// The records that cross the boundary of the user extension library. Extension libraries are built
// apart from kep, so the order and the widths of these fields never change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kep {

// The parameters of one user function, as they are stored with its program step.
struct CPara {
    std::string text1;
    std::string text2;
    std::uint16_t type = 0;  // Spare: the engine leaves it at 0.
    std::array<std::uint16_t, 4> word{};
    std::array<double, 4> value{};
};

// What the values of a CData describe.
enum class UserDataType : std::uint16_t {
    Point = 0,         // x, y, z
    Vector = 1,        // x, y, z of the feature's second triple
    PointAndSize = 2,  // x, y, z and the first size value
};

// The result of a run function, or one input feature. A measurement's result is the first value.
struct CData {
    UserDataType type = UserDataType::Point;
    std::array<double, 6> value{};
};

// One point of the lists that user features and laser functions receive, in inches.
struct CPoint3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

using UserPointList = std::vector<CPoint3>;

// The form in which a user feature receives its inputs, one for each picked step.
enum class UserInputMode : std::int32_t {
    Features = 0,    // Every input is a CData.
    PointLists = 1,  // Every input is a tool's edge points or a laser line's points.
};

using UserInput = std::variant<CData, UserPointList>;

// The description of one user output, for the use of extension writers.
struct COutput {
    std::array<std::uint16_t, 5> word{};
    std::array<std::string, 4> text{"", "", "", "A1"};
    std::array<double, 8> value{1.0, 0.0, 0.0, 0.0, 0.001, 0.001, 0.0, 0.0};
};

// The only kind of drawing element that the engine draws: a line from (x1, y1) to (x2, y2).
inline constexpr std::int32_t kUserToolLine = 1;

// A user image tool's placement when the engine hands it over, and one element of the tool's
// drawing when the library hands it back.
struct USERTOOL_STRUCT {
    std::int32_t type = 0;  // Element: its kind.
    double x = 0;           // Placement: the position, in pixels.
    double y = 0;
    double angle = 0;     // Placement: the direction, in eighths of a turn.
    std::int32_t x1 = 0;  // Placement: the position in whole pixels. Element: the start point.
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;  // Placement: half the length of a scan line. Element: the end point.
    std::int32_t y2 = 0;  // Placement: half the width across the scan lines.
    std::array<std::byte, 16> reserved{};
};

static_assert(sizeof(USERTOOL_STRUCT) == 64 && offsetof(USERTOOL_STRUCT, x) == 8 &&
              offsetof(USERTOOL_STRUCT, x1) == 32);

}  // namespace kep

#include "engine/steps/flow/loop_positions.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "devbase/util/constants.h"
#include "engine/core/lists/indexing.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr double kSmallestPitch = 1e-10;
/// By the unit code of a coordinate file.
constexpr std::array kFileUnitsPerInch{1.0, kMmPerInch, 1000.0, 1000 * kMmPerInch};

/// Only blanks separate; a tab does not.
std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> fields = Split(line, ' ');
    std::erase(fields, "");
    return fields;
}

}  // namespace

std::optional<LoopPositions> ParseCoordinateFile(std::span<const std::string> lines,
                                                 std::string& problem) {
    if (lines.empty())
        return LoopPositions{};
    const std::vector<std::string> header = Fields(Trim(lines.front()));
    LoopPositions positions{.passes = ToInt(ValueAt(header, 0))};
    if (positions.passes == 0) {
        problem = "its first line gives no number of positions";
        return std::nullopt;
    }
    const double unit = ValueAt(kFileUnitsPerInch, ToInt(ValueAt(header, 1)), 1.0);
    if (positions.passes > 0 && CountOf(lines) - 1 < positions.passes) {
        problem =
            fmt::format("it gives {} of its {} positions", CountOf(lines) - 1, positions.passes);
        return std::nullopt;
    }

    for (int index = 1; index < positions.passes; ++index) {
        const std::string line = TrimLeft(lines[index + 1]);
        if (!Contains(line, " ")) {
            problem = fmt::format("line {} holds no x and y", index + 2);
            return std::nullopt;
        }
        const std::vector<std::string> fields = Fields(line);
        const auto coordinate = [&](int axis) { return ToDouble(ValueAt(fields, axis)) / unit; };
        positions.points.push_back({coordinate(0), coordinate(1), coordinate(2)});
        if (index == positions.passes - 1)
            positions.points.push_back(positions.points.back());
    }
    return positions;
}

LoopPositions RectanglePattern(int columns, int rows, const LoopOffset& pitch) {
    LoopPositions positions{.passes = columns * rows};
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row)
            positions.points.push_back({column * pitch[0], row * pitch[1], pitch[2]});
    }
    return positions;
}

int PitchesAcross(double diameter, double pitch) {
    return std::abs(pitch) > kSmallestPitch ? std::max(0, Truncate(diameter / pitch)) : 0;
}

LoopPositions CirclePattern(int columns, int rows, const LoopOffset& pitch, double diameter) {
    const double radius = diameter / 2;
    const double marginX = (diameter - columns * pitch[0]) / 2;
    const double marginY = (diameter - rows * pitch[1]) / 2;
    LoopPositions positions;
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            const double x = (column + 0.5) * pitch[0] + marginX;
            const double y = rows % 2 == 1 ? (row - rows / 2.0) * pitch[1] + marginY
                                           : (row + 0.5 - rows / 2.0) * pitch[1] - marginY;
            if (std::hypot(x - radius, y) < radius)
                positions.points.push_back({x, y, pitch[2]});
        }
    }
    positions.passes = 1 + CountOf(positions.points);
    return positions;
}

}  // namespace kep

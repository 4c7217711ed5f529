// The text file of measured grid positions. Its first line is "<count> <unit>": how many values
// follow and, when positive, that they are millimetres. Then come either lines of "<x> <y>", or X
// and Y on lines of their own.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "devbase/map/stage_error_map.h"
#include "devbase/util/constants.h"
#include "devbase/util/plane_geometry.h"
#include "platform/files/files.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// The texts on either side of the first blank; nothing for a line of one field.
std::optional<std::pair<std::string, std::string>> TwoFields(const std::string& line) {
    const std::string fields = Trim(line);
    const std::size_t blank = fields.find(' ');
    if (blank == std::string::npos)
        return std::nullopt;
    return std::pair{fields.substr(0, blank), fields.substr(blank + 1)};
}

/// The first point is read whatever `count` says, and a file may end early.
std::vector<DPOINT> ReadPoints(std::span<const std::string> lines, std::ptrdiff_t count) {
    std::vector<DPOINT> points;
    if (!lines.empty() && TwoFields(lines.front())) {
        const auto total = std::clamp<std::ptrdiff_t>(count / 2, 1, std::ssize(lines));
        for (const std::string& line : lines.first(total)) {
            const auto [x, y] = TwoFields(line).value_or(std::pair{std::string{}, line});
            points.push_back({ToDouble(x), ToDouble(y)});
        }
        return points;
    }
    const auto total = std::min(std::max<std::ptrdiff_t>(count - 1, 1), std::ssize(lines) / 2);
    for (std::ptrdiff_t i = 0; i < total; ++i)
        points.push_back({ToDouble(lines[2 * i]), ToDouble(lines[2 * i + 1])});
    return points;
}

}  // namespace

bool StageErrorMap::OpenMapdata(const std::filesystem::path& path, double offsetX, double offsetY) {
    const auto lines = ReadLines(path);
    if (!lines || lines->empty()) {
        ShowMessage(lines ? "Invalid file!"
                          : "Fail to open the file: " + path.string() + ": " +
                                OpenFailureCause(path, "it is not a text file"));
        return false;
    }

    const std::string& header = lines->front();
    const auto fields = TwoFields(header);
    const double toInches = fields && ToInt(fields->second) > 0 ? 1.0 / kMmPerInch : 1.0;
    const std::vector<DPOINT> points = ReadPoints(std::span{*lines}.subspan(1), ToInt(header));
    for (const DPOINT& point : points)
        SetActual(-1, -1, point.x * toInches + offsetX, point.y * toInches + offsetY);
    return !points.empty();
}

}  // namespace kep

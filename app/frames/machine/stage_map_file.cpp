/*
 * Turns the map of a stage's nominal and actual node positions into fixed-width text and back.
 * Lengths are inches in the program and, in the text, the unit named by the first number of the
 * shape line, so they are multiplied on the way out and divided on the way in. A saved file starts
 * with the error-map setting, then come the shape line and the nodes. Reading parses all of it
 * before touching the controller, and puts the setting back last, once the nodes are in.
 */
#include "app/frames/machine/stage_map_file.h"

#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "devbase/motion/motion.h"
#include "engine/core/units.h"
#include "platform/files/files.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

// These two must match the %5d and %15.8f that StageMapText writes, as SplitByColumns cuts by
// them.
constexpr std::size_t kIndexColumns = 5;
constexpr std::size_t kDecimals = 8;
constexpr int kMostNodes = 1'000'000;
constexpr double kNewSpacing = 0.5;

using Numbers = std::vector<double>;

/// Up to the first field that is no number.
Numbers SplitAtBlanks(const std::string& line) {
    Numbers numbers;
    std::istringstream fields{line};
    for (std::string field; fields >> field;) {
        const auto number = ParseDouble(field);
        if (!number)
            break;
        numbers.push_back(*number);
    }
    return numbers;
}

/// A number that fills its field touches the one before it.
Numbers SplitByColumns(std::string_view line, std::size_t indices) {
    Numbers numbers;
    while (!line.empty()) {
        // A value ends eight digits after its point, however wide it is. In
        // `123456.12345678-12345.00000000` the point is at 6, so the width is 15 and the next
        // value starts at the minus sign. Without a point, the rest of the line is one number.
        const std::size_t point = line.find('.');
        const std::size_t width = numbers.size() < indices ? kIndexColumns
                                  : point == line.npos     ? line.size()
                                                           : point + 1 + kDecimals;
        const auto number = ParseDouble(line.substr(0, width));
        if (!number)
            break;
        numbers.push_back(*number);
        line.remove_prefix(std::min(width, line.size()));
    }
    return numbers;
}

std::optional<Numbers> ReadFields(const std::string& line, std::size_t indices,
                                  std::size_t values) {
    // Splitting at blanks accepts any alignment; columns are the fallback when touching fields
    // leave too few numbers. Surplus numbers are kept, and callers go by index.
    Numbers numbers = SplitAtBlanks(line);
    if (numbers.size() < indices + values)
        numbers = SplitByColumns(line, indices);
    return numbers.size() < indices + values ? std::nullopt : std::optional{numbers};
}

std::optional<StageMapShape> ReadShape(const std::string& line, bool mapFile) {
    constexpr std::size_t kFields = 5;
    Numbers n = ReadFields(line, kFields, 0).value_or(SplitAtBlanks(line));
    // A map file may also name only its unit and counts: a grid without Z nodes.
    if (mapFile && n.size() == kFields - 2)
        n.push_back(1);
    // Builds on the step above: a unit with the counts 10 and 8 has got a 1 at the end and now
    // gets a 0 before it, which makes a ten by eight grid without Z nodes. A line of four fields
    // lacks just the Z count.
    if (n.size() == kFields - 1)
        n.insert(n.end() - 1, 0);
    if (n.size() < kFields)
        return std::nullopt;

    const bool grid = n[4] != 0;
    // Checked while still doubles, so that neither the conversion to int nor the product in
    // ParseStageMap overflows: a grid of 2000 by 1000 is refused.
    for (const double count : {n[1], n[2], n[3], grid ? n[1] * n[2] : 0}) {
        if (count < 0 || count > kMostNodes)
            return std::nullopt;
    }
    return StageMapShape{UnitsPerInch(LengthUnit{Truncate(n[0])}), Truncate(n[1]), Truncate(n[2]),
                         Truncate(n[3]), grid};
}

// Each call goes on where the last one stopped, so calls must follow the order of the text: the
// grid, or X then Y, and then Z. The lines are only viewed and must outlive the reader.
class NodeReader {
public:
    NodeReader(std::span<const std::string> lines, double unitsPerInch)
        : m_lines{lines}, m_unit{unitsPerInch} {}

    bool ReadGrid(int count) {
        return Read(count, 2, 4, [this](const Numbers& n) {
            CNode node{n[2] / m_unit, n[3] / m_unit};
            node.actualX = n[4] / m_unit;
            node.actualY = n[5] / m_unit;
            return StageMapEntry{Truncate(n[0]), Truncate(n[1]), node};
        });
    }

    bool ReadRow(MapRow row, int count) {
        // Z lines carry a second index, which is read but not used. Whatever the axis, a row keeps
        // its positions in the X members of the node.
        const std::size_t indices = row == kMapRowZ ? 2 : 1;
        return Read(count, indices, 2, [=, this](const Numbers& n) {
            CNode node{n[indices] / m_unit, 0};
            node.actualX = n[indices + 1] / m_unit;
            return StageMapEntry{Truncate(n[0]), row, node};
        });
    }

    const std::vector<StageMapEntry>& Entries() const { return m_entries; }

private:
    bool Read(int count, std::size_t indices, std::size_t values, const auto& toEntry) {
        // Running out of lines is no failure: a short text yields fewer entries and still true. A
        // line with too few numbers gives false, and the entries before it stay.
        for (; count > 0 && !m_lines.empty(); --count, m_lines = m_lines.subspan(1)) {
            const auto numbers = ReadFields(m_lines.front(), indices, values);
            if (!numbers)
                return false;
            m_entries.push_back(toEntry(*numbers));
        }
        return true;
    }

    std::span<const std::string> m_lines;
    double m_unit;
    std::vector<StageMapEntry> m_entries;
};

void Reshape(CMotion& motion, const StageMapShape& shape) {
    const bool grid = motion.GetSetting(MotionSetting::MapIsGrid) != 0;
    // Plane and Z are compared separately, and each is made anew only when it differs. The spacing
    // is a starting value that the nodes from the file replace.
    if (shape.countX != motion.GetMapXCount() || shape.countY != motion.GetMapYCount() ||
        shape.grid != grid) {
        if (shape.grid) {
            motion.CreateMap(shape.countX, shape.countY, kNewSpacing, kNewSpacing);
        } else {
            motion.CreateMap(shape.countX, kMapRowX, kNewSpacing, kNewSpacing);
            motion.CreateMap(shape.countY, kMapRowY, kNewSpacing, kNewSpacing);
        }
    }
    if (shape.countZ != motion.GetMapZCount())
        motion.CreateMapZ(shape.countZ, kNewSpacing);
}

}  // namespace

std::string StageMapText(const StageMapShape& shape, LengthUnit unit, const NodeSource& nodeAt) {
    const double unitsPerInch = UnitsPerInch(unit);
    // At 25.4 units an inch, 0.5 is written as 12.70000000 with four blanks before it.
    const auto value = [unitsPerInch](double inches) { return inches * unitsPerInch; };
    const auto node = [&nodeAt](int column, int row) {
        return nodeAt(column, row).value_or(CNode{});
    };
    std::string text = Printf("%5d%5d%5d%5d%5d\n", static_cast<int>(unit), shape.countX,
                              shape.countY, shape.countZ, shape.grid ? 1 : 0);
    if (shape.grid) {
        for (int row = 0; row < shape.countY; ++row) {
            for (int column = 0; column < shape.countX; ++column) {
                const CNode at = node(column, row);
                text += Printf("%5d%5d%15.8f%15.8f%15.8f%15.8f\n", column, row, value(at.nominalX),
                               value(at.nominalY), value(at.actualX), value(at.actualY));
            }
        }
    } else {
        // Lines of both rows look alike, an index without a row, so only this order and the counts
        // tell the reader which is which.
        for (const auto& [row, count] :
             {std::pair{kMapRowX, shape.countX}, std::pair{kMapRowY, shape.countY}}) {
            for (int index = 0; index < count; ++index) {
                const CNode at = node(index, row);
                text += Printf("%5d%15.8f%15.8f\n", index, value(at.nominalX), value(at.actualX));
            }
        }
    }
    for (int index = 0; index < shape.countZ; ++index) {
        const CNode at = node(index, kMapRowZ);
        text += Printf("%5d%5d%15.8f%15.8f\n", index, 0, value(at.nominalX), value(at.actualX));
    }
    return text;
}

std::optional<StageMapContent> ParseStageMap(std::span<const std::string> lines, bool mapFile) {
    const auto shape = lines.empty() ? std::nullopt : ReadShape(lines.front(), mapFile);
    if (!shape)
        return std::nullopt;
    NodeReader reader{lines.subspan(1), shape->unitsPerInch};
    const bool plane = shape->grid ? reader.ReadGrid(shape->countX * shape->countY)
                                   : reader.ReadRow(kMapRowX, shape->countX) &&
                                         reader.ReadRow(kMapRowY, shape->countY);
    const bool whole = plane && reader.ReadRow(kMapRowZ, shape->countZ);
    // A map file keeps what was read before a bad line; otherwise one bad line rejects the whole
    // text.
    if (!whole && !mapFile)
        return std::nullopt;
    return StageMapContent{*shape, reader.Entries()};
}

bool WriteStageMapFile(const std::filesystem::path& file, const CMotion& motion, LengthUnit unit) {
    const int countX = motion.GetMapXCount();
    const int countY = motion.GetMapYCount();
    const int countZ = motion.GetMapZCount();
    // Without nodes in the plane there is no map; one without Z nodes still corrects X and Y.
    if (countX == 0 || countY == 0)
        return true;
    const bool grid = motion.GetSetting(MotionSetting::MapIsGrid) != 0;
    const StageMapShape shape{.countX = countX, .countY = countY, .countZ = countZ, .grid = grid};
    // A 10 by 8 grid with 3 Z nodes makes 85 lines: the setting, the shape, 80 and 3.
    const std::string text = Printf("%d\n", motion.GetSetting(MotionSetting::ErrorMap)) +
                             StageMapText(shape, unit, [&motion](int column, int row) {
                                 return motion.GetMapNode(column, row);
                             });
    return SaveText(file, text);
}

bool ReadStageMapFile(const std::filesystem::path& file, CMotion& motion) {
    auto lines = ReadLines(file).value_or(std::vector<std::string>{});
    // In a text short of nodes, a trailing blank line would count as a bad one and reject the
    // file.
    while (!lines.empty() && Trim(lines.back()).empty())
        lines.pop_back();
    const auto content =
        lines.size() < 2 ? std::nullopt : ParseStageMap(std::span{lines}.subspan(1), false);
    if (!content)
        return false;

    // Nothing above changes `motion`, so a refused file leaves the old map in place. The size is
    // set first, so that the nodes go into a map of the file's shape.
    Reshape(motion, content->shape);
    for (const StageMapEntry& entry : content->entries)
        motion.SetMapNode(entry.column, entry.row, entry.node);
    motion.SetSetting(MotionSetting::ErrorMap, ToInt(lines[0]));
    return true;
}

}  // namespace kep

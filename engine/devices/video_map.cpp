/*
 * Corrects positions with a grid of nodes, each pairing a grid place with a target place. Map
 * finds the cell around a point and subtracts the error that the cell gives there. There is a grid
 * for each zoom index, and the active index decides which one is built, edited and used for
 * mapping. CreateMap starts from a grid without error, whose nodes callers then adjust through
 * GetNode.
 */
#include "engine/devices/video_map.h"

#include "devbase/map/grid_cell.h"
#include "engine/core/lists/indexing.h"
#include "platform/archive/archive_file.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>

namespace kep {
namespace {

constexpr ArchiveClass kLineClass{"CVLine", 1};
constexpr std::uint16_t kNodeVersion = 1;
constexpr std::uint16_t kVersionWithAngles = 2;

// The interval between `count` rising values that holds `value`; beyond their ends, the first or
// the last. The nodes are evenly spaced but for the distortion, so proportion lands within a step
// or two. Callers edit the nodes in place, which rules out a stored index.
template <class ValueOfNode>
int FindInterval(int count, double value, ValueOfNode valueOf) {
    // Needs a count of at least 2, which FindCell checks for rows and columns before calling.
    const int last = count - 2;
    // Nodes at 0, 1, 2.6, 3 and 4 with a value of 2.5 give a share of 0.625, times 4 is 2.5, so
    // the search starts at interval 2. Node 2 lies at 2.6, above the value, so it steps back to
    // interval 1.
    const double share = (value - valueOf(0)) / (valueOf(count - 1) - valueOf(0));
    int interval = std::clamp(Truncate(share * (count - 1)), 0, last);
    // A value equal to a node belongs to the interval that starts there, except at the last node,
    // which has no interval after it.
    while (interval < last && valueOf(interval + 1) <= value)
        ++interval;
    while (interval > 0 && valueOf(interval) > value)
        --interval;
    return interval;
}

// The node's target becomes the corner's actual place, from which the cell works out its errors.
CNode Corner(const CVNod& node) {
    CNode corner{node.gridX, node.gridY};
    corner.actualX = node.targetX;
    corner.actualY = node.targetY;
    return corner;
}

std::optional<GridCell> FindCell(const std::vector<CVLine>& rows, double x, double y) {
    if (rows.size() < 2)
        return std::nullopt;
    // A row counts as lying at the height of its second node.
    const int row = FindInterval(CountOf(rows), y, [&](int i) {
        // A row too short to have a second node counts as lying at 0.
        const CVNod* node = ElementAt(rows[i], 1);
        return node ? node->gridY : 0.0;
    });
    const CVLine& top = rows[row];
    const CVLine& bottom = rows[row + 1];
    // The column is found in the top row alone and then used in both, so the bottom row must be at
    // least as long. A longer one is accepted, and its extra nodes are not used.
    if (top.size() < 2 || bottom.size() < top.size())
        return std::nullopt;
    const int column = FindInterval(CountOf(top), x, [&](int i) { return top[i].gridX; });
    return GridCell{Corner(top[column]), Corner(top[column + 1]), Corner(bottom[column]),
                    Corner(bottom[column + 1])};
}

}  // namespace

void CVNod::Serialize(Archive& ar) {
    ar.Exchange(kNodeVersion);
    ar(gridX, gridY, targetX, targetY, dotRadius);
}

// Type 0 has a single map, so the active index goes back to 0 with it.
void CVMap::SetMapType(int type) {
    m_mapType = type;
    if (type == 0)
        m_active = 0;
}

// An index past the last zoom index is ignored, while a negative one selects map 0. With map type
// 0, an index of 2 also gives 0.
void CVMap::SetActive(int index) {
    if (index < kZoomIndexCount)
        m_active = m_mapType > 0 ? std::max(index, 0) : 0;
}

int CVMap::GetRowCount() const {
    return CountOf(Active().rows);
}

int CVMap::GetColumnCount() const {
    return Active().rows.empty() ? 0 : CountOf(Active().rows.front());
}

CVLine* CVMap::GetLine(int row) {
    return ElementAt(Active().rows, row);
}

CVNod* CVMap::GetNode(int column, int row) {
    CVLine* line = GetLine(row);
    return line ? ElementAt(*line, column) : nullptr;
}

// The columns are checked before the old grid is cleared, so a refusal keeps it. With no rows the
// result is an empty grid, which Map treats as no correction.
bool CVMap::CreateMap(int columns, int rows) {
    if (columns < 1)
        return false;
    Clear(m_active);
    for (int row = 0; row < rows; ++row) {
        CVLine& line = Active().rows.emplace_back();
        const double y = row * (static_cast<double>(m_gridHeight) / rows);
        for (int column = 0; column < columns; ++column) {
            // The width is divided by the number of columns, so the last node lies one step short
            // of it: 4 columns over 640 stand at 0, 160, 320 and 480. Points beyond 480 are
            // corrected by the last cell.
            const double x = column * (static_cast<double>(m_gridWidth) / columns);
            line.push_back({.gridX = x, .gridY = y, .targetX = x, .targetY = y});
        }
    }
    return true;
}

// An index outside the maps, such as -1, clears the rows of all of them. Dot diameters and angles
// stay.
void CVMap::Clear(int index) {
    if (LensMap* map = ElementAt(m_maps, index)) {
        map->rows.clear();
        return;
    }
    for (LensMap& map : m_maps)
        map.rows.clear();
}

// With no grid the point passes unchanged and counts as mapped. On false, x and y still hold what
// the caller gave, because they are assigned after the last check.
bool CVMap::Map(double& x, double& y) const {
    if (Active().rows.empty())
        return true;
    const std::optional<GridCell> cell = FindCell(Active().rows, x, y);
    if (!cell || cell->IsDegenerate())
        return false;

    // The error in y is taken at the corrected x.
    const double mappedX = x - cell->ErrorX(x, y);
    const double mappedY = y - cell->ErrorY(mappedX, y);
    // A badly shaped cell can still give an infinite or undefined error, which must not reach the
    // caller's coordinates.
    if (!std::isfinite(mappedX) || !std::isfinite(mappedY))
        return false;
    x = mappedX;
    y = mappedY;
    return true;
}

bool CVMap::Open(const std::filesystem::path& file) {
    if (LoadRecord(file, *this) != LoadResult::Loaded)
        return false;
    // Loading a map also switches it on; a failed load leaves this flag alone.
    m_enabled = true;
    return true;
}

bool CVMap::Save(const std::filesystem::path& file) {
    return !file.empty() && SaveRecord(file, *this);
}

void CVMap::Serialize(Archive& ar) {
    const std::uint16_t version = ar.Exchange(kVersionWithAngles);
    ar(m_mapType, m_targetType, m_active, m_gridWidth, m_gridHeight);
    // Checked as soon as it is read, because m_active picks the map that the other methods work
    // on.
    Archive::Require(m_active >= 0 && m_active < kZoomIndexCount, "no such distortion map");
    ar(m_spaceX, m_spaceY, m_pixelX, m_pixelY);
    // Files before the version with angles hold just the diameter here; reading an angle from them
    // would shift all that follows. The diameters of all maps come before the first rows, so the
    // two loops cannot be merged.
    for (LensMap& map : m_maps) {
        ar(map.dotDiameter);
        if (version >= kVersionWithAngles)
            ar(map.angle);
    }
    for (LensMap& map : m_maps)
        ar.Sequence(map.rows,
                    [&](CVLine& row) { ar.Object(kLineClass, [&] { ar.Objects(row); }); });
}

// Collects bare file names without the folder. A folder that cannot be opened gives an empty list
// and 0, not an exception.
int CVMap::FindAllMapFiles(const std::filesystem::path& folder) {
    m_files.clear();
    std::error_code error;
    for (std::filesystem::directory_iterator entry{folder, error}, end; !error && entry != end;
         entry.increment(error)) {
        // Kept apart from the loop's own error, so that an entry whose kind cannot be read is
        // skipped without ending the listing.
        std::error_code unreadable;
        const std::string name = entry->path().filename().string();
        if (EndsWithNoCase(name, ".vmp") && entry->is_regular_file(unreadable))
            m_files.push_back(name);
    }
    // Directory order is unspecified; sorting gives the indices for GetMapFile a repeatable
    // meaning.
    std::ranges::sort(m_files);
    return MapFileTotal();
}

int CVMap::MapFileTotal() const {
    return CountOf(m_files);
}

std::string CVMap::GetMapFile(int index) const {
    return ValueAt(m_files, index);
}

}  // namespace kep

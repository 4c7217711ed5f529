/*
 * Keeps the laser settings, the scanned lines, the height map and the count groups in one State,
 * through which nearly every method here works. Lines are added to the laser area and read back
 * from it by index, and SendLaserData walks the same list to fill the spreadsheet. The height map
 * lives in that area too: InitLaserArea loads it or GenerateLaserMap builds it, and MapLaserData
 * then applies it to a point. The count groups are separate lists that own their entries and share
 * nothing with the lines.
 */
#include "engine/devices/laser_facet.h"

#include <fmt/printf.h>

#include <array>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/core/records/point_objects.h"
#include "engine/devices/laser_area.h"
#include "engine/devices/laser_line_scan.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/output/link_settings.h"
#include "platform/files/paths.h"

namespace kep {
namespace {

constexpr std::string_view kLaserMapFile = "lasermap.pst";

}  // namespace

// Defined here so that the header needs only forward declarations of the settings, area and
// position types.
struct LaserFacet::State {
    LASER_STRUCT settings;
    CLaserArea area;
    std::array<std::vector<std::unique_ptr<CPosObj>>, kCountGroups> counts;
    // Kept between scans, since each call of ScanLaserLine hands the same object to the scan.
    ScanCapture capture;
};

LaserFacet::LaserFacet() = default;

LASER_STRUCT& LaserFacet::GetLaser() {
    return m_state->settings;
}

const LASER_STRUCT& LaserFacet::GetLaser() const {
    return m_state->settings;
}

bool LaserFacet::MapLaserData(int index, std::span<double> point) {
    return m_state->area.DoMap(index, point);
}

bool LaserFacet::DoLineScan(CFeature&, LASER_STRUCT& laser) {
    return ScanLaserLine(laser);
}

bool LaserFacet::ScanLaserLine(LASER_STRUCT& laser) {
    // The kep:: prefix is needed: inside the class the plain name finds this one-argument member,
    // which hides the free function.
    return kep::ScanLaserLine(Engine(), laser, m_state->capture);
}

int LaserFacet::AddLaserLine(std::unique_ptr<CLaserLine> line) {
    return m_state->area.Add(std::move(line));
}

CLaserLine* LaserFacet::GetLaserLine(int number) {
    return m_state->area.GetAt(number);
}

int LaserFacet::GetLaserLineTotal() const {
    return m_state->area.GetSize();
}

void LaserFacet::ClearLaserLines() {
    m_state->area.Clear();
}

CLaserArea& LaserFacet::GetLaserArea() {
    return m_state->area;
}

bool LaserFacet::InitLaserArea(int dataFormat, const std::filesystem::path& mapFile) {
    // The type goes first because a new one clears the area's lines. The result is that of reading
    // the map alone.
    m_state->area.SetDataType(dataFormat);
    return m_state->area.OpenMap(mapFile);
}

bool LaserFacet::SendLaserData(int mode, int) {
    constexpr int kToSpreadsheet = 2;
    // Having nothing to send counts as success, so the link matters only for mode 2.
    if (mode != kToSpreadsheet)
        return true;
    CEngine& engine = Engine();
    if (!engine.IfDDEConnected(Conversation::Sheet))
        return false;
    // Becomes the precision of each number: with 3 digits, 1.23456 is sent as 1.235.
    const int digits = engine.GetControl().resultDigits;
    for (int i = 0; i < GetLaserLineTotal(); ++i) {
        const CLaserLine* line = GetLaserLine(i);
        // A place without a reading is sent as an empty cell, which a chart leaves as a gap.
        for (int j = 0; line && j < line->GetSize(); ++j)
            engine.DDEPokeCell(j + 1, i + 1,
                               line->HasReading(j)
                                   ? fmt::sprintf("%.*f", digits, line->ReadingAt(j))
                                   : std::string{});
    }
    return true;
}

bool LaserFacet::GenerateLaserMap(int mode) {
    CEngine& engine = Engine();
    CLaserArea& area = m_state->area;
    if (mode == 0) {
        // The items are gathered before the map is touched, because CreateMap needs their number
        // and because a program without marked items must leave the present map as it is.
        std::vector<const CItem*> measured;
        for (int line = 0; line < engine.GetTotal(); ++line) {
            if (const CItem* item = engine.GetItem(line); item && item->m_wMark == 1)
                measured.push_back(item);
        }
        if (measured.empty())
            return false;
        area.CreateMap(static_cast<int>(measured.size()));
        for (std::size_t k = 0; k < measured.size(); ++k) {
            const CDPoint at = PointOf(*measured[k]);
            area.SetMap(static_cast<int>(k), at.x, at.y, at.z);
        }
    }
    // Modes other than 0 arrive here directly and work on the points that the map already holds.
    if (!area.GenerateMap(0, 0))
        return false;
    (void)area.SaveMap(RealPath(kLaserMapFile, engine.GetPath()));
    // True means that the map was made; the outcome of saving it is not reported.
    return true;
}

void LaserFacet::AddCount(int group, std::unique_ptr<CPosObj> entry) {
    // An entry that is refused, say for group 5, is destroyed on return, as the caller has already
    // given it up.
    if (group >= 0 && group < kCountGroups && entry)
        m_state->counts[static_cast<std::size_t>(group)].push_back(std::move(entry));
}

void LaserFacet::ClearCount(int group) {
    if (group < 0) {
        for (auto& entries : m_state->counts)
            entries.clear();
    } else if (group < kCountGroups) {
        m_state->counts[static_cast<std::size_t>(group)].clear();
    }
}

void LaserFacet::DeleteCount(int group, int index) {
    if (group < 0 || group >= kCountGroups)
        return;
    auto& entries = m_state->counts[static_cast<std::size_t>(group)];
    // Erasing destroys the entry and moves the later ones down: after entry 1 of three is deleted,
    // the former entry 2 is entry 1.
    if (index >= 0 && index < static_cast<int>(entries.size()))
        entries.erase(entries.begin() + index);
}

// The group keeps ownership. The pointer survives further AddCount calls, since only the owning
// pointers move when the list grows, but not the deletion of its entry.
CPosObj* LaserFacet::GetCount(int group, int index) {
    if (group < 0 || group >= kCountGroups)
        return nullptr;
    auto& entries = m_state->counts[static_cast<std::size_t>(group)];
    return index >= 0 && index < static_cast<int>(entries.size())
               ? entries[static_cast<std::size_t>(index)].get()
               : nullptr;
}

int LaserFacet::GetCountTotal(int group) const {
    return group >= 0 && group < kCountGroups
               ? static_cast<int>(m_state->counts[static_cast<std::size_t>(group)].size())
               : 0;
}

void LaserFacet::SetCount(int group, const CPosObj& values) {
    if (CPosObj* entry = GetCount(group, group))
        entry->CopyFrom(values);
}

}  // namespace kep

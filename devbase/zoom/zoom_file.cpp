// The zoom file: the "basiczoom" record with its lenses.

#include <cstdint>
#include <string>
#include <utility>

#include "devbase/zoom/zoom.h"
#include "platform/archive/archive_file.h"
#include "platform/files/installation.h"
#include "platform/files/paths.h"

namespace kep {

void CLens::Serialize(Archive& ar) {
    const int version = ar.Exchange<std::uint16_t>(4);
    ar(counts, fov, magnification, pixelX, pixelY, name, setting, factorX, factorY, target);
    if (version >= 2)
        ar(offset);
    if (version >= 3) {
        ar(pointMode, pointCount);
        for (Point& point : points)
            ar(point.x, point.y, point.valueX, point.valueY);
    }
    if (version >= 4)
        ar(lightLevels);
}

void CZoom::Config::Serialize(Archive& ar) {
    constexpr ArchiveClass kLensClass{"CLens", 1};
    // Zeros, as a disk leaves a file that it lost, or another record, would read as a zoom of none.
    Archive::Require(ar.Exchange<std::string>("basiczoom") == "basiczoom", "no zoom record");
    const int version = ar.Exchange<std::uint16_t>(3);
    ar(spare[0], port, type, drive, display, focus, lensTotal, countsPerLens, spare[1]);
    Archive::Require(lensTotal >= 0 && lensTotal <= kMostLenses, "impossible number of lenses");
    ar(screenSize, imageSize);
    if (version >= 2)
        ar(totalCounts);
    if (version >= 3)
        ar(reference);
    ar.Sequence(lenses, [&](CLens& lens) { ar.Object(kLensClass, [&] { lens.Serialize(ar); }); });
}

void CZoom::Serialize(Archive& ar) {
    Config config = m_config;
    config.Serialize(ar);
    m_config = std::move(config);
}

std::filesystem::path CZoom::CfgPath(std::string_view name) const {
    return RealPath(
        name.size() < 2 ? "zoom.cfg" : name,
        m_workingPath.empty() ? Installation::Current().SettingsFolder() : m_workingPath);
}

bool CZoom::OpenCfg(std::string_view name) {
    return LoadArchive(CfgPath(name), [this](Archive& ar) { Serialize(ar); }) == LoadResult::Loaded;
}

bool CZoom::SaveCfg(std::string_view name) {
    return SaveRecord(CfgPath(name), *this);
}

}  // namespace kep

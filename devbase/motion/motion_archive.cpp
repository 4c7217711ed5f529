// The "basicmotion" record, which is all of "motion.cfg" and of "manual.cfg".

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "devbase/motion/motion.h"
#include "platform/archive/archive.h"

namespace kep {
namespace {

constexpr std::uint16_t kVersion = 11;
constexpr std::uint16_t kLastCompatibleVersion = 100;

// The order of these fields is the file format, so a new one can only go at the end behind a
// higher version number. A field that the record's version lacks is not touched and keeps the
// value it had before loading.
void SerializeAxis(Archive& ar, AXIS_CONFIG& axis, int version) {
    auto& words = axis.driverWords;
    auto& values = axis.driverValues;
    ar(axis.channel, axis.sign, words[0], axis.size, axis.hasScale, words[1], axis.flags);
    ar(values[0], axis.scale, axis.pitch, values[1], axis.countsPerInch, axis.calibration);
    ar(axis.speed, axis.accel, axis.highSpeed, axis.highAccel, axis.lowSpeed, axis.lowAccel);
    if (version >= 3)
        ar(values[2]);
    if (version >= 4) {
        ar(words[2], axis.polarity, words[3], words[4]);
        ar(values[3], values[4], values[5], values[6], axis.devicePosition, values[7]);
    }
    if (version >= 5)
        ar(values[8]);
    if (version >= 6)
        ar(values[9], values[10]);
}

}  // namespace

/// A copy of all that the record holds, so that a damaged one changes nothing.
struct CMotion::Stored {
    void Serialize(Archive& ar);
    void SerializeEquipment(Archive& ar, int version);

    // CMotion::Serialize fills these members by position, so their order must match its
    // initializer list.
    ControllerConfig config;
    LightConfig lights;
    StageMapNodes map;
    std::int32_t mapSwitch;
    std::int32_t zoomType;
    bool zoomHoming;
};

void CMotion::Stored::Serialize(Archive& ar) {
    // A file of zeros, as a disk leaves one that it lost, would read as a stage of no speed.
    Archive::Require(ar.Exchange<std::string>("basicmotion") == "basicmotion", "no motion record");
    const int version = ar.Exchange(kVersion);
    // Versions from 12 to 100 are accepted as well, but only the fields known up to version 11 are
    // read from them.
    Archive::Require(version <= kLastCompatibleVersion, "unknown motion record");
    ar.As<std::uint16_t>(config.axisCount);
    // ConfiguredAxes takes this many elements of a fixed array, so a larger count must not get
    // through.
    Archive::Require(config.axisCount <= kMaxAxes, "too many axes");

    // All kMaxAxes records are present whatever the axis count, which keeps the layout the same
    // for a stage of three axes or four.
    for (AXIS_CONFIG& axis : config.axes)
        SerializeAxis(ar, axis, version);
    ar.Exchange(config.axisCount);  // repeated; the first one counts
    ar(config.addresses, config.anyAxisScale, config.word4, config.value4, config.interfacePort);
    ar(config.word6, config.word7, config.word9, config.word10, config.word11, config.joystick);
    // A version 1 record ends here, and lights, map and zoom then keep their current settings.
    if (version >= 2)
        SerializeEquipment(ar, version);
}

void CMotion::Stored::SerializeEquipment(Archive& ar, int version) {
    ar(mapSwitch, lights.type, lights.port, lights.hasAux, lights.hasBottom, lights.hasTop);
    ar(lights.hasQuadrants, lights.quadrantTotal);
    if (version >= 7)
        ar(config.text);
    map.SerializeRows(ar);
    if (version >= 8)
        ar.Objects(map.z);
    if (version >= 9)
        ar(zoomType);
    if (version >= 10)
        ar(lights.options);
    if (version >= 11) {
        ar.As<std::uint16_t>(zoomHoming);
        // The skips hold the places of unused values: ten 16-bit words after the homing flag, then
        // nine doubles after the one table value that is kept.
        ar.Skip(10 * sizeof(std::uint16_t));
        ar(config.axes[kAxisZ].driverTable.front());
        ar.Skip(9 * sizeof(double));
    }
}

void CMotion::Serialize(Archive& ar) {
    // Starting from the current state serves both directions: saving writes it out, and loading an
    // older record leaves in place what that record does not contain.
    Stored stored{m_config, m_lights, MapNodes(), m_mapSwitch, m_zoomType, m_zoomHoming};
    stored.Serialize(ar);
    if (ar.IsLoading()) {
        // The members are replaced only once the entire record has been read.
        m_config = std::move(stored.config);
        m_lights = stored.lights;
        SetMapNodes(std::move(stored.map));
        m_mapSwitch = stored.mapSwitch;
        m_zoomType = stored.zoomType;
        m_zoomHoming = stored.zoomHoming;
        // Recomputes countsPerInch from the loaded scales, so the stored figure survives only
        // where the scale is 0. The qualified name keeps a derived class's Update from running.
        CMotion::Update();
    }
    // Derived anew from the configured axes alone: with three axes, a scale flagged on the rotary
    // axis does not count.
    m_config.anyAxisScale = std::ranges::any_of(
        ConfiguredAxes(), [](const AXIS_CONFIG& axis) { return axis.hasScale != 0; });
}

}  // namespace kep

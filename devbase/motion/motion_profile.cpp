// Where the motion controller keeps its configuration: a file, and keys of the profile on top.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "devbase/motion/motion.h"
#include "platform/archive/archive_file.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"
#include "platform/files/paths.h"
#include "platform/files/profile.h"
#include "platform/files/settings_table.h"
#include "platform/log.h"

namespace kep {
namespace {

// Builds the motion controller's configuration in layers: an archive file is loaded first, then
// profile keys are laid over it, and scales too small to use are replaced last. ReadProfile reads
// the stage part until a flag marks it as done, but the lights on each call; WriteProfile sends
// the same fields back to the keys and to the saved file. The key tables tie names to fields, so
// one table serves both directions.
constexpr std::string_view kDeliveredFile = "motion.cfg";
constexpr std::string_view kSavedFile = "manual.cfg";

/// The rotary axis has no keys.
constexpr std::string_view kAxisSections[] = {"XAxis", "YAxis", "ZAxis"};

// Holds a pointer to member, so that one loop can read or write each of these fields on whichever
// axis it is given. `whenAbsent` counts only outside the saved scope, and `decimals` only when
// writing.
struct AxisKey {
    std::string_view name;
    double AXIS_CONFIG::*member;
    double whenAbsent;
    int decimals;
    bool fiftyMeansUnset = false;  ///< then the file's value stands
};

constexpr AxisKey kAxisKeys[] = {
    {"Scale", &AXIS_CONFIG::scale, 1.0, 10, true},
    {"Calibration", &AXIS_CONFIG::calibration, 1.0, 10},
    {"Size", &AXIS_CONFIG::size, 50.0, 2, true},
    {"Deadbank", &AXIS_CONFIG::deadBand, 0.0, 5},
};

bool IsCalibration(const AxisKey& key) {
    return key.member == &AXIS_CONFIG::calibration;
}

// Lays one axis's keys over what the file gave. In the saved scope a missing key falls back to the
// field's present value and so changes nothing.
void ReadAxisKeys(const Profile& profile, int index, AXIS_CONFIG& axis, bool saved, bool fileRead) {
    const std::string_view section = kAxisSections[index];
    for (const AxisKey& key : kAxisKeys) {
        double& field = axis.*key.member;
        const double value = profile.GetDouble(section, key.name, saved ? field : key.whenAbsent);
        // The tolerance absorbs rounding in the text: 49.95 counts as unset, 50.2 as a real value.
        // A missing Size key outside the saved scope yields 50.0 and therefore also leaves the
        // file's size alone.
        const bool unset = key.fiftyMeansUnset && std::abs(value - 50.0) <= 0.1;
        // The calibration key is not always written, so it may be older than the file.
        const bool stale = saved && IsCalibration(key);
        // Without a file there is nothing better to keep, so even a 50 or an old calibration is
        // taken.
        if (!fileRead || !(unset || stale))
            field = value;
    }
    axis.sign = profile.GetInt(section, "Sign", saved ? axis.sign : 1);
    axis.channel = profile.GetInt(section, "Quad", saved ? axis.channel : index);
}

void WriteAxisKeys(Profile& profile, int index, const AXIS_CONFIG& axis) {
    const std::string_view section = kAxisSections[index];
    // A non-zero Init leaves the calibration key as it stands in the profile, which is how it can
    // fall behind the file that WriteProfile saves.
    const bool keepCalibrationKey = profile.GetInt("General", "Init") != 0;
    for (const AxisKey& key : kAxisKeys) {
        // The precision comes from the table: 1.25 with 5 decimals is written as 1.25000.
        if (!(keepCalibrationKey && IsCalibration(key)))
            profile.WriteString(section, key.name,
                                fmt::format("{:.{}f}", axis.*key.member, key.decimals));
    }
    profile.WriteInt(section, "Sign", axis.sign);
}

}  // namespace

// With `keepWhenAbsent` the fallback is the field's value at the moment the table is built, so
// build it after the file is loaded; built earlier, it would bring back the older values.
std::vector<SettingsSection> CMotion::StageKeys(bool keepWhenAbsent) {
    const auto key = [=](std::string_view name, std::int32_t& field, int whenAbsent = 0) {
        return Setting{name, field, keepWhenAbsent ? field : whenAbsent};
    };
    return {
        {"Motion",
         {
             key("Axes", m_config.axisCount, 3),
             key("FootSwitchPort", m_footSwitchPort),
             key("FootSwitchType", m_footSwitchType),
             key("InterfaceComPort", m_config.interfacePort),
         }},
        {"Zoom", {key("ZoomEnabled", m_zoomEnabled)}},
    };
}

// The fallbacks here are fixed in every scope: a missing key resets its field instead of keeping
// it.
SettingsSection CMotion::LightKeys() {
    return {"Lighting",
            {
                {"Type", m_lights.type, kLightNone},
                {"ComPort", m_lights.port, 0},
                {"Auxiliary", m_lights.hasAux, 0},
                {"Bottom", m_lights.hasBottom, 0},
                {"Top", m_lights.hasTop, 0},
            }};
}

void CMotion::SetWorkingPath(const std::filesystem::path& folder) {
    m_workingPath = folder;
    m_zoom.SetWorkingPath(folder);
}

std::filesystem::path CMotion::ConfigPath(std::string_view name) const {
    return RealPath(
        name, m_workingPath.empty() ? Installation::Current().SettingsFolder() : m_workingPath);
}

bool CMotion::OpenConfig(const std::filesystem::path& path) {
    // A path of fewer than two characters, such as an empty one or ".", stands for the delivered
    // file.
    const auto file = path.native().size() < 2 ? ConfigPath(kDeliveredFile) : path;
    return LoadArchive(file, [this](Archive& ar) { Serialize(ar); }) == LoadResult::Loaded;
}

bool CMotion::SaveConfig(const std::filesystem::path& path) {
    return SaveRecord(path.empty() ? ConfigPath(kDeliveredFile) : path, *this);
}

// Answers false only when this call met a damaged stage file; a missing file is no failure.
bool CMotion::ReadProfile(const Profile& profile, MotionProfile scope) {
    bool sound = true;
    if (scope != MotionProfile::LightsOnly && !m_stageProfileRead) {
        sound = ReadStageProfile(profile, scope);
        // Set even after a damaged file, so a later call neither repeats the message nor
        // overwrites stage settings changed in the meantime.
        m_stageProfileRead = true;
    }
    LightKeys().Read(profile);
    RepairScales();
    return sound;
}

bool CMotion::ReadStageProfile(const Profile& profile, MotionProfile scope) {
    const bool saved = scope == MotionProfile::Saved;
    // The saved file is preferred only in the saved scope and only if it exists; otherwise the
    // delivered one is read.
    const auto file =
        ConfigPath(saved && FileExists(ConfigPath(kSavedFile)) ? kSavedFile : kDeliveredFile);
    bool fileRead = OpenConfig(file);
    // A file that exists but does not load is damaged; one that is absent just leaves `fileRead`
    // false, and the keys then supply the values.
    const bool damaged = !fileRead && FileExists(file);
    std::string failure;
    if (damaged) {
        failure = "Fail to open the file: " + file.string() + ": it is not a whole stage file";
        // The exit writes the saved file over: what it held lives on only in the copy.
        if (file.filename() == kSavedFile) {
            const std::optional<std::filesystem::path> aside = KeepCopyAside(file);
            failure +=
                aside ? fmt::format(". The damaged file is kept as {}.", aside->filename().string())
                      : fmt::format(". The damaged file could not be kept: {}.",
                                    FileErrorText(errno));
            const auto delivered = ConfigPath(kDeliveredFile);
            // Updating `fileRead` lets the axis keys respect the delivered file's values, while
            // `damaged` stays true so that the caller still hears of the loss.
            fileRead = OpenConfig(delivered);
            if (fileRead)
                failure +=
                    fmt::format(" The stage's settings are read from {}.", delivered.string());
        }
    }

    for (const SettingsSection& section : StageKeys(saved))
        section.Read(profile);
    // The profile may hold any number: 1 becomes 2 and 7 becomes 3. The keys of all three axes are
    // read below whatever the count.
    m_config.axisCount = std::clamp(m_config.axisCount, 2, 3);
    for (const int axis : {kAxisX, kAxisY, kAxisZ})
        ReadAxisKeys(profile, axis, m_config.axes[axis], saved, fileRead);

    if (!damaged)
        return true;
    // By now the settings are in place, so false reports the damaged file and does not mean that
    // nothing was read.
    SetErrorMsg(failure);
    Log(GetErrorMsg());
    return false;
}

bool CMotion::WriteProfile(Profile& profile, MotionProfile scope) {
    RepairScales();
    LightKeys().Write(profile);
    if (scope == MotionProfile::LightsOnly)
        return true;

    for (const SettingsSection& section : StageKeys(true))
        section.Write(profile);
    for (const int axis : {kAxisX, kAxisY, kAxisZ})
        WriteAxisKeys(profile, axis, m_config.axes[axis]);
    // The stage goes to the saved file, leaving the delivered one as the fallback for a later
    // read.
    return SaveConfig(ConfigPath(kSavedFile));
}

void CMotion::RepairScales() {
    constexpr double kFinestScale = 0.001;
    for (AXIS_CONFIG& axis : ConfiguredAxes()) {
        // The size is compared without the sign: 0 and -0.0005 become 1.0, while -2 is kept.
        if (std::abs(axis.scale) < kFinestScale)
            axis.scale = 1.0;
    }
    // The qualified name runs this class's own Update even where a derived controller overrides
    // it.
    CMotion::Update();
}

}  // namespace kep

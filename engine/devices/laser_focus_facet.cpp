/*
 * Holds the laser focus settings in memory and moves them to and from the "LaserFocus" section of
 * the installation's profile. A position and an angle are kept for each zoom index, next to a few
 * values common to all of them. Getters and setters touch memory only, so a change lasts beyond
 * the session only after the matching write method has run. The position methods carry the common
 * values along, while the angles are read and written separately.
 */
#include "engine/devices/laser_focus_facet.h"

#include "engine/core/lists/indexing.h"
#include "engine/devices/zoom_facet.h"
#include "platform/files/installation.h"
#include "platform/text/numbers.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace kep {
namespace {

constexpr std::string_view kSection = "LaserFocus";

Profile& Settings() {
    return Installation::Current().Settings();
}

/// A number kept as text. A missing key gives its default; a text that is no number gives 0, so
/// that a damaged range refuses every correction instead of allowing the default one.
double ReadNumber(std::string_view key, double whenAbsent) {
    const auto text = Settings().Find(kSection, key);
    if (!text)
        return whenAbsent;
    std::string_view rest = *text;
    return TakeDouble(rest).value_or(0.0);
}

void WriteNumber(std::string_view key, double value) {
    // Fixed notation with six decimals: 0.25 is stored as "0.250000", and anything finer than the
    // sixth decimal is lost on the way through the profile.
    Settings().WriteString(kSection, key, fmt::format("{:f}", value));
}

// A value for each zoom index, kept in the profile under a prefix and the index.
class LensValues {
public:
    // The prefix is held as a view, so its text must outlive the object; the string literals used
    // below do.
    LensValues(std::string_view keyPrefix, double initial)
        : m_keyPrefix{keyPrefix}, m_initial{initial} {
        // The array has no initializer of its own, so without this its values would be
        // indeterminate until the first Read.
        Reset();
    }

    void Reset() { m_values.fill(m_initial); }
    double Get(int zoomIndex) const { return ValueAt(m_values, zoomIndex); }

    // An index for which ElementAt finds no element is ignored.
    void Set(int zoomIndex, double value) {
        if (double* stored = ElementAt(m_values, zoomIndex))
            *stored = value;
    }

    // A missing key puts back the initial value, not the one now in memory, so unsaved changes do
    // not survive a Read.
    void Read() {
        for (int index = 0; index < kZoomIndexCount; ++index)
            Set(index, ReadNumber(Key(index), m_initial));
    }

    void Write() const {
        for (int index = 0; index < kZoomIndexCount; ++index)
            WriteNumber(Key(index), Get(index));
    }

private:
    // Prefix "POS" and index 3 give "POS3"; the numbering starts at 0.
    std::string Key(int index) const { return fmt::format("{}{}", m_keyPrefix, index); }

    std::string_view m_keyPrefix;
    double m_initial;
    std::array<double, kZoomIndexCount> m_values;
};

// The initializers serve twice: as the values before any profile is read, and as the defaults for
// keys that the profile lacks.
struct CommonValues {
    int delay = 500;
    int messageBox = 0;
    int direction = 1;
    int debug = 0;
    double maxRange = 0.25;
};

// Ties each profile key to its member. Reading and writing both loop over this table, so a new
// integer setting needs a member above and a row here, and the two directions cannot drift apart.
// The range is a double and is therefore handled apart from it.
constexpr struct {
    std::string_view key;
    int CommonValues::*member;
} kIntegerKeys[] = {
    {"Delay", &CommonValues::delay},
    {"MessageBox", &CommonValues::messageBox},
    {"Direction", &CommonValues::direction},
    {"Debug", &CommonValues::debug},
};

constexpr std::string_view kMaxRangeKey = "MaxRange";

}  // namespace

// Until set or read, every zoom index has position 320 and angle 30.
struct LaserFocusFacet::State {
    LensValues positions{"POS", 320};
    LensValues angles{"ANGLE", 30};
    CommonValues common;
};

LaserFocusFacet::LaserFocusFacet() = default;

// Resets the two tables only; the delay, direction, range and switches keep their values.
void LaserFocusFacet::InitLaserFocus() {
    m_state->positions.Reset();
    m_state->angles.Reset();
}

void LaserFocusFacet::ReadLaserFocusPosProfile() {
    // A fresh set of defaults, so that a missing key does not fall back on whatever an earlier
    // read or setter left in memory.
    constexpr CommonValues defaults;
    m_state->positions.Read();
    for (const auto& [key, member] : kIntegerKeys)
        m_state->common.*member = Settings().GetInt(kSection, key, defaults.*member);
    m_state->common.maxRange = ReadNumber(kMaxRangeKey, defaults.maxRange);
}

// Writes every key, including those still at their defaults, so that later reads find them all
// present.
void LaserFocusFacet::WriteLaserFocusPosProfile() const {
    m_state->positions.Write();
    for (const auto& [key, member] : kIntegerKeys)
        Settings().WriteInt(kSection, key, m_state->common.*member);
    WriteNumber(kMaxRangeKey, m_state->common.maxRange);
}

void LaserFocusFacet::ReadLaserFocusAngleProfile() {
    m_state->angles.Read();
}

void LaserFocusFacet::WriteLaserFocusAngleProfile() const {
    m_state->angles.Write();
}

double LaserFocusFacet::GetLaserFocusPos(int zoomIndex) const {
    return m_state->positions.Get(zoomIndex);
}

void LaserFocusFacet::SetLaserFocusPos(int zoomIndex, double column) {
    m_state->positions.Set(zoomIndex, column);
}

double LaserFocusFacet::GetLaserFocusAngle(int zoomIndex) const {
    return m_state->angles.Get(zoomIndex);
}

void LaserFocusFacet::SetLaserFocusAngle(int zoomIndex, double degrees) {
    m_state->angles.Set(zoomIndex, degrees);
}

int LaserFocusFacet::GetLaserFocusDelay() const {
    return m_state->common.delay;
}

int LaserFocusFacet::GetLaserFocusDirection() const {
    return m_state->common.direction;
}

void LaserFocusFacet::SetLaserFocusDirection(int direction) {
    m_state->common.direction = direction;
}

double LaserFocusFacet::GetLaserFocusMaxRange() const {
    return m_state->common.maxRange;
}

void LaserFocusFacet::SetLaserFocusMaxRange(double range) {
    m_state->common.maxRange = range;
}

bool LaserFocusFacet::GetLaserMessageBox() const {
    // Only positive numbers switch it on, unlike the debug switch, for which any number but 0
    // does: a stored -1 means off here and on there.
    return m_state->common.messageBox > 0;
}

void LaserFocusFacet::SetLaserMessageBox(bool on) {
    // Stored as 1 or 0, so another number read from the profile, such as 2, is not kept once this
    // has been called.
    m_state->common.messageBox = on;
}

bool LaserFocusFacet::GetLaserFocusDebug() const {
    return m_state->common.debug != 0;
}

void LaserFocusFacet::SetLaserFocusDebug(bool on) {
    m_state->common.debug = on;
}

}  // namespace kep

#include "engine/core/config/feature_name_facet.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

#include "engine/core/control.h"
#include "engine/core/name_slot.h"
#include "engine/engine.h"
#include "platform/files/installation.h"
#include "platform/files/settings_table.h"

namespace kep {
namespace {

struct SlotRow {
    NameSlot slot;
    std::string_view displayName;
    std::string_view firstPrefix;  ///< until the profile is read
    std::string_view key;          ///< empty: not kept in the profile
    std::string_view whenAbsent;
};

using enum NameSlot;

// The keys are spelled as existing profiles have them.
constexpr SlotRow kSlots[] = {
    {Tool, "Tool", "Tool", "Tool", "Tool"},
    {Point, "Point", "Point", "Point", "Point"},
    {Line, "Line", "Line", "Line", "Line"},
    {Arc, "Arc", "Arc", "Arc", "Arc"},
    {Circle, "Circle", "Circle", "Circle", "Circle"},
    {Zero, "Zero", "Zero", "Zero", "Zero"},
    {Frame, "Frame", "Frame", "Frame", "Frame"},
    {Width, "Width", "Width", "Width", "Width"},
    {Distance, "Distance", "Dist", "Distance", "Dist"},
    {Angle, "Angle", "Angle", "Angle", "Angle"},
    {Roundness, "Roundness", "Round", "Roundness", "Round"},
    {Concentricity, "Concentricity", "Concent", "Concentricity", "Concent"},
    {Straightness, "Straightness", "Straight", "Straightness", "Straight"},
    {Position, "Position", "Position", "Position", "Pos"},
    {Angularity, "Angularity", "Angul", "Angularity", "Angul"},
    {Parallelism, "Parallelism", "Paral", "Parallelism", "Paral"},
    {Perpendicularity, "Perpendicularity", "Perpend", "Perpendiculerity", "Perpen"},
    {Section, "Section", "Section", "Section", "Section"},
    {Label, "Label", "Label", "", ""},
    {InPort, "IN", "", "", ""},
    {OutPort, "OUT", "", "", ""},
    {GetCommand, "GetCommand", "Command", "", ""},
    {PointBuffer, "", "PointBuf", "PointBuffer", "PtBuf"},
    {ResultBuffer, "", "ResultBuf", "", ""},
    {Slot, "Slot", "Slot", "Slot", "Slot"},
    {Interval, "Interval", "", "", ""},
    {Alignment, "Alignment", "Align", "Alignment", "Align"},
    {Area, "Area", "Area", "Area", "Area"},
    {Size, "", "", "Size", "Size"},
    {Statistics, "Statistic", "Stat", "", ""},
    {Histogram, "", "", "Histogram", "Hist"},
    {Math, "Math", "Math", "Math", "Math"},
    {Count, "", "", "Count", "Count"},
    {CalibrateX, "", "", "CalibrateX", "CalX"},
    {CalibrateY, "", "", "CalibrateY", "CalY"},
    {Calibration, "", "", "Calibration", "Cal"},
    {Plane, "Plane", "Plane", "Plane", "Plane"},
    {Sphere, "Sphere", "Sphere", "Sphere", "Sphere"},
    {Ellipse, "Ellipse", "Ellipse", "Ellipse", "Ellipse"},
    {Height, "Height", "", "Height", "Height"},
    {Major, "Major", "", "", ""},
    {Minor, "Minor", "", "", ""},
    {Length, "", "", "Length", "Length"},
    {Flatness, "Flatness", "", "Flatness", "Flat"},
    {CircularRunout, "CircularRunout", "", "CircularRunout", "CirRunout"},
    {TotalRunout, "TotalRunout", "", "", ""},
    {LaserLine, "", "", "LaserLine", "LLine"},
    {LaserArea, "", "", "LaserArea", "LArea"},
    {MoveTo, "", "", "MoveTo", "Move"},
    {ScanTo, "", "", "ScanTo", "Scan"},
    {LaserPoint, "", "", "LaserPoint", "LPoint"},
    {Cone, "", "", "Cone", "Cone"},
    {Cylinder, "", "", "Cylinder", "Cylinder"},
    {PrimaryPlane, "", "", "Primary", "Primary"},
    {SecondaryLine, "", "", "Secondary", "Secondary"},
    {Circle3D, "", "", "3DCircle", "3DCircle"},
    {Line3D, "", "", "3DLine", "3DLine"},
    {BallTool, "", "", "BallTool", "Ball"},
    {Ball, "", "", "MBall", "Ball"},
    {BallGrid, "", "", "MBallGrid", "BallGrid"},
    {Group, "", "", "Group", "Group"},
    {CountSum, "", "", "Count Sum", "Count Sum"},
    {Measure, "", "", "Measure", "Measure"},
    {Curve, "", "", "Curve", "Curve"},
    {Profile, "", "", "Profile", "Profile"},
    {Check, "", "", "Check", "Check"},
    {Custom, "", "", "Custom", "Custom"},
    {Rgb, "", "", "RGB", "RGB"},
    {ZeroPlane, "", "", "ZeroPlane", "ZeroPlane"},
    {Thickness, "", "", "Thickness", "Thick"},
};

// The prefixes are held in an array of kNameSlotCount; a slot beyond it must raise the count.
static_assert(std::ranges::all_of(kSlots, [](const SlotRow& row) { return IsNameSlot(row.slot); }),
              "a slot of kSlots lies beyond kNameSlotCount");

}  // namespace

struct FeatureNameFacet::State {
    std::string& operator[](NameSlot slot) { return prefixes[static_cast<std::size_t>(slot)]; }

    std::array<std::string, kNameSlotCount> prefixes;
};

FeatureNameFacet::FeatureNameFacet() {
    FeatureNameFacet::InitFeatureName();
}

void FeatureNameFacet::InitFeatureName() {
    for (const SlotRow& row : kSlots)
        (*m_state)[row.slot] = row.firstPrefix;
}

std::string FeatureNameFacet::GetFeatureName(NameSlot slot) const {
    return IsNameSlot(slot) ? m_state->prefixes[static_cast<std::size_t>(slot)] : std::string{};
}

void FeatureNameFacet::SetFeatureName(NameSlot slot, std::string prefix) {
    if (IsNameSlot(slot))
        (*m_state)[slot] = std::move(prefix);
}

std::string_view FeatureNameFacet::GetFeatureDisplayName(NameSlot slot) const {
    const auto* row = std::ranges::find(kSlots, slot, &SlotRow::slot);
    return row == std::end(kSlots) ? std::string_view{} : row->displayName;
}

SettingsSection FeatureNameFacet::NamingKeys() {
    CONTROL_STRUCT& control = Engine().GetControl();
    SettingsSection section{"FeatureName",
                            {
                                {"AutoName", control.autoName, true},
                                {"Numbering", control.numbering, Numbering::Individual},
                                {"GridName", control.gridName, 1},
                            }};
    for (const SlotRow& row : kSlots) {
        if (!row.key.empty())
            section.settings.emplace_back(row.key, (*m_state)[row.slot], row.whenAbsent);
    }
    return section;
}

void FeatureNameFacet::ReadFeatureName() {
    NamingKeys().Read(Installation::Current().Settings());
}

void FeatureNameFacet::WriteFeatureName() {
    NamingKeys().Write(Installation::Current().Settings());
}

}  // namespace kep

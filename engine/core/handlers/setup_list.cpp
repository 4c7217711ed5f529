/*
 * Builds the lines of text that describe a step's geometry, in a list that the engine holds. The
 * usual start clears the list, enters the item's name and goes on to the title and values only if
 * the item is valid. Positions are moved into the active frame, and lengths are converted from
 * inches to display units as they are added. Because each listing writes to the same list,
 * whatever starts it afresh has to run before anything is appended.
 */
#include "engine/core/handlers/setup_list.h"

#include "devbase/util/constants.h"
#include "devbase/util/numeric.h"
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/records/shape_step.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "platform/text/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kep {
namespace {

constexpr std::size_t kLabelWidth = 6;
constexpr int kValueWidth = 10;
/// Less the display digits, this is the width of the degrees of a polar angle.
constexpr int kPolarDegreesWidth = 8;

/// Angles, straightness and plane coefficients do not follow the display digits.
constexpr int kFixedDigits = 4;
// One unit of the last fixed digit. A slope has to exceed it, in either direction, to be shown.
constexpr double kLeastShownSlope = 1e-4;

// A mask for one bit of the program setting; when it is set, plain points are listed without their
// title.
constexpr int kNamesOnlySetting = 1;

bool HasZAxis(const CEngine& engine) {
    return engine.GetAxes() > 2;
}

/// "Z = 0.5000X +0.2500Y +3.0000", without the slopes that are too small to show.
std::string PlaneEquation(const CDPlane& plane) {
    std::string terms;
    if (std::abs(plane.a) > kLeastShownSlope)
        terms += fmt::format("{:.{}f}X ", plane.a, kFixedDigits);
    // This slope carries its sign even when it comes first: slopes 0 and 0.25 with a constant of 3
    // give "Z = +0.2500Y +3.0000".
    if (std::abs(plane.b) > kLeastShownSlope)
        terms += fmt::format("{:+.{}f}Y ", plane.b, kFixedDigits);
    // A plus is needed only after a slope. The sign bit is tested instead of `c < 0` because a
    // negative zero prints its own minus, and would otherwise read "+-0.0000".
    const char* plus = !terms.empty() && !std::signbit(plane.c) ? "+" : "";
    return fmt::format("Z = {}{}{:.{}f}", terms, plus, plane.c, kFixedDigits);
}

}  // namespace

bool MeasuresInSpace(const CEngine& engine) {
    return HasZAxis(engine) && engine.Machine().MeasuresInSpace();
}

std::string DegMinSecText(double degrees, int degreesWidth) {
    const DegMinSec angle = degree_to_second(degrees);
    // The sign of the width only picks the side of the padding; 4 and -4 both make the degrees 4
    // characters wide. Minutes and seconds are not padded.
    const auto width = static_cast<std::size_t>(std::abs(degreesWidth));
    const auto pad = degreesWidth < 0 ? PadRight : PadLeft;
    return fmt::format("{}°{}' {}\"", pad(angle.DegreesText(), width), angle.minutes,
                       angle.seconds);
}

// The general listing, chosen by kind bits. Line is tested before circle, so an item with both is
// listed as a line, and one with neither is listed as a point. Only lines use the layout.
bool CFeature::GetSetup(CItem& item, int layout) {
    SetupList list{m_engine};
    if (item.Has(KindBit::Line))
        return list.GetLineSetup(GetItemName(), item, layout);
    if (item.Has(KindBit::Circle))
        return list.GetCircleSetup(GetItemName(), item);
    return list.GetPointSetup(GetItemName(), item);
}

bool CFeature::GetModify(CItem& item, int layout, int index) {
    if (!GetSetup(item, layout))
        return false;
    // Inserted after the listing, which clears the list and would wipe out an earlier heading.
    // `index` counts from 0 but is shown from 1: the first of two names of L1 reads "L1 (2 : 1)".
    m_engine.InsertSetupString(
        0, fmt::format("{} ({} : {})", item.m_strName, item.m_arrName.size(), index + 1));
    return true;
}

/// Starts the list afresh, and tells whether the item has values to show.
bool SetupList::Begin(std::string_view title, const CItem& item, bool showTitle) {
    m_engine.ClearSetupArray();
    m_engine.AddSetupString(item.m_strName);
    // An item without valid data ends here, with just its name in the list.
    if (!item.IsValid())
        return false;
    if (showTitle)
        m_engine.AddSetupString(std::string{title});
    m_engine.AddSetupString("");
    return true;
}

// True once the position is listed, so that the caller can append the sizes of its shape.
bool SetupList::BeginWithPoint(std::string_view title, const CItem& item) {
    if (!Begin(title, item))
        return false;
    GetPointSetup(PointOf(item));
    return true;
}

void SetupList::AddValue(std::string_view label, double shown, int digits) {
    // Expects a value already in display units. Negative digits are raised to 0, as the formatter
    // rejects a negative precision. A value such as -0.00001 at 4 digits is shown without the
    // minus that rounding leaves in front of its zeros.
    m_engine.AddSetupString(fmt::format(
        "{} = {}", PadRight(label, kLabelWidth),
        WithoutNegativeZero(fmt::format("{:{}.{}f}", shown, kValueWidth, std::max(digits, 0)))));
}

void SetupList::AddLength(std::string_view label, double inches) {
    const CONTROL_STRUCT& control = m_engine.GetControl();
    AddValue(label, inches * control.unitFactor, control.displayDigits);
}

void SetupList::AddArea(std::string_view label, double squareInches, int digits) {
    // The factor applies once for each dimension: at 25.4, 2 square inches become 1290.32.
    const double factor = m_engine.GetControl().unitFactor;
    AddValue(label, squareInches * factor * factor, digits);
}

void SetupList::AddAxisAngle(char axis, double radians) {
    const AngleUnit unit = m_engine.GetControl().angleUnit;
    const double degrees = radians * kDegreesPerRadian;
    // Degrees and radians share the fixed digits; any unit other than the two kinds of degrees
    // shows the radians as they came in.
    const std::string value =
        unit == AngleUnit::DegreesMinutesSeconds
            ? DegMinSecText(degrees)
            : WithoutNegativeZero(fmt::format(
                  "{:.{}f}", unit == AngleUnit::Degrees ? degrees : radians, kFixedDigits));
    m_engine.AddSetupString(
        fmt::format("{} {}       = {}", axis, GetTextEntry(EngineText::Angle), value));
}

// The point is taken by value, so moving it into the active frame leaves the caller's copy alone.
// This comes before the polar conversion, which makes radius and angle relative to that frame. A
// frame number of 0 or less leaves the point as it is.
void SetupList::GetPointSetup(CDPoint point, int frameOffset) {
    if (const int frame = m_engine.GetActiveFrameNumber(); frame > 0)
        m_engine.GetFrame(m_engine.GetFrameLine(frame), point, frameOffset);

    const CONTROL_STRUCT& control = m_engine.GetControl();
    if (control.coordinate == CoordinateMode::Polar) {
        const PolarPoint polar = point.GetPolar();
        AddLength("r", polar.radius);
        // Shown in degrees, minutes and seconds whatever the angle unit is. At 4 display digits
        // the degrees get a width of 4.
        m_engine.AddSetupString(
            PadRight("a", kLabelWidth) + " = " +
            DegMinSecText(polar.degrees, kPolarDegreesWidth - control.displayDigits));
    } else {
        AddLength("X", point.x);
        AddLength("Y", point.y);
    }
    if (HasZAxis(m_engine))
        AddLength("Z", point.z);
}

// Only appends, so it can follow a position that is already listed.
void SetupList::GetLineSetup(const CDLine& line) {
    AddAxisAngle('X', line.GetAngleX());
    AddAxisAngle('Y', line.GetAngleY());
    if (MeasuresInSpace(m_engine))
        AddAxisAngle('Z', line.GetAngleZ());
    m_engine.AddSetupString(fmt::format("{}  = {:.{}f}", GetTextEntry(EngineText::Straightness),
                                        line.straightness * m_engine.GetControl().unitFactor,
                                        kFixedDigits));
}

// Returns true even for an invalid item, whose name is then the whole listing;
// `CFeature::GetModify` still puts its heading above that.
bool SetupList::GetPointSetup(std::string_view title, const CItem& item) {
    const bool namesOnly = (m_engine.GetControl().programSetting & kNamesOnlySetting) != 0;
    if (Begin(title, item, !namesOnly))
        GetPointSetup(PointOf(item));
    return true;
}

bool SetupList::GetGroupSetup(std::string_view title, const CItem& item) {
    const int group = item.m_wGroup;
    std::string text = fmt::format("{}: {}", title, m_engine.GetPosObjGroupSize(group));
    // The index within the group is added only during a run: "5" becomes "5 - 2".
    if (m_engine.GetMode() == WorkMode::Run)
        text += fmt::format(" - {}", m_engine.GetPosObjGroupIndex(group));
    m_engine.ClearSetupArray();
    m_engine.AddSetupString(std::move(text));
    return true;
}

bool SetupList::GetLaserPointSetup(std::string_view title, const CItem& item) {
    // Has to come first, since it starts the list afresh and would clear an H added before it.
    GetPointSetup(title, item);
    AddLength("H", item.m_dData);
    return true;
}

bool SetupList::GetPoint2Setup(std::string_view title, const CItem& item) {
    if (!Begin(title, item))
        return true;
    // Lists the positions of the first two named sources, not the item's own. A name that the
    // engine does not find adds no values.
    for (std::size_t i = 0; i < 2 && i < item.m_arrName.size(); ++i) {
        if (i > 0)
            m_engine.AddSetupString("");
        if (const CItem* source = m_engine.GetItem(item.m_arrName[i]))
            GetPointSetup(PointOf(*source));
    }
    return true;
}

bool SetupList::GetLineSetup(std::string_view title, const CItem& item, int layout) {
    // A negative layout skips the fresh start for a valid item, so its angles are appended to what
    // the list already holds.
    if ((layout < 0 && item.IsValid()) || Begin(title, item))
        GetLineSetup(LineOf(item));
    return true;
}

bool SetupList::GetCircleSetup(std::string_view title, const CItem& item) {
    if (BeginWithPoint(title, item)) {
        const ShapeStep shape{item};
        AddLength("D", shape.Size());
        // The stored size is the diameter; 0.5 gives a radius of 0.25.
        AddLength("R", shape.Size() / 2);
    }
    return true;
}

bool SetupList::GetBallSetup(std::string_view title, const CItem& item) {
    if (BeginWithPoint(title, item)) {
        const ShapeStep ball{item};
        AddLength("D", ball.Size());
        AddLength(GetTextEntry(EngineText::Major), ball.SecondSize());
        AddLength(GetTextEntry(EngineText::Minor), ball.ThirdSize());
    }
    return true;
}

bool SetupList::GetPointLineSetup(std::string_view title, const CItem& item) {
    if (BeginWithPoint(title, item))
        GetLineSetup(LineOf(item));
    return true;
}

bool SetupList::GetPlaneSetup(std::string_view title, const CItem& item) {
    if (Begin(title, item))
        m_engine.AddSetupString(PlaneEquation(PlaneOf(item)));
    return true;
}

bool SetupList::DescribeOblong(std::string_view title, const CItem& item, EngineText first,
                               EngineText second) {
    if (BeginWithPoint(title, item)) {
        const ShapeStep shape{item};
        AddLength(GetTextEntry(first), shape.Size());
        AddLength(GetTextEntry(second), shape.SecondSize());
        // Twice the display digits, because the product of two lengths has as many decimals as
        // both together: 0.25 times 0.25 is 0.0625.
        AddArea(GetTextEntry(EngineText::Area), shape.Area(),
                2 * m_engine.GetControl().displayDigits);
    }
    return true;
}

bool SetupList::GetEllipseSetup(std::string_view title, const CItem& item) {
    return DescribeOblong(title, item, EngineText::Major, EngineText::Minor);
}

bool SetupList::GetSlotSetup(std::string_view title, const CItem& item) {
    return DescribeOblong(title, item, EngineText::Width, EngineText::Height);
}

bool SetupList::GetAreaSetup(std::string_view title, const CItem& item) {
    // For this kind the first size holds an area, so it is scaled by the squared factor, and it
    // keeps the plain display digits.
    if (BeginWithPoint(title, item))
        AddArea("Area", ShapeStep{item}.Size(), m_engine.GetControl().displayDigits);
    return true;
}

bool SetupList::GetLinewidthSetup(std::string_view title, const CItem& item) {
    // Here the first size is a length, the width itself, and is scaled once.
    if (BeginWithPoint(title, item))
        AddLength("Width", ShapeStep{item}.Size());
    return true;
}

}  // namespace kep

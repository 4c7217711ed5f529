#include "engine/core/step_kind.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "engine/core/engine_text.h"

namespace kep {
namespace {

using Kind = StepKind;
using Text = EngineText;
using enum StepCategory;

struct KindName {
    Text text{};
    bool measurePrefix = false;
    std::string_view untranslated{};
};

constexpr KindName Named(Text text) {
    return {.text = text};
}

constexpr KindName Measure(Text text) {
    return {.text = text, .measurePrefix = true};
}

constexpr KindName Fixed(std::string_view name) {
    return {.untranslated = name};
}

struct KindRow {
    Kind kind;
    StepCategory category;
    KindName name;
};

constexpr KindRow kKinds[] = {
    {Kind::Tool, Tool, Named(Text::Tool)},
    {Kind::RelativeTool, Tool, Named(Text::RelativeTool)},
    {Kind::Point, Geometry, Named(Text::Point)},
    {Kind::Line, Geometry, Named(Text::Line)},
    {Kind::Plane, Geometry, Named(Text::Plane)},
    {Kind::Line3D, Geometry, Named(Text::Line3D)},
    {Kind::Circle, Geometry, Named(Text::Circle)},
    {Kind::Arc, Geometry, Named(Text::Arc)},
    {Kind::Slot, Geometry, Named(Text::SlotFeature)},
    {Kind::Probe, Probe, Named(Text::Probe)},
    {Kind::Group, Geometry, Named(Text::Group)},
    {Kind::DefineFeature, Definition, Named(Text::UserFeature)},
    {Kind::LaserLine, Geometry, Named(Text::LaserLine)},
    {Kind::LaserArea, Geometry, Named(Text::LaserArea)},
    {Kind::GageBall, Geometry, Named(Text::GageBall)},
    {Kind::GageDiameter, Geometry, Named(Text::GageDiameter)},
    {Kind::CreatePointBuffer, Definition, Named(Text::CreatePointBuffer)},
    {Kind::AddPointBuffer, Geometry, Named(Text::AddPointBuffer)},
    {Kind::ClearPointBuffer, Definition, Named(Text::ClearPointBuffer)},
    {Kind::UserFeature, Definition, Named(Text::UserFeature)},
    {Kind::MoveTo, Tool, Named(Text::MoveTo)},
    {Kind::ScanTo, Geometry, Named(Text::ScanTo)},
    {Kind::LaserPoint, Geometry, Named(Text::LaserPoint)},
    {Kind::Trace, Geometry, Named(Text::Trace)},
    {Kind::LaserSetting, Geometry, Named(Text::LaserSetting)},
    {Kind::Frame, Frame, Named(Text::Frame)},
    {Kind::Zero, Frame, Named(Text::Zero)},
    {Kind::TranslateFrame, Frame, Named(Text::TranslateFrame)},
    {Kind::RotateFrame, Frame, Named(Text::RotateFrame)},
    {Kind::Alignment, Frame, Named(Text::Alignment)},
    {Kind::PrimaryPlane, Frame, Named(Text::PrimaryPlane)},
    {Kind::SecondaryLine, Frame, Named(Text::SecondaryLine)},
    {Kind::ZeroPlane, Frame, Named(Text::ZeroPlane)},
    {Kind::Offset, Construction, Named(Text::Offset)},
    {Kind::Intersect, Construction, Named(Text::Intersect)},
    {Kind::Rotate, Construction, Named(Text::Rotate)},
    {Kind::Parallel, Construction, Named(Text::Parallel)},
    {Kind::Bisect, Construction, Named(Text::Bisect)},
    {Kind::Mirror, Construction, Named(Text::Mirror)},
    {Kind::Perpendicular, Construction, Named(Text::Perpendicular)},
    {Kind::Project, Construction, Named(Text::Project)},
    {Kind::Do, Function, Named(Text::Do)},
    {Kind::While, Function, Named(Text::While)},
    {Kind::Prompt, Function, Named(Text::Prompt)},
    {Kind::Comment, Function, Named(Text::Comment)},
    {Kind::Input, Function, Named(Text::Input)},
    {Kind::Delay, Function, Named(Text::Delay)},
    {Kind::CalibrateX, Function, Named(Text::CalibrateX)},
    {Kind::CalibrateY, Function, Named(Text::CalibrateY)},
    {Kind::SetCalibration, Function, Named(Text::SetCalibration)},
    {Kind::InPort, Function, Named(Text::InPort)},
    {Kind::OutPort, Function, Named(Text::OutPort)},
    {Kind::If, Function, Named(Text::If)},
    {Kind::Else, Function, Named(Text::Else)},
    {Kind::Elseif, Function, Named(Text::Elseif)},
    {Kind::Endif, Function, Named(Text::Endif)},
    {Kind::Camera, Function, Named(Text::Camera)},
    {Kind::SendCommand, Function, Named(Text::SendCommand)},
    {Kind::GetCommand, Function, Named(Text::GetCommand)},
    {Kind::Section, Function, Named(Text::Section)},
    {Kind::Goto, Function, Named(Text::Goto)},
    {Kind::Label, Function, Named(Text::Label)},
    {Kind::Execute, Function, Named(Text::Execute)},
    {Kind::Call, Function, Named(Text::Call)},
    {Kind::Math, Function, Named(Text::Math)},
    {Kind::FormFit, Function, Named(Text::FormFit)},
    {Kind::GetUserCommand, Function, Named(Text::GetUserCommand)},
    {Kind::SendUserCommand, Function, Named(Text::SendUserCommand)},
    {Kind::UserOutput, Function, Named(Text::UserOutput)},
    {Kind::Imaging, Function, Named(Text::Imaging)},
    {Kind::DdeCommand, Function, Named(Text::DdeCommand)},
    {Kind::Capture, Function, Named(Text::Capture)},
    {Kind::SendData, Function, Named(Text::SendData)},
    {Kind::Command, Function, Named(Text::Command)},
    {Kind::Ocr, Function, Fixed("OCR")},
    {Kind::PatternLoad, Function, Named(Text::PatternLoad)},
    {Kind::PatternMatch, Function, Named(Text::PatternMatch)},
    {Kind::FbPatternMatch, Function, Named(Text::FbPatternMatch)},
    {Kind::AddResult, Function, Named(Text::AddResult)},
    {Kind::InitVariable, Function, Named(Text::InitVariable)},
    {Kind::PopResult, Function, Named(Text::PopResult)},
    {Kind::MoveToStep, Function, Named(Text::MoveTo)},
    {Kind::Copy, Function, Named(Text::Copy)},
    {Kind::ReadBarcode, Function, Fixed("Read Barcode")},
    {Kind::SendMsg, Function, Named(Text::SendMsg)},
    {Kind::GetMsg, Function, Named(Text::GetMsg)},
    {Kind::SetMotion, Function, Named(Text::SetMotion)},
    {Kind::Control, Function, Named(Text::Control)},
    {Kind::Scan, Function, Named(Text::ScanStep)},
    {Kind::Profiling3D, Function, Named(Text::Profiling3D)},
    {Kind::MeasureDistance, Measurement, Measure(Text::Distance)},
    {Kind::MeasureCircle, Measurement, Measure(Text::CircleResult)},
    {Kind::MeasurePosition, Measurement, Measure(Text::Position)},
    {Kind::MeasureAngle, Measurement, Measure(Text::Angle)},
    {Kind::MeasureArea, Measurement, Measure(Text::Area)},
    {Kind::MeasureLinewidth, Measurement, Measure(Text::Linewidth)},
    {Kind::MeasureCircularity, Measurement, Measure(Text::Circularity)},
    {Kind::MeasureStraightness, Measurement, Measure(Text::Straightness)},
    {Kind::MeasureFlatness, Measurement, Measure(Text::Flatness)},
    {Kind::MeasureConcentricity, Measurement, Measure(Text::Concentricity)},
    {Kind::MeasureParallelism, Measurement, Measure(Text::Parallelism)},
    {Kind::MeasurePerpendicularity, Measurement, Measure(Text::Perpendicularity)},
    {Kind::MeasureAngularity, Measurement, Measure(Text::Angularity)},
    {Kind::MeasureHeight, Measurement, Measure(Text::Height)},
    {Kind::MeasureInterval, Measurement, Measure(Text::Interval)},
    {Kind::MeasureEllipse, Measurement, Measure(Text::Ellipse)},
    {Kind::MeasureSlot, Measurement, Measure(Text::SlotResult)},
    {Kind::MeasureCircularRunout, Measurement, Measure(Text::CircularRunout)},
    {Kind::MeasureSize, Measurement, Measure(Text::Size)},
    {Kind::MeasureStatistics, Measurement, Measure(Text::Statistics)},
    {Kind::CreateResultBuffer, Definition, Named(Text::CreateResultBuffer)},
    {Kind::AddResultBuffer, Definition, Named(Text::AddResultBuffer)},
    {Kind::ClearResultBuffer, Definition, Named(Text::ClearResultBuffer)},
    {Kind::MeasureInput, Measurement, Measure(Text::InputMeasure)},
    {Kind::UserMeasurement, Measurement, Named(Text::UserMeasurement)},
    {Kind::MeasureCurve, Measurement, Named(Text::Curve)},
    {Kind::MeasureProfile, Measurement, Named(Text::Profile)},
    {Kind::MeasureCone, Measurement, Measure(Text::Cone)},
    {Kind::MeasureSphere, Measurement, Measure(Text::Sphere)},
    {Kind::MeasureCylinder, Measurement, Measure(Text::Cylinder)},
    {Kind::MeasureLength, Measurement, Measure(Text::Length)},
    {Kind::Count, Measurement, Named(Text::Count)},
    {Kind::MeasurePoint, Measurement, Measure(Text::Point)},
    {Kind::MeasureLine, Measurement, Measure(Text::Line)},
    {Kind::MeasurePlane, Measurement, Measure(Text::Plane)},
    {Kind::MeasureCircle3D, Measurement, Measure(Text::Circle3D)},
    {Kind::MeasureLine3D, Measurement, Measure(Text::Line3D)},
    {Kind::MeasureAutoBall, Measurement, Measure(Text::AutoBall)},
    {Kind::MeasureAutoBallGrid, Measurement, Measure(Text::AutoBallGrid)},
    {Kind::MeasureDetecting, Measurement, Named(Text::Detecting)},
    {Kind::MeasureCustom, Measurement, Named(Text::Custom)},
    {Kind::MeasureRgb, Measurement, Named(Text::Rgb)},
    {Kind::StoreImage, Function, Fixed("Store Image")},
    {Kind::LoadImage, Function, Fixed("Load Image")},
    {Kind::AddCount, Function, Fixed("Add Count")},
    {Kind::CheckCount, Measurement, Named(Text::CheckCount)},
    {Kind::MeasureCount, Measurement, Named(Text::MeasureCount)},
    {Kind::MeasureThickness, Measurement, Measure(Text::Thickness)},
};
// In the order of the numbers, each number once, all below the limit that sizes the tables by kind.
static_assert(std::ranges::adjacent_find(kKinds, std::ranges::greater_equal{}, &KindRow::kind) ==
              std::end(kKinds));
static_assert(static_cast<int>(std::end(kKinds)[-1].kind) < kStepKindLimit);

const KindRow* FindRow(StepKind kind) {
    const auto* row = std::ranges::lower_bound(kKinds, kind, {}, &KindRow::kind);
    return row != std::end(kKinds) && row->kind == kind ? row : nullptr;
}

}  // namespace

std::span<const StepKind> AllStepKinds() {
    static constexpr auto kAll = [] {
        std::array<StepKind, std::size(kKinds)> kinds{};
        std::ranges::transform(kKinds, kinds.begin(), &KindRow::kind);
        return kinds;
    }();
    return kAll;
}

StepCategory CategoryOf(StepKind kind) {
    // Asked for every line that the run steps over, so read by number rather than searched for.
    static constexpr auto kByKind = [] {
        std::array<StepCategory, kStepKindLimit> categories{};
        for (const KindRow& row : kKinds)
            categories[static_cast<std::size_t>(row.kind)] = row.category;
        return categories;
    }();
    const auto index = static_cast<std::size_t>(kind);
    return index < kByKind.size() ? kByKind[index] : Definition;
}

std::string ItemNameOf(StepKind kind) {
    const KindRow* row = FindRow(kind);
    if (!row)
        return {};
    const auto& [text, measurePrefix, untranslated] = row->name;
    if (!untranslated.empty())
        return std::string{untranslated};
    return measurePrefix ? GetTextEntry(Text::Measure) + ' ' + GetTextEntry(text)
                         : GetTextEntry(text);
}

}  // namespace kep

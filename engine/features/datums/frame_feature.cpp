/*
 * Turns points, lines or a plane into a frame. Classify names the combination of sources and
 * stores it in the step, and Build picks a builder by the number of sources and then by that
 * stored name. From three sources on, a frame is fitted through their points and the stored name
 * is not read. Results based on a direction carry a bearing, from which the base class finds how
 * far the part has turned since teaching.
 */
#include "engine/features/datums/frame_feature.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "devbase/util/constants.h"
#include "engine/core/message_box.h"

namespace kep {
namespace {

constexpr FrameKind kFrame{.kind = StepKind::Frame, .figure = FrameFigure::Frame};

constexpr int kMostPicks = 5;

// Point is tested before Plane, the other way round from ShapeOf: an item that is both gives
// OnePoint when alone but counts as a plane in a pair.
std::optional<FrameSource> SourceOfOne(const CItem& only) {
    if (only.Has(KindBit::Line))
        return FrameSource::OneLine;
    if (only.Has(KindBit::Point))
        return FrameSource::OnePoint;
    if (only.Has(KindBit::Plane))
        return FrameSource::Plane;
    return std::nullopt;
}

/// An edge tool, which is a point as well, counts as a line.
std::optional<KindBit> ShapeOf(const CItem& item) {
    for (const KindBit shape : {KindBit::Line, KindBit::Plane, KindBit::Point})
        if (item.Has(shape))
            return shape;
    return std::nullopt;
}

std::optional<FrameSource> SourceOfTwo(const CItem& first, const CItem& second) {
    // Holds for either order of picking. An item without a shape equals no kind, so its pair falls
    // through to the empty result, as do a line with a plane and two planes.
    const auto are = [a = ShapeOf(first), b = ShapeOf(second)](KindBit one, KindBit other) {
        return (a == one && b == other) || (a == other && b == one);
    };
    if (are(KindBit::Point, KindBit::Line))
        return FrameSource::PointLine;
    if (are(KindBit::Point, KindBit::Plane))
        return FrameSource::PointPlane;
    if (are(KindBit::Point, KindBit::Point))
        return FrameSource::TwoPoints;
    if (are(KindBit::Line, KindBit::Line))
        return FrameSource::TwoLines;
    return std::nullopt;
}

/// A frame's axis runs towards +X along a shallow line and towards +Y along a steep one, so it
/// would swing round when a falling line passes 45 degrees.
bool HasSwungRound(double taughtAngle, double angle) {
    // Line angles lie between -90 and 90 degrees. Taught at -44 and found at -46, the axis goes
    // from -44 to 134, a jump of 178 with a negative cosine, so it has swung. From 80 to -80 it
    // goes from 80 to 100, which is no swing.
    const auto axisAlong = [](double line) { return line <= -kPi / 4 ? line + kPi : line; };
    return std::cos(axisAlong(angle) - axisAlong(taughtAngle)) < 0;
}

/// `origin` is a point, or a second line that crosses the first.
template <class Origin>
std::optional<Datum> AlongLine(const CDLine& line, const Origin& origin, const FrameStep& step,
                               bool teaching) {
    const Bearing bearing = Bearing::Of(line);
    // The inequality works as an exclusive or: a swing flips the axis back, and on a step that is
    // already reversed the two cancel out. While teaching, the swing is ignored, because Lay
    // stores the taught angle only after Build returns.
    const bool reverse =
        step.IsReversed() != (!teaching && HasSwungRound(step.TaughtAngle(), bearing.angle));
    CFrame frame;
    bool built = false;
    if constexpr (std::is_same_v<Origin, CDLine>)
        built = frame.Create(line, origin, step.Axis(), reverse);
    else
        built = frame.Create(origin, line, step.Axis(), reverse);
    return built ? std::optional{Datum{.frame = frame, .bearing = bearing}} : std::nullopt;
}

std::optional<Datum> BuildOnOne(const CItem& only, const FrameStep& step, const CFrame& parent) {
    switch (step.Source()) {
    case FrameSource::OnePoint: {
        const CDPoint at = PointOf(only);
        const auto& alongX = parent.rotation.m[0];
        CFrame frame;
        // Aims X along the parent's X axis with its height dropped, which keeps the frame level.
        // With a row of (0.6, 0.8, 0), a point at (10, 20) aims at (10.6, 20.8).
        frame.Create(at, at + CDPoint{alongX[0], alongX[1], 0}, FrameAxis::X, false);
        // Has no bearing, as a single point cannot show a turn, so Compute leaves the part angle
        // unchanged.
        return Datum{frame, at};
    }
    // A line alone turns the tools with the part, and leaves the coordinates to the machine.
    case FrameSource::OneLine: return Datum{.frame = {}, .bearing = Bearing::Of(LineOf(only))};
    case FrameSource::Plane: return DatumOnPlane(only);
    default: return std::nullopt;
    }
}

std::optional<Datum> BuildOnTwo(const CItem& first, const CItem& second, const FrameStep& step,
                                bool teaching) {
    // Returns pointers with the item of the wanted shape in front, whichever was picked first.
    const auto withFirst = [&](KindBit shape) {
        return first.Has(shape) ? std::pair{&first, &second} : std::pair{&second, &first};
    };
    switch (step.Source()) {
    case FrameSource::TwoPoints: {
        const CDPoint from = PointOf(first);
        const CDPoint to = PointOf(second);
        const auto frame = FrameAlong(from, to, step);
        // Two points have a sense as well as a slope, so their bearing is compared over a full
        // turn and needs no test for swinging round.
        return frame ? std::optional{Datum{*frame, from, Bearing::Between(from, to)}}
                     : std::nullopt;
    }
    // The order matters here: the first line gives the direction, the second merely the origin.
    case FrameSource::TwoLines: return AlongLine(LineOf(first), LineOf(second), step, teaching);
    case FrameSource::PointLine: {
        const auto [line, point] = withFirst(KindBit::Line);
        return AlongLine(LineOf(*line), PointOf(*point), step, teaching);
    }
    case FrameSource::PointPlane: {
        const auto [plane, point] = withFirst(KindBit::Plane);
        return DatumOnPlane(*plane, point);
    }
    default: return std::nullopt;
    }
}

}  // namespace

std::string AxisLetter(FrameAxis axis) {
    switch (axis) {
    case FrameAxis::X: return "X";
    case FrameAxis::Y: return "Y";
    case FrameAxis::Z: return "L";
    }
    return {};
}

std::vector<std::string> SelectedAxes(const FrameStep& step, FrameAxis last) {
    using enum FrameAxis;
    std::vector<std::string> letters;
    // Relies on FrameAxis values rising from X to Z. With `last` at Y, Z is left out even if the
    // step selects it.
    for (const auto& [axis, letter] : {std::pair{X, "X"}, {Y, "Y"}, {Z, "Z"}})
        if (axis <= last && step.Selects(axis))
            letters.emplace_back(letter);
    return letters;
}

CFrameFeature::CFrameFeature(CEngine& engine) : CFrameBaseFeature(engine, kFrame) {}

PickTerms CFrameFeature::NextPick() const {
    using enum KindBit;
    const int picks = PickCount();
    PickTerms terms{.accepts = {Point, Line, Plane},
                    .hint = " (=1, 2",
                    .canAdd = picks<kMostPicks, .canFinish = picks> 0};
    // After a plane the operator may finish or add a point. After a line a point has to follow,
    // although BuildOnOne can also handle a line alone.
    if (picks == 1 && (PickHas(0, Line) || PickHas(0, Plane))) {
        terms.accepts = {Point};
        terms.canFinish = !PickHas(0, Line);
    } else if (picks == 2) {
        terms.canAdd = !PickHas(0, Plane) && !PickHas(1, Line);
        if (terms.canAdd)
            terms.accepts = {Point};
    }
    return terms;
}

bool CFrameFeature::Classify(CItem& item) {
    const auto sources = Sources(item);
    // Stands for three or more sources. For one or two, the conditions below overwrite it and test
    // the new value at once, so an unknown combination is refused before anything is written to
    // the step.
    std::optional source = FrameSource::Points;
    if (sources.size() == 1 && !(source = SourceOfOne(*sources[0]))) {
        EngineMessageBox("Do not support the case");
        return false;
    }
    if (sources.size() == 2 && !(source = SourceOfTwo(*sources[0], *sources[1])))
        return Fail(EngineText::UnsupportedCase);

    FrameStep step{item};
    step.SetSource(*source);
    // Axis and reversal start afresh, so choices made for earlier sources do not carry over to a
    // new combination.
    step.SetAxis(FrameAxis::X);
    step.SetReversed(false);
    return true;
}

std::optional<Datum> CFrameFeature::Build(CItem& item, const DatumBasis& basis) const {
    const FrameStep step{item};
    const auto& sources = basis.sources;
    if (sources.size() == 1)
        return BuildOnOne(*sources[0], step, basis.parent);
    if (sources.size() == 2)
        return BuildOnTwo(*sources[0], *sources[1], step, basis.teaching);

    const std::vector<CDPoint> points = basis.Points();
    const auto frame = FrameThrough(points);
    // An empty list never reaches front(), as FrameThrough gives no frame for fewer than three
    // points.
    return frame ? std::optional{Datum{*frame, points.front()}} : std::nullopt;
}

std::string CFrameFeature::Detail(const CItem& item) const {
    const FrameStep step{item};
    // A single point has no direction to name, so its selected axes are listed instead, such as
    // "X, Y" when Z is not selected.
    if (step.Source() == FrameSource::OnePoint)
        return fmt::format("{}", fmt::join(SelectedAxes(step), ", "));
    return step.HasDirection() ? AxisLetter(step.Axis()) : "";
}

}  // namespace kep

/*
 * Measures either the arc between two points on a circle or the path through a series of
 * positions. The first source decides: NextPick, Prepare and Measure each look whether it is a
 * circle. Measure stores the length together with three axis distances, and the step's choice
 * selects which of the four is reported.
 */
#include "engine/measure/sizes/length_measure.h"

#include "devbase/util/constants.h"
#include "engine/geometry/item_geometry.h"
#include "engine/measure/sizes/length_step.h"

#include <cmath>

namespace kep {
namespace {

using Step = LengthStep;

constexpr MeasureKind kLength{
    .kind = StepKind::MeasureLength,
    .slot = NameSlot::Length,
    .gives = {KindBit::TrueFalse},
    .inFrame = true,
    .waitsForSources = true,
    .listsOneResult = true,
};

constexpr std::size_t kFewestPicks = 2;
constexpr std::size_t kArcPicks = 3;

bool StartsWithCircle(const Picks& picks) {
    return picks.Is(0, {KindBit::Circle});
}

/// Of a point about a centre, within the plane.
double Bearing(const CDPoint& centre, const CDPoint& point, ProjectionPlane plane) {
    // Space has no single plane to turn in, so XY stands in for it. The angle lies between -pi and
    // pi.
    const PlanePoint offset =
        (point - centre).In(plane == ProjectionPlane::Space ? ProjectionPlane::XY : plane);
    return std::atan2(offset.v, offset.u);
}

double SegmentLength(const CDPoint& d, ProjectionPlane plane) {
    switch (plane) {
    case ProjectionPlane::XY: return std::hypot(d.x, d.y);
    case ProjectionPlane::YZ: return std::hypot(d.y, d.z);
    case ProjectionPlane::ZX: return std::hypot(d.z, d.x);
    // Anything but the three flat planes is measured in space.
    default: return std::hypot(d.x, d.y, d.z);
    }
}

}  // namespace

CLengthMeasureFeature::CLengthMeasureFeature(CEngine& engine)
    : CDimensionBaseFeature(engine, kLength) {}

MeasurePickRule CLengthMeasureFeature::NextPick(const Picks& picks) const {
    // An arc needs exactly a circle and two points; a path takes two or more sources.
    if (StartsWithCircle(picks))
        return {.mask = {KindBit::Point},
                .next = picks.Size() < kArcPicks ? Next::Pick : Next::Finish,
                .hint = " (= 3"};
    return {.mask = {KindBit::Point, KindBit::Circle},
            .next = FinishIf(picks.Size() >= kFewestPicks),
            .hint = " (>= 2"};
}

std::vector<ResultRow> CLengthMeasureFeature::ResultRows(const CItem&, Origin) const {
    return {{.title = GetTextEntry(EngineText::LengthDistance), .start = ResultStart::Template}};
}

void CLengthMeasureFeature::Prepare(CItem& item, Origin) {
    const CItem* first = Source(item, 0);
    Step{item}.SetFollowsArc(first && first->Has(KindBit::Circle));
}

std::optional<Readings> CLengthMeasureFeature::Measure(CItem& item, bool) {
    Step step{item};
    if (item.m_arrName.size() < kFewestPicks)
        return std::nullopt;
    const ProjectionPlane plane = ProjectionPlaneOf(item);
    const CItem& first = *Source(item, 0);
    // A leading circle with another number of sources is treated as a position on the path.
    if (first.Has(KindBit::Circle) && item.m_arrName.size() == kArcPicks) {
        const CDPoint centre = PointOf(first);
        double turn = std::abs(Bearing(centre, PointOf(*Source(item, 1)), plane) -
                               Bearing(centre, PointOf(*Source(item, 2)), plane));
        // Bearings jump at pi: 170 and -170 degrees differ by 340, which becomes 20. The result is
        // thus the shorter arc, at most half the circle.
        if (turn > kPi)
            turn = kTwoPi - turn;
        // An arc has no axis distances, so those choices read 0.
        step.SetValues(turn * CircleOf(first).radius, 0, 0, 0);
    } else {
        double path = 0;
        CDPoint along;
        CDPoint sum;
        for (std::size_t i = 0; i < item.m_arrName.size(); ++i) {
            // The sum uses the positions as they are, while the segments below are taken in the
            // step's own frame.
            sum = sum + PointOf(*Source(item, i));
            if (i == 0)
                continue;
            const CDPoint from = InOwnFrame(item, PointOf(*Source(item, i - 1)));
            const CDPoint to = InOwnFrame(item, PointOf(*Source(item, i)));
            // Absolute values keep a path that turns back from cancelling itself. Through (0,0),
            // (3,4), (3,0) the path is 5 + 4 = 9, with 3 along x and 8 along y.
            const CDPoint d{std::abs(to.x - from.x), std::abs(to.y - from.y),
                            std::abs(to.z - from.z)};
            path += SegmentLength(d, plane);
            along = along + d;
        }
        // The mean of the positions becomes the step's own position.
        step.SetValues(path, along.x, along.y, along.z);
        (sum * (1.0 / static_cast<double>(item.m_arrName.size()))).SetPoint(item);
    }
    return Readings{step.Value(step.Choice())};
}

std::optional<std::string> CLengthMeasureFeature::MainTitle(const CItem&) const {
    return GetTextEntry(EngineText::Length);
}

std::string CLengthMeasureFeature::Detail(const CItem&) const {
    return GetTextEntry(EngineText::Length);
}

}  // namespace kep

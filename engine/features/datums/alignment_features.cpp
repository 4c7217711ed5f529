/*
 * Builds three kinds of frame, each on top of the frame before it. Points found on the machine are
 * taken into that parent frame, the new frame is worked out there, and OnMachine carries it back.
 * Primary Plane fits a plane, Secondary Line follows a direction, and Alignment compares the way
 * between two points with the one it stored when taught.
 */
#include "engine/features/datums/alignment_features.h"

#include <cmath>

#include "engine/features/datums/frame_feature.h"
#include "engine/geometry/degeneracy.h"

namespace kep {
namespace {

constexpr FrameKind kPrimaryPlane{
    .kind = StepKind::PrimaryPlane,
    .namedIn = NameSlot::PrimaryPlane,
    .figure = FrameFigure::PrimaryPlane,
};

constexpr FrameKind kSecondaryLine{
    .kind = StepKind::SecondaryLine,
    .slot = NameSlot::SecondaryLine,
};

// With endsLoopShift off, Run leaves the loop's offset in force for the steps that follow.
constexpr FrameKind kAlignment{
    .kind = StepKind::Alignment,
    .slot = NameSlot::Alignment,
    .type = FrameType::Aligned,
    .endsLoopShift = false,
    .firstDialog = FirstDialog::Never,
};

// Equals the fewest points that FrameThrough accepts. A lower number would let the operator finish
// a step that cannot be built.
constexpr int kPlanePoints = 3;

}  // namespace

// Primary Plane

CPrimaryPlaneFeature::CPrimaryPlaneFeature(CEngine& engine)
    : CFrameBaseFeature(engine, kPrimaryPlane) {}

PickTerms CPrimaryPlaneFeature::NextPick() const {
    return {.accepts = {KindBit::Point, KindBit::Probe},
            .hint = " (>= 3",
            .canFinish = PickCount() >= kPlanePoints};
}

std::optional<Datum> CPrimaryPlaneFeature::Build(CItem&, const DatumBasis& basis) const {
    std::vector<CDPoint> points = basis.Points();
    for (CDPoint& point : points)
        point = basis.InParent(point);
    const auto frame = FrameThrough(points);
    if (!frame)
        return std::nullopt;
    // FrameThrough has refused fewer than three points, so a first source exists.
    return Datum{basis.OnMachine(*frame), PointOf(*basis.sources.front())};
}

// Secondary Line

CSecondaryLineFeature::CSecondaryLineFeature(CEngine& engine)
    : CFrameBaseFeature(engine, kSecondaryLine) {}

PickTerms CSecondaryLineFeature::NextPick() const {
    return Exactly(2, {KindBit::Point, KindBit::Probe}, " (=2");
}

bool CSecondaryLineFeature::Classify(CItem& item) {
    FrameStep{item}.SetSource(FrameSource::TwoPoints);
    return true;
}

std::optional<Datum> CSecondaryLineFeature::Build(CItem& item, const DatumBasis& basis) const {
    const std::vector<CDPoint> ends = basis.Points();
    if (ends.size() < 2)
        return std::nullopt;
    const auto frame =
        FrameAlong(basis.InParent(ends[0]), basis.InParent(ends[1]), FrameStep{item});
    if (!frame)
        return std::nullopt;
    // The frame is worked out in the parent, but the point and the bearing stay in machine
    // coordinates, where the taught angle and the part angle are measured.
    return Datum{basis.OnMachine(*frame), ends[0], Bearing::Between(ends[0], ends[1])};
}

std::string CSecondaryLineFeature::Detail(const CItem& item) const {
    return AxisLetter(FrameStep{item}.Axis());
}

// Alignment

CAlignmentFeature::CAlignmentFeature(CEngine& engine) : CFrameBaseFeature(engine, kAlignment) {}

PickTerms CAlignmentFeature::NextPick() const {
    return Exactly(2, {KindBit::Point}, " (= 2");
}

std::optional<Datum> CAlignmentFeature::Build(CItem& item, const DatumBasis& basis) const {
    const std::vector<CDPoint> ends = basis.Points();
    if (ends.size() < 2)
        return std::nullopt;
    const CDPoint offset = basis.InParent(ends[1]) - basis.InParent(ends[0]);
    // Written as a negated comparison so that a NaN length is refused too. Height does not count:
    // two points straight above each other give no direction.
    if (!(std::hypot(offset.x, offset.y) >= kShortestDirection))
        return std::nullopt;

    AlignmentStep step{item};
    if (basis.teaching) {
        // The part may already lie turned when the step is taught on new sources, so the offset is
        // stored as it would be on an unturned part. With a turn of 90 degrees, (0, 10) is stored
        // as (10, 0). A later offset of (0, 10) then gives a dot product of 0 and a cross product
        // of 100, which is again 90 degrees.
        const double back = -basis.turn;
        step.SetTaughtOffset({offset.x * std::cos(back) - offset.y * std::sin(back),
                              offset.x * std::sin(back) + offset.y * std::cos(back), 0});
    }
    const CDPoint taught = step.TaughtOffset();
    // The cosine and the sine of the turn, both scaled by the two lengths.
    const CDPoint alongX = taught.Length() > 0
                               ? CDPoint{Dot(taught, offset), Cross(taught, offset).z, 0}
                               : CDPoint{1, 0, 0};
    CFrame turned;
    turned.Create({}, alongX, FrameAxis::X, false);

    CFrame frame = basis.OnMachine(turned);
    // Set after OnMachine, because the point is already in machine coordinates and would otherwise
    // be transformed once more.
    frame.origin.MoveTo(ends[0] - basis.loopShift);
    frame.referencePoints = {ends[0], ends[1]};
    // Without a bearing, Lay keeps the turn given here and Compute leaves the part angle alone.
    return Datum{frame, ends[0], std::nullopt, std::atan2(alongX.y, alongX.x)};
}

}  // namespace kep

/*
 * Puts the origin on picked items. Zero moves it to one point and keeps the directions of the
 * frame before, while Zero Plane builds a frame from a plane, a plane and a point, or three
 * points. NextPick() limits the picks, and Build() relies on that, as it chooses its method by the
 * number and kinds of the sources.
 */
#include "engine/features/datums/zero_features.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/features/datums/frame_feature.h"

namespace kep {
namespace {

constexpr FrameKind kZero{
    .kind = StepKind::Zero,
    .slot = NameSlot::Zero,
    .type = FrameType::Translated,
    .firstDialog = FirstDialog::OutsideWizard,
    .figure = FrameFigure::Zero,
};

// The name comes from the ZeroPlane slot, but the step is recorded in the default one, Frame.
constexpr FrameKind kZeroPlane{
    .kind = StepKind::ZeroPlane,
    .namedIn = NameSlot::ZeroPlane,
    .givesPoint = false,
    .figure = FrameFigure::Frame,
};

}  // namespace

// Zero

CZeroFeature::CZeroFeature(CEngine& engine) : CFrameBaseFeature(engine, kZero) {}

PickTerms CZeroFeature::NextPick() const {
    return Exactly(1, {KindBit::Point, KindBit::Probe}, " (= 1");
}

bool CZeroFeature::Classify(CItem& item) {
    for (const FrameAxis axis : {FrameAxis::X, FrameAxis::Y, FrameAxis::Z})
        FrameStep{item}.Select(axis, true);
    return true;
}

std::optional<Datum> CZeroFeature::Build(CItem& item, const DatumBasis& basis) const {
    if (basis.sources.empty())
        return std::nullopt;
    const FrameStep step{item};
    const CDPoint point = PointOf(*basis.sources.front());
    const CDPoint at = basis.InParent(point);
    CFrame moved;
    // An axis that is not selected keeps the parent's origin: a point at (2, 3, 1) in the parent,
    // with X and Z selected, gives (2, 0, 1).
    moved.Create(CDPoint{step.Selects(FrameAxis::X) ? at.x : 0,
                         step.Selects(FrameAxis::Y) ? at.y : 0,
                         step.Selects(FrameAxis::Z) ? at.z : 0});
    // Later steps take the measured point, which differs from the new origin when an axis is left
    // out.
    return Datum{basis.OnMachine(moved), point, std::nullopt};
}

std::string CZeroFeature::Detail(const CItem& item) const {
    const FrameAxis last = Engine().GetAxes() > 2 ? FrameAxis::Z : FrameAxis::Y;
    return fmt::format("{}", fmt::join(SelectedAxes(FrameStep{item}, last), ""));
}

// Zero Plane

CZeroPlaneFeature::CZeroPlaneFeature(CEngine& engine) : CFrameBaseFeature(engine, kZeroPlane) {}

PickTerms CZeroPlaneFeature::NextPick() const {
    using enum KindBit;
    const int picks = PickCount();
    PickTerms terms{.accepts = {Point}, .hint = " (= 1, 2"};
    if (picks == 0 || (picks == 1 && PickHas(0, Point))) {
        terms.accepts = {Point, Plane};
    } else if (picks == 1) {
        // The one pick is a plane, which is enough alone; a point may still follow.
        terms.canFinish = true;
    } else {
        // Two points still need a third, while a plane with a point is complete and takes no more.
        terms.canFinish = picks > 2 || PickHas(0, Plane) || PickHas(1, Plane);
        terms.canAdd = !terms.canFinish;
    }
    return terms;
}

std::optional<Datum> CZeroPlaneFeature::Build(CItem&, const DatumBasis& basis) const {
    const auto& sources = basis.sources;
    switch (sources.size()) {
    case 0: return std::nullopt;
    case 1: return DatumOnPlane(*sources[0]);
    case 2:
        // The plane and the point may have been picked in either order.
        return sources[1]->Has(KindBit::Plane) ? DatumOnPlane(*sources[1], sources[0])
                                               : DatumOnPlane(*sources[0], sources[1]);
    default:
        const std::vector<CDPoint> points = basis.Points();
        CFrame frame;
        // The first three points alone define the frame; if they give none, there is no datum.
        if (!frame.Create(points[0], points[1], points[2]))
            return std::nullopt;
        return Datum{frame, points[0]};
    }
}

}  // namespace kep

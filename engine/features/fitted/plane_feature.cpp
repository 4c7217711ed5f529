/*
 * Calculates a plane from picked sources in one of two ways. If the first source is a plane, the
 * result is the mean of the planes among the sources; otherwise the points of all sources are
 * gathered and fitted. For large sets a median normal replaces the fitted one before the flatness
 * is measured. The picking rules let teaching end as soon as the picks can be enough for one of
 * these ways.
 */
#include "engine/features/fitted/plane_feature.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/handlers/setup_list.h"
#include "engine/engine.h"
#include "engine/features/outline/feature_step.h"
#include "engine/features/outline/figures.h"

namespace kep {
namespace {

constexpr int kFewestPoints = 3;
// The median takes over from 101 points. These form 33 triangles, so at most three may fail before
// the count drops below the 30 that are needed.
constexpr std::size_t kMostPointsForPlainNormal = 100;
constexpr std::size_t kFewestSampleNormals = 30;

/// Of those that are planes, as the first one is. Its flatness and its normal stand for all.
CDPlane MeanPlane(std::span<const CItem* const> sources) {
    // There must be at least one source and the first must be a plane, which Compute checks before
    // it calls this.
    CDPlane mean = PlaneOf(*sources.front());
    int count = 1;
    for (const CItem* source : sources.subspan(1)) {
        // Sources of other kinds are left out of the count as well as the sum, so they do not pull
        // the mean towards zero.
        if (!source->Has(KindBit::Plane))
            continue;
        const CDPlane plane = PlaneOf(*source);
        mean.a += plane.a;
        mean.b += plane.b;
        mean.c += plane.c;
        mean.d += plane.d;
        ++count;
    }
    for (double* coefficient : {&mean.a, &mean.b, &mean.c, &mean.d})
        *coefficient /= count;
    return mean;
}

/// Stray points cannot tilt this one: it is the median of the normals of many triangles, each with
/// a corner in every third of the points.
std::optional<CDPoint> MedianNormal(std::span<const CDPoint> points) {
    // With 101 points a third is 33, and the first triangle takes points 0, 33 and 66. Points 99
    // and 100 are left over and unused.
    const std::size_t third = points.size() / 3;
    std::vector<CDPoint> normals;
    for (std::size_t i = 0; i < third; ++i) {
        CDPlane triangle;
        if (triangle.Fit(std::array{points[i], points[i + third], points[i + 2 * third]}))
            normals.push_back(triangle.normal);
    }
    if (normals.size() < kFewestSampleNormals)
        return std::nullopt;

    // Each component gets its own median, so the result need not equal one of the normals. Every
    // call reorders the list, which is harmless because no call relies on the order left by
    // another. Of 30 values it takes the sixteenth smallest.
    const auto median = [&](double CDPoint::*component) {
        const auto middle = normals.begin() + std::ssize(normals) / 2;
        std::ranges::nth_element(normals, middle, {}, component);
        return (*middle).*component;
    };
    return CDPoint{median(&CDPoint::x), median(&CDPoint::y), median(&CDPoint::z)};
}

}  // namespace

PickTerms CPlaneFeature::NextPick() const {
    PickTerms terms{.accepts = {KindBit::Point, KindBit::PointBuffer, KindBit::Probe,
                                KindBit::LaserLine, KindBit::Plane},
                    .hint = " (>= 3"};
    const int picks = PickCount();
    // This test comes first because three picks are enough whatever their kinds; the branches
    // below deal with fewer.
    if (picks >= kFewestPoints) {
        terms.canFinish = true;
    } else if (PickHas(0, KindBit::LaserLine)) {
        terms.accepts = {KindBit::LaserLine};
        terms.canFinish = picks == 2;
    } else if (PickHas(0, KindBit::Plane)) {
        terms.accepts = {KindBit::Plane};
        terms.canFinish = true;
    } else if (picks == 2) {
        terms.canFinish =
            PickHas(0, KindBit::Line) || PickHas(1, KindBit::Line) || PickHas(1, KindBit::Plane);
    } else {
        terms.canFinish = PickHas(0, KindBit::PointBuffer);
    }
    return terms;
}

void CPlaneFeature::Prompt(const PickTerms& terms) const {
    Engine().SetFeatureString(GetTeachString("Plane" + terms.hint, terms.count),
                              FeatureString::Title);
}

bool CPlaneFeature::Compute(CItem& item, bool showMessages) {
    if (const CItem* first = Source(item, 0); first && first->Has(KindBit::Plane)) {
        MeanPlane(Sources(item)).SetPlane(item);
        return true;
    }

    const std::vector<CDPoint> points = GatherPoints(item);
    if (std::ssize(points) < kFewestPoints)
        return Fail(EngineText::TooFewPlanePoints, showMessages);
    // The count is stored before the fit, so it stays in the item even if the fit fails.
    FittedStep{item}.SetPointCount(points.size());

    CDPlane plane;
    if (!plane.Fit(points))
        return Fail(EngineText::PlaneFitFailed, showMessages);
    if (points.size() > kMostPointsForPlainNormal) {
        const auto normal = MedianNormal(points);
        if (!normal)
            return false;
        plane.normal = *normal;
    }
    // Flatness must follow the change of normal, or it would describe the plane that was fitted
    // first.
    plane.Flatness(points);
    plane.SetPlane(item);
    return true;
}

void CPlaneFeature::Draw(CItem& item) {
    DrawPlaneOver(item, GatherPoints(item));
}

bool CPlaneFeature::GetSetup(CItem& item, int) {
    return SetupList{Engine()}.GetPlaneSetup(GetItemName(), item);
}

}  // namespace kep

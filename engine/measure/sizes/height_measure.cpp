/*
 * Works out a height in one of three ways and stores it in the step: the worst point of a buffer,
 * the distance between two references, or the z of one reference in its frame. Measure first asks
 * WaitsForRun, then FindHeight chooses the way. For a buffer both FindHeight and ShowResult go
 * through PointResults, which is worked out anew on each call, so the height kept in the step and
 * the listed points follow the same rules.
 */
#include "engine/measure/sizes/height_measure.h"

#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/measure/sizes/height_step.h"
#include "engine/measure/spread.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kep {
namespace {

constexpr MeasureKind kHeight{
    .kind = StepKind::MeasureHeight,
    .slot = NameSlot::Height,
    .gives = {KindBit::TrueFalse},
    .creation = Creation::Named,
    .locksChoice = true,
    .listsOneResult = true,
    .adjusts = false,
    .nominalsWhenCreated = true,
};

constexpr std::string_view kHint = " (= 2";

/// A plane that was not fitted to points may have a position that does not lie in it.
CDPoint PointInPlane(const CItem& source) {
    // The plane is z = a*x + b*y + c, so x and y are kept and z is replaced. With a = 0.5, b = 0,
    // c = 1, a position (2, 3, 9) becomes (2, 3, 2).
    const CDPlane plane = PlaneOf(source);
    const CDPoint at = PointOf(source);
    return {at.x, at.y, plane.a * at.x + plane.b * at.y + plane.c};
}

/// Orders results from the best to the worst.
std::pair<bool, double> Badness(const CResult& result) {
    // Pairs compare by their first member, so a failed result with deviation 0.1 is worse than a
    // passed one with 0.4. Among equals in verdict the larger deviation counts, whatever its sign.
    return {!result.Passed(), std::abs(result.m_dDeviation)};
}

}  // namespace

CHeightMeasureFeature::CHeightMeasureFeature(CEngine& engine)
    : CDimensionBaseFeature(engine, kHeight) {}

// Teaching

TeachResult CHeightMeasureFeature::Teach(StepKind kind, int argument) {
    // The base class teaches first, so that the two strings set below stand whatever it has shown.
    const TeachResult answer = CDimensionBaseFeature::Teach(kind, argument);
    Engine().SetFeatureString(GetTeachString(GetItemName().append(kHint), TeachCount::Picks),
                              FeatureString::Title);
    Engine().SetFeatureString("", FeatureString::Picks);
    return answer;
}

MeasurePickRule CHeightMeasureFeature::NextPick(const Picks& picks) const {
    using enum KindBit;
    if (picks.Size() > 1)
        return {{}, Next::Finish, kHint};
    // A plane alone has no height, so a second pick is demanded.
    if (picks.Size() == 0 || picks.Is(0, {Plane}))
        return {{Point, Plane, Probe, PointBuffer}, Next::Pick, kHint};
    // PointResults measures a buffer from a plane or from its own fitted plane, hence no other
    // second pick.
    if (picks.Is(0, {PointBuffer}))
        return {{Plane}, Next::PickOrFinish, kHint};
    return {{Point, Plane, Probe}, Next::PickOrFinish, kHint};
}

std::vector<ResultRow> CHeightMeasureFeature::ResultRows(const CItem&, Origin) const {
    return {{GetTextEntry(EngineText::Height)}};
}

/// Heights differ by less than `SetNominal` tells apart.
void CHeightMeasureFeature::TakeNominals(CItem& item, bool) {
    for (CResult& result : item.m_arrResult)
        result.m_dNominal = result.m_dActual;
}

// Measuring

/// Null when neither of the two references is a buffer.
const CItem* CHeightMeasureFeature::BufferOf(const CItem& item) const {
    for (const CItem* source : {Source(item, 0), Source(item, 1)})
        if (source && source->Has(KindBit::PointBuffer))
            return source;
    return nullptr;
}

/// A single reference and a buffer are measured only while the program runs.
bool CHeightMeasureFeature::WaitsForRun(const CItem& item) const {
    // Two references without a buffer are measured in every mode.
    return Engine().GetMode() != WorkMode::Run && (item.m_arrName.size() == 1 || BufferOf(item));
}

std::optional<Readings> CHeightMeasureFeature::Measure(CItem& item, bool showMessages) {
    // Empty readings mean "not yet", unlike the nullopt of a failure; the stored height is left as
    // it was.
    if (WaitsForRun(item))
        return Readings{};
    const auto height = FindHeight(item, showMessages);
    if (!height)
        return std::nullopt;
    HeightStep{item}.SetHeight(*height);
    return Readings{*height};
}

std::optional<double> CHeightMeasureFeature::FindHeight(const CItem& item,
                                                        bool showMessages) const {
    if (item.m_arrName.empty())
        return std::nullopt;
    if (BufferOf(item)) {
        const auto results = PointResults(item, showMessages);
        if (results.empty())
            return std::nullopt;
        // The list must not be empty here, since the iterator is dereferenced. The height keeps
        // its sign, whereas HeightBetween gives absolute distances.
        return std::ranges::max_element(results, {}, Badness)->m_dActual;
    }
    if (item.m_arrName.size() > 1)
        return HeightBetween(*Source(item, 0), *Source(item, 1));

    CDPoint point = PointOf(*Source(item, 0));
    Engine().GetFrame(item.m_strRefName, point);
    return point.z;
}

double CHeightMeasureFeature::HeightBetween(const CItem& first, const CItem& second) const {
    // Swapping puts the plane first, so the recursion goes one level deep at most. Two points
    // differ by their z alone.
    if (!first.Has(KindBit::Plane))
        return second.Has(KindBit::Plane) ? HeightBetween(second, first)
                                          : std::abs(PointOf(first).z - PointOf(second).z);
    const CDPlane base = PlaneOf(first);
    if (!second.Has(KindBit::Plane))
        return std::abs(base.Distance(PointOf(second)));

    // With two planes the first is the base, and the points of the second are averaged. Absolute
    // values are taken before the mean: points at 1 and -1 give 1, not 0. A plane without points
    // is measured at one position within it.
    Spread heights;
    for (const CDPoint& point : GatherPoints(second))
        heights.Add(std::abs(base.Distance(point)));
    return heights.Mean().value_or(std::abs(base.Distance(PointInPlane(second))));
}

/// The signed distance of each point of the buffer from the other reference, or from the plane
/// through the points themselves. None without such a plane.
std::vector<CResult> CHeightMeasureFeature::PointResults(const CItem& item,
                                                         bool showMessages) const {
    const CItem* buffer = BufferOf(item);
    if (!buffer || item.m_arrResult.empty())
        return {};
    const auto points = GatherPoints(*buffer);

    CDPlane base;
    if (const CItem* other = Source(item, buffer == Source(item, 0) ? 1 : 0)) {
        if (!other->Has(KindBit::Plane))
            return {};
        base = PlaneOf(*other);
    } else if (!base.Fit(points)) {
        Fail(EngineText::PlaneFitFailed, showMessages);
        return {};
    }

    // The step's first result is the pattern for the tolerances of every point. The actual value
    // must be set before CalTolerance, because Badness later ranks by the verdict and the
    // deviation.
    std::vector<CResult> results(points.size(), item.m_arrResult.front());
    for (std::size_t i = 0; i < points.size(); ++i) {
        results[i].m_dActual = base.Distance(points[i]);
        Engine().CalTolerance(results[i]);
    }
    return results;
}

void CHeightMeasureFeature::ShowResult(CItem& item) {
    if (WaitsForRun(item))
        return;
    // Messages are off because Measure has its own chance to report a failed fit. Without a buffer
    // the list is empty.
    for (CResult& result : PointResults(item, false))
        Engine().AddResult(std::move(result));
    // A buffer on its own lists just its points; with a second reference the step's own result
    // follows them.
    if (item.m_arrName.size() > 1 || !BufferOf(item))
        CDimensionBaseFeature::ShowResult(item);
}

}  // namespace kep

/*
 * Lays a line through points within one projection plane, either by least squares or resting on
 * the points that stick out farthest on one side. The settings of a Line step choose the way. A
 * sitting line starts as the least-squares line through all the points and is then laid afresh
 * through two outermost points in each pass. Where no line can be laid at any stage the result is
 * empty, so it must be tested before use.
 */
#include "engine/features/fitted/line_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "devbase/util/constants.h"
#include "engine/engine.h"
#include "engine/features/fitted/line_step.h"

namespace kep {
namespace {

/// Tilting the line can bring other points outermost, so the search is repeated.
constexpr int kSittingPasses = 5;

// Distances count within the plane alone, so points that differ only in depth coincide. An empty
// span gives true without reaching front(), which is how empty input ends without a line.
bool AllCoincide(std::span<const CDPoint> points, ProjectionPlane plane) {
    return std::ranges::all_of(points, [&](const CDPoint& point) {
        const PlanePoint offset = (point - points.front()).In(plane);
        return std::hypot(offset.u, offset.v) < kNearZero;
    });
}

class SittingSearch {
public:
    SittingSearch(CEngine& engine, const Sitting& sitting) : m_engine(engine), m_sitting(sitting) {}

    double Along(const CDPoint& point) const {
        const PlanePoint p = point.In(m_sitting.plane);
        return AlongX() ? p.u : p.v;
    }

    /// The last of the points that stick out farthest; `rest` when none reaches the line.
    CDPoint Outermost(std::span<const CDPoint> points, const CDLine& line, CDPoint rest) const {
        // Starting from zero leaves out points on the inner side of the line. Protrusions of -0.2,
        // 0.1 and 0.1 select the third point.
        double farthest = 0;
        for (const CDPoint& point : points) {
            if (const double protrusion = Protrusion(point, line); protrusion >= farthest) {
                farthest = protrusion;
                rest = point;
            }
        }
        return rest;
    }

private:
    bool AlongX() const { return m_sitting.axis == LineAxis::X; }

    // The point is a copy because GetFrame changes it in place.
    double AcrossInFrame(CDPoint point) const {
        m_engine.GetFrame(m_sitting.frame, point);
        const PlanePoint p = point.In(m_sitting.plane);
        return AlongX() ? p.v : p.u;
    }

    // The line is evaluated at the point's own position along the axis, and only then do both go
    // into the frame, whose directions decide the sign. In an unturned frame with the low side
    // along X, a line at 2 and a point at 1.5 give 0.5, so the point sticks out.
    double Protrusion(const CDPoint& point, const CDLine& line) const {
        const double t = Along(point);
        CDPoint onLine = point;
        onLine.SetIn(m_sitting.plane,
                     AlongX() ? PlanePoint{t, line.GetY(t)} : PlanePoint{line.GetX(t), t});
        const double below = AcrossInFrame(onLine) - AcrossInFrame(point);
        return m_sitting.side == SittingSide::Low ? below : -below;
    }

    CEngine& m_engine;
    Sitting m_sitting;
};

}  // namespace

std::optional<FittedLine> FitBestLine(std::span<const CDPoint> points, ProjectionPlane plane) {
    CDLine line;
    if (AllCoincide(points, plane) || !line.Fit(points, plane))
        return std::nullopt;
    if (points.size() > 2)
        line.Straightness(points, plane);
    return FittedLine{line, Centroid(points)};
}

std::optional<FittedLine> FitSittingLine(CEngine& engine, std::vector<CDPoint> points,
                                         const Sitting& sitting) {
    const SittingSearch search{engine, sitting};
    // Sorting makes each half of the list one end of the line. It is stable because Outermost
    // picks the later of equal points, so their order matters.
    std::ranges::stable_sort(points, {}, [&](const CDPoint& p) { return search.Along(p); });
    std::optional<FittedLine> fitted = FitBestLine(points, sitting.plane);
    if (!fitted)
        return std::nullopt;

    const std::span<const CDPoint> all{points};
    // The fit above fails for fewer than two points, so front and back exist and neither half is
    // empty. Five points split into two and three.
    const std::size_t half = all.size() / 2;
    std::array rests{all.front(), all.back()};
    for (int pass = 0; pass < kSittingPasses; ++pass) {
        rests = {search.Outermost(all.first(half), fitted->line, rests[0]),
                 search.Outermost(all.subspan(half), fitted->line, rests[1])};
        fitted = FitBestLine(rests, sitting.plane);
        if (!fitted)
            return std::nullopt;
    }
    // The fits in the loop saw two points only, so the straightness of the whole set has to be
    // measured about the final line.
    fitted->line.Straightness(all, sitting.plane);
    return fitted;
}

std::optional<FittedLine> FitLineOf(const CFeature& handler, const CItem& item,
                                    std::vector<CDPoint> points) {
    const LineStep line{item};
    // A fitted line keeps its axis in the same state as the pair, so this means something only
    // together with JoinsTwoSources.
    const bool touchesCircle =
        line.Pair() == SourcePair::PointCircle || line.Pair() == SourcePair::TwoCircles;
    if (line.JoinsTwoSources() && touchesCircle) {
        std::array<CDPoint, 2> ends;
        return handler.GetTwoPoints(item, ends[0], ends[1]) ? FitBestLine(ends, line.Plane())
                                                            : std::nullopt;
    }
    // With fewer than four points, even a step set to sitting falls through to least squares.
    if (line.IsSitting() && line.PointCount() >= LineStep::kFewestSittingPoints)
        return FitSittingLine(handler.Engine(), std::move(points),
                              {line.Plane(), line.Axis(), line.Side(), line.FrameName()});
    return FitBestLine(points, line.Plane());
}

}  // namespace kep

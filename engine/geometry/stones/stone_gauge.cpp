/*
 * Measures the dimensions of a stone from outlines taken by the camera. Measure picks the routine
 * for the record's shape, which makes its camera runs, finds landmarks such as tips, corners and
 * side middles on the outline, fits lines or arcs there and stores distances and angles in the
 * values. Only a least-squares run stores its points in m_points, so it must come before any Ring,
 * arc or corner work. A Ring views those points without owning them, and a further least-squares
 * run would replace them beneath it. A routine that returns false may already have written some
 * values.
 */
#include "engine/geometry/stones/stone_gauge.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <utility>

#include "engine/geometry/circle.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {
namespace {

constexpr auto kXY = ProjectionPlane::XY;
constexpr double kPi = std::numbers::pi;
/// A nearest-point search takes only points closer than this, inches.
constexpr double kNearestStart = 1000.0;

/// The outline points as a closed ring: indices before 0 and past the end wrap round.
class Ring {
public:
    explicit Ring(std::span<const CDPoint> points) : m_points{points} {}

    int Size() const { return static_cast<int>(m_points.size()); }
    int Wrap(int i) const {
        const int n = Size();
        // The remainder of a negative index is negative, hence the second step: with n = 100, -1
        // first stays -1 and then becomes 99. The ring must not be empty here, since n is the
        // divisor.
        return ((i % n) + n) % n;
    }
    const CDPoint& At(int i) const { return m_points[static_cast<std::size_t>(Wrap(i))]; }

    /// `count` indices from `start` on, in either direction, `start` first.
    std::vector<int> Forward(int start, int count) const { return Walk(start, count, 1); }
    std::vector<int> Backward(int start, int count) const { return Walk(start, count, -1); }
    /// `half` points back from `at`, then `half` forward, `at` first each time.
    std::vector<int> Window(int at, int half) const {
        // `at` is in both halves, so the window has 2 * half entries: 10 with a half of 3 gives
        // 10, 9, 8, 10, 11, 12. The mean widths further down divide their sums by that same count.
        std::vector<int> window = Backward(at, half);
        const std::vector<int> ahead = Forward(at, half);
        window.insert(window.end(), ahead.begin(), ahead.end());
        return window;
    }
    std::vector<int> All() const { return Forward(0, Size()); }
    /// The indices from `first` up to but without `last`.
    std::vector<int> Between(int first, int last) const {
        // A `last` at or before `first` gives no indices rather than a walk round the end of the
        // ring, so callers need the two in rising order.
        return Forward(first, std::max(0, last - first));
    }

    std::vector<CDPoint> PointsOf(const std::vector<int>& indices) const {
        std::vector<CDPoint> points;
        points.reserve(indices.size());
        for (const int i : indices)
            points.push_back(At(i));
        return points;
    }

private:
    std::vector<int> Walk(int start, int count, int step) const {
        std::vector<int> indices;
        indices.reserve(static_cast<std::size_t>(std::max(count, 0)));
        for (int k = 0; k < count; ++k)
            indices.push_back(Wrap(start + step * k));
        return indices;
    }

    std::span<const CDPoint> m_points;
};

struct Found {
    int index = 0;
    double distance = 0;
};

/// The first of the points farthest by `distance`; none when every distance is 0.
template <class Distance>
std::optional<Found> Farthest(const Ring& ring, const std::vector<int>& indices,
                              Distance&& distance) {
    std::optional<Found> best;
    double most = 0;
    for (const int i : indices) {
        const double d = distance(ring.At(i));
        // The strict comparison keeps the first of equal points and passes over a distance that is
        // not a number.
        if (d > most) {
            most = d;
            best = Found{ring.Wrap(i), d};
        }
    }
    return best;
}

template <class Distance>
std::optional<Found> Nearest(const Ring& ring, const std::vector<int>& indices,
                             Distance&& distance) {
    std::optional<Found> best;
    double least = kNearestStart;
    for (const int i : indices) {
        const double d = distance(ring.At(i));
        if (d < least) {
            least = d;
            best = Found{ring.Wrap(i), d};
        }
    }
    return best;
}

auto FromPoint(const CDPoint& p) {
    return [p](const CDPoint& q) { return q.Distance(p, kXY); };
}

auto FromLine(const CDLine& line) {
    // The line is copied, so a function made before Parallel or Perpendicular changes the line
    // keeps to the old position. Each search below therefore makes a new one.
    return [line](const CDPoint& q) { return line.Distance(q); };
}

CDPoint Mean(std::span<const CDPoint> points) {
    CDPoint sum;
    for (const CDPoint& p : points) {
        sum.x += p.x;
        sum.y += p.y;
    }
    // An empty set would divide by 0; the callers first ask RunLeastSquares for at least 4 or 30
    // points.
    const double n = static_cast<double>(points.size());
    return {sum.x / n, sum.y / n, 0};
}

std::optional<CDLine> LineThrough(std::span<const CDPoint> points) {
    CDLine line;
    if (!line.Fit(points, kXY))
        return std::nullopt;
    return line;
}

std::optional<CDLine> LineThrough(const CDPoint& first, const CDPoint& second) {
    CDLine line;
    if (!line.Fit(first, second, kXY))
        return std::nullopt;
    return line;
}

/// The index half way round the ring from `at`.
int Opposite(int at, int n) {
    // For an index within the ring the result is within it too, with no wrapping: with n = 101, 10
    // gives 60, 60 gives 10 and 100 gives 50.
    return at < n / 2 ? at + n / 2 : at - n / 2;
}

/// The angle between two lines, 0 to pi/2.
double AcuteAngle(const CDLine& a, const CDLine& b) {
    // A line has no heading, so angles a half turn apart count as the same: 200 degrees become 20,
    // and 170 fold back to 10.
    double angle = std::fmod(std::abs(a.Angle(b)), kPi);
    if (angle > kPi / 2)
        angle = kPi - angle;
    return angle;
}

/// The side of an outline through the points about its middle, without the worst of them; with
/// the sum and the largest of their distances from `opposite`, when given.
struct SideFit {
    CDLine line;
    double sum = 0;
    double most = 0;
};

std::optional<SideFit> FitSide(const Ring& ring, int middle, int half, double trimPercent,
                               const CDLine* opposite) {
    std::vector<CDPoint> points = ring.PointsOf(ring.Window(middle, half));
    SideFit side;
    // The distances are summed over the whole window before the trimming, because callers divide
    // the sum by 2 * half and trimming shortens the list.
    if (opposite) {
        for (const CDPoint& p : points) {
            const double d = opposite->Distance(p);
            side.sum += d;
            side.most = std::max(side.most, d);
        }
    }
    if (!StoneGauge::TrimLineOutliers(points, trimPercent))
        return std::nullopt;
    const auto line = LineThrough(points);
    if (!line)
        return std::nullopt;
    side.line = *line;
    return side;
}

/// The middles of the two other sides, a quarter round from whichever of m0 and m1 lies in the
/// middle half of the ring.
std::pair<int, int> QuarterMiddles(int m0, int m1, int n) {
    // m1 must be the index opposite m0. With n = 100, m0 = 10 and m1 = 60 give base 60 and the
    // middles 35 and 85; m0 = 80 and m1 = 30 give base 30 and the middles 5 and 55. A base in the
    // middle half keeps both results inside the ring.
    int base = m0;
    if ((m0 < n / 2 && m0 < n / 4) || (m0 >= n / 2 && m1 >= n / 4))
        base = m1;
    return {base - n / 4, base + n / 4};
}

/// The first side of a four-sided outline, about the point nearest to `centre` of those farther
/// than `r0` from it, and the half-width of the windows on the long sides.
struct FirstSide {
    int middle = 0;
    int half = 0;
    SideFit side;
};

std::optional<FirstSide> FitFirstSide(const Ring& ring, const CDPoint& centre, double r0,
                                      double trimPercent) {
    // Nearest takes only distances below kNearestStart, so returning that value drops a point
    // within r0. Stray points inside the stone then cannot pose as its nearest side.
    const auto beyond = [&](const CDPoint& p) {
        const double d = p.Distance(centre, kXY);
        return d > r0 ? d : kNearestStart;
    };
    const auto m0 = Nearest(ring, ring.All(), beyond);
    // The window of 2 * g entries spans about a twelfth of the outline. As g must be at least 3,
    // an outline of fewer than 72 points is refused.
    const int g = ring.Size() / 24;
    if (!m0 || g <= 2)
        return std::nullopt;
    const auto side = FitSide(ring, m0->index, g, trimPercent, nullptr);
    if (!side)
        return std::nullopt;
    return FirstSide{m0->index, g, *side};
}

/// The side facing the first, with the mean width between them and the half-width of the
/// windows on the short sides, whose length is `across`.
struct OppositeSide {
    SideFit side;
    double width = 0;
    int half = 0;
};

std::optional<OppositeSide> FitOppositeSide(const Ring& ring, const FirstSide& first, int middle,
                                            double across, double trimPercent) {
    const auto side = FitSide(ring, middle, first.half, trimPercent, &first.side.line);
    if (!side)
        return std::nullopt;
    const double width = side->sum / (2 * first.half);
    // The half-width is scaled by the length of the side, so that the windows cover a like share
    // of long and short sides: a half of 10 on a side 0.2 long becomes 5 on one of 0.1.
    const int half = static_cast<int>(width * (first.half / across));
    if (half <= 2)
        return std::nullopt;
    return OppositeSide{*side, width, half};
}

void ChooseSize(StoneGauge::Outline& outline, double meanA, double meanB, double maxA, double maxB,
                bool useMaxima) {
    outline.width = meanA;
    outline.length = meanB;
    if (outline.length < outline.width)
        std::swap(outline.length, outline.width);
    // The maxima replace the means altogether and are put in order on their own.
    if (useMaxima) {
        outline.length = maxB > maxA ? maxB : maxA;
        outline.width = maxB > maxA ? maxA : maxB;
    }
}

}  // namespace

bool StoneGauge::TrimLineOutliers(std::vector<CDPoint>& points, double percent) {
    if (percent < 0.001)
        return true;
    const auto line = LineThrough(points);
    if (!line)
        return false;
    std::vector<double> distances;
    distances.reserve(points.size());
    for (const CDPoint& p : points)
        distances.push_back(line->Distance(p));
    std::vector<double> sorted = distances;
    std::ranges::sort(sorted);
    // With 24 points and 20 percent, keep is 19 (19.2 cut down) and the threshold is the twentieth
    // smallest distance. Points at the threshold pass too, so the loop also counts and stops at
    // keep. The points move forward within the same vector, in their old order, which works
    // because kept never passes i.
    const auto keep = static_cast<std::size_t>((1 - percent * 0.01) * points.size());
    if (keep >= points.size())
        return true;
    const double threshold = sorted[keep];
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size() && kept < keep; ++i) {
        if (distances[i] <= threshold)
            points[kept++] = points[i];
    }
    points.resize(kept);
    return true;
}

std::optional<OutlineRun> StoneGauge::Run(CircleFit fit) {
    auto run = m_camera.Run(fit);
    if (run && fit == CircleFit::LeastSquares)
        m_points = run->points;
    return run;
}

std::optional<OutlineRun> StoneGauge::RunLeastSquares(std::size_t atLeast) {
    auto run = Run(CircleFit::LeastSquares);
    // m_points already holds the new outline here, even when it has too few points and the caller
    // gets none.
    if (!run || run->points.size() < atLeast)
        return std::nullopt;
    return run;
}

std::optional<StoneGauge::Axis> StoneGauge::FitStoneAxis() {
    const auto outer = Run(CircleFit::Outer);
    if (!outer || outer->points.size() <= 1)
        return std::nullopt;
    Axis axis;
    axis.length = outer->diameter;
    auto line = LineThrough(outer->points);
    if (!line || !RunLeastSquares(1))
        return std::nullopt;
    const Ring ring{m_points};
    const int n = ring.Size();
    // The line through the outer fit's points serves as the long axis. The point farthest from it
    // lies on one flank; the line is then moved to that point, so that the farthest distance from
    // the moved line is the full width and not half of it.
    const auto s1 = Farthest(ring, ring.All(), FromLine(*line));
    if (!s1)
        return std::nullopt;
    line->Parallel(ring.At(s1->index));
    const auto s2 = Farthest(ring, ring.All(), FromLine(*line));
    if (!s2)
        return std::nullopt;
    axis.width = s2->distance;
    const CDPoint middle = Midpoint(ring.At(s1->index), ring.At(s2->index));
    const int half = n / 12;
    // The first tip is sought a quarter round from s2 and the second half round from the first.
    // With n = 120 and s2 at 20, start1 is 50 and its window covers 41 to 59; a tip found at 52
    // puts start2 at 112.
    const int start1 = n / 4 < s2->index ? s2->index - n / 4 : s2->index + n / 4;
    const auto t1 = Farthest(ring, ring.Window(start1, half), FromPoint(middle));
    if (!t1)
        return std::nullopt;
    const int start2 = n / 2 < t1->index ? t1->index - n / 2 : t1->index + n / 2;
    const auto t2 = Farthest(ring, ring.Window(start2, half), FromPoint(middle));
    if (!t2)
        return std::nullopt;
    axis.tip1 = t1->index;
    axis.tip2 = t2->index;
    return axis;
}

std::optional<double> StoneGauge::FitEndArcRadius(int at, int count) const {
    if (count <= 2 || m_points.empty())
        return std::nullopt;
    const Ring ring{m_points};
    std::vector<int> indices{ring.Wrap(at)};
    // The points are `at`, then count / 2 - 1 before it, then as many after it as are still
    // wanted. A count of 7 splits into 1, 2 and 4, so the total is right for odd counts too, with
    // more points ahead than behind.
    const std::vector<int> before = ring.Backward(at - 1, std::max(0, count / 2 - 1));
    indices.insert(indices.end(), before.begin(), before.end());
    const std::vector<int> after = ring.Forward(at + 1, count - static_cast<int>(indices.size()));
    indices.insert(indices.end(), after.begin(), after.end());
    CDCircle circle;
    if (!circle.Fit(ring.PointsOf(indices)))
        return std::nullopt;
    return circle.radius;
}

std::optional<StoneGauge::Outline> StoneGauge::FitStoneOutline(bool useMaxima) {
    constexpr double kTrim = 20;
    const auto inner = Run(CircleFit::Inner);
    if (!inner || !RunLeastSquares(4))
        return std::nullopt;
    const Ring ring{m_points};
    const int n = ring.Size();
    Outline outline;
    outline.centre = Mean(m_points);
    // 0.475 of the diameter is 95 percent of the inner circle's radius, which leaves a small
    // margin for outline points just inside that circle.
    const auto first = FitFirstSide(ring, outline.centre, 0.475 * inner->diameter, kTrim);
    if (!first)
        return std::nullopt;
    const int m0 = first->middle;
    const int m1 = Opposite(m0, n);
    const auto [m2, m3] = QuarterMiddles(m0, m1, n);
    const auto opposite =
        FitOppositeSide(ring, *first, m1, ring.At(m2).Distance(ring.At(m3), kXY), kTrim);
    if (!opposite)
        return std::nullopt;
    const int g2 = opposite->half;
    const auto side2 = FitSide(ring, m2, g2, kTrim, nullptr);
    if (!side2)
        return std::nullopt;
    // Side 2 has to be fitted first, because the length is measured from its line to the points of
    // side 3.
    const auto side3 = FitSide(ring, m3, g2, kTrim, &side2->line);
    if (!side3)
        return std::nullopt;
    // In both arrays 0 faces 1 and 2 faces 3. MeasureCushion sorts the middles as plain numbers,
    // so they must be indices within the ring.
    outline.middles = {m0, m1, ring.Wrap(m2), ring.Wrap(m3)};
    outline.sides = {first->side.line, opposite->side.line, side2->line, side3->line};
    ChooseSize(outline, opposite->width, side3->sum / (2 * g2), opposite->side.most, side3->most,
               useMaxima);
    return outline;
}

std::optional<StoneGauge::Outline> StoneGauge::FitEmeraldOutline(bool useMaxima) {
    constexpr double kTrim = 10;
    const auto inner = Run(CircleFit::Inner);
    if (!inner)
        return std::nullopt;
    const auto outer = Run(CircleFit::Outer);
    if (!outer || !RunLeastSquares(4))
        return std::nullopt;
    const Ring ring{m_points};
    const int n = ring.Size();
    Outline outline;
    outline.centre = outer->centre;
    const CDPoint c = outline.centre;
    const auto first = FitFirstSide(ring, c, 0.4 * inner->diameter, kTrim);
    if (!first)
        return std::nullopt;
    const int m0 = first->middle;
    const int g = first->half;
    // The half-way and quarter points are only starting guesses. Each middle is then searched for
    // over 6 * g points about its guess, roughly a quarter of the ring.
    const auto [q2, q3] = QuarterMiddles(m0, Opposite(m0, n), n);
    // The middles of the other sides lie straight across the centre from each other.
    const auto m1 = Nearest(ring, ring.Forward(Opposite(m0, n) - 3 * g, 6 * g), FromPoint(c));
    if (!m1)
        return std::nullopt;
    auto cross = LineThrough(ring.At(m0), ring.At(m1->index));
    if (!cross)
        return std::nullopt;
    // The line joining the two long sides is turned square, through the centre. The outline points
    // nearest to it then mark the middles of the two ends.
    cross->Perpendicular(c);
    const auto m2 = Nearest(ring, ring.Forward(q2 - 3 * g, 6 * g), FromLine(*cross));
    const auto m3 = Nearest(ring, ring.Forward(q3 - 3 * g, 6 * g), FromLine(*cross));
    if (!m2 || !m3)
        return std::nullopt;
    const auto opposite = FitOppositeSide(
        ring, *first, m1->index, ring.At(m2->index).Distance(ring.At(m3->index), kXY), kTrim);
    if (!opposite)
        return std::nullopt;
    const int g2 = opposite->half;
    // The ends are not fitted: each is a copy of the first side's line, turned square through the
    // middle of that end. The length is the mean distance from side2 to the window about m3, and
    // maxB the largest.
    CDLine side2 = first->side.line;
    side2.Perpendicular(ring.At(m2->index));
    double sum = 0, maxB = 0;
    for (const CDPoint& p : ring.PointsOf(ring.Window(m3->index, g2))) {
        sum += side2.Distance(p);
        maxB = std::max(maxB, side2.Distance(p));
    }
    CDLine side3 = first->side.line;
    side3.Perpendicular(ring.At(m3->index));
    outline.middles = {m0, m1->index, m2->index, m3->index};
    outline.sides = {first->side.line, opposite->side.line, side2, side3};
    ChooseSize(outline, opposite->width, sum / (2 * g2), opposite->side.most, maxB, useMaxima);
    return outline;
}

std::optional<StoneGauge::Corner> StoneGauge::MeasureCornerAngle(const CDLine& a,
                                                                 const CDLine& b) const {
    CDPoint corner;
    if (m_points.empty() || !corner.Intersect(a, b))
        return std::nullopt;
    const Ring ring{m_points};
    // The two sides meet in the sharp corner that the facet cuts off. The outline point nearest to
    // it is where the search for points of the facet starts.
    const auto k = Nearest(ring, ring.All(), FromPoint(corner));
    if (!k)
        return std::nullopt;
    const double reach = 10 * m_camera.PixelSizeX();
    std::vector<CDPoint> taken;
    const auto take = [&](const std::vector<int>& indices, std::size_t upTo) {
        for (const int i : indices) {
            if (taken.size() >= upTo)
                return;
            if (ring.At(i).Distance(corner, kXY) <= reach)
                taken.push_back(ring.At(i));
        }
    };
    // The limit counts every point taken so far. Two at most come from before k, and the second
    // call fills up to four, so it may take three when the first found one. The point at k joins
    // whatever its distance, which makes five at most.
    take(ring.Backward(k->index - 1, 4), 2);
    take(ring.Forward(k->index + 1, 4), 4);
    taken.push_back(ring.At(k->index));
    const auto line = LineThrough(taken);
    if (!line)
        return std::nullopt;
    // The angle is the one to `a`, not to `b`, so callers must mind the order in which they pass
    // the sides.
    return Corner{*line, AcuteAngle(*line, a)};
}

bool StoneGauge::Measure(const CStone& record, StoneValues& values) {
    // The shape is a stored number. One that has no case gives false and leaves the values
    // untouched.
    switch (static_cast<StoneShape>(record.m_shape)) {
    case StoneShape::Round: return MeasureRound(values);
    case StoneShape::Pear: return MeasurePear(record, values);
    case StoneShape::Marquise: return MeasureMarquise(record, values);
    case StoneShape::Square: return MeasureSquare(values);
    case StoneShape::Heart: return MeasureHeart(record, values);
    case StoneShape::Oval: return MeasureOval(values);
    case StoneShape::EmeraldCut: return MeasureEmeraldCut(values);
    case StoneShape::Cushion: return MeasureCushion(values);
    case StoneShape::Trillion: return MeasureTrillion(values);
    }
    return false;
}

bool StoneGauge::MeasureRound(StoneValues& values) {
    constexpr CircleFit kFits[] = {CircleFit::Inner, CircleFit::Outer, CircleFit::LeastSquares};
    // Each slot needs a camera run of its own, and a run that fails leaves the slots before it
    // filled.
    for (std::size_t slot = 0; slot < std::size(kFits); ++slot) {
        const auto run = Run(kFits[slot]);
        if (!run)
            return false;
        values[slot] = run->diameter;
    }
    return true;
}

bool StoneGauge::MeasurePear(const CStone& record, StoneValues& values) {
    const auto axis = FitStoneAxis();
    if (!axis)
        return false;
    values[0] = axis->length;
    values[1] = axis->width;
    // An end that gives no arc counts as the rounder one.
    const double r1 = FitEndArcRadius(axis->tip1, record.m_arcPoints).value_or(0);
    const double r2 = FitEndArcRadius(axis->tip2, record.m_arcPoints).value_or(0);
    values[2] = r1 < r2 ? r1 : r2;
    return true;
}

bool StoneGauge::MeasureMarquise(const CStone& record, StoneValues& values) {
    const auto axis = FitStoneAxis();
    if (!axis)
        return false;
    values[0] = axis->length;
    values[1] = axis->width;
    // An end without an arc is recorded as 0 and does not fail the measurement.
    values[2] = FitEndArcRadius(axis->tip1, record.m_arcPoints).value_or(0);
    values[3] = FitEndArcRadius(axis->tip2, record.m_arcPoints).value_or(0);
    return true;
}

bool StoneGauge::MeasureSquare(StoneValues& values) {
    const auto outline = FitStoneOutline(false);
    if (!outline)
        return false;
    values[0] = outline->length;
    values[1] = outline->width;
    return true;
}

bool StoneGauge::MeasureOval(StoneValues& values) {
    const auto axis = FitStoneAxis();
    if (!axis)
        return false;
    values[0] = axis->length;
    values[1] = axis->width;
    return true;
}

/// What a heart's values hold.
enum HeartValue : std::size_t {
    kHeartWidth = 0,         ///< across the axis from the tip to the cleft
    kHeartHeight = 1,        ///< from the line of the shoulders to the farthest point
    kHeartCentreOffset = 2,  ///< of the inner circle's centre from the line of cleft and centre
    kHeartCleftToTip = 3,
    kHeartTipRadius = 4,
    kHeartLobeAngle = 5,  ///< between the two lobes, seen from the outer circle's centre
};

bool StoneGauge::MeasureHeart(const CStone& record, StoneValues& values) {
    const auto inner = Run(CircleFit::Inner);
    // The outer run is skipped when the inner one failed, so the test of `outer` below covers
    // both.
    const auto outer = inner ? Run(CircleFit::Outer) : std::nullopt;
    if (!outer || !RunLeastSquares(1))
        return false;
    const CDPoint ci = inner->centre;
    const CDPoint co = outer->centre;
    const Ring ring{m_points};
    const int n = ring.Size();
    const int q = n / 8;
    const auto tip = Farthest(ring, ring.All(), FromPoint(co));
    if (!tip)
        return false;
    int t = tip->index;
    const int w0 = Opposite(t, n);
    // Three eighths of the ring each way leave out an eighth on either side of the tip, so the tip
    // is not found again as a lobe. With n = 400 and the tip at 30, w0 is 230 and the searches
    // cover 230 to 379 and 230 down to 81.
    const auto lobe1 = Farthest(ring, ring.Forward(w0, 3 * q), FromPoint(co));
    const auto lobe2 = Farthest(ring, ring.Backward(w0, 3 * q), FromPoint(co));
    if (!lobe1 || !lobe2)
        return false;
    int l1 = lobe1->index, l2 = lobe2->index;
    // The sharpest of the three ends is the tip. An end without an arc is taken as blunt.
    const auto radius = [&](int at) { return FitEndArcRadius(at, q).value_or(kNearestStart); };
    const double rT = radius(t), r1 = radius(l1), r2 = radius(l2);
    // Swapping keeps all three ends in use: the former tip becomes the lobe that it changes places
    // with. A tie for the smallest radius leaves the tip as it was. The opposite index has to be
    // worked out again afterwards, since t may have moved.
    if (r1 < rT && r1 < r2)
        std::swap(t, l1);
    else if (r2 < rT && r2 < r1)
        std::swap(t, l2);

    const int v0 = Opposite(t, n);
    // The cleft is where the outline comes closest to the inner circle's centre, looked for within
    // an eighth of the ring on either side of the point facing the tip.
    std::vector<int> around = ring.Forward(v0, q);
    const std::vector<int> back = ring.Backward(v0, q);
    around.insert(around.end(), back.begin(), back.end());
    const auto cleft = Nearest(ring, around, FromPoint(ci));
    if (!cleft)
        return false;
    const int k = cleft->index;

    auto axis = LineThrough(ring.At(t), ring.At(k));
    if (!axis)
        return false;
    const auto side = Farthest(ring, ring.All(), FromLine(*axis));
    if (!side)
        return false;
    axis->Parallel(ring.At(side->index));
    const auto across = Farthest(ring, ring.All(), FromLine(*axis));
    if (!across)
        return false;
    values[kHeartWidth] = across->distance;

    const auto lobes = LineThrough(ring.At(l1), ring.At(l2));
    if (!lobes)
        return false;
    // With a lobe on either side of the cleft, at most one of the two stretches crosses the end of
    // the ring, and its plain difference counts the long way round. With n = 400, k = 5, l1 = 365
    // and l2 = 55 the differences are 360 and 50, and the smaller one is used for both sides.
    const int h = std::min(std::abs(l1 - k), std::abs(l2 - k));
    const auto p1 = Farthest(ring, ring.Backward(k, h), FromLine(*lobes));
    const auto p2 = Farthest(ring, ring.Forward(k, h), FromLine(*lobes));
    if (!p1 || !p2)
        return false;
    const auto shoulders = LineThrough(ring.At(p1->index), ring.At(p2->index));
    if (!shoulders)
        return false;
    const auto height = Farthest(ring, ring.All(), FromLine(*shoulders));
    if (!height)
        return false;
    values[kHeartHeight] = height->distance;

    const auto centreLine = LineThrough(ring.At(k), co);
    if (!centreLine)
        return false;
    values[kHeartCentreOffset] = centreLine->Distance(ci);
    values[kHeartCleftToTip] = ring.At(k).Distance(ring.At(t), kXY);
    // This radius uses the record's own number of points, while the choice of the tip used an
    // eighth of the outline, so the two can differ.
    values[kHeartTipRadius] = FitEndArcRadius(t, record.m_arcPoints).value_or(0);
    const auto direction = [&](int at) {
        return std::atan2(ring.At(at).y - co.y, ring.At(at).x - co.x);
    };
    // The difference of two atan2 results can be negative or more than a half turn. 20 less 150
    // degrees is -130, which becomes 230 and then 130; 170 less -160 is 330, which becomes 30.
    double lobeAngle = direction(l1) - direction(l2);
    if (lobeAngle < 0)
        lobeAngle += 2 * kPi;
    if (lobeAngle > kPi)
        lobeAngle = 2 * kPi - lobeAngle;
    values[kHeartLobeAngle] = lobeAngle;
    return true;
}

bool StoneGauge::MeasureEmeraldCut(StoneValues& values) {
    const auto outline = FitEmeraldOutline(false);
    if (!outline)
        return false;
    values[0] = outline->length;
    values[1] = outline->width;
    const auto& [s0, s1, s2, s3] = outline->sides;
    // Each pair is two adjoining sides, and the angle is taken to the first of them. The pair of
    // s0 and s2 must stay last, because the facet length below is worked from the line left in
    // `last` and those two sides.
    const std::pair<const CDLine*, const CDLine*> kCorners[] = {
        {&s0, &s3}, {&s2, &s1}, {&s1, &s3}, {&s0, &s2}};
    std::array<double, 4> angles{};
    std::optional<Corner> last;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        last = MeasureCornerAngle(*kCorners[i].first, *kCorners[i].second);
        if (!last)
            return false;
        angles[i] = last->angle;
    }
    std::ranges::sort(angles);
    // Averaging the middle two drops the smallest and the largest, so one badly read corner does
    // not spoil the result: 40, 44, 46 and 60 degrees give 45.
    values[3] = (angles[1] + angles[2]) / 2;
    CDPoint q1, q2;
    if (!q1.Intersect(last->line, s0) || !q2.Intersect(last->line, s2))
        return false;
    const double facet = q1.Distance(q2, kXY);
    // Each facet shortens the long side by its length times the cosine of its angle. A length of
    // 0.3 with facets of 0.05 at 45 degrees leaves about 0.229.
    const double straight = outline->length - 2 * facet * std::cos(values[3]);
    // How far the two long sides run apart over the straight length: slopes of 0.01 and 0 over 0.2
    // give 0.002. For nearly upright sides the two arctangents can differ by almost pi, which does
    // no harm because the tangent repeats every pi.
    values[2] = std::abs(std::tan(std::atan(s0.GetSlope()) - std::atan(s1.GetSlope())) * straight);
    return true;
}

bool StoneGauge::MeasureCushion(StoneValues& values) {
    const auto outline = FitStoneOutline(true);
    if (!outline)
        return false;
    values[0] = outline->length;
    values[1] = outline->width;
    std::array<int, 4> k = outline->middles;
    // In rising order, each neighbouring pair of middles encloses one corner, the point farthest
    // from the centre. Three corners are enough for two adjoining sides, and the fourth, which
    // would lie across the end of the ring, is not looked for.
    std::ranges::sort(k);
    const Ring ring{m_points};
    std::array<int, 3> corners{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto corner =
            Farthest(ring, ring.Between(k[i], k[i + 1]), FromPoint(outline->centre));
        if (!corner)
            return false;
        corners[i] = corner->index;
    }
    // The bow of a side: how far its outline stands off the line between its corners.
    const auto bow = [&](int from, int to) -> std::optional<double> {
        const auto chord = LineThrough(ring.At(from), ring.At(to));
        if (!chord)
            return std::nullopt;
        if (from >= to)
            return 0.0;
        const auto most = Farthest(ring, ring.Between(from, to), FromLine(*chord));
        // No farthest point means that every distance is 0, so a side that is exactly straight has
        // a bow of 0 and does not fail.
        return most ? most->distance : 0.0;
    };
    // The corners rise with their index, so neither stretch wraps. The first bow belongs to the
    // side whose middle is k[1] and the second to the one at k[2]; which of them is a long side
    // depends on where the outline starts.
    const auto bow1 = bow(corners[0], corners[1]);
    const auto bow2 = bow(corners[1], corners[2]);
    if (!bow1 || !bow2)
        return false;
    values[2] = *bow1;
    values[3] = *bow2;
    return true;
}

bool StoneGauge::MeasureTrillion(StoneValues& values) {
    if (!Run(CircleFit::Outer) || !RunLeastSquares(30))
        return false;
    const Ring ring{m_points};
    const int n = ring.Size();
    const CDPoint middle = Mean(m_points);
    const auto first = Farthest(ring, ring.All(), FromPoint(middle));
    if (!first)
        return false;
    const int c0 = first->index;
    const int t = n / 3;
    // The other two corners are expected a third of the ring away, on whichever sides avoid
    // running off its ends. With n = 300, a first corner at 50 gives 150 and 250, one at 150 gives
    // 50 and 250, and one at 250 gives 150 and 50.
    int g1 = c0 - t, g2 = c0 + t;
    if (c0 < t) {
        g1 = c0 + t;
        g2 = c0 + 2 * t;
    } else if (2 * t < c0) {
        g2 = c0 - 2 * t;
    }
    const int h = n / 12;
    const auto second = Farthest(ring, ring.Window(g1, h), FromPoint(middle));
    const auto third = Farthest(ring, ring.Window(g2, h), FromPoint(middle));
    if (!second || !third)
        return false;
    const std::array<int, 3> c{c0, second->index, third->index};
    for (std::size_t i = 0; i < c.size(); ++i) {
        const int corner = c[i];
        // The side facing a corner is the chord between the other two, taken from the array with
        // wrapping subscripts: corner 2 faces the chord from 0 to 1.
        auto side = LineThrough(ring.At(c[(i + 1) % 3]), ring.At(c[(i + 2) % 3]));
        if (!side)
            return false;
        const int across = n / 2 < corner ? corner - n / 2 : corner + n / 2;
        const auto bulge = Farthest(ring, ring.Window(across, h), FromLine(*side));
        if (!bulge)
            return false;
        // The bulge has to be stored before the chord is moved out to it. The height is then
        // measured from the moved line and includes the bulge: a corner 0.20 from the chord with a
        // bulge of 0.02 gives 0.22. Heights fill slots 0 to 2 and bulges 3 to 5, in the same order
        // of corners.
        values[3 + i] = bulge->distance;
        side->Parallel(ring.At(bulge->index));
        values[i] = side->Distance(ring.At(corner));
    }
    return true;
}

}  // namespace kep

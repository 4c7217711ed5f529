// The strongest edge point, the dominant line and the width of a trace.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <ranges>

#include "grx/api/measurement.h"
#include "grx/core/numerics.h"
#include "grx/core/tool.h"
#include "grx/imaging/gradient.h"

using namespace kep;
using namespace kep::grx;

namespace {

/// The votes of the strongest tenth of the edge points for every line through them.
class Hough {
public:
    struct Cell {
        int angle;
        int distance;
    };

    Hough(const Plane& edges, const GRX_ROI& area) : m_area{area} {
        RequireRoom(area, 5, 5);
        m_reach = static_cast<float>(std::hypot(Width(area), Height(area)));
        m_votes = {Truncate(m_reach), kAngles};
        m_step = 2 * m_reach / static_cast<float>(m_votes.Width() - 1);

        m_points = EdgePoints(edges);
        m_voters = static_cast<float>(m_points.size());
        for (int angle = 0; angle < kAngles; ++angle) {
            const float cos = std::cos(Theta(angle));
            const float sin = std::sin(Theta(angle));
            for (const auto& [x, y, strength] : m_points) {
                const int distance = Truncate((x * cos + y * sin + m_reach) / m_step) + 1;
                ++m_votes[angle][std::clamp(distance, 0, m_votes.Width() - 1)];
            }
        }
    }

    Cell Peak() const {
        const auto votes = m_votes.Values();
        const auto index = static_cast<int>(std::ranges::max_element(votes) - votes.begin());
        return {index / m_votes.Width(), index % m_votes.Width()};
    }

    /// The best line parallel to `first` and more than `apart` distance bins from it.
    Cell Parallel(Cell first, int apart) const {
        std::optional<Cell> best;
        for (Cell cell{first.angle, 0}; cell.distance < m_votes.Width(); ++cell.distance) {
            if (std::abs(cell.distance - first.distance) > apart &&
                (!best || Score(cell) > Score(*best)))
                best = cell;
        }
        return best.value_or(first);
    }

    GRX_LINE Line(Cell cell) const {
        const float theta = Theta(cell.angle);
        return {-m_reach + cell.distance * m_step + m_area.left * std::cos(theta) +
                    m_area.bottom * std::sin(theta),
                theta};
    }

    /// The line fitted across the edge points near the cell's line, each weighed by its
    /// strength, then fitted again to the points near the last fit, four times in all: the vote
    /// finds the edge, and the fit places it finer than cells of 0.5 degrees and about 2 px can.
    /// The cell's own line when no edge point is near.
    GRX_LINE Fitted(Cell cell) const {
        std::optional<GRX_LINE> fit =
            GRX_LINE{-m_reach + (cell.distance - 0.5F) * m_step, Theta(cell.angle)};
        for (int pass = 0; pass < kFitPasses && fit; ++pass)
            fit = FitNear(*fit);
        if (!fit)
            return Line(cell);
        const float cos = std::cos(fit->theta);
        const float sin = std::sin(fit->theta);
        return {fit->rho + m_area.left * cos + m_area.bottom * sin, fit->theta};
    }

    float Score(Cell cell) const {
        return m_voters > 0 ? m_votes[cell.angle][cell.distance] / m_voters : 0;
    }

private:
    struct EdgePoint {
        int x;
        int y;
        float strength;
    };

    static constexpr int kAngles = 360;
    static constexpr int kFitPasses = 4;
    static constexpr double kFitReach = 2.5;  ///< cells either side of the line fitted
    static constexpr double kBandGap = 1.5;   ///< px across between two edges' points
    static float Theta(int angle) { return (angle - kAngles / 2) * kPi / kAngles; }

    /// The edge through the points within two cells and a half of `line`, in the ROI's
    /// coordinates; its normal keeps to the search's -90 to +90 degrees. Across the line those
    /// points fall into bands parted by gaps wider than a pixel and a half: both edges of a line
    /// a few pixels wide lie within that reach, and its rim may cut into a next edge. The edge is
    /// the band nearest `line`; its direction is the one in which every band lying wholly inside
    /// spreads least about its own middle, so that two edges cut off at different places along
    /// them cannot turn it. The edges of a line too narrow to part fall into one band: it is
    /// taken over the stretch that its points on both sides of it share, for the same reason.
    std::optional<GRX_LINE> FitNear(GRX_LINE line) const {
        const double cos = std::cos(line.theta);
        const double sin = std::sin(line.theta);
        const double reach = kFitReach * m_step;
        std::vector<std::pair<double, EdgePoint>> near;
        for (const EdgePoint& p : m_points) {
            const double across = p.x * cos + p.y * sin - line.rho;
            if (std::abs(across) <= reach)
                near.emplace_back(across, p);
        }
        std::ranges::sort(near, {}, &std::pair<double, EdgePoint>::first);

        Spread pooled;
        std::optional<Spread> edge;
        double edgeOffset = HUGE_VAL;
        for (auto first = near.begin(); first != near.end();) {
            auto last = first + 1;
            while (last != near.end() && last->first - (last - 1)->first <= kBandGap)
                ++last;
            std::vector<EdgePoint> band;
            for (auto it = first; it != last; ++it)
                band.push_back(it->second);
            const double low = first->first;
            const double high = (last - 1)->first;
            const bool whole = low > kBandGap - reach && high < reach - kBandGap;
            const double offset = low > 0 ? low : high < 0 ? -high : 0;
            if (const std::optional<Spread> spread = SharedStretch(band)) {
                if (offset < edgeOffset) {
                    edgeOffset = offset;
                    edge = spread;
                }
                if (whole)
                    pooled += *spread;
            }
            first = last;
        }
        if (!edge)
            return std::nullopt;
        if (pooled.total <= 0)
            pooled = *edge;
        const double normal = pooled.Normal();
        return GRX_LINE{
            static_cast<float>(edge->meanX * std::cos(normal) + edge->meanY * std::sin(normal)),
            static_cast<float>(normal)};
    }

    /// How points weighed by their strength spread about their weighted middle.
    struct Spread {
        double total = 0;
        double meanX = 0;
        double meanY = 0;
        double xx = 0;
        double yy = 0;
        double xy = 0;

        static std::optional<Spread> Of(const std::vector<EdgePoint>& points) {
            Spread s;
            for (const auto& p : points) {
                s.total += p.strength;
                s.meanX += p.strength * p.x;
                s.meanY += p.strength * p.y;
            }
            if (s.total <= 0)
                return std::nullopt;
            s.meanX /= s.total;
            s.meanY /= s.total;
            for (const auto& p : points) {
                s.xx += p.strength * (p.x - s.meanX) * (p.x - s.meanX);
                s.yy += p.strength * (p.y - s.meanY) * (p.y - s.meanY);
                s.xy += p.strength * (p.x - s.meanX) * (p.y - s.meanY);
            }
            return s;
        }

        /// Adds another set's spread about its own middle; the middle stays this one's.
        Spread& operator+=(const Spread& other) {
            if (total <= 0) {
                *this = other;
                return *this;
            }
            total += other.total;
            xx += other.xx;
            yy += other.yy;
            xy += other.xy;
            return *this;
        }

        /// The direction in which the points spread least.
        double Normal() const {
            double normal = 0.5 * std::atan2(-2 * xy, yy - xx);
            if (normal >= std::numbers::pi / 2)
                normal -= std::numbers::pi;
            return normal;
        }
    };

    /// The spread of `band` over the stretch along it that its points on both sides of its own
    /// line share.
    static std::optional<Spread> SharedStretch(std::vector<EdgePoint> band) {
        const std::optional<Spread> whole = Spread::Of(band);
        if (!whole)
            return std::nullopt;
        const double normal = whole->Normal();
        const double cos = std::cos(normal);
        const double sin = std::sin(normal);
        const auto above = [&](const EdgePoint& p) {
            return (p.x - whole->meanX) * cos + (p.y - whole->meanY) * sin >= 0;
        };
        const auto along = [&](const EdgePoint& p) { return p.y * cos - p.x * sin; };
        double from[2] = {HUGE_VAL, HUGE_VAL};
        double to[2] = {-HUGE_VAL, -HUGE_VAL};
        for (const EdgePoint& p : band) {
            const int side = above(p) ? 1 : 0;
            from[side] = std::min(from[side], along(p));
            to[side] = std::max(to[side], along(p));
        }
        const double start = std::max(from[0], from[1]);
        const double end = std::min(to[0], to[1]);
        std::erase_if(band, [&](const EdgePoint& p) { return along(p) < start || along(p) > end; });
        const std::optional<Spread> shared = Spread::Of(band);
        return shared ? shared : whole;
    }

    std::vector<EdgePoint> EdgePoints(const Plane& edges) const {
        std::vector<float> strengths;
        Scan(m_area, [&](int x, int y) { strengths.push_back(edges[y][x]); });
        const auto decile = strengths.begin() + Truncate(0.9 * strengths.size());
        std::ranges::nth_element(strengths, decile);
        const float threshold = std::max(*decile, 0.1F * Largest(edges, m_area));
        std::vector<EdgePoint> points;
        Scan(m_area, [&](int x, int y) {
            if (edges[y][x] >= threshold)
                points.push_back({x - m_area.left, y - m_area.bottom, edges[y][x]});
        });
        return points;
    }

    GRX_ROI m_area;
    float m_reach;
    float m_step;
    float m_voters;
    std::vector<EdgePoint> m_points;
    Grid<int> m_votes;
};

struct Edges : Tool<Edges, &GRX_IMAGE::measurement, GRX_NO_MEASUREMENT_STATE> {
    const Plane& Strengths(const GRX_IMAGE& image) {
        if (strengths.Values().empty())
            strengths = Plane{image};
        return strengths;
    }

    Plane strengths;
    int useMinimumWidth = 0;
    float minimumWidth = 0;
};

float PeakOffset(float before, float at, float after) {
    const float offset = Vertex({-1, before}, {0, at}, {1, after}).value_or(0);
    return std::abs(offset) <= 1 ? offset : 0;
}

GRX_POINT StrongestPoint(const Plane& e, const GRX_ROI& area) {
    RequireRoom(area, 1, 1);
    Point best{area.left, area.bottom};
    Scan(area, [&](int x, int y) {
        if (e[y][x] > e[best.y][best.x])
            best = {x, y};
    });
    const auto [x, y] = best;
    return {
        x + (x > area.left && x < area.right ? PeakOffset(e[y][x - 1], e[y][x], e[y][x + 1]) : 0),
        y + (y > area.bottom && y < area.top ? PeakOffset(e[y - 1][x], e[y][x], e[y + 1][x]) : 0)};
}

void DrawLines(GRX_IMAGE& image, const GRX_ROI& area, std::initializer_list<GRX_LINE> lines) {
    Painter painter{image};
    for (const auto& [rho, theta] : lines) {
        const double cos = std::cos(theta);
        const double sin = std::sin(theta);
        std::vector<Point> points;
        const auto add = [&](int x, int y) {
            if (Contains(area, x, y))
                points.push_back(painter.At(x, y));
        };
        if (std::abs(sin) >= std::abs(cos)) {
            for (int x = area.left; x <= area.right; ++x)
                add(x, Truncate((rho - x * cos) / sin));
        } else {
            for (int y = area.bottom; y <= area.top; ++y)
                add(Truncate((rho - y * sin) / cos), y);
        }
        painter->Polyline(points);
    }
}

int DrawInRoi(GRX_IMAGE* source, GRX_IMAGE* destination, int copy,
              std::initializer_list<GRX_LINE> lines) {
    return Edges::Do(source, [&](Edges& s) {
        DrawLines(Target(*source, destination, copy), s.Roi(*source), lines);
    });
}

void Tell(float* where, float value) {
    if (where)
        *where = value;
}

}  // namespace

GRX_DEFINE_TOOL(Measurement, Edges)

int GRX_MeasurementEdgeDetect(GRX_IMAGE* image, int channel, int gradientOperator) {
    return Edges::Do(image, [&](Edges& s) {
        const GRX_OPERATOR gradient = Operator(gradientOperator);
        s.strengths = GradientMagnitudes(*image, Channel(channel), gradient, s.Roi(*image));
    });
}

GRX_POINT GRX_MeasurementFindPoint(GRX_IMAGE* image, int* error) {
    return Edges::Get(image, error, [&](Edges& s) {
        return ConvertY(*image, StrongestPoint(s.Strengths(*image), s.Roi(*image)));
    });
}

GRX_LINE GRX_MeasurementFindLine(GRX_IMAGE* image, float* score, int* error) {
    Tell(score, 0);
    return Edges::Get(image, error, [&](Edges& s) {
        const Hough hough{s.Strengths(*image), s.Roi(*image)};
        const Hough::Cell peak = hough.Peak();
        Tell(score, hough.Score(peak));
        return hough.Fitted(peak);
    });
}

float GRX_MeasurementTraceWidth(GRX_IMAGE* image, GRX_TRACE* trace, float* score, int* error) {
    Tell(score, 0);
    return Edges::Get(image, error, [&](Edges& s) {
        const Hough hough{s.Strengths(*image), s.Roi(*image)};
        const float pixel = MeanPixelSize(*image);
        const bool limited = s.useMinimumWidth == 1 && std::abs(pixel) >= kTiny;
        const Hough::Cell first = hough.Peak();
        const Hough::Cell second =
            hough.Parallel(first, limited ? Truncate(std::ceil(s.minimumWidth / pixel)) : 0);
        Deref(trace) = {hough.Line(first), hough.Line(second)};
        Tell(score, hough.Score(first) + hough.Score(second));
        return std::abs(trace->second.rho - trace->first.rho) * pixel;
    });
}

int GRX_MeasurementSetTraceWidthCalculationParameters(GRX_IMAGE* image, float minimumWidth) {
    return Edges::Do(image, [&](Edges& s) {
        Require(minimumWidth > 0, GRX_OUT_OF_RANGE);
        s.minimumWidth = minimumWidth;
        s.useMinimumWidth = 1;
    });
}

int GRX_MeasurementGetTraceWidthCalculationParameters(GRX_IMAGE* image, float* minimumWidth) {
    Tell(minimumWidth, 0);
    return Edges::Do(image, [&](Edges& s) { Deref(minimumWidth) = s.minimumWidth; });
}

int GRX_MeasurementSetMinimumTraceWidthFlag(GRX_IMAGE* image, int flag) {
    return Edges::Do(image, [&](Edges& s) {
        Require(flag == 0 || flag == 1, GRX_OUT_OF_RANGE);
        s.useMinimumWidth = flag;
    });
}

int GRX_MeasurementGetMinimumTraceWidthFlag(GRX_IMAGE* image, int* error) {
    return Edges::Get(image, error, &Edges::useMinimumWidth);
}

int GRX_MeasurementDrawLineBoundedByROI(GRX_IMAGE* image, GRX_LINE line) {
    return DrawInRoi(image, image, 0, {line});
}

int GRX_MeasurementDrawLineBoundedByROIIndirect(GRX_IMAGE* source, GRX_IMAGE* destination,
                                                GRX_LINE line, int copy) {
    return DrawInRoi(source, destination, copy, {line});
}

int GRX_MeasurementDrawTrace(GRX_IMAGE* image, GRX_TRACE trace) {
    return DrawInRoi(image, image, 0, {trace.first, trace.second});
}

int GRX_MeasurementDrawTraceIndirect(GRX_IMAGE* source, GRX_IMAGE* destination, GRX_TRACE trace,
                                     int copy) {
    return DrawInRoi(source, destination, copy, {trace.first, trace.second});
}

int GRX_MeasurementDrawLineAcrossEntireImage(GRX_IMAGE* image, GRX_LINE line) {
    return Run([&] { DrawLines(Image(image), Whole(Image(image)), {line}); });
}

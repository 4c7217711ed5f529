/*
 * Expresses each kind of target as a function that scores one place, so that teaching and
 * searching are written once for all of them. TeachScore stores the score at the record's
 * position; SearchBest derives its bar from that stored value and replaces it on success, so
 * teaching has to come first. FindTarget needs no teaching: it scores a whole grid into a ScoreMap
 * and picks the peaks relative to the best. Both kinds of search take their places from
 * PlacesWithin, which reads the rectangle set by SetSearchRect.
 */
#include "engine/tools/finders/region/target_finder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace kep {
namespace {

constexpr double kSimulatedScore = 100.0;
constexpr int kBallMargin = 5;
constexpr std::size_t kMostTargets = 400;

/// Scores in whole numbers, one cell for every two by two pixels of the image.
class ScoreMap {
public:
    static constexpr int kCellSize = 2;

    // Rounding up gives an odd last column or row its own cell: a width of 5 makes 3 cells, and
    // pixel 4 falls in cell 2.
    explicit ScoreMap(Size image)
        : m_cells{Rect::Of({(image.width + 1) / kCellSize, (image.height + 1) / kCellSize})},
          m_scores(static_cast<std::size_t>(m_cells.Width()) * m_cells.Height()) {}

    const Rect& Cells() const { return m_cells; }

    void Set(Point pixel, double score) {
        // Negative scores become 0, so bright targets leave no trace in the map.
        const int whole = std::max(TruncateToPixel(score), 0);
        m_scores[IndexOf({pixel.x / kCellSize, pixel.y / kCellSize})] = whole;
        m_best = std::max(m_best, whole);
    }

    /// 0 for what scores less than half of the best.
    int At(Point cell) const {
        const int score = m_scores[IndexOf(cell)];
        return score < m_best / 2 ? 0 : score;
    }

    /// The pixel of the best cell in a square block, the first of equals.
    Point BestPixel(Point corner, int side) const {
        // A side of 0 gives an empty block, and the corner itself is the answer; the corner must
        // therefore be a cell of the map.
        const Rect block = Rect::At(corner, {side, side}).Intersected(m_cells);
        Point best = corner;
        for (int v = block.top; v < block.bottom; ++v) {
            for (int u = block.left; u < block.right; ++u) {
                if (At({u, v}) > At(best))
                    best = {u, v};
            }
        }
        // Positions come back as even pixels: a score taken at x = 7 is kept in cell 3 and
        // reported as 6.
        return {best.x * kCellSize, best.y * kCellSize};
    }

private:
    std::size_t IndexOf(Point cell) const {
        return static_cast<std::size_t>(cell.y) * m_cells.Width() + cell.x;
    }

    Rect m_cells;
    std::vector<int> m_scores;
    int m_best = 0;
};

std::vector<EdgeStruct> PickTargets(const ScoreMap& map, int radius) {
    std::vector<EdgeStruct> targets;
    // Only every other cell starts a block, and a block spans about half a radius in pixels:
    // radius 20 gives 5 by 5 cells. Below radius 4 the block is empty and the starting cell stands
    // for itself.
    for (int v = 0; v < map.Cells().bottom; v += 2) {
        for (int u = 0; u < map.Cells().right && targets.size() < kMostTargets; u += 2) {
            if (map.At({u, v}) == 0)
                continue;
            const EdgeStruct found = ToEdge(map.BestPixel({u, v}, radius / 4));
            // Neighbouring blocks often climb to the same mark. The first one found stays, even if
            // a later one scores higher. With radius 20 and a target at (100, 100), (112, 119) is
            // dropped and (120, 100) is kept.
            const auto isSameTarget = [&](EdgeStruct known) {
                return std::abs(known.x - found.x) < radius && std::abs(known.y - found.y) < radius;
            };
            if (std::ranges::none_of(targets, isSameTarget))
                targets.push_back(found);
        }
    }
    return targets;
}

}  // namespace

void CTargetFinder::SetSearchRect(const Rect& region) {
    m_searchRect = region;
    Source().SetROI(region);
}

double CTargetFinder::GetCircleContrast(Point center, int radius) {
    const FramePin pin{*this};
    return CircleScore(radius)(center);
}

// The offsets are worked out once, so that trying a place costs only grey lookups. The returned
// function keeps the radius, pole and interval of this moment and a pointer to the finder, which
// it must not outlive. It does not pin the frame itself; its callers do.
CTargetFinder::Score CTargetFinder::CircleScore(int radius) const {
    struct Probe {
        Point outer;
        Point inner;
    };
    std::vector<Probe> probes;
    const int interval = m_tool.GetScanInterval();
    double angle = 0.0;
    for (int degrees = 0; degrees < kDegreesPerTurn; degrees += interval) {
        const Point onOutline = WholePixelsAlong(angle, radius);
        const Point outwards = WholePixelsAlong(angle, m_tool.m_wPole);
        probes.push_back({onOutline + outwards, onOutline - outwards});
        angle += WholeDegrees(interval);
    }
    return [this, probes = std::move(probes)](Point center) {
        int sum = 0;
        for (const Probe& probe : probes)
            sum += Grey(center + probe.outer) - Grey(center + probe.inner);
        return sum / static_cast<double>(probes.size());
    };
}

double CTargetFinder::GetEdgeContrast(Point center, int length, OutlineSide outside) {
    const FramePin pin{*this};
    const bool upright = outside == OutlineSide::Right || outside == OutlineSide::Left;
    // Near the image's left or top edge the pole is shortened, so that neither sample falls below
    // coordinate 0: a pole of 5 at x = 3 reaches 3 pixels. At 0 both samples coincide and the
    // contrast is 0.
    const int reach = std::min<int>(m_tool.m_wPole, upright ? center.x : center.y);
    const Point across = upright ? Point{reach, 0} : Point{0, reach};
    const bool isOutsideAhead = outside == OutlineSide::Right || outside == OutlineSide::Below;
    const Point outwards = isOutsideAhead ? across : -across;

    int sum = 0;
    int samples = 0;
    for (int k = 0; k < length; k += m_tool.GetScanInterval(), ++samples) {
        // Centres the samples on the given point: length 10 with interval 2 reads at -5, -3, -1, 1
        // and 3.
        const int along = k - length / 2;
        const Point pixel = center + (upright ? Point{0, along} : Point{along, 0});
        sum += Grey(pixel + outwards) - Grey(pixel - outwards);
    }
    // A length of zero or less takes no samples, as for a cross whose arms are no longer than its
    // pole.
    return samples == 0 ? 0.0 : static_cast<double>(sum) / samples;
}

void CTargetFinder::TeachScore(const Score& score) {
    if (IfSimulated()) {
        m_tool.m_dThreshold = kSimulatedScore;
        return;
    }
    const FramePin pin{*this};
    m_tool.SetCenter(ToEdge(m_tool.GetPos()));
    // The sign is kept as well, since it tells SearchBest whether to look for a dark or a bright
    // target.
    m_tool.m_dThreshold = score(m_tool.GetPos());
}

Rect CTargetFinder::PlacesWithin(Size margin, int step) const {
    // In doubles, since the rectangle comes from a file and may be anything.
    const auto first = [step](double from) {
        // A start before the image moves in by whole steps, so the grid keeps its phase: -7 with
        // step 3 becomes 2, the first of -7, -4, -1, 2 that is not negative.
        return TruncateToPixel(from >= 0.0 ? from : from - step * std::floor(from / step));
    };
    const auto end = [](double below, int imageEnd) {
        return TruncateToPixel(std::clamp<double>(below, 0.0, imageEnd));
    };
    const EdgeStruct inset = ToEdge({margin.width, margin.height});
    const EdgeStruct from = ToEdge(m_searchRect.TopLeft()) + inset;
    const EdgeStruct below = ToEdge(m_searchRect.BottomRight()) - inset;
    const auto [width, height] = ImageSize();
    // A start beyond the image becomes its width or height, which the end cannot exceed, so the
    // search loops do not run at all. Limiting both before the cut to whole numbers also keeps
    // them within the range of an int.
    return {first(std::min<double>(from.x, width)), first(std::min<double>(from.y, height)),
            end(below.x, width), end(below.y, height)};
}

bool CTargetFinder::SearchBest(const Score& score, Size margin) {
    if (IfSimulated()) {
        m_tool.SetCenter(ToEdge(m_tool.GetPos()));
        return true;
    }
    const FramePin pin{*this};
    // Multiplying by the sign turns the search for a bright target into the same search for a
    // maximum. A taught -40 with a relative threshold of 60 gives a bar of 24, so a place must
    // score below -24.
    const double sign = m_tool.m_dThreshold < 0.0 ? -1.0 : 1.0;
    double toBeat = sign * m_tool.m_wRelThreshold * m_tool.m_dThreshold / 100;
    std::optional<Point> best;

    const int step = m_tool.GetScanInterval();
    const Rect places = PlacesWithin(margin, step);
    for (int x = places.left; x < places.right; x += step) {
        for (int y = places.top; y < places.bottom; y += step) {
            // Only a strictly better score replaces the best, so among equals the leftmost place
            // wins, then the topmost.
            if (const double here = sign * score({x, y}); here > toBeat) {
                toBeat = here;
                best = {x, y};
            }
        }
    }
    if (!best)
        return false;
    m_tool.SetPos(*best);
    m_tool.SetCenter(ToEdge(*best));
    // The sign goes back on, so the next search looks for the same kind of target. Its bar follows
    // the new score: after a find at -35, 60 percent asks for more than 21.
    m_tool.m_dThreshold = sign * toBeat;
    return true;
}

void CRoundTargetFinder::TeachTarget() {
    TeachScore(CircleScore(m_tool.m_wSizeY));
}

bool CRoundTargetFinder::SearchTarget() {
    const int radius = m_tool.m_wSizeY;
    return SearchBest(CircleScore(radius), {radius, radius + 1});
}

int CRoundTargetFinder::FindTarget() {
    const FramePin pin{*this};
    const int radius = m_tool.m_wSizeY;
    const Score score = CircleScore(radius);
    const int margin = radius + kBallMargin;
    // The grid steps by the cell size, not the record's interval, so no cell is written twice.
    // Cells outside these places keep their 0.
    const Rect places = PlacesWithin({margin, margin}, ScoreMap::kCellSize);

    ScoreMap map{ImageSize()};
    for (int y = places.top; y < places.bottom; y += ScoreMap::kCellSize) {
        for (int x = places.left; x < places.right; x += ScoreMap::kCellSize)
            map.Set({x, y}, score({x, y}));
    }
    m_tool.m_pEdge = PickTargets(map, radius);
    return m_tool.GetEdgeTotal();
}

// Along both long sides of each of the four arms.
CTargetFinder::Score CCrossTargetFinder::CrossScore() {
    // The record's sizes and pole are read at each call, not when the function is made.
    return [this](Point center) {
        const int pole = m_tool.m_wPole;
        const int armX = m_tool.m_wSizeX - pole;
        const int armY = m_tool.m_wSizeY - pole;
        double sum = 0.0;
        for (const int way : {-1, 1}) {
            // The middle of an arm, which runs from the pole to the half extent: size 30 and pole
            // 6 give an arm 24 long centred at 18, sampled from 6 to 29.
            const int x = way * ((m_tool.m_wSizeX + pole) / 2);
            const int y = way * ((m_tool.m_wSizeY + pole) / 2);
            sum += GetEdgeContrast(center + Point{pole, y}, armY, OutlineSide::Right) +
                   GetEdgeContrast(center + Point{-pole, y}, armY, OutlineSide::Left) +
                   GetEdgeContrast(center + Point{x, -pole}, armX, OutlineSide::Above) +
                   GetEdgeContrast(center + Point{x, pole}, armX, OutlineSide::Below);
        }
        return sum / 8;
    };
}

CTargetFinder::Score CCrossTargetFinder::RectScore() {
    return [this](Point center) {
        const int x = m_tool.m_wSizeX;
        const int y = m_tool.m_wSizeY;
        // Each side is averaged first, so short sides weigh as much as long ones.
        return (GetEdgeContrast(center + Point{x, 0}, 2 * y, OutlineSide::Right) +
                GetEdgeContrast(center - Point{x, 0}, 2 * y, OutlineSide::Left) +
                GetEdgeContrast(center - Point{0, y}, 2 * x, OutlineSide::Above) +
                GetEdgeContrast(center + Point{0, y}, 2 * x, OutlineSide::Below)) /
               4;
    };
}

void CCrossTargetFinder::TeachCross() {
    TeachScore(CrossScore());
}

bool CCrossTargetFinder::SearchCross() {
    // The margin admits only places whose whole outline lies within the search rectangle.
    return SearchBest(CrossScore(), Margin());
}

void CCrossTargetFinder::TeachRect() {
    TeachScore(RectScore());
}

// Cross and rectangle keep their taught score in the same field, so TeachRect must have been the
// last teaching before this.
bool CCrossTargetFinder::SearchRect() {
    return SearchBest(RectScore(), Margin());
}

}  // namespace kep

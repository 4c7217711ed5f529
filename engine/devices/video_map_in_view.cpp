// Calibrating the distortion map from one picture of a grid of dark dots that fills the view: the
// dots are found and measured with the Circle tool, the pixel size follows from their diameter, and
// the ideal grid, turned to lie along the picture's rows, is laid over the measured one.
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "devbase/vision/vision.h"
#include "engine/devices/video_map.h"
#include "engine/engine.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/round/circle_edge_finder.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_results.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/scope_exit.h"

namespace kep {
namespace {

constexpr int kRunToDot = 5;  ///< A dot is six dark pixels in a row.
constexpr int kDotSearchSize = 20;
constexpr int kAllEdges = 3;
// Pixels by which the Circle tool's ring reaches inside and outside the expected radius, and so
// also the room a dot needs towards the picture's edge.
constexpr int kRingMargin = 15;
constexpr double kDirectionFirst = 3.0;
constexpr double kDirectionSecond = 4.0;
constexpr double kDirectionThird = 2.0;

/// Puts the active tool back as it was on every way out.
class KeptTool {
public:
    // The operator's tool type is read before EditTool replaces it. The record is copied after the
    // switch, so it is that of the borrowed tool, whose settings the calibration is about to
    // change.
    KeptTool(CEngine& engine, ToolType use) : m_engine{engine}, m_type{engine.GetToolID()} {
        engine.EditTool(use);
        if (const CTool* record = engine.GetTool())
            m_record = *record;
    }
    ~KeptTool() {
        // Undoes the constructor in reverse: the borrowed tool's record goes back while that tool
        // is still active, and then the operator's type returns.
        if (m_record)
            m_engine.SetTool(*m_record);
        m_engine.EditTool(m_type);
    }
    // A copy would restore the tool a second time, at a moment nobody expects.
    KeptTool(const KeptTool&) = delete;
    KeptTool& operator=(const KeptTool&) = delete;

private:
    CEngine& m_engine;
    ToolType m_type;
    std::optional<CTool> m_record;
};

bool RunToolAt(CEngine& engine, Point at, ToolSize size, double direction) {
    engine.PlaceTool({at, size, direction});
    return engine.ProcessTool();
}

struct Dot {
    EdgeStruct centre;
    double radius = 0;
};

}  // namespace

bool CVMap::FindMap(MapCalibration method) {
    // Cleared before the checks, so after any failure the map stays disabled even though its old
    // grid is back.
    m_enabled = false;
    if (!m_engine || !m_camera)
        return false;
    // A calibration that fails part way leaves the map and the camera's angle as they were, not a
    // half-filled grid.
    LensMap before = Active();
    const bool found = [&] {
        switch (method) {
        case MapCalibration::ProgramInView: return FindMapPrgInView();
        case MapCalibration::CircleOverStage: return FindMapCircleStage();
        // Any value other than the two above also ends here.
        default: return FindMapCircleInView();
        }
    }();
    if (!found)
        Active() = std::move(before);
    return found;
}

// Otsu's method: of all grey levels, take the one that splits the histogram into two classes with
// the largest variance between them.
bool CVMap::FindThreshold(int& threshold) {
    const int width = m_camera->GetImageWidth();
    const int height = m_camera->GetImageHeight();
    const int step = width < 1000 || height < 1000 ? 2 : 4;
    std::array<long long, 256> histogram{};
    for (int y = 0; y < height / step; ++y)
        for (int x = 0; x < width / step; ++x)
            ++histogram[m_camera->GetPixel(x, y) & 0xFF];

    int low = 0;
    while (low < 256 && histogram[low] == 0)
        ++low;
    int high = 255;
    while (high >= 1 && histogram[high] == 0)
        --high;
    // Fails on a picture that is black throughout, where no level above 0 occurs.
    if (low >= 256 || high < 1)
        return false;

    // The number of pixels counted, so that the shares add up to 1: a picture of 1280 by 1024 with
    // step 4 gives 320 * 256 = 81920.
    const double count = static_cast<double>(width * height / (step * step));
    const auto share = [&](int k) { return histogram[k] / count; };
    double mean = 0;
    for (int k = low; k <= high; ++k)
        mean += k * share(k);
    int best = low;
    double weight = share(low);
    double lowMean = low;
    // Nearly all pixels share one level, so there are no two classes to separate.
    if (weight >= 0.999999)
        return false;
    double largest = -1e20;
    // Stops short of the highest level, so the bright class is never empty and 1 - weight stays
    // above zero.
    for (int k = low + 1; k < high - 1; ++k) {
        // The mean must be updated before the weight, as it needs the weight of the levels below k
        // alone.
        lowMean = (k * share(k) + weight * lowMean) / (weight + share(k));
        weight += share(k);
        // Follows from the overall mean. With a fifth of the pixels at 40 and the rest at 200 the
        // mean is 168, and the bright class gets (168 - 8) / 0.8 = 200.
        const double highMean = (mean - weight * lowMean) / (1 - weight);
        const double between = (lowMean - highMean) * (lowMean - highMean) * (1 - weight) * weight;
        // Of equal values the first wins. In an empty stretch between 40 and 200 that is 41, so
        // dots at 40 still count as darker than the threshold.
        if (between > largest) {
            largest = between;
            best = k;
        }
    }
    threshold = best;
    return true;
}

// Takes the pixels through a callable, so the same search runs along a diagonal, a row or a
// column. Expects m_threshold to be set, which FindFirstDot does.
template <class PixelAt>
bool CVMap::FindDotAlong(int start, int limit, PixelAt pixelAt, double direction, int& x, int& y,
                         int& r) {
    // If the search starts on something dark, it is left first, so that a dot is always entered
    // from the bright ground at its rim.
    int i = start;
    while (i < limit && pixelAt(i).value <= m_threshold)
        ++i;
    // Steps over the blurred pixels of the edge just left.
    i += 2;
    bool inRun = false;
    int run = 0;
    for (; i < limit; ++i) {
        if (pixelAt(i).value < m_threshold) {
            // Counts the dark pixels after the first, so the sixth in a row gives 5. One bright
            // pixel starts the count again, which keeps specks of dirt from passing as dots.
            run = inRun ? run + 1 : 0;
            inRun = true;
            if (run >= kRunToDot)
                break;
        } else {
            inRun = false;
        }
    }
    if (!inRun || run < kRunToDot || i >= limit)
        return false;
    // Goes back to the first dark pixel of the run, the near rim of the dot: a run from 40 to 45
    // stops at i = 45 with run 5 and probes at 40.
    const Point probe = pixelAt(i - run).at;
    return MeasureDot(probe.x, probe.y, direction, x, y, r);
}

// Works in two stages: the Edge tool finds the rim near the given point, and its record then
// serves the circle finder, which fits the whole dot. The outputs are written only on success.
bool CVMap::MeasureDot(int x, int y, double direction, int& outX, int& outY, int& outR) {
    // A copy that outlives the block, at whose end the operator's tool is restored.
    CTool found;
    {
        const KeptTool kept{*m_engine, ToolType::Edge};
        m_engine->SizeTool(ToolSize{kDotSearchSize, kDotSearchSize});
        m_engine->RotateTool(direction);
        m_engine->MoveTool(Point{x, y});
        m_engine->SetToolEdgeType(kAllEdges);
        m_engine->SetToolPolarity(Polarity::Any);
        if (!m_engine->ProcessTool() || !m_engine->GetTool())
            return false;
        found = *m_engine->GetTool();
    }
    CCircleEdgeFinder finder{m_engine->GetFinderSource()};
    finder.SetTool(found);
    const auto circle = finder.FitCircle(1);
    if (!circle)
        return false;
    // The cast drops the fraction, so 103.9 becomes 103. That is enough here, as the dots are
    // measured again with the Circle tool.
    outX = static_cast<int>(circle->center.x);
    outY = static_cast<int>(circle->center.y);
    outR = static_cast<int>(circle->radius);
    return true;
}

namespace {

// Pairs the grey level with its place, since FindDotAlong knows only an index along its line.
struct Sample {
    int value;
    Point at;
};

}  // namespace

// Has to run before the other two searches, because it sets the threshold that they use.
bool CVMap::FindFirstDot(int& x, int& y, int& r) {
    if (!FindThreshold(m_threshold))
        return false;
    // Half the shorter side, so the diagonal stays in the upper left quarter: in a picture of 1280
    // by 1024 it runs from (10, 10) to (511, 511).
    const int limit = std::min(m_camera->GetImageWidth(), m_camera->GetImageHeight()) / 2;
    return FindDotAlong(
        10, limit,
        [&](int i) {
            return Sample{m_camera->GetPixel(i, i), {i, i}};
        },
        kDirectionFirst, x, y, r);
}

bool CVMap::FindSecondDot(int& x, int& y, int& r) {
    return FindDotBeside(false, kDirectionSecond, x, y, r);
}

bool CVMap::FindThirdDot(int& x, int& y, int& r) {
    return FindDotBeside(true, kDirectionThird, x, y, r);
}

bool CVMap::FindDotBeside(bool below, double direction, int& x, int& y, int& r) {
    // A reference to the caller's own x or y, whichever the search runs along.
    int& along = below ? y : x;
    const int across = below ? x : y;
    const int size = below ? m_camera->GetImageHeight() : m_camera->GetImageWidth();
    // Start and limit must both be worked out before the coordinate is overwritten. A dot at x 100
    // with radius 20 in a width of 1280 gives a search from 130 up to 1170.
    const int start = along + r + 10;
    const int limit = size - along - 10;
    // The coordinate changes even if no dot is found, so a caller that still needs the first dot
    // must pass a copy.
    along = start;
    return FindDotAlong(
        start, limit,
        [&](int i) {
            const Point at = below ? Point{across, i} : Point{i, across};
            return Sample{m_camera->GetPixel(at.x, at.y), at};
        },
        direction, x, y, r);
}

// Three dots give the pitch in both directions, from which the place and number of all dots
// follow. Each is then measured with the Circle tool, and the ideal grid is built from the pitch
// in inches and the measured pixel size.
bool CVMap::FindMapCircleInView() {
    m_enabled = false;
    m_camera->Snap();
    const int width = m_camera->GetImageWidth();
    const int height = m_camera->GetImageHeight();
    int x1 = 0, y1 = 0, r1 = 0;
    if (!FindFirstDot(x1, y1, r1))
        return false;
    int x2 = x1, y2 = y1, r2 = r1;
    if (!FindSecondDot(x2, y2, r2))
        return false;
    int x3 = x1, y3 = y1, r3 = r2;
    if (!FindThirdDot(x3, y3, r3))
        return false;
    const int r = r3;
    const int pitchX = x2 - x1;
    const int pitchY = y3 - y1;
    // Both pitches are divisors below.
    if (pitchX < 1 || pitchY < 1)
        return false;
    // The diagonal may have met the second dot of a row. With pitch 100 and radius 20, a first dot
    // at 150 is above 135 and moves back to 50, where the ring still fits into the picture.
    if (x1 > pitchX + kRingMargin + r)
        x1 -= pitchX;
    if (y1 > pitchY + kRingMargin + r)
        y1 -= pitchY;
    // Counts only dots whose ring fits. A width of 1280, x1 50, radius 20 and pitch 100 give 1195
    // / 100 + 1 = 12 columns, the last at 1150.
    const int columns = (width - x1 - r - kRingMargin) / pitchX + 1;
    const int rows = (height - y1 - r - kRingMargin) / pitchY + 1;
    // With three each way, the averaging about the middle has neighbours on both sides.
    if (columns < 3 || rows < 3)
        return false;

    std::vector<CVLine>& grid = Active().rows;
    // One extra row and column on each side hold the border nodes, so a measured dot lies one
    // further in than its own indices say.
    grid.assign(static_cast<std::size_t>(rows + 2), CVLine(static_cast<std::size_t>(columns + 2)));
    const auto measured = [&](int i, int j) -> CVNod& {
        return grid[static_cast<std::size_t>(i + 1)][static_cast<std::size_t>(j + 1)];
    };
    {
        const KeptTool kept{*m_engine, ToolType::Circle};
        Point probe{x1, y1};
        Point rowStart = probe;
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                if (!RunToolAt(*m_engine, probe, {r - kRingMargin, r + kRingMargin}, 0.0))
                    return false;
                const CTool& found = *m_engine->GetTool();
                CVNod& node = measured(i, j);
                node.gridX = found.m_dCenterX;
                node.gridY = found.m_dCenterY;
                node.dotRadius = CircleToolResult{found}.FitRadius();
                const Point centre{static_cast<int>(found.m_dCenterX),
                                   static_cast<int>(found.m_dCenterY)};
                if (j == 0)
                    rowStart = {centre.x, centre.y + pitchY};
                // The next place is reckoned from the centre just found, not from the start of the
                // row, so the tool follows the bent grid and small errors of the pitch do not pile
                // up.
                probe = {centre.x + pitchX, centre.y};
            }
            // The next row starts one pitch below this row's first dot.
            probe = rowStart;
        }
    }

    // The pixel size from the dots about the middle, where the lens bends least.
    const int middleRow = rows / 2;
    const int middleColumn = columns / 2;
    double radii = 0;
    int counted = 0;
    // Three rows are averaged for an odd count and two for an even one, so the block stays
    // central: 9 rows give rows 3 to 5, and 12 columns give columns 5 and 6.
    for (int i = middleRow - 1; i <= middleRow + (rows % 2 == 1 ? 1 : 0); ++i) {
        for (int j = middleColumn - 1; j <= middleColumn + (columns % 2 == 1 ? 1 : 0); ++j) {
            radii += measured(i, j).dotRadius;
            ++counted;
        }
    }
    const double meanRadius = radii / counted;
    // A diameter of 0.05 over a mean radius of 25 pixels gives 0.001 per pixel. A round dot yields
    // one value, which serves both axes.
    m_pixelY = Active().dotDiameter / (2 * meanRadius);
    m_pixelX = m_pixelY;

    // The ideal grid is laid as the target lies, so that the map takes out no more than the lens
    // does: turning the measured points instead would move them off the places where the dots
    // were seen.
    const CVNod first = measured(0, 0);
    // The angle is taken along the side with more dots, where the same measuring error turns the
    // line less. For a column, the quarter turn between it and a row is taken off.
    const CVNod& last = rows < columns ? measured(0, columns - 1) : measured(rows - 1, 0);
    const double turn = std::atan2(last.gridY - first.gridY, last.gridX - first.gridX) -
                        (rows < columns ? 0.0 : std::numbers::pi / 2);
    const double cosine = std::cos(turn);
    const double sine = std::sin(turn);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            // The pitch in pixels times the index: 0.1 inch at 0.001 per pixel puts the dots 100
            // apart.
            const double along = j * m_spaceX / m_pixelX;
            const double down = i * m_spaceY / m_pixelY;
            CVNod& node = measured(i, j);
            node.targetX = first.gridX + along * cosine - down * sine;
            node.targetY = first.gridY + along * sine + down * cosine;
        }
    }
    // Half the error at the far corner is shared out, so that the targets straddle the grid.
    const CVNod& corner = measured(rows - 1, columns - 1);
    // If the corner's target is 1150 and the dot was seen at 1154, all targets move by 2, leaving
    // an error of 2 at each end instead of 4 at one.
    const double shiftX = -(corner.targetX - corner.gridX) / 2;
    const double shiftY = -(corner.targetY - corner.gridY) / 2;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            measured(i, j).targetX += shiftX;
            measured(i, j).targetY += shiftY;
        }
    }

    // The border takes the offsets of the nearest measured dots, on the picture's edges.
    const double w = width;
    const double h = height;
    // Only the offset is carried over: a dot at x 50 with target 52 gives the border node at x 0
    // the target 2.
    const auto border = [](CVNod& node, const CVNod& near, double gridX, double gridY) {
        node = {.gridX = gridX,
                .gridY = gridY,
                .targetX = gridX + near.targetX - near.gridX,
                .targetY = gridY + near.targetY - near.gridY};
    };
    for (int j = 0; j < columns; ++j) {
        const CVNod& top = measured(0, j);
        const CVNod& bottom = measured(rows - 1, j);
        border(grid[0][static_cast<std::size_t>(j + 1)], top, top.gridX, 0);
        border(grid[static_cast<std::size_t>(rows + 1)][static_cast<std::size_t>(j + 1)], bottom,
               bottom.gridX, h);
    }
    for (int i = 0; i < rows; ++i) {
        const CVNod& left = measured(i, 0);
        const CVNod& right = measured(i, columns - 1);
        border(grid[static_cast<std::size_t>(i + 1)][0], left, 0, left.gridY);
        border(grid[static_cast<std::size_t>(i + 1)][static_cast<std::size_t>(columns + 1)], right,
               w, right.gridY);
    }
    const std::size_t lastRow = static_cast<std::size_t>(rows + 1);
    const std::size_t lastColumn = static_cast<std::size_t>(columns + 1);
    // Each corner belongs to no row or column of dots and takes the offset of the dot nearest to
    // it. With these the grid reaches all four corners of the picture.
    border(grid[0][0], measured(0, 0), 0, 0);
    border(grid[0][lastColumn], measured(0, columns - 1), w, 0);
    border(grid[lastRow][0], measured(rows - 1, 0), 0, h);
    border(grid[lastRow][lastColumn], measured(rows - 1, columns - 1), w, h);

    // Set here as well as cleared at the top, because this calibration can also be called without
    // FindMap.
    m_enabled = true;
    return true;
}

}  // namespace kep

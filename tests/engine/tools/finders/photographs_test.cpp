// The finders on photographs that cameras took, those of the folder that $KEP_CAMERA_PICTURES
// names, each against a reading of the same pixels made here by plain means.

#include "engine/tools/finders/round/circle_edge_finder.h"
#include "engine/tools/finders/straight/line_edge_finder.h"
#include "engine/tools/finders/tool_results.h"
#include "finder_scene.h"
#include "pictures.h"
#include "sim/grey_plane.h"
#include "support/picture/lead_image.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace kep {
namespace {

/// Grey by its green byte, as the steps read a colour picture; none when it is not at hand.
std::optional<Picture> Photograph(const char* file) {
    const char* folder = std::getenv("KEP_CAMERA_PICTURES");
    if (!folder)
        return std::nullopt;
    CLeadImage image;
    if (!image.Open(std::filesystem::path{folder} / file, 24))
        return std::nullopt;
    return Picture{image.GetPicture().View(), 8};
}

#define KEP_PHOTOGRAPH(name, file)                        \
    const std::optional<Picture> name = Photograph(file); \
    if (!name)                                            \
    GTEST_SKIP() << file << " is not in $KEP_CAMERA_PICTURES"

int GreyAt(const Picture& p, int x, int y) {
    return p.ColorAt(x, y).green;
}

/// A dark dot's middle as the centroid of its darkness under `paper` in a window about `seed`,
/// the window moved onto it until it stays.
EdgeStruct DarkCentroid(const Picture& p, EdgeStruct seed, int half, int paper) {
    EdgeStruct at = seed;
    for (int pass = 0; pass < 4; ++pass) {
        const Point c = RoundToPixel({at.x, at.y});
        double sx = 0, sy = 0, sw = 0;
        for (int y = c.y - half; y <= c.y + half; ++y)
            for (int x = c.x - half; x <= c.x + half; ++x) {
                const double w = std::max(0, paper - GreyAt(p, x, y));
                sx += w * x, sy += w * y, sw += w;
            }
        at = {sx / sw, sy / sw};
    }
    return at;
}

/// Of the steepest step along each row, to a parabola through the three differences about it.
EdgeStruct RowEdge(const Picture& p, int y, int x0, int x1) {
    auto diff = [&](int x) { return std::abs(GreyAt(p, x + 1, y) - GreyAt(p, x - 1, y)); };
    int best = x0;
    for (int x = x0; x <= x1; ++x)
        if (diff(x) > diff(best))
            best = x;
    const double l = diff(best - 1), m = diff(best), r = diff(best + 1);
    return {best + 0.5 * (l - r) / (l - 2 * m + r), static_cast<double>(y)};
}

/// x = slope y + offset, by least squares.
struct Upright {
    double slope, offset;
    double X(double y) const { return slope * y + offset; }
};
Upright FitUpright(const std::vector<EdgeStruct>& points) {
    double sy = 0, sx = 0, syy = 0, sxy = 0;
    const double n = static_cast<double>(points.size());
    for (const auto& q : points)
        sy += q.y, sx += q.x, syy += q.y * q.y, sxy += q.x * q.y;
    const double slope = (n * sxy - sy * sx) / (n * syy - sy * sy);
    return {slope, (sx - slope * sy) / n};
}

std::optional<FoundCircle> MeasureCircle(Scene<CCircleEdgeFinder>& scene) {
    if (!scene.finder.FindEdges())
        return std::nullopt;
    scene.finder.RemoveOutliers(0.1, 0.5);
    return scene.finder.FitContour(CircleFit::LeastSquares);
}

std::optional<EdgeLine> MeasureLine(Scene<CLineEdgeFinder>& scene) {
    if (!scene.finder.FindEdges())
        return std::nullopt;
    scene.finder.RemoveOutliers(0.1, 0.5);
    return scene.finder.FitLine();
}

template <class Finder>
void SetUpAsNew(Scene<Finder>& scene) {
    scene.tool.m_wInterval = 2;
    scene.tool.m_wFixThreshold = 5;
    scene.tool.SetNoiseFilter(NoiseFilter::Median3);
}

/// The circle through points by the plain algebraic fit: x² + y² + D x + E y + F = 0 by least
/// squares.
EdgeCircle AlgebraicCircle(const std::vector<EdgeStruct>& points) {
    double m[3][4] = {};
    for (const auto& q : points) {
        const double row[4] = {q.x, q.y, 1.0, -(q.x * q.x + q.y * q.y)};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                m[i][j] += row[i] * row[j];
    }
    for (int i = 0; i < 3; ++i)
        for (int k = i + 1; k < 3; ++k) {
            const double f = m[k][i] / m[i][i];
            for (int j = i; j < 4; ++j)
                m[k][j] -= f * m[i][j];
        }
    double solved[3];
    for (int i = 2; i >= 0; --i) {
        double v = m[i][3];
        for (int j = i + 1; j < 3; ++j)
            v -= m[i][j] * solved[j];
        solved[i] = v / m[i][i];
    }
    const EdgeStruct center{-solved[0] / 2, -solved[1] / 2};
    return {center, std::sqrt(center.x * center.x + center.y * center.y - solved[2])};
}

/// The picture seen in a mirror standing upright beside it.
Picture Mirrored(const Picture& picture) {
    Picture mirrored = picture;
    const int w = picture.Width();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < w; ++x)
            mirrored.SetColor(w - 1 - x, y, picture.ColorAt(x, y));
    return mirrored;
}

/// Through a lens `sigma` pixels further out of focus than the camera's was.
Picture Blurred(const Picture& picture, double sigma) {
    const int w = picture.Width(), h = picture.Height();
    const int reach = GreyPlane::BlurReach(sigma);
    GreyPlane plane{Rect{-reach, -reach, w + reach, h + reach}};
    for (int y = -reach; y < h + reach; ++y)
        for (int x = -reach; x < w + reach; ++x)
            plane.At(x, y) =
                picture.ColorAt(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)).green;
    plane.Blur(sigma);
    Picture blurred = picture;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto grey =
                static_cast<std::uint8_t>(std::clamp(std::lround(plane.At(x, y)), 0L, 255L));
            blurred.SetColor(x, y, {grey, grey, grey});
        }
    return blurred;
}

double XAt(const EdgeLine& line, double y) {
    return -(line.b * y + line.c) / line.a;
}
double YAt(const EdgeLine& line, double x) {
    return -(line.a * x + line.c) / line.b;
}

// The upright part's left edge is one pixel wide, from light of 228 to a shadow of 20. The tool's
// line must lie where the steepest step of each row lies, wherever on the edge it is placed.
TEST(OnPhotographs, ABacklitStraightEdgeLiesWhereEachRowStepsSteepest) {
    KEP_PHOTOGRAPH(lit, "backlit-parts.jpg");
    std::vector<EdgeStruct> steps;
    for (int y = 150; y <= 250; ++y)
        steps.push_back(RowEdge(*lit, y, 145, 185));
    const Upright plain = FitUpright(steps);

    Scene<CLineEdgeFinder> scene{*lit};
    SetUpAsNew(scene);
    std::optional<EdgeLine> first;
    for (int dx = -3; dx <= 3; ++dx) {
        scene.Place({163 + dx, 200}, 15, 50);
        const auto line = MeasureLine(scene);
        ASSERT_TRUE(line) << dx;
        EXPECT_NEAR(XAt(*line, 200), plain.X(200), 0.1) << dx;
        EXPECT_NEAR(-line->b / line->a, plain.slope, 0.002) << dx;
        if (!first)
            first = line;
        EXPECT_NEAR(XAt(*line, 150), XAt(*first, 150), 1e-3) << dx;
        EXPECT_NEAR(XAt(*line, 250), XAt(*first, 250), 1e-3) << dx;
    }
}

// Dots of 7 pixels across, 15.15 apart. Lines along a row's tops and along its bottoms must lie
// level, as the dots' middles do, and halfway between them on those middles.
TEST(OnPhotographs, ARowOfDotsLiesBetweenTheLinesOfItsTopsAndBottoms) {
    KEP_PHOTOGRAPH(grid, "dot-grid-dense.jpg");
    std::vector<EdgeStruct> dots;
    for (EdgeStruct seed{611, 408.5}; dots.size() < 10; seed = {dots.back().x + 15.15, seed.y})
        dots.push_back(DarkCentroid(*grid, seed, 6, 200));
    const double left = dots.front().x, right = dots.back().x, middle = (left + right) / 2;
    double rowY = 0;
    for (const auto& dot : dots)
        rowY += dot.y / static_cast<double>(dots.size());
    ASSERT_NEAR(dots.back().y, dots.front().y, 0.05) << "the row is level";

    Scene<CLineEdgeFinder> scene{*grid};
    SetUpAsNew(scene);
    scene.tool.SetPolarity(Polarity::Falling);
    const auto across = [&](double y, double direction) {
        scene.Place(RoundToPixel({middle, y}), 8, 72, direction);
        return MeasureLine(scene);
    };
    const auto tops = across(rowY - 3.5, 6);     // downwards from the paper above
    const auto bottoms = across(rowY + 3.5, 2);  // upwards from the paper below
    ASSERT_TRUE(tops && bottoms);
    for (const double x : {left, right}) {
        EXPECT_NEAR(YAt(*tops, x), YAt(*tops, middle), 0.4) << x;
        EXPECT_NEAR(YAt(*bottoms, x), YAt(*bottoms, middle), 0.4) << x;
    }
    EXPECT_NEAR((YAt(*tops, middle) + YAt(*bottoms, middle)) / 2, rowY, 0.1);
    EXPECT_NEAR(YAt(*bottoms, middle) - YAt(*tops, middle), 6.4, 0.5);
}

// A struck coin is not quite round, and its face is full of relief. With its rim inside the ring,
// wherever the ring lies, the tool must take the rim, and fit it as plain algebra fits its points.
TEST(OnPhotographs, ACoinsRimIsTakenWhereverTheRingHoldsIt) {
    KEP_PHOTOGRAPH(coins, "coins.png");
    Scene<CCircleEdgeFinder> scene{*coins};
    SetUpAsNew(scene);
    for (int d = -3; d <= 3; ++d) {
        scene.Place({44 + d, 55 - d}, 10, 34);
        const auto found = MeasureCircle(scene);
        ASSERT_TRUE(found) << d;
        const EdgeCircle& circle = found->circle;
        EXPECT_LT(Distance({circle.center.x, circle.center.y}, {44.3, 54.6}), 0.5) << d;
        EXPECT_NEAR(2 * circle.radius, 41.2, 0.4) << d;
        EXPECT_LT(found->circularity, 2.5) << d;
        const EdgeCircle plain = AlgebraicCircle(scene.tool.m_pEdge);
        EXPECT_LT(Distance({circle.center.x, circle.center.y}, {plain.center.x, plain.center.y}),
                  0.05)
            << d;
        EXPECT_NEAR(circle.radius, plain.radius, 0.05) << d;
    }
}

// In a mirror the same edges must be read at the mirrored places.
TEST(OnPhotographs, AMirroredPhotographIsReadMirrored) {
    KEP_PHOTOGRAPH(lit, "backlit-parts.jpg");
    KEP_PHOTOGRAPH(coins, "coins.png");
    const Picture litMirrored = Mirrored(*lit), coinsMirrored = Mirrored(*coins);
    const int litRight = lit->Width() - 1, coinsRight = coins->Width() - 1;
    for (int d = -3; d <= 3; ++d) {
        Scene<CLineEdgeFinder> edge{*lit}, mirroredEdge{litMirrored};
        SetUpAsNew(edge);
        SetUpAsNew(mirroredEdge);
        edge.Place({163 + d, 200}, 15, 50);
        mirroredEdge.Place({litRight - 163 - d, 200}, 15, 50, kHalfTurn);
        const auto line = MeasureLine(edge), mirroredLine = MeasureLine(mirroredEdge);
        ASSERT_TRUE(line && mirroredLine) << d;
        EXPECT_NEAR(litRight - XAt(*mirroredLine, 200), XAt(*line, 200), 0.01) << d;

        Scene<CCircleEdgeFinder> rim{*coins}, mirroredRim{coinsMirrored};
        SetUpAsNew(rim);
        SetUpAsNew(mirroredRim);
        rim.Place({44 + d, 55 - d}, 10, 34);
        mirroredRim.Place({coinsRight - 44 - d, 55 - d}, 10, 34);
        const auto circle = MeasureCircle(rim), mirroredCircle = MeasureCircle(mirroredRim);
        ASSERT_TRUE(circle && mirroredCircle) << d;
        // The rays meet a rim that is not quite round at mirrored angles only near the axis.
        EXPECT_NEAR(coinsRight - mirroredCircle->circle.center.x, circle->circle.center.x, 0.2)
            << d;
        EXPECT_NEAR(mirroredCircle->circle.center.y, circle->circle.center.y, 0.2) << d;
        EXPECT_NEAR(mirroredCircle->circle.radius, circle->circle.radius, 0.1) << d;
    }
}

double FocusScore(const Picture& picture, Point at, int sizeX, int sizeY, FocusType type) {
    Scene<CLineEdgeFinder> scene{picture};
    SetUpAsNew(scene);
    scene.Place(at, sizeX, sizeY);
    scene.tool.SetFocusType(type);
    scene.finder.MeasureFocus();
    return FocusToolResult{scene.tool}.FocusValue();
}

// A lens further out of focus moves no edge, and every focus score falls with it.
TEST(OnPhotographs, ABlurredPhotographKeepsItsEdgesAndScoresLess) {
    KEP_PHOTOGRAPH(lit, "backlit-parts.jpg");
    KEP_PHOTOGRAPH(coins, "coins.png");
    std::optional<EdgeLine> sharpLine;
    std::optional<FoundCircle> sharpRim;
    double lastEdgeScore = HUGE_VAL, lastAreaScore = HUGE_VAL;
    for (const double sigma : {0.0, 0.5, 1.0, 1.5, 2.0, 3.0}) {
        const Picture litBlurred = sigma > 0 ? Blurred(*lit, sigma) : *lit;
        const Picture coinsBlurred = sigma > 0 ? Blurred(*coins, sigma) : *coins;

        Scene<CLineEdgeFinder> edge{litBlurred};
        SetUpAsNew(edge);
        edge.Place({163, 200}, 15, 50);
        const auto line = MeasureLine(edge);
        ASSERT_TRUE(line) << sigma;
        if (!sharpLine)
            sharpLine = line;
        EXPECT_NEAR(XAt(*line, 200), XAt(*sharpLine, 200), 0.06) << sigma;
        const double edgeScore = FocusScore(litBlurred, {163, 200}, 15, 50, FocusType::Edge);
        EXPECT_LT(edgeScore, lastEdgeScore) << sigma;
        lastEdgeScore = edgeScore;
        const double areaScore = FocusScore(coinsBlurred, {190, 150}, 40, 40, FocusType::Area);
        EXPECT_LT(areaScore, lastAreaScore) << sigma;
        lastAreaScore = areaScore;

        Scene<CCircleEdgeFinder> rim{coinsBlurred};
        SetUpAsNew(rim);
        rim.Place({44, 55}, 10, 34);
        const auto circle = MeasureCircle(rim);
        ASSERT_TRUE(circle) << sigma;
        if (!sharpRim)
            sharpRim = circle;
        EXPECT_LT(Distance({circle->circle.center.x, circle->circle.center.y},
                           {sharpRim->circle.center.x, sharpRim->circle.center.y}),
                  0.3)
            << sigma;
        EXPECT_NEAR(circle->circle.radius, sharpRim->circle.radius, 0.15) << sigma;
    }
}

/// A via of the board, where it was drawn.
struct Via {
    cv::Point at;
    int radius;
};

/// Those vias of the benchmarks' board that nothing else was drawn near, drawn again from the
/// same numbers in the same order.
std::vector<Via> LoneVias(int width, int height) {
    std::vector<Via> vias;
    std::vector<cv::Rect> others;
    cv::RNG random{7};
    const int features = width * height / 2500;
    for (int i = 0; i < features; ++i) {
        const cv::Point at{random.uniform(0, width), random.uniform(0, height)};
        random.uniform(30, 120);
        if (i % 3 == 0) {
            const int w = random.uniform(4, 30), h = random.uniform(4, 30);
            others.emplace_back(at, cv::Size{w, h});
        } else if (i % 3 == 1) {
            // Which number the thickness took depends on the order in which the compiler reads
            // the arguments: the trace ends at one of these two places.
            const unsigned first = random.next(), second = random.next(), third = random.next();
            const auto across = [](unsigned bits) { return static_cast<int>(bits % 160) - 80; };
            for (const cv::Point end : {at + cv::Point{across(first), across(second)},
                                        at + cv::Point{across(second), across(third)}})
                others.push_back(cv::Rect{at, end} | cv::Rect{end, cv::Size{1, 1}});
        } else {
            vias.push_back({at, random.uniform(3, 12)});
        }
    }
    std::vector<Via> alone;
    for (const Via& via : vias) {
        const int reach = via.radius + 8;
        const cv::Rect around{via.at - cv::Point{reach, reach}, cv::Size{2 * reach, 2 * reach}};
        bool isAlone = (around & cv::Rect{0, 0, width, height}) == around;
        for (const cv::Rect& other : others)
            isAlone =
                isAlone &&
                (cv::Rect{other.x - 4, other.y - 4, other.width + 8, other.height + 8} & around)
                    .empty();
        for (const Via& next : vias)
            isAlone = isAlone &&
                      (&next == &via || std::hypot(next.at.x - via.at.x, next.at.y - via.at.y) >
                                            reach + next.radius + 2);
        if (isAlone)
            alone.push_back(via);
    }
    return alone;
}

// The benchmarks' boards through each of their cameras: a ring of 6 pixels to either side of a
// via's rim, placed a pixel off, finds the via where it was drawn. Drawn with smoothed edges, a via
// reads up to a tenth of a pixel small in radius through the sharpest camera. Through the
// blurriest, with the noise of 8 grey levels, the ring is too narrow for it: the centre is found
// up to 0.6 pixels off.
TEST(OnBoards, AViaIsFoundWhereItWasDrawn) {
    const struct {
        double blur, noise, center, radius;
    } cameras[] = {{0.7, 2.0, 0.2, 0.15}, {1.3, 5.0, 0.2, 0.15}, {2.0, 8.0, 0.65, 0.45}};
    const int width = 1280, height = 1024;
    const std::vector<Via> vias = LoneVias(width, height);
    for (const auto& camera : cameras) {
        const Picture board{
            ColourPicture(BoardScene(width, height, camera.blur, camera.noise)).View(), 8};
        WorstError center{"center at blur " + std::to_string(camera.blur), camera.center},
            radius{"radius at blur " + std::to_string(camera.blur), camera.radius};
        int measured = 0;
        for (const Via& via : vias) {
            if (via.radius < 9)
                continue;
            Scene<CCircleEdgeFinder> scene{board};
            SetUpAsNew(scene);
            scene.Place({via.at.x + 1, via.at.y - 1}, via.radius - 6, via.radius + 6);
            const auto found = MeasureCircle(scene);
            ASSERT_TRUE(found) << via.at.x << ", " << via.at.y;
            center.Add(Distance({found->circle.center.x, found->circle.center.y},
                                {static_cast<double>(via.at.x), static_cast<double>(via.at.y)}));
            radius.Add(found->circle.radius - via.radius);
            ++measured;
        }
        EXPECT_GE(measured, 7);
    }
}

// The light box's plain glow, and the dark room beside it, show the camera's noise and no edge.
TEST(OnPhotographs, NoToolFindsAnEdgeOnPlainLightOrDarkness) {
    KEP_PHOTOGRAPH(lit, "backlit-parts.jpg");
    for (const Point at : {Point{420, 510}, Point{30, 300}, Point{740, 500}}) {
        Scene<CCircleEdgeFinder> round{*lit};
        SetUpAsNew(round);
        round.Place(at, 5, 25);
        EXPECT_FALSE(MeasureCircle(round)) << at.x << ", " << at.y;
        Scene<CLineEdgeFinder> straight{*lit};
        SetUpAsNew(straight);
        straight.Place(at, 15, 30);
        EXPECT_FALSE(MeasureLine(straight)) << at.x << ", " << at.y;
    }
}

}  // namespace
}  // namespace kep

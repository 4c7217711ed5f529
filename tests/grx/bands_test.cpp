// The whole-picture passes that share a picture's bands out over the cores give what one band
// gives, to the last bit, where objects and matches lie across the bands' edges.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "grx/tools/correlation.h"
#include "grx_fixture.h"
#include "platform/threads/bands.h"

namespace kep {
namespace {

/// Everything the labelling tells of each object, its runs in the order they are listed, the object
/// at every pixel, and the picture with every object drawn.
struct Objects {
    std::vector<int> labels;
    std::vector<float> figures;
    std::vector<int> runs;
    std::vector<unsigned char> drawn;
    bool operator==(const Objects&) const = default;
};

/// What the blob analysis finds in `image`, or its `area` alone, on `channel`, the objects being
/// those from 100 to 255.
Objects Label(GRX_IMAGE* image, GRX_CHANNEL channel, std::optional<GRX_ROI> area = {}) {
    int error = 0;
    Objects objects;
    GRX_BlobAnalysisCreateStructure(image);
    if (area)
        GRX_BlobAnalysisSetROI(image, area->left, area->top, area->right, area->bottom);
    GRX_BlobAnalysisSetThresholds(image, 100, 255);
    EXPECT_EQ(GRX_BlobAnalysisFindObjects(image, channel), 0);
    const int count = GRX_BlobAnalysisGetFullScaleNumberOfObjects(image, &error);
    for (int n = 0; n < count; ++n) {
        const GRX_POINT centre = GRX_BlobAnalysisGetObjectCentroid(image, n, &error);
        objects.figures.insert(objects.figures.end(),
                               {GRX_BlobAnalysisGetObjectArea(image, n, &error), centre.x, centre.y,
                                GRX_BlobAnalysisGetObjectPerimeter(image, n, &error),
                                GRX_BlobAnalysisGetObjectXAxisProjection(image, n, &error),
                                GRX_BlobAnalysisGetObjectYAxisProjection(image, n, &error)});
        std::vector<GRX_RUN> runs(
            static_cast<std::size_t>(GRX_BlobAnalysisGetObjectRuns(image, n, nullptr, 0, &error)));
        GRX_BlobAnalysisGetObjectRuns(image, n, runs.data(), static_cast<int>(runs.size()), &error);
        objects.runs.push_back(-1);
        for (const GRX_RUN& run : runs)
            objects.runs.insert(objects.runs.end(), {run.y, run.first, run.last});
    }
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x)
            objects.labels.push_back(
                GRX_BlobAnalysisGetObjectNumberAtCoordinate(image, x, y, &error));
    }
    GRX_IMAGE* drawn = GRX_CreateImageBuffer(image->width, image->height, &error);
    GRX_CopyImage(drawn, image);
    image->line.color = {255, 0, 0};
    image->fillColor = {0, 255, 0};
    std::vector<int> all(static_cast<std::size_t>(count));
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(GRX_BlobAnalysisDrawObjectsIndirect(image, drawn, all.data(), count, 0), 0);
    const std::size_t bytes =
        static_cast<std::size_t>((3 * image->width + 3) / 4 * 4) * image->height;
    objects.drawn.assign(drawn->bits, drawn->bits + bytes);
    GRX_DestroyImageBuffer(drawn);
    EXPECT_EQ(error, 0);
    return objects;
}

Objects LabelInOneBand(GRX_IMAGE* image, GRX_CHANNEL channel, std::optional<GRX_ROI> area = {}) {
    const SerialBands oneBand;
    return Label(image, channel, area);
}

TEST_F(Grx, LabellingInBandsGivesTheObjectsOfOneBand) {
    // Clusters of random dots, at about the density at which they join from edge to edge, so
    // that objects cross every band's edge, meet there at corners and join only far above or
    // below it.
    constexpr int kWidth = 150, kHeight = 480;
    std::mt19937 random{7};
    std::vector<int> greys(kWidth * kHeight);
    for (int& grey : greys)
        grey = std::bernoulli_distribution{0.42}(random) ? 200 : 30;
    GRX_IMAGE* image = Paint(kWidth, kHeight, [&](int x, int y) { return greys[y * kWidth + x]; });
    const Objects banded = Label(image, GRX_GREEN);
    const Objects single = LabelInOneBand(image, GRX_GREEN);
    EXPECT_GT(banded.figures.size(), 6U * 100);
    EXPECT_TRUE(banded == single);
}

TEST_F(Grx, ObjectsWindingThroughThreeBandsAreThoseOfOneBand) {
    // Three bands of 32 rows, of the whole picture or of an area two rows and three columns in
    // from its frame: shapes whose parts in one band are joined only in another, in colour on the
    // green and in grey on the luminance, wide and narrower than a word of pixels.
    constexpr int kHeight = 96;
    struct Case {
        const char* name;
        int objects;
        std::function<bool(int, int, int)> inside;  ///< of the width, x and y
    };
    // A square spiral one pixel wide, its turns one pixel apart, from the picture's frame in.
    std::vector<bool> walls;
    int wallsWidth = 0;
    const auto spiral = [&](int width, int x, int y) {
        if (wallsWidth != width) {
            wallsWidth = width;
            walls.assign(static_cast<std::size_t>(width * kHeight), false);
            int at[2] = {1, 1};
            int lengths[2] = {width - 3, kHeight - 3};
            for (int side = 0;; ++side) {
                const int axis = side % 2, way = side % 4 < 2 ? 1 : -1;
                if (side >= 3)
                    lengths[axis] -= 2;
                if (lengths[axis] <= 0)
                    break;
                for (int step = 0; step < lengths[axis]; ++step) {
                    walls[static_cast<std::size_t>(at[1] * width + at[0])] = true;
                    at[axis] += way;
                }
            }
            walls[static_cast<std::size_t>(at[1] * width + at[0])] = true;
        }
        return walls[static_cast<std::size_t>(y * width + x)];
    };
    const std::vector<Case> cases = {
        {"spiral", 1, spiral},
        // Teeth every fourth column hanging from a bar at the top, and between them teeth standing
        // on a bar at the bottom: two objects, a piece for each tooth in the bands off its bar.
        {"interlocking combs", 2,
         [](int width, int x, int y) {
             return (y >= 90 && y <= 92 && x < width - 2) || (y >= 3 && y <= 5 && x >= 2) ||
                    (x % 4 == 0 && y > 6 && y < 90 && x < width - 2) ||
                    (x % 4 == 2 && y > 5 && y < 89 && x >= 2);
         }},
        // Pixels touching only at their corners, across every band's edge.
        {"diagonals", 0,
         [](int, int x, int y) { return (x + y) % 9 == 0 || (x - y + 900) % 11 == 0; }},
    };
    for (const int width : {150, 40}) {
        for (const auto& [name, objects, inside] : cases) {
            SCOPED_TRACE(testing::Message() << name << ", " << width << " wide");
            GRX_IMAGE* grey =
                Paint(width, kHeight, [&](int x, int y) { return inside(width, x, y) ? 200 : 30; });
            GRX_IMAGE* colour = Keep(GRX_CreateImageBuffer(width, kHeight, &error));
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < width; ++x)
                    GRX_SetPixelColor(colour, x, y, inside(width, x, y) ? 0x20C8A0 : 0xC81E28);
            }
            for (const auto& [image, channel] :
                 {std::pair{grey, GRX_LUMINANCE}, std::pair{colour, GRX_GREEN}}) {
                const Objects banded = Label(image, channel);
                if (objects > 0) {
                    EXPECT_EQ(banded.figures.size(), 6U * objects);
                }
                EXPECT_TRUE(banded == LabelInOneBand(image, channel));
            }
            GRX_IMAGE* framed = Paint(width + 6, kHeight + 4, [&](int x, int y) {
                return x >= 3 && x < width + 3 && y >= 2 && y < kHeight + 2 &&
                               inside(width, x - 3, y - 2)
                           ? 200
                           : 30;
            });
            const GRX_ROI area{3, kHeight + 1, width + 2, 2};
            const Objects banded = Label(framed, GRX_GREEN, area);
            if (objects > 0) {
                EXPECT_EQ(banded.figures.size(), 6U * objects);
            }
            EXPECT_TRUE(banded == LabelInOneBand(framed, GRX_GREEN, area));
        }
    }
    EXPECT_EQ(BandsFor(kHeight, 32), std::min(3, BandThreads()));
}

TEST_F(Grx, CorrelationInBandsScoresEveryWindowAsOneBand) {
    // Wide enough to be cut into bands, in sizes that no step divides; the pattern's window
    // starts on the first or the last row of a band of windows, or lies in a corner.
    struct Case {
        int patternSide;
        int step;
        int cutX;
        int cutY;
        int bandRows;  ///< rows of windows a band, as the search cuts them
    };
    constexpr int kWidth = 1100, kHeight = 260;
    for (const auto [side, step, cutX, cutY, bandRows] : {
             Case{24, 1, 437, 120, 60},
             Case{60, 3, 437, 124, 62},
             Case{60, 3, 437, 123, 62},
             Case{60, 3, 0, 0, 62},
             Case{40, 2, kWidth - 40, kHeight - 40, 61},
             Case{20, 2, 437, 120, 60},
         }) {
        SCOPED_TRACE(testing::Message() << side << " step " << step << " at " << cutY);
        GRX_IMAGE* image = Paint(kWidth, kHeight, Noise);
        GRX_PatternMatchingNGCCreateStructure(image);
        GRX_PatternMatchingNGCSetCalculationParams(image, step);
        GRX_PatternMatchingNGCSetMatchThreshold(image, 0);
        const auto pattern = [&](int x, int y) { return Noise(cutX + x, cutY + y); };
        GRX_PatternMatchingNGCLoadPattern(image, Paint(side, side, pattern));
        const auto scores = [&] {
            std::vector<float> all;
            GRX_PatternMatchingNGCPrepareAnalysis(image);
            EXPECT_EQ(GRX_PatternMatchingNGCCarryOutAnalysis(image), 0);
            const int count = GRX_PatternMatchingNGCGetNumMatches(image, &error);
            for (int n = 0; n < count; ++n)
                all.push_back(GRX_PatternMatchingNGCGetMatchScore(image, n, &error));
            return all;
        };
        const std::vector<float> banded = scores();
        const int best = GRX_PatternMatchingNGCGetHighestScoreMatchNumber(image, &error);
        const GRX_POINT found = GRX_PatternMatchingNGCGetMatchCoords(image, best, &error);
        const std::vector<float> single = [&] {
            const SerialBands oneBand;
            return scores();
        }();
        const int windowsUp = kHeight - side + 1;
        ASSERT_EQ(banded.size(), static_cast<std::size_t>((kWidth - side + 1) * windowsUp));
        EXPECT_TRUE(banded == single);
        EXPECT_EQ(found.x, cutX);
        EXPECT_EQ(found.y, cutY);
        EXPECT_NEAR(banded[best], 1, 1e-5);
        // Every window on the last and the first row of each band scores as its sums give it; the
        // positions are listed a column at a time.
        double worst = 0;
        for (int edge = bandRows; edge < windowsUp; edge += bandRows) {
            for (const int y : {edge - 1, edge}) {
                for (int x = 0; x <= kWidth - side; ++x) {
                    const double score = ScoreByTheSums(Noise, pattern, side, side, step, x, y);
                    worst = std::max(worst, std::abs(banded[x * windowsUp + y] - score));
                }
            }
        }
        EXPECT_LT(worst, 4e-6);
    }
}

TEST_F(Grx, TheEdgeSearchVotingOverTheCoresFindsWhatOneCoreFinds) {
    // A texture of edges everywhere, so that the votes are shared out over several cores, a band
    // of rows of voters each, in a picture hardly higher than the pattern, so that each band
    // votes for its place. The score is the place's votes over all of them, so it too must come
    // out to the bit.
    GRX_IMAGE* image = Paint(640, 100, Noise);
    GRX_IMAGE* pattern = Paint(80, 60, [](int x, int y) { return Noise(300 + x, 20 + y); });
    GRX_FBPatternMatchingCreateStructure(image);
    GRX_FBPatternMatchingSetAngularSearchRange(image, 0, 30);
    GRX_FBPatternMatchingSetAngularResolution(image, 5);
    GRX_FBPatternMatchingLoadPattern(image, pattern, 40, 30);
    const auto search = [&] {
        GRX_FBPatternMatchingPrepareAnalysis(image);
        return GRX_FBPatternMatchingCarryOutAnalysis(image, &error);
    };
    const GRX_FB_MATCH shared = search();
    const GRX_FB_MATCH single = [&] {
        const SerialBands oneBand;
        return search();
    }();
    EXPECT_EQ(shared.x, 340);
    EXPECT_EQ(shared.y, 50);
    EXPECT_EQ(shared.angle, 0);
    EXPECT_GT(shared.correlation, 0.99);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(shared.x), std::bit_cast<std::uint32_t>(single.x));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(shared.y), std::bit_cast<std::uint32_t>(single.y));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(shared.angle),
              std::bit_cast<std::uint32_t>(single.angle));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(shared.correlation),
              std::bit_cast<std::uint32_t>(single.correlation));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(shared.score),
              std::bit_cast<std::uint32_t>(single.score));
    EXPECT_EQ(error, 0);
}

TEST_F(Grx, CorrelationListsTheSameMatchesToTheBit) {
    // Every window's score and place, in the list's order, folded into one fingerprint that a
    // change in how the area's level, the sums or the bands' lists are put together alters. Some
    // cases search only part of the picture, so that its level and its bands differ from the
    // whole's, and one samples so many rows that its bands are as tall as its pattern. A change
    // meant to alter the scores' rounding takes new fingerprints. The plain build of the inner
    // loops gives the same bits as the one for wide vectors that this processor may take.
    struct Case {
        int patternSide;
        int step;
        GRX_ROI area;  ///< all zero for the whole picture
        std::uint64_t fingerprint;
    };
    constexpr int kWidth = 700, kHeight = 420;
    for (const auto& [side, step, area, fingerprint] : {
             Case{24, 1, {}, 0x94cd8664679d3eaa},
             Case{60, 3, {}, 0x76c96857e661b9c2},
             Case{40, 2, {}, 0xa7aa12f360d61d4d},
             Case{60, 3, {31, 397, 655, 7}, 0x233ab875b2d3c99f},
             Case{18, 1, {5, 300, 612, 103}, 0xe70b4dbb3d4394d4},
             Case{150, 3, {}, 0x79b8454c5bb33ce9},
         }) {
        SCOPED_TRACE(testing::Message() << side << " step " << step << " from " << area.left);
        const auto search = [&] {
            GRX_IMAGE* image = Paint(kWidth, kHeight, Noise);
            GRX_PatternMatchingNGCCreateStructure(image);
            if (area.right > 0) {
                GRX_PatternMatchingNGCSetROI(image, area.left, area.top, area.right, area.bottom);
                GRX_PatternMatchingNGCSetROIFlag(image, 1);
            }
            GRX_PatternMatchingNGCSetCalculationParams(image, step);
            GRX_PatternMatchingNGCSetMatchThreshold(image, 0);
            GRX_PatternMatchingNGCLoadPattern(
                image, Paint(side, side, [](int x, int y) { return Noise(301 + x, 190 + y); }));
            GRX_PatternMatchingNGCPrepareAnalysis(image);
            EXPECT_EQ(GRX_PatternMatchingNGCCarryOutAnalysis(image), 0);
            std::uint64_t folded = 14695981039346656037U;
            const auto fold = [&](std::uint32_t value) {
                for (int shift = 0; shift < 32; shift += 8)
                    folded = (folded ^ ((value >> shift) & 0xFFU)) * 1099511628211U;
            };
            const int count = GRX_PatternMatchingNGCGetNumMatches(image, &error);
            for (int n = 0; n < count; ++n) {
                const GRX_POINT at = GRX_PatternMatchingNGCGetMatchCoords(image, n, &error);
                fold(std::bit_cast<std::uint32_t>(at.x));
                fold(std::bit_cast<std::uint32_t>(at.y));
                fold(std::bit_cast<std::uint32_t>(
                    GRX_PatternMatchingNGCGetMatchScore(image, n, &error)));
            }
            EXPECT_GT(count, 100'000);
            return folded;
        };
        const std::uint64_t found = search();
        EXPECT_EQ(found, fingerprint) << std::hex << "0x" << found;
        const grx::PlainLanes plain;
        EXPECT_EQ(search(), found);
        EXPECT_EQ(error, 0);
    }
}

}  // namespace
}  // namespace kep

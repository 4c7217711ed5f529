// What the Count step finds, measures and draws on pictures of the kind cameras give, a dense field
// of small noisy dots and the photographs of $KEP_CAMERA_PICTURES, object for object against a
// plain labelling of the step's band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "connected_set.h"
#include "support/picture/dib_image.h"

namespace kep {
namespace {

struct Object {
    double x, y;  ///< the centroid, rows from the top
    int area, width, height;
};

/// What a count of the whole picture with the band [low, high] and the bin of sizes [least, most]
/// gives: the objects that pass, in the order that a scan from the bottom row meets them, the
/// picture as drawing them leaves it, and the figures over them.
struct Plain {
    std::vector<Object> objects;
    Picture drawn;
    double average = 0;
    double median = 0;
};

Plain PlainCount(const Picture& picture, int low, int high, int least, int most) {
    const int w = picture.Width(), h = picture.Height();
    const auto inBand = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return false;
        const int green = picture.ColorAt(x, y).green;
        return low <= green && green <= high;
    };
    std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
    Plain plain{.drawn = picture};
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            if (!inBand(x, y) || seen[static_cast<std::size_t>(y) * w + x])
                continue;
            seen[static_cast<std::size_t>(y) * w + x] = 1;
            const std::vector<Point> pixels = ConnectedSet({x, y}, [&](Point q) {
                if (!inBand(q.x, q.y) || seen[static_cast<std::size_t>(q.y) * w + q.x])
                    return false;
                seen[static_cast<std::size_t>(q.y) * w + q.x] = 1;
                return true;
            });
            const auto area = static_cast<int>(pixels.size());
            if (area < least || area > most)
                continue;
            double sumX = 0, sumY = 0;
            int left = w, right = -1, top = h, bottom = -1;
            for (const Point& p : pixels) {
                sumX += p.x, sumY += p.y;
                left = std::min(left, p.x), right = std::max(right, p.x);
                top = std::min(top, p.y), bottom = std::max(bottom, p.y);
                // An outline pixel has a side facing the outside; the picture's rim has none.
                const bool rim = p.x == 0 || p.y == 0 || p.x == w - 1 || p.y == h - 1;
                const bool edge = !inBand(p.x - 1, p.y) || !inBand(p.x + 1, p.y) ||
                                  !inBand(p.x, p.y - 1) || !inBand(p.x, p.y + 1);
                plain.drawn.SetColor(p.x, p.y, edge && !rim ? Color{255, 0, 0} : Color{0, 255, 0});
            }
            plain.objects.push_back(
                {sumX / area, sumY / area, area, right - left + 1, bottom - top + 1});
        }
    }
    std::vector<int> areas;
    for (const Object& o : plain.objects)
        areas.push_back(o.area);
    std::ranges::sort(areas);
    const std::size_t n = areas.size();
    if (n > 0) {
        double sum = 0;
        for (const int a : areas)
            sum += a;
        plain.average = sum / static_cast<double>(n);
        plain.median = n % 2 == 1 ? areas[n / 2] : (areas[n / 2 - 1] + areas[n / 2]) / 2.0;
    }
    return plain;
}

/// A field of small dark dots on a bright ground, as a camera gives them: of one to six pixels'
/// radius, some touching, some single loose pixels, with noise that frays their edges and breaks
/// the ground into specks, in colours whose green alone is the grey counted.
Picture DotField(Size size, unsigned seed) {
    std::mt19937 random{seed};
    std::vector<double> grey(static_cast<std::size_t>(size.width) * size.height, 200);
    std::uniform_real_distribution<double> along{0, 1};
    for (int n = 0; n < size.width * size.height / 200; ++n) {
        const double cx = along(random) * size.width, cy = along(random) * size.height;
        const double r = 1 + 5 * along(random);
        for (int y = std::max(0, static_cast<int>(cy - r));
             y <= std::min(size.height - 1, static_cast<int>(cy + r)); ++y) {
            for (int x = std::max(0, static_cast<int>(cx - r));
                 x <= std::min(size.width - 1, static_cast<int>(cx + r)); ++x) {
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r)
                    grey[static_cast<std::size_t>(y) * size.width + x] = 60;
            }
        }
    }
    std::normal_distribution<double> noise{0, 30};
    Picture picture(size, 24, 0);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const auto green = static_cast<std::uint8_t>(std::clamp(
                std::lround(grey[static_cast<std::size_t>(y) * size.width + x] + noise(random)), 0L,
                255L));
            picture.SetColor(x, y,
                             {static_cast<std::uint8_t>(255 - green), green,
                              static_cast<std::uint8_t>(green / 2)});
        }
    }
    return picture;
}

/// Counts `picture` as a new Count step does, with no live camera, and holds what it found and
/// drew against the plain labelling, which counts `counted` objects.
void ExpectCountedAsPlainly(const Picture& picture, std::size_t& counted) {
    // A new Count step's band of greys, the level its dynamic band would take, and its bin of
    // sizes.
    constexpr int kLow = 0, kHigh = 150, kExtra = 180, kLeast = 25, kMost = 5000;
    const Plain plain = PlainCount(picture, kLow, kHigh, kLeast, kMost);
    counted = plain.objects.size();

    CDibImage still;
    still.GetImage().SetPicture(picture);
    CAnalysisVision& analysis = still.GetAnalysis();
    analysis.BlobAnalysisInit(0);
    analysis.BlobAnalysisSetBorderObjectFlags(0, 0, 0, 0);
    ASSERT_TRUE(analysis.BlobAnalysisSetThreshold(kLow, kHigh, kExtra));
    analysis.BlobAnalysisSetBinZize(kLeast, kMost);
    analysis.BlobAnalysisSetSetting(0, 0);
    analysis.BlobAnalysisSetSetting(1, 0);
    analysis.BlobAnalysisRestoreImage();
    ASSERT_TRUE(analysis.BlobAnalysisFindObjects(0));

    ASSERT_EQ(analysis.BlobAnalysisObjectsFound(), std::ssize(plain.objects));
    int differing = 0;
    for (int n = 0; n < analysis.BlobAnalysisObjectsFound(); ++n) {
        const Object& e = plain.objects[static_cast<std::size_t>(n)];
        double x = 0, y = 0;
        analysis.BlobAnalysisObjectCentroid(n, x, y);
        const bool same = std::abs(x - e.x) < 1e-3 && std::abs(y - e.y) < 1e-3 &&
                          analysis.BlobAnalysisObjectArea(n) == e.area &&
                          analysis.BlobAnalysisObjectXAxisProjection(n) == e.width &&
                          analysis.BlobAnalysisObjectYAxisProjection(n) == e.height;
        if (!same && ++differing <= 5)
            ADD_FAILURE() << "object " << n << ": (" << x << ", " << y << ") area "
                          << analysis.BlobAnalysisObjectArea(n) << " "
                          << analysis.BlobAnalysisObjectXAxisProjection(n) << " x "
                          << analysis.BlobAnalysisObjectYAxisProjection(n) << ", plainly (" << e.x
                          << ", " << e.y << ") area " << e.area << " " << e.width << " x "
                          << e.height;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_DOUBLE_EQ(analysis.BlobAnalysisAverageArea(), plain.average);
    EXPECT_DOUBLE_EQ(analysis.BlobAnalysisMedianArea(), plain.median);

    ASSERT_EQ(analysis.BlobAnalysisDrawAll(), !plain.objects.empty());
    const Picture& drawn = still.GetImage().GetPicture();
    int wrong = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (drawn.ColorAt(x, y) != plain.drawn.ColorAt(x, y) && ++wrong <= 5)
                ADD_FAILURE() << "drawn otherwise at (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(wrong, 0);
    analysis.BlobAnalysisRestoreImage();
    EXPECT_TRUE(still.GetImage().GetPicture() == picture);
}

TEST(CountOnPictures, ADenseFieldOfNoisyDotsIsCountedAndDrawnAsAPlainLabellingFindsIt) {
    for (const Size size : {Size{1280, 1024}, Size{642, 481}}) {
        SCOPED_TRACE(size.width);
        const Picture field = DotField(size, 3);
        std::size_t counted = 0;
        ExpectCountedAsPlainly(field, counted);
        EXPECT_GT(counted, 500U);
        ExpectCountedAsPlainly(Picture(field.View(), 8), counted);
    }
}

TEST(CountOnPictures, EachPhotographIsCountedAndDrawnAsAPlainLabellingFindsIt) {
    const char* folder = std::getenv("KEP_CAMERA_PICTURES");
    if (!folder || !std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no folder of photographs in KEP_CAMERA_PICTURES";
    int photographs = 0;
    for (const auto& entry : std::filesystem::directory_iterator{folder}) {
        CLeadImage image;
        if (!image.Open(entry.path(), 24))
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++photographs;
        std::size_t counted = 0;
        ExpectCountedAsPlainly(image.GetPicture(), counted);
        ExpectCountedAsPlainly(Picture(image.GetPicture().View(), 8), counted);
    }
    EXPECT_GT(photographs, 0);
}

}  // namespace
}  // namespace kep

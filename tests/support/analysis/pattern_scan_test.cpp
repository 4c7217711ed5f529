// A pattern cut from a picture is found where it was cut, by the search that the Pattern Match step
// runs, on scenes of the kind real cameras give and on the photographs of $KEP_CAMERA_PICTURES.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "grx/api/images.h"
#include "support/picture/dib_image.h"
#include "tests/kit/platform/real_cameras.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

/// The greys `grey`, rows from the top, as `camera` gives them: blurred by its lens, a Gaussian
/// spot taken in rows and then in columns with the edges held, and with its sensor's noise.
Picture Photographed(const std::vector<double>& grey, Size size, LensAndSensor camera,
                     std::mt19937& random) {
    const int w = size.width;
    const int h = size.height;
    const int reach = static_cast<int>(std::ceil(3 * camera.blur));
    std::vector<double> kernel(2 * reach + 1, 1);
    for (int i = -reach; i <= reach && reach > 0; ++i)
        kernel[i + reach] = std::exp(-0.5 * i * i / (camera.blur * camera.blur));
    double sum = 0;
    for (const double k : kernel)
        sum += k;
    for (double& k : kernel)
        k /= sum;
    std::vector<double> pass(grey.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double value = 0;
            for (int i = -reach; i <= reach; ++i)
                value += kernel[i + reach] * grey[y * w + std::clamp(x + i, 0, w - 1)];
            pass[y * w + x] = value;
        }
    }
    std::normal_distribution<double> noise{0, std::max(camera.noise, 1e-9)};
    Picture picture(size, 24, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double value = 0;
            for (int i = -reach; i <= reach; ++i)
                value += kernel[i + reach] * pass[std::clamp(y + i, 0, h - 1) * w + x];
            picture.SetColor(x, y,
                             Color::Grey(static_cast<std::uint8_t>(
                                 std::clamp(std::lround(value + noise(random)), 0L, 255L))));
        }
    }
    return picture;
}

/// The greys of a printed-circuit board, rows from the top: pads, traces, drilled vias and
/// printed marks of many greys on a darker, unevenly lit ground.
std::vector<double> BoardGreys(Size size, std::mt19937& random) {
    const int w = size.width;
    const int h = size.height;
    const auto uniform = [&](double from, double to) {
        return std::uniform_real_distribution<double>{from, to}(random);
    };
    std::vector<double> grey(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            grey[y * w + x] = 45 + 15 * std::cos(3.0 * x / w) * std::cos(2.0 * y / h);
    }
    const auto fill = [&](auto inside, double level, int left, int top, int right, int bottom) {
        for (int y = std::max(top, 0); y < std::min(bottom, h); ++y) {
            for (int x = std::max(left, 0); x < std::min(right, w); ++x) {
                if (inside(x, y))
                    grey[y * w + x] = level;
            }
        }
    };
    const int features = w * h / 600;
    for (int i = 0; i < features; ++i) {
        const double cx = uniform(0, w);
        const double cy = uniform(0, h);
        const double level = uniform(70, 235);
        switch (i % 4) {
        case 0: {  // a pad
            const double hw = uniform(2, 18);
            const double hh = uniform(2, 18);
            fill([](int, int) { return true; }, level, int(cx - hw), int(cy - hh), int(cx + hw),
                 int(cy + hh));
            break;
        }
        case 1: {  // a trace, straight or at 45 degrees
            const double length = uniform(20, 120);
            const double width = uniform(1.5, 5);
            const int way = static_cast<int>(uniform(0, 4));
            const double dx = std::array{1.0, 0.0, M_SQRT1_2, M_SQRT1_2}[way];
            const double dy = std::array{0.0, 1.0, M_SQRT1_2, -M_SQRT1_2}[way];
            fill(
                [&](int x, int y) {
                    const double along = (x - cx) * dx + (y - cy) * dy;
                    const double across = (x - cx) * dy - (y - cy) * dx;
                    return along >= 0 && along <= length && std::abs(across) <= width / 2;
                },
                level, int(cx - length - 5), int(cy - length - 5), int(cx + length + 5),
                int(cy + length + 5));
            break;
        }
        case 2: {  // a via: a ring round a dark hole
            const double outer = uniform(3, 12);
            const double hole = outer * uniform(0.3, 0.6);
            fill(
                [&](int x, int y) {
                    const double r = std::hypot(x - cx, y - cy);
                    return r <= outer && r > hole;
                },
                level, int(cx - outer - 1), int(cy - outer - 1), int(cx + outer + 2),
                int(cy + outer + 2));
            fill([&](int x, int y) { return std::hypot(x - cx, y - cy) <= hole; }, 15.0,
                 int(cx - hole - 1), int(cy - hole - 1), int(cx + hole + 2), int(cy + hole + 2));
            break;
        }
        default: {  // a printed mark: an L of a few pixels' stroke
            const double arm = uniform(6, 20);
            const double stroke = uniform(1.5, 3.5);
            fill(
                [&](int x, int y) {
                    const double u = x - cx;
                    const double v = y - cy;
                    return (u >= 0 && u <= stroke && v >= 0 && v <= arm) ||
                           (v >= arm - stroke && v <= arm && u >= 0 && u <= arm * 0.7);
                },
                level, int(cx - 1), int(cy - 1), int(cx + arm + 2), int(cy + arm + 2));
            break;
        }
        }
    }
    return grey;
}

/// A board as a camera sees it: blurred by the lens, with the sensor's noise.
Picture Board(Size size, LensAndSensor camera, unsigned seed) {
    std::mt19937 random{seed};
    const std::vector<double> grey = BoardGreys(size, random);
    return Photographed(grey, size, camera, random);
}

/// The correlation coefficient of the greens of two windows of one size.
double Correlation(const Picture& picture, const Rect& a, const Rect& b) {
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    const double n = static_cast<double>(a.Width()) * a.Height();
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const double u = picture.ColorAt(a.left + x, a.top + y).green;
            const double v = picture.ColorAt(b.left + x, b.top + y).green;
            sa += u;
            sb += v;
            saa += u * u;
            sbb += v * v;
            sab += u * v;
        }
    }
    const double spread = (saa - sa * sa / n) * (sbb - sb * sb / n);
    return spread <= 0 ? 0 : (sab - sa * sb / n) / std::sqrt(spread);
}

/// Searches the whole picture of `size` for `pattern` as the Pattern Match step does; the centre
/// found, rows from the bottom.
bool SearchedWhole(CAnalysisVision& analysis, Size size, const CDib& pattern, double& x,
                   double& y) {
    analysis.SetROI(0, size.height, size.width, 0);
    const bool found = analysis.FBPMatchingInit(0) && analysis.FBPMatchingSetPattern(&pattern) &&
                       analysis.FBPMatchingProcess(0) && analysis.FBPMatchingGetCoordinate(x, y);
    analysis.FBPMatchingClose();
    return found;
}

/// The cuts that a scan searches for: every one that the search can take, or only those that
/// teaching takes without a warning. A pattern that teaching warns of is still kept and searched
/// for by a run.
enum class Cuts { Searchable, Unwarned };

bool Searched(const CDib& pattern, Cuts cuts) {
    using Use = CAnalysisVision::PatternUse;
    const Use use = CAnalysisVision::FBPMatchingJudge(pattern);
    return cuts == Cuts::Unwarned ? use == Use::Usable : use != Use::NoEdges;
}

struct Scan {
    int cuts = 0;
    int refused = 0;
    std::vector<std::string> misses;
};

/// Cuts `side` square patterns every `step` pixels from `from` and searches the whole of `still`,
/// a picture of the same scene, for each, as the Pattern Match step does. A pattern found elsewhere
/// counts as found only where `from` repeats it there.
/// With `kept`, each pattern is saved there as a JPEG file and loaded back, as a run loads it.
Scan ScanCuts(const CLeadImage& from, CDibImage& still, int side, int step, Cuts cuts,
              const TempFolder* kept = nullptr) {
    CLeadImage& picture = still.GetImage();
    CAnalysisVision& analysis = still.GetAnalysis();
    const Size size = picture.GetSize();
    Scan scan;
    for (int top = 0; top + side <= size.height; top += step) {
        for (int left = 0; left + side <= size.width; left += step) {
            const Rect cut = Rect::At({left, top}, {side, side});
            CLeadImage cutOut;
            EXPECT_TRUE(cutOut.Cut(from, cut));
            if (kept) {
                const std::filesystem::path file = *kept / "pattern.jpg";
                EXPECT_TRUE(cutOut.Save(file));
                EXPECT_TRUE(cutOut.Open(file));
            }
            CDib pattern;
            EXPECT_TRUE(pattern.CreateFromBitmap(cutOut.GetPicture().View()));
            ++scan.cuts;
            if (!Searched(pattern, cuts)) {
                ++scan.refused;
                continue;
            }
            double x = 0, y = 0;
            const bool found = SearchedWhole(analysis, size, pattern, x, y);
            // The centre, rows from the bottom.
            const double cx = left + side / 2.0;
            const double cy = size.height - (top + side / 2.0);
            if (found && std::abs(x - cx) <= 1 && std::abs(y - cy) <= 1)
                continue;
            const Rect there =
                Rect::At({static_cast<int>(std::lround(x - side / 2.0)),
                          static_cast<int>(std::lround(size.height - y - side / 2.0))},
                         {side, side});
            const bool inside = there.left >= 0 && there.top >= 0 && there.right <= size.width &&
                                there.bottom <= size.height;
            if (found && inside && Correlation(from.GetPicture(), cut, there) >= 0.99)
                continue;
            scan.misses.push_back(
                found ? fmt::format("({}, {}) found at ({}, {})", left, top, x, size.height - y)
                      : fmt::format("({}, {}) not found", left, top));
        }
    }
    return scan;
}

/// Each cut of `still` searched in `still` itself.
Scan ScanCuts(CDibImage& still, int side, int step, Cuts cuts) {
    return ScanCuts(still.GetImage(), still, side, step, cuts);
}

std::string Listed(const std::vector<std::string>& misses) {
    std::string text;
    for (const std::string& miss : misses)
        text += "\n  " + miss;
    return text;
}

/// A board of `size` scanned with cuts of `side` every `step` pixels.
struct BoardScan {
    Size size;
    int side;
    int step;
};
/// The boards that every scan of boards searches.
constexpr BoardScan kBoardScans[] = {{{320, 240}, 64, 32}, {{640, 480}, 128, 64}};

TEST(PatternScan, EveryCutOfABoardIsFoundWhereItWasCut) {
    for (const BoardScan c : {kBoardScans[0], kBoardScans[1], BoardScan{{1280, 1024}, 128, 128}}) {
        for (std::size_t lens = 0; lens < std::size(kRealCameras); ++lens) {
            CDibImage still;
            still.GetImage().SetPicture(Board(c.size, kRealCameras[lens], 7 + lens));
            const Scan scan = ScanCuts(still, c.side, c.step, Cuts::Unwarned);
            EXPECT_TRUE(scan.misses.empty())
                << c.size.width << " by " << c.size.height << ", camera " << lens << ": "
                << scan.misses.size() << " of " << scan.cuts << Listed(scan.misses);
            EXPECT_EQ(scan.refused, 0) << "a board has edges every way everywhere";
        }
    }
}

TEST(PatternScan, EveryCutOfABoardIsFoundInTheNextFrame) {
    // Taught on one frame and searched in the next: the sensor's noise is new, and the lens may
    // have drifted a little out of focus or the light dimmed a little.
    struct Change {
        const char* name;
        double blur;
        double light;
    };
    for (const BoardScan c : kBoardScans) {
        for (std::size_t lens = 0; lens < std::size(kRealCameras); ++lens) {
            std::mt19937 random{7 + lens};
            const std::vector<double> grey = BoardGreys(c.size, random);
            CLeadImage taught;
            taught.SetPicture(Photographed(grey, c.size, kRealCameras[lens], random));
            for (const Change change : {Change{"new noise", 1, 1}, Change{"a little blur", 1.25, 1},
                                        Change{"less light", 1, 0.85}}) {
                LensAndSensor camera = kRealCameras[lens];
                camera.blur *= change.blur;
                std::vector<double> lit = grey;
                for (double& level : lit)
                    level *= change.light;
                std::mt19937 next{100 + lens};
                CDibImage still;
                still.GetImage().SetPicture(Photographed(lit, c.size, camera, next));
                const Scan scan = ScanCuts(taught, still, c.side, c.step, Cuts::Unwarned);
                EXPECT_TRUE(scan.misses.empty())
                    << c.size.width << " by " << c.size.height << ", camera " << lens << ", "
                    << change.name << ": " << scan.misses.size() << " of " << scan.cuts
                    << Listed(scan.misses);
            }
        }
    }
}

/// Cuts `side` square patterns every `step` pixels from `from` and searches the whole of `still`,
/// which does not hold them, for each: every find is listed, with how much of the pattern it puts
/// outside the picture.
std::vector<std::string> ForeignFinds(const CLeadImage& from, CDibImage& still, int side,
                                      int step) {
    CAnalysisVision& analysis = still.GetAnalysis();
    const Size size = still.GetImage().GetSize();
    const Size cutFrom = from.GetSize();
    std::vector<std::string> finds;
    for (int top = 0; top + side <= cutFrom.height; top += step) {
        for (int left = 0; left + side <= cutFrom.width; left += step) {
            CLeadImage cutOut;
            EXPECT_TRUE(cutOut.Cut(from, Rect::At({left, top}, {side, side})));
            CDib pattern;
            EXPECT_TRUE(pattern.CreateFromBitmap(cutOut.GetPicture().View()));
            if (!Searched(pattern, Cuts::Searchable))
                continue;
            double x = 0, y = 0;
            const bool found = SearchedWhole(analysis, size, pattern, x, y);
            if (!found)
                continue;
            const double fromLeft = x - side / 2.0;
            const double fromTop = size.height - y - side / 2.0;
            const double across = std::max(
                0.0, std::min(fromLeft + side, 1.0 * size.width) - std::max(fromLeft, 0.0));
            const double down =
                std::max(0.0, std::min(fromTop + side, 1.0 * size.height) - std::max(fromTop, 0.0));
            finds.push_back(fmt::format("({}, {}) found at ({}, {}), {:.0f} % outside", left, top,
                                        x, size.height - y,
                                        100 * (1 - across * down / (side * side))));
        }
    }
    return finds;
}

TEST(PatternScan, NoCutOfAnotherBoardIsFound) {
    for (const BoardScan c : kBoardScans) {
        for (std::size_t lens = 0; lens < std::size(kRealCameras); ++lens) {
            CLeadImage other;
            other.SetPicture(Board(c.size, kRealCameras[lens], 50 + lens));
            CDibImage still;
            still.GetImage().SetPicture(Board(c.size, kRealCameras[lens], 7 + lens));
            const std::vector<std::string> finds = ForeignFinds(other, still, c.side, c.step);
            EXPECT_TRUE(finds.empty()) << c.size.width << " by " << c.size.height << ", camera "
                                       << lens << ": " << finds.size() << Listed(finds);
        }
    }
}

TEST(PatternScan, NoCutOfAnotherPhotographIsFound) {
    const char* folder = std::getenv("KEP_CAMERA_PICTURES");
    if (!folder || !std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no folder of photographs in KEP_CAMERA_PICTURES";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator{folder}) {
        if (CLeadImage{}.Open(entry.path()))
            files.push_back(entry.path());
    }
    ASSERT_GT(files.size(), 1U);
    for (const auto& cutFrom : files) {
        CLeadImage from;
        ASSERT_TRUE(from.Open(cutFrom));
        for (const auto& searched : files) {
            if (searched == cutFrom)
                continue;
            CDibImage still;
            ASSERT_TRUE(still.GetImage().Open(searched));
            for (const int side : {64, 128}) {
                const std::vector<std::string> finds = ForeignFinds(from, still, side, side);
                EXPECT_TRUE(finds.empty()) << cutFrom.filename() << " in " << searched.filename()
                                           << ", " << side << ": " << finds.size() << Listed(finds);
            }
        }
    }
}

/// `picture` turned counter-clockwise by `degrees` about `centre`, by bilinear sampling; what
/// comes from outside the picture is the board's ground.
Picture Turned(const Picture& picture, Point centre, double degrees) {
    const Size size = picture.GetSize();
    const double c = std::cos(degrees * std::numbers::pi / 180);
    const double s = std::sin(degrees * std::numbers::pi / 180);
    Picture turned(size, 24, 0);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const double u = centre.x + (x - centre.x) * c - (y - centre.y) * s;
            const double v = centre.y + (x - centre.x) * s + (y - centre.y) * c;
            const int left = static_cast<int>(std::floor(u));
            const int top = static_cast<int>(std::floor(v));
            double grey = 45;
            if (left >= 0 && top >= 0 && left + 1 < size.width && top + 1 < size.height) {
                const auto at = [&](int i, int j) { return picture.ColorAt(i, j).green; };
                const double across = u - left;
                const double down = v - top;
                grey = (1 - down) * ((1 - across) * at(left, top) + across * at(left + 1, top)) +
                       down * ((1 - across) * at(left, top + 1) + across * at(left + 1, top + 1));
            }
            turned.SetColor(x, y, Color::Grey(static_cast<std::uint8_t>(std::lround(grey))));
        }
    }
    return turned;
}

TEST(PatternScan, ACutOfABoardTurnedWithinTheSearchedAnglesIsFoundAtItsAngle) {
    const Size size{640, 480};
    const Rect cut = Rect::At({256, 176}, {128, 128});
    for (std::size_t lens = 0; lens < std::size(kRealCameras); ++lens) {
        const Picture board = Board(size, kRealCameras[lens], 30 + lens);
        CDibImage taught;
        taught.GetImage().SetPicture(board);
        CLeadImage cutOut;
        ASSERT_TRUE(cutOut.Cut(taught.GetImage(), cut));
        CDib pattern;
        ASSERT_TRUE(pattern.CreateFromBitmap(cutOut.GetPicture().View()));
        // Angles that the turning search tries: it runs from 0 to 90 degrees in steps of 5.
        for (const double degrees : {0.0, 5.0, 10.0, 30.0, 45.0, 60.0, 85.0, 90.0}) {
            SCOPED_TRACE(testing::Message() << "camera " << lens << ", " << degrees << " degrees");
            CDibImage still;
            still.GetImage().SetPicture(Turned(board, {320, 240}, degrees));
            CAnalysisVision& analysis = still.GetAnalysis();
            analysis.SetROI(0, size.height, size.width, 0);
            ASSERT_TRUE(analysis.FBPMatchingSetAngleRange(0, 90, 5));
            double x = 0, y = 0;
            EXPECT_TRUE(analysis.FBPMatchingInit(0) && analysis.FBPMatchingSetPattern(&pattern) &&
                        analysis.FBPMatchingProcess(0) && analysis.FBPMatchingGetCoordinate(x, y));
            EXPECT_NEAR(x, 320, 1);
            EXPECT_NEAR(y, size.height - 240, 1);
            EXPECT_NEAR(analysis.FBPMatchingGetOrientation(), degrees, 0.01);
            analysis.FBPMatchingClose();
        }
    }
}

TEST(PatternScan, EveryCutOfAPhotographIsFoundWhereItWasCut) {
    const char* folder = std::getenv("KEP_CAMERA_PICTURES");
    if (!folder || !std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no folder of photographs in KEP_CAMERA_PICTURES";
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator{folder}) {
        CDibImage still;
        if (!still.GetImage().Open(entry.path()))
            continue;
        ++pictures;
        for (const int side : {64, 128}) {
            const Scan scan = ScanCuts(still, side, side, Cuts::Searchable);
            EXPECT_TRUE(scan.misses.empty())
                << entry.path().filename() << ", " << side << ": " << scan.misses.size() << " of "
                << scan.cuts - scan.refused << Listed(scan.misses);
        }
    }
    EXPECT_GT(pictures, 0);
}

/// How the next frame of a photographed scene differs from the one a pattern was taught on.
struct NextFrame {
    const char* name;
    double light = 1;
    /// Added to the lens's blur, in pixels.
    double blur = 0;
    /// The sensor's new noise, in grey levels.
    double noise = 1;
    /// The quality of the camera's JPEG frames; 0 for uncompressed frames.
    int jpeg = 0;
    /// The pattern saved as a JPEG file and loaded back, as a run loads it.
    bool jpegPattern = false;
};

/// The next frame of `photograph`, a grey picture by its greens.
Picture Next(const Picture& photograph, const NextFrame& change, unsigned seed,
             const TempFolder& folder) {
    const Size size = photograph.GetSize();
    std::vector<double> grey(static_cast<std::size_t>(size.width) * size.height);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            grey[y * size.width + x] = change.light * photograph.ColorAt(x, y).green;
    }
    std::mt19937 random{seed};
    Picture next = Photographed(grey, size, {change.blur, change.noise}, random);
    if (change.jpeg == 0)
        return next;
    int error = 0;
    GRX_Initialize();
    GRX_IMAGE* frame = GRX_CreateImageBuffer(size.width, size.height, &error);
    EXPECT_EQ(error, 0);
    GRX_SetImageCoordinateSystemFlag(frame, 1);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            GRX_SetPixelColor(frame, x, y, static_cast<GRX_COLORREF>(next.ColorAt(x, y).Stored()));
    }
    const std::filesystem::path file = folder / "frame.jpg";
    EXPECT_EQ(GRX_WriteJPEGImageFile(frame, file.c_str(), change.jpeg), 0);
    GRX_DestroyImageBuffer(frame);
    CLeadImage read;
    EXPECT_TRUE(read.Open(file));
    return read.GetPicture();
}

TEST(PatternScan, EveryCutOfAPhotographIsFoundInTheNextFrame) {
    const char* folder = std::getenv("KEP_CAMERA_PICTURES");
    if (!folder || !std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no folder of photographs in KEP_CAMERA_PICTURES";
    // A sensor's noise is never the same twice, and between two parts the light may change by a
    // sixth either way and the focus drift a little; many cameras send JPEG frames.
    const NextFrame changes[] = {
        {"new noise", 1, 0, 1},       {"more new noise", 1, 0, 3},
        {"less light", 0.85},         {"a little less light", 0.9},
        {"more light", 1.15},         {"a little blur", 1, 0.6},
        {"JPEG frames", 1, 0, 2, 85}, {"a pattern kept as JPEG", 1, 0, 2, 0, true},
    };
    const TempFolder temp;
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator{folder}) {
        CLeadImage taught;
        if (!taught.Open(entry.path()))
            continue;
        ++pictures;
        for (const NextFrame& change : changes) {
            CDibImage still;
            still.GetImage().SetPicture(Next(taught.GetPicture(), change, 100 + pictures, temp));
            for (const int side : {64, 128}) {
                const Scan scan = ScanCuts(taught, still, side, side, Cuts::Unwarned,
                                           change.jpegPattern ? &temp : nullptr);
                EXPECT_TRUE(scan.misses.empty())
                    << entry.path().filename() << ", " << change.name << ", " << side << ": "
                    << scan.misses.size() << " of " << scan.cuts - scan.refused
                    << Listed(scan.misses);
            }
        }
    }
    EXPECT_GT(pictures, 0);
}

TEST(PatternScan, APatternWithoutEdgesCannotBeUsed) {
    using Use = CAnalysisVision::PatternUse;
    const auto judged = [](const Picture& picture) {
        CDib made;
        EXPECT_TRUE(made.CreateFromBitmap(picture.View()));
        return CAnalysisVision::FBPMatchingJudge(made);
    };
    EXPECT_EQ(judged(Picture({64, 64}, 24, 128)), Use::NoEdges);
    EXPECT_EQ(CAnalysisVision::FBPMatchingJudge(CDib{}), Use::NoEdges);
    // Nor one whose only rises are a quiet sensor's noise.
    Picture grain({64, 64}, 24, 0);
    std::mt19937 random{3};
    std::normal_distribution<double> noise{128, 1};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            grain.SetColor(x, y,
                           Color::Grey(static_cast<std::uint8_t>(std::lround(noise(random)))));
    }
    EXPECT_EQ(judged(grain), Use::NoEdges);
    // A faint mark on it has edges.
    for (int y = 20; y < 40; ++y) {
        for (int x = 20; x < 44; ++x)
            grain.SetColor(x, y,
                           Color::Grey(static_cast<std::uint8_t>(grain.ColorAt(x, y).green + 30)));
    }
    EXPECT_EQ(judged(grain), Use::Usable);
}

TEST(PatternScan, APatternTooFaintOrOfOneStraightEdgeCannotBeUsed) {
    // 64 pixels square on a ground of 100, through a sharp lens on a quiet sensor unless a case
    // says otherwise.
    using Use = CAnalysisVision::PatternUse;
    struct Case {
        const char* name;
        std::function<double(int, int)> grey;
        Use use;
        LensAndSensor camera = {0.7, 1};
    };
    const Case cases[] = {
        {"a small square 40 levels bright",
         [](int x, int y) { return x >= 27 && x < 37 && y >= 27 && y < 37 ? 140 : 100; },
         Use::Usable},
        {"a plate's corner", [](int x, int y) { return x >= 32 && y >= 32 ? 160 : 100; },
         Use::Usable},
        {"a plate's straight edge with a fainter step across it",
         [](int x, int y) { return x < 32 ? 100 : (y < 32 ? 180 : 165); }, Use::Usable},
        {"a small square 20 levels bright",
         [](int x, int y) { return x >= 27 && x < 37 && y >= 27 && y < 37 ? 120 : 100; },
         Use::TooFaint},
        {"a plate's straight edge", [](int x, int) { return x >= 30 ? 160 : 100; }, Use::OneWay},
        {"a plate's straight edge through a noisier camera",
         [](int x, int) { return x >= 30 ? 160 : 100; }, Use::OneWay, kRealCameras[1]},
        {"a slanting straight edge",
         [](int x, int y) {
             // Each pixel lit by the share of it that lies past the edge.
             const double past = (x + 0.6 * y - 50) / std::hypot(1, 0.6);
             return 100 + 60 * std::clamp(past + 0.5, 0.0, 1.0);
         },
         Use::OneWay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> grey(64 * 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x)
                grey[y * 64 + x] = c.grey(x, y);
        }
        std::mt19937 random{9};
        CDib pattern;
        ASSERT_TRUE(
            pattern.CreateFromBitmap(Photographed(grey, {64, 64}, c.camera, random).View()));
        EXPECT_EQ(CAnalysisVision::FBPMatchingJudge(pattern), c.use);
    }
}

TEST(PatternScan, ThePatternOfALowContrastPartIsUsedAndFound) {
    // A plate 10 grey levels above its ground, through the sharpest lens on the quietest sensor.
    const Size size{640, 480};
    std::vector<double> grey(static_cast<std::size_t>(size.width) * size.height, 110);
    for (int y = 141; y < 340; ++y) {
        for (int x = 201; x < 440; ++x)
            grey[y * size.width + x] = 120;
    }
    std::mt19937 random{5};
    CLeadImage taught;
    taught.SetPicture(Photographed(grey, size, kRealCameras[0], random));
    // Its corner.
    const Rect cut = Rect::At({168, 108}, {64, 64});
    CLeadImage cutOut;
    ASSERT_TRUE(cutOut.Cut(taught, cut));
    CDib pattern;
    ASSERT_TRUE(pattern.CreateFromBitmap(cutOut.GetPicture().View()));
    EXPECT_EQ(CAnalysisVision::FBPMatchingJudge(pattern), CAnalysisVision::PatternUse::Usable);

    // In the frame it was taught on, and in the next.
    for (const unsigned seed : {5U, 6U}) {
        SCOPED_TRACE(testing::Message() << "frame " << seed);
        CDibImage still;
        if (seed == 5) {
            still.GetImage().SetPicture(taught.GetPicture());
        } else {
            std::mt19937 next{seed};
            still.GetImage().SetPicture(Photographed(grey, size, kRealCameras[0], next));
        }
        CAnalysisVision& analysis = still.GetAnalysis();
        analysis.SetROI(0, size.height, size.width, 0);
        double x = 0, y = 0;
        EXPECT_TRUE(analysis.FBPMatchingInit(0) && analysis.FBPMatchingSetPattern(&pattern) &&
                    analysis.FBPMatchingProcess(0) && analysis.FBPMatchingGetCoordinate(x, y));
        EXPECT_NEAR(x, 200, 1);
        EXPECT_NEAR(y, size.height - 140, 1);
        analysis.FBPMatchingClose();
    }
}

}  // namespace
}  // namespace kep

/*
 * Checks the tool that finds edge points along the rays of a ring and fits a circle to them, from
 * its accuracy through blurred and noisy lenses to teaching, the wizard and drawing. Ring places
 * the tool by its inner and outer radius, a call of ProcessTool or Process searches the current
 * picture, and Record and DiameterInPixels read what that search left in the tool. The next search
 * overwrites the record, so a test that compares two searches copies it first. Failure counts as
 * much as accuracy: a search that finds no believable circle has to return false and leave no edge
 * points.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <string_view>
#include <thread>

#include "platform/scope_exit.h"
#include "sim/sim_camera.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_vision.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr PartPoint kStage{12.0_mm, -7.0_mm};
constexpr Point kMiddle{320, 240};

class CircleTool : public testing::Test {
protected:
    CircleTool() { ws.StandAt(kStage.x, kStage.y); }

    /// Lays a disc, given in pixels, on the stage.
    Part Disc(EdgeStruct center, double radius) {
        return Part{}.Disc(SeenThere(ws, center), 2 * radius * ws.PixelSize());
    }
    // The radii are the inner one in x and the outer one in y, so {40, 80} scans from 40 to 80
    // pixels. This differs from the arc tool, whose size is half a width and a middle radius.
    CImageToolFeature& Ring(ToolSize radii, Point center = kMiddle) {
        return PlaceTool(ws, ToolType::Circle, {center, radii});
    }
    const CTool& Record() { return *ws.engine.GetTool(); }
    // The record keeps the diameter in stage units under m_dCenterZ, beside a centre in pixels.
    double DiameterInPixels() { return Record().m_dCenterZ / ws.PixelSize(); }

    Workstation ws;
};

TEST_F(CircleTool, MeasuresDiscsAndHolesToAThirdOfAPixelThroughARealLens) {
    constexpr int kTrials = 60;
    struct Limits {
        double center, diameter, meanDiameter;
    };
    // One row per entry of kRealCameras, in the same order.
    constexpr Limits kLimits[] = {{0.045, 0.06, 0.01}, {0.05, 0.13, 0.035}, {0.14, 0.31, 0.065}};
    for (std::size_t camera = 0; camera < std::size(kRealCameras); ++camera) {
        UseCamera(ws, kRealCameras[camera]);
        // Starting from the same seed gives the cameras the same discs, so their errors differ
        // only by lens and sensor.
        std::mt19937 dice{7};
        std::uniform_real_distribution<> offCenter{-3.0, 3.0};
        std::uniform_real_distribution<> anyRadius{20.0, 150.0};
        double worstCenter = 0, worstDiameter = 0, meanDiameter = 0;
        for (int trial = 0; trial < kTrials; ++trial) {
            const EdgeStruct center =
                ToEdge(kMiddle) + EdgeStruct{offCenter(dice), offCenter(dice)};
            const double radius = anyRadius(dice);
            // Odd trials show a disc and even ones its inverse, so edges of both directions of
            // contrast are measured.
            ws.Place(trial % 2 ? Disc(center, radius) : Disc(center, radius).Inverted());
            // The centre is off by at most 4.3 pixels and the radius is cut to a whole number,
            // which costs less than 1, so the rim stays within the 14 pixels to either side.
            Ring({int(radius) - 14, int(radius) + 14});
            ASSERT_TRUE(ws.engine.ProcessTool());

            const double error = DiameterInPixels() - 2 * radius;
            worstCenter = std::max(worstCenter, Distance(Record().GetCenter(), center));
            worstDiameter = std::max(worstDiameter, std::abs(error));
            // Keeps its sign, unlike the worst error: a bias that makes the circles slightly too
            // large or too small on the whole shows only here.
            meanDiameter += error / kTrials;
        }
        RecordProperty(
            "errors " + std::to_string(camera),
            testing::PrintToString(std::vector{worstCenter, worstDiameter, meanDiameter}));
        const Limits& limit = kLimits[camera];
        EXPECT_LT(worstCenter, limit.center) << "camera " << camera;
        EXPECT_LT(worstDiameter, limit.diameter) << "camera " << camera;
        EXPECT_NEAR(meanDiameter, 0.0, limit.meanDiameter) << "camera " << camera;
    }
}

/// The sums of the edge points' coordinates and of their squares, the centre's among them.
struct PointSums {
    double x, y, squares;
};
// Boils a whole search down to three figures that can be kept as constants. The squares are there
// because points can move against each other without changing the plain sums.
PointSums SumsOfPoints(const CTool& record) {
    std::vector<EdgeStruct> points = record.m_pEdge;
    points.push_back(record.GetCenter());
    PointSums sums{};
    for (const EdgeStruct point : points) {
        sums.x += point.x;
        sums.y += point.y;
        sums.squares += point.x * point.x + point.y * point.y;
    }
    return sums;
}

// Every sample, point and figure of a search through a noisy, blurred lens stays what it was
// when these were taken: a faster search must not move a point by a millionth of a pixel, nor
// the diameter by a millionth of its size. The margins leave room only for the last bits of the
// sines and cosines, which the C library may round one way on one processor and the other way on
// another.
TEST_F(CircleTool, FindsTheSamePointsAndDiameterThroughANoisyLens) {
    UseCamera(ws, kRealCameras[2]);
    ws.Place(Disc({320.3, 239.6}, 100.0));
    CImageToolFeature& tool = Ring({60, 140});
    const struct {
        CircleFit fit;
        NoiseFilter filter;
        int points;
        PointSums sums;
        // Written in hexadecimal to give the exact double. The values are about 0.0787, which is
        // 2.0 mm in inches: 200 pixels of 0.01 mm.
        double diameter;
    } kCases[] = {
        {CircleFit::LeastSquares,
         NoiseFilter::Median3,
         162,
         {52553.621602960826, 39158.065200598292, 27969640.579631474},
         0x1.4272abf6e2e94p-4},
        {CircleFit::TwoStage,
         NoiseFilter::Median5,
         162,
         {51840.626660289861, 39416.780833490877, 27637592.710648149},
         0x1.428598322a7a2p-4},
        {CircleFit::LeastSquares,
         NoiseFilter::Mean7,
         162,
         {52821.379817347835, 39702.610946190718, 28403177.556701936},
         0x1.4290523166bacp-4},
    };
    for (const auto& expected : kCases) {
        tool.SetCircle(expected.fit);
        tool.SetNoiseFilter(expected.filter);
        // How far about the mean radius the second stage scans.
        tool.SetRank({kRankDominant, 12});
        ASSERT_TRUE(tool.Process());
        // 162 is 180 rays less the tenth taken away as outliers.
        ASSERT_EQ(std::ssize(Record().m_pEdge), expected.points);
        const PointSums sums = SumsOfPoints(Record());
        EXPECT_NEAR(sums.x, expected.sums.x, 1e-9);
        EXPECT_NEAR(sums.y, expected.sums.y, 1e-9);
        // This sum is near 28 million, where neighbouring doubles are about 4e-9 apart, so the
        // margin of the other two sums would be finer than the number itself.
        EXPECT_NEAR(sums.squares, expected.sums.squares, 1e-6);
        EXPECT_NEAR(Record().m_dCenterZ, expected.diameter, 1e-12);
    }
}

// Searches of one stored picture read it again and again; each must see the picture as it is then.
TEST_F(CircleTool, SearchesOfAStoredPictureSeeItsEveryChange) {
    UseCamera(ws, kRealCameras[2]);
    CVision& camera = *ws.engine.Vision();
    // Takes the picture with the simulated camera and copies it out as 24-bit pixels, so it stays
    // as it is when the stage gets its next part.
    const auto pictureOf = [&](const Part& part) {
        ws.Place(part);
        camera.Snap();
        CLeadImage picture;
        picture.Create(camera.GetImageSize(), 24);
        EXPECT_TRUE(camera.FillBitmap(picture.AccessBitmap(), Rect::Of(picture.GetSize()), 24));
        return picture;
    };
    const struct {
        EdgeStruct center;
        double radius;
    } kA{{320.3, 239.6}, 100.0}, kB{{331.7, 226.2}, 88.5};
    const CLeadImage a = pictureOf(Disc(kA.center, kA.radius));
    const CLeadImage b = pictureOf(Disc(kB.center, kB.radius).Inverted());
    // Clears the stage, so a search that read the live camera instead of the stored picture would
    // find nothing.
    ws.Place(Part{});

    CDibImage still;
    still.GetImage().Copy(a);
    // The vision is built on still, so the changes made to still's image below are what the next
    // searches have to see.
    ws.engine.AssignVision(CameraSlot::Still, std::make_unique<CLeadVision>(still));
    ASSERT_TRUE(ws.engine.ChangeVision(CameraSlot::Still));
    Ring({60, 140});

    // An ASSERT in here leaves only the lambda, and the test goes on with the next picture.
    const auto expectFound = [&](const auto& disc, const char* picture) {
        ASSERT_TRUE(ws.engine.ProcessTool()) << picture;
        const CTool first = Record();
        // The repeated searches must agree to the last bit, not just closely: an unchanged picture
        // may not give a different result when it is read again.
        for (int again = 0; again < 2; ++again) {
            ASSERT_TRUE(ws.engine.ProcessTool()) << picture;
            EXPECT_EQ(Record().m_pEdge, first.m_pEdge) << picture;
            EXPECT_EQ(Record().GetCenter(), first.GetCenter()) << picture;
            EXPECT_EQ(Record().m_dCenterZ, first.m_dCenterZ) << picture;
        }
        EXPECT_LT(Distance(Record().GetCenter(), disc.center), 0.2) << picture;
        EXPECT_NEAR(DiameterInPixels(), 2 * disc.radius, 0.4) << picture;
    };
    expectFound(kA, "the first picture");
    // Swapped for another, and then painted over in place.
    still.GetImage().SetPicture(b.GetPicture());
    expectFound(kB, "the picture swapped");
    ASSERT_TRUE(still.GetImage().Merge(a, Rect::Of(a.GetSize())));
    expectFound(kA, "the picture painted over");
    // Grabbed into, as a camera fills a picture's bitmap, and then turned upside down.
    const std::span<std::uint8_t> pixels = still.GetImage().AccessBitmap();
    // The copy below does not check its target, so the two pictures must be of equal size.
    ASSERT_EQ(pixels.size(), b.GetPicture().Bytes().size());
    std::ranges::copy(b.GetPicture().Bytes(), pixels.begin());
    expectFound(kB, "a picture grabbed into it");
    ASSERT_TRUE(still.GetImage().MirrorVertical());
    // With 480 rows, the centre at 226.2 moves to 479 - 226.2 = 252.8.
    const double height = a.GetSize().height;
    // Row y becomes row height - 1 - y, and so does a centre between rows.
    ASSERT_NO_FATAL_FAILURE(expectFound(
        decltype(kB){{kB.center.x, height - 1 - kB.center.y}, kB.radius}, "upside down"));
}

TEST_F(CircleTool, SearchesOfTheLiveCameraSeeEveryNewPart) {
    using namespace std::chrono_literals;
    // The third disc is the first again, so results kept from the second would show as well.
    const struct {
        EdgeStruct center;
        double radius;
    } kDiscs[] = {{{320.3, 239.6}, 100.0}, {{309.2, 251.4}, 92.5}, {{320.3, 239.6}, 100.0}};
    // Meanwhile the camera streams its frames to a window on a thread of its own, and the window
    // paints them between the searches.
    std::atomic<bool> posted = false;
    ViewWindow window{ws.engine.GetCameraImageSize(), {.show = [&] { posted = true; }}};
    CSimCamera& camera = ws.Camera();
    camera.SetWnd(&window);
    camera.Live(true);
    // Declared after the window and so run before the window is destroyed, also when an ASSERT
    // ends the test early. Otherwise the camera could go on posting to a window that is gone.
    const ScopeExit stopStreaming{[&] { camera.SetWnd(nullptr); }};
    Ring({60, 140});
    for (const auto& disc : kDiscs) {
        ws.Place(Disc(disc.center, disc.radius));
        // A stream that stalls fails the check below after 5 seconds instead of hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!posted && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        // The exchange also clears the flag, so the next disc waits for a frame of its own.
        ASSERT_TRUE(posted.exchange(false)) << "the camera streams the new part";
        // A still scene gives the same frame again, which the later searches read as a plane.
        for (int search = 0; search < 3; ++search) {
            ASSERT_TRUE(ws.engine.ProcessTool());
            EXPECT_LT(Distance(Record().GetCenter(), disc.center), 0.2) << disc.radius;
            EXPECT_NEAR(DiameterInPixels(), 2 * disc.radius, 0.4) << disc.radius;
            window.Show([](const PictureView&) {});
        }
    }
}

TEST(CircleToolOptics, SeesACircleThroughPixelsThatAreNotSquare) {
    // The radius of 1.0 mm covers 100 columns but about 116 rows of 0.0086 mm. Taken as square,
    // these pixels would show an oval far beyond the margins below.
    Workstation ws{Part{}.Hole({5.02_mm, 3.01_mm}, 2.0_mm), {.optics = {.pixelHeight = 0.0086_mm}}};
    ws.Control().showRatio = true;
    ws.StandAt(4.8_mm, 3.2_mm);
    PlaceToolOver(ws, ToolType::Circle, {5.0_mm, 3.0_mm}, {70, 130});
    ASSERT_TRUE(ws.engine.ProcessTool());
    EXPECT_NEAR(ws.engine.GetTool()->m_dCenterZ, 2.0_mm, 0.15 * ws.PixelSize());
    EXPECT_LT(ws.engine.GetTool()->m_dResult3, 0.3 * ws.PixelSize());
    EXPECT_NEAR(ws.engine.GetEdgePos(kAxisY), 3.01_mm, 0.1 * ws.PixelSize());
}

TEST_F(CircleTool, TheFitTypeDecidesWhichSideOfAnOvalCounts) {
    // The oval is 208 pixels wide and 192 high. The inner fit has to come out near the small
    // figure, the outer one near the large, and least squares at their mean of 200.
    ws.Place(Part{}.Ellipse(kStage, 2.08_mm, 1.92_mm));
    CImageToolFeature& tool = Ring({70, 130});
    // The points at the ends of the axes lie furthest from the mean circle. Outlier removal would
    // drop some of them, and they are the ones that the inner and outer fits rest on.
    tool.SetOutlier(0.0);
    const auto diameter = [&](CircleFit fit) {
        tool.SetCircle(fit);
        EXPECT_TRUE(tool.Process());
        return DiameterInPixels();
    };
    EXPECT_LT(diameter(CircleFit::Inner), 196.0);
    EXPECT_GT(diameter(CircleFit::Outer), 204.0);
    EXPECT_NEAR(diameter(CircleFit::LeastSquares), 200.0, 0.3);
    // The radius swings by 4 pixels as a sine, whose two halves have means 4 * 4 / pi apart.
    EXPECT_NEAR(Record().m_dResult3 / ws.PixelSize(), 16 / kPi, 0.5);
}

TEST_F(CircleTool, FailsWithoutAnEdgeOrWithTooFewRaysToFit) {
    ws.Place(Disc({320, 240}, 60));
    CImageToolFeature& tool = Ring({40, 80});
    ASSERT_TRUE(tool.Process());
    EXPECT_EQ(ws.engine.GetToolEdgeTotal(), 162);  // 180 rays, less a tenth

    // 180 rays on a full turn of 8 units is one every 2 degrees, and 0.1 of a unit is only 4.5
    // degrees.
    tool.SetAngle({0.0, 0.1});
    EXPECT_FALSE(tool.Process());
    tool.SetAngle({0.0, 0.14});  // Three rays, of which outlier removal leaves two.
    EXPECT_FALSE(tool.Process());
    // Back to the full turn, so that the failure that follows can come only from the empty scene.
    tool.SetAngle({0.0, kFullTurn});
    ws.Place(Part{});
    EXPECT_FALSE(tool.Process());
    EXPECT_EQ(tool.GetEdgeTotal(), 0);
}

TEST_F(CircleTool, HandsOutItsEdgePointsByIndexAndKeepsThemWhileExported) {
    ws.Place(Disc({320, 240}, 60));
    CImageToolFeature& tool = Ring({40, 80});
    ASSERT_TRUE(tool.Process());
    const int count = tool.GetEdgeTotal();
    ASSERT_GT(count, 100);
    // Indices outside 0 to count - 1 give null instead of reading past the list.
    EXPECT_EQ(tool.GetEdge(-1), nullptr);
    EXPECT_EQ(tool.GetEdge(count), nullptr);
    for (const int index : {0, count - 1}) {
        const EdgeStruct* point = tool.GetEdge(index);
        ASSERT_NE(point, nullptr) << index;
        EXPECT_NEAR(Distance(*point, EdgeStruct{320, 240}), 60, 0.5) << index;
    }

    tool.EnableExport(true);
    // Export protects the points against this kind of clearing only; EdgeClearing::Always takes
    // them even while it is on.
    tool.ClearEdge(EdgeClearing::UnlessExported);
    EXPECT_EQ(tool.GetEdgeTotal(), count) << "exported";
    tool.EnableExport(false);
    tool.ClearEdge(EdgeClearing::UnlessExported);
    EXPECT_EQ(tool.GetEdgeTotal(), 0);
    ASSERT_TRUE(tool.Process());
    tool.EnableExport(true);
    tool.ClearEdge(EdgeClearing::Always);
    EXPECT_EQ(tool.GetEdgeTotal(), 0);

    // A focus sweep is kept in the tool's start and end angle.
    tool.SetFocusParam({.range = 0.02, .time = 1.5});
    EXPECT_EQ(tool.GetAngle().start, 0.02);
    EXPECT_EQ(tool.GetAngle().end, 1.5);
    EXPECT_EQ(tool.GetFocusParam().range, 0.02);
    EXPECT_EQ(tool.GetFocusParam().time, 1.5);
}

TEST_F(CircleTool, FindsNoCircleInARingThatHoldsNoContour) {
    // Through a real lens noise passes the threshold on most rays, anywhere along them.
    const std::pair<const char*, Part> scenes[] = {
        {"bare plate", Part{}},
        {"dark plate", Part{}.Plate(kStage, 20.0_mm, 20.0_mm)},
        {"an edge across the ring", Part{}.Edge(kStage, 30_deg)},
        {"an edge through the band", Part{}.Edge(SeenThere(ws, {380, 240}), 100_deg)},
    };
    for (const LensAndSensor camera : kRealCameras) {
        UseCamera(ws, camera);
        for (const auto& [name, part] : scenes) {
            ws.Place(part);
            // The edge through column 380 passes about 59 pixels from the middle, within the first
            // four of these bands. Narrow bands are the harder case, because noise picked up in
            // them lies close to a circle anyway.
            for (const ToolSize ring : {ToolSize{20, 100}, {40, 80}, {52, 68}, {55, 65}, {3, 13}}) {
                Ring(ring);
                EXPECT_FALSE(ws.engine.ProcessTool())
                    << name << ", noise " << camera.noise << ", radii " << ring.x << "-" << ring.y
                    << ": diameter " << DiameterInPixels();
                // Points found on the way to a refused circle must not stay behind for a caller to
                // read.
                EXPECT_EQ(ws.engine.GetToolEdgeTotal(), 0);
            }
        }
    }
}

TEST_F(CircleTool, StillMeasuresRoughDimAndDirtyCircles) {
    // Outlines of radius 60 about the middle, in pixels, whose radius swings with the angle.
    const auto outline = [&](double (*swing)(double)) {
        std::vector<PartPoint> corners;
        // A corner every quarter of a degree gives the finest swing used below, 90 waves to a
        // turn, 16 corners per wave.
        for (int corner = 0; corner < 1440; ++corner) {
            const double angle = kTwoPi * corner / 1440;
            corners.push_back(
                SeenThere(ws, ToEdge(kMiddle) + (60 + swing(angle)) *
                                                    EdgeStruct{std::cos(angle), std::sin(angle)}));
        }
        return Part{}.Polygon(corners);
    };
    Part dirty = Disc(ToEdge(kMiddle), 60);
    for (int speck = 0; speck < 12; ++speck) {
        // The specks sit on an oval of half axes 50 and 85, so some lie inside the rim at 60, some
        // outside and some near it. Dividing by 2.0 and not by 2 keeps them apart: whole numbers
        // would put them down in pairs on the same spot.
        const EdgeStruct at{320 + 50 * std::cos(speck / 2.0), 240 + 85 * std::sin(speck / 2.0)};
        dirty = dirty.Disc(SeenThere(ws, at), 5 * ws.PixelSize());
    }
    // The burr covers 0.2 of the 6.28 radians of a turn, about 3 percent, and the chip 0.3, about
    // 5 percent. Both are less than the tenth of the points that outlier removal takes away, so
    // the diameter hardly feels them.
    const struct {
        const char* name;
        Part part;
        double diameter;  ///< Pixels, within which the tool measures 120.
    } circles[] = {
        {"turned", outline([](double a) { return 0.3 * std::sin(90 * a); }), 0.3},
        {"stamped", outline([](double a) {
             return 1.5 * std::sin(21 * a + 1) + 0.9 * std::sin(28 * a + 4) +
                    0.6 * std::sin(35 * a + 2);
         }),
         0.5},
        {"with a burr", outline([](double a) { return std::abs(a - 1) < 0.1 ? 4.0 : 0.0; }), 0.3},
        {"chipped", outline([](double a) { return std::abs(a - 2) < 0.15 ? -6.0 : 0.0; }), 0.3},
        {"toothed", outline([](double a) { return 2 * std::sin(30 * a); }), 0.5},
        {"dim", Disc(ToEdge(kMiddle), 60).Lit(110, 135), 1.0},
        {"dirty", dirty, 0.3},
    };
    for (const LensAndSensor camera : kRealCameras) {
        UseCamera(ws, camera);
        for (const auto& [name, part, diameter] : circles) {
            ws.Place(part);
            for (const ToolSize ring : {ToolSize{20, 100}, {40, 80}, {45, 75}}) {
                // There noise nearly drowns a dim edge: the ring of points lies about the limit,
                // and a diameter taken from it can be 4 pixels out.
                if (std::string_view{name} == "dim" && camera.noise > 5 && ring.x < 40)
                    continue;
                Ring(ring);
                ASSERT_TRUE(ws.engine.ProcessTool())
                    << name << ", noise " << camera.noise << ", radii " << ring.x << "-" << ring.y;
                EXPECT_NEAR(DiameterInPixels(), 120, diameter)
                    << name << ", noise " << camera.noise;
            }
        }
    }
}

// A ring whose rays reach 5 pixels to either side of its middle sees an edge only where the
// scanner's end margins leave it a sample or two, so on few rays; a circle through those few points
// can be far off. A small hole must be measured, or nothing be given.
TEST_F(CircleTool, MeasuresASmallHoleOnTheRingThatItTeachesItself) {
    // The first camera is a default one, the second has a mild lens and sensor error.
    constexpr LensAndSensor kCameras[] = {{}, {0.7, 1.5}};
    // Around the crosshair when the tool is chosen, or from the operator's one click in the hole.
    const auto teach = [&](bool byWizard) {
        // Without the reset, a ring taught in an earlier trial could carry over and make up for a
        // failed teaching.
        ws.engine.ResetTool();
        if (byWizard) {
            MarkForWizard(ws, {kMiddle});
            return ws.engine.DoToolWizard(ToolType::Circle);
        }
        ws.engine.MoveTool(kMiddle);
        // Has to be switched on before EditTool, which then teaches the tool as it is chosen and
        // returns whether that worked.
        ws.engine.EnableToolAutoTeach(true);
        return ws.engine.EditTool(ToolType::Circle);
    };
    std::mt19937 dice{3};
    std::uniform_real_distribution<> offCenter{-0.5, 0.5};
    for (const LensAndSensor camera : kCameras) {
        UseCamera(ws, camera);
        for (const double radius : {6.0, 8.0, 10.0, 12.0, 16.0}) {
            for (int trial = 0; trial < 6; ++trial) {
                const EdgeStruct center =
                    ToEdge(kMiddle) + EdgeStruct{offCenter(dice), offCenter(dice)};
                ws.Place(trial % 2 ? Disc(center, radius) : Disc(center, radius).Inverted());
                for (const bool byWizard : {false, true}) {
                    ASSERT_TRUE(teach(byWizard)) << "radius " << radius << ", wizard " << byWizard;
                    // Read before the search, so a failure can name the ring that was taught.
                    const auto [inner, outer] = ws.engine.GetToolSize();
                    ASSERT_TRUE(ws.engine.ProcessTool())
                        << "radius " << radius << ", noise " << camera.noise << ", wizard "
                        << byWizard << ", ring " << inner << "-" << outer;
                    EXPECT_NEAR(DiameterInPixels(), 2 * radius, 0.3)
                        << "noise " << camera.noise << ", wizard " << byWizard << ", ring " << inner
                        << "-" << outer;
                }
            }
        }
    }
}

TEST_F(CircleTool, GivesNoDiameterFromRaysTooShortToSeeTheEdge) {
    std::mt19937 dice{5};
    std::uniform_real_distribution<> offCenter{-0.5, 0.5};
    for (const LensAndSensor camera : kRealCameras) {
        UseCamera(ws, camera);
        for (int trial = 0; trial < 10; ++trial) {
            const EdgeStruct center =
                ToEdge(kMiddle) + EdgeStruct{offCenter(dice), offCenter(dice)};
            ws.Place(Disc(center, 60).Inverted());
            // The rays are only 10 pixels long, with the rim in their middle and up to 0.7 pixels
            // off.
            Ring({55, 65});
            // Either outcome is allowed, since noise may decide it. A diameter that is given must
            // be right, though, and a refusal must leave no points.
            if (ws.engine.ProcessTool())
                EXPECT_NEAR(DiameterInPixels(), 120, 0.3) << "noise " << camera.noise;
            else
                EXPECT_EQ(ws.engine.GetToolEdgeTotal(), 0);
        }
    }
}

/// Sees another part in each frame.
class Projector : public CSimCamera {
public:
    // Needs at least one slide, because Snap takes the remainder by their number.
    Projector(const SimStage& stage, std::vector<Part> slides)
        : CSimCamera{stage}, m_slides{std::move(slides)} {}
    // Lays the next slide on the stage before the real snap and starts again after the last. The
    // count runs on from one search to the next, so a search begins where the one before it
    // stopped.
    void Snap() override {
        Place(m_slides[m_next++ % m_slides.size()]);
        CSimCamera::Snap();
    }

private:
    std::vector<Part> m_slides;
    std::size_t m_next = 0;
};

TEST_F(CircleTool, AveragesTheFramesThatShowTheCircleButNeedsTheLast) {
    // The empty slide gives no circle, so the mean is taken over the other two: centre (320, 241)
    // and diameter (116 + 128) / 2 = 122.
    const std::vector slides{Disc({318, 240}, 58), Part{}, Disc({322, 242}, 64)};
    ws.engine.AssignVision(CameraSlot::Spare, std::make_unique<Projector>(ws.Stage(), slides));
    Ring({40, 80});
    ws.Control().averaging = 3;
    ASSERT_TRUE(ws.engine.ProcessTool());
    EXPECT_LT(Distance(Record().GetCenter(), {320, 241}), 0.1);
    EXPECT_NEAR(DiameterInPixels(), 122, 0.15);
    // This figure is not averaged: 64 is the radius in the last frame, while the mean would be 61.
    EXPECT_NEAR(Record().m_dResult1, 64, 0.1);

    // The three frames before used up a full round, so the two taken now are the first disc and
    // the empty slide. The last frame has no circle, and the disc seen first does not rescue the
    // search.
    ws.Control().averaging = 2;
    EXPECT_FALSE(ws.engine.ProcessTool());
    EXPECT_EQ(Record().GetEdgeTotal(), 0);
}

TEST_F(CircleTool, TeachesItselfAroundTheCrosshair) {
    ws.Place(Disc({302.5, 251.5}, 50));
    // The crosshair is about 3 pixels off the disc's centre, and the teaching has to move the tool
    // there. The half pixels of 302.5 and 251.5 are cut off.
    ws.engine.MoveTool({300, 250});
    ws.engine.EnableToolAutoTeach(true);
    ASSERT_TRUE(ws.engine.EditTool(ToolType::Circle));
    EXPECT_EQ(ws.engine.GetToolPos(), (Point{302, 251}));
    const auto [inner, outer] = ws.engine.GetToolSize();
    // The ring taught is always 15 pixels to either side of the radius it found in this test, so
    // inner + 15 is that radius.
    EXPECT_EQ(outer - inner, 30);
    EXPECT_NEAR(inner + 15, 50, 6);

    ws.Place(Part{});
    EXPECT_FALSE(ws.engine.EditTool(ToolType::Circle));
    // A teaching that fails leaves the ring of the last good one.
    EXPECT_EQ(ws.engine.GetToolSize(), (ToolSize{inner, outer}));
}

TEST_F(CircleTool, TheWizardLaysTheRingThroughTheMarks) {
    ws.Place(Disc({300, 250}, 81));
    const auto build = [&](const std::vector<Point>& marks) {
        MarkForWizard(ws, marks);
        return ws.engine.DoToolWizard(ToolType::Circle);
    };
    ASSERT_TRUE(build({{219, 250}, {381, 250}}));
    EXPECT_EQ(ws.engine.GetToolPos(), (Point{300, 250}));
    // The marks are 162 pixels apart, which makes the radius 81. The ring reaches half of that,
    // cut to 40, to either side: from 81 - 41 to 81 + 40.
    EXPECT_EQ(ws.engine.GetToolSize(), (ToolSize{40, 121}));

    for (const std::vector<Point>& marks :
         {std::vector<Point>{{300, 250}}, {{219, 250}, {300, 169}, {381, 250}, {300, 331}}}) {
        // Puts the tool back to its start, so the ring laid from the marks before cannot help
        // these.
        ws.engine.ResetTool();
        ASSERT_TRUE(build(marks));
        EXPECT_LT(Distance(ToEdge(ws.engine.GetToolPos()), {300, 250}), 1.5);
        ASSERT_TRUE(ws.engine.ProcessTool());
        EXPECT_NEAR(DiameterInPixels(), 162, 0.15);
    }
    // Three marks in a straight line give no circle, and the wizard refuses them.
    EXPECT_FALSE(build({{100, 100}, {200, 200}, {300, 300}}));
}

TEST_F(CircleTool, DrawsTheFoundCircleOnceAndItsRingWhereItScans) {
    ws.Place(Disc({300, 250}, 70));
    ToolScreen screen{ws, 2.0};
    CImageToolFeature& tool = Ring({40, 100}, {300, 250});
    // Points up and to the right at 45 degrees, since image rows run downwards. A negative radius
    // gives the opposite side, at 225 degrees.
    const auto onDiagonal = [](double radius) {
        return RoundToPixel(2 *
                            (EdgeStruct{300, 250} + radius * std::sqrt(0.5) * EdgeStruct{1, -1}));
    };
    ASSERT_TRUE(tool.Process());
    // Removes what the search itself may have drawn, so the marks checked next come from Show
    // alone.
    screen.Wipe();
    tool.Show();
    screen.Keep("circle_tool");
    EXPECT_TRUE(screen.IsMarked(onDiagonal(70), 1));

    screen.Wipe();
    // The sector now runs from 0 to 67.5 degrees. The diagonal at 45 lies within it and its
    // opposite does not, so the ring may be drawn on one side only.
    tool.SetAngle({0.0, 1.5});
    tool.Show();
    screen.Keep("circle_tool_sector");
    // No search ran since the first Show, so the found circle is not drawn a second time, while
    // the ring still is.
    EXPECT_FALSE(screen.IsMarked(onDiagonal(70), 1));
    EXPECT_TRUE(screen.IsMarked(onDiagonal(40), 1));
    EXPECT_TRUE(screen.IsMarked(onDiagonal(100), 1));
    EXPECT_FALSE(screen.IsMarked(onDiagonal(-100), 1));
}

}  // namespace
}  // namespace kep

/*
 * Calibrates the engine's video map on simulated pictures and measures how far it takes out the
 * bend of a lens. Tests place a part under a Workstation, set the stage and the active tool, run
 * DoVideoMapping in one of three modes, then read the map's nodes, the active tool and the
 * desktop's messages. A node pairs a grid position with a target position in pixels, and the map
 * moves a point from the one towards the other. CornerError gives the figure compared before and
 * after. Tests that call the map's own search steps hand it the camera, and where needed the
 * engine, themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <tuple>
#include <utility>

#include "devbase/vision/frame_vision.h"
#include "engine/core/control.h"
#include "engine/devices/video_map.h"
#include "engine/tools/finders/tool.h"
#include "support/picture/picture_file.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

// In pixels the dots are 40 across and 80 apart, so the 640 by 480 view holds seven columns and
// five rows of whole dots about a central one. The node counts expected below rest on these
// ratios.
constexpr double kPixel = 0.01_mm;
constexpr double kDotDiameter = 0.4_mm;
constexpr double kPitch = 0.8_mm;
constexpr PartPoint kStand{3.0_mm, -2.0_mm};
/// Near the view's top right corner, where the lens bends most, and within the calibrated area.
constexpr PartPoint kCorner{kStand.x + 2.3_mm, kStand.y + 1.4_mm};
// Thirty pixels in radius, midway in the ring of 15 to 45 that CornerError places. The disc's
// centre lies 230 and 140 pixels from the view's middle, inside the outermost nodes at 240 and
// 160.
constexpr double kCornerDiameter = 0.6_mm;

// Blur and noise come with the bend, so the edge finding works on an imperfect picture. A test
// that needs straight geometry sets radialDistortion to 0 on the copy it gets.
Optics BentLens() {
    return {.imageSize = {640, 480},
            .pixelWidth = kPixel,
            .pixelHeight = kPixel,
            .blurInFocus = 1.2,
            .noise = 4,
            .radialDistortion = 0.06};
}

/// Dark dots on a bright ground, filling the view and more, turned a little and centred on it;
/// `lacks` may leave some out.
Part DotGrid(const std::function<bool(int column, int row)>& lacks = nullptr) {
    Part part;
    // Thirteen columns by eleven rows reach 4.8 mm and 4.0 mm from the middle, past the view's
    // half sizes of 3.2 mm and 2.4 mm, so the picture's edges cut through dots.
    for (int row = -5; row <= 5; ++row)
        for (int column = -6; column <= 6; ++column)
            if (!lacks || !lacks(column, row))
                part = part.Disc({column * kPitch, row * kPitch}, kDotDiameter);
    return part.Turned(0.004).Moved(kStand);
}

/// How far from its true place the Circle tool finds a disc.
double CornerError(Workstation& ws) {
    // Placing this disc replaces the part that was there, and the Circle tool stays active
    // afterwards, so a test must set up its own part and tool again after this call.
    ws.Place(Part{}.Disc(kCorner, kCornerDiameter));
    ws.StandAt(kStand.x, kStand.y);
    ws.engine.UpdateFlyMoveThreadPos();
    // The tool goes where the bent lens shows the disc, not where the disc truly is; otherwise the
    // bend could carry the edge out of the ring.
    const EdgeStruct seen = SeenAt(ws, kCorner);
    PlaceTool(ws, ToolType::Circle, {RoundToPixel(seen), {15, 45}, 0.0});
    EXPECT_TRUE(ws.engine.ProcessTool());
    return std::hypot(ws.engine.GetEdgePos(kAxisX) - kCorner.x,
                      ws.engine.GetEdgePos(kAxisY) - kCorner.y);
}

// Gives a test its own workstation with the bent lens, pixel mapping switched on and the map told
// the true dot size and pitch. The map belongs to the engine inside ws, so references to it hold
// as long as ws does.
class DistortionCalibration : public ::testing::Test {
protected:
    DistortionCalibration() {
        ws.Control().mapPixel = true;
        CVMap& map = ws.engine.GetVideoMapping();
        map.SetDiameter(kDotDiameter);
        map.SetSpaceX(kPitch);
        map.SetSpaceY(kPitch);
    }

    Workstation ws{{}, {.optics = BentLens()}};
};

TEST_F(DistortionCalibration, OnADotGridInViewCutsTheErrorAtTheCorner) {
    // This also leaves the stage at kStand, which the calibration below relies on to have the grid
    // centred in view.
    const double before = CornerError(ws);
    // With a smaller error to begin with, the five-fold gain asked for below would be hard to tell
    // from noise.
    ASSERT_GT(before, 3 * kPixel);

    ws.Place(DotGrid());
    ws.engine.EditTool(ToolType::Crosshair);
    ASSERT_TRUE(ws.engine.DoVideoMapping(MapCalibration::DotGridInView));
    const CVMap& map = ws.engine.GetVideoMapping();
    EXPECT_TRUE(map.IfEnabled());
    EXPECT_EQ(ws.engine.GetToolID(), ToolType::Crosshair);
    EXPECT_NEAR(map.GetPixelX(), kPixel, 0.01 * kPixel);
    EXPECT_EQ(map.GetPixelY(), map.GetPixelX());
    // Seven by five whole dots in view, and a border of one extra node on either side. Columns 0
    // and 8 are border, so the first real dot is node (1, 1).
    EXPECT_EQ(map.GetColumnCount(), 7 + 2);
    EXPECT_EQ(map.GetRowCount(), 5 + 2);
    // Neighbouring targets lie one pitch apart in the pixel size measured.
    CVMap& made = ws.engine.GetVideoMapping();
    const CVNod& first = *made.GetNode(1, 1);
    for (const auto& [column, row] : {std::pair(2, 1), std::pair(1, 2)}) {
        const CVNod& next = *made.GetNode(column, row);
        // The distance is taken with hypot because the targets may keep the grid's slight turn. A
        // pitch of 0.8 mm at about 0.01 mm a pixel makes it about 80.
        EXPECT_NEAR(std::hypot(next.targetX - first.targetX, next.targetY - first.targetY),
                    kPitch / map.GetPixelX(), 1e-9);
    }
    // The whole top left cell moves by the first dot's offset, on the image corner and beside it.
    for (const auto& [x, y] : {std::pair(0.0, 0.0), std::pair(7.5, 12.25)}) {
        // DoVideoMap works in place, so it gets copies and the starting point stays at hand for
        // the sum.
        double mappedX = x, mappedY = y;
        ASSERT_TRUE(ws.engine.DoVideoMap(mappedX, mappedY));
        EXPECT_NEAR(mappedX, x + first.targetX - first.gridX, 1e-9);
        EXPECT_NEAR(mappedY, y + first.targetY - first.gridY, 1e-9);
    }

    // The map's ideal grid is laid out in the pixel size that it measured, which the set-up takes.
    ws.Control().pixelX = map.GetPixelX();
    ws.Control().pixelY = map.GetPixelY();
    const double after = CornerError(ws);
    EXPECT_LE(after, before / 5) << "before " << before / kPixel << " px";
}

TEST_F(DistortionCalibration, ByStageMovesCutsTheErrorAtTheCornerAndSurvivesARestart) {
    const double before = CornerError(ws);

    // One dot is enough here: the stage carries it about the view and the Circle tool measures
    // where it appears.
    ws.Place(Part{}.Disc(kStand, kDotDiameter));
    ws.StandAt(kStand.x, kStand.y);
    // The dot's radius of 20 pixels lies midway between 5 and 35.
    PlaceTool(ws, ToolType::Circle, {RoundToPixel(SeenAt(ws, kStand)), {5, 35}, 0.0});
    ASSERT_TRUE(ws.engine.DoVideoMapping(MapCalibration::CircleOverStage));
    const CVMap& map = ws.engine.GetVideoMapping();
    EXPECT_TRUE(map.IfEnabled());
    EXPECT_EQ(map.GetColumnCount(), 7);
    EXPECT_EQ(map.GetRowCount(), 5);
    // Node (3, 2) is the middle of columns 0 to 6 and rows 0 to 4. Shifts count from there, so it
    // has none.
    const CVNod& centre = *ws.engine.GetVideoMapping().GetNode(3, 2);
    EXPECT_DOUBLE_EQ(centre.targetX, centre.gridX);
    EXPECT_DOUBLE_EQ(centre.targetY, centre.gridY);

    // This map is laid out in the set-up's own pixel size, so pixelX and pixelY need no update
    // before measuring again, as they do after DotGridInView.
    const double after = CornerError(ws);
    EXPECT_LE(after, before / 5) << "before " << before / kPixel << " px";

    const std::filesystem::path saved = ws.installation->SettingsFolder() / "default.vmp";
    ASSERT_TRUE(ws.engine.GetVideoMapping().Save(saved));
    // The file must be in place and mapPixel set before the engine starts, since the map is read
    // during start-up. The lambda refers to saved, which outlives the new workstation.
    Workstation restarted{{}, {.optics = BentLens(), .beforeStart = [&](CEngine& engine) {
                                   std::filesystem::copy_file(saved,
                                                              engine.GetPath() / "default.vmp");
                                   engine.GetControl().mapPixel = true;
                               }}};
    EXPECT_TRUE(restarted.engine.IfVideoMapEnabled());
    CVMap& reopened = restarted.engine.GetVideoMapping();
    // The first node, the last and one between. The positions must match exactly, so the file may
    // not round them.
    for (const auto& [column, row] : {std::pair(0, 0), std::pair(6, 4), std::pair(2, 3)}) {
        const CVNod& node = *reopened.GetNode(column, row);
        const CVNod& kept = *ws.engine.GetVideoMapping().GetNode(column, row);
        EXPECT_EQ(std::tuple(node.gridX, node.gridY, node.targetX, node.targetY),
                  std::tuple(kept.gridX, kept.gridY, kept.targetX, kept.targetY));
    }
    // A new picture has new noise.
    EXPECT_LE(CornerError(restarted), before / 5);
}

TEST_F(DistortionCalibration, ByStageMovesThatLoseTheDotFailsAndKeepsTheMapAndItsAngle) {
    CVMap& map = ws.engine.GetVideoMapping();
    // With four columns CreateMap sets them 2500 apart, so node (2, 1) starts with its target at
    // 5000. The 3 added to it marks this map, and a replaced one would be noticed.
    map.CreateMap(4, 3);
    map.GetNode(2, 1)->targetX += 3;
    map.SetAngle(0.01);
    ws.Place(Part{}.Disc(kStand, kDotDiameter));
    ws.StandAt(kStand.x, kStand.y);
    PlaceTool(ws, ToolType::Circle, {RoundToPixel(SeenAt(ws, kStand)), {5, 35}, 0.0});
    // Set up with twice the true pixel size, the stage carries the dot away from the tool.
    ws.Control().pixelX = ws.Control().pixelY = 2 * kPixel;
    // Set to a known value, so that the check after the failure shows it unchanged.
    ws.Control().singleSnap = true;
    EXPECT_FALSE(ws.engine.DoVideoMapping(MapCalibration::CircleOverStage));
    EXPECT_FALSE(ws.desktop.TakeMessages().empty());
    EXPECT_TRUE(ws.Control().singleSnap);
    EXPECT_EQ(ws.engine.GetToolID(), ToolType::Circle);
    EXPECT_FALSE(map.IfEnabled());
    EXPECT_EQ(map.GetAngle(), 0.01);
    ASSERT_EQ(map.GetColumnCount(), 4);
    EXPECT_EQ(map.GetNode(2, 1)->targetX, 2 * 2500 + 3);
    // Asked directly, the engine corrects through a map that is switched off.
    double x = 5000, y = 8000.0 / 3;
    ASSERT_TRUE(ws.engine.DoVideoMap(x, y));
    EXPECT_DOUBLE_EQ(x, 5003);
}

TEST(DistortionCalibrationGrid, OverTheStageIsSizedByThePicturesWidth) {
    // The widths sit on either side of the limits: 768, 1280 and 1600 still belong to the smaller
    // grid, and one pixel more takes the next.
    for (const auto& [width, columns, rows] :
         {std::tuple(640, 7, 5), std::tuple(768, 7, 5), std::tuple(769, 11, 9),
          std::tuple(1280, 11, 9), std::tuple(1281, 13, 11), std::tuple(1600, 13, 11),
          std::tuple(1601, 19, 15), std::tuple(2448, 19, 15)}) {
        EXPECT_EQ(CVMap::StageGridSize(width), std::pair(columns, rows)) << width << " px";
    }
    // And so the calibration builds it, through a lens that blurs, bends and adds noise.
    Optics optics = BentLens();
    // One pixel past 768 gives 11 by 9 although the picture is just 240 high, so the height plays
    // no part.
    optics.imageSize = {769, 240};
    Workstation ws{{}, {.optics = optics}};
    // Without the fixture the test switches the mapping on and sets the diameter itself. It sets
    // no pitch, as a single dot has none.
    ws.Control().mapPixel = true;
    ws.engine.GetVideoMapping().SetDiameter(kDotDiameter);
    ws.Place(Part{}.Disc(kStand, kDotDiameter));
    ws.StandAt(kStand.x, kStand.y);
    PlaceTool(ws, ToolType::Circle, {RoundToPixel(SeenAt(ws, kStand)), {5, 35}, 0.0});
    ASSERT_TRUE(ws.engine.DoVideoMapping(MapCalibration::CircleOverStage))
        << ::testing::PrintToString(ws.desktop.TakeMessages());
    const CVMap& map = ws.engine.GetVideoMapping();
    EXPECT_EQ(map.GetColumnCount(), 11);
    EXPECT_EQ(map.GetRowCount(), 9);
}

TEST(DistortionCalibrationGrid, OverTheStageADotMovedThirtyPixelsIsKeptAndNoFurther) {
    // The axes are judged one by one, and 30 itself is kept: (-30, 30) is 42.4 pixels away in a
    // straight line and still passes, while 30.01 on one axis is lost.
    for (const auto& [dx, dy, lost] :
         {std::tuple(30.0, 0.0, false), std::tuple(-30.0, 30.0, false),
          std::tuple(30.01, 0.0, true), std::tuple(0.0, -30.01, true),
          std::tuple(-30.01, 0.0, true), std::tuple(29.99, -29.99, false)}) {
        EXPECT_EQ(CVMap::IsStageShiftTooLarge(dx, dy), lost) << dx << ", " << dy;
    }
}

TEST_F(DistortionCalibration, OverTheStageNeedsTheCircleTool) {
    ws.engine.EditTool(ToolType::Edge);
    // Taken before the call, to show that the refusal comes without a stage move.
    const auto before = ws.Stage().FlyPos();
    EXPECT_FALSE(ws.engine.DoVideoMapping(MapCalibration::CircleOverStage));
    EXPECT_THAT(ws.desktop.TakeMessages(), ::testing::ElementsAre("Please use Circle Tool"));
    EXPECT_EQ(ws.Stage().FlyPos(), before);
    EXPECT_EQ(ws.engine.GetToolID(), ToolType::Edge);
}

TEST_F(DistortionCalibration, ADotGridWithDotsMissingFailsAndKeepsTheMapItHadSwitchedOff) {
    ws.Place(DotGrid());
    ws.StandAt(kStand.x, kStand.y);
    ASSERT_TRUE(ws.engine.DoVideoMapping(MapCalibration::DotGridInView));
    CVMap& map = ws.engine.GetVideoMapping();
    ASSERT_TRUE(map.IfEnabled());
    // A copy and not a reference: a reference would follow whatever the failed runs did to the
    // node, and the comparison below would prove nothing.
    const CVNod kept = *map.GetNode(2, 1);
    // The first leaves a hole beside the middle dot. The second keeps columns -6 to -2, so the
    // right part of the view is empty.
    const std::function<bool(int, int)> missing[] = {
        [](int column, int row) { return column == 1 && row == 1; },
        [](int column, int) { return column > -2; },
    };
    for (const auto& lacks : missing) {
        ws.Place(DotGrid(lacks));
        EXPECT_FALSE(ws.engine.DoVideoMapping(MapCalibration::DotGridInView));
        // A failed run leaves the correction switched off, yet the nodes of the earlier map stay
        // readable.
        EXPECT_FALSE(ws.engine.IfVideoMapEnabled());
        ASSERT_EQ(map.GetColumnCount(), 7 + 2);
        ASSERT_EQ(map.GetRowCount(), 5 + 2);
        EXPECT_EQ(map.GetNode(2, 1)->targetX, kept.targetX);
        EXPECT_EQ(map.GetNode(2, 1)->gridY, kept.gridY);
    }
}

TEST_F(DistortionCalibration, FailsOnAPlainPicture) {
    ws.Place(Part{});
    EXPECT_FALSE(ws.engine.DoVideoMapping(MapCalibration::DotGridInView));
    EXPECT_FALSE(ws.engine.IfVideoMapEnabled());
}

TEST_F(DistortionCalibration, ByAProgramRunAtEveryDotOfTheGridCutsTheErrorAtTheCorner) {
    const double before = CornerError(ws);
    // Nothing has been taught yet, so there is no step to run at the nodes and the engine asks for
    // a program.
    EXPECT_FALSE(ws.engine.DoVideoMapping(MapCalibration::ProgramInView));
    EXPECT_EQ(ws.desktop.TakeMessages(),
              std::vector<std::string>{"Please create a calibration program!"});
    // A circle taught from a hit keeps the hit's points and runs no tool of its own.
    ws.Place(DotGrid());
    ws.TeachCircleAt(kStand);
    // The count shows that the second refusal is about the kind of step and not about an empty
    // program.
    ASSERT_EQ(ws.engine.GetTotal(), 1);
    EXPECT_FALSE(ws.engine.DoVideoMapping(MapCalibration::ProgramInView));
    EXPECT_EQ(ws.desktop.TakeMessages(),
              std::vector<std::string>{"Please create a calibration program!"});
    EXPECT_FALSE(ws.engine.IfVideoMapEnabled());

    ws.StandAt(kStand.x, kStand.y);
    PlaceTool(ws, ToolType::Circle, {RoundToPixel(SeenAt(ws, kStand)), {5, 35}, 0.0});
    // This adds a step with a tool of its own, which the calibration can run again at other
    // places.
    ws.TeachActiveTool();
    ASSERT_TRUE(ws.engine.DoVideoMapping(MapCalibration::ProgramInView));
    CVMap& map = ws.engine.GetVideoMapping();
    EXPECT_TRUE(map.IfEnabled());
    // 80 pixels apart, three each side of the middle across and two up and down.
    ASSERT_EQ(map.GetColumnCount(), 7);
    ASSERT_EQ(map.GetRowCount(), 5);
    const CVNod& middle = *map.GetNode(3, 2);
    // Nodes count from the picture's middle: 320 - 3 x 80 = 80 for column 0, and 240 + 2 x 80 =
    // 400 for row 4.
    EXPECT_EQ(std::pair(middle.gridX, middle.gridY), std::pair(320.0, 240.0));
    EXPECT_NEAR(middle.targetX, 320, 1e-9);
    EXPECT_NEAR(middle.targetY, 240, 1e-9);
    EXPECT_EQ(map.GetNode(0, 0)->gridX, 80.0);
    EXPECT_EQ(map.GetNode(6, 4)->gridY, 400.0);
    // Both ends of the middle row get the same height although DotGrid is turned, so the turn is
    // not left in the targets.
    EXPECT_NEAR(map.GetNode(0, 2)->targetY, map.GetNode(6, 2)->targetY, 1e-9);
    EXPECT_LE(CornerError(ws), before / 5);
}

TEST_F(DistortionCalibration, ProgramItemsStepTheStageAndTheToolFromTheFirstStepToTheSecond) {
    constexpr PartPoint kFirst{1.0_mm, 1.0_mm};
    constexpr PartPoint kSecond{2.2_mm, 1.6_mm};
    ws.Place(Part{}.Disc(kFirst, kDotDiameter).Disc(kSecond, kDotDiameter));
    const auto teachAt = [&](PartPoint stand, PartPoint dot) {
        ws.StandAt(stand.x, stand.y);
        PlaceTool(ws, ToolType::Circle, {RoundToPixel(SeenAt(ws, dot)), {5, 35}, 0.0});
        ws.TeachActiveTool();
        return ws.engine.GetTool()->GetPos();
    };
    const Point from = teachAt(kFirst, kFirst);
    // The stage stands 0.2 mm short of the dot on both axes, so the two steps differ in tool
    // position as well as in stage position.
    const Point to = teachAt({2.0_mm, 1.4_mm}, kSecond);
    ASSERT_NE(from, to);
    CVMap& map = ws.engine.GetVideoMapping();
    map.SetEngine(&ws.engine);
    map.SetVision(&ws.Camera());
    // The grid comes before InitFind, which looks at its size and refuses one with a single row.
    ASSERT_TRUE(map.CreateMap(3, 2));
    ASSERT_TRUE(map.InitFind());

    // Away from both taught positions, so that the positions read below come from CalculateMap's
    // own move.
    ws.StandAt(0, 0);
    EXPECT_TRUE(map.CalculateMap(2, 1));
    EXPECT_NEAR(*ws.Stage().FlyPos(kAxisX), 2.0_mm, 1e-9);
    EXPECT_NEAR(*ws.Stage().FlyPos(kAxisY), 1.4_mm, 1e-9);
    EXPECT_EQ(ws.engine.GetTool()->GetPos(), to);
    // Column 1 of 0 to 2 is halfway and row 0 is the start: x is 1.0 + (2.0 - 1.0) / 2 = 1.5 mm
    // and y stays at 1.0 mm. The tool position is divided in the same way.
    EXPECT_TRUE(map.CalculateMap(1, 0));
    EXPECT_NEAR(*ws.Stage().FlyPos(kAxisX), 1.5_mm, 1e-9);
    EXPECT_NEAR(*ws.Stage().FlyPos(kAxisY), 1.0_mm, 1e-9);
    EXPECT_EQ(ws.engine.GetTool()->GetPos(), (Point{from.x + (to.x - from.x) / 2, from.y}));
}

TEST_F(DistortionCalibration, ProgramItemsTaughtCloserThanAThousandthMoveOnlyTheTool) {
    ws.Place(Part{}.Disc({}, kDotDiameter));
    // Half a thousandth in the engine's own length unit, without the _mm conversion, so the two
    // steps count as one stage position.
    for (const double apart : {0.0, 0.0005}) {
        ws.StandAt(apart, apart);
        PlaceTool(ws, ToolType::Circle, {RoundToPixel(SeenAt(ws, {})), {5, 35}, 0.0});
        ws.TeachActiveTool();
    }
    CVMap& map = ws.engine.GetVideoMapping();
    map.SetEngine(&ws.engine);
    map.SetVision(&ws.Camera());
    ASSERT_TRUE(map.CreateMap(2, 1));
    EXPECT_FALSE(map.InitFind()) << "one row";
    ASSERT_TRUE(map.CreateMap(2, 2));
    ASSERT_TRUE(map.InitFind());
    ws.StandAt(0.1, 0.1);
    // The result is left unread, as the dot is now 0.1 away on both axes. Had the stage followed
    // the taught steps it would stand at 0.0005 and not at 0.1.
    map.CalculateMap(1, 1);
    EXPECT_NEAR(*ws.Stage().FlyPos(kAxisX), 0.1, 1e-9);
}

TEST(DotGridThreshold, IsNotFoundInAPictureOfOneGreyLevel) {
    Workstation ws{{}, {.optics = {.imageSize = {640, 480}}}};
    ws.Place(Part{});
    CVMap& map = ws.engine.GetVideoMapping();
    map.SetVision(&ws.Camera());
    ws.Camera().Snap();
    // Shows that a picture is there and is not black, so the refusal comes from its lack of
    // contrast.
    ASSERT_GT(ws.Camera().GetPixel(0, 0), 0);
    int threshold = -1;
    EXPECT_FALSE(map.FindThreshold(threshold));
    EXPECT_EQ(threshold, -1);
    EXPECT_FALSE(ws.engine.DoVideoMapping(MapCalibration::DotGridInView));
}

/// The first dot is looked for along the picture's diagonal: six dark pixels in a row are a dot,
/// five are not. A small dot centred on the diagonal covers six of its pixels when its centre lies
/// between two of them, five when on one; a larger dot lies further along.
TEST(DotGridScan, SixDarkPixelsInARowAreADotAndFiveAreNot) {
    constexpr double kLarge = 150;
    // On the diagonal, pixel i lies |i - c| x 1.414 from a centre c. With c = 60.5 and radius 4.24
    // the pixels 58 to 63 fall inside, which is six; with c = 60 and radius 3.54 they are 58 to
    // 62, five, and the scan goes on to the disc at 150.
    for (const auto& [small, radius, found] :
         {std::tuple(60.5, 4.24, 60.5), std::tuple(60.0, 3.54, kLarge)}) {
        SCOPED_TRACE(small);
        Optics optics = BentLens();
        optics.radialDistortion = 0;
        Workstation ws{{}, {.optics = optics}};
        const auto at = [&](double x, double y) { return SeenThere(ws, {x, y}); };
        // The third disc, at (250, 70), lies about 127 pixels off the diagonal, so it cannot be
        // the one found.
        ws.Place(Part{}
                     .Disc(at(small, small), 2 * radius * kPixel)
                     .Disc(at(kLarge, kLarge), 40 * kPixel)
                     .Disc(at(250, 70), 80 * kPixel));
        CVMap& map = ws.engine.GetVideoMapping();
        map.SetEngine(&ws.engine);
        map.SetVision(&ws.Camera());
        ws.Camera().Snap();
        int x = 0, y = 0, r = 0;
        ASSERT_TRUE(map.FindFirstDot(x, y, r));
        EXPECT_NEAR(x, found, 1.0);
        EXPECT_NEAR(y, found, 1.0);
    }
}

/// Shows one picture, whatever happens in front of it.
class PictureCamera : public CFrameVision {
public:
    // The picture is moved into shared storage once, and Frame hands out that same pointer without
    // copying pixels.
    explicit PictureCamera(Picture picture)
        : m_picture{std::make_shared<Picture>(std::move(picture))} {}

protected:
    std::shared_ptr<const Picture> Frame() const override { return m_picture; }

private:
    std::shared_ptr<const Picture> m_picture;
};

/// The longest run of pixels darker than `threshold` along the diagonal (i, i), i from 10 to
/// `limit`.
int LongestDarkRunOnTheDiagonal(const CVision& camera, int threshold, int limit) {
    int longest = 0, run = 0;
    for (int i = 10; i < limit; ++i) {
        // A pixel at or above the threshold ends the run. The pixel at limit is not looked at, and
        // those before it must lie inside the picture.
        run = camera.GetPixel(i, i) < threshold ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// A real photograph of a dense dot target: dots 7 to 9 pixels across. Crossed by the diagonal they
// are darker than the threshold for fewer than six pixels in a row, so no first dot is found and
// the calibration fails without a word, leaving the map and the tool as they were.
TEST(DotGridScan, DotsOfARealTargetTooSmallForTheScanAreRefused) {
    std::ifstream file{KEP_DEVICE_SAMPLES "/dot-grid-dense.png", std::ios::binary};
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>{file}, {}};
    const auto picture = DecodePicture(bytes);
    ASSERT_TRUE(picture);
    Workstation ws{{}, {.optics = BentLens()}};
    // The engine takes over the camera, which answers as Vision() once ChangeVision has picked its
    // slot, so the reference below is taken after that.
    ws.engine.AssignVision(CameraSlot::Still,
                           std::make_unique<PictureCamera>(Picture{picture->View(), 8}));
    ws.engine.ChangeVision(CameraSlot::Still);
    CVision& camera = *ws.engine.Vision();
    CVMap& map = ws.engine.GetVideoMapping();
    map.SetEngine(&ws.engine);
    map.SetVision(&camera);
    map.CreateMap(4, 3);
    map.GetNode(2, 1)->targetX += 3;

    int threshold = -1;
    ASSERT_TRUE(map.FindThreshold(threshold));
    // Between the dots' middles (about 90) and the ground (about 200).
    EXPECT_GT(threshold, 100);
    EXPECT_LT(threshold, 190);
    const int dark = LongestDarkRunOnTheDiagonal(camera, threshold, 120);
    // A run of 0 would also be under six, but would mean that the diagonal missed the dots
    // altogether.
    EXPECT_GE(dark, 1) << "the diagonal crosses dots";
    EXPECT_LT(dark, 6);
    int x = 0, y = 0, r = 0;
    EXPECT_FALSE(map.FindFirstDot(x, y, r));

    ws.engine.EditTool(ToolType::Crosshair);
    EXPECT_FALSE(ws.engine.DoVideoMapping(MapCalibration::DotGridInView));
    EXPECT_THAT(ws.desktop.TakeMessages(), ::testing::IsEmpty());
    EXPECT_FALSE(map.IfEnabled());
    EXPECT_EQ(ws.engine.GetToolID(), ToolType::Crosshair);
    ASSERT_EQ(map.GetColumnCount(), 4);
    EXPECT_EQ(map.GetNode(2, 1)->targetX, 2 * 2500 + 3);
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

/// Dark lines 0.08 mm wide, 0.8 mm apart each way, crossing on the view's centre.
Part LineGrid(PartPoint centre) {
    Part part;
    // The outer lines lie 4.8 mm from the centre, and the lines are 12 and 14 mm long, so none
    // ends inside the 6.4 by 4.8 mm view.
    for (int k = -6; k <= 6; ++k) {
        part = part.Plate({centre.x + k * kPitch, centre.y}, 0.08_mm, 12_mm)
                   .Plate({centre.x, centre.y + k * kPitch}, 14_mm, 0.08_mm);
    }
    return part;
}

TEST(DistortionFromLines, FindsTheCrossingsOfALineGrid) {
    Workstation ws{
        LineGrid(kStand),
        {.optics = {.imageSize = {640, 480}, .pixelWidth = kPixel, .pixelHeight = kPixel}}};
    ws.StandAt(kStand.x, kStand.y);
    CVMap& map = ws.engine.GetVideoMapping();
    // For a line grid the diameter setting holds the width of a line, 8 pixels here.
    map.SetDiameter(0.08_mm);
    map.SetSpaceX(kPitch);
    map.SetSpaceY(kPitch);
    map.SetEngine(&ws.engine);
    map.SetVision(ws.engine.Vision());
    ws.engine.EditTool(ToolType::Crosshair);
    ASSERT_TRUE(map.FindMapGridInView());
    // Just the seven by five crossings in view, without the border nodes that DotGridInView ends
    // up with.
    EXPECT_EQ(map.GetColumnCount(), 7);
    EXPECT_EQ(map.GetRowCount(), 5);
    // Through a true lens every crossing is where the regular grid puts it.
    for (int row = 0; row < map.GetRowCount(); ++row) {
        for (int column = 0; column < map.GetColumnCount(); ++column) {
            const CVNod& node = *map.GetNode(column, row);
            EXPECT_NEAR(node.targetX, node.gridX, 0.2) << column << ", " << row;
            EXPECT_NEAR(node.targetY, node.gridY, 0.2) << column << ", " << row;
        }
    }
    // 0.8 mm at 0.01 mm a pixel is 80 pixels. This ties the grid to the true scale, which targets
    // that merely agree with it would not.
    EXPECT_NEAR(map.GetNode(4, 2)->gridX - map.GetNode(3, 2)->gridX, kPitch / kPixel, 0.1);
}

}  // namespace
}  // namespace kep

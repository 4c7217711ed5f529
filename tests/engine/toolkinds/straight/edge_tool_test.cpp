/*
 * Puts simulated straight edges in front of the edge tool and checks what it finds, stores and
 * draws, and how teaching and the wizard set it up. The EdgeTool fixture supplies a Workstation
 * whose part has one edge through kHere; a test places another part or camera where it needs one,
 * then runs ProcessTool and reads the engine or the tool's record. Positions come in three kinds:
 * machine coordinates, picture pixels through SeenAt, and screen pixels, which are picture pixels
 * times the scale. Beyond turns a machine position into pixels along the scan, the measure that
 * the accuracy limits use.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/devices/video_map.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr PartPoint kHere{31.0_mm, -12.0_mm};
constexpr double kPixel = 0.01_mm;

/// Material lies ahead of a tool that scans at `scanAngle`, so the grey value falls.
Part EdgeAcross(PartPoint through, double scanAngle) {
    // The edge runs square to the scan, hence the quarter turn: a scan at 90 degrees meets an edge
    // that runs at 0.
    return Part{}.Edge(through, scanAngle - 90_deg);
}

/// In pixels, along the scan.
double Beyond(EdgeStruct found, PartPoint through, double scanAngle) {
    // The dot product drops an offset along the edge, which a straight edge cannot fix. A point
    // 0.03 mm past `through` on X gives 3 for a scan at 0 degrees.
    return (PartPoint{found.x, found.y} - through).Dot(PartPoint{1, 0}.Turned(scanAngle)) / kPixel;
}

class EdgeTool : public testing::Test {
protected:
    EdgeTool() { ws.StandAt(kHere.x - 0.7_mm, kHere.y + 0.4_mm); }

    /// Of the tool's centre, over edges at random places and up to 5 degrees off square.
    template <class ScanAngle>
    double WorstError(ScanAngle scanAngleOf) {
        // A fixed seed, restarted on each call, gives every camera the same row of edges.
        std::mt19937 random{5};
        std::uniform_real_distribution<double> within{-1.0, 1.0};
        double worst = 0.0;
        for (int trial = 0; trial < 48; ++trial) {
            const double scanAngle = scanAngleOf(trial);
            const double normal = scanAngle + 5_deg * within(random);
            // Up to 10 pixels off on each axis; the braces fix the order of the two draws, x
            // first.
            const PartPoint through = kHere + PartPoint{within(random), within(random)} * 0.1_mm;
            ws.Place(EdgeAcross(through, normal));
            PlaceEdgeTool(ws, kHere, scanAngle);
            // EXPECT and not ASSERT, which returns without a value and so needs a void function;
            // after a miss the measurement still goes ahead.
            EXPECT_TRUE(engine.ProcessTool());
            // Measured along the edge's own normal and not along the scan, as up to 5 degrees lie
            // between them.
            worst = std::max(worst, std::abs(Beyond(engine.GetToolMachinePos(), through, normal)));
        }
        return worst;
    }

    /// Through each real camera in turn, against the limit for it.
    template <class ScanAngle>
    void ExpectWorstErrors(std::string_view name, ScanAngle scanAngleOf,
                           const std::array<double, std::size(kRealCameras)>& limits) {
        // The limits array is as long as kRealCameras, so a camera added there without a limit of
        // its own is held to 0.0.
        for (std::size_t i = 0; i < limits.size(); ++i) {
            UseCamera(ws, kRealCameras[i]);
            const double worst = WorstError(scanAngleOf);
            RecordProperty(std::string{name} + " " + std::to_string(i), std::to_string(worst));
            EXPECT_LE(worst, limits[i]) << name << " through camera " << i;
        }
    }

    /// How far along +X the tool finds its edge, in pixels from kHere.
    double FoundX() {
        EXPECT_TRUE(engine.ProcessTool());
        return Beyond(engine.GetToolMachinePos(), kHere, 0);
    }

    // Declared before `engine`, which refers into it: members are built in this order.
    Workstation ws{EdgeAcross(kHere, 0)};
    CEngine& engine = ws.engine;
};

TEST_F(EdgeTool,
       FindsAnEdgeAlongAnAxisToTwoHundredthsOfAPixelThroughASharpLensAndASixthThroughASoftOne) {
    ExpectWorstErrors("along an axis", [](int trial) { return trial % 4 * 90_deg; },
                      {0.015, 0.05, 0.15});
}

TEST_F(EdgeTool, FindsAnEdgeInAnyDirectionToAThirdOfAPixelThroughARealLens) {
    // 48 trials in steps of 7.3 degrees end at 343.1, so no direction comes twice.
    ExpectWorstErrors("any direction", [](int trial) { return trial * 7.3_deg; },
                      {0.33, 0.33, 0.3});
}

// Has a suite of its own, because the optics must be set before the Workstation is built and
// GoogleTest does not let TEST share a suite name with TEST_F. The three results hold the line as
// a*x + b*y + c = 0.
TEST(EdgeToolLine, IsInMachineCoordinatesWithOblongPixelsAndATurnedCamera) {
    WorkstationSpec spec;
    spec.optics.pixelHeight = 0.0086_mm;
    spec.optics.cameraAngle = 2_deg;
    Workstation ws{EdgeAcross(kHere, 92_deg), spec};
    ws.Control().showRatio = true;
    ws.engine.GetVideoMapping().SetAngle(2_deg);
    ws.StandAt(kHere.x + 1.1_mm, kHere.y - 0.6_mm);

    const CTool& tool = PlaceEdgeTool(ws, kHere, 90_deg).Get();
    ASSERT_TRUE(ws.engine.ProcessTool());
    for (const double along : {-0.4_mm, 0.4_mm}) {
        // Two points on the edge, 40 pixels either side of the centre, pin both the line's place
        // and its slope.
        const PartPoint onEdge = kHere + PartPoint{along, 0}.Turned(2_deg);
        EXPECT_NEAR(tool.m_dResult1 * onEdge.x + tool.m_dResult2 * onEdge.y + tool.m_dResult3, 0.0,
                    0.05 * kPixel);
    }
    // With a normal of length 1 the sums above are distances, so their tolerance is a twentieth of
    // a pixel.
    EXPECT_NEAR(std::hypot(tool.m_dResult1, tool.m_dResult2), 1.0, 1e-12);
}

TEST_F(EdgeTool, ChoosesItsEdgeByPolarityAndByRank) {
    // Edges at -30.25 (falling), -5.25 (rising) and 20.25 (falling, and the steepest).
    ws.Place(Part{}
                 .Plate(kHere + PartPoint{-17.75 * kPixel, 0}, 25 * kPixel, 3_mm)
                 .Shaded(120)
                 .Edge(kHere + PartPoint{20.25 * kPixel, 0}, -90_deg));
    CImageToolFeature& tool = PlaceEdgeTool(ws, kHere, 0);
    tool.SetPolarity(Polarity::Rising);
    EXPECT_NEAR(FoundX(), -5.25, 0.02);
    tool.SetPolarity(Polarity::Falling);
    // Two edges fall; the steeper one wins although it comes later along the scan.
    EXPECT_NEAR(FoundX(), 20.25, 0.02);

    tool.SetPolarity(Polarity::Any);
    tool.SetEdgeType(EdgeType::Ranked);
    int rank = kRankFirst;
    for (const double expected : {-30.25, -5.25, 20.25}) {
        // Rank counts edges of either polarity in the order in which the scan meets them, starting
        // at kRankFirst.
        tool.SetRank({rank++, 7});
        EXPECT_NEAR(FoundX(), expected, 0.1);
    }
}

TEST_F(EdgeTool, LeavesABurrOutOfItsPointsAndItsLine) {
    // The burr is 16 pixels long and centred on the edge, so it sticks out 8 pixels on the bright
    // side, over a height of 5.
    ws.Place(
        EdgeAcross(kHere, 0).Plate(kHere + PartPoint{0, 10 * kPixel}, 16 * kPixel, 5 * kPixel));
    const CTool& tool = PlaceEdgeTool(ws, kHere, 0).Get();
    ASSERT_TRUE(engine.ProcessTool());

    // 39 * 0.9 = 35.1, cut to 35: four points go, those on the burr among them.
    EXPECT_EQ(engine.GetToolEdgeTotal(), 35) << "nine tenths of 39";
    for (const EdgeStruct point : tool.m_pEdge)
        EXPECT_NEAR(point.x, SeenAt(ws, kHere).x, 0.01);
    // This is where the line crosses y = 0, which is 12 mm or 1200 pixels from the tool, so a
    // tolerance of 0.01 pixel also holds the line upright to about 1 part in 100000.
    EXPECT_NEAR(-tool.m_dResult3 / tool.m_dResult1, kHere.x, 0.01 * kPixel);
}

TEST_F(EdgeTool, KeepsNothingOfTheLastPartWhenItFails) {
    const CTool& tool = PlaceEdgeTool(ws, kHere, 0).Get();
    ASSERT_TRUE(engine.ProcessTool());
    ws.Place(Part{});
    EXPECT_FALSE(engine.ProcessTool());
    EXPECT_THAT(tool.m_pEdge, testing::IsEmpty());
    EXPECT_EQ(engine.GetToolEdgeTotal(), 0);
}

/// Sees the next of its parts in each frame.
class ChangingCamera : public CSimCamera {
public:
    ChangingCamera(const SimStage& stage, std::vector<Part> parts)
        : CSimCamera{stage}, m_parts{std::move(parts)} {}

    void Snap() override {
        // Placed before the base class takes the picture, or the frame would still show the part
        // before.
        Place(m_parts[m_frames++ % m_parts.size()]);
        CSimCamera::Snap();
    }

private:
    std::vector<Part> m_parts;
    std::size_t m_frames = 0;
};

TEST_F(EdgeTool, AveragesOnlyTheFramesThatShowTheEdgeAndNeedsItInTheLast) {
    const auto shifted = [](double pixels) {
        return EdgeAcross(kHere + PartPoint{pixels * kPixel, 0}, 0);
    };
    // No outliers are dropped, so a frame that shows the edge adds all its 39 points.
    PlaceEdgeTool(ws, kHere, 0).SetOutlier(0);
    engine.AssignVision(
        CameraSlot::Spare,
        std::make_unique<ChangingCamera>(ws.Stage(), std::vector{shifted(1), Part{}, shifted(2)}));
    ws.Control().averaging = 3;
    // Frames at 1 and 2 pixels average to 1.5; the blank one between them is left out. Counted as
    // zero, it would pull the result down to 1.
    EXPECT_NEAR(FoundX(), 1.5, 0.01);
    EXPECT_EQ(engine.GetToolEdgeTotal(), 2 * 39);

    // Three frames are used up, so the next two show the edge and then the blank part: the last
    // one lacks it.
    ws.Control().averaging = 2;
    EXPECT_FALSE(engine.ProcessTool());
}

TEST_F(EdgeTool, CorrectsPointsCentreAndLineButDrawsWhatItSaw) {
    constexpr int kDistortion = 7;
    struct MappingCamera : CSimCamera {
        using CSimCamera::CSimCamera;
        void SetAdjustment(CameraAdjustment what, int value) override { values[what] = value; }
        // Adjustments are ints, so the shift travels in hundredths of a pixel: 7 pixels come back
        // as 700 on top of what was set.
        int GetAdjustment(CameraAdjustment what) const override {
            return values[what] + (what == CameraAdjustment::MapPointX ? 100 * kDistortion : 0);
        }
        // Mutable because operator[] adds a zero for a missing key, even in the const getter.
        mutable std::map<CameraAdjustment, int> values{{CameraAdjustment::MapsPointsItself, 1}};
    };
    const Point seen = RoundToPixel(SeenAt(ws, kHere));
    const CTool& tool = PlaceEdgeTool(ws, kHere, 0).Get();
    ToolScreen screen{ws};
    engine.AssignVision(CameraSlot::Live, std::make_unique<MappingCamera>(ws.Stage()));
    engine.ChangeVision(CameraSlot::Still);
    ws.Control().mapPixel = true;

    EXPECT_NEAR(FoundX(), kDistortion, 0.02);
    EXPECT_NEAR(tool.m_pEdge.at(0).x, seen.x + kDistortion, 0.02);
    EXPECT_NEAR(-tool.m_dResult3 / tool.m_dResult1, kHere.x + kDistortion * kPixel, 0.02 * kPixel);
    screen.Wipe();
    engine.SetRunFlag(true);
    engine.ProcessTool();
    EXPECT_TRUE(screen.IsMarked(seen + Point{0, 20}, 1));
    // The corrected place, 7 pixels off, must stay bare, for the drawing has to match the
    // uncorrected picture.
    EXPECT_FALSE(screen.IsMarked(seen + Point{kDistortion, 20}, 1));
}

TEST_F(EdgeTool, ShowsARunItsResultAndPausesUnlessTheRunIsInAHurry) {
    const Point onEdge = RoundToPixel(SeenAt(ws, kHere)) + Point{0, 30};
    PlaceEdgeTool(ws, kHere, 0);
    ToolScreen screen{ws};
    ws.Control().toolDelayAfter = 300;
    engine.SetRunFlag(true);

    const auto start = Now();
    ASSERT_TRUE(engine.ProcessTool());
    EXPECT_TRUE(screen.IsMarked(onEdge, 1));
    screen.Wipe();
    engine.ShowTool();
    EXPECT_FALSE(screen.IsMarked(onEdge, 1)) << "a result is drawn once";

    screen.Wipe();
    ws.Control().turboRun = true;
    ASSERT_TRUE(engine.ProcessTool());
    EXPECT_FALSE(screen.IsMarked(onEdge, 100));
    // Covers both runs: the first waits the 300 and the turbo run adds nothing.
    EXPECT_EQ(Now() - start, Milliseconds{300});
}

TEST_F(EdgeTool, IsHandledDrawnAndScannedInOnePlaceWhenTurnedAtScale2) {
    constexpr double kAngle = 30_deg;
    constexpr ToolSize kSize{70, 35};
    const PartPoint center = SeenThere(ws, {300, 250});
    // Turns tool coordinates, in pixels ahead of and left of the centre, into a machine position.
    const auto at = [&](double along, double left) {
        return center + PartPoint{along, left}.Turned(kAngle) * kPixel;
    };
    const auto onScreen = [&](double along, double left) {
        return RoundToPixel(2 * SeenAt(ws, at(along, left)));
    };
    CImageToolFeature& tool = PlaceToolOver(ws, ToolType::Edge, center, kSize, kAngle);
    // Keeps all points, so that front and back below are the outermost scan lines.
    tool.SetOutlier(0);

    // The scan reaches nearly to both drawn ends and not beyond.
    for (const auto& [along, isInside] :
         {std::pair{-62, true}, {62, true}, {-74, false}, {74, false}}) {
        // The drawn ends are 70 pixels from the centre, so 62 is inside and 74 outside.
        ws.Place(EdgeAcross(at(along, 0), kAngle));
        EXPECT_EQ(engine.ProcessTool(), isInside) << along;
    }

    ws.Place(EdgeAcross(at(25, 0), kAngle));
    ToolScreen screen{ws, 2.0};
    ASSERT_TRUE(engine.ProcessTool());
    engine.ShowTool();
    screen.Keep("edge_tool_turned");

    // The scan lines run from one drawn side to the other, short of one interval or two.
    EXPECT_LT(Distance(tool.Get().m_pEdge.front(), SeenAt(ws, at(25, -kSize.y))), 1.5);
    EXPECT_LT(Distance(tool.Get().m_pEdge.back(), SeenAt(ws, at(25, kSize.y))), 5.0);
    for (const int side : {-1, 1}) {
        EXPECT_TRUE(screen.IsMarked(onScreen(-40, side * kSize.y), 2));
        EXPECT_TRUE(screen.IsMarked(onScreen(side * kSize.x, 20), 2));
        EXPECT_TRUE(engine.IfToolMove(onScreen(side * (kSize.x - 1), side * (kSize.y - 1))));
        EXPECT_FALSE(engine.IfToolMove(onScreen(0, side * (kSize.y + 4))));
        for (const int along : {0, kSize.x})
            EXPECT_TRUE(engine.IfToolSize(onScreen(along, side * kSize.y)));
    }
    // The turning handle is at the rear end, where the scan starts.
    EXPECT_TRUE(engine.IfPtInToolRotateRect(onScreen(-kSize.x, 0)));
    EXPECT_FALSE(engine.IfPtInToolRotateRect(onScreen(kSize.x, 0)));

    ASSERT_TRUE(engine.IfToolSize(onScreen(kSize.x, 0)));
    // The drag begins on the handle in the middle of the front end and strays 12 pixels sideways,
    // yet must change the length alone.
    engine.SizeToolScaled(onScreen(90.5, 12));
    EXPECT_NEAR(engine.GetToolSize().x, 90, 1);
    EXPECT_EQ(engine.GetToolSize().y, kSize.y);
}

// A camera that draws itself gets picture coordinates although the scale is 2: the corner is at
// 300 + 40 and 200 + 20, not at 680 and 440.
TEST_F(EdgeTool, LeavesTheScalingToACameraThatDrawsItself) {
    struct RecordingCamera : CSimCamera {
        using CSimCamera::CSimCamera;
        void DrawHandle(Point at) override { handles.push_back(at); }
        void DrawLine(int, int, int x, int y) override { lineEnds.push_back({x, y}); }
        std::vector<Point> handles;
        std::vector<Point> lineEnds;
    };
    PlaceTool(ws, ToolType::Edge, {{300, 200}, {40, 20}}).SetAngle({-50.5 * kPixel, 0});
    auto owned = std::make_unique<RecordingCamera>(ws.Stage());
    // Taken before the move, since `owned` is empty afterwards and the object then belongs to the
    // engine.
    const RecordingCamera& camera = *owned;
    engine.AssignVision(CameraSlot::Spare, std::move(owned));
    engine.SetImageScale(2.0);
    engine.ShowTool();

    EXPECT_THAT(camera.handles, testing::Contains(Point{340, 220}));
    EXPECT_THAT(camera.lineEnds, testing::Contains(Point{260, 220}));
    EXPECT_THAT(camera.lineEnds, testing::Contains(Point{300, 150})) << "the guide line";
}

TEST_F(EdgeTool, TeachesItselfDirectionPolarityAndThresholdWhereTheLastToolLay) {
    ws.Place(EdgeAcross(kHere, 40_deg));
    PlaceToolOver(ws, ToolType::Edge2, kHere, {30, 30});
    engine.EnableToolAutoTeach(true);
    ASSERT_TRUE(engine.EditTool(ToolType::Edge));

    EXPECT_EQ(engine.GetToolPos(), RoundToPixel(SeenAt(ws, kHere)));
    const double alongNormal = std::cos(DirectionToRadians(engine.GetToolDirection()) - 40_deg);
    // Either sense across the edge will do, within 15 degrees. The sign then decides the polarity,
    // since a scan towards the material sees the grey value fall.
    EXPECT_GT(std::abs(alongNormal), std::cos(15_deg));
    EXPECT_EQ(engine.GetToolPolarity(), alongNormal > 0 ? Polarity::Falling : Polarity::Rising);
    EXPECT_GT(engine.GetToolFixThreshold(), 5);
    EXPECT_EQ(engine.GetToolWizardTotal(), 0);
    ASSERT_TRUE(engine.ProcessTool());
    EXPECT_NEAR(Beyond(engine.GetToolMachinePos(), kHere, 40_deg), 0.0, 0.5);
}

TEST_F(EdgeTool, SquaresUpToItsEdgeOnCommand) {
    // The tool is laid 12 degrees off square; teaching must turn it and leave its size alone.
    ws.Place(EdgeAcross(kHere, 12_deg));
    PlaceEdgeTool(ws, kHere, 0);
    ASSERT_TRUE(engine.TeachTool());
    EXPECT_NEAR(DirectionToRadians(engine.GetToolDirection()), 12_deg, 0.5_deg);
    EXPECT_EQ(engine.GetToolPolarity(), Polarity::Falling);
    EXPECT_EQ(engine.GetToolSize(), (ToolSize{60, 40}));
}

TEST_F(EdgeTool, TheSecondEdgeToolIsAnEdgeToolThatLetsNothingElseBeDrawnAfterIt) {
    for (const auto& [type, drawsOthers] :
         {std::pair{ToolType::Edge, true}, {ToolType::Edge2, false}}) {
        CImageToolFeature& tool = PlaceToolOver(ws, type, kHere, {60, 40}, 0);
        EXPECT_EQ(tool.Get().m_wType, type);
        EXPECT_EQ(tool.GetString(), "Edge");
        ASSERT_TRUE(engine.ProcessTool());
        const int before = ws.engine.othersDrawn;
        engine.ShowTool();
        EXPECT_EQ(ws.engine.othersDrawn - before, drawsOthers ? 1 : 0) << int(type);
    }
}

TEST_F(EdgeTool, IsBuiltByTheWizardFromOnePointOrTwo) {
    ws.Place(EdgeAcross(kHere, 90_deg));
    const Point at = RoundToPixel(SeenAt(ws, kHere));
    MarkForWizard(ws, {at - Point{50, 0}, at + Point{50, 0}});
    ASSERT_TRUE(engine.CanDoWizardTool(ToolType::Edge));
    engine.SetTeachSelection({});
    ASSERT_TRUE(engine.DoToolWizard());
    EXPECT_EQ(engine.GetToolPos(), at);
    // Half of the 100 pixels between the marks goes to either side, and the scan runs square to
    // their line.
    EXPECT_EQ(engine.GetToolSize(), (ToolSize{20, 50}));
    EXPECT_EQ(engine.GetToolDirection(), kQuarterTurn);
    EXPECT_EQ(engine.GetToolPolarity(), Polarity::Falling);

    // Marked the other way round, it turns about to keep that polarity.
    MarkForWizard(ws, {at + Point{15, 0}, at - Point{15, 0}});
    ASSERT_TRUE(engine.DoToolWizard());
    EXPECT_EQ(engine.GetToolSize(), (ToolSize{10, 15}));
    EXPECT_EQ(engine.GetToolDirection(), kQuarterTurn);

    MarkForWizard(ws, {at + Point{70, 0}});
    ASSERT_TRUE(engine.DoToolWizard());
    // One mark gives no width, so a single scan line is left, through that mark.
    EXPECT_EQ(engine.GetToolSize(), (ToolSize{20, 0}));
    ASSERT_TRUE(engine.ProcessTool());
    EXPECT_EQ(engine.GetToolEdgeTotal(), 1);
    EXPECT_NEAR(engine.GetToolCenter().y, at.y, 0.5);

    MarkForWizard(ws, {at, at, at});
    EXPECT_FALSE(engine.CanDoWizardTool(ToolType::Edge));
    engine.ClearToolWizard();
    EXPECT_FALSE(engine.DoToolWizard(ToolType::Edge));
}

/// Where the picture holds no edge the direction search finds nothing, and the tool keeps the
/// direction that the operator's two marks gave it.
TEST_F(EdgeTool, TheWizardKeepsTheMarksDirectionWhereNoEdgeIsSeen) {
    ws.Place(Part{});
    const Point at = RoundToPixel(SeenAt(ws, kHere));
    engine.SetTeachSelection({.direction = true});
    MarkForWizard(ws, {at + Point{50, 0}, at - Point{50, 0}});
    ASSERT_TRUE(engine.DoToolWizard());
    // Marks that run right to left give minus a quarter turn, where left to right gives plus.
    EXPECT_EQ(engine.GetToolDirection(), -kQuarterTurn);
    // A quiet sensor's noise is no edge either.
    UseCamera(ws, kRealCameras[0]);
    MarkForWizard(ws, {at + Point{50, 0}, at - Point{50, 0}});
    ASSERT_TRUE(engine.DoToolWizard());
    EXPECT_EQ(engine.GetToolDirection(), -kQuarterTurn);

    // With an edge there, even through the noisiest sensor, the search turns the tool across it.
    UseCamera(ws, kRealCameras[std::size(kRealCameras) - 1]);
    ws.Place(EdgeAcross(kHere, 90_deg));
    MarkForWizard(ws, {at + Point{50, 0}, at - Point{50, 0}});
    ASSERT_TRUE(engine.DoToolWizard());
    // The edge overrules the marks: a scan at plus 90 degrees runs into the material, where the
    // grey value falls.
    EXPECT_EQ(engine.GetToolDirection(), kQuarterTurn);
}

}  // namespace
}  // namespace kep

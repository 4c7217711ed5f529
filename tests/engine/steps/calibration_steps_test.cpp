/*
 * Checks how calibration steps turn a reference of known length into the pixel size held in
 * ws.Control(): the new size is the typed nominal times the old size, divided by the measured
 * length. The fixture puts reference items straight into the program, teaches a step on them by
 * name, and can run a step again through its feature handler. The tests then compare the pixel
 * sizes, the zoom lens and what the step recorded about itself. Teaching applies the calibration
 * at once, so the pixel size is shared state, and tests set it back to a known start before they
 * measure again.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/core/run_struct.h"
#include "engine/geometry/line.h"
#include "engine/steps/calibration/calibration_features.h"
#include "engine/tools/finders/edge_struct.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_array.h"
#include "tests/kit/engine/handler_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;

// The two axes start from different sizes, so a result shows which one it came from. Calibrating
// along a line of length 0.583 gives 0.6 x 0.01 / 0.583 = 0.0103 for both axes, a value that
// starting from 0.0086 would not give.
constexpr double kStartX = 0.01;
constexpr double kStartY = 0.0086;

class CalibrationSteps : public HandlerFixture {
protected:
    CalibrationSteps() {
        ws.Control().pixelX = kStartX;
        ws.Control().pixelY = kStartY;
        // With a factor of 1 the expected values below need no unit conversion term.
        ws.Control().unitFactor = 1;
        ws.engine.SetMode(WorkMode::Teach);
    }

    /// Teaches a step of `kind` on the picks, with the nominals that the operator types.
    bool TeachOn(StepKind kind, int variant, const std::vector<std::string>& picks, double nominal,
                 double nominalY = 0) {
        // Takes the place of the operator's dialog, and returning true accepts it. The nominals
        // are captured by value because the engine still holds this callback after TeachOn has
        // returned.
        ws.engine.onSetup = [=](CItem& item) {
            CalibrationStep step{item};
            step.SetNominal(nominal);
            step.SetNominalY(nominalY);
            return true;
        };
        // Some tests teach several times on one engine, so each teach starts with an empty list of
        // picks.
        ws.engine.ClearNameArray();
        ws.engine.SetMode(WorkMode::Teach);
        // Picks are offered after Teach has answered Continuing. Any refusal ends the helper with
        // false and without cancelling the teach, so callers assert on the result.
        if (ws.engine.Teach(kind, variant) != TeachResult::Continuing)
            return false;
        for (const std::string& name : picks)
            if (!ws.engine.AddActiveToTeach(name))
                return false;
        // The order matters: TeachDone is not called unless the picks are complete.
        return ws.engine.CanFinishTeach() && ws.engine.TeachDone();
    }

    // Fits the line through two points in the XY plane and writes it into the new item, which
    // gives a calibration a line to measure a point against.
    CItem& AddLine(const std::string& name, const CDPoint& from, const CDPoint& to) {
        CItem& item = AddStep(name, {KindBit::Line});
        CDLine line;
        EXPECT_TRUE(line.Fit(from, to, ProjectionPlane::XY));
        line.SetLine(item);
        return item;
    }

    // Runs one step through its handler, outside a program run. The result tells whether the run
    // may go on, not whether the step succeeded; a step that lacks its reference returns true here
    // and reports the failure through Succeeded().
    bool RunLine(CItem& item) {
        RUN_STRUCT run;
        return ws.engine.GetFeature(item)->Run(item, run);
    }
};

TEST_F(CalibrationSteps, ALinewidthCalibratesXIsSavedReopenedAndAppliedAgain) {
    CItem& width = AddStep("Width", {KindBit::Linewidth, KindBit::Point}, {1, 2, 0});
    width.m_dValue[0] = 0.5;
    // The width of 0.5 is known to be 0.6, so X becomes 0.6 x 0.01 / 0.5 = 0.012 while Y keeps its
    // start value.
    ASSERT_TRUE(TeachOn(StepKind::CalibrateX, 0, {"Width"}, 0.6));
    EXPECT_DOUBLE_EQ(ws.Control().pixelX, 0.012);
    EXPECT_DOUBLE_EQ(ws.Control().pixelY, kStartY);
    ASSERT_EQ(ws.engine.GetTotal(), 2);

    const auto file = ws.installation->ProgramFolder() / "calibrate.prg";
    ASSERT_TRUE(ws.engine.FileSave(file));
    // Emptying the program first means that the two items counted after FileOpen come from the
    // file. Items are fetched again from here on, since `width` belonged to the program that was
    // dropped.
    ws.engine.FileNew();
    ASSERT_TRUE(ws.engine.FileOpen(file));
    ASSERT_EQ(ws.engine.GetTotal(), 2);
    CItem& step = *ws.engine.GetItem(1);
    ASSERT_EQ(step.m_wKind, StepKind::CalibrateX);
    CFeature& handler = *ws.engine.GetFeature(step);
    EXPECT_THAT(handler.GetString(0, step), testing::HasSubstr("0.600000"));
    ASSERT_TRUE(handler.GetSetup(step, 0));
    EXPECT_THAT(SetupLines(), ElementsAre("Calibrate X", "Pixel size in X =  0.0120000000"));

    // A run measures the reference again against the pixel size then in force.
    ws.Control().pixelX = 0.02;
    // The nominal of 0.6 now comes from the file: 0.6 x 0.02 / 0.3 = 0.04. Before(0) keeps the X
    // size that was in force before this run, 0.02.
    ws.engine.GetItem(0)->m_dValue[0] = 0.3;
    ASSERT_TRUE(RunLine(step));
    EXPECT_TRUE(step.Succeeded());
    EXPECT_DOUBLE_EQ(ws.Control().pixelX, 0.6 * 0.02 / 0.3);
    EXPECT_DOUBLE_EQ(CalibrationStep{step}.Before(0), 0.02);

    // A reference that measured nothing keeps the pixel size, and the run goes on.
    ws.engine.GetItem(0)->m_dValue[0] = 0;
    // A measured length of 0 cannot be divided by, so the step keeps 0.04, reports that size as
    // its own and still counts as succeeded.
    ASSERT_TRUE(RunLine(step));
    EXPECT_TRUE(step.Succeeded());
    EXPECT_DOUBLE_EQ(ws.Control().pixelX, 0.04);
    EXPECT_DOUBLE_EQ(CalibrationStep{step}.PixelSize(), 0.04);
}

// One pair of picks with the pixel sizes expected afterwards. An axis that the case leaves alone
// carries its start value, so both are compared every time.
struct PairCase {
    // Becomes part of the test's name, so it must be unique and hold nothing but letters, digits
    // or underscores.
    const char* what;
    StepKind kind;
    int variant;
    std::vector<std::string> picks;
    double pixelX;
    double pixelY;
};

const PairCase kPairCases[] = {
    {"XAcrossXAlone", StepKind::CalibrateX, 0, {"A", "B"}, 0.6 * kStartX / 0.5, kStartY},
    {"PointsAlongTheirLine",
     StepKind::CalibrateX,
     1,
     {"A", "B"},
     0.6 * kStartX / std::hypot(0.5, 0.3),
     0.6 * kStartX / std::hypot(0.5, 0.3)},
    {"YAcrossYAlone", StepKind::CalibrateY, 0, {"A", "B"}, kStartX, 0.6 * kStartY / 0.3},
    {"PointThenLine", StepKind::CalibrateX, 0, {"A", "Edge"}, 0.6 * kStartX / 0.25, kStartY},
    {"LineThenPoint", StepKind::CalibrateY, 0, {"Edge", "B"}, kStartX, 0.6 * kStartY / 0.05},
};

// Joins the fixture to the table above; each row runs as a test of its own with a freshly built
// fixture.
class CalibrationPair : public CalibrationSteps, public testing::WithParamInterface<PairCase> {};
INSTANTIATE_TEST_SUITE_P(Each, CalibrationPair, testing::ValuesIn(kPairCases),
                         [](const auto& info) { return std::string{info.param.what}; });

// A lies at the origin, B at (0.5, 0.3) and Edge along y = 0.25. Variant 0 measures 0.5 across X
// or 0.3 across Y, variant 1 the straight distance. With a line the perpendicular distance counts:
// 0.25 from A and 0.05 from B, even when X is the axis being calibrated.
TEST_P(CalibrationPair, MeasuresTheReferenceAndRescales) {
    const PairCase& c = GetParam();
    AddStep("A", {KindBit::Point}, {0, 0, 0});
    AddStep("B", {KindBit::Point}, {0.5, 0.3, 0});
    AddLine("Edge", {0, 0.25, 0}, {1, 0.25, 0});
    ASSERT_TRUE(TeachOn(c.kind, c.variant, c.picks, 0.6));
    EXPECT_NEAR(ws.Control().pixelX, c.pixelX, 1e-12);
    EXPECT_NEAR(ws.Control().pixelY, c.pixelY, 1e-12);

    // The variant is the step's own: teaching another kind changes nothing at the next run.
    CItem& step = *ws.engine.GetItem(3);
    // Item 3 is the step just taught, after A, B and Edge. Teaching applied it already, so both
    // sizes go back to the start before the next teach.
    ws.Control().pixelX = kStartX;
    ws.Control().pixelY = kStartY;
    // A width of 1 with a nominal of 1 works out to the size already in force; what this teach
    // adds is a later step of variant 0.
    AddStep("W", {KindBit::Linewidth, KindBit::Point}).m_dValue[0] = 1;
    ASSERT_TRUE(TeachOn(StepKind::CalibrateX, 0, {"W"}, 1));
    ws.Control().pixelX = kStartX;
    ws.Control().pixelY = kStartY;
    // Running the earlier step must give the same sizes as teaching it did, for the variant 1 row
    // too.
    ASSERT_TRUE(RunLine(step));
    EXPECT_NEAR(ws.Control().pixelX, c.pixelX, 1e-12);
    EXPECT_NEAR(ws.Control().pixelY, c.pixelY, 1e-12);
}

// Two edge tools across a stripe calibrate on the stripe's mean width between their edge points,
// once each holds more than ten; with ten each, on the distance of the points they found.
TEST_F(CalibrationSteps, TwoEdgeToolsWithMoreThanTenPointsEachCalibrateOnTheWidthBetweenThem) {
    // The edge points and the found points give different lengths, so the result shows which were
    // used. For X, 11 points each give 0.6 x 0.01 / 0.4 = 0.015, while 10 each give 0.6 x 0.01 /
    // 0.5 = 0.012. Variant 1 uses the distance of the found points even with 11.
    struct Case {
        StepKind kind;
        int variant;
        int points;
        double pixelX;
        double pixelY;
    };
    // The stripe's edges: x = 0.1 and x = 0.5 (0.4 apart) for X, y = 0.05 and y = 0.25 (0.2
    // apart) for Y. The points the tools found: (0, 0) and (0.5, 0.3).
    const Case cases[] = {
        {StepKind::CalibrateX, 0, 11, 0.6 * kStartX / 0.4, kStartY},
        {StepKind::CalibrateX, 0, 10, 0.6 * kStartX / 0.5, kStartY},
        {StepKind::CalibrateX, 1, 11, 0.6 * kStartX / std::hypot(0.5, 0.3),
         0.6 * kStartX / std::hypot(0.5, 0.3)},
        {StepKind::CalibrateY, 0, 11, kStartX, 0.6 * kStartY / 0.2},
        {StepKind::CalibrateY, 0, 10, kStartX, 0.6 * kStartY / 0.3},
    };
    // All cases share one engine, so each round empties the program and resets both sizes. The
    // tool records are written again under the same numbers, 1 and 2.
    for (const Case& c : cases) {
        ws.engine.FileNew();
        ws.Control().pixelX = kStartX;
        ws.Control().pixelY = kStartY;
        // True when X is calibrated: the stripe's edges then run along Y, so a tool's edge points
        // share one x and differ in y.
        const bool alongY = c.kind == StepKind::CalibrateX;
        // The edge points go into a tool record and the found point into the item. The item refers
        // to its record by number, so the two numbers must match.
        const auto addTool = [&](const std::string& name, const CDPoint& found, double edge,
                                 std::uint32_t number) {
            CTool record;
            record.m_wType = ToolType::Edge;
            // The points lie 0.02 apart along the edge, so 11 of them reach from 0 to 0.2.
            for (int n = 0; n < c.points; ++n) {
                const double along = 0.02 * n;
                record.m_pEdge.push_back(alongY ? EdgeStruct{edge, along}
                                                : EdgeStruct{along, edge});
            }
            ws.engine.GetProgramTools().SetAt(number, record);
            AddStep(name, {KindBit::Point, KindBit::ImageTool}, found).m_dwTool = number;
        };
        addTool("A", {0, 0, 0}, alongY ? 0.1 : 0.05, 1);
        addTool("B", {0.5, 0.3, 0}, alongY ? 0.5 : 0.25, 2);
        // Names the case in a failure message, since the whole table runs inside one test.
        const auto where = testing::Message() << (alongY ? "X" : "Y") << " variant " << c.variant
                                              << ", " << c.points << " points each";
        ASSERT_TRUE(TeachOn(c.kind, c.variant, {"A", "B"}, 0.6)) << where;
        EXPECT_NEAR(ws.Control().pixelX, c.pixelX, 1e-12) << where;
        EXPECT_NEAR(ws.Control().pixelY, c.pixelY, 1e-12) << where;
    }
}

// With a zoom fitted, a calibration on two picks is kept by the current lens as well; two points
// that coincide measure nothing, and then nothing changes.
TEST_F(CalibrationSteps, APairAlsoCalibratesTheCurrentZoomLensAndANullLengthChangesNothing) {
    auto zoom = std::make_unique<CZoom>();
    zoom->Initialize(0, kZoomSwitchOn, ZoomDriveKind::Stepper, true);
    // Every lens starts at sizes far from those in ws.Control(), so a lens that a calibration
    // writes to stands out.
    for (int lens = 0; lens < kZoomIndexCount; ++lens)
        zoom->SetPixel(lens, 0.001, 0.002);
    zoom->SetImageSize(1000);
    zoom->Updatelens();
    zoom->MoveToLens(3);
    ws.engine.AssignZoom(std::move(zoom));
    // Set after the zoom is fitted, so the sums start from these sizes whatever the fitting did to
    // them.
    ws.Control().pixelX = kStartX;
    ws.Control().pixelY = kStartY;
    // References rather than copies, so the checks after each teach read the lens as it is then.
    // Lens 3 is the current one; lens 2 shows that the others are left alone.
    const CLens& lens = *ws.engine.Zoom()->GetLens(3);
    const CLens& other = *ws.engine.Zoom()->GetLens(2);
    AddStep("A", {KindBit::Point}, {0, 0, 0});
    AddStep("B", {KindBit::Point}, {0.3, 0.4, 0});  // 0.5 from A
    AddStep("C", {KindBit::Point}, {0.3, 0.4, 0});

    // Along the points: 0.6 x 0.01 / 0.5 = 0.012, for X and Y and for both sizes of the lens.
    ASSERT_TRUE(TeachOn(StepKind::CalibrateX, 1, {"A", "B"}, 0.6));
    EXPECT_NEAR(ws.Control().pixelX, 0.012, 1e-15);
    EXPECT_NEAR(ws.Control().pixelY, 0.012, 1e-15);
    EXPECT_NEAR(lens.pixelX, 0.012, 1e-15);
    EXPECT_NEAR(lens.pixelY, 0.012, 1e-15);
    EXPECT_DOUBLE_EQ(other.pixelX, 0.001);

    // Across Y, 0.4 apart: 0.2 x 0.012 / 0.4 = 0.006, for Y alone.
    ASSERT_TRUE(TeachOn(StepKind::CalibrateY, 0, {"A", "B"}, 0.2));
    EXPECT_NEAR(ws.Control().pixelY, 0.006, 1e-15);
    EXPECT_NEAR(lens.pixelY, 0.006, 1e-15);
    EXPECT_NEAR(ws.Control().pixelX, 0.012, 1e-15);
    EXPECT_NEAR(lens.pixelX, 0.012, 1e-15);

    // B and C coincide, so the measured length is 0. The step is still made, with 0 as its
    // measurement and the size in force as its pixel size, and the lens keeps the values of the
    // two calibrations before.
    ASSERT_TRUE(TeachOn(StepKind::CalibrateX, 0, {"B", "C"}, 0.6));
    const CItem& null = *ws.engine.GetItem(ws.engine.GetTotal() - 1);
    EXPECT_DOUBLE_EQ(CalibrationStep{null}.PixelSize(), ws.Control().pixelX);
    EXPECT_DOUBLE_EQ(CalibrationStep{null}.Measured(), 0.0);
    EXPECT_NEAR(ws.Control().pixelX, 0.012, 1e-15);
    EXPECT_NEAR(lens.pixelX, 0.012, 1e-15);
    EXPECT_NEAR(lens.pixelY, 0.006, 1e-15);
}

TEST_F(CalibrationSteps, PicksFollowTheKindOfCalibration) {
    for (const char* name : {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"})
        AddStep(name, {KindBit::Point});
    AddLine("L1", {0, 0, 0}, {1, 0, 0});
    AddLine("L2", {0, 1, 0}, {1, 1, 0});

    // Variant 1 refuses a line. Three points are not enough to finish, eight are, and after the
    // eighth no more can be added.
    ASSERT_EQ(ws.engine.Teach(StepKind::CalibrateX, 1), TeachResult::Continuing);
    EXPECT_FALSE(ws.engine.AddActiveToTeach("L1"));
    for (const char* name : {"P1", "P2", "P3"})
        ASSERT_TRUE(ws.engine.AddActiveToTeach(name));
    EXPECT_FALSE(ws.engine.CanFinishTeach());
    for (const char* name : {"P4", "P5", "P6", "P7", "P8"})
        ASSERT_TRUE(ws.engine.AddActiveToTeach(name));
    EXPECT_TRUE(ws.engine.CanFinishTeach());
    EXPECT_FALSE(ws.engine.CanAddTeachItem());
    // Ends this teach without making a step, so that the next one can begin.
    ws.engine.TeachCancel();

    // A line needs a point beside it: alone it cannot finish, a second line is refused, and one
    // point completes the pair.
    ASSERT_EQ(ws.engine.Teach(StepKind::CalibrateY, 0), TeachResult::Continuing);
    ASSERT_TRUE(ws.engine.AddActiveToTeach("L1"));
    EXPECT_FALSE(ws.engine.CanFinishTeach());
    EXPECT_FALSE(ws.engine.AddActiveToTeach("L2"));
    ASSERT_TRUE(ws.engine.AddActiveToTeach("P1"));
    EXPECT_TRUE(ws.engine.CanFinishTeach());
    EXPECT_FALSE(ws.engine.CanAddTeachItem());
}

// The first four points measure X: P2 and P3 lie at x = 0.4 from the line x = 0 through P0 and P1.
// The last four measure Y in the same way, 0.2 from the line y = 0.
TEST_F(CalibrationSteps, EightPointsCalibrateXByTheFirstFourAndYByTheLast) {
    // Across X the points lie 0.4 from the line through the first two, across Y 0.2.
    const CDPoint at[] = {{0, 0, 0}, {0, 1, 0}, {0.4, 0, 0}, {0.4, 1, 0},
                          {0, 0, 0}, {1, 0, 0}, {0, 0.2, 0}, {1, 0.2, 0}};
    std::vector<std::string> names;
    for (int n = 0; n < 8; ++n) {
        names.push_back("P" + std::to_string(n));
        AddStep(names.back(), {KindBit::Point}, at[n]);
    }
    // Each axis has its own nominal: 0.5 x 0.01 / 0.4 = 0.0125 for X and 0.1 x 0.0086 / 0.2 =
    // 0.0043 for Y.
    ASSERT_TRUE(TeachOn(StepKind::CalibrateX, 1, names, 0.5, 0.1));
    EXPECT_NEAR(ws.Control().pixelX, 0.5 * kStartX / 0.4, 1e-12);
    EXPECT_NEAR(ws.Control().pixelY, 0.1 * kStartY / 0.2, 1e-12);
    // The points take places 0 to 7, so the step is item 8.
    EXPECT_THAT(ws.engine.GetFeature(*ws.engine.GetItem(8))->GetString(0, *ws.engine.GetItem(8)),
                testing::HasSubstr("Point Calibration"));
}

TEST_F(CalibrationSteps, ARunWithoutItsReferenceFailsInItsOutcomeAndGoesOn) {
    AddStep("Width", {KindBit::Linewidth, KindBit::Point}).m_dValue[0] = 0.5;
    ASSERT_TRUE(TeachOn(StepKind::CalibrateX, 0, {"Width"}, 0.6));
    // Deleting the reference moves the step from place 1 to 0, so it is fetched after the
    // deletion.
    ws.engine.GetProgramItems().DeleteItem(0);
    CItem& step = *ws.engine.GetItem(0);
    // The teach has already changed X to 0.012. Going back to the start value lets the last check
    // show that the run left the size alone.
    ws.Control().pixelX = kStartX;
    EXPECT_TRUE(RunLine(step));
    EXPECT_FALSE(step.Succeeded());
    EXPECT_FALSE(step.IsValid());
    EXPECT_DOUBLE_EQ(ws.Control().pixelX, kStartX);
}

TEST_F(CalibrationSteps, OnATextResultMachineACalibrationIsAppliedButNotKept) {
    ws.engine.SetSystem(10);
    AddStep("Width", {KindBit::Linewidth, KindBit::Point}).m_dValue[0] = 0.5;
    ws.engine.onSetup = [](CItem& item) {
        CalibrationStep{item}.SetNominal(0.6);
        return true;
    };
    ASSERT_EQ(ws.engine.Teach(StepKind::CalibrateY, 0), TeachResult::Continuing);
    ASSERT_TRUE(ws.engine.AddActiveToTeach("Width"));
    ASSERT_TRUE(ws.engine.CanFinishTeach());
    ASSERT_TRUE(ws.engine.TeachDone());
    // The calibration took effect, 0.6 x 0.0086 / 0.5 = 0.01032, yet the program still holds
    // nothing but the reference.
    EXPECT_DOUBLE_EQ(ws.Control().pixelY, 0.6 * kStartY / 0.5);
    EXPECT_EQ(ws.engine.GetTotal(), 1);
}

TEST_F(CalibrationSteps, SetCalibrationMakesAStoredLensCurrent) {
    ws.engine.SetMode(WorkMode::Idle);
    // The lens gets sizes that differ from the start values, so taking them over is visible on
    // both axes.
    ws.engine.GetLens(2).pixelX = 0.003;
    ws.engine.GetLens(2).pixelY = 0.0025;
    ws.engine.onSetup = [](CItem& item) {
        SetCalibrationStep{item}.SetLens(2);
        return true;
    };
    // This step needs no picks, so it is made by Edit in one call, and accepting it already
    // applies the lens.
    ASSERT_EQ(ws.engine.Edit(StepKind::SetCalibration), TeachResult::Accepted);
    EXPECT_DOUBLE_EQ(ws.Control().pixelX, 0.003);
    EXPECT_DOUBLE_EQ(ws.Control().pixelY, 0.0025);
    EXPECT_EQ(ws.engine.GetCurLens(), 2);

    const auto file = ws.installation->ProgramFolder() / "lens.prg";
    ASSERT_TRUE(ws.engine.FileSave(file));
    ws.engine.FileNew();
    ASSERT_TRUE(ws.engine.FileOpen(file));
    CItem& step = *ws.engine.GetItem(0);
    // The lens is stored as index 2 and shown counted from 1, hence Cal3.
    EXPECT_EQ(ws.engine.GetFeature(step)->GetString(0, step), "Set Calibration (Cal3)");
    // Moves away from lens 2 and its X size first; otherwise the checks below would hold even if
    // the run did nothing.
    ws.engine.SetCurLens(0);
    ws.Control().pixelX = kStartX;
    ASSERT_TRUE(RunLine(step));
    EXPECT_DOUBLE_EQ(ws.Control().pixelX, 0.003);
    EXPECT_EQ(ws.engine.GetCurLens(), 2);
}

}  // namespace
}  // namespace kep

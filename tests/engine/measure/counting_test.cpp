/*
 * Checks the steps that count blobs in a picture and judge what was counted. Count finds the
 * objects inside the area tool, Add Count collects them in a group of the engine, Check Count
 * compares their number or sizes with limits, and Measure Count reports the shortest clearance
 * from the edge of a reference circle. The steps share one analysis held by the engine, and
 * Measure Count closes it, so the order of runs matters and a fresh Count has to come before any
 * step that needs the objects again. Pictures come from blobs on a simulated stage or are drawn
 * pixel by pixel; the Check Count tests use made-up objects and need no picture.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "devbase/util/constants.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/core/records/point_objects.h"
#include "engine/core/run_struct.h"
#include "engine/devices/video_map.h"
#include "engine/measure/counting/count_steps.h"
#include "engine/measure/counting/detecting_measure.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_vision.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/engine/measure_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::SizeIs;

constexpr PartPoint kStage{2.0, 1.0};  // Where MeasureFixture stands.
constexpr double kBlobDiameter = 0.3_mm;

/// Seven blobs inside the area tool, which lies right of and below the image's centre.
const std::vector<PartPoint> kInside = {
    {0.0_mm, 0.0_mm},  {0.8_mm, 0.0_mm},  {1.6_mm, 0.0_mm},  {2.2_mm, -0.4_mm},
    {0.4_mm, -0.8_mm}, {1.2_mm, -1.2_mm}, {2.0_mm, -1.2_mm},
};
/// Two more in the picture, left of the tool.
const std::vector<PartPoint> kOutside = {{-2.0_mm, 1.5_mm}, {-2.5_mm, -1.5_mm}};
/// The area tool: pixels 260 to 580 across and 190 to 410 down.
constexpr ToolPlacement kAreaTool{{420, 300}, {160, 110}};

// Disc returns a part with one more disc, so the result is assigned back. The part ends with nine
// blobs, of which the area tool holds seven.
Part Blobs() {
    Part part;
    for (const auto* list : {&kInside, &kOutside})
        for (const PartPoint offset : *list)
            part = part.Disc(kStage + offset, kBlobDiameter);
    return part;
}

class Counting : public MeasureFixture {
protected:
    // The tool is placed before any step is taught, because a Count without an area tool searches
    // the whole picture and would find the two outer blobs as well.
    Counting() {
        ws.Place(Blobs());
        PlaceTool(ws, ToolType::Area, kAreaTool);
    }

    CItem& TeachCount(const Settings& settings = {}) {
        return *Teach(StepKind::Count, {}, settings);
    }
    /// Runs a step as the run does, and answers as its handler does.
    bool Rerun(CItem& item) {
        // Each run gets a fresh RUN_STRUCT, so nothing carries over from an earlier one.
        RUN_STRUCT run;
        return HandlerOf(item).Run(item, run);
    }

    /// A circle step in machine coordinates, about a place relative to the stage.
    CItem& Reference(const std::string& name, PartPoint offset, double diameter) {
        CItem& circle = AddStep(name, {KindBit::Point, KindBit::Circle},
                                {kStage.x + offset.x, kStage.y + offset.y, 0});
        // This is the diameter, not the radius; the clearances expected below halve it.
        circle.m_dValue[0] = diameter;
        return circle;
    }

    /// The shortest clearance of the inside blobs from the edge of a reference circle.
    static double ExpectedClearance(PartPoint centre, double diameter) {
        // The clearance of one blob is the circle's radius less the distance between the centres
        // less the blob's radius. For the centre (1.0, -0.6) and diameter 4.0 mm the blob at (2.2,
        // -0.4) is the nearest to the edge: 2.0 - 1.217 - 0.15 = 0.633 mm. A blob reaching over
        // the edge gives a negative value.
        double shortest = diameter / 2;
        for (const PartPoint blob : kInside)
            shortest =
                std::min(shortest, diameter / 2 - std::hypot(blob.x - centre.x, blob.y - centre.y) -
                                       kBlobDiameter / 2);
        return shortest;
    }

    /// Shows the camera's present picture as the stored one, takes the blobs off the stage and
    /// blanks the analysis picture, so that only the stored picture can show them.
    void ShowStoredPicture() {
        CVision& camera = *ws.engine.Vision();
        // The picture has to be taken and copied before the stage is emptied further down, or the
        // stored picture would show no blobs.
        camera.Snap();
        CLeadImage& picture = m_still.GetImage();
        picture.Create(camera.GetImageSize(), 24);
        // A failed ASSERT leaves this helper and not the test that called it, which goes on with
        // its next line.
        ASSERT_TRUE(camera.FillBitmap(picture.AccessBitmap(), Rect::Of(picture.GetSize()), 24));
        ws.engine.AssignVision(CameraSlot::Still, std::make_unique<CLeadVision>(m_still));
        ASSERT_TRUE(ws.engine.ChangeVision(CameraSlot::Still));
        ws.Place(Part{});
        ws.engine.GetAnalysisImage().GetImage().Create(camera.GetImageSize(), 8);
    }

    // The still camera is built on this picture, so a test that changes it here changes what the
    // next count sees.
    CDibImage m_still;
};

TEST_F(Counting, SevenBlobsAgreeInEveryCountingStepOnALiveAndOnAStoredPicture) {
    constexpr PartPoint kCentre{1.0_mm, -0.6_mm};
    constexpr double kDiameter = 4.0_mm;
    Reference("Ring", kCentre, kDiameter);

    CItem& count = TeachCount();
    EXPECT_EQ(CountStep{count}.Found(), 7);
    // Taught while the analysis of the first count is still open, since the clearance is measured
    // at teaching too.
    CItem& measure = *Teach(StepKind::MeasureCount, {"Ring"}, [](CItem& item) {
        MeasureStep{item}.SetToleranceMode(MeasureStep::kPlusMinus);
    });
    // Measure Count closes the analysis: the other steps need a fresh count.
    ASSERT_TRUE(Rerun(count));
    CItem& add = *Teach(StepKind::AddCount, {count.m_strName});
    CItem& check = *Teach(StepKind::CheckCount, {count.m_strName}, [](CItem& item) {
        CheckCountStep step{item};
        step.SetLimit(7);
        step.SetOperator(CountOperator::Equal);
    });

    // Each blob once, where it lies.
    ASSERT_EQ(ws.engine.GetCountTotal(0), 7);
    // Seven objects that between them meet seven separate blobs leave no room for a blob counted
    // twice.
    std::vector<bool> met(kInside.size(), false);
    for (int i = 0; i < 7; ++i) {
        const CPosObj& object = *ws.engine.GetCount(0, i);
        for (std::size_t b = 0; b < kInside.size(); ++b)
            met[b] = met[b] || std::hypot(object.x - (kStage.x + kInside[b].x),
                                          object.y - (kStage.y + kInside[b].y)) < 0.002_mm;
    }
    EXPECT_THAT(met, testing::Each(true));

    const double clearance = ExpectedClearance(kCentre, kDiameter);
    // Add and check run before measure, because measure closes the analysis that they read.
    const auto agree = [&](int counted) {
        // Add Count adds to what its group already holds. The seven objects from teaching are
        // still there, so without this the first round would find 14.
        ws.engine.ClearCount(-1);
        EXPECT_TRUE(Rerun(count));
        EXPECT_EQ(CountStep{count}.Found(), 7);
        Run(add);
        EXPECT_EQ(AddCountStep{add}.Found(), counted);
        EXPECT_THAT(Actuals(Run(check)), Near({7}));
        EXPECT_TRUE(check.m_arrResult[0].Passed());
        EXPECT_THAT(Actuals(Run(measure)), Near({clearance}, 0.005_mm));
    };
    agree(7);
    // From here the stage is empty and the blobs exist in the stored picture alone, so a second
    // agreement shows that the steps work from that picture.
    ShowStoredPicture();
    agree(7);
}

TEST_F(Counting, ANewCountHasItsDefaultsAndKeepsItsBordersWhateverTheUnit) {
    // The unit and the coordinate mode are set away from plain values first, so that one of them
    // read as a border switch would show in the checks below.
    ws.Control().unit = LengthUnit::Millimetre;
    ws.Control().coordinate = CoordinateMode::Polar;
    CItem& count =
        TeachCount([](CItem& item) { CountStep{item}.SetDropsAt(ImageSide::Left, true); });
    const CountStep step{count};
    EXPECT_EQ(step.LowThreshold(), 0);
    EXPECT_EQ(step.HighThreshold(), 150);
    EXPECT_EQ(step.MinimumSize(), 25);
    EXPECT_EQ(step.MaximumSize(), 5000);
    EXPECT_EQ(step.ExtraThreshold(), 180);
    EXPECT_FALSE(step.DropsAt(ImageSide::Top)) << "the unit is not a border switch";
    EXPECT_FALSE(step.DropsAt(ImageSide::Right)) << "nor the switch of a new step";
    EXPECT_FALSE(step.DropsAt(ImageSide::Bottom));
    EXPECT_TRUE(step.DropsAt(ImageSide::Left));
    EXPECT_FALSE(step.FailsOnFound());
    EXPECT_THAT(count.m_arrResult, SizeIs(10));
    EXPECT_EQ(HandlerOf(count).GetString(0, count), count.m_strName + " = Count()");
    ASSERT_TRUE(HandlerOf(count).GetSetup(count, 0));
    EXPECT_THAT(SetupLines(), ElementsAre("Count", count.m_strName + " = 7"));

    const std::string name = count.m_strName;
    // A refused dialog must cancel the teaching: TeachDone answers false and the list still holds
    // just the first count.
    ws.engine.onSetup = [](CItem&) { return false; };
    Pick(StepKind::Count, {});
    EXPECT_FALSE(ws.engine.TeachDone());
    EXPECT_EQ(ws.StepNames(), std::vector<std::string>{name});
}

TEST_F(Counting, ObjectsOnAChosenBorderAndTheFailOnFoundSwitchDecide) {
    // A blob across the tool's left edge is one object of the region that touches its border.
    ws.Place(Blobs().Disc(kStage + PartPoint{-0.6_mm, -0.4_mm}, kBlobDiameter));
    CItem& count = TeachCount();
    // The seven blobs inside and the one across the left edge, which counts until its border is
    // switched to drop objects.
    EXPECT_EQ(CountStep{count}.Found(), 8);
    CountStep{count}.SetDropsAt(ImageSide::Left, true);
    ASSERT_TRUE(Rerun(count));
    EXPECT_EQ(CountStep{count}.Found(), 7);
    EXPECT_TRUE(CountStep{count}.Passed());

    // With this switch any object found is a failure, so seven fail and none passes. The run
    // itself still answers true both times: whether a step could run and whether it passed are
    // separate answers.
    CountStep{count}.SetFailsOnFound(true);
    ASSERT_TRUE(Rerun(count));
    EXPECT_FALSE(CountStep{count}.Passed());
    ws.Place(Part{});
    ASSERT_TRUE(Rerun(count));
    EXPECT_EQ(CountStep{count}.Found(), 0);
    EXPECT_TRUE(CountStep{count}.Passed());
}

TEST_F(Counting, ACountDrawsOnTheAnalysisPictureAndLeavesTheStoredOneAsItWas) {
    ShowStoredPicture();
    // Kept from before the count, as the measure of both pictures: the stored one must still equal
    // it, and the analysis picture must equal it again once the drawing is undone.
    const Picture stored = m_still.GetImage().GetPicture();
    TeachCount();
    CLeadImage& analysis = ws.engine.GetAnalysisImage().GetImage();
    EXPECT_EQ(analysis.GetSize(), stored.GetSize());
    EXPECT_NE(analysis.GetPicture(), stored);  // the objects drawn
    EXPECT_EQ(m_still.GetImage().GetPicture(), stored);
    // Undone, the analysis picture is the stored one; changed, it changes alone.
    ws.engine.GetAnalysisImage().GetAnalysis().BlobAnalysisRestoreImage();
    EXPECT_EQ(analysis.GetPicture(), stored);
    // Inverting the analysis picture changes every pixel, so the stored picture would show it if
    // the two shared their memory.
    ASSERT_TRUE(analysis.Invert());
    EXPECT_NE(analysis.GetPicture(), stored);
    EXPECT_EQ(m_still.GetImage().GetPicture(), stored);
}

TEST_F(Counting, TheStoredPictureChangedOrLetGoAfterACountLeavesWhatWasCountedShown) {
    ShowStoredPicture();
    const Picture counted = m_still.GetImage().GetPicture();
    CItem& count = TeachCount();
    CDibImage& analysis = ws.engine.GetAnalysisImage();
    // Written in place and inverted while the count holds it: undoing the drawing shows what
    // the count saw.
    m_still.GetImage().AccessBitmap()[0] ^= 0xFF;
    ASSERT_TRUE(m_still.GetImage().Invert());
    const Picture changed = m_still.GetImage().GetPicture();
    analysis.GetAnalysis().BlobAnalysisRestoreImage();
    EXPECT_EQ(analysis.GetImage().GetPicture(), counted);
    // The next count sees the change, and the stored picture let go for another leaves it.
    Rerun(count);
    // A black picture of the same size and depth takes the place of the changed one. Undoing the
    // drawing has to bring back what the second count saw, not this.
    m_still.GetImage().SetPicture(Picture(changed.GetSize(), 24, 0));
    analysis.GetAnalysis().BlobAnalysisRestoreImage();
    EXPECT_EQ(analysis.GetImage().GetPicture(), changed);
}

TEST_F(Counting, APictureOfAnotherDepthIsMadeAfresh) {
    CDibImage& analysis = ws.engine.GetAnalysisImage();
    // The size already fits and the depth does not, so a check of the size alone would keep the
    // 8-bit picture.
    analysis.GetImage().Create(ws.engine.Vision()->GetImageSize(), 8);
    TeachCount();
    // The depth follows the camera up to 24 bits: a 32-bit camera would give 24, and an 8-bit one
    // 8.
    EXPECT_EQ(analysis.GetImage().GetBits(), std::min(ws.engine.Vision()->GetBits(), 24));
    EXPECT_EQ(analysis.GetImage().GetSize(), ws.engine.Vision()->GetImageSize());
}

TEST_F(Counting, AClearanceOverTheEdgeIsNegativeAndFailsWithoutObjectsNothingIsShown) {
    // The blobs at (2.2, -0.4) and (2.0, -1.2) reach over the edge of this circle.
    constexpr PartPoint kCentre{1.0_mm, -0.4_mm};
    // The radius is 1.25 mm. The blob at (2.2, -0.4) is 1.2 from the centre and reaches 0.1 over
    // the edge; the one at (2.0, -1.2) is 1.281 away and reaches 0.181 over, so it decides the
    // clearance.
    const double diameter = 2 * (1.2_mm + kBlobDiameter / 2 - 0.1_mm);
    const double clearance = ExpectedClearance(kCentre, diameter);
    ASSERT_LT(clearance, -0.1_mm);
    Reference("Ring", kCentre, diameter);
    TeachCount();
    CItem& measure = *Teach(StepKind::MeasureCount, {"Ring"}, [](CItem& item) {
        MeasureStep{item}.SetToleranceMode(MeasureStep::kPlusMinus);
        CResult& result = item.m_arrResult[0];
        // With a nominal of 0 and no lower tolerance, any negative clearance fails.
        result.m_dNominal = 0;
        result.m_dPlus = 1.0_mm;
        result.m_dMinus = 0;
    });
    EXPECT_NEAR(MeasureCountStep{measure}.Clearance(), clearance, 0.005_mm);
    // The steps are listed in the order they were made: Ring, the count, then the measure. The
    // count is run again because teaching the measure closed the analysis.
    CItem& count = ws.Item(ws.StepNames()[1]);
    ASSERT_TRUE(Rerun(count));
    const auto listed = Run(measure);
    ASSERT_THAT(listed, SizeIs(1));
    EXPECT_EQ(listed[0].m_strTitle, "Shortest");
    EXPECT_FALSE(listed[0].Passed());
    EXPECT_FALSE(measure.m_arrResult[0].Passed());

    // The analysis is closed now: no objects, no result, and the run goes on.
    EXPECT_THAT(Run(measure), IsEmpty());
}

/// Dark discs of 20 pixels across on a stored 640 x 480 picture, seen from the stage at (10, 5)
/// with pixels of 0.01 inch; one centred at pixel (420, 140) unless the test shows others.
class CountedDisc : public MeasureFixture {
protected:
    // From the stage at (10, 5), pixel (420, 140) is 100 pixels right of and 100 above the centre
    // of the picture. At 0.01 a pixel that puts the disc at (11, 6).
    CountedDisc() {
        ws.StandAt(10, 5);
        ws.Control().pixelX = ws.Control().pixelY = 0.01;
        Show({{420, 140}});
        ws.engine.AssignVision(CameraSlot::Still, std::make_unique<CLeadVision>(m_still));
        // EXPECT stands here because a fatal assertion returns from its function with a value,
        // which a constructor does not allow.
        EXPECT_TRUE(ws.engine.ChangeVision(CameraSlot::Still));
    }

    void Show(const std::vector<Point>& centres) {
        // A white picture with dark discs. A pixel belongs to a disc if it is strictly less than
        // 10 from the centre, so along its middle row the disc runs from -9 to 9, which is 19
        // pixels. Later tests rely on that extent.
        Picture picture({640, 480}, 24, 255);
        for (const Point centre : centres)
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x)
                    if (std::hypot(x - centre.x, y - centre.y) < 10)
                        picture.SetColor(x, y, Color::Grey(20));
        m_still.GetImage().SetPicture(std::move(picture));
    }

    CDibImage m_still;
};

TEST_F(CountedDisc, ACountLooksOnlyInsideTheAreaToolWithRowsFromTheTop) {
    // The tool spans pixels 220 to 420 across and 50 to 150 down; a region flipped upside down
    // would span 330 to 430.
    Show({{260, 100}, {260, 380}, {500, 100}});
    PlaceTool(ws, ToolType::Area, {{320, 100}, {100, 50}});
    CItem& count = *Teach(StepKind::Count, {});
    // A region flipped upside down would also hold one disc, the one at row 380, which is 480 -
    // 100. The number alone can't tell them apart, so the centroid is checked as well.
    ASSERT_EQ(CountStep{count}.Found(), 1);
    double x = 0, y = 0;
    ws.engine.GetAnalysisImage().GetAnalysis().BlobAnalysisObjectCentroid(0, x, y);
    EXPECT_NEAR(x, 260, 0.01);
    EXPECT_NEAR(y, 100, 0.01);

    // Changing to another tool takes the area tool away.
    ws.engine.EditTool(ToolType::Circle);
    RUN_STRUCT run;
    ASSERT_TRUE(HandlerOf(count).Run(count, run));
    EXPECT_EQ(CountStep{count}.Found(), 3) << "with no area tool, the whole picture";
}

TEST_F(CountedDisc, MeasureCountPlacesTheObjectFromTheStageAndTheAxisSigns) {
    // The disc lies at (11, 6) with SignX 1 and at (9, 6) with SignX -1; of radius 0.1 inside
    // a reference of radius 0.5 centred there, it is 0.4 from the edge; centred at the other
    // place it would be 1.6 over it.
    for (const int sign : {1, -1}) {
        ws.Control().signX = sign;
        const std::string ring = "Ring" + std::to_string(sign + 1);
        // The value is a diameter of 1, so the radius is 0.5. The name differs for each sign,
        // Ring2 and Ring0, so the second pass does not pick the first one's circle.
        AddStep(ring, {KindBit::Point, KindBit::Circle}, {10.0 + sign, 6, 0}).m_dValue[0] = 1;
        CItem& count = *Teach(StepKind::Count, {});
        ASSERT_EQ(CountStep{count}.Found(), 1) << sign;
        CItem& measure = *Teach(StepKind::MeasureCount, {ring});
        EXPECT_NEAR(MeasureCountStep{measure}.Clearance(), 0.4, 0.002) << sign;
        // Teaching Measure Count measures at once, so the analysis is closed without a separate
        // run.
        ASSERT_EQ(ws.engine.GetAnalysisImage().GetAnalysis().BlobAnalysisObjectsFound(), 0)
            << "Measure Count closes the analysis";
    }
    ws.Control().displayDigits = 3;
    CItem& measure = LastStep();
    // The clearance is set by hand, so the text depends on the number of digits alone: 0.25 with
    // three digits reads 0.250.
    MeasureCountStep{measure}.SetClearance(0.25);
    ASSERT_TRUE(HandlerOf(measure).GetSetup(measure, 0));
    EXPECT_THAT(SetupLines(), ElementsAre("Measure Count", measure.m_strName + " = 0.250"));
}

// The object lies where an edge tool would put the same pixel: through a lens whose offset is
// 0.3 along X, at (11.3, 6); with the camera also turned a quarter against the stage, at
// (11.3, 4). Placed without them it would be 0.1 from the reference's edge, or over it.
TEST_F(CountedDisc, MeasureCountPlacesTheObjectWithTheLensOffsetAndTheCameraTurn) {
    auto zoom = std::make_unique<CZoom>();
    zoom->SetOffset(0, kAxisX, 0.3);
    ws.engine.AssignZoom(std::move(zoom));
    ws.Control().zoomOffset = true;
    // The quarter turn takes the disc's offset from the stage from (1, 1) to (1, -1), and the lens
    // offset of 0.3 is added along X after it. Were the lens offset turned as well, the disc would
    // come out at (11, 3.7).
    const struct {
        double cameraAngle;
        CDPoint ring;
    } cases[] = {{0.0, {11.3, 6, 0}}, {kHalfPi, {11.3, 4, 0}}};
    for (const auto& [cameraAngle, ring] : cases) {
        ws.engine.GetVideoMapping().SetAngle(cameraAngle);
        // The name is built from the number of steps so far, which grows with each pass, so every
        // circle gets a name of its own.
        const std::string name = "Ring" + std::to_string(ws.engine.GetTotal());
        AddStep(name, {KindBit::Point, KindBit::Circle}, ring).m_dValue[0] = 1;
        CItem& count = *Teach(StepKind::Count, {});
        ASSERT_EQ(CountStep{count}.Found(), 1);
        CItem& measure = *Teach(StepKind::MeasureCount, {name});
        EXPECT_NEAR(MeasureCountStep{measure}.Clearance(), 0.4, 0.002) << cameraAngle;
    }
}

TEST_F(CountedDisc, AFrozenMeasureCountReportsItsStoredValueAndStillClosesTheAnalysis) {
    AddStep("Ring", {KindBit::Point, KindBit::Circle}, {11, 6, 0}).m_dValue[0] = 1;
    CItem& count = *Teach(StepKind::Count, {});
    CItem& measure = *Teach(StepKind::MeasureCount, {"Ring"}, [](CItem& item) {
        MeasureStep{item}.SetToleranceMode(MeasureStep::kPlusMinus);
        // Around a nominal of 0 the limits are -0.05 and 1, so the measured 0.4 would pass and the
        // stored -0.1 fails. The verdict therefore shows which of the two was used.
        item.m_arrResult[0].m_dPlus = 1;
        item.m_arrResult[0].m_dMinus = 0.05;
    });
    ASSERT_NEAR(MeasureCountStep{measure}.Clearance(), 0.4, 0.002);
    MeasureCountStep{measure}.SetFrozen(true);
    MeasureCountStep{measure}.SetClearance(-0.1);
    RUN_STRUCT run;
    // Opens the analysis again. Without this the last check would hold even if the frozen step
    // closed nothing.
    ASSERT_TRUE(HandlerOf(count).Run(count, run));
    const auto listed = Run(measure);
    ASSERT_THAT(listed, SizeIs(1));
    // An exact comparison holds here because the value is handed back as stored and not
    // calculated.
    EXPECT_EQ(listed[0].m_dActual, -0.1);
    EXPECT_FALSE(listed[0].Passed()) << "0.05 below its nominal of 0";
    EXPECT_EQ(ws.engine.GetAnalysisImage().GetAnalysis().BlobAnalysisObjectsFound(), 0);
}

TEST_F(CountedDisc, CheckCountSortsTheObjectsOfACountStepByTheirExtent) {
    // The disc spans 19 pixels each way: its size is 0.19 * sqrt(2) = 0.2687.
    CItem& count = *Teach(StepKind::Count, {});
    ASSERT_EQ(CountStep{count}.Found(), 1);
    // The first range starts at 0.3 and the second at the value given here. The disc's 0.2687
    // misses the first and reaches the second at 0.26, but not at 0.27, where it counts in neither
    // range and both pass with 0.
    const struct {
        double least, allows;
        std::vector<double> counted;
        std::vector<int> passed;
    } cases[] = {
        {0.26, 0.9, {0, 1}, {1, 0}},  // The allowance is taken in whole objects: 0.9 allows none.
        {0.26, 1.0, {0, 1}, {1, 1}},
        {0.27, -0.5, {0, 0}, {1, 1}},  // In no range; -0.5 allows none, as 0 does.
    };
    for (const auto& c : cases) {
        CItem& check = *Teach(StepKind::CheckCount, {count.m_strName}, [&](CItem& item) {
            // Ranges begin at entry 1 of the results. Entry 0 belongs to the comparison of the
            // whole number and is not listed when ranges are used.
            CheckCountStep{item}.SetRanges(2);
            item.m_arrResult[1].m_dNominal = 0.3;
            item.m_arrResult[2].m_dNominal = c.least;
            item.m_arrResult[2].m_dPlus = c.allows;
        });
        const auto listed = Run(check);
        EXPECT_THAT(Actuals(listed), Near(c.counted)) << c.least;
        EXPECT_THAT(Each(listed, &CResult::m_wPass), ElementsAreArray(c.passed)) << c.least;
    }
}

TEST_F(CountedDisc, AStepAfterMeasureCountMakesUpNoObjectsFromTheClosedAnalysis) {
    AddStep("Ring", {KindBit::Point, KindBit::Circle}, {11, 6, 0}).m_dValue[0] = 1;
    CItem& count = *Teach(StepKind::Count, {});
    // Teaching this step closes the analysis, although the count still remembers having found one
    // object.
    Teach(StepKind::MeasureCount, {"Ring"});
    CItem& add = *Teach(StepKind::AddCount, {count.m_strName});
    CItem& check = *Teach(StepKind::CheckCount, {count.m_strName}, [](CItem& item) {
        CheckCountStep{item}.SetRanges(2);
        item.m_arrResult[1].m_dNominal = 0.3;
        item.m_arrResult[2].m_dNominal = 0.1;  // Where the disc of 0.2687 belongs.
    });
    EXPECT_EQ(ws.engine.GetCountTotal(0), 0) << "nothing to place the disc by";
    RUN_STRUCT run;
    EXPECT_FALSE(HandlerOf(add).Run(add, run));
    EXPECT_EQ(ws.engine.GetCountTotal(0), 0);
    // A range that counts 0 passes, so zeros listed here would read as a good part. An empty list
    // keeps the lack of objects apart from a count of none.
    EXPECT_THAT(Run(check), IsEmpty()) << "no range can pass on objects it cannot see";

    // A fresh count is enough to bring both steps back: neither has to be taught again after its
    // failed run.
    ASSERT_TRUE(HandlerOf(count).Run(count, run));
    EXPECT_TRUE(HandlerOf(add).Run(add, run));
    ASSERT_EQ(ws.engine.GetCountTotal(0), 1);
    EXPECT_NEAR(ws.engine.GetCount(0, 0)->x, 11, 0.001);
    EXPECT_NEAR(ws.engine.GetCount(0, 0)->y, 6, 0.001);
    EXPECT_THAT(Actuals(Run(check)), Near({0, 1}));
}

TEST_F(Counting, ADetectingStepHasItsDefaultsAndDetectsTheBlobs) {
    CItem& step = *Teach(StepKind::MeasureDetecting, {});
    DetectingStep detecting{step};
    // The defaults differ from those of Count, which starts from 0 to 150 and sizes of 25 to 5000.
    EXPECT_EQ(detecting.LowThreshold(), 100);
    EXPECT_EQ(detecting.HighThreshold(), 150);
    EXPECT_EQ(detecting.ExtraThreshold(), 120);
    EXPECT_EQ(detecting.MinimumSize(), 2);
    EXPECT_EQ(detecting.MaximumSize(), 300);
    EXPECT_EQ(detecting.ColourLimit(0), 15);
    EXPECT_EQ(detecting.ColourLimit(2), 15);
    EXPECT_EQ(detecting.KeepSize(), 0.002);
    EXPECT_EQ(detecting.Ratio(), 0.025);
    EXPECT_FALSE(detecting.Keeps() || detecting.LocalThreshold() || detecting.SavesImage());
    EXPECT_TRUE(Rerun(step));
    EXPECT_TRUE(step.IsValid());

    // Dark objects of at least 0.002 in across are kept, though the band holds nothing.
    detecting.SetSizes(25, 5000);
    // A band from 160 to 160 finds none of the blobs, so the seven found after the next switch can
    // come from keeping alone.
    detecting.SetThresholds(160, 160, 0);
    ASSERT_TRUE(Rerun(step));
    EXPECT_EQ(detecting.Found(), 0);
    detecting.SetSwitches(true, false);
    ASSERT_TRUE(Rerun(step));
    EXPECT_EQ(detecting.Found(), 7);
    // Raises the least size to keep above the blobs' own 0.3 mm, which shows that keeping goes by
    // size and does not take every dark object.
    detecting.SetKeep(0.4_mm, 0.025);
    ASSERT_TRUE(Rerun(step));
    EXPECT_EQ(detecting.Found(), 0) << "the blobs are 0.3 mm across";

    // Back to finding by the band alone, now wide enough for the blobs. Seven are found, and with
    // the switch below that is a failure.
    detecting.SetSwitches(false, false);
    detecting.SetThresholds(0, 150, 0);
    detecting.SetFailsOnFound(true);
    ASSERT_TRUE(Rerun(step));
    EXPECT_EQ(detecting.Found(), 7);
    EXPECT_FALSE(detecting.Passed());
}

TEST_F(Counting, ACountChecksTheBackgroundAndFilters) {
    CItem& count = TeachCount();
    // This is a view of the item, not a copy, so it shows what each later run stores.
    const CountStep step{count};
    ASSERT_EQ(step.Found(), 7);
    // Background 1 is the one value refused for this stage. It comes second, so the cases after it
    // also show that a refusal does not spoil later runs.
    const struct {
        int background, filter;
        bool valid;
    } cases[] = {{2, 0, true}, {1, 0, false}, {0, 3, true}, {2, 2, true}};
    for (const auto& c : cases) {
        count.m_wLight1[0] = static_cast<std::uint16_t>(c.background);
        count.m_wLight1[1] = static_cast<std::uint16_t>(c.filter);
        EXPECT_EQ(Rerun(count), c.valid) << c.background << " " << c.filter;
        EXPECT_EQ(count.IsValid(), c.valid);
        // A refused run sets the number back to 0 and does not leave the 7 of the run before it.
        EXPECT_EQ(step.Found(), c.valid ? 7 : 0);
    }
}

TEST_F(Counting, EachCountingStepTakesItsNumberOfPicks) {
    // The three steps carry the same four kind bits, enough to serve as a source for any step
    // below, so what is offered depends on the number of picks.
    AddStep("A", {KindBit::Point, KindBit::Circle, KindBit::Count, KindBit::Area});
    AddStep("B", {KindBit::Point, KindBit::Circle, KindBit::Count, KindBit::Area});
    AddStep("C", {KindBit::Point, KindBit::Circle, KindBit::Count, KindBit::Area});
    const Names picks[] = {{}, {"A"}, {"A", "B"}, {"A", "B", "C"}};
    const struct {
        StepKind kind;
        // Whether another pick and whether finishing is offered, after 0, 1, 2 and 3 picks.
        std::array<std::pair<bool, bool>, 4> offers;
    } cases[] = {
        {StepKind::Count, {{{true, true}, {false, true}, {true, true}, {true, true}}}},
        {StepKind::MeasureDetecting, {{{true, true}, {false, true}, {true, true}, {true, true}}}},
        {StepKind::AddCount, {{{true, false}, {false, true}, {false, true}, {false, true}}}},
        {StepKind::CheckCount, {{{true, false}, {true, true}, {false, true}, {false, true}}}},
        {StepKind::MeasureCount, {{{true, false}, {false, true}, {false, true}, {true, false}}}},
    };
    for (const auto& c : cases) {
        for (std::size_t n = 0; n < std::size(picks); ++n) {
            Pick(c.kind, picks[n]);
            EXPECT_EQ(ws.engine.CanAddTeachItem(), c.offers[n].first)
                << static_cast<int>(c.kind) << " after " << n;
            EXPECT_EQ(ws.engine.CanFinishTeach(), c.offers[n].second)
                << static_cast<int>(c.kind) << " after " << n;
            // Ends the teaching begun by the pick, so the next one starts from an empty state.
            ws.engine.SetMode(WorkMode::Idle);
        }
    }
}

TEST(DetectingImage, APartNameCannotLeadOutOfTheImageFolder) {
    // Slash, backslash and colon each become an underscore, while dots and spaces stay. Without a
    // separator the leading dots are just part of a file name.
    EXPECT_EQ(ImageNameOfPart("../Panel 2\\C:3"), ".._Panel 2_C_3");
}

/// A counting step as the last analysis left it, with so many objects.
class CheckCount : public MeasureFixture {
protected:
    CItem& Source(int found) {
        CItem& source = AddStep("Blobs", {KindBit::Count});
        // The added step gets the kind of a Count and its number is written directly, so no
        // analysis takes place.
        source.m_wKind = StepKind::Count;
        CountingStep{source}.SetFound(found);
        return source;
    }
    /// An Add Count source whose group holds objects of these sizes, at these places.
    CItem& Collected(const std::vector<std::pair<double, CDPoint>>& objects) {
        ws.Control().pixelX = ws.Control().pixelY = 0.01;
        CItem& source = AddStep("Sum", {KindBit::Count});
        source.m_wKind = StepKind::AddCount;
        for (const auto& [size, at] : objects) {
            auto object = std::make_unique<CPosObj>();
            object->x = static_cast<float>(at.x);
            object->y = static_cast<float>(at.y);
            // An object's size is the diagonal of its extent, which is held in pixels. For a size
            // of 0.6 each side is 0.6 / 0.01 / sqrt(2) = 42.43 pixels, and 42.43 * 0.01 * sqrt(2)
            // gives 0.6 again.
            object->m_fSizeX = object->m_fSizeY = static_cast<float>(size / 0.01 / std::sqrt(2));
            // The group takes ownership of the object, which must not be used through this pointer
            // afterwards.
            ws.engine.AddCount(0, std::move(object));
        }
        // Keeps the step's own number in line with the objects in the group.
        CountingStep{source}.SetFound(static_cast<int>(objects.size()));
        return source;
    }
    CItem& Check(std::vector<std::string> sources, const Settings& settings) {
        return *Teach(StepKind::CheckCount, sources, settings);
    }
    /// Two ranges: at least 0.5 allowing none, at least 0.1 allowing 3.
    static void TwoRanges(CItem& item, bool record, bool keepFailedOnly) {
        CheckCountStep step{item};
        step.SetRanges(2);
        step.SetKeepsFailedOnly(keepFailedOnly);
        const struct {
            std::size_t index;
            double least, allows;
        } ranges[] = {{1, 0.5, 0.0}, {2, 0.1, 3.0}};
        for (const auto& [index, least, allows] : ranges) {
            CResult& range = item.m_arrResult[index];
            // Ranges are set from the largest size down, because an object counts in the first one
            // it reaches; the other way round, those of 0.5 and over would never get to their own.
            range.m_dNominal = least;
            range.m_dPlus = allows;
            if (!record)
                range.m_wOutput.word = 0;
        }
    }
};

TEST_F(CheckCount, TheNumberIsComparedUnderEachOperator) {
    // The last figure is how far the number is from the nearest one that passes. For fewer than 5
    // that is 4, so a count of 5 is 1 beyond; for at least 5, a count of 3 is 2 beyond.
    const struct {
        CountOperator op;
        int found;
        bool passes;
        double beyond;
    } cases[] = {
        {CountOperator::Less, 4, true, 0},
        {CountOperator::Less, 5, false, 1},
        {CountOperator::LessOrEqual, 6, false, 1},
        {CountOperator::Equal, 7, false, 2},
        {CountOperator::GreaterOrEqual, 3, false, 2},
        {CountOperator::Greater, 5, false, 1},
        {CountOperator::Greater, 6, true, 0},
    };
    CItem& source = Source(0);
    for (const auto& c : cases) {
        // The one source gets its new number before the check is taught and run, so both work on
        // the same count.
        CountingStep{source}.SetFound(c.found);
        CItem& check = Check({"Blobs"}, [&](CItem& item) {
            CheckCountStep{item}.SetLimit(5);
            CheckCountStep{item}.SetOperator(c.op);
        });
        const auto listed = Run(check);
        ASSERT_THAT(listed, SizeIs(1));
        EXPECT_EQ(listed[0].Passed(), c.passes) << static_cast<int>(c.op) << " " << c.found;
        EXPECT_EQ(listed[0].m_dOutTol, c.beyond) << static_cast<int>(c.op) << " " << c.found;
        EXPECT_EQ(listed[0].m_strTitle, "Check Count");
        EXPECT_EQ(CountingStep{check}.Passed(), c.passes);
    }
    // The step of the last case, whose source holds 6. With the limit lowered to 3 it fails, which
    // the setup text has to say.
    CItem& check = LastStep();
    CheckCountStep{check}.SetOperator(CountOperator::LessOrEqual);
    CheckCountStep{check}.SetLimit(3);
    ws.Control().displayDigits = 4;
    Run(check);
    ASSERT_TRUE(HandlerOf(check).GetSetup(check, 0));
    EXPECT_THAT(SetupLines(), ElementsAre("Check Count", check.m_strName + " <= 3.0000", "FAIL"));
}

TEST_F(CheckCount, ObjectsFallInTheFirstRangeTheyReachAndOnlyFailuresStayRecorded) {
    // The 0.6 falls in the first range, which allows none, so that range fails. The 0.3 and 0.2
    // fall in the second, which allows 3, and 0.05 is in neither.
    Collected({{0.6, {0, 0, 0}}, {0.3, {0, 0, 0}}, {0.2, {0, 0, 0}}, {0.05, {0, 0, 0}}});
    CItem& check = Check({"Sum"}, [](CItem& item) { TwoRanges(item, true, true); });
    ws.engine.ClearCount(4);  // A run begins with the groups empty.
    const auto listed = Run(check);
    EXPECT_THAT(Actuals(listed), Near({1, 2}));
    EXPECT_THAT(Each(listed, &CResult::m_wPass), ElementsAre(0, 1));
    EXPECT_FALSE(CountingStep{check}.Passed());
    ASSERT_EQ(ws.engine.GetCountTotal(4), 1) << "the failing range's object alone";
    // Despite its name, the field holds the object's size as compared with the ranges. The
    // coordinates and sizes are floats, hence the tolerance.
    EXPECT_NEAR(ws.engine.GetCount(4, 0)->m_fArea, 0.6, 1e-6);
}

TEST_F(CheckCount, ObjectsOutsideTheReferenceCircleCountNowhere) {
    AddStep("Ring", {KindBit::Point, KindBit::Circle}, {10, 10, 0}).m_dValue[0] = 2;
    // The circle has radius 1 about (10, 10). The 0.6 object is 2.5 away and would fail the first
    // range if it counted. The other two are exactly 1 away, so the edge belongs to the inside.
    Collected({{0.6, {12.5, 10, 0}}, {0.3, {11, 10, 0}}, {0.2, {10, 9, 0}}});
    CItem& check = Check({"Sum", "Ring"}, [](CItem& item) { TwoRanges(item, false, false); });
    EXPECT_THAT(Actuals(Run(check)), Near({0, 2})) << "the one on the circle counts";
    EXPECT_TRUE(CountingStep{check}.Passed());
    // Nothing is recorded, because TwoRanges cleared the output word of both ranges.
    EXPECT_EQ(ws.engine.GetCountTotal(4), 0);
}

TEST(AddCount, TwoRunsAddUpAndMarkTheObjectsOfAFailedCount) {
    // Uses the blobs on the stage: three of them, seen through a small area tool.
    Workstation ws{Blobs()};
    ws.StandAt(kStage.x, kStage.y);
    // The tool covers pixels 140 to 500 across but just 220 to 260 down, so it takes in the row of
    // three blobs level with the stage and none of the lower ones.
    PlaceTool(ws, ToolType::Area, {{320, 240}, {180, 20}});
    ws.engine.SetMode(WorkMode::Teach);
    ws.engine.Teach(StepKind::Count);
    ASSERT_TRUE(ws.engine.TeachDone());
    CItem& count = ws.Item(ws.StepNames()[0]);
    ASSERT_EQ(CountStep{count}.Found(), 3);

    // The list of picked names is emptied first, so that the count is the one source of the new
    // step.
    ws.engine.ClearNameArray();
    ws.engine.AddNameString(count.m_strName, true);
    ws.engine.Teach(StepKind::AddCount);
    ASSERT_TRUE(ws.engine.TeachDone());
    CItem& add = ws.Item(ws.StepNames()[1]);
    EXPECT_EQ(ws.engine.GetCountTotal(0), 3) << "teaching adds the objects at once";

    // Objects added while their count is marked as failed get the number 1, as those from index 3
    // on show. The first three were added when it had passed and keep 0.
    CountStep{count}.SetPassed(false);
    RUN_STRUCT run;
    ASSERT_TRUE(ws.engine.GetFeature(StepKind::AddCount)->Run(add, run));
    // The group was not emptied between teaching and this run, so the same three objects are in it
    // twice.
    EXPECT_EQ(CountStep{add}.Found(), 6);
    EXPECT_EQ(ws.engine.GetCount(0, 2)->m_nNumber, 0);
    EXPECT_EQ(ws.engine.GetCount(0, 3)->m_nNumber, 1);
    CFeature& handler = *ws.engine.GetFeature(StepKind::AddCount);
    EXPECT_EQ(handler.GetString(0, add), "Add Count (" + count.m_strName + ")");
    ASSERT_TRUE(handler.GetSetup(add, 0));
    EXPECT_EQ(ws.engine.GetSetupString(1), "COUNT = 6");
    EXPECT_FALSE(handler.CanModify());
    EXPECT_FALSE(handler.CanRename());
    EXPECT_EQ(add.m_wNameIndex, NameSlot::CountSum);

    // Only the source's name is given. Create has to fill in the kind and the flags itself, and it
    // leaves the name slot at None where teaching sets CountSum.
    CItem given;
    given.m_arrName = {count.m_strName};
    ASSERT_TRUE(handler.Create(std::move(given)));
    const CItem& made = ws.Item(ws.StepNames().back());
    EXPECT_EQ(made.m_wKind, StepKind::AddCount);
    EXPECT_EQ(made.m_wNameIndex, NameSlot::None);
    EXPECT_TRUE(made.Has(ItemFlag::Enabled) && made.Has(ItemFlag::Taught));
    EXPECT_TRUE(made.Has(KindBit::Point));
}

}  // namespace
}  // namespace kep

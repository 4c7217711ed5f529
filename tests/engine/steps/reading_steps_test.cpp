// The OCR and Read Barcode steps, with the program's reading and dialog scripted.

#include "engine/core/control.h"
#include "engine/core/run_struct.h"
#include "engine/steps/imaging/reading_features.h"
#include "engine/tools/finders/tool.h"
#include "tests/kit/engine/handler_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;

// Runs a step through its feature without a program run around it. Edit and Teach append, so a
// newly made step is found at the end of the program.
class ReadingSteps : public HandlerFixture {
protected:
    bool RunLine(CItem& item) {
        RUN_STRUCT run;
        return ws.engine.GetFeature(item)->Run(item, run);
    }
    CItem& Last() { return *ws.engine.GetItem(ws.engine.GetTotal() - 1); }
};

TEST(ReadingRegion, CountsTheToolsRowsFromTheBottomWithTheLargerTopFirst) {
    struct Case {
        double x, y;
        std::uint16_t halfWidth, halfHeight;
        int height;
        Rect region;
    };
    // Rows are turned over by subtracting from the image height: with y 200, half height 20 and
    // height 480 the top is 480 - 180 = 300 and the bottom 480 - 220 = 260. The second case shows
    // that fractions are cut and not rounded, as 320.7 gives 310 to 330. In the third the region
    // touches the left and upper edges of the image.
    for (const Case& each : {Case{100, 200, 50, 20, 480, {50, 300, 150, 260}},
                             Case{320.7, 240.9, 10, 10, 480, {310, 250, 330, 230}},
                             Case{30, 10, 30, 10, 100, {0, 100, 60, 80}}}) {
        CTool tool;
        tool.m_dCenterX = each.x;
        tool.m_dCenterY = each.y;
        tool.m_wSizeX = each.halfWidth;
        tool.m_wSizeY = each.halfHeight;
        EXPECT_EQ(ReadingRegion(tool, each.height), each.region) << each.x << ", " << each.y;
    }
}

TEST_F(ReadingSteps, OcrIsTaughtOnExactlyOneAreaToolAndTakesItsFlags) {
    CItem& area = AddStep("Area", {KindBit::AreaTool});
    // A known status, compared below with the one the OCR step takes over.
    area.m_wStatus = 0;
    // These two are there to be refused: "Other" could only be a second area tool, and "Edge" is
    // of the wrong kind.
    AddStep("Other", {KindBit::AreaTool});
    AddStep("Edge", {KindBit::EdgeTool});
    ws.engine.onSetup = [](CItem& item) {
        ReadingStep{item}.SetTitle("A7");
        return true;
    };
    ws.engine.SetMode(WorkMode::Teach);
    ASSERT_EQ(ws.engine.Teach(StepKind::Ocr), TeachResult::Continuing);
    EXPECT_FALSE(ws.engine.CanFinishTeach()) << "nothing picked";
    EXPECT_FALSE(ws.engine.AddActiveToTeach("Edge")) << "not an area tool";
    ASSERT_TRUE(ws.engine.AddActiveToTeach("Area"));
    EXPECT_FALSE(ws.engine.CanAddTeachItem()) << "a second area tool";
    // TeachDone is reached only if finishing is allowed, so a failure here leaves the teaching
    // open.
    ASSERT_TRUE(ws.engine.CanFinishTeach() && ws.engine.TeachDone());

    const CItem& ocr = Last();
    ASSERT_EQ(ocr.m_wKind, StepKind::Ocr);
    EXPECT_THAT(ocr.m_arrName, ElementsAre("Area"));
    EXPECT_EQ(ocr.m_wStatus, 0) << "copied from the area tool";
    EXPECT_EQ(ReadingStep{ocr}.Title(), "A7") << "the match text of the set-up";
    EXPECT_EQ(ReadingStep{ocr}.Read(), "") << "the area tool has no tool record to read in";
}

TEST_F(ReadingSteps, ACancelledOcrSetUpAddsNothing) {
    AddStep("Area", {KindBit::AreaTool});
    // Returning false from the set-up is how the dialog reports a cancel.
    ws.engine.onSetup = [](CItem&) { return false; };
    ws.engine.SetMode(WorkMode::Teach);
    ASSERT_EQ(ws.engine.Teach(StepKind::Ocr), TeachResult::Continuing);
    ASSERT_TRUE(ws.engine.AddActiveToTeach("Area"));
    ws.engine.TeachDone();
    // The one remaining item is the area tool itself.
    EXPECT_EQ(ws.engine.GetTotal(), 1);
}

TEST_F(ReadingSteps, OcrFailsAndForgetsTheOldTextWithoutAToolToReadIn) {
    AddStep("Area", {KindBit::AreaTool});
    // Built by hand, without teaching, so that source lists which teaching would refuse can be
    // tried. The feature pointer has to match the kind set here.
    CItem& ocr = AddStep("OCR1", {});
    ocr.m_wKind = StepKind::Ocr;
    ocr.m_pFeature = ws.engine.GetFeature(StepKind::Ocr);
    // No source at all, an area step without a tool record, and a name that is not in the program.
    for (const std::vector<std::string>& sources :
         {std::vector<std::string>{}, {"Area"}, {"Deleted"}}) {
        ocr.m_arrName = sources;
        // Put back before each run, so that an empty text afterwards shows that this run cleared
        // it.
        ReadingStep{ocr}.SetRead("OLD");
        EXPECT_FALSE(RunLine(ocr)) << sources.size();
        EXPECT_EQ(ReadingStep{ocr}.Read(), "");
        EXPECT_FALSE(ocr.IsValid());
    }
}

TEST_F(ReadingSteps, ReadBarcodeKeepsTheLastCodeWhenTheOperatorCancels) {
    // The same callback serves both the first set-up and each later run of the step: running a
    // Read Barcode asks for the code again.
    ws.engine.onSetup = [](CItem& item) {
        ReadingStep step{item};
        step.SetTitle("Serial");
        step.SetRead("A100");
        return true;
    };
    ASSERT_EQ(ws.engine.Edit(StepKind::ReadBarcode), TeachResult::Accepted);
    CItem& barcode = Last();
    ASSERT_EQ(barcode.m_wKind, StepKind::ReadBarcode);
    CFeature& handler = *ws.engine.GetFeature(barcode);
    ASSERT_TRUE(handler.GetSetup(barcode, 0));
    EXPECT_THAT(SetupLines(), ElementsAre("Read Barcode", "Serial = A100"));
    ws.Control().lineDetail = false;
    EXPECT_EQ(handler.GetString(CFeature::kWithoutName, barcode), "Read Barcode");

    // Plays the operator entering a new code while the step runs.
    ws.engine.onSetup = [](CItem& item) {
        ReadingStep{item}.SetRead("B200");
        return true;
    };
    EXPECT_TRUE(RunLine(barcode));
    EXPECT_EQ(ReadingStep{barcode}.Read(), "B200");
    // Plays a cancel during the run: the run fails, but B200 stays, unlike the OCR step, which
    // drops its old text on failure.
    ws.engine.onSetup = [](CItem&) { return false; };
    EXPECT_FALSE(RunLine(barcode));
    EXPECT_EQ(ReadingStep{barcode}.Read(), "B200");
}

TEST_F(ReadingSteps, ReadBarcodeCanBeFinishedAtOnceWhenTaught) {
    ws.engine.SetMode(WorkMode::Teach);
    ASSERT_EQ(ws.engine.Teach(StepKind::ReadBarcode), TeachResult::Continuing);
    // Nothing can be picked for this step, so teaching may finish straight away, whereas OCR needs
    // its area tool first.
    EXPECT_FALSE(ws.engine.CanAddTeachItem());
    ASSERT_TRUE(ws.engine.CanFinishTeach() && ws.engine.TeachDone());
    EXPECT_EQ(Last().m_wKind, StepKind::ReadBarcode);
}

}  // namespace
}  // namespace kep

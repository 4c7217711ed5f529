#include <filesystem>

#include "engine/core/control.h"
#include "engine/core/run_struct.h"
#include "engine/steps/motion/scan_features.h"
#include "support/picture/lead_image.h"
#include "tests/kit/engine/handler_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SweepSteps : public HandlerFixture {
protected:
    bool RunLine(CItem& item) {
        RUN_STRUCT run;
        return ws.engine.GetFeature(item)->Run(item, run);
    }

    CItem& SaveAndReopen(const std::string& name) {
        const auto file = ws.installation->ProgramFolder() / name;
        EXPECT_TRUE(ws.engine.FileSave(file));
        ws.engine.FileNew();
        EXPECT_TRUE(ws.engine.FileOpen(file));
        return *ws.engine.GetItem(ws.engine.GetTotal() - 1);
    }
};

TEST_F(SweepSteps, AScanIsTaughtOnOneEdgeToolAndKeepsItsDefaults) {
    AddStep("Edge", {KindBit::EdgeTool});
    AddStep("Spot", {KindBit::Point});
    ws.engine.onSetup = [](CItem&) { return true; };
    ws.engine.SetMode(WorkMode::Teach);
    ASSERT_EQ(ws.engine.Teach(StepKind::Scan), TeachResult::Continuing);
    EXPECT_FALSE(ws.engine.CanFinishTeach());
    EXPECT_FALSE(ws.engine.AddActiveToTeach("Spot"));
    ASSERT_TRUE(ws.engine.AddActiveToTeach("Edge"));
    EXPECT_FALSE(ws.engine.CanAddTeachItem());
    ASSERT_TRUE(ws.engine.CanFinishTeach() && ws.engine.TeachDone());

    CItem& step = SaveAndReopen("scan.prg");
    ASSERT_EQ(step.m_wKind, StepKind::Scan);
    const ScanStep scan{step};
    EXPECT_EQ(scan.Lines(), ScanStep::kDefaultLines);
    EXPECT_DOUBLE_EQ(scan.Interval(), ScanStep::kDefaultInterval);
    EXPECT_EQ(scan.Reference(), ScanReference::Time);
    EXPECT_EQ(step.m_arrName, std::vector<std::string>{"Edge"});
    CFeature& handler = *ws.engine.GetFeature(step);
    ASSERT_TRUE(handler.GetSetup(step, 0));
    EXPECT_THAT(SetupLines(), ElementsAre(testing::StartsWith("Scan: ")));
}

TEST_F(SweepSteps, ACancelledProfilingAddsNothing) {
    ws.engine.onSetup = [](CItem&) { return false; };
    EXPECT_EQ(ws.engine.Edit(StepKind::Profiling3D), TeachResult::Refused);
    EXPECT_EQ(ws.engine.GetTotal(), 0);
}

// Each run writes the same thirty pictures, of the camera's size, and raises Z by a series.
TEST_F(SweepSteps, AProfilingSavesThirtyPlanesAndEndsAboveThem) {
    const std::filesystem::path folder = ws.installation->ImageFolder();
    std::filesystem::create_directories(folder);
    ws.Control().imageFolder = folder.string();
    ws.engine.onSetup = [](CItem&) { return true; };
    ASSERT_EQ(ws.engine.Edit(StepKind::Profiling3D), TeachResult::Accepted);
    CItem& step = SaveAndReopen("profile.prg");
    ASSERT_EQ(step.m_wKind, StepKind::Profiling3D);
    EXPECT_EQ(ws.engine.GetFeature(step)->GetString(0, step), "3D Profiling()");

    ws.StandAt(0, 0, 0);
    for (int run = 1; run <= 2; ++run) {
        ASSERT_TRUE(RunLine(step));
        EXPECT_NEAR(ws.Stage().TruePosition()[2], 0.030 * run, 1e-9) << "run " << run;
    }
    for (int plane = 0; plane < C3DProfilingFeature::kPlanes; ++plane)
        EXPECT_TRUE(std::filesystem::exists(folder / fmt::format("3dc{}.jpg", plane))) << plane;
    EXPECT_FALSE(std::filesystem::exists(folder / "3dc30.jpg"));
    CLeadImage first;
    ASSERT_TRUE(first.Open(folder / "3dc0.jpg"));
    EXPECT_EQ(first.GetSize(), ws.Camera().GetImageSize());
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());

    // Into a folder that is not there, nothing is saved: that is told once, and the run goes on.
    ws.Control().imageFolder = (folder / "missing").string();
    EXPECT_TRUE(RunLine(step));
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to save Image"));
}

}  // namespace
}  // namespace kep

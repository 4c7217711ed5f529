// Patterns taught from the simulated camera, saved with the program and found again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <initializer_list>

#include "app/shell/devices.h"
#include "app/ui/language/ids.h"
#include "engine/core/images/feature_image.h"
#include "engine/core/step_kind.h"
#include "engine/steps/imaging/pattern_features.h"
#include "engine/toolkinds/steps/tool_feature.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_types.h"
#include "sim/literals.h"
#include "sim/sim_stage.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

/// A small plate with a hole off its middle, so that it looks different at every turn.
Part Detail() {
    // With the hole in the middle, the plate would look the same after half a turn and the angle
    // found could be either of two.
    return Part{}.Plate({0, 0}, 1.6_mm, 1.0_mm).Hole({0.4_mm, 0.15_mm}, 0.4_mm);
}

// Compared as a whole message: Contains looks for an equal entry in the list, not for a part of
// one.
constexpr const char* kNoEdges = "The pattern has no edges to be found by";

class PatternSteps : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true, .part = Detail()});
        patternFile = home / "Image" / "detail.jpg";
        // Saving a cut-out needs its folder to exist. The test with a missing folder shows the
        // message that follows otherwise.
        std::filesystem::create_directories(patternFile.parent_path());
    }

    /// An Area tool step over the whole detail, which stands in the middle of the picture.
    static CItem& TeachAreaTool() {
        AimToolAt(Engine(), Stage(), Camera(), ToolType::Area, {0, 0});
        // These are half sizes: the cut-out comes to 200 by 140 pixels. At the 100 pixels per
        // millimetre seen in these tests the detail covers 160 by 100, which leaves a rim of 20
        // pixels on every side.
        Engine().SizeTool(ToolSize{100, 70});
        Engine().Edit(StepKind::Tool, CToolFeature::kMeasure);
        return *Engine().GetItem(Engine().GetTotal() - 1);
    }

    /// A step of that kind built on the lines picked, in that order.
    static CItem& TeachOn(StepKind kind, std::initializer_list<int> lines) {
        for (const int line : lines)
            Doc().SelectLine(line);
        // This only begins the step with the selected lines as its picks; Finished closes it and
        // adds it to the program.
        EXPECT_TRUE(Doc().TeachStep(kind));
        return Finished();
    }

    /// The same with the window's command.
    CItem& TeachOn(CommandId command, std::initializer_list<int> lines) {
        for (const int line : lines)
            Doc().SelectLine(line);
        // The command hands back no result, so a refusal shows up in the checks of Finished.
        Command(command);
        return Finished();
    }

    // A new step goes to the end of the program, so the last item is the one just taught. The
    // checks do not stop the test, and after a failure the item returned is an older one.
    static CItem& Finished() {
        EXPECT_TRUE(Engine().CanFinishTeach());
        EXPECT_TRUE(Engine().TeachDone());
        return *Engine().GetItem(Engine().GetTotal() - 1);
    }

    std::filesystem::path patternFile;
};

TEST_F(PatternSteps, ATaughtPatternIsFoundOnThePartMovedAndTurnedAfterTheProgramIsReopened) {
    const CItem& area = TeachAreaTool();
    const CTool& tool = *Engine().GetTool(area.m_dwTool);
    // Cut to whole pixels, like the rectangle a pattern is cut out by, and the reference for every
    // position found later.
    const double toolX = static_cast<int>(tool.m_dCenterX);
    const double toolY = static_cast<int>(tool.m_dCenterY);
    desktop.WillChoose(patternFile);
    const CItem& load = TeachOn(StepKind::PatternLoad, {0});
    ASSERT_EQ(load.m_wKind, StepKind::PatternLoad);
    EXPECT_TRUE(load.Has(KindBit::Pattern));
    EXPECT_EQ(PatternStep{load}.File(), patternFile.string());
    ASSERT_TRUE(std::filesystem::exists(patternFile)) << "the cut-out is saved at once";
    const CFImage* cut = Engine().GetFeatureImage(load.m_wImage);
    ASSERT_TRUE(cut && load.m_wImage >= 1);
    EXPECT_EQ(cut->picture.GetDimensions(), (Size{200, 140})) << "the tool's rectangle";

    ASSERT_TRUE(IsEnabled(CommandId::SingleMatch));
    const CItem& match = TeachOn(CommandId::SingleMatch, {1});
    ASSERT_EQ(match.m_wKind, StepKind::FbPatternMatch);
    EXPECT_TRUE(match.IsValid()) << "taught on the picture it was cut from, with no dialog";
    EXPECT_NEAR(PatternStep{match}.FoundX(), toolX, 1.0);
    EXPECT_NEAR(PatternStep{match}.FoundY(), toolY, 1.0) << "rows from the top";
    EXPECT_NEAR(PatternStep{match}.FoundAngle(), 0.0, 0.01);
    // A copy, because reopening the program replaces its steps and the run works out new points.
    const std::array<double, 4> taughtAt = match.m_dPoint;

    const std::filesystem::path program = home / "Program" / "pattern.prg";
    std::filesystem::create_directories(program.parent_path());
    desktop.WillChoose(program);
    Command(CommandId::Save);
    ASSERT_TRUE(Doc().OpenPartFile(program));
    ASSERT_EQ(Engine().GetTotal(), 3);
    EXPECT_EQ(Engine().GetImageArray().GetSize(), 0) << "patterns come from their files";

    // The part lies 0.8 mm to the right, 0.5 mm nearer and turned by 40 degrees.
    constexpr PartPoint kShift{0.8_mm, -0.5_mm};
    // Turned first and moved second: the detail lies around the origin, so the turn leaves its
    // middle there and the shift alone says where it must be found.
    Camera().Place(Detail().Turned(40.0_deg).Moved(kShift));
    // Held after the match, which a run that ends leaves no longer current.
    Engine().SetBreakLine(2);
    ASSERT_TRUE(RunProgram());
    ASSERT_EQ(Engine().GetMode(), WorkMode::Run);
    // Fetched again by its line, since the references from before the reopening belong to the old
    // steps.
    const CItem& found = *Engine().GetItem(2);
    ASSERT_TRUE(found.IsValid());
    const PatternStep step{found};
    // The turned search places the pattern to within a few pixels.
    EXPECT_NEAR(step.FoundX(), toolX + 80, 5.0);
    EXPECT_NEAR(step.FoundY(), toolY + 50, 5.0);
    EXPECT_NEAR(step.FoundAngle(), 40.0, 0.5);
    EXPECT_EQ(Engine().GetToolPos(),
              (Point{static_cast<int>(step.FoundX()), static_cast<int>(step.FoundY())}))
        << "the tool is moved onto the part";
    // Only the difference from the taught point is compared, so the place of the machine's origin
    // does not matter. Here y keeps the sign of the shift, unlike the rows above.
    EXPECT_NEAR(found.m_dPoint[0] - taughtAt[0], kShift.x, 0.05_mm) << "in machine coordinates";
    EXPECT_NEAR(found.m_dPoint[1] - taughtAt[1], kShift.y, 0.05_mm);
    // The run was held at the break line. It goes on only while events are served, which qWaitFor
    // does for up to ten seconds.
    Strip().Click(TextId::Continue);
    EXPECT_TRUE(QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 10000))
        << "every step passed";

    Camera().Place(Part{});
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Run);
    EXPECT_EQ(Engine().GetRunLine(), 2) << "the run stops at the match";
    EXPECT_FALSE(Engine().GetItem(2)->IsValid()) << "nothing to find on a blank picture";
}

TEST_F(PatternSteps, ASlotIsMadeWhenAskedForAndReadFromItsFileOnce) {
    const std::filesystem::path other = home / "Image" / "other.jpg";
    // The two pictures differ in size, so the dimensions tell which file a slot was filled from.
    ASSERT_TRUE(CLeadImage{Picture({20, 10}, 24, 90)}.Save(patternFile));
    ASSERT_TRUE(CLeadImage{Picture({30, 30}, 24, 10)}.Save(other));
    CFImageArray& slots = Engine().GetImageArray();
    ASSERT_EQ(slots.GetSize(), 0);

    // Zero asks for a new slot, and the number given is written back through the reference.
    std::uint16_t slot = 0;
    EXPECT_TRUE(Engine().LoadPattern(slot, patternFile.string()));
    EXPECT_EQ(slot, 1) << "entry 0 is made first and is no step's";
    EXPECT_EQ(slots.GetSize(), 2);
    // The slot already holds a picture, so the call succeeds without reading the other file, and
    // the size stays 20 by 10.
    EXPECT_TRUE(Engine().LoadPattern(slot, other.string())) << "loaded once";
    EXPECT_EQ(slots.GetAt(1)->picture.GetDimensions(), (Size{20, 10}));

    // A number beyond the end makes the array grow up to it: from two entries to six, 0 to 5. The
    // file is missing, so the new slot stays unloaded.
    std::uint16_t fifth = 5;
    EXPECT_FALSE(Engine().LoadPattern(fifth, (home / "missing.jpg").string()));
    EXPECT_EQ(fifth, 5);
    EXPECT_EQ(slots.GetSize(), 6) << "the slot stays made";
    EXPECT_FALSE(slots.GetAt(5)->loaded);

    const std::filesystem::path copy = home / "Image" / "copy.bmp";
    EXPECT_TRUE(Engine().SavePattern(1, copy.string()));
    EXPECT_TRUE(std::filesystem::exists(copy));
    // With six entries the last index is 5, so 6 is just past the end; the call fails and leaves
    // no file behind.
    EXPECT_FALSE(Engine().SavePattern(6, (home / "Image" / "none.bmp").string()));
    EXPECT_FALSE(std::filesystem::exists(home / "Image" / "none.bmp"));
}

TEST_F(PatternSteps, AnUprightMatchFollowsThePartMovedAndFailsOnABlankPicture) {
    TeachAreaTool();
    desktop.WillChoose(patternFile);
    const CItem& load = TeachOn(StepKind::PatternLoad, {0});
    CItem made{.m_strName = "Match", .m_wKind = StepKind::PatternMatch};
    // The step is put together by hand instead of taught, and this name is what ties it to the
    // pattern loaded above.
    made.m_arrName = {load.m_strName};
    CItem& match = *Engine().GetItem(Engine().AddItem(made));
    CFeature& handler = *Engine().GetFeature(match);
    // Calculated directly, without a program run, so each call searches what the camera shows at
    // that moment.
    ASSERT_TRUE(handler.Calculation(match, false));
    const double x = PatternStep{match}.FoundX();
    const double y = PatternStep{match}.FoundY();

    Camera().Place(Detail().Moved({0.8_mm, -0.5_mm}));
    ASSERT_TRUE(handler.Calculation(match, false));
    EXPECT_NEAR(PatternStep{match}.FoundX() - x, 80, 1.0);
    // The same shift gave +50 for the other kind of match, which counts its rows from the top.
    EXPECT_NEAR(PatternStep{match}.FoundY() - y, -50, 1.0) << "rows from the bottom";
    EXPECT_TRUE(match.IsValid());

    Camera().Place(Part{});
    EXPECT_FALSE(handler.Calculation(match, false));
    EXPECT_FALSE(match.IsValid());
}

TEST_F(PatternSteps, APatternThatCannotBeSavedIsReported) {
    TeachAreaTool();
    // The folder named missing is never made, so the save fails. The step itself is still
    // finished, as the helper's checks require.
    desktop.WillChoose(home / "Image" / "missing" / "detail.jpg");
    TeachOn(StepKind::PatternLoad, {0});
    EXPECT_THAT(desktop.TakeMessages(), testing::Contains("Fail to save Image"));
}

TEST_F(PatternSteps, APatternWithoutEdgesOrOfOneStraightEdgeIsReportedWhenTaught) {
    TeachAreaTool();
    desktop.WillChoose(patternFile);
    TeachOn(StepKind::PatternLoad, {0});
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty()) << "the detail is found by its edges";

    Camera().Place(Part{});
    desktop.WillChoose(home / "Image" / "bare.jpg");
    TeachOn(StepKind::PatternLoad, {0});
    EXPECT_THAT(desktop.TakeMessages(), testing::Contains(kNoEdges));

    // A large plate's straight side alone, across the middle of the tool.
    Camera().Place(Part{}.Plate({1.5_mm, 0}, 3.0_mm, 4.0_mm));
    // The plate now in view reaches from x = 0 to 3 mm and 2 mm up and down. The tool sees 1 mm to
    // each side and 0.7 mm up and down, so the left side is the only edge inside it.
    desktop.WillChoose(home / "Image" / "side.jpg");
    TeachOn(StepKind::PatternLoad, {0});
    EXPECT_THAT(desktop.TakeMessages(),
                testing::Contains(
                    "The pattern's edges all run one way, so it cannot be placed along them"));
}

// Picked tool first, then pattern: the tool's rectangle is the search region.
TEST_F(PatternSteps, AMatchPickedFromAToolAndAPatternSearchesOnlyTheToolsRegion) {
    TeachAreaTool();
    desktop.WillChoose(patternFile);
    TeachOn(StepKind::PatternLoad, {0});
    // Taught pick by pick instead of through TeachOn, so that what the engine accepts can be
    // checked after each pick.
    ASSERT_TRUE(Doc().TeachStep(StepKind::FbPatternMatch));
    EXPECT_FALSE(Engine().CanFinishTeach()) << "FB Pattern Match has no file of its own";
    ASSERT_TRUE(Engine().AddActiveToTeach(Engine().GetItem(0)->m_strName));
    EXPECT_FALSE(Engine().CanFinishTeach()) << "a tool alone gives no pattern";
    EXPECT_FALSE(Engine().AddActiveToTeach(Engine().GetItem(0)->m_strName)) << "a second tool";
    ASSERT_TRUE(Engine().AddActiveToTeach(Engine().GetItem(1)->m_strName));
    // One tool and one pattern fill the step, so nothing more can be added.
    EXPECT_FALSE(Engine().CanAddTeachItem());
    ASSERT_TRUE(Engine().CanFinishTeach() && Engine().TeachDone());
    const CItem& match = *Engine().GetItem(2);
    ASSERT_TRUE(match.IsValid()) << "found inside the tool's rectangle";

    // Moved out of the tool's rectangle, the part is no longer searched for.
    Camera().Place(Detail().Moved({2.0_mm, 0}));
    // The shift is 200 pixels and the detail reaches 80 from its middle, so its nearest edge is at
    // 120, outside the 100 that the tool covers.
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetRunLine(), 2);
    EXPECT_FALSE(match.IsValid());
}

/// A camera that can be made to deliver no frame.
class FailingCamera : public CSimCamera {
public:
    using CSimCamera::CSimCamera;

    bool FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) override {
        // When set to fail, the simulated camera is not called at all and the pixels stay as they
        // were handed in.
        return !fails && CSimCamera::FillBitmap(pixels, area, bits);
    }

    bool fails = false;
};

class PatternStepsWithoutFrames : public PatternSteps {
protected:
    // Takes the place of the base SetUp, which would start the ordinary simulated camera, and so
    // has to set the pattern file and its folder itself.
    void SetUp() override {
        StartOptions options{.splash = false};
        options.devices = [] {
            auto stage = std::make_unique<SimStage>();
            // The camera refers to the stage, so it is made while the pointer still holds it.
            // Moving the pointer afterwards does not move the stage itself, and the reference
            // stays good.
            auto camera = std::make_unique<FailingCamera>(*stage, Detail());
            return Devices{.motion = std::move(stage), .camera = std::move(camera)};
        };
        Start({.model = 3000, .simulated = true, .options = std::move(options)});
        patternFile = home / "Image" / "detail.jpg";
        std::filesystem::create_directories(patternFile.parent_path());
    }
};

TEST_F(PatternStepsWithoutFrames, NothingIsCutAndNoOlderPictureIsSearched) {
    const CItem& area = TeachAreaTool();
    desktop.WillChoose(patternFile);
    const CItem& load = TeachOn(StepKind::PatternLoad, {0});
    CItem& match = TeachOn(StepKind::FbPatternMatch, {1});
    // The match must succeed first, so that the failure below comes from the missing frame alone.
    ASSERT_TRUE(match.IsValid());

    dynamic_cast<FailingCamera&>(Camera()).fails = true;
    // The part has not moved, so a search in the picture left from teaching would succeed. The
    // failure shows that no old picture is used.
    EXPECT_FALSE(Engine().GetFeature(match)->Calculation(match, false));
    EXPECT_FALSE(match.IsValid());
    // A copy, because CapturePattern takes the slot number by reference and the step must not be
    // changed.
    std::uint16_t index = load.m_wImage;
    const CTool& tool = *Engine().GetTool(area.m_dwTool);
    EXPECT_FALSE(Engine().CapturePattern(
        index, Rect::Around({static_cast<int>(tool.m_dCenterX), static_cast<int>(tool.m_dCenterY)},
                            tool.m_wSizeX, tool.m_wSizeY)));
}

}  // namespace
}  // namespace kep

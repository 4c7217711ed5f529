#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/toolkinds/focus/focus_curve.h"
#include "platform/files/files.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/engine/tool_run_fixture.h"

namespace kep {
namespace {

constexpr PartPoint kPlace{8.0_mm, 3.0_mm};
constexpr double kStart = 2.0_mm;
/// A short sweep at a frame every millisecond, and small frames, which are quick to render.
constexpr FocusParam kSweep{.range = 0.254_mm, .time = 0.1};
constexpr double kSampleStep = kSweep.range / 100;
const WorkstationSpec kSmallFrames{.optics = {.imageSize = {128, 96}}};

Part EdgeAt(double height) {
    return Part{}.Edge(kPlace, 90_deg).AtHeight(height);
}

/// The circle type sums the changes of grey, which blur lessens only in a fine texture.
Part GratingAt(double height) {
    Part grating;
    for (int bar = -6; bar <= 6; ++bar)
        grating =
            grating.Plate(kPlace + PartPoint{bar * 0.05_mm, 0}, 0.025_mm, 2.0_mm).AtHeight(height);
    return grating;
}

/// The height between the two frames of the last sweep that lie either side of `height`. The
/// frames come every millisecond of the clock, but the clock of a test moves on in the move
/// thread's idle cycles whenever the sweep works more slowly than that (as under a sanitizer): the
/// sweep then takes its late frames at one instant, and one stage position, to keep up.
double FramesApartAround(const CImageToolFeature& tool, double height) {
    double apart = 0;
    for (int k = 1; k < tool.GetEdgeTotal(); ++k) {
        const double above = tool.GetEdge(k - 1)->y;
        const double below = tool.GetEdge(k)->y;
        if (above >= height && height >= below)
            apart = std::max(apart, above - below);
    }
    return apart;
}

class FocusTool : public testing::Test {
protected:
    FocusTool() {
        ws.StandAt(kPlace.x, kPlace.y, kStart);
        ws.engine.EditTool(ToolType::Focus);
        tool.SetFocusParam(kSweep);
    }

    double Height() { return ws.Stage().TruePosition()[kAxisZ]; }

    Workstation ws{{}, kSmallFrames};
    CImageToolFeature& tool = *ws.engine.GetToolFeature(ToolType::Focus);
};

TEST(FocusCurve, ThePeakIsTheFirstOfEqualsAndNeverTheLast) {
    EXPECT_EQ(FindPeak(std::vector<double>{1, 5, 5, 2, 1, 0, 9}), 1);
    EXPECT_EQ(FindPeak(std::vector<double>{1, 5, 5, 2, 1, 0}), std::nullopt);

    const FocusCurve curve{{6, 5, 4, 3, 2, 1, 0}, {0, 1, 6, 3, 0, 0, 0}};
    EXPECT_DOUBLE_EQ(curve.RefinedHeight(2, 1.0), 3.8);
    EXPECT_EQ(curve.RefinedHeight(2, 0.1), 4.0);
}

TEST_F(FocusTool, EndsWithinOneSampleStepOfTheSurface) {
    double worst = 0;
    for (const FocusType type :
         {FocusType::Edge, FocusType::Area, FocusType::Circle, FocusType::Laser}) {
        for (const bool fine : {false, true}) {
            for (const double surface : {kStart - 0.0813_mm, kStart + 0.0467_mm}) {
                SCOPED_TRACE(testing::Message{} << int(type) << (fine ? " fine" : " coarse"));
                ws.Place(type == FocusType::Circle ? GratingAt(surface) : EdgeAt(surface));
                ws.StandAt(kPlace.x, kPlace.y, kStart);
                tool.SetFocusType(type);
                tool.EnableMultipEdge(fine);
                ASSERT_TRUE(ws.engine.ProcessTool());
                EXPECT_NEAR(Height(), surface, fine ? kSampleStep / 4 : kSampleStep);
                EXPECT_NEAR(ws.engine.GetToolFocusPos(), Height(), 1e-5);
                EXPECT_EQ(tool.GetCenter().z, ws.engine.GetToolFocusPos());
                worst =
                    std::max(worst, std::abs(Height() - surface) / kSampleStep * (fine ? 4 : 1));
            }
        }
    }
    RecordProperty("worst_error_in_steps", std::to_string(worst));
}

TEST_F(FocusTool, ItsStepFollowsTheSurfaceAndTheMoveThreadGoesOn) {
    ws.Place(EdgeAt(kStart + 0.02_mm));
    const CItem& focus = ws.TeachActiveTool();
    EXPECT_NEAR(focus.m_dPoint[kAxisZ], kStart + 0.02_mm, kSampleStep);
    const CItem& edge = ws.TeachToolAt(ToolType::Edge, kPlace + PartPoint{0, 5.0_mm});

    for (const auto& [path, surface] :
         {std::pair{RunPath::Direct, kStart - 0.07_mm}, {RunPath::MoveThread, kStart + 0.09_mm}}) {
        ws.Place(EdgeAt(surface).Moved({0.05_mm, 0}));
        ws.StandAt(0, 0);
        ASSERT_TRUE(LineRunner(ws, path).RunAll());
        const double resolved = std::max(kSampleStep, FramesApartAround(tool, surface));
        EXPECT_NEAR(focus.m_dPoint[kAxisZ], surface, resolved);
        EXPECT_NEAR(edge.m_dPoint[kAxisX], kPlace.x + 0.05_mm, 0.1 * ws.PixelSize());
        EXPECT_NEAR(ws.Stage().TruePosition()[kAxisY], kPlace.y + 5.0_mm, 1e-5);
        EXPECT_NEAR(Height(), surface, resolved) << "the next tool stays in focus";
    }
}

TEST_F(FocusTool, WithoutContrastItReturnsToItsStartAndLeavesTheAxisAtFullSpeed) {
    ws.engine.SetLaserFocusDebug(true);
    ws.engine.EnableToolInFocus(true);
    EXPECT_FALSE(ws.engine.ProcessTool());
    EXPECT_NEAR(Height(), kStart, 1e-5);
    EXPECT_FALSE(ws.engine.IfToolInFocus());
    EXPECT_EQ(ws.engine.GetFocusFlag(), 0);
    EXPECT_EQ(tool.GetEdgeTotal(), 0);

    const auto before = ws.clock.Elapsed();
    ws.Stage().WaitAbsPos(kAxisZ, 1.0);
    EXPECT_LT(ws.clock.Elapsed() - before, 2s);

    const auto lines = ReadLines(ws.installation->Home() / "focus.txt");
    ASSERT_TRUE(lines && !lines->empty());
    EXPECT_THAT(lines->front(), testing::MatchesRegex(R"(0\.083[0-9]{3}, 0\.000000)"));
}

/// Gives its first frame after grabbing starts only once `lag` has passed, as a camera does that is
/// slow to start streaming, or a computer that is slow to take it.
class SlowToStartCamera : public CSimCamera {
public:
    SlowToStartCamera(const SimStage& stage, const Part& part, Milliseconds lag)
        : CSimCamera{stage, part, kSmallFrames.optics}, m_lag{lag} {}

    void CGrab() override {
        m_starting = true;
        CSimCamera::CGrab();
    }
    void Snap() override {
        if (std::exchange(m_starting, false))
            Sleep(m_lag);
        CSimCamera::Snap();
    }

private:
    Milliseconds m_lag;
    bool m_starting = false;
};

// The sweep goes on sampling while the axis waits at the end of its travel. Only a peak with
// heights either side of it that are less sharp is the surface.
TEST_F(FocusTool, FailsWhenTheSharpestHeightItSawIsAnEndOfWhatItSampled) {
    const struct {
        const char* name;
        double surface;
        Milliseconds lag;
    } kCases[] = {
        {"the surface lies below the range", kStart - 0.2_mm, 0ms},
        {"the first frame came after the axis had stopped", kStart, 150ms},
    };
    for (const auto& [name, surface, lag] : kCases) {
        SCOPED_TRACE(name);
        ws.engine.AssignVision(CameraSlot::Live, std::make_unique<SlowToStartCamera>(
                                                     ws.Stage(), EdgeAt(surface), lag));
        ws.StandAt(kPlace.x, kPlace.y, kStart);
        EXPECT_FALSE(ws.engine.ProcessTool());
        EXPECT_NEAR(Height(), kStart, 1e-5);
        EXPECT_GE(tool.GetEdgeTotal(), 7) << "the sweep took enough samples to be judged";
    }
}

// A surface a few micrometres inside an end of the range is still bracketed by less sharp
// heights, and found.
TEST_F(FocusTool, FindsASurfaceJustInsideEitherEndOfTheRange) {
    for (const FocusType type : {FocusType::Edge, FocusType::Circle}) {
        for (const double surface : {kStart - 0.124_mm, kStart + 0.124_mm}) {
            SCOPED_TRACE(testing::Message{} << int(type) << " at " << surface);
            ws.Place(type == FocusType::Circle ? GratingAt(surface) : EdgeAt(surface));
            ws.StandAt(kPlace.x, kPlace.y, kStart);
            tool.SetFocusType(type);
            ASSERT_TRUE(ws.engine.ProcessTool());
            EXPECT_NEAR(Height(), surface, kSampleStep);
        }
    }
}

TEST_F(FocusTool, FailsWhenTheStageCannotMoveOrTheRecordNamesNoAxis) {
    ws.Place(EdgeAt(kStart + 0.05_mm));
    tool.SetRank({0, 9});
    EXPECT_FALSE(ws.engine.ProcessTool());
    EXPECT_EQ(ws.Control().focusAxis, kAxisZ);

    tool.SetRank({0, kAxisZ});
    ws.Stage().PressEmergencyStop(true);
    EXPECT_FALSE(ws.engine.ProcessTool());
}

// The sweep's range is read from the program, which may be damaged; one that is not a number, or
// that would take the axis beyond its travel, is refused.
TEST_F(FocusTool, ASweepThatCannotBeDrivenLeavesTheAxisWhereItWas) {
    ws.Place(EdgeAt(kStart + 0.05_mm));
    for (const double range : {std::nan(""), -4.0 * ws.Stage().GetAxisConfig(kAxisZ).size}) {
        SCOPED_TRACE(range);
        tool.SetFocusParam({.range = range, .time = kSweep.time});
        ws.desktop.TakeMessages();
        EXPECT_FALSE(ws.engine.ProcessTool());
        EXPECT_NEAR(Height(), kStart, 1e-9);
        EXPECT_THAT(ws.desktop.TakeMessages(),
                    testing::Contains(testing::HasSubstr("outside the travel")));
    }
}

TEST_F(FocusTool, OnlyScoresTheImageWhenSoAsked) {
    ws.Place(EdgeAt(kStart + 0.05_mm));
    tool.EnableExpected(true);
    ws.engine.SetToolFocusPos(-1.0);
    const CItem& step = ws.TeachActiveTool();
    ASSERT_EQ(tool.GetEdgeTotal(), 1);
    const EdgeStruct blurred = *tool.GetEdge(0);
    EXPECT_NEAR(blurred.y, kStart, 1e-5);
    EXPECT_NEAR(step.m_dPoint[kAxisZ], kStart, 1e-5);

    ws.Place(EdgeAt(kStart));
    ASSERT_TRUE(ws.engine.ProcessTool());
    EXPECT_GT(tool.GetEdge(0)->x, blurred.x);
}

/// Has three input modes, the second of which shows the middle of the image or a window of it.
class ModeCamera : public CSimCamera {
public:
    ModeCamera(const SimStage& stage, const Part& part, bool hasWindow)
        : CSimCamera{stage, part, kSmallFrames.optics}, m_part{part} {
        settings = {{500, hasWindow}, {101, 64}, {111, 48}, {102, 32}, {112, 24}};
    }

    int GetInputTotal() const override { return 3; }
    int GetAdjustment(CameraAdjustment what) const override {
        return settings.contains(int(what)) ? settings.at(int(what)) : 0;
    }
    void SetAdjustment(CameraAdjustment what, int value) override { written[int(what)] = value; }
    void ChangeInput(int input) override {
        CSimCamera::ChangeInput(input);
        inputs.push_back(input);
        const Optics optics = input == 0 ? kSmallFrames.optics : Optics{.imageSize = {64, 48}};
        const int pixelsRight = input == 1 && written[500] == 1 ? written[501] - 32 : 0;
        SetOptics(optics);
        Place(m_part.Moved({-pixelsRight * optics.pixelWidth, 0}));
    }

    std::map<int, int> settings;
    std::map<int, int> written;
    std::vector<int> inputs;

private:
    Part m_part;
};

TEST_F(FocusTool, SweepsInSmallerFramesAndKeepsItsPlaceAndItsCurve) {
    // The window cannot be centred on a tool so near the border.
    for (const auto& [hasWindow, x] : {std::pair{false, 75}, {true, 14}}) {
        const double surface = kStart + 0.06_mm;
        const Part part = EdgeAt(surface).Moved({(x - 64) * ws.PixelSize(), 0});
        auto owned = std::make_unique<ModeCamera>(ws.Stage(), part, hasWindow);
        const ModeCamera& camera = *owned;
        ws.engine.AssignVision(CameraSlot::Live, std::move(owned));
        ws.StandAt(kPlace.x, kPlace.y, kStart);
        tool.SetPlacement({{x, 48}, {10, 8}});

        ASSERT_TRUE(ws.engine.ProcessTool());
        EXPECT_THAT(camera.inputs, testing::ElementsAre(1, 0));
        EXPECT_NEAR(Height(), surface, kSampleStep);
        EXPECT_EQ(tool.GetPos(), (Point{x, 48}));
        ASSERT_GT(tool.GetEdgeTotal(), 100);
        EXPECT_NEAR(tool.GetEdge(int(tool.Get().m_dResult2))->y, surface, 4 * kSampleStep);
    }
}

TEST(FocusToolFigure, IsHandledDrawnAndScoredInOnePlaceWhenTurnedAtScale2) {
    Workstation ws;
    ws.StandAt(kPlace.x, kPlace.y);
    const auto at = [&](double along, double left) {
        return kPlace + PartPoint{along, left}.Turned(30_deg) * ws.PixelSize();
    };
    const auto onScreen = [&](double along, double left) {
        return RoundToPixel(2 * SeenAt(ws, at(along, left)));
    };
    CImageToolFeature& tool = PlaceToolOver(ws, ToolType::Focus, kPlace, {70, 35}, 30_deg);
    tool.EnableExpected(true);
    for (const auto& [along, left, isInside] :
         {std::tuple{60, 28, true}, {-60, -28, true}, {78, 0, false}, {0, 43, false}}) {
        ws.Place(Part{}.Disc(at(along, left), 8 * ws.PixelSize()));
        ASSERT_TRUE(ws.engine.ProcessTool());
        EXPECT_EQ(tool.GetEdge(0)->x > 0, isInside) << along << ", " << left;
    }

    ToolScreen screen{ws, 2.0};
    ws.engine.ShowTool();
    screen.Keep("focus_tool");
    EXPECT_TRUE(screen.IsMarked(onScreen(-40, 35), 2));
    EXPECT_TRUE(screen.IsMarked(onScreen(40, 0), 2));
    EXPECT_TRUE(ws.engine.IfToolSize(onScreen(70, -35)));
    EXPECT_TRUE(ws.engine.IfPtInToolRotateRect(onScreen(-70, 0)));

    tool.SetFocusType(FocusType::Circle);
    screen.Wipe();
    ws.engine.ShowTool();
    screen.Keep("focus_tool_circle");
    EXPECT_TRUE(screen.IsMarked(onScreen(35, 0), 2));
    EXPECT_FALSE(ws.engine.IfToolSize(onScreen(70, -35)));
    EXPECT_TRUE(ws.engine.IfToolSize({640 + 70, 480}));
}

}  // namespace
}  // namespace kep

// No tool may pass off the last part's result when it sees nothing. Every type of tool that can
// fail has a row in `kSubjects`.

#include <gmock/gmock.h>

#include <ostream>
#include <string>
#include <tuple>

#include "engine/toolkinds/crosshair/crosshair_style.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/region/area_finder.h"
#include "tests/kit/engine/tool_run_fixture.h"

namespace kep {
namespace {

constexpr PartPoint kPlace{9.0_mm, 4.0_mm};

/// A tool, and a part that it measures when `TeachToolAt` lays it over `kPlace`.
struct Subject {
    std::string name;
    ToolType type;
    Part part;
    void (*setUp)(CImageToolFeature&) = nullptr;
    double tolerance = 0.1;  ///< Pixels.
    Optics optics;
};

void PrintTo(const Subject& subject, std::ostream* out) {
    *out << subject.name;
}

const Subject kSubjects[] = {
    {"Edge", ToolType::Edge, Part{}.Edge(kPlace, 90_deg)},
    {"Circle", ToolType::Circle, Part{}.Hole(kPlace, 1.5_mm)},
    {"Arc", ToolType::Arc, Part{}.Hole(kPlace - PartPoint{1.0_mm, 0}, 2.0_mm)},
    {"Ellipse", ToolType::Ellipse, Part{}.Ellipse(kPlace, 1.6_mm, 1.2_mm)},
    {"Linewidth", ToolType::Linewidth, Part{}.Plate(kPlace, 10.0_mm, 0.3_mm, 90_deg)},
    {"Slot", ToolType::Slot, Part{}.Window(kPlace, 1.2_mm, 0.8_mm)},
    {"Scan", ToolType::Scan, Part{}.Edge(kPlace, 90_deg)},
    {"SingleBall", ToolType::SingleBall, Part{}.Disc(kPlace, 0.6_mm)},
    {"BallCalibration", ToolType::BallCalibration, Part{}.Disc(kPlace, 0.6_mm)},
    {"Ball", ToolType::Ball, Part{}.Disc(kPlace, 0.6_mm)},
    {"BallGrid", ToolType::BallGrid, Part{}.Disc(kPlace, 0.6_mm)},
    {"Histogram", ToolType::Area, Part{}.Edge(kPlace, 90_deg),
     [](CImageToolFeature& tool) { tool.SetEdgeType(AreaMode::Histogram); }},
    {"Corner", ToolType::Corner, Part{}.Edge(kPlace, 90_deg)},
    // A sweep is sampled in frames rendered in real time; small ones keep up with the axis on a
    // computer several times slower, as under a sanitizer.
    {"Focus", ToolType::Focus, Part{}.Edge(kPlace, 90_deg),
     [](CImageToolFeature& tool) { tool.SetFocusParam({.range = 0.01_mm, .time = 0.1}); }, 0.1,
     Optics{.imageSize = {128, 96}}},
    // A target is taught where the tool lies, and found on a grid of 5 pixels.
    {"CrossTarget", ToolType::CrossTarget,
     Part{}.Plate(kPlace, 1.0_mm, 0.1_mm).Plate(kPlace, 0.1_mm, 1.2_mm), nullptr, 5},
    {"RectTarget", ToolType::RectTarget, Part{}.Plate(kPlace, 0.8_mm, 1.2_mm), nullptr, 5},
    {"CircleTarget", ToolType::CircleTarget, Part{}.Disc(kPlace, 1.2_mm), nullptr, 5},
    {"UserTool", ToolType::Crosshair, Part{}.Edge(kPlace, 0_deg),
     [](CImageToolFeature& tool) {
         tool.SetEdgeType(CrosshairStyle::User);
         tool.EnablePause(false);
     }},
    {"Edge2", ToolType::Edge2, Part{}.Edge(kPlace, 90_deg)},
};

/// A soft lens on a noisy sensor, whose noise crosses the round tools' threshold on most rays.
constexpr Optics kNoisyCamera{.blurInFocus = 1.3, .noise = 5.0};

/// The tools that scan a ring. Through noise the part is found to a few tenths of a pixel, and the
/// centre of an arc of an eighth of a turn to a few pixels.
const Subject kRingSubjects[] = {
    {"Circle", ToolType::Circle, Part{}.Hole(kPlace, 1.5_mm), nullptr, 0.3, kNoisyCamera},
    {"Arc", ToolType::Arc, Part{}.Hole(kPlace - PartPoint{1.0_mm, 0}, 2.0_mm), nullptr, 5.0,
     kNoisyCamera},
    {"Ellipse", ToolType::Ellipse, Part{}.Ellipse(kPlace, 1.6_mm, 1.2_mm), nullptr, 0.3,
     kNoisyCamera},
    {"SingleBall", ToolType::SingleBall, Part{}.Disc(kPlace, 0.6_mm), nullptr, 0.3, kNoisyCamera},
    {"Ball", ToolType::Ball, Part{}.Disc(kPlace, 0.6_mm), nullptr, 0.3, kNoisyCamera},
    {"BallGrid", ToolType::BallGrid, Part{}.Disc(kPlace, 0.6_mm), nullptr, 0.3, kNoisyCamera},
};

class BlankPicture : public testing::TestWithParam<std::tuple<Subject, RunPath>> {};

const auto kNameOfCase = [](const auto& info) {
    return std::get<0>(info.param).name + PrintToString(std::get<1>(info.param));
};

INSTANTIATE_TEST_SUITE_P(ToolRun, BlankPicture,
                         testing::Combine(testing::ValuesIn(kSubjects),
                                          testing::ValuesIn(kRunPaths)),
                         kNameOfCase);
// Bare plate seen through noise is no less blank.
INSTANTIATE_TEST_SUITE_P(ToolRunThroughNoise, BlankPicture,
                         testing::Combine(testing::ValuesIn(kRingSubjects),
                                          testing::ValuesIn(kRunPaths)),
                         kNameOfCase);

TEST_P(BlankPicture, LeavesTheStepInvalidUntilARetryFindsThePart) {
    const auto& [subject, path] = GetParam();
    Workstation ws{subject.part, {.optics = subject.optics}};
    ws.TeachToolAt(ToolType::Crosshair, {});
    if (subject.setUp)
        subject.setUp(*ws.engine.GetToolFeature(subject.type));
    const CItem& item = ws.TeachToolAt(subject.type, kPlace);
    const double taughtX = item.m_dPoint[0];

    ws.Place(Part{});
    ws.StandAt(0, 0);
    LineRunner runner{ws, path};
    const bool pauses = path != RunPath::ManualStage;
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(runner.RunLine(1), !pauses);
        EXPECT_FALSE(item.Succeeded());
        EXPECT_FALSE(item.IsValid());
        EXPECT_EQ(ws.engine.GetPauseType(), pauses ? PauseType::ToolFailed : PauseType::None);
    }
    if (!pauses)
        return;
    EXPECT_EQ(ws.engine.GetRunStatus(), RunStatus::Stopped);
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "Run tool failed");

    // The operator finds the part 10 mm further on.
    ws.Place(subject.part.Moved({10.0_mm, 0}));
    runner.MoveStageTo(kPlace.x + 10.0_mm, kPlace.y);
    ASSERT_TRUE(runner.RunLine(1));
    EXPECT_TRUE(item.Succeeded() && item.IsValid());
    EXPECT_NEAR(item.m_dPoint[0], taughtX + 10.0_mm, subject.tolerance * ws.PixelSize());
}

}  // namespace
}  // namespace kep

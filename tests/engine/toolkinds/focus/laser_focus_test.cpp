/*
 * Checks how the engine corrects the stage's height from a laser, either by finding a beam in the
 * camera picture or by reading a distance sensor. The fixture puts its own stage, camera and
 * sensor into the workstation before it starts and keeps raw pointers, through which the tests set
 * what is seen or measured next. Camera and stage are tied together: the line shows only while the
 * auxiliary output stands at 1100, so a beam found also proves that the tool set that level first.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devbase/laser/laser.h"
#include "engine/devices/laser_settings.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

constexpr double kStart = 2.0_mm;

/// Remembers the level of the auxiliary output, which the simulated lights would cut to 100.
class BeamStage : public SimStage {
public:
    void SetLightAux(int level) override { aux = level; }

    int aux = 0;
};

/// Sees a bright upright line while the beam is on.
class BeamCamera : public CSimCamera {
public:
    explicit BeamCamera(const BeamStage& stage)
        : CSimCamera{stage, {}, {.imageSize = kSize}}, m_stage{stage} {}

    static constexpr Size kSize{1000, 200};
    // Empty means no line in the picture, whatever the level of the output.
    std::optional<double> column;

protected:
    std::shared_ptr<const Picture> FetchFrame() override {
        // The line is 400 pixels tall about row 100 in a picture of 200 rows, so it runs from top
        // to bottom.
        const Part line =
            column && m_stage.aux == 1100 ? Part{}.Plate({*column, 100}, 7, 400) : Part{};
        return std::make_shared<const Picture>(RenderInPixels(line.Lit(250, 20), kSize).View(), 24);
    }

private:
    const BeamStage& m_stage;
};

struct Sensor : CLaser {
    using CLaser::Read;
    bool Read(int, double& reading) override {
        reading = microns.value_or(0.0);
        return microns.has_value();
    }

    std::optional<double> microns;
};

class LaserFocus : public testing::Test {
protected:
    LaserFocus() {
        stage->SetSetting(MotionSetting::LightOptions, kAuxIsLaserBeam);
        stage->JumpTo({1.0_mm, 1.0_mm, kStart, 0});
        ws.engine.EditTool(ToolType::Focus);
    }

    void FitLasers(CEngine& engine) {
        auto ownStage = std::make_unique<BeamStage>();
        auto ownCamera = std::make_unique<BeamCamera>(*ownStage);
        auto ownSensor = std::make_unique<Sensor>();
        stage = ownStage.get();
        camera = ownCamera.get();
        sensor = ownSensor.get();
        engine.AssignVision(CameraSlot::Live, std::move(ownCamera));
        engine.AssignMotion(std::move(ownStage));
        engine.AssignLaser(std::move(ownSensor));
    }

    double Height() const { return stage->TruePosition()[kAxisZ]; }

    // These pointers must stand before ws: building ws calls FitLasers, which sets them, and an
    // initialiser that ran later would put them back to null.
    BeamStage* stage = nullptr;
    BeamCamera* camera = nullptr;
    Sensor* sensor = nullptr;
    Workstation ws{{}, {.beforeStart = [this](CEngine& engine) { FitLasers(engine); }}};
    CImageToolFeature& tool = *ws.engine.GetToolFeature(ToolType::Focus);
};

TEST_F(LaserFocus, ChoosingAnyToolButTheFocusToolTurnsTheBeamFullOn) {
    // Only while the auxiliary channel feeds the beam, and the focus tool drives it itself.
    stage->aux = 7;
    ws.engine.EditTool(ToolType::Focus);
    EXPECT_EQ(stage->aux, 7);
    ws.engine.EditTool(ToolType::Edge);
    EXPECT_EQ(stage->aux, 1000);

    stage->aux = 7;
    stage->SetSetting(MotionSetting::LightOptions, ~kAuxIsLaserBeam & 0xFF);
    ws.engine.EditTool(ToolType::Circle);
    EXPECT_EQ(stage->aux, 7) << "the channel is a light";
}

TEST_F(LaserFocus, TheBeamCorrectsTheHeightByTriangulationEitherWay) {
    tool.SetFocusType(FocusType::Circle);
    ws.engine.SetLaserFocusPos(0, 700);
    camera->column = 730;
    // The line lies 30 pixels right of the position 700, and the root of 3 is the tangent of 60
    // degrees, so the height drops by about 52 pixel widths.
    const double correction = -30 * ws.PixelSize() * std::sqrt(3.0);
    EXPECT_NEAR(ws.TeachActiveTool().m_dPoint[kAxisZ], kStart + correction, 1e-5);
    EXPECT_NEAR(Height(), kStart + correction, 1e-5);
    EXPECT_EQ(stage->aux, 1000);

    // With the direction turned, the same 30 pixels raise the stage by what they lowered it
    // before, which brings it back to kStart.
    ws.engine.SetLaserFocusDirection(-1);
    ASSERT_TRUE(ws.engine.ProcessTool());
    EXPECT_NEAR(Height(), kStart, 1e-5);

    ws.engine.SetLaserMessageBox(true);
    ASSERT_TRUE(ws.engine.ProcessTool());
    // With the message box on, the tool reports and leaves the stage where it is. The second
    // figure is the height in inches: 2.0 / 25.4 = 0.0787.
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre(StartsWith("730.000000, 0.0787")));
    EXPECT_NEAR(Height(), kStart, 1e-5);
}

TEST_F(LaserFocus, ABeamThatIsMissingCutOffOrTooFarMovesNothing) {
    tool.SetFocusType(FocusType::Circle);
    ws.engine.SetLaserFocusMaxRange(1.0_mm);
    ws.engine.StartMoveThread(0);
    const struct {
        std::optional<double> column;
        std::vector<std::string> messages;
    } cases[] = {{{}, {"Can not detect Laser Beam"}},
                 {40, {}},
                 {960, {}},
                 {400, {"Laser focus is out of range"}}};
    for (const auto& [column, messages] : cases) {
        camera->column = column;
        EXPECT_FALSE(ws.engine.ProcessTool());
        EXPECT_EQ(ws.desktop.TakeMessages(), messages);
        EXPECT_NEAR(Height(), kStart, 1e-5);
        EXPECT_EQ(stage->aux, 1000);
        EXPECT_FALSE(ws.engine.IfMoveThreadPaused());
    }
    // The checks in the loop are all EXPECT, so a failed one cannot return early and skip this
    // stop.
    ws.engine.StopMoveThread();
}

TEST_F(LaserFocus, TheSensorCorrectsOnlyWithinTheRange) {
    tool.SetFocusType(FocusType::Laser);
    ws.engine.GetLaser().focusPosition = 1.0_mm;
    ws.engine.GetLaser().delay = 30;
    // 1100 microns is 0.1 mm past the focus position of 1.0 mm, so the stage goes from 2.0 to 2.1
    // mm.
    sensor->microns = 1100;
    const CItem& step = ws.TeachActiveTool();
    EXPECT_NEAR(step.m_dPoint[kAxisX], 1.0_mm, 1e-5);
    EXPECT_NEAR(step.m_dPoint[kAxisZ], kStart + 0.1_mm, 1e-5);
    EXPECT_TRUE(ws.engine.IfToolInFocus());

    // A reading 0.3 mm off and no reading at all are both refused, and the stage stays at the 2.1
    // mm of the first correction.
    for (const std::optional<double> microns : {std::optional{1300.0}, {}}) {
        sensor->microns = microns;
        EXPECT_FALSE(ws.engine.ProcessTool());
        EXPECT_FALSE(ws.engine.IfToolInFocus());
        EXPECT_NEAR(Height(), kStart + 0.1_mm, 1e-5);
    }
}

}  // namespace
}  // namespace kep

// A whole measuring machine for a test: a started engine in a temporary installation, a simulated
// stage and camera, an operator who follows a script, and a clock that never makes anyone wait.
//
//     Workstation ws{Part{}.Hole({3.0_mm, 2.0_mm}, 4.0_mm)};
//     ws.StandAt(3.0_mm, 2.0_mm);
//     ws.engine.Teach(StepKind::Circle);
//     EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/geometry/point.h"
#include "engine/steps/stepper/run_stepper.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/rect.h"
#include "platform/threads/clock.h"
#include "sim/part.h"
#include "sim/sim_camera.h"
#include "sim/sim_stage.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {

/// Stands in for the program's dialogs. Unless a test says otherwise, each is confirmed unchanged.
class ScriptedEngine : public CEngine {
public:
    ~ScriptedEngine() override;

    /// What the operator does in a step's set-up dialog, or with one of its sources; false cancels.
    std::function<bool(CItem&)> onSetup;
    std::function<bool(CItem&, int sourceIndex)> onModify;
    MoveType moveType = MoveType::Motorised;
    /// The program's scan of a Laser Area, row by row. Without one, the area scan does nothing.
    std::function<bool(CFeature&, CItem&, LASER_STRUCT&)> onAreaScan;
    /// The instructions shown to the operator so far: package type and parameter, then the two
    /// texts.
    std::vector<std::tuple<int, int, std::string, std::string>> prompts;
    /// The titles of the results put up for the operator, and for how long, each time.
    std::vector<std::pair<std::vector<std::string>, std::chrono::milliseconds>> shownResults;
    /// How often a tool has let the program draw its own marks after it.
    int othersDrawn = 0;
    /// The camera pictures pasted into the working image, and the pictures saved. The working
    /// image is written as an empty file under its name, so that the name is taken.
    std::vector<Rect> mergedTiles;
    std::vector<std::pair<std::string, SaveImageMode>> savedImages;

    bool DoSetup(SetupScope scope, CFeature& handler, CItem& item) override;
    bool DoModify(int index, CFeature& handler, CItem& item) override;
    void ShowPromptMag(int packageType, int parameter, const std::string& text,
                       const std::string& second) override;
    void ShowPassFailMag(std::span<const CResult* const> results,
                         std::chrono::milliseconds shownFor) override;
    MoveType GetMoveType() const override { return moveType; }
    bool MoveStage(std::span<const double> position, Positioning positioning) override;
    bool MoveStage(int axis, double position, Positioning positioning) override;
    bool DoAreaScan(CFeature& handler, CItem& item, LASER_STRUCT& laser) override;
    void ToolDrawOthers(int) override { ++othersDrawn; }
    /// As the image view does: a camera that draws on the window has the window drawn anew.
    void RepaintTool() override;
    bool MergeImage(Rect tile) override;
    bool SaveImage(const std::string& name, SaveImageMode mode) override;
};

/// Stands in for the window around a run.
class ScriptedWindow : public RunListener {
public:
    RunOptions options;
    bool confirmsCancel = true;
    int finishedRuns = 0;
    /// The lines whose pictures have been shown.
    std::vector<int> stepImages;

    RunOptions Options() const override { return options; }
    void Request(WindowRequest request) override {
        finishedRuns += request == WindowRequest::FinishRun;
    }
    void ShowStepImage(int line) override { stepImages.push_back(line); }
    bool ConfirmCancel() override { return confirmsCancel; }
};

struct WorkstationSpec {
    int model = 3000;
    Optics optics;
    SimStageSpec stage;
    /// Called when the engine has its configuration and its devices, just before it starts.
    std::function<void(CEngine&)> beforeStart;
};

/// As the operator does by hand, with the position watch: from `from`, drives the stage towards
/// `towards` until its probe triggers, hands the engine the latched position, and backs off.
/// False when it never triggers.
bool TouchWithProbe(CEngine& engine, SimStage& stage, const CDPoint& from, const CDPoint& towards);

class Workstation {
public:
    explicit Workstation(Part part = {}, const WorkstationSpec& spec = {});

    SimStage& Stage() { return *m_stage; }
    CSimCamera& Camera() { return *m_camera; }
    CONTROL_STRUCT& Control() { return engine.GetControl(); }

    /// Exchanges the part on the stage.
    void Place(Part part);
    /// Puts the stage at a machine position at once.
    void StandAt(double x, double y, double z = 0.0);
    /// In inches, along X.
    double PixelSize() const { return engine.GetControl().pixelX; }

    // Teaching. Each returns the new step, and throws when none is made.

    /// Makes a Tool step of the active tool, as it lies and where the stage stands.
    CItem& TeachActiveTool();
    /// Stands over a position and makes a Tool step there, scanning at an angle from the X axis.
    /// A Circle tool is laid over the round edge about the position; others keep their size.
    CItem& TeachToolAt(ToolType type, PartPoint position, double scanAngle = 0.0);
    /// The same tool as a hit of the step being taught.
    CItem& HitToolAt(ToolType type, PartPoint position, double scanAngle = 0.0);
    /// A Circle feature, from one hit of the Circle tool.
    CItem& TeachCircleAt(PartPoint center);
    /// A step of a kind built on named steps, every result shown and held to plus or minus
    /// `tolerance`.
    CItem& TeachShownStep(StepKind kind, const std::vector<std::string>& sources, double tolerance);

    // The touch probe. Positions are those of the stage, where the ball's centre is.

    /// Fits a probe whose ball has this radius, switches the engine's probe on and makes a rack
    /// with one uncalibrated tip.
    void FitProbe(double tipRadius);
    /// As the operator does by hand, with the position watch: from `from`, drives towards
    /// `towards` until the probe triggers, and backs off. False when it never triggers.
    bool Touch(const CDPoint& from, const CDPoint& towards);
    /// A touch that the engine keeps as a Probe step.
    CItem& TeachTouch(const CDPoint& from, const CDPoint& towards);

    /// The names of the program's steps, in their order.
    std::vector<std::string> StepNames() const;
    /// Throws when there is no such item, which fails the test.
    CItem& Item(std::string_view name) const;
    double Diameter(std::string_view name) const { return Item(name).m_dValue[0]; }

    /// Runs the program from its first line as the Run command does. True when it came to its end;
    /// otherwise it was refused, or stands paused for `stepper` to go on with.
    bool Run(int repeats = 1);
    /// Presses Go, with the same answer.
    bool Go();
    /// The two halves of Run: the command, and the timer for as long as it is set but no longer
    /// than `patience`.
    bool StartRun(RunType type = RunType::Production, int repeats = 1);
    bool Proceed(Milliseconds patience = 1h);
    /// What the window does between two ticks of the timer, such as painting.
    std::function<void()> betweenTicks;

    TempInstallation installation;
    VirtualClock clock;
    ScriptedDesktop desktop;
    ScriptedEngine engine;
    ScriptedWindow window;
    RunStepper stepper{engine, window};

private:
    // Both belong to the engine.
    SimStage* m_stage = nullptr;
    CSimCamera* m_camera = nullptr;
};

}  // namespace kep

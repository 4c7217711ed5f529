// A whole measuring machine for a test: a started engine in a temporary installation, a simulated
// stage and camera, an operator who follows a script, and a clock that never makes anyone wait.
//
//     Workstation ws{Part{}.Hole({3.0_mm, 2.0_mm}, 4.0_mm)};
//     ws.StandAt(3.0_mm, 2.0_mm);
//     ws.engine.Teach(StepKind::Circle);
//     EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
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
    /// What the operator does in a step's set-up dialog, or with one of its sources; false cancels.
    std::function<bool(CItem&)> onSetup;
    std::function<bool(CItem&, int sourceIndex)> onModify;
    MoveType moveType = MoveType::Motorised;
    /// The instructions shown to the operator so far.
    std::vector<std::string> prompts;

    bool DoSetup(SetupScope scope, CFeature& handler, CItem& item) override;
    bool DoModify(int index, CFeature& handler, CItem& item) override;
    void ShowPromptMag(int packageType, int parameter, const std::string& text) override;
    MoveType GetMoveType() const override { return moveType; }
    bool MoveStage(std::span<const double> position, Positioning positioning) override;
    bool MoveStage(int axis, double position, Positioning positioning) override;
};

struct WorkstationSpec {
    int model = 3000;
    Optics optics;
    SimStageSpec stage;
    /// Called when the engine has its configuration and its devices, just before it starts.
    std::function<void(CEngine&)> beforeStart;
};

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

    /// The names of the program's steps, in their order.
    std::vector<std::string> StepNames() const;
    /// Throws when there is no such item, which fails the test.
    CItem& Item(std::string_view name) const;

    TempInstallation installation;
    VirtualClock clock;
    ScriptedDesktop desktop;
    ScriptedEngine engine;

private:
    // Both belong to the engine.
    SimStage* m_stage = nullptr;
    CSimCamera* m_camera = nullptr;
};

}  // namespace kep

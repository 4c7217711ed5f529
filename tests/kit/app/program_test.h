// The real program, started in a temporary installation, with an operator who follows a script:
//
//     TEST_F(ProgramTest, SavesAProgram) {
//         Start({.model = 3000, .simulated = true});
//         desktop.WillChoose(home / "Program/a.prg");
//         Command(CommandId::Save);
//     }
//
// Messages and file dialogs go to `desktop`, other dialogs to `dialogs`. Waits take no time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/document.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/threads/clock.h"
#include "sim/sim_camera.h"
#include "sim/sim_laser.h"
#include "sim/sim_stage.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"
#include "tests/kit/ui/ui_test.h"

namespace kep {

struct ProgramSpec {
    int model = 30;
    int typeCode = 7;
    /// A simulated stage and camera, for whose optics the first lens is calibrated.
    bool simulated = false;
    /// More lines of the machine's description, "Laser=simulated\n".
    std::string machine;
    Part part;
    Optics optics;
    SimStageSpec stage;
    /// A simulated laser of this kind in place of the one that the machine's description names.
    std::optional<SimLaserSpec> laser;
    /// The content of Settings/kep.ini at the first start.
    std::string profile;
    StartOptions options{.splash = false};
};

class ProgramTest : public UiTest {
protected:
    /// Whatever is unsaved is dropped without a question.
    ~ProgramTest() override;

    /// Throws when start-up is refused, which fails the test.
    void Start(ProgramSpec spec = {});
    bool TryStart(ProgramSpec spec = {});
    /// Ends the program as a closed main window does, saving its settings.
    void Exit();
    /// Exits if need be, and starts the same machine again from what is on the disk.
    void Restart(StartOptions options = {.splash = false});
    /// Starts the program with its second serial port on `device` ("COM2") and opens the port.
    void StartWithSerialPort(const std::string& device);

    /// Fails the test when the command is disabled.
    void Command(CommandId id);
    /// Sends Run and waits until the run ends, or stops at a step that failed. False when it
    /// does neither in 20 seconds.
    static bool RunProgram();
    bool IsEnabled(CommandId id) const;

    static CEngine& Engine() { return App().Engine(); }
    static CKEDoc& Doc() { return App().Document(); }
    static CSystemSettings& Settings() { return App().Settings(); }
    static WindowDriver Window();
    /// The control strip of the window, whose buttons share their names with other controls.
    static WindowDriver Strip();
    /// The texts of the result list's row of the step, from its name on; empty when none.
    static std::vector<std::string> ResultRow(const std::string& name);
    /// Of a simulated machine.
    static SimStage& Stage();
    static CSimCamera& Camera();

    TempFolder home;
    VirtualClock clock;
    ScriptedDesktop desktop;

private:
    bool Launch(StartOptions options);

    ProgramSpec m_spec;
    std::optional<Installation> m_installation;
    std::unique_ptr<CMainApp> m_program;
};

}  // namespace kep

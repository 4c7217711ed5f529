/*
 * Runs the real application inside a test's temporary folder. A spec is turned into the
 * installation's description and profile on disk, and then the installation and the application
 * are set up from them; a simulated machine also gets simulated devices. Start writes these files
 * anew, while Restart launches again from what is on disk. One program runs at a time, so each of
 * them exits first.
 */
#include "tests/kit/app/program_test.h"

#include <fmt/format.h>

#include <QTest>

#include <fstream>
#include <stdexcept>

#include "app/frames/main_frame.h"
#include "app/shell/devices.h"
#include "app/ui/commands/command_router.h"
#include "app/views/control_panel.h"
#include "app/views/result_view.h"
#include "sim/sim_line_camera.h"
#include "tests/kit/ui/sanitizer_slowdown.h"

namespace kep {
namespace {

std::string Description(const ProgramSpec& spec) {
    // The extra lines come last and so fall in the machine's section, unless they open one of
    // their own.
    return fmt::format("[Machine]\nModel={}\nType={}\n{}{}", spec.model, spec.typeCode,
                       spec.simulated ? "Stage=simulated\nCamera=simulated\n" : "", spec.machine);
}

void Calibrate(const std::filesystem::path& file, const Optics& optics) {
    Profile profile{file};
    // A calibration that the test's own profile brings is kept.
    if (profile.Find("Optics", "Calibration1"))
        return;
    profile.WriteString("Optics", "Calibration1",
                        fmt::format("Lens1 {} {}", optics.pixelWidth, optics.pixelHeight));
    EXPECT_TRUE(profile.Save());
}

Devices SimulatedDevices(const ProgramSpec& spec) {
    auto stage = std::make_unique<SimStage>(spec.stage);
    // The camera refers to the stage and the line camera to the camera. Moving the pointers below
    // leaves the objects where they are, so these references stay valid.
    auto camera = std::make_unique<CSimCamera>(*stage, spec.part, spec.optics);
    auto lineCamera = std::make_unique<CSimLineCamera>(*camera);
    return {.motion = std::move(stage),
            .camera = std::move(camera),
            .lineCamera = std::move(lineCamera)};
}

}  // namespace

ProgramTest::~ProgramTest() {
    // Ends the program while the folder, the clock and the desktop that it uses still exist.
    Exit();
}

void ProgramTest::Start(ProgramSpec spec) {
    if (!TryStart(std::move(spec)))
        throw std::runtime_error{"kep refused to start"};
}

bool ProgramTest::TryStart(ProgramSpec spec) {
    // Must come before the files are written, since an exiting program saves its settings and
    // would overwrite the new profile.
    Exit();
    m_spec = std::move(spec);
    home.Write("Settings/installation.ini", Description(m_spec));
    const auto profile = home.Write("Settings/kep.ini", m_spec.profile);
    if (m_spec.simulated)
        Calibrate(profile, m_spec.optics);
    return Launch(m_spec.options);
}

void ProgramTest::Restart(StartOptions options) {
    Exit();
    if (!Launch(std::move(options)))
        throw std::runtime_error{"kep refused to start again"};
}

bool ProgramTest::Launch(StartOptions options) {
    // Devices given by the test take precedence. The function reads the spec when it is called,
    // not now.
    if (m_spec.simulated && !options.devices)
        options.devices = [this] { return SimulatedDevices(m_spec); };
    m_installation.emplace(home.Path());
    m_program = std::make_unique<CMainApp>(std::move(options));
    if (!m_program->InitInstance())
        return false;
    if (m_spec.laser)
        FitSimulatedLaser(Engine(), *m_spec.laser);
    return true;
}

void ProgramTest::StartWithSerialPort(const std::string& device) {
    // The first start only puts the files on disk. The port is then appended and Restart is used,
    // because another Start would write the description again without it.
    Start();
    Exit();
    std::ofstream{home / "Settings/installation.ini", std::ios::app} << "\n[Ports]\nCOM2=" << device
                                                                     << "\n";
    Restart();
    if (!Engine().OpenComPort(2))
        throw std::runtime_error{"the serial port did not open"};
}

void ProgramTest::Exit() {
    // The program goes before the installation that it was started in.
    m_program.reset();
    m_installation.reset();
}

void ProgramTest::Command(CommandId id) {
    EXPECT_TRUE(App().SendCommand(id)) << Phrase{id}.Name() << " is disabled";
}

bool ProgramTest::RunProgram() {
    Window().Command(CommandId::Run);
    return QTest::qWaitFor(
        [] {
            // A run halted at a failed step does not become idle, so without this it would use up
            // the whole wait.
            return Engine().GetMode() == WorkMode::Idle ||
                   Engine().GetRunStatus() == RunStatus::Stopped;
        },
        20000 * kSanitizerSlowdown);
}

bool ProgramTest::IsEnabled(CommandId id) const {
    return app.Commands().IsEnabled(id);
}

WindowDriver ProgramTest::Window() {
    return WindowDriver{App().MainFrame()};
}

WindowDriver ProgramTest::Strip() {
    return WindowDriver{*App().Document().FindView<CFeatureView>()};
}

SimStage& ProgramTest::Stage() {
    // Throws when the machine has no simulated stage, rather than giving a wrong reference.
    return dynamic_cast<SimStage&>(App().Motion());
}

CSimCamera& ProgramTest::Camera() {
    return dynamic_cast<CSimCamera&>(App().LiveCamera());
}

std::vector<std::string> ProgramTest::ResultRow(const std::string& name) {
    const CResultModel& list = Doc().FindView<CResultView>()->Model();
    for (int row = 0; row < list.rowCount(); ++row) {
        const std::vector<std::string> cells = list.RowTexts(row);
        // The name may stand in any column; the cells before it are dropped, and the first row
        // that has it wins.
        const auto at = std::ranges::find(cells, name);
        if (at != cells.end())
            return {at, cells.end()};
    }
    return {};
}

}  // namespace kep

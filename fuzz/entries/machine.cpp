#include "fuzz/entries/machine.h"

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string_view>

#include "app/ui/language/lang_text.h"
#include "engine/core/control.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/devices/laser_settings.h"
#include "engine/output/link_settings.h"
#include "engine/tools/tool_settings.h"

#include "platform/bytes.h"
#include "platform/threads/clock.h"
#include "sim/part.h"

namespace kep::fuzz {
namespace {

/// Enough for a loop, a call and a few dozen steps; each is a line or a wait.
constexpr int kMostTimerTicks = 200;

/// The field of view of the usual camera, in a sixteenth of its pixels: each picture that a run
/// takes costs that much less, and a program finds the edges where it would.
WorkstationSpec FuzzedMachine() {
    WorkstationSpec spec;
    spec.optics.imageSize = {160, 120};
    spec.optics.pixelWidth *= 4;
    spec.optics.pixelHeight *= 4;
    return spec;
}

/// What a program, a peer or a file may change beyond the program itself, as the machine was
/// made, so that each input finds the machine as the first one did.
class AsMade {
public:
    explicit AsMade(Workstation& machine)
        : m_control{machine.engine.GetControl()},
          m_laser{machine.engine.GetLaser()},
          m_sheet{machine.engine.GetSheetSettings()},
          m_tools{machine.engine.GetToolSettings()},
          m_video{machine.engine.GetVideo()},
          m_network{machine.engine.TCPIPGetStruct()},
          m_stage{machine.Stage().TruePosition()},
          m_topLight{machine.Stage().GetLightTop()},
          m_bottomLight{machine.Stage().GetLightBot()},
          m_zoom{machine.engine.GetCurZoomIndex()},
          m_lens{machine.engine.GetCurLens()},
          m_commandZoom{machine.engine.GetCommandZoom()} {}

    void PutBack(Workstation& machine) const {
        ScriptedEngine& engine = machine.engine;
        engine.FileNew();
        engine.ClearTextProgram();
        engine.SetMode(WorkMode::Idle);
        engine.GetControl() = m_control;
        engine.GetLaser() = m_laser;
        engine.GetSheetSettings() = m_sheet;
        engine.GetToolSettings() = m_tools;
        engine.GetVideo() = m_video;
        engine.TCPIPGetStruct() = m_network;
        machine.Stage().JumpTo(m_stage);
        machine.Stage().SetLightTop(m_topLight);
        machine.Stage().SetLightBot(m_bottomLight);
        PutBackZoom(engine);
        engine.SetCommandZoom(m_commandZoom);
        machine.desktop.TakeMessages();
        engine.prompts.clear();
        engine.shownResults.clear();
    }

private:
    /// Asking for the lens that the engine holds does nothing, even where a machine without a zoom
    /// drive has stored another index since: such an index comes back by way of another lens.
    void PutBackZoom(CEngine& engine) const {
        if (engine.GetCurZoomIndex() != m_zoom) {
            engine.SetCurLens(m_zoom == 0 ? 1 : 0);
            engine.SetZoomIndex(m_zoom);
        }
        engine.SetCurLens(m_lens);
    }

    CONTROL_STRUCT m_control;
    LASER_STRUCT m_laser;
    SheetSettings m_sheet;
    ToolSettings m_tools;
    VIDEO_STRUCT m_video;
    TCPIP_STRUCT m_network;
    StagePosition m_stage;
    int m_topLight;
    int m_bottomLight;
    int m_zoom;
    int m_lens;
    int m_commandZoom;
};

Workstation& Made() {
    // Never destroyed: a target may stop at any input, and its end must not depend on the state
    // that the last input left.
    static Workstation* const machine = [] {
        auto* made = new Workstation{Part{}.Hole({0.1, 0.1}, 0.15), FuzzedMachine()};
        made->StandAt(0.1, 0.1);
        return made;
    }();
    return *machine;
}

}  // namespace

Workstation& Machine() {
    Workstation& machine = Made();
    static const AsMade made{machine};
    made.PutBack(machine);
    return machine;
}

std::filesystem::path Folder() {
    return Made().installation.Path();
}

std::filesystem::path AsFile(Input input, std::string_view name) {
    // A file that lives for one input needs none of a save's care for power cuts: flushing it to
    // the disk would cost more than most of its readers take.
    const std::filesystem::path file = Folder() / name;
    const std::string_view bytes = AsCharacters(input);
    std::ofstream out{file, std::ios::binary | std::ios::trunc};
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush())
        std::abort();  // the installation itself is broken: no input can be read
    return file;
}

void NeedWidgets() {
    // Never destroyed, as the machine is not.
    static QApplication* const application = [] {
        static int argc = 1;
        static char name[] = "kep";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto* made = QApplication::instance() ? nullptr : new QApplication{argc, argv};
        Lang().LoadDefaultTexts();
        return made;
    }();
    (void)application;
}

void RunBriefly(Workstation& machine) {
    if (!machine.StartRun())
        return;
    for (int tick = 0; tick < kMostTimerTicks && machine.engine.GetMode() == WorkMode::Run;
         ++tick) {
        if (const auto wait = machine.stepper.Timer()) {
            Sleep(*wait);
            machine.stepper.OnTimer();
        } else {
            machine.stepper.Go();  // as the operator does when the run stops for them
        }
    }
    if (machine.engine.GetMode() == WorkMode::Run)
        machine.stepper.Cancel();
}

}  // namespace kep::fuzz

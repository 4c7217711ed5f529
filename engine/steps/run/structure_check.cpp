// The check before a run, which also loads the programs that Call steps will switch to.
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/message_box.h"
#include "engine/core/program/step.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "engine/textprog/steps/call_step.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/scope_exit.h"

namespace kep {
namespace {

constexpr std::string_view kMainProgramName = "KEPMAIN";

/// Always afresh: the files, and the main program, may have changed since the last run.
bool LoadCalledPrograms(CEngine& engine, const std::vector<std::string>& files) {
    engine.ChangeActiveTo(0);
    engine.ClearBackupProgramAll();
    // The main program takes the first name and its own slot before any file is opened. The called
    // files follow in the order of their first call.
    engine.AddBkProgramName(std::string{kMainProgramName});
    engine.BackupProgram(kMainProgramSlot);
    // Opening a file replaces the active steps, so the main program is put back on every way out,
    // including both failures below.
    const ScopeExit restore{[&] { engine.RestoreProgram(kMainProgramSlot); }};

    const auto folder = RealPath(engine.GetControl().programFolder, engine.GetPath());
    for (const std::string& file : files) {
        const auto path = RealPath(file, folder);
        if (!engine.OpenSteps(path)) {
            EngineMessageBox(fmt::format("{}: {}: {}", GetTextEntry(EngineText::OpenFileFailed),
                                         file,
                                         OpenFailureCause(path, "it is not a whole part program")));
            return false;
        }
        if (!engine.BackupProgram(engine.GetBkProgramTotal())) {
            EngineMessageBox(fmt::format("{}: {}", GetTextEntry(EngineText::OpenFileFailed), file));
            return false;
        }
        // The name is added only after the backup has succeeded, so a failed file leaves no name
        // behind.
        engine.AddBkProgramName(file);
    }
    return true;
}

}  // namespace

bool RunFacet::CheckValidStruct() {
    CEngine& engine = Engine();
    std::string& firstLaserPoint = engine.GetLaser().firstPointName;
    // Cleared before the scan, so that a program without a laser point does not keep the name
    // found in an earlier check. The reference writes straight into the laser settings.
    firstLaserPoint.clear();
    std::vector<std::string> called;
    int openLoops = 0;

    for (const int line : LinesFrom(engine, 0)) {
        const CItem* item = engine.GetItem(line);
        // A line without an item counts as None and is passed over.
        switch (item ? item->m_wKind : StepKind::None) {
        case StepKind::Do: ++openLoops; break;
        case StepKind::While: --openLoops; break;
        case StepKind::LaserPoint:
            // The first laser point wins, and later ones leave the name alone.
            if (firstLaserPoint.empty())
                firstLaserPoint = item->m_strName;
            break;
        case StepKind::Call:
            // A program called from several lines is listed once, and so loaded once.
            if (const std::string& program = CallStep{*item}.Program();
                std::ranges::find(called, program) == called.end())
                called.push_back(program);
            break;
        default: break;
        }
        // Tested after every line, because a total at the end would let a While before its Do
        // cancel out. Do, While, While counts 1, 0, -1 and is refused at the third line, which the
        // message numbers from 1.
        if (openLoops < 0) {
            EngineMessageBox(
                fmt::format("{} at {}", GetTextEntry(EngineText::IllegalLoop), line + 1));
            return false;
        }
    }
    // Without calls the backup slots are left untouched and the check succeeds.
    return called.empty() || LoadCalledPrograms(engine, called);
}

}  // namespace kep

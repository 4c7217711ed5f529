// What is done before a run, between its repeats and after it.
#include <cerrno>
#include <filesystem>
#include <string>

#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/file/statistics_file.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/lists/position_groups.h"
#include "engine/core/records/format.h"
#include "engine/core/records/line.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "engine/output/channels/data_files.h"
#include "engine/output/link_settings.h"
#include "engine/output/statistics/stat_collect.h"
#include "engine/steps/run/line_progress.h"
#include "platform/files/files.h"
#include "platform/log.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr int kLaserBeamOn = 1000;
constexpr int kNamedAfterProgram = 1;

void ResetMachine(CEngine& engine) {
    engine.GetControl().displayHold = false;
    engine.GetLaser().extraOffsetZ = 0;
    engine.GetLaser().referenceTaken = false;
    engine.GetLaser().referenceReading = 0;
    engine.TCPIPEnableWaitData(false);
    if (CMotion* motion = engine.Motion()) {
        for (int axis = 0; axis < engine.GetAxes(); ++axis)
            motion->RestoreSpeedAccel(axis);
        if (motion->GetSetting(MotionSetting::LightOptions) & kAuxIsLaserBeam)
            motion->SetLightAux(kLaserBeamOn);
    }
    engine.EnableWarning(kWarningLamp, 0, false);
}

void ResetResults(CEngine& engine) {
    const CONTROL_STRUCT& control = engine.GetControl();
    if (control.clearResults) {
        engine.ClearResults();
        if (control.doStat == 0)
            engine.ClearStat();
    }
    engine.SetCurResultItemLine(0);
    engine.SetPrevResultItemLine(kNoLine);
    engine.SetLastResultCount(0);
    if (control.doStat > 0)
        engine.GetStatCollect().InitRun();
}

/// Empties what the steps fill as they run.
void ResetCollections(CEngine& engine) {
    for (int buffer = 0; buffer < engine.GetPointBufferSize(-1); ++buffer)
        engine.ClearPointBuffer(false, buffer);
    engine.ClearMeasBufferAll();
    for (int group = 0; group < CountOf(engine.GetPositionGroups()); ++group)
        engine.SetPosObjGroupIndex(group, 0);
    engine.ClearClipboardArray();
    engine.ClearLaserLines();
    engine.ClearCount(kAllCountGroups);
    engine.GetLaser().pointMovesZ = true;
}

/// A run that was stopped halfway has left all of this behind.
void ResetFlow(CEngine& engine) {
    engine.ClearSectionArray();
    engine.ClearLoop();
    engine.ClearCondition();
    engine.SetCallLine(kNoLine);
    engine.SetRepeatTotal(1);
    engine.SetRepeatCur(1);
    engine.GetControl().partAngle = 0;
    engine.EnableToolInFocus(false);
    DropWaits(engine);
    engine.InterruptStep(false);
    engine.SetLineProgress(LineProgress::Ahead);
    engine.SetPauseType(PauseType::None);
    engine.SetPauseString({});
}

void PrepareOutput(CEngine& engine) {
    CONTROL_STRUCT& control = engine.GetControl();
    if (control.fileNaming == 0)
        control.currentResultFileName = control.textProgramResultName.empty()
                                            ? control.resultFileName
                                            : control.textProgramResultName;
    else if (control.fileNaming == kNamedAfterProgram)
        control.currentResultFileName = engine.GetFileName();
    if (engine.AutomationIfActive())
        control.turboRun = false;
    engine.InitOutput();
    engine.InitDDESetPos(SheetRestart::Never);
}

void SendRunEvent(CEngine& engine, const std::string& commands) {
    if (commands.empty() || !engine.IfDDEConnected(Conversation::RunEvents))
        return;
    const std::string item = engine.GetDDEConv(Conversation::RunEvents).item;
    for (const std::string& command : Split(commands, ';')) {
        if (!command.empty())
            engine.DDEPoke(Conversation::RunEvents, item, command);
    }
}

void AdvanceSheet(CEngine& engine) {
    const SheetSettings& sheet = engine.GetSheetSettings();
    if (sheet.mode == SheetSettings::kOwnCellMode && sheet.append) {
        engine.GetSheetPosition().rowOffset += sheet.rowIncrement;
        engine.GetSheetPosition().columnOffset += sheet.columnIncrement;
    } else if (!sheet.multipleLine || engine.IfOutputValueOnly(FormatTarget::Dde)) {
        engine.NewDDESetPos();
    }
}

/// A program that has never been saved has no statistics file, which is no failure.
/// Statistics switched to files after the program was opened go to the running program's file,
/// which opening it again reads back; one that already holds statistics was not read into this
/// collection, so it is left as it is and the operator told.
void SaveStatistics(CEngine& engine) {
    CStatCollect& collection = engine.GetStatCollect();
    if (collection.GetFileName().empty() && !engine.GetFileName().empty()) {
        const std::filesystem::path own = StatisticsFileOf(engine, engine.GetFileName());
        std::error_code error;
        if (std::filesystem::file_size(own, error) > 0 && !error) {
            ShowFileFailure(own,
                            "it holds statistics that were not read: open the program again "
                            "to go on with them");
            return;
        }
        collection.SetFileName(own);
    }
    // The result folder that holds it may have been removed since the program was opened.
    if (!collection.GetFileName().empty())
        MakeFolder(collection.GetFileName().parent_path());
    if (!collection.GetFileName().empty() && !collection.Save())
        ShowFileFailure(collection.GetFileName(), FileErrorText(errno));
}

}  // namespace

bool RunFacet::InitRun() {
    CEngine& engine = Engine();
    ResetMachine(engine);
    if (engine.GetTotal() == 0)
        return true;
    if (!CheckValidStruct())
        return false;

    engine.CheckPrintMode();
    ForgetWhatWasRun();
    ResetResults(engine);
    ResetCollections(engine);
    ResetFlow(engine);
    PrepareOutput(engine);
    SendRunEvent(engine, engine.GetControl().runStartCommand);
    engine.SetMode(WorkMode::Run);
    return true;
}

void RunFacet::InitRepeat() {
    CEngine& engine = Engine();
    // The next pass measures the next part, or the same part again.
    ForgetWhatWasRun();
    engine.ProcessTurboResults();
    AdvanceSheet(engine);
    engine.CorrectResults(engine.GetControl().correctionMode);
}

void RunFacet::EndRun() {
    CEngine& engine = Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    StopRunThread();
    if (CMotion* motion = engine.Motion())
        motion->StickOn();
    engine.SetMode(WorkMode::Idle);
    if (engine.IfNeedUpdateTextProgram())
        engine.UpdateTextProgram();

    // Collected statistics span the runs, so their figures are brought up to date after each.
    if (GetRepeatTotal() > 1 || control.doStat > 0)
        engine.CalculateStat();
    if (control.doStat > 0)
        engine.GenerateStatResults();
    if (!engine.SaveClipboardArray())
        Log("The run's lines for the clipboard did not reach it");
    SendRunEvent(engine, control.runEndCommand);
    if (control.doStat > 1)
        SaveStatistics(engine);
    if (control.failWarningType > 0 && engine.GetFailResultCount() > 0)
        engine.EnableWarning(control.failWarningType, control.failWarningTime, true);
    engine.GetSheetPosition().runDone = true;
}

}  // namespace kep

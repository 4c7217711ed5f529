// The tables that a step kind must be in: its name, the command that teaches it and the menu
// entry of that command, and its set-up routine. A kind left out of one of them is not refused
// anywhere; it simply cannot be taught, or opens no dialog, so these checks are its only guard.

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "app/blobpages/blob_setups.h"
#include "app/document/commands/step_commands.h"
#include "app/frames/menus/menu_tree.h"
#include "app/measpages/angle_page.h"
#include "app/measpages/basic_pages.h"
#include "app/measpages/math_page.h"
#include "app/measpages/pm_page.h"
#include "app/measpages/position_pages.h"
#include "app/measpages/rows_page.h"
#include "app/measpages/zone_page.h"
#include "app/rundialogs/send_results_dialog.h"
#include "app/shell/system_settings.h"
#include "app/stepdialogs/barcode_setup.h"
#include "app/stepdialogs/camera_setup.h"
#include "app/stepdialogs/capture_setups.h"
#include "app/stepdialogs/command_step_dialog.h"
#include "app/stepdialogs/dde_command_dialog.h"
#include "app/stepdialogs/define_feature_dialog.h"
#include "app/stepdialogs/flow_setups.h"
#include "app/stepdialogs/geometry_setups.h"
#include "app/stepdialogs/group_scan_setups.h"
#include "app/stepdialogs/image_setups.h"
#include "app/stepdialogs/laser_setups.h"
#include "app/stepdialogs/message_setups.h"
#include "app/stepdialogs/pattern_setups.h"
#include "app/stepdialogs/position_setups.h"
#include "app/stepdialogs/setup_routine.h"
#include "app/stepdialogs/simple_setups.h"
#include "app/stepdialogs/step_setup.h"
#include "app/stepdialogs/variable_dialogs.h"
#include "app/ui/language/phrase.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/step_kind.h"
#include "engine/features/defined/user_feature.h"
#include "engine/measure/user_measure.h"
#include "engine/steps/messages/user_ext_features.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using enum StepKind;

/// What each kind opens: its routine on a full machine, and on the small and series-1 machines
/// where that differs. Every kind not listed asks nothing.
struct ExpectedSetup {
    StepKind kind;
    SetupRoutine routine;
    // Null means that the small machines open the same routine as the full one, so only kinds that
    // differ there fill it in.
    SetupRoutine basic = nullptr;
};

// clang-format off
const ExpectedSetup kSetups[] = {
    {RelativeTool, SetupRelativeToolStep}, {Point, SetupPointStep}, {Line, SetupLineStep},
    {Circle, SetupCircleStep}, {Arc, SetupCircleStep}, {Group, SetupGroupStep},
    {DefineFeature, SetupUserFeatureStep}, {LaserLine, SetupLaserLineStep},
    {LaserArea, SetupLaserAreaStep}, {GageBall, SetupGageStep}, {GageDiameter, SetupGageStep},
    {LaserSetting, SetupLaserSettingStep},
    {Frame, SetupFrameStep}, {Zero, SetupZeroStep}, {TranslateFrame, SetupTranslateFrameStep},
    {RotateFrame, SetupRotateFrameStep},
    {Offset, SetupOffsetStep}, {Intersect, SetupIntersectStep}, {Rotate, SetupRotateStep},
    {While, SetupWhileStep}, {Prompt, SetupPromptStep}, {Comment, SetupCommentStep},
    {Input, SetupInputStep}, {Delay, SetupDelayStep}, {CalibrateX, SetupCalibrationStep},
    {CalibrateY, SetupCalibrateYStep}, {SetCalibration, SetupSetCalibrationStep},
    {InPort, SetupInPortStep}, {OutPort, SetupOutPortStep}, {If, SetupIfStep},
    {Elseif, SetupIfStep}, {Camera, SetupCameraStep}, {SendCommand, SetupSendCommandStep},
    {GetCommand, SetupGetCommandStep}, {Goto, SetupGotoStep}, {Execute, SetupExecuteStep},
    {Math, SetupMathStep}, {FormFit, SetupFormFitStep}, {Imaging, SetupImagingStep},
    {DdeCommand, SetupDDECommandStep}, {Capture, SetupCaptureStep},
    {SendData, SetupSendDataStep}, {Command, SetupCommandStep}, {Ocr, SetupOcrStep},
    {PatternLoad, SetupPatternLoadStep}, {PatternMatch, SetupPatternMatchStep},
    {AddResult, SetupAddResultStep}, {InitVariable, SetupInitVariableStep},
    {PopResult, SetupPopResultStep}, {ReadBarcode, SetupBarcodeStep},
    {SendMsg, SetupSendMsgStep}, {SetMotion, SetupSetMotionStep}, {Control, SetupControlStep},
    {Scan, SetupScanStep}, {Profiling3D, Setup3DProfilingStep},
    {MeasureDistance, SetupDistanceStep, SetupBasicDistanceStep},
    {MeasureCircle, SetupCircleMeasureStep, SetupBasicMeasureStep},
    {MeasureCircle3D, SetupCircleMeasureStep, SetupBasicMeasureStep},
    {MeasurePosition, SetupPositionMeasurement, SetupBasicPositionStep},
    {MeasureAngle, SetupAngleStep, SetupBasicAngleStep},
    {MeasureArea, SetupPMStep, SetupBasicMeasureStep},
    {MeasureHeight, SetupPMStep, SetupBasicMeasureStep},
    {MeasureEllipse, SetupPMStep, SetupBasicMeasureStep},
    {MeasureStatistics, SetupPMStep, SetupBasicMeasureStep},
    {MeasureLength, SetupPMStep, SetupBasicMeasureStep},
    {MeasureLinewidth, SetupLinewidthKind},
    {MeasureCircularity, SetupFormStep, SetupBasicFormStep},
    {MeasureStraightness, SetupFormStep, SetupBasicFormStep},
    {MeasureFlatness, SetupFormStep, SetupBasicFormStep},
    {MeasureConcentricity, SetupFormStep, SetupBasicFormStep},
    {MeasureParallelism, SetupFormStep, SetupBasicFormStep},
    {MeasurePerpendicularity, SetupFormStep, SetupBasicFormStep},
    {MeasureAngularity, SetupFormStep, SetupBasicFormStep},
    {MeasureCircularRunout, SetupFormStep, SetupBasicFormStep},
    {MeasureSlot, SetupSlotStep}, {MeasureSize, SetupSizeStep},
    {MeasureInput, SetupInputMeasureStep}, {MeasureCurve, SetupCurveStep},
    {MeasureProfile, SetupCurveStep}, {MeasureCount, SetupCurveStep},
    {MeasureCone, SetupConeStep}, {MeasureSphere, SetupSphereStep},
    {MeasureCylinder, SetupCylinderStep}, {MeasurePlane, SetupCylinderStep},
    {MeasureLine3D, SetupCylinderStep}, {Count, SetupCountStep},
    {MeasurePoint, SetupPointMeasureStep}, {MeasureLine, SetupLineMeasureStep},
    {MeasureAutoBall, SetupAutoBallStep}, {MeasureDetecting, SetupDetectingStep},
    {MeasureCustom, SetupCustomStep}, {MeasureRgb, SetupDistanceStep},
    {StoreImage, SetupStoreImageStep}, {LoadImage, SetupLoadImageStep},
    {CheckCount, SetupCheckCountStep}, {MeasureThickness, SetupLinewidthStep},
};
// clang-format on

/// Machines whose menus between them offer every step command.
const std::pair<int, int> kMachines[] = {{1, 7},    {10, 7},  {30, 7},  {100, 7},  {3000, 7},
                                         {5000, 7}, {5, 10},  {300, 1}, {300, 13}, {2000, 14},
                                         {3000, 9}, {30, 10}, {150, 7}};

/// Every command that an entry of the tree holds, whatever its rules say now.
void CollectCommands(const MenuEntries& entries, std::set<CommandId>& commands) {
    for (const MenuEntry& entry : entries) {
        // Descends whatever the kind of the entry, so commands in nested submenus are found too;
        // an entry with no children ends the descent.
        if (entry.kind == MenuEntry::Kind::Command)
            commands.insert(entry.id);
        CollectCommands(entry.entries, commands);
    }
}

std::set<CommandId> CommandsInSomeMenu() {
    // A union over the machines: a command missing from the menus of one model is still found if
    // another model offers it.
    std::set<CommandId> commands;
    for (const auto& [model, type] : kMachines) {
        // The menus are built from settings made here, so the machine that the fixture started has
        // no influence on them.
        const CSystemSettings settings{model, type};
        for (const MenuBar bar : {MenuBar::Edit, MenuBar::Production, MenuBar::Matrix})
            CollectCommands(MenuTree(bar, settings), commands);
    }
    return commands;
}

std::string NameOf(StepKind kind) {
    // The number comes first, so that a kind whose name is empty can still be told apart in a
    // failure message.
    return std::to_string(static_cast<int>(kind)) + " " + ItemNameOf(kind);
}

// Starts one program, whose engine supplies the handlers and whose document supplies the command
// rows that the tables are compared with.
class StepKindTables : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000}); }

    static bool HasHandler(StepKind kind) { return Engine().GetFeature(kind) != nullptr; }

    /// The document's commands that carry something out.
    static std::set<CommandId> BuiltCommands() {
        std::set<CommandId> built;
        for (const auto& [id, row] : *Doc().CommandRows().lock()) {
            // A row may be present with nothing to run; such a command counts as not built.
            if (row.run)
                built.insert(id);
        }
        return built;
    }
};

TEST_F(StepKindTables, EveryKindWithAHandlerIsNamedAndTaughtByACommandOfTheMenus) {
    // A multimap, because several commands may teach the same kind and each of them has to be
    // checked.
    std::multimap<StepKind, CommandId> teaching;
    for (const StepKindCommand& command : StepKindCommands())
        teaching.emplace(command.kind, command.id);
    const std::set<StepKind> untaught(KindsNotTaughtByMenus().begin(),
                                      KindsNotTaughtByMenus().end());
    const std::set<CommandId> built = BuiltCommands();
    const std::set<CommandId> inMenus = CommandsInSomeMenu();

    for (const StepKind kind : AllStepKinds()) {
        // A kind without a handler needs no name or command. The loops after this one check the
        // other direction, that nothing is marked or taught without a handler.
        if (!HasHandler(kind))
            continue;
        SCOPED_TRACE(NameOf(kind));
        EXPECT_FALSE(ItemNameOf(kind).empty()) << "has no name";
        // Both ends are equal when no command teaches the kind.
        const auto [first, last] = teaching.equal_range(kind);
        // A marked kind must have no command at all, so a mark left behind after a command was
        // added fails here. The remaining checks need a command and are skipped.
        if (untaught.contains(kind)) {
            EXPECT_TRUE(first == last) << "is marked as untaught, but a command teaches it";
            continue;
        }
        // An expectation and not an assertion, so one run reports all the kinds that fail.
        EXPECT_TRUE(first != last) << "has no command, nor the mark that the menus do not teach it";
        for (auto it = first; it != last; ++it) {
            const std::string command = Phrase{it->second}.Name();
            // The two checks are independent: a command can work but be offered nowhere, or stand
            // in a menu and do nothing.
            EXPECT_TRUE(built.contains(it->second)) << command << " carries nothing out";
            EXPECT_TRUE(inMenus.contains(it->second)) << command << " is in no menu";
        }
    }
    // Catches a mark that outlived its handler, which the loop over the handled kinds passes by.
    for (const StepKind kind : untaught)
        EXPECT_TRUE(HasHandler(kind)) << NameOf(kind) << " is marked, but has no handler";
    std::set<CommandId> listed;
    for (const StepKindCommand& command : StepKindCommands()) {
        const std::string name = Phrase{command.id}.Name();
        EXPECT_TRUE(HasHandler(command.kind)) << name << " teaches no kind";
        // A command listed twice is registered twice, and only one of its kinds is taught.
        EXPECT_TRUE(listed.insert(command.id).second) << name << " is listed more than once";
    }
}

// A row copied wrong opens another kind's dialog, and a second row for a kind hides the first.
TEST_F(StepKindTables, EachKindOpensTheSetUpOfItsOwnAndNoOtherKindOpensOne) {
    // Counts the rows of both tables together, since a kind could also be repeated across them.
    // The lookup further down returns a single row and would not show that.
    std::map<StepKind, int> rows;
    for (const auto table : {StepDialogSetups(), MeasurementSetups()}) {
        for (const SetupRow& row : table)
            ++rows[row.kind];
    }
    std::map<StepKind, const ExpectedSetup*> expected;
    // Insertion fails for a kind already present, so a duplicate in the expected list is reported
    // instead of being ignored.
    for (const ExpectedSetup& setup : kSetups)
        EXPECT_TRUE(expected.emplace(setup.kind, &setup).second) << NameOf(setup.kind);

    // Walks the plain numbers up to and including the limit, not the list of kinds, so a row for a
    // number that the list leaves out would still be found.
    for (int number = 0; number <= kStepKindLimit; ++number) {
        const auto kind = static_cast<StepKind>(number);
        SCOPED_TRACE(NameOf(kind));
        const SetupRow* row = FindSetupRow(kind);
        const auto it = expected.find(kind);
        // A kind absent from the expected list must have no row, and the question whether it has a
        // dialog must agree with that.
        if (it == expected.end()) {
            EXPECT_EQ(row, nullptr) << "has a row, but asks nothing";
            EXPECT_FALSE(HasSetupDialog(kind));
            continue;
        }
        // Must stop the test, as the row is dereferenced below. Kinds with higher numbers are then
        // not checked until this one is mended.
        ASSERT_NE(row, nullptr) << "has no row";
        EXPECT_EQ(rows[kind], 1) << "has more than one row, and only the last counts";
        EXPECT_TRUE(HasHandler(kind)) << "has a row, but no handler";
        const ExpectedSetup& setup = *it->second;
        // The expected routine does not depend on the scope: setting up one step or a selection
        // has to choose the same one.
        for (const SetupScope scope : {SetupScope::OneStep, SetupScope::SelectedSteps}) {
            EXPECT_EQ(ChooseRoutine(*row, scope, false), setup.routine) << "on a full machine";
            // For MeasureAngle, false must give SetupAngleStep and true SetupBasicAngleStep. Point
            // names no basic routine, so SetupPointStep is expected both times.
            EXPECT_EQ(ChooseRoutine(*row, scope, true), setup.basic ? setup.basic : setup.routine)
                << "on a basic machine";
        }
    }
}

/// Kinds whose set-up is not a dialog of the rows: a user feature, function or measurement is set
/// up by the user library, and a tool step in the sheet of its tool.
bool SetUpElsewhere(const CFeature& handler) {
    // Casting pointers gives null for a handler of another class, so the tests can be chained. A
    // tool kind counts as set up elsewhere only while it has no row of its own.
    return dynamic_cast<const CUserFeature*>(&handler) ||
           dynamic_cast<const CUserFunctionFeature*>(&handler) ||
           dynamic_cast<const CUserMeasurementFeature*>(&handler) ||
           (handler.IsKind() == StepCategory::Tool && !HasSetupDialog(handler.IsA()));
}

// The handler says whether a step of its kind offers its set-up. One that offers it with no row
// answers as confirmed without asking anything, and counts the program as changed.
TEST_F(StepKindTables, AKindWhoseNewStepOffersItsSetUpHasASetUpRow) {
    for (const StepKind kind : AllStepKinds()) {
        const CFeature* handler = Engine().GetFeature(kind);
        // The null test has to come first, because the helper takes a reference.
        if (!handler || SetUpElsewhere(*handler))
            continue;
        // A default step with nothing but its kind set stands for one just taught. The handler is
        // asked about the step, so its answer may depend on the contents, and this covers the new
        // step alone.
        CItem step;
        step.m_wKind = kind;
        // The check runs one way: a handler that does not offer the set-up of a new step may still
        // have a row.
        if (handler->CanSetup(step)) {
            EXPECT_TRUE(HasSetupDialog(kind))
                << NameOf(kind) << " offers its set-up, but has no row";
        }
    }
}

}  // namespace
}  // namespace kep

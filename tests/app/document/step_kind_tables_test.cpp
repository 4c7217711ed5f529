// The tables that a step kind must be in: its name, the command that teaches it and the menu
// entry of that command, and its set-up routine. A kind left out of one of them is not refused
// anywhere; it simply cannot be taught, or opens no dialog, so these checks are its only guard.

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "app/document/commands/step_commands.h"
#include "app/frames/menus/menu_tree.h"
#include "app/shell/system_settings.h"
#include "app/stepdialogs/setup_routine.h"
#include "app/stepdialogs/step_setup.h"
#include "app/ui/language/phrase.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/step_kind.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using enum StepKind;

/// The kinds that have a set-up routine of their own; every other kind asks nothing.
// clang-format off
const std::set<StepKind> kKindsWithRoutines = {
    RelativeTool, Point, Line, Circle, Arc, Group, DefineFeature, LaserLine, LaserArea, GageBall,
    GageDiameter, LaserSetting,
    Frame, Zero, TranslateFrame, RotateFrame,
    Offset, Intersect, Rotate,
    While, Prompt, Comment, Input, Delay, CalibrateX, CalibrateY, SetCalibration, InPort, OutPort,
    If, Elseif, Camera, SendCommand, GetCommand, Goto, Execute, Math, FormFit, Imaging, DdeCommand,
    Capture, SendData, Command, Ocr, PatternLoad, PatternMatch, AddResult, InitVariable, PopResult,
    ReadBarcode, SendMsg, SetMotion, Control, Scan, Profiling3D,
    MeasureDistance, MeasureCircle, MeasureCircle3D, MeasurePosition, MeasureAngle, MeasureArea,
    MeasureHeight, MeasureEllipse, MeasureStatistics, MeasureLength, MeasureLinewidth,
    MeasureCircularity, MeasureStraightness, MeasureFlatness, MeasureConcentricity,
    MeasureParallelism, MeasurePerpendicularity, MeasureAngularity, MeasureCircularRunout,
    MeasureSlot, MeasureSize, MeasureInput, MeasureCurve, MeasureProfile, MeasureCount,
    MeasureCone, MeasureSphere, MeasureCylinder, MeasurePlane, MeasureLine3D, Count, MeasurePoint,
    MeasureLine, MeasureAutoBall, MeasureDetecting, MeasureCustom, MeasureRgb,
    StoreImage, LoadImage, CheckCount, MeasureThickness,
};
// clang-format on

/// Machines whose menus between them offer every step command.
const std::pair<int, int> kMachines[] = {{1, 7},    {10, 7},  {30, 7},  {100, 7},  {3000, 7},
                                         {5000, 7}, {5, 10},  {300, 1}, {300, 13}, {2000, 14},
                                         {3000, 9}, {30, 10}, {150, 7}};

/// Every command that an entry of the tree holds, whatever its rules say now.
void CollectCommands(const MenuEntries& entries, std::set<CommandId>& commands) {
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::Command)
            commands.insert(entry.id);
        CollectCommands(entry.entries, commands);
    }
}

std::set<CommandId> CommandsInSomeMenu() {
    std::set<CommandId> commands;
    for (const auto& [model, type] : kMachines) {
        const CSystemSettings settings{model, type};
        for (const MenuBar bar : {MenuBar::Edit, MenuBar::Production, MenuBar::Matrix})
            CollectCommands(MenuTree(bar, settings), commands);
    }
    return commands;
}

std::string NameOf(StepKind kind) {
    return std::to_string(static_cast<int>(kind)) + " " + ItemNameOf(kind);
}

class StepKindTables : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000}); }

    static bool HasHandler(StepKind kind) { return Engine().GetFeature(kind) != nullptr; }

    /// The document's commands that carry something out.
    static std::set<CommandId> BuiltCommands() {
        std::set<CommandId> built;
        for (const auto& [id, row] : *Doc().CommandRows().lock()) {
            if (row.run)
                built.insert(id);
        }
        return built;
    }
};

TEST_F(StepKindTables, EveryKindWithAHandlerIsNamedAndTaughtByACommandOfTheMenus) {
    std::multimap<StepKind, CommandId> teaching;
    for (const StepKindCommand& command : StepKindCommands())
        teaching.emplace(command.kind, command.id);
    const std::set<StepKind> untaught(KindsNotTaughtByMenus().begin(),
                                      KindsNotTaughtByMenus().end());
    const std::set<CommandId> built = BuiltCommands();
    const std::set<CommandId> inMenus = CommandsInSomeMenu();

    for (const StepKind kind : AllStepKinds()) {
        if (!HasHandler(kind))
            continue;
        SCOPED_TRACE(NameOf(kind));
        EXPECT_FALSE(ItemNameOf(kind).empty()) << "has no name";
        const auto [first, last] = teaching.equal_range(kind);
        if (untaught.contains(kind)) {
            EXPECT_TRUE(first == last) << "is marked as untaught, but a command teaches it";
            continue;
        }
        EXPECT_TRUE(first != last) << "has no command, nor the mark that the menus do not teach it";
        for (auto it = first; it != last; ++it) {
            const std::string command = Phrase{it->second}.Name();
            EXPECT_TRUE(built.contains(it->second)) << command << " carries nothing out";
            EXPECT_TRUE(inMenus.contains(it->second)) << command << " is in no menu";
        }
    }
    for (const StepKind kind : untaught)
        EXPECT_TRUE(HasHandler(kind)) << NameOf(kind) << " is marked, but has no handler";
    for (const StepKindCommand& command : StepKindCommands())
        EXPECT_TRUE(HasHandler(command.kind)) << Phrase{command.id}.Name() << " teaches no kind";
}

TEST_F(StepKindTables, TheKindsWithASetUpRoutineHaveTheirRowAndNoOthersHaveOne) {
    std::map<StepKind, int> rows;
    for (const auto table : {StepDialogSetups(), MeasurementSetups()}) {
        for (const SetupRow& row : table)
            ++rows[row.kind];
    }
    for (const auto& [kind, count] : rows) {
        SCOPED_TRACE(NameOf(kind));
        EXPECT_EQ(count, 1) << "has more than one row, and only the last counts";
        EXPECT_TRUE(HasHandler(kind)) << "has a row, but no handler";
        EXPECT_TRUE(kKindsWithRoutines.contains(kind)) << "has a row, but asks nothing";
    }
    for (const StepKind kind : kKindsWithRoutines) {
        EXPECT_TRUE(rows.contains(kind)) << NameOf(kind) << " has no row";
        EXPECT_TRUE(HasSetupDialog(kind)) << NameOf(kind);
    }
    for (const StepKind kind : {None, Tool, Trace, MeasureAutoBallGrid, Label, Bisect})
        EXPECT_FALSE(HasSetupDialog(kind)) << NameOf(kind);
}

}  // namespace
}  // namespace kep

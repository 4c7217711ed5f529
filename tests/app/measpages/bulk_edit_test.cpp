/*
 * Drives the bulk-edit sheets for tools and tolerances through scripted dialogs and checks what
 * the engine holds afterwards. A typical test builds a small program, copies its tools or steps,
 * queues one script per dialog in the order they will open, then issues the command. A choice
 * dialog opens inside the sheet script's click on Update All, so its script must be queued before
 * the command too. The result is compared with the copies, on which the expected edits were made
 * by hand. Lengths are stored in inches, angles of results in radians and tool directions in
 * eighths of a turn, while the sheets show degrees and the chosen length unit.
 */
#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QTest>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "engine/formmeasure/form_steps.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_array.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/teaching.h"
#include "tests/kit/ui/clipping.h"
#include "tests/kit/ui/tab_titles.h"

namespace kep {
namespace {

// Radians in one degree: multiply by it to store degrees, divide by it to read a stored angle in
// degrees.
constexpr double kDegree = std::numbers::pi / 180;

/// Adds lines to the selection of a list of the sheet, as the operator does with Ctrl.
void SelectLines(WindowDriver& sheet, const char* list, std::initializer_list<int> lines) {
    auto* widget = qobject_cast<QListWidget*>(sheet.Find(list));
    // A fatal failure leaves just this helper, not the test that called it.
    ASSERT_NE(widget, nullptr);
    for (const int line : lines) {
        // The rectangle is in viewport coordinates, so the click has to go to the viewport and not
        // to the list widget itself.
        const QRect place = widget->visualItemRect(widget->item(line));
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::ControlModifier, place.center());
    }
}

/// Ticks exactly these groups and confirms.
DialogScript::Turn Choose(std::initializer_list<Id> ticked) {
    // The groups are copied into a vector because the script runs later, when the array behind the
    // initializer list is gone.
    return [groups = std::vector<Id>(ticked)](WindowDriver& choice) {
        for (const Id group : groups)
            choice.SetChecked(group);
        choice.Ok();
    };
}

// Starts the program for each test and offers two ways to fill it. AddTool and AddMeasurement put
// finished records straight into the engine, with values the test knows in advance;
// AddTaughtAngles goes through the step handler, so that a later run can measure the angles again.
class BulkEdit : public ProgramTest {
protected:
    void SetUp() override { Start(); }

    // A tool step and its tool are two records joined by a number: the number is fetched first,
    // written into both, and used as the key under which the tool is stored. The returned
    // reference is to the stored tool, so a test can still adjust it.
    CTool& AddTool(std::string name, ToolType type, int x, int y) {
        CItem item;
        item.m_wKind = StepKind::Tool;
        item.m_strName = std::move(name);
        item.m_dwTool = Engine().GetToolNumber();
        CTool tool;
        tool.m_wType = type;
        tool.m_dwNumber = item.m_dwTool;
        tool.SetPos({x, y});
        // The width depends on x so that the tools differ: x of 100, 300 and 500 gives 22, 26 and
        // 23. A value copied from the wrong tool then shows in the comparison.
        tool.m_wSizeX = static_cast<std::uint16_t>(20 + x % 7);
        tool.m_wSizeY = static_cast<std::uint16_t>(30 + x % 5);
        // In eighths of a turn: 1.5 is 67.5 degrees.
        tool.m_dDirection = 1.5;
        tool.m_wFixThreshold = 12;
        tool.m_wInterval = 3;
        // Comes after the position, size and direction are set. A test that moves an expected tool
        // by hand has to call it again, or the offsets would not match those of the edited tool.
        tool.UpdateOffsets(Engine().ToolCamera().GetImageSize());
        Engine().AddItem(item);
        return Engine().GetProgramTools().SetAt(item.m_dwTool, tool);
    }

    // Makes a step with two results: a length that is shown, 0.001 above its nominal with
    // tolerances of +0.002 and -0.003, and an angle in radians that is not switched on for output.
    // Tests rely on this order, index 0 for the length and 1 for the angle, and on the 4 and 3
    // digits.
    CItem& AddMeasurement(std::string name, StepKind kind, double nominal) {
        CItem item;
        item.m_wKind = kind;
        item.m_strName = std::move(name);
        item.Set(KindBit::Measurement);
        item.SetLight(2, 1);
        CResult value{
            ResultType::PlusMinus, ResultUnit::Length, 0, nominal + 0.001, nominal, 0.002, 0.003};
        value.m_strTitle = "Value";
        value.SetDigit(4);
        value.SetOutput(OutputFlag::Shown);
        CResult angle{ResultType::PlusMinus, ResultUnit::Angle, 0, 0.1, 0, 0.01, 0.01};
        angle.m_strTitle = "Angle";
        angle.SetDigit(3);
        item.m_arrResult = {value, angle};
        return *Engine().GetItem(Engine().AddItem(std::move(item)));
    }

    // Copies the tools in the order of their steps, so an index here counts tool steps and equals
    // the program line only while no other step comes before. Being copies, they keep the state
    // from before an edit.
    static std::vector<CTool> Tools() {
        std::vector<CTool> tools;
        for (int line = 0; line < Engine().GetTotal(); ++line) {
            const CItem* item = Engine().GetItem(line);
            // Number 0 means that the step has no tool, so such a step is left out even if the
            // lookup returns something for it.
            if (const CTool* tool = Engine().GetTool(item->m_dwTool); tool && item->m_dwTool)
                tools.push_back(*tool);
        }
        return tools;
    }

    /// The window recalculates the current step once it has seen the new program.
    static void LetTheWindowSettle() { QCoreApplication::processEvents(); }

    /// What the program stores of each step: the drawing and the handler are the views' and the
    /// engine's business.
    static std::vector<CItem> Steps() {
        std::vector<CItem> steps;
        for (int line = 0; line < Engine().GetTotal(); ++line) {
            CItem& step = steps.emplace_back(*Engine().GetItem(line));
            step.m_Draw = {};
            step.m_pFeature = nullptr;
        }
        return steps;
    }

    /// Lines at 10, 20 and 40 degrees and, between them, the angles Angle1 and Angle3 from 40 to
    /// 20 (-20 degrees) and Angle2 and Angle4 from 10 to 40 (30 degrees), each toleranced 0.01
    /// degrees about what was taught.
    static void AddTaughtAngles() {
        for (const double degrees : {10, 20, 40})
            AddLineAt(degrees);
        // The taught angle is the direction of the second line less that of the first: 20 - 40 =
        // -20 and 40 - 10 = 30. Having each angle twice lets a test change one and keep its twin
        // as a control.
        for (const auto& [from, to, taught] : {std::tuple{"L40", "L20", -20},
                                               {"L10", "L40", 30},
                                               {"L40", "L20", -20},
                                               {"L10", "L40", 30}}) {
            CItem item;
            item.m_arrName = {from, to};
            // The handler appends the new step at the end, which is why the next line fetches the
            // last one. No name is given here; the tests find the steps as Angle1 to Angle4.
            ASSERT_TRUE(Engine().GetFeature(StepKind::MeasureAngle)->Create(std::move(item)));
            CItem& step = *Engine().GetItem(Engine().GetTotal() - 1);
            // As the teach ends: the nominal is what was measured.
            MeasureStep{step}.SetToleranceMode(MeasureStep::kPlusMinus);
            CResult& result = step.m_arrResult.at(0);
            result.m_wType = ResultType::PlusMinus;
            // Both nominals are set, since a run in the Inspection edition takes the nominal back
            // from the reference nominal.
            result.m_dNominal = result.m_dBaseNominal = result.m_dActual;
            result.m_dPlus = result.m_dMinus = 0.01 * kDegree;
            ASSERT_NEAR(result.m_dNominal / kDegree, taught, 1e-9);
        }
        LetTheWindowSettle();
    }

    /// A line through two points, named for its direction in degrees ("L10").
    static void AddLineAt(double degrees) {
        const std::string name = "L" + std::to_string(static_cast<int>(degrees));
        for (const int end : {0, 1})
            MakeStep(StepKind::Point, name + "." + std::to_string(end), [&](CItem& item) {
                const double reach = 0.5 + end;
                item.m_dScale = {reach * std::cos(degrees * kDegree),
                                 reach * std::sin(degrees * kDegree), 0, 0};
            });
        MakeStep(StepKind::Line, name, [&](CItem& item) {
            item.m_arrName = {name + ".0", name + ".1"};
        });
    }

    // Reads the first result and turns radians into degrees. The step must exist and have a
    // result, as the lookup is not checked.
    static double NominalOf(const char* name) {
        return Engine().GetItem(name)->m_arrResult.at(0).m_dNominal / kDegree;
    }

    // One expected entry of the result list after a run, with both angles in degrees.
    struct Listed {
        const char* name;
        double actual, nominal;
        bool passed;
    };

    /// Runs the program and finds each angle in the result list as given, in degrees.
    static void ExpectTheRunToList(std::initializer_list<Listed> listed) {
        ASSERT_TRUE(RunProgram());
        for (const Listed& expected : listed) {
            SCOPED_TRACE(expected.name);
            const CResult* result = nullptr;
            for (int index = 0; index < Engine().GetResultTotal(); ++index) {
                // The search does not stop at a match, so if a name occurs more than once the last
                // entry counts.
                if (Engine().GetResult(index)->m_strName == expected.name)
                    result = Engine().GetResult(index);
            }
            ASSERT_NE(result, nullptr);
            EXPECT_NEAR(result->m_dActual / kDegree, expected.actual, 1e-9);
            EXPECT_NEAR(result->m_dNominal / kDegree, expected.nominal, 1e-9);
            EXPECT_EQ(result->Passed(), expected.passed);
        }
    }

    /// Three edge tools, a circle tool, and a step that uses none.
    void AddTools() {
        AddTool("Edge1", ToolType::Edge, 100, 200);
        AddTool("Edge2", ToolType::Edge, 300, 200);
        AddTool("Edge3", ToolType::Edge, 500, 200);
        AddTool("Circle1", ToolType::Circle, 320, 240);
    }

    // Compares the ToolFields part of each tool, so a difference in what CTool adds to it goes
    // unnoticed. The size check comes first because the loop indexes both vectors.
    static void ExpectTheSame(const std::vector<CTool>& is, const std::vector<CTool>& was) {
        ASSERT_EQ(is.size(), was.size());
        for (std::size_t index = 0; index < is.size(); ++index)
            EXPECT_TRUE(static_cast<const ToolFields&>(is[index]) == was[index])
                << "tool " << index;
    }
};

TEST_F(BulkEdit, UpdateAllMovesExactlyTheSelectedToolsAndCancelForgetsIt) {
    AddTools();
    // Has to happen before the copies are taken; otherwise the window's recalculation would fall
    // between the copy and the comparison and could look like an effect of the edit.
    LetTheWindowSettle();
    const std::vector<CTool> before = Tools();
    const std::vector<CItem> steps = Steps();
    const Point center = Engine().GetImageCenter();

    // Cancel goes first: it must leave the tools as they were, so the same copy can serve as the
    // starting point for the OK pass.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        Doc().SetModifiedFlag(false);
        dialogs.Expect([&](WindowDriver& sheet) {
            EXPECT_EQ(sheet.Title(), "Edit Tool");
            // Circle1 is missing because a page lists the tools of its own kind.
            EXPECT_THAT(sheet.EntriesOf("Tools"), testing::ElementsAre("Edge1", "Edge2", "Edge3"));
            EXPECT_FALSE(sheet.IsEnabled(TextId::Update));
            EXPECT_FALSE(sheet.IsEnabled(TextId::UpdateAll));
            // The two buttons exclude each other: with one line selected Update is enabled, with
            // two Update All, and with none neither.
            SelectLines(sheet, "Tools", {0});
            EXPECT_TRUE(sheet.IsEnabled(TextId::Update));
            EXPECT_FALSE(sheet.IsEnabled(TextId::UpdateAll));
            // The sheet counts positions from the image centre while the tool stores them from the
            // image origin. The typed 50 below therefore has to end up as center.x + 50.
            EXPECT_EQ(sheet.TextOf(Id::CenterX), std::to_string(100 - center.x));
            EXPECT_EQ(sheet.TextOf(EngineText::Angle), "67") << "1.5 eighths, truncated";
            SelectLines(sheet, "Tools", {2});
            EXPECT_FALSE(sheet.IsEnabled(TextId::Update));
            EXPECT_TRUE(sheet.IsEnabled(TextId::UpdateAll));
            sheet.Screenshot("bulk_edit_tools");
            EXPECT_THAT(LayoutFaults(sheet.Window()), testing::IsEmpty());
            sheet.Type(Id::CenterX, "50");
            sheet.Type(Id::Width, "77");  // typed, but not chosen
            sheet.Click(TextId::UpdateAll);
            confirm ? sheet.Ok() : sheet.Cancel();
        });
        // Queued second because this dialog opens second, from the click on Update All in the
        // script above. That script resumes with OK or Cancel once this one has confirmed.
        dialogs.Expect([](WindowDriver& choice) {
            choice.Screenshot("bulk_edit_tool_choice");
            EXPECT_THAT(LayoutFaults(choice.Window()), testing::IsEmpty());
            Choose({Id::Position})(choice);
        });
        Command(CommandId::EditTools);
        // The choice dialog is confirmed in both passes, so this shows that Update All alone does
        // not touch the document; the sheet's own OK does.
        EXPECT_EQ(Doc().IsModified(), confirm);
        if (!confirm) {
            ExpectTheSame(Tools(), before);
            continue;
        }
        std::vector<CTool> expected = before;
        // Width was typed as well but its group was not ticked, so the expected tools differ in
        // the position and the offsets that follow from it. Edge2 at index 1 was not selected and
        // stays.
        for (const int moved : {0, 2}) {
            expected[moved].m_wX = static_cast<std::uint16_t>(center.x + 50);
            expected[moved].UpdateOffsets(Engine().ToolCamera().GetImageSize());
        }
        ExpectTheSame(Tools(), expected);
    }
    EXPECT_EQ(Steps(), steps);
}

TEST_F(BulkEdit, UpdateWritesEveryShownSettingIntoTheOneTool) {
    AddTools();
    std::vector<CTool> expected = Tools();
    // Update opens no choice dialog: it writes the page's settings into the selected tool, so one
    // script is enough. Settings that were not typed must come back unchanged, which the full
    // comparison at the end checks.
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(EngineText::CircleTool);
        SelectLines(sheet, "Tools", {0});
        sheet.Type("R", "44");
        sheet.Type(Id::Outlier, "7");
        sheet.SetChecked(Id::Pause);
        sheet.Click(TextId::Update);
        sheet.Ok();
    });
    Command(CommandId::EditTools);
    CTool& circle = expected[3];
    // The radius typed into "R" is kept in the vertical size.
    circle.m_wSizeY = 44;
    circle.m_dOutlier = 7;
    circle.SetFlag(ToolFlag::Pause, true);
    ExpectTheSame(Tools(), expected);
}

TEST_F(BulkEdit, ABareOkChangesNoStepAndLeavesTheProgramUnmodified) {
    AddTools();
    // As a run leaves them: each tool knows where its centre was found, which no file holds.
    for (int line = 0; line < Engine().GetTotal(); ++line)
        Engine().GetTool(Engine().GetItem(line)->m_dwTool)->m_seenFrom =
            CTool::Sighting{{0.25 * line, -0.5}, 40 + line};
    AddMeasurement("Distance1", StepKind::MeasureDistance, 1.0);
    AddMeasurement("Circle2", StepKind::MeasureCircle, 0.5);
    LetTheWindowSettle();
    const std::vector<CItem> steps = Steps();
    const std::vector<CTool> tools = Tools();
    // Building the program may have marked the document as modified, so the flag is cleared just
    // before the sheets open.
    Doc().SetModifiedFlag(false);
    const struct {
        CommandId command;
        const char* list;
    } kSheets[] = {{CommandId::EditTools, "Tools"}, {CommandId::EditMeasurements, "Steps"}};
    for (const auto& [command, list] : kSheets) {
        dialogs.Expect([list](WindowDriver& sheet) {
            // Selecting lines loads values into the fields, and rounded ones such as 67 for 67.5
            // degrees could damage a tool if OK wrote them back. Without Update, OK has to leave
            // the data alone.
            SelectLines(sheet, list, {0});
            sheet.Click(Id::SelectAll);
            sheet.Ok();
        });
        Command(command);
    }
    EXPECT_EQ(Steps(), steps);
    ExpectTheSame(Tools(), tools);
    EXPECT_FALSE(Doc().IsModified());
}

// Directions and arc limits are in eighths of a turn, 45 degrees each. The arc from 1 to 3
// therefore shows a start of 45 and a length of (3 - 1) * 45 = 90.
TEST_F(BulkEdit, AreaSizesShowDoubledAndArcsAreLimitedToAFullTurn) {
    CTool& area = AddTool("Area1", ToolType::Area, 320, 240);
    // Each returned reference is used up before the next AddTool, so nothing here depends on it
    // staying valid when another tool is inserted.
    area.m_wSizeX = 25;
    CTool& arc = AddTool("Arc1", ToolType::Arc, 320, 240);
    arc.m_dStartAngle = 1;
    arc.m_dEndAngle = 3;
    dialogs.Expect([](WindowDriver& sheet) {
        SelectLines(sheet, "Tools", {0});
        EXPECT_EQ(sheet.TextOf(EngineText::Angle), "45");
        EXPECT_EQ(sheet.TextOf(EngineText::Arc), "90");
        // 90 degrees becomes a start of 2 eighths. The arc length of 400 exceeds a full turn and
        // is cut to one, so the end is the start plus kFullTurn.
        sheet.Type(EngineText::Angle, "90");
        sheet.Type(EngineText::Arc, "400");
        sheet.Click(TextId::Update);
        sheet.OpenPage(EngineText::AreaTool);
        SelectLines(sheet, "Tools", {0});
        EXPECT_EQ(sheet.TextOf(Id::Length), "50");
        // The page shows twice the stored size, and an odd number cannot be halved exactly: 51
        // gives 25, the value the tool had before.
        sheet.Type(Id::Length, "51");
        sheet.Click(TextId::Update);
        sheet.Ok();
    });
    Command(CommandId::EditTools);
    const std::vector<CTool> tools = Tools();
    EXPECT_EQ(tools[0].m_wSizeX, 25) << "half of 51, in whole pixels";
    EXPECT_EQ(tools[1].m_dDirection, 2.0);
    EXPECT_EQ(tools[1].m_dStartAngle, 2.0);
    EXPECT_EQ(tools[1].m_dEndAngle, 2.0 + kFullTurn);
}

// No dialog script is queued, so the message has to come instead of the sheet and not in addition
// to it.
TEST_F(BulkEdit, AProgramWithoutToolsHasNothingToEdit) {
    AddMeasurement("Distance1", StepKind::MeasureDistance, 1);
    Command(CommandId::EditTools);
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre("Nothing to edit!"));
}

// Set Up with lines selected opens the sheet that their kinds need: the tools' for a tool step or
// for a distance or circle measured on the engine's own hidden item, the tolerances' for other
// distances and circles, none for other steps; a sheet shows the pages of the kinds it holds.
TEST_F(BulkEdit, SettingUpSelectedStepsOpensTheSheetTheirKindsNeed) {
    AddTool("Area1", ToolType::Area, 320, 240);
    AddMeasurement("Distance1", StepKind::MeasureDistance, 1.0).m_arrName = {"Area1"};
    AddMeasurement("Circle1", StepKind::MeasureCircle, 0.5).m_arrName = {"Area1", ".Edge9"};
    AddMeasurement("Angle1", StepKind::MeasureAngle, 0.1);
    // The item that Circle1 refers to. It goes in through AddTeachItem and not AddItem, unlike the
    // steps of the program.
    CItem hidden;
    hidden.m_wKind = StepKind::Tool;
    hidden.m_strName = ".Edge9";
    Engine().AddTeachItem(hidden);
    LetTheWindowSettle();
    const struct {
        std::vector<int> lines;
        const char* sheet;  ///< none for no sheet
        std::vector<std::string> pages;
    } kCases[] = {
        {{0}, "Edit Tool", {"Area"}},
        {{1}, "Edit Tolerance", {"Distance", "Circle", "Angle", "All"}},
        {{1, 2}, "Edit Tool", {"Area"}},
        {{3}, nullptr, {}},
    };
    for (const auto& [lines, sheet, pages] : kCases) {
        SCOPED_TRACE(testing::PrintToString(lines));
        // The selection outlives a command, so without this the lines of the previous case would
        // be added to the next one.
        Doc().ClearSelection();
        for (const int line : lines)
            Doc().SelectLine(line);
        std::string shown;
        std::vector<std::string> tabs;
        if (sheet) {  // an unexpected dialog fails the test
            dialogs.Expect([&](WindowDriver& opened) {
                shown = opened.Title();
                tabs = TabTitles(opened.Window());
                opened.Cancel();
            });
        }
        Command(CommandId::SetupStep);
        if (!sheet)
            continue;
        EXPECT_EQ(shown, sheet);
        EXPECT_EQ(tabs, pages);
        // Cancelling the sheet keeps the operator's selection.
        EXPECT_EQ(Engine().GetSelectionTotal(), static_cast<int>(lines.size()));
    }
}

// Follows the same pattern as the tool test: Cancel first, so that the copy stays valid, then OK.
// Distance2 lies between the selected lines and Circle1 is on another page, so both must come
// through unchanged. The length unit is not switched here and the typed 2.5 is stored as 2.5.
TEST_F(BulkEdit, UpdateAllSetsTheNominalOfExactlyTheSelectedMeasurements) {
    AddMeasurement("Distance1", StepKind::MeasureDistance, 1.0);
    AddMeasurement("Distance2", StepKind::MeasureDistance, 2.0);
    AddMeasurement("Distance3", StepKind::MeasureDistance, 3.0);
    AddMeasurement("Circle1", StepKind::MeasureCircle, 0.5);
    LetTheWindowSettle();
    const std::vector<CItem> before = Steps();
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        Doc().SetModifiedFlag(false);
        dialogs.Expect([&](WindowDriver& sheet) {
            EXPECT_EQ(sheet.Title(), "Edit Tolerance");
            EXPECT_THAT(sheet.EntriesOf("Steps"),
                        testing::ElementsAre("Distance1", "Distance2", "Distance3"));
            SelectLines(sheet, "Steps", {0, 2});
            sheet.Screenshot("bulk_edit_distances");
            EXPECT_THAT(LayoutFaults(sheet.Window()), testing::IsEmpty());
            sheet.Type(Id::Nominal, "2.5");
            sheet.Type(Id::PlusTolerance, "0.5");  // typed, but not chosen
            sheet.Click(TextId::UpdateAll);
            confirm ? sheet.Ok() : sheet.Cancel();
        });
        dialogs.Expect(Choose({Id::Nominal}));
        Command(CommandId::EditMeasurements);
        EXPECT_EQ(Doc().IsModified(), confirm);
        std::vector<CItem> expected = before;
        if (confirm) {
            for (const int changed : {0, 2})
                expected[changed].m_arrResult[0].m_dNominal = 2.5;
        }
        EXPECT_EQ(Steps(), expected);
    }
}

// The angle of a polar distance is typed in degrees with pi taken as 3.1415926, as on the step's
// own page.
TEST_F(BulkEdit, APolarDistanceTakesItsAngleTolerancesInDegrees) {
    AddMeasurement("Distance1", StepKind::MeasureDistance, 1.0).Set(ItemFlag::Polar);
    AddMeasurement("Distance2", StepKind::MeasureDistance, 2.0).Set(ItemFlag::Polar);
    LetTheWindowSettle();
    dialogs.Expect([](WindowDriver& sheet) {
        SelectLines(sheet, "Steps", {0, 1});
        // The index 1 picks the field of the second result, the angle. 0.01 * 180 / 3.1415926 is
        // 0.57296, shown with the three digits of that result.
        EXPECT_EQ(sheet.TextOf({Id::PlusTolerance, 1}), "0.573") << "0.01 rad";
        sheet.Type({Id::PlusTolerance, 1}, "1");
        sheet.Type({Id::MinusTolerance, 1}, "1");
        sheet.Click(TextId::UpdateAll);
        sheet.Ok();
    });
    dialogs.Expect(Choose({Id::PlusTolerance, Id::MinusTolerance}));
    Command(CommandId::EditMeasurements);
    for (const CItem& step : Steps()) {
        // This is 3.1415926 / 180. With full pi the value would differ in the tenth decimal place,
        // far more than EXPECT_DOUBLE_EQ allows, so the shorter pi must not be replaced in the
        // conversion.
        EXPECT_DOUBLE_EQ(step.m_arrResult[1].m_dPlus, 0.017453292222222222) << step.m_strName;
        EXPECT_DOUBLE_EQ(step.m_arrResult[1].m_dMinus, 0.017453292222222222);
    }
}

TEST_F(BulkEdit, APlusMinusPageShowsAndTakesNominalsInTheLengthUnit) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CItem& circle = AddMeasurement("Circle1", StepKind::MeasureCircle, 1.0);
    circle.m_arrResult[0].SetDigit(3);
    // Leaves a step with a single result, so that the page has to hide its second row.
    circle.m_arrResult.pop_back();
    LetTheWindowSettle();
    std::vector<CItem> expected = Steps();
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(EngineText::CircleResult);
        SelectLines(sheet, "Steps", {0});
        // The stored 1.0 inch times 25.4, with the three digits set above.
        EXPECT_EQ(sheet.TextOf(Id::Nominal), "25.400");
        EXPECT_TRUE(sheet.IsShown("Row0"));
        EXPECT_FALSE(sheet.IsShown("Row1"));
        sheet.Screenshot("bulk_edit_circles");
        sheet.Type(Id::Nominal, "25.4");
        sheet.Type(Id::PlusTolerance, "0.05");
        sheet.Type(Id::MinusTolerance, "0.05");
        sheet.Click(TextId::Update);
        sheet.Ok();
    });
    Command(CommandId::EditMeasurements);
    CResult& value = expected[0].m_arrResult[0];
    // Written as the same divisions that the conversion from millimetres needs, because the steps
    // are compared for exact equality.
    value.m_dNominal = 25.4 / 25.4;
    value.m_dPlus = 0.05 / 25.4;
    value.m_dMinus = 0.05 / 25.4;
    // The digits follow the typed tolerances, which have two decimals, and not the nominal 25.4,
    // which has one.
    value.SetDigit(2);
    EXPECT_EQ(Steps(), expected);
}

TEST_F(BulkEdit, UpdateOnAPlusMinusPageWritesEveryShownRowAndKeepsTheFrame) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CItem& circle = AddMeasurement("Circle1", StepKind::MeasureCircle, 1.0);
    // The page cannot show this name, so an Update that rebuilt the step from the page's fields
    // alone would lose it.
    circle.m_strRefName = "Datum";
    LetTheWindowSettle();
    std::vector<CItem> expected = Steps();
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(EngineText::CircleResult);
        EXPECT_FALSE(sheet.IsShown(Id::Frame)) << "the page has no frame list";
        SelectLines(sheet, "Steps", {0});
        EXPECT_TRUE(sheet.IsShown("Row1"));
        EXPECT_EQ(sheet.TextOf("Row1 nominal"), "0.000");
        sheet.Type("Row1 nominal", "2.5");
        sheet.Type("Row1 plus", "1");
        sheet.Type("Row1 minus", "0.5");
        EXPECT_FALSE(sheet.IsChecked("Row1")) << "as the step has it";
        sheet.SetChecked("Row1");
        sheet.Click(TextId::Update);
        sheet.Ok();
    });
    Command(CommandId::EditMeasurements);
    CResult& angle = expected[0].m_arrResult[1];
    // Full pi this time: with 3.1415926, as used for polar distances, 2.5 degrees would be off by
    // about 7e-10, well outside the 1e-15 allowed below.
    constexpr double kRadiansPerDegree = std::numbers::pi / 180;
    angle.m_dNominal = 2.5 * kRadiansPerDegree;
    angle.m_dPlus = 1 * kRadiansPerDegree;
    angle.m_dMinus = 0.5 * kRadiansPerDegree;
    const std::vector<CItem> steps = Steps();
    const CItem& written = steps[0];
    EXPECT_EQ(written.m_strRefName, "Datum");
    // This row was not typed into but is written as well. 0.002 inch is 0.0508 mm, which fits the
    // result's four digits, so nothing is lost on the way through the text.
    EXPECT_NEAR(written.m_arrResult[0].m_dPlus, 0.002, 1e-12) << "as shown";
    EXPECT_TRUE(written.m_arrResult[1].GetOutput(OutputFlag::Shown));
    EXPECT_NEAR(written.m_arrResult[1].m_dNominal, angle.m_dNominal, 1e-15);
    EXPECT_EQ(written.m_arrResult[1].m_dBaseNominal, written.m_arrResult[1].m_dNominal)
        << "a run in the Inspection edition restores the nominal from the reference nominal";
    EXPECT_NEAR(written.m_arrResult[1].m_dPlus, angle.m_dPlus, 1e-15);
    EXPECT_NEAR(written.m_arrResult[1].m_dMinus, angle.m_dMinus, 1e-15);
    EXPECT_EQ(written.m_arrResult[1].GetDigit(), 3) << "only the first row's digits follow";
}

// In the Inspection edition a run gives a circle its reference nominal back, so that is where the
// typed nominal must go.
TEST_F(BulkEdit, ANominalUpdatedOnThePlusMinusPageJudgesTheNextRunInTheInspectionEdition) {
    // SetUp has already started the program, so it is ended and started again with the model that
    // gives the Inspection edition.
    Exit();
    Start({.model = 3000});
    ASSERT_EQ(Engine().GetType(), Edition::Inspection);
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    std::vector<std::string> points;
    for (int i = 0; i < 8; ++i) {
        // Eight points on a circle of radius 0.25 about (1, 0.5), so the diameter is 0.5 inch or
        // 12.7 mm. The 0.1 turns the points off the axes.
        const double angle = 2 * std::numbers::pi * i / 8 + 0.1;
        points.push_back("P" + std::to_string(i));
        MakeStep(StepKind::Point, points.back(), [&](CItem& item) {
            item.m_dScale = {1 + 0.25 * std::cos(angle), 0.5 + 0.25 * std::sin(angle), 0, 0};
        });
    }
    MakeStep(StepKind::Circle, "Bore", [&](CItem& item) { item.m_arrName = points; });
    CItem& measured = MakeStep(StepKind::MeasureCircle, "Diameter",
                               [](CItem& item) { item.m_arrName = {"Bore"}; });
    ASSERT_FALSE(measured.m_arrResult.empty());
    ASSERT_NEAR(measured.m_arrResult[0].m_dActual, 0.5, 1e-9);
    LetTheWindowSettle();

    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(EngineText::CircleResult);
        SelectLines(sheet, "Steps", {0});
        sheet.SetChecked("Row0");
        sheet.Click(Id::PlusMinusTolerance);
        sheet.Type(Id::Nominal, "12.6");
        sheet.Type(Id::PlusTolerance, "0.05");
        sheet.Type(Id::MinusTolerance, "0.05");
        sheet.Click(TextId::Update);
        sheet.Ok();
    });
    Command(CommandId::EditMeasurements);

    // The run is what the test is about: it restores the nominal from the reference nominal. Had
    // Update written the current nominal alone, 12.6 would be gone after this line.
    ASSERT_TRUE(RunProgram());
    const CResult& diameter = Engine().GetItem("Diameter")->m_arrResult[0];
    EXPECT_NEAR(diameter.m_dActual, 0.5, 1e-9);
    EXPECT_NEAR(diameter.m_dNominal, 12.6 / 25.4, 1e-12);
    EXPECT_EQ(diameter.m_wType, ResultType::PlusMinus);
    EXPECT_FALSE(diameter.Passed()) << "12.7 is 0.1 over 12.6, beyond its 0.05";
}

// A mode chosen for several angles at once carries the nominal of each with it, as a set-up
// does, so that the next run lists the angle in its new mode against a nominal of the same mode.
TEST_F(BulkEdit, AModeChosenForSeveralAnglesCarriesEachNominalIntoIt) {
    AddTaughtAngles();

    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(EngineText::Angle);
        EXPECT_THAT(sheet.EntriesOf("Steps"),
                    testing::ElementsAre("Angle1", "Angle2", "Angle3", "Angle4"));
        // One step alone: the shown nominal follows the mode as it is chosen.
        SelectLines(sheet, "Steps", {3});
        EXPECT_EQ(sheet.TextOf(Id::Nominal), "30.0000");
        // Entry 2 shows 180 - 30 = 150. The page refolds its own nominal at once, before anything
        // is written, and going back to entry 0 must restore 30 without any drift.
        sheet.Choose(TextId::Measure, 2);  // 180 -
        EXPECT_EQ(sheet.TextOf(Id::Nominal), "150.0000");
        sheet.Choose(TextId::Measure, 0);  // back to the step's own mode
        EXPECT_EQ(sheet.TextOf(Id::Nominal), "30.0000");
        sheet.Choose(TextId::Measure, 2);
        sheet.Screenshot("bulk_edit_angles");
        sheet.Click(TextId::Update);
        // A second Ctrl click deselects Angle4, which would otherwise be part of the Update All
        // and lose the mode it was just given.
        SelectLines(sheet, "Steps", {3});  // off again
        SelectLines(sheet, "Steps", {0, 1});
        sheet.Choose(TextId::Measure, 1);  // 360 -
        sheet.Click(TextId::UpdateAll);
        sheet.Ok();
    });
    dialogs.Expect([](WindowDriver& choice) {
        // The nominal group stays unticked, so the shown nominal is not copied to both steps; each
        // folds its own. Angle1 becomes 360 - 20 = 340 and Angle2 360 - 30 = 330, the fold taking
        // the size of the angle without its sign.
        choice.SetChecked(TextId::Measure);
        choice.Ok();
    });
    Command(CommandId::EditMeasurements);
    EXPECT_NEAR(NominalOf("Angle1"), 340, 1e-9);
    EXPECT_NEAR(NominalOf("Angle2"), 330, 1e-9);
    EXPECT_NEAR(NominalOf("Angle3"), -20, 1e-9) << "not selected";
    EXPECT_NEAR(NominalOf("Angle4"), 150, 1e-9);

    // The angles are toleranced 0.01 degrees, so an entry passes only if the run folds the actual
    // value in the same way as the sheet folded the nominal.
    ExpectTheRunToList({{"Angle1", 340, 340, true},
                        {"Angle2", 330, 330, true},
                        {"Angle3", -20, -20, true},
                        {"Angle4", 150, 150, true}});
}

// Each fold of the angle takes the nominal with it, and "Full" leaves it as it was. A nominal
// written for all the selected angles goes to each as the operator sees it.
TEST_F(BulkEdit, EachAngleModeTakesTheNominalAndOneWrittenForAllGoesAsShown) {
    AddTaughtAngles();
    const struct {
        int line, mode;
        const char* shown;
    } updates[] = {{0, 3, "200.0000"}, {1, 4, "60.0000"}, {2, 5, "110.0000"}, {3, 6, "30.0000"}};
    dialogs.Expect([&](WindowDriver& sheet) {
        sheet.OpenPage(EngineText::Angle);
        for (const auto& update : updates) {
            SCOPED_TRACE(update.line);
            SelectLines(sheet, "Steps", {update.line});
            sheet.Choose(TextId::Measure, update.mode);
            EXPECT_EQ(sheet.TextOf(Id::Nominal), update.shown);
            sheet.Click(TextId::Update);
            // Without this the next round would have two lines selected, and Update needs exactly
            // one.
            SelectLines(sheet, "Steps", {update.line});  // off again
        }
        sheet.Ok();
    });
    Command(CommandId::EditMeasurements);
    // 180 + folds -20 to 200, 90 - folds 30 to 60 and 90 + folds -20 to 110.
    ExpectTheRunToList({{"Angle1", 200, 200, true},
                        {"Angle2", 60, 60, true},
                        {"Angle3", 110, 110, true},
                        {"Angle4", 30, 30, true}});

    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(EngineText::Angle);
        SelectLines(sheet, "Steps", {0, 1});
        // With several lines selected the page shows the first one, Angle1. Changing its mode goes
        // from one fold to another: 200 stands for 20 degrees past 180, and 360 - 20 is 340.
        EXPECT_EQ(sheet.TextOf(Id::Nominal), "200.0000");
        sheet.Choose(TextId::Measure, 1);  // 360 -
        EXPECT_EQ(sheet.TextOf(Id::Nominal), "340.0000");
        sheet.Click(TextId::UpdateAll);
        sheet.Ok();
    });
    dialogs.Expect([](WindowDriver& choice) {
        choice.SetChecked(TextId::Measure);
        // Now the nominal is ticked too, so the shown 340 goes to both steps instead of each one's
        // own fold. Angle2 then measures 330 against 340 and fails, which is the expected outcome.
        choice.SetChecked(Id::Nominal);
        choice.Ok();
    });
    Command(CommandId::EditMeasurements);
    ExpectTheRunToList({{"Angle1", 340, 340, true}, {"Angle2", 330, 340, false}});
}

// The row starts ticked because AddMeasurement switches the first result on. It is checked twice,
// on the page right after Update and in the step after OK, since either could bring the tick back.
TEST_F(BulkEdit, AFirstRowClearedOnUpdateStaysClearedAfterOk) {
    AddMeasurement("Circle1", StepKind::MeasureCircle, 1.0);
    LetTheWindowSettle();
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(EngineText::CircleResult);
        SelectLines(sheet, "Steps", {0});
        ASSERT_TRUE(sheet.IsChecked("Row0"));
        sheet.SetChecked("Row0", false);
        sheet.Click(TextId::Update);
        EXPECT_FALSE(sheet.IsChecked("Row0"));
        sheet.Ok();
    });
    Command(CommandId::EditMeasurements);
    EXPECT_FALSE(Steps()[0].m_arrResult[0].GetOutput(OutputFlag::Shown));
}

TEST_F(BulkEdit, TheChoiceDialogKeepsItsTicksAndACancelWritesNothing) {
    AddTools();
    const std::vector<CTool> before = Tools();
    dialogs.Expect([](WindowDriver& sheet) {
        SelectLines(sheet, "Tools", {0, 1});
        sheet.Type(Id::CenterX, "10");
        // Each click opens its own choice dialog, so two scripts are queued below: the first is
        // cancelled, the second confirmed with nothing ticked.
        sheet.Click(TextId::UpdateAll);
        sheet.Click(TextId::UpdateAll);
        sheet.Ok();
    });
    dialogs.Expect([](WindowDriver& choice) {
        EXPECT_FALSE(choice.IsChecked(Id::Position));
        choice.Click(Id::SelectAll);
        choice.Cancel();
    });
    dialogs.Expect([](WindowDriver& choice) {
        // The ticks set by Select All survive the Cancel of the first dialog, as long as the sheet
        // stays open.
        EXPECT_TRUE(choice.IsChecked(Id::Position));
        EXPECT_TRUE(choice.IsChecked(Id::Option));
        // Since the ticks are kept, each group has to be cleared by hand. A group left out of this
        // list would stay ticked, and the OK would write it into both tools. The angle follows
        // separately because it is named by an EngineText and not an Id.
        for (const Id group :
             {Id::Position, Id::Size, Id::Outlier, Id::Type, Id::Interval, Id::Polarity, Id::Edge,
              Id::NoiseFilter, Id::Color, Id::Threshold, Id::Option})
            choice.SetChecked(group, false);
        choice.SetChecked(EngineText::Angle, false);
        choice.Ok();
    });
    Command(CommandId::EditTools);
    ExpectTheSame(Tools(), before);
}

// Edit with several measurements of one kind selected sets up the first and gives its limits to
// all of them; a measurement of another kind among them is named by its line, and the tolerance
// sheet opens instead.
TEST_F(BulkEdit, EditSetsUpTheFirstOfTheSelectedMeasurementsForAllOfOneKind) {
    AddMeasurement("Circle1", StepKind::MeasureCircle, 0.5);
    AddMeasurement("Circle2", StepKind::MeasureCircle, 0.6);
    AddMeasurement("Circle3", StepKind::MeasureCircle, 0.7);
    AddMeasurement("Distance1", StepKind::MeasureDistance, 1.0);
    LetTheWindowSettle();
    const auto select = [](std::initializer_list<int> lines) {
        Doc().ClearSelection();
        for (const int line : lines)
            Doc().SelectLine(line);
    };

    select({0, 1, 2});
    // This is the set-up dialog of a single step, not the tolerance sheet; what is confirmed here
    // reaches the other selected lines without a choice dialog.
    dialogs.Expect([](WindowDriver& setup) {
        setup.Screenshot("edit_selected_circles");
        setup.Type(Id::PlusTolerance, "0.004");
        setup.Ok();
    });
    Command(CommandId::EditMeasurements);
    for (int line = 0; line < 3; ++line) {
        const CResult& diameter = Engine().GetItem(line)->m_arrResult[0];
        EXPECT_DOUBLE_EQ(diameter.m_dPlus, 0.004) << line;
        EXPECT_DOUBLE_EQ(diameter.m_dNominal, 0.5) << "the first one's nominal goes too";
    }
    EXPECT_DOUBLE_EQ(Engine().GetItem(3)->m_arrResult[0].m_dPlus, 0.002);
    // Unlike a cancelled sheet, a confirmed set-up clears the selection.
    EXPECT_EQ(Engine().GetSelectionTotal(), 0);

    select({1, 3, 2});
    std::string sheet;
    dialogs.Expect([&](WindowDriver& opened) {
        sheet = opened.Title();
        opened.Cancel();
    });
    Command(CommandId::EditMeasurements);
    EXPECT_THAT(desktop.TakeMessages(),
                testing::Contains("Line 4 is a different type of measurement"));
    EXPECT_EQ(sheet, "Edit Tolerance");
    EXPECT_DOUBLE_EQ(Engine().GetItem(3)->m_arrResult[0].m_dPlus, 0.002);
}

/// Three points and a position step of each, taught as the handler makes them, in millimetres.
class PositionBulkEdit : public BulkEdit {
protected:
    using Result = PositionStep::Result;

    void SetUp() override {
        // Has to come first, because it starts the program whose unit and steps are set up below.
        BulkEdit::SetUp();
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        for (int index = 1; index <= 3; ++index) {
            const std::string spot = "Spot" + std::to_string(index);
            MakeStep(StepKind::Point, spot, [index](CItem& item) {
                // Spot1 is at (0.1, 0.2) inch, Spot2 at (0.2, 0.4) and Spot3 at (0.3, 0.6), so
                // each step shows different numbers and a mix-up is visible.
                item.m_dScale = {0.1 * index, 0.2 * index, 0, 0};
            });
            CItem& step = MakeStep(StepKind::MeasurePosition, "Where" + std::to_string(index),
                                   [&spot](CItem& item) { item.m_arrName = {spot}; });
            // Guards the indexing by Result below and in the tests.
            ASSERT_GE(step.m_arrResult.size(), PositionStep::kResults);
            MeasureStep{step}.SetToleranceMode(static_cast<int>(PositionCondition::Regardless));
            step.m_arrResult[Result::kPosition].SetDigit(3);
        }
        LetTheWindowSettle();
    }

    /// Field by field first, so that a difference says where it lies.
    static void ExpectSameSteps(const std::vector<CItem>& is, const std::vector<CItem>& was) {
        ASSERT_EQ(is.size(), was.size());
        for (std::size_t line = 0; line < is.size(); ++line) {
            SCOPED_TRACE(was[line].m_strName);
            EXPECT_EQ(is[line].m_dScale, was[line].m_dScale);
            EXPECT_EQ(is[line].m_wLight, was[line].m_wLight);
            EXPECT_EQ(is[line].m_strRefName, was[line].m_strRefName);
            ASSERT_EQ(is[line].m_arrResult.size(), was[line].m_arrResult.size());
            for (std::size_t index = 0; index < was[line].m_arrResult.size(); ++index) {
                SCOPED_TRACE(index);
                const CResult& result = is[line].m_arrResult[index];
                const CResult& want = was[line].m_arrResult[index];
                EXPECT_EQ(result.m_wOutput.word, want.m_wOutput.word);
                EXPECT_EQ(result.m_dActual, want.m_dActual);
                EXPECT_EQ(result.m_dNominal, want.m_dNominal);
                EXPECT_EQ(result.m_dBaseNominal, want.m_dBaseNominal);
                EXPECT_EQ(result.m_dPlus, want.m_dPlus);
                EXPECT_EQ(result, want);
            }
            EXPECT_EQ(is[line], was[line]);
        }
    }

    // An index in this list is 0 for Where1 to 2 for Where3, as in the sheet's list; the program
    // lines also count the points in between.
    static std::vector<CItem> Positions() {
        std::vector<CItem> positions;
        for (CItem& step : Steps()) {
            if (step.m_wKind == StepKind::MeasurePosition)
                positions.push_back(std::move(step));
        }
        return positions;
    }

    /// Saves the program, reads it back, and gives what was read.
    std::vector<CItem> SavedPositions() {
        const auto program = home / "Program/positions.prg";
        desktop.WillChoose(program);
        Command(CommandId::SaveAs);
        // Empties the engine, so that the steps returned can have come from the file alone.
        Engine().FileNew();
        EXPECT_TRUE(Engine().FileOpen(program));
        return Positions();
    }

    /// What a program file keeps of the steps: no result knows its line, and each result's
    /// nominal is its stored one.
    static std::vector<CItem> AsStored(std::vector<CItem> steps) {
        for (CItem& step : steps) {
            for (CResult& result : step.m_arrResult) {
                result.m_nLine = 0;
                result.m_dBaseNominal = result.m_dNominal;
            }
        }
        return steps;
    }
};

TEST_F(PositionBulkEdit, UpdateAllWritesTheBasicPositionAndSwitchesOnlyWhereChosen) {
    const std::vector<CItem> before = Positions();
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(EngineText::Position);
        EXPECT_THAT(sheet.EntriesOf("Steps"), testing::ElementsAre("Where1", "Where2", "Where3"));
        SelectLines(sheet, "Steps", {0, 2});
        EXPECT_EQ(sheet.TextOf("Basic X actual"), "2.540") << "0.1 inch in the step's frame";
        EXPECT_EQ(sheet.TextOf("Basic Y actual"), "5.080");
        EXPECT_EQ(sheet.TextOf("Basic X nominal"), "2.540") << "taught where it was found";
        sheet.Screenshot("bulk_edit_positions");
        EXPECT_THAT(LayoutFaults(sheet.Window()), testing::IsEmpty());
        sheet.Type("Basic X nominal", "12.7");
        sheet.Type("Basic Y nominal", "25.4");  // typed, but not chosen
        sheet.Type(Id::Zone, "0.5");            // typed, but not chosen
        sheet.SetChecked("Basic X");
        sheet.SetChecked("Basic Y");  // not chosen
        sheet.SetChecked(EngineText::Diameter);
        sheet.Click(TextId::UpdateAll);
        sheet.Ok();
    });
    dialogs.Expect([](WindowDriver& choice) {
        EXPECT_EQ(choice.Title(), "Position");
        // Ticked separately because Choose takes Ids and this group is named by an EngineText. It
        // must come before Choose, which closes the dialog.
        choice.SetChecked(EngineText::Diameter);
        Choose({Id::BasicX})(choice);
    });
    Command(CommandId::EditMeasurements);

    std::vector<CItem> expected = before;
    for (const int changed : {0, 2}) {
        CItem& step = expected[changed];
        // The basic X is kept twice, in elements 0 and 2, and Y in 1 and 3. The typed 12.7 mm is
        // 0.5 inch; Y stays as taught since its group was not chosen.
        step.m_dScale[0] = step.m_dScale[2] = 0.5;
        // The Basic X group carries the row's switch along with its nominal, while the Basic Y
        // switch, ticked on the page as well, must not arrive.
        step.m_arrResult[Result::kBasicX].SetOutput(OutputFlag::Shown, true);
        step.m_arrResult[Result::kSize].SetOutput(OutputFlag::Shown, true);
    }
    ExpectSameSteps(Positions(), expected);
    ExpectSameSteps(AsStored(SavedPositions()), AsStored(expected));
}

/// A program is anchored where the stage stood for its first step; a position named in "MCS" is
/// still in the machine's own coordinates.
TEST_F(PositionBulkEdit, ShowsAPointOfAPositionInMcsInMachineCoordinates) {
    Engine().OffsetFrame(0.5, 0.25, 0);
    for (int index = 1; index <= 3; ++index)
        Engine().GetItem("Where" + std::to_string(index))->m_strRefName = "MCS";
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(EngineText::Position);
        SelectLines(sheet, "Steps", {1});
        EXPECT_EQ(sheet.TextOf("Basic X actual"), "5.080");
        EXPECT_EQ(sheet.TextOf("Basic Y actual"), "10.160");
        sheet.Cancel();
    });
    Command(CommandId::EditMeasurements);
}

TEST_F(PositionBulkEdit, UpdateWritesEverySettingIntoTheOneStep) {
    std::vector<CItem> expected = Positions();
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(EngineText::Position);
        SelectLines(sheet, "Steps", {1});
        sheet.Type("Basic X nominal", "12.7");
        sheet.Type("Basic Y nominal", "-25.4");
        sheet.Type(Id::Zone, "0.05");
        sheet.Type("Diameter nominal", "6.35");
        sheet.Type("Diameter plus", "0.254");
        sheet.Type("Diameter minus", "0.127");
        sheet.SetChecked("Basic Y");
        sheet.Choose(TextId::Print, 1);
        sheet.SetChecked(Id::File);
        sheet.Click(TextId::Update);
        sheet.Ok();
    });
    Command(CommandId::EditMeasurements);

    CItem& step = expected[1];
    // 12.7 mm is 0.5 inch and -25.4 mm is -1, each in both of its places. Negative positions are
    // allowed here.
    step.m_dScale = {0.5, -1, 0.5, -1};
    step.SetLight(1, 1);
    auto& results = step.m_arrResult;
    // Print and File are set once on the page but apply to each of these four results.
    for (int index = 0; index < 4; ++index) {
        results[index].m_wPrint = PrintCondition::Failed;
        results[index].SetOutput(OutputFlag::DataFile, true);
    }
    results[Result::kPosition].m_dPlus = 0.05 / 25.4;
    // As on the plus-minus page, the digits follow the tolerance as typed: two decimals for the
    // zone of 0.05 and three for the diameter's 0.254.
    results[Result::kPosition].SetDigit(2);
    CResult& diameter = results[Result::kSize];
    // 6.35 mm is 0.25 inch; the tolerances 0.254 and 0.127 mm are 0.01 and 0.005. The reference
    // nominal has to move with the nominal.
    diameter.m_dNominal = diameter.m_dBaseNominal = 0.25;
    diameter.m_dPlus = 0.01;
    diameter.m_dMinus = 0.005;
    diameter.SetDigit(3);
    results[Result::kBasicY].SetOutput(OutputFlag::Shown, true);
    // Compares the two untouched steps exactly and the written one within 1e-12, since its values
    // went through millimetres and back. It serves for the program in memory first and then for
    // the one read from the file, which replaces it.
    const auto expectWritten = [](const std::vector<CItem>& is, const std::vector<CItem>& want) {
        ASSERT_EQ(is.size(), want.size());
        ExpectSameSteps({is[0], is[2]}, {want[0], want[2]});
        const CItem& written = is[1];
        EXPECT_EQ(written.m_wLight, want[1].m_wLight);
        for (int axis = 0; axis < 4; ++axis)
            EXPECT_NEAR(written.m_dScale[axis], want[1].m_dScale[axis], 1e-12) << axis;
        for (int index = 0; index < 4; ++index) {
            SCOPED_TRACE(index);
            const CResult& result = written.m_arrResult[index];
            const CResult& wanted = want[1].m_arrResult[index];
            EXPECT_EQ(result.m_wPrint, wanted.m_wPrint);
            EXPECT_EQ(result.m_wOutput.word, wanted.m_wOutput.word);
            EXPECT_NEAR(result.m_dNominal, wanted.m_dNominal, 1e-12);
            EXPECT_NEAR(result.m_dBaseNominal, wanted.m_dBaseNominal, 1e-12);
            EXPECT_NEAR(result.m_dPlus, wanted.m_dPlus, 1e-12);
            EXPECT_NEAR(result.m_dMinus, wanted.m_dMinus, 1e-12);
        }
    };
    expectWritten(Positions(), expected);
    expectWritten(AsStored(SavedPositions()), AsStored(expected));
}

}  // namespace
}  // namespace kep

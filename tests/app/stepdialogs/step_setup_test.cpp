/*
 * Drives the set-up dialogs of program steps as an operator would and checks what they leave in
 * the step, in the saved program and in a few cases in a run. Tables of cases feed one shared
 * routine, which makes a step, confirms its dialogs with a bare OK, compares the step and the
 * file's bytes, opens that file again and cancels the same dialogs. The other tests type or choose
 * values and read them back, often typing millimetres where the step holds inches. Answers to
 * dialogs and file choosers are queued before the call that opens them, so the order of the queue
 * has to match the order in which the windows come up. Steps belong to the engine of the running
 * program: Start comes before a helper adds a step, and references into the old program must not
 * be used once a file has been opened.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>

#include <QTabWidget>

#include "app/document/hooks/app_engine.h"
#include "app/frames/main_frame.h"
#include "app/measpages/measurement_edit.h"
#include "app/shell/system_settings.h"
#include "app/stepdialogs/step_setup.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/program/step.h"
#include "engine/core/records/point_objects.h"
#include "engine/core/run_struct.h"
#include "engine/devices/digital_io.h"
#include "engine/devices/laser_steps.h"
#include "engine/features/collecting/group_step.h"
#include "engine/features/constructed/construction_steps.h"
#include "engine/features/datums/frame_steps.h"
#include "engine/features/fitted/circle_step.h"
#include "engine/features/fitted/line_step.h"
#include "engine/features/fitted/point_step.h"
#include "engine/formmeasure/form_steps.h"
#include "engine/geometry/frame.h"
#include "engine/geometry/point.h"
#include "engine/measure/counting/count_steps.h"
#include "engine/measure/width_step.h"
#include "engine/output/links/automation_link.h"
#include "engine/steps/calibration/calibration_features.h"
#include "engine/steps/flow/condition_step.h"
#include "engine/steps/flow/jump_features.h"
#include "engine/steps/flow/while_step.h"
#include "engine/steps/imaging/camera_features.h"
#include "engine/steps/imaging/image_store_features.h"
#include "engine/steps/imaging/pattern_features.h"
#include "engine/steps/imaging/reading_features.h"
#include "engine/steps/messages/command_features.h"
#include "engine/steps/messages/dde_features.h"
#include "engine/steps/messages/formfit_feature.h"
#include "engine/steps/messages/message_features.h"
#include "engine/steps/messages/port_features.h"
#include "engine/steps/motion/scan_features.h"
#include "engine/steps/operator/operator_features.h"
#include "engine/steps/results/add_result_feature.h"
#include "engine/textprog/steps/math_step.h"
#include "engine/textprog/variable_array.h"
#include "engine/toolkinds/steps/tool_feature.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/files/installation.h"
#include "reopening_test.h"
#include "sim/literals.h"
#include "tests/kit/app/same_limits.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

// Named ahead because the fixture takes it by reference, while its full definition stands further
// down, just before the table that uses it.
struct DialogCase;

// The measurement fixture with parameters and the fixture for custom steps both derive from this
// one, so they share its way into a set-up and its check of a bare OK and a Cancel. Start is
// called by the test or by that check, not by the fixture.
class StepSetup : public ReopeningTest {
protected:
    /// Sets the step up with a bare OK and, in the program opened again, with a Cancel, in
    /// millimetres: neither changes the step nor a byte of the saved program.
    void ExpectBareOkAndCancelKeep(const DialogCase& dialog, ProgramSpec spec);

    /// Opens the step's set-up as the operator reaches it: through the "Setup" command where the
    /// step offers one, otherwise as the end of its teach does. True when it reported a change.
    bool SetUp(CItem& item) {
        CEngine& engine = App().Engine();
        // The line is looked up by name, so the step's name has to be unique in the program for
        // the right step to be set up.
        const int line = engine.FindItem(item.m_strName);
        // The command is given no step and works on the active line, so the step is made active
        // first. The line that was active before is not restored here.
        engine.SetActiveLine(line);
        // A step without the command, such as a circle through three points, is set up by calling
        // its handler directly, and the handler's own answer is then the result.
        if (!engine.CanSetup(line))
            return engine.GetFeature(item)->Setup(item);
        Command(CommandId::SetupStep);
        // The command hands back no result, so the document's modified flag is read instead. The
        // flag tells of a change since it was last cleared, not just of this dialog: a caller that
        // expects false after other changes has to clear it first, as ExpectBareOkAndCancelKeep
        // does.
        return App().Document().IsModified();
    }
};

// Puts a step straight into the program without asking its kind's handler to create it, unlike
// Make. The step therefore holds its kind, its name and what `fill` sets, and a test that needs
// kind bits or a calculated result has to see to them itself.
CItem& AddStep(StepKind kind, std::string name, const std::function<void(CItem&)>& fill = {}) {
    CItem item;
    item.m_wKind = kind;
    // Kind and name are set before `fill` runs, so that a filler may read them: AddMeasurement
    // copies the step's name into its results.
    item.m_strName = std::move(name);
    // Calling an empty std::function throws, and several callers give no filler, among them rows
    // of kTypedCases that pass {}.
    if (fill)
        fill(item);
    // The local item is moved into the engine, so the reference returned is to the engine's own
    // step, found by the index that AddItem gave. Changes made through it are changes to the
    // program.
    return *App().Engine().GetItem(App().Engine().AddItem(std::move(item)));
}

/// A condition on the step `operand`, which is added first.
CItem& AddCondition(StepKind kind, std::string name, OperandCategory category, ResultUnit unit,
                    double value, int decimals) {
    // The operand is a plain label whose name is made from the condition's, so that two conditions
    // in one program do not share one: "Test" gets "TestOperand".
    AddStep(StepKind::Label, name + "Operand");
    return AddStep(kind, name, [&](CItem& item) {
        item.m_arrName = {name + "Operand"};
        ConditionStep condition{item};
        condition.SetCategory(category);
        condition.SetUnit(unit);
        condition.SetValue(value);
        condition.SetDecimals(decimals);
        // Callers that need another comparison set it afterwards, as the test of the verdict does
        // with 0.
        condition.SetOperator(1);
        // Inexact coordinates go in along with the condition, so that a set-up which wrote them
        // back rounded, or cleared them, would fail the comparison of the whole item.
        item.m_dPoint = {0.0123456789, -1.0 / 3.0, 2.0 / 7.0, 0};
    });
}

/// A step as its kind's handler makes one that a caller has filled in: prepared, calculated and
/// added to the program.
CItem& Make(StepKind kind, std::string name, const std::function<void(CItem&)>& fill) {
    // The item goes in without a kind: the handler is chosen by `kind`, and creating the step is
    // its work. Sources named in `fill` have to be in the program already, since the handler
    // calculates the step at once.
    CItem item;
    // The name is copied here, not moved, because it is needed again for the failure message and
    // for finding the finished step.
    item.m_strName = name;
    fill(item);
    CEngine& engine = App().Engine();
    EXPECT_TRUE(engine.GetFeature(kind)->Create(std::move(item))) << name;
    // Create reports just success or failure, so the step is found again by its name.
    return *engine.GetItem(name);
}

// A point without sources takes its place from m_dScale, here X and Y in the units in which the
// program stores lengths, with height zero. MakeSpacePoint is the counterpart that also takes a
// height.
CItem& MakePoint(std::string name, double x, double y) {
    return Make(StepKind::Point, std::move(name), [=](CItem& item) {
        item.m_dScale = {x, y, 0, 0};
    });
}

/// Points round a circle of radius 0.25 about (1, 0.5), named `prefix`1 to `prefix`n.
std::vector<std::string> PointsOnCircle(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        // The start of 0.1 rad keeps the points off the axes, which gives coordinates with many
        // decimals: the first lies near (1.2488, 0.5250). With a count of 3 the angles are about
        // 0.100, 2.194 and 4.289.
        const double angle = 2 * std::numbers::pi * i / count + 0.1;
        // Numbers start at 1 here, whereas Numbered and the rings and lines of
        // MakeMeasuredFeatures start at 0. A test that names a source by hand has to use the right
        // one.
        names.push_back(prefix + std::to_string(i + 1));
        MakePoint(names.back(), 1 + 0.25 * std::cos(angle), 0.5 + 0.25 * std::sin(angle));
    }
    return names;
}

// The number of points decides what the set-up offers. A circle of 3 has one dialog, for its
// plane, and no Setup command; a circle of 12 has the command and two dialogs in turn, first the
// sheet of the fit and then the plane.
CItem& MakeCircle(std::string name, int points) {
    // A statement of its own, because `name` is moved away in the next one. For "Hole" and 3 it
    // makes HoleP1, HoleP2 and HoleP3.
    const auto sources = PointsOnCircle(name + "P", points);
    return Make(StepKind::Circle, std::move(name), [&](CItem& item) { item.m_arrName = sources; });
}

/// Teaches a step from the picked ones. Where the kind sets its step up as the teach ends, the
/// operator confirms that dialog.
CItem& Teach(StepKind kind, const std::vector<std::string>& picks, DialogScript& dialogs,
             bool confirmed = true) {
    // Walks the engine through a whole teach: mode, kind, picks, end. It must be called outside a
    // teach, and the picks must name steps that are already in the program; their order is kept
    // and matters to kinds such as the angle. No picks at all is fine for kinds that need none.
    CEngine& engine = App().Engine();
    engine.SetMode(WorkMode::Teach);
    EXPECT_EQ(engine.Teach(kind), TeachResult::Continuing);
    for (const std::string& pick : picks)
        EXPECT_TRUE(engine.AddActiveToTeach(pick)) << pick;
    // The set-up dialog opens inside TeachDone, so its answer has to be queued before that call. A
    // caller that wants to do more in the dialog than press OK queues its own script first and
    // passes false.
    if (confirmed)
        dialogs.Expect([](WindowDriver& window) { window.Ok(); });
    // Counted after the picks, so that the check below sees exactly one step added by the end of
    // the teach.
    const int before = engine.GetTotal();
    EXPECT_TRUE(engine.TeachDone());
    engine.SetMode(WorkMode::Idle);
    EXPECT_EQ(engine.GetTotal(), before + 1);
    // A taught step is appended, so the last index is the new one.
    return *engine.GetItem(engine.GetTotal() - 1);
}

/// A Math step that gives a number variable its value and makes a result of it.
CItem& AddMathStep(std::string name, std::string assignment, ResultUnit unit) {
    return AddStep(StepKind::Math, std::move(name), [&](CItem& item) {
        MathStep math{item};
        math.SetAssignment(assignment);
        // The kind is set to Double whatever the assignment's left side is. An OK in the dialog
        // sets it to the kind of that side, so the tests that assign to an integer set the step up
        // through its dialog before they run the program.
        math.SetKind(VariableKind::Double);
        math.SetMakesResult(true);
        math.SetValueType(unit);
    });
}

/// The Math step "Sum" that sets d1 to three times a third, set up once through its dialog, as
/// the operator writes one, for what it derives.
CItem& AddSumSetUp(DialogScript& dialogs) {
    // Both variables have to exist before the dialog opens, as the formula is checked against the
    // names known when OK is pressed.
    CVariableArray& variables = App().Engine().GetVariables();
    variables.AddDouble("d1", 0);
    variables.AddDouble("d2", 1.0 / 3.0);
    CItem& sum = AddMathStep("Sum", "d1 = d2 * 3", ResultUnit::Length);
    // This first OK fills in what the dialog derives from the formula. Without it the bare OK
    // under test would be the first to do so, and the step would rightly count as changed.
    dialogs.Expect([](WindowDriver& window) { window.Ok(); });
    App().Engine().GetFeature(sum)->Setup(sum);
    return sum;
}

/// A step of the kind with values in the fields that most kinds use, none of them exact in
/// what a dialog shows.
CItem& AddAwkward(StepKind kind, std::string name) {
    // Used by rows of kinds for which no special setting is needed; the thirds, sevenths and
    // ninths have no finite decimal form, so a value that went through a text field and back would
    // differ.
    return AddStep(kind, std::move(name), [](CItem& item) {
        item.m_dData = 1.0 / 3.0;
        item.m_dA = 2.0 / 7.0;
        item.m_dScale = {0.0123456789, 1.0 / 9.0, 0, 0};
        item.m_strText = "Lot 7";
    });
}

// One step to be tested and how many windows its set-up opens. Besides the rows of the table,
// single tests build one on the spot when their step needs a scan, a simulated camera or a teach
// of its own.
struct DialogCase {
    const char* name;
    // Called after Start, with the queue of dialog answers, because some steps are taught or set
    // up once while they are made. It returns the engine's own step, not a copy, and has to use up
    // the answers it queues.
    std::function<CItem&(DialogScript&)> make;
    /// That OK goes through in turn.
    int dialogs = 1;
    /// That a Cancel goes through.
    int cancels = 1;
    /// A step set up by choosing a file: OK chooses this one again, Cancel none.
    const char* chosen = nullptr;
    /// Measured on what its sources found when they ran, such as a tool's edge points.
    bool foundAtRun = false;
};

// The same name is put in the step and given to the file chooser, so that choosing the file again
// must leave the step unchanged.
constexpr const char* kPatternFile = "model.jpg";

/// A pattern step whose picture is that file.
CItem& AddPatternStep(StepKind kind, std::string name) {
    CItem& step = AddAwkward(kind, std::move(name));
    PatternStep{step}.SetFile(kPatternFile);
    return step;
}

// Values that no dialog shows exactly, so that any rounding on the way back would show.
const DialogCase kDialogCases[] = {
    {"GageBall",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::GageBall, "Ball", [](CItem& item) {
             item.m_dData = 0.123456789;
             // State 1 holds the entry chosen in the dialog's selection;
             // StoresWhatTheOperatorTyped chooses entry 3 and finds 3 here.
             item.SetState(1, 2);
         });
     }},
    {"GageDiameter",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::GageDiameter, "Gauge",
                        [](CItem& item) { item.m_dData = 1.0 / 3.0; });
     }},
    {"RotateFrame",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::RotateFrame, "Turned", [](CItem& item) { item.m_dData = 0.3; });
     }},
    {"Rotate",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::Rotate, "Spun", [](CItem& item) { item.m_dData = 1.0 / 7.0; });
     }},
    {"Goto",
     [](DialogScript&) -> CItem& {
         // Two labels are offered and the step names the second, so a dialog that opened on its
         // first entry would change the target on a bare OK.
         AddStep(StepKind::Label, "Here");
         AddStep(StepKind::Label, "There");
         return AddStep(StepKind::Goto, "Jump", [](CItem& item) { item.m_strText = "There"; });
     }},
    {"Execute",
     [](DialogScript&) -> CItem& {
         // Here the target is a section. A Goto offers labels and leaves sections out, as its own
         // test below checks.
         AddStep(StepKind::Section, "Sub");
         return AddStep(StepKind::Execute, "Call", [](CItem& item) { item.m_strText = "Sub"; });
     }},
    {"CalibrateX",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::CalibrateX, "Scale", [](CItem& item) {
             // Both fields get inexact values, so that a set-up that reset or rounded the one it
             // does not ask for would show as well.
             item.m_dData = 1.0 / 3.0;
             item.m_dA = 2.0 / 7.0;
         });
     }},
    {"CalibrateY",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::CalibrateY, "ScaleY",
                        [](CItem& item) { item.m_dData = 1.0 / 9.0; });
     }},
    {"PopResult",
     [](DialogScript&) -> CItem& {
         AddStep(StepKind::Label, "Hole");
         return AddStep(StepKind::PopResult, "Shown", [](CItem& item) {
             item.m_arrName = {"Hole"};
             item.m_dData = 1.0 / 3.0;
         });
     }},
    {"Delay",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::Delay, "Wait", [](CItem& item) { item.m_dData = 1234.5678; });
     }},
    {"Prompt",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::Prompt, "Ask", [](CItem& item) { item.m_strText = "Load part"; });
     }},
    {"SendMsg",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::SendMsg, "Tell", [](CItem& item) { item.m_strText = "READY"; });
     }},
    {"AddResult",
     [](DialogScript&) -> CItem& {
         // The text of this kind is kept in m_strTitle. The typed case below checks that m_strText
         // is still empty after a text has been entered.
         return AddStep(StepKind::AddResult, "Note",
                        [](CItem& item) { item.m_strTitle = "Batch 7"; });
     }},
    {"PointOffset",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::Point, "Spot", [](CItem& item) {
             item.m_dScale = {1.0 / 3.0, -2.0 / 7.0, 0.0123456789, 0.1};
         });
     }},
    {"PointCombined",
     [](DialogScript&) -> CItem& {
         MakePoint("A", 0.1, 0.2);
         MakePoint("B", 0.7, 0.3);
         return AddStep(StepKind::Point, "Far", [](CItem& item) {
             item.m_arrName = {"A", "B"};
             PointStep point{item};
             point.SetCombination(PointCombination::Extreme);
             point.SetAxis(ExtremeAxis::Y);
             point.SetEnd(ExtremeEnd::Largest);
             // This row makes no frame of that name. The bare OK has to keep the name all the
             // same, as it has to for the Capture row's "Nowhere".
             point.SetFrameName("Elsewhere");
         });
     }},
    {"RelativeTool",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::RelativeTool, "Beside", [](CItem& item) {
             item.m_dScale = {0.3, 0.4, 1.0 / 9.0, 0};
             item.SetState(0, 1);
         });
     }},
    {"Frame",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::Frame, "Datum", [](CItem& item) {
             FrameStep frame{item};
             frame.SetSource(FrameSource::OneLine);
             frame.SetAxis(FrameAxis::Y);
             frame.SetReversed(true);
         });
     }},
    {"Zero",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::Zero, "Origin", [](CItem& item) {
             FrameStep zero{item};
             // Two of the axes are chosen and X is left as a new step has it, so the dialog has to
             // read back a mixed choice and not one value for all.
             zero.Select(FrameAxis::Y, true);
             zero.Select(FrameAxis::Z, true);
         });
     }},
    {"TranslateFrame",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::TranslateFrame, "Shifted", [](CItem& item) {
             item.m_dScale = {0.0123456789, 2.0 / 3.0, 0, 0};
         });
     }},
    {"Offset",
     [](DialogScript&) -> CItem& {
         MakePoint("Base", 0.2, 0.3);
         return AddStep(StepKind::Offset, "Moved", [](CItem& item) {
             item.m_arrName = {"Base"};
             // The second value is about 0.0031 mm, so a dialog that stored what it shows with a
             // few decimals would lose most of its digits.
             item.m_dScale = {1.0 / 3.0, 0.000123456789, 0, 0};
         });
     }},
    {"LineFitted",
     [](DialogScript&) -> CItem& {
         // The points climb 0.02 for 0.1 along X, and the odd ones sit 0.001 higher, so the line
         // is a real fit with some residue: E1 is at (0.1, 0.021). The line itself is added
         // uncalculated, and the shared check calculates it before it takes its snapshot.
         for (int i = 0; i < 5; ++i)
             MakePoint("E" + std::to_string(i), 0.1 * i, 0.02 * i + 0.001 * (i % 2));
         return AddStep(StepKind::Line, "Edge", [](CItem& item) {
             item.m_arrName = {"E0", "E1", "E2", "E3", "E4"};
         });
     }},
    {"LineConnected",
     [](DialogScript& dialogs) -> CItem& {
         // A point outside the circle and the circle itself make a line that connects instead of
         // one that is fitted. It is taught, so Teach queues one OK for the dialog at the end of
         // the teach, before the OK and the Cancel that the check queues.
         MakePoint("From", -0.5, 0.1);
         MakeCircle("Hole", 3);
         return Teach(StepKind::Line, {"From", "Hole"}, dialogs);
     }},
    {"CirclePlane", [](DialogScript&) -> CItem& { return MakeCircle("Round", 3); }},
    {"CircleFit", [](DialogScript&) -> CItem& { return MakeCircle("Fitted", 12); }, 2},
    {"If",
     [](DialogScript&) -> CItem& {
         // A third of a radian is about 19.0986 degrees and shows as 19.10 with two decimals;
         // storing the shown text would give a different angle.
         return AddCondition(StepKind::If, "Test", OperandCategory::Number, ResultUnit::Angle,
                             1.0 / 3.0, 2);
     }},
    {"IfPassed",
     [](DialogScript&) -> CItem& {
         // 0.0123456 inch is about 0.31358 mm, which three decimals cannot hold.
         return AddCondition(StepKind::Elseif, "Passed", OperandCategory::Measurement,
                             ResultUnit::Length, 0.0123456, 3);
     }},
    {"IfWhole",
     [](DialogScript&) -> CItem& {
         // An integer condition shows 2.9 as "2", as StoresTheTypedConditionInTheOperandsUnit
         // sees. A bare OK must leave the stored 2.9 and not write the 2.
         return AddCondition(StepKind::If, "Count", OperandCategory::Integer, ResultUnit::Length,
                             2.9, 0);
     }},
    {"WhileCondition",
     [](DialogScript&) -> CItem& {
         return AddCondition(StepKind::While, "Until", OperandCategory::Number, ResultUnit::Length,
                             0.123456789, 4);
     }},
    {"WhileCounted",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::While, "Repeat", [](CItem& item) {
             WhileStep loop{item};
             loop.SetType(LoopType::Pattern);
             // The loop is of the pattern type, yet count and file are filled in as well. They
             // belong to the other types and their fields are disabled for a pattern, so this row
             // also checks that OK leaves them alone.
             loop.SetCount(3);
             loop.SetStep({1.0 / 3.0, 0.0123456789, 2.0 / 7.0});
             loop.SetPattern(LoopPattern::Circle);
             loop.SetDiameter(1.0 / 7.0);
             loop.SetGrid(4, 5);
             loop.SetMirror(false, true);
             loop.SetAsksAtRun(true);
             loop.SetReference(12);
             loop.SetFile("positions.txt");
         });
     }},
    {"SendCommand",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::SendCommand, "Tell",
                        [](CItem& item) { PartnerCommandStep{item}.SetText("[Start]"); });
     }},
    {"GetCommand",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::GetCommand, "Ask", [](CItem& item) {
             PartnerCommandStep step{item};
             step.SetText("[Answer]");
             // The dialog shows this as "2500", so the fraction is lost if the field is written
             // back without having been edited.
             step.SetTimeoutMilliseconds(2500.7);
         });
     }},
    {"Comment",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::Comment, "Note", [](CItem& item) {
             TextStep step{item};
             step.SetText("Lot 7");
             step.SetCell("B3");
             item.m_wLight[0] = 0xFFE3;  // clipboard, serial port and bits no route uses
             step.SetAsksAtRun(true);
         });
     }},
    {"Input",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::Input, "Operator", [](CItem& item) {
             TextStep{item}.SetText("Name");
             item.m_wLight[0] = 0x0014;
             item.m_wLight[1] = 1;
         });
     }},
    {"InPort",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::InPort, "Wait", [](CItem& item) {
             PortStep step{item};
             step.SetLine(9);
             step.SetOn(true);
             step.SetLineName("Door");
             // Minus one is a value that the field accepts, so it has to pass through the dialog
             // with its sign.
             step.SetTimeoutMilliseconds(-1);
         });
     }},
    {"OutPort",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::OutPort, "Lamp", [](CItem& item) {
             PortStep step{item};
             step.SetLine(12);
             step.SetLineName("Lamp");
         });
     }},
    {"Command",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::Command, "Script", [](CItem& item) {
             // Lines in the step's text are parted by \r\n, the form in which the dialog stores
             // its own lines. An edit box that gave back bare line feeds would change the step.
             CommandStep{item}.SetText("DIM n As Integer\r\nProgram.End()");
         });
     }},
    {"DdeCommand",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::DdeCommand, "Poke", [](CItem& item) {
             DdeCommandStep step{item};
             step.SetLink(2);
             step.SetOperation(DdeOperation::Poke);
             step.SetFirstRunOnly(true);
             step.SetAddress("Excel", "Book1", "R1C1");
             // The row adds no measurement called Dist1, so this text is not among the entries
             // that the dialog builds from the measurements. It has to be kept as a free text.
             step.SetData("#Dist1");
         });
     }},
    {"LaserSetting",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::LaserSetting, "Laser", [](CItem& item) {
             item.SetState(0, 1);
             item.SetState(1, 1);
             // The second number is the power and the last the delay. 60000 lies above 32767, so
             // it would turn up negative or clipped if it were handled as a signed sixteen-bit
             // number on its way through the dialog.
             item.m_wLight = {4, 60000, 20, 150};
             item.m_dData = 1.0 / 3.0;
         });
     }},
    {"LaserLine",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::LaserLine, "Line", [](CItem& item) {
             item.m_wGroup = 1;
             item.m_dA = 1.0 / 3.0;
             // A number of samples with a fraction: the dialog shows "12", and an OK without an
             // edit must still leave 12.9.
             item.m_dB = 12.9;
             item.m_dC = 0.0123456789;
         });
     }},
    {"LaserLineAlongSteps",
     [](DialogScript&) -> CItem& {
         AddStep(StepKind::Label, "From");
         AddStep(StepKind::Label, "To");
         return AddStep(StepKind::LaserLine, "Along", [](CItem& item) {
             // With sources the dialog asks for the number of samples and hides the direction, so
             // this row takes another way through the same kind's set-up than the one above.
             item.m_arrName = {"From", "To"};
             item.m_dB = 40.5;
         });
     }},
    {"LaserArea",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::LaserArea, "Area", [](CItem& item) {
             item.m_wGroup = 2;
             item.m_dA = 1.0 / 3.0;
             item.m_dB = 7.7;
             item.m_dC = 2.0 / 7.0;
             item.m_dD = 3.2;
         });
     }},
    {"SetMotion",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::SetMotion, "Speeds", [](CItem& item) {
             // m_dPoint holds the speeds and m_dScale the accelerations, in the order X, Y, Z, as
             // StoresLaserAndMotionSettingsInInches finds by typing into the named fields.
             item.m_dPoint = {1.0 / 3.0, 2.0 / 3.0, 0.123456, 0};
             item.m_dScale = {10.0 / 3.0, 0.0555555, 7.0 / 9.0, 0};
         });
     }},
    {"Profiling3D",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::Profiling3D, "Profile", [](CItem& item) {
             item.m_wLight[0] = 3;
             item.m_dA = 0.00123456789;
         });
     }},
    {"Scan",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::Scan, "Sweep", [](CItem& item) {
             ScanStep step{item};
             step.SetReference(ScanReference{1});
             step.SetLines(1500);
             step.SetInterval(0.00123456789);
         });
     }},
    {"Group",
     [](DialogScript&) -> CItem& {
         // The positions belong to the engine and not to the step, which just holds the group's
         // number. The group therefore has to exist, here with room for 8 and three filled, before
         // the step's sheet can show anything.
         EXPECT_TRUE(App().Engine().InitPosObjGroup(2, 8));
         for (const float x : {0.5F, 1.25F, 2.0F})
             App().Engine().AddPosObjGroupItem(2,
                                               CPosObj{.x = x, .y = 1.0F / 3, .m_fSizeX = 0.01F});
         return AddStep(StepKind::Group, "Holes", [](CItem& item) { GroupStep{item}.SetGroup(2); });
     }},
    {"LoadImage",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::LoadImage, "Reload", [](CItem& item) {
             LoadImageStep step{item};
             step.SetWhich(LoadImageStep::Mode::Chosen);
             step.SetChosen(3);
         });
     }},
    {"SetCalibration",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::SetCalibration, "Lens",
                        [](CItem& item) { SetCalibrationStep{item}.SetLens(4); });
     }},
    {"Imaging",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::Imaging, "Overlay", [](CItem& item) {
             ImagingStep step{item};
             step.SetShowType(1);
             step.SetSource(1);
             step.SetFile("reference.jpg");
             // The density of 3.7 shows as "3", so it is a further value that would be cut off by
             // writing the shown text back.
             step.SetTimesAndDensity(1.0 / 3.0, 2.0 / 3.0, 3.7);
         });
     }},
    {"Ocr",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::Ocr, "Read", [](CItem& item) {
             ReadingStep step{item};
             step.SetTitle("LOT7");
             step.SetRotation(OcrRotation::By180);
         });
     }},
    {"StoreImage",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::StoreImage, "Series", [](CItem& item) {
             StoreImageStep step{item};
             step.SetFrames(12);
             step.SetDelay(250);
             item.m_wLight[3] = 0x80 | 2 | 8;  // a bit that no switch stands for stays
             step.SetPrefix("Part");
             step.SetFolder("images");
             step.SetInGrams(true);
         });
     }},
    {"Capture",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::Capture, "Matrix", [](CItem& item) {
             CaptureStep step{item};
             step.SetPrefix("P");
             step.SetSuffix("S");
             step.SetFileFormat(CaptureStep::Format::Bmp);
             step.SetInCircle(true);
             step.SetMode(CaptureStep::SaveMode::Mosaic);
             step.SetSwitches(true, false, true, false);
             // For a frame that is not there the dialog shows "MCS". As long as the operator does
             // not choose a frame, the name stored in the step has to survive the OK.
             step.SetFrameName("Nowhere");
             step.SetOffset({1.0 / 3.0, 0.0123456789, 2.0 / 7.0});
             step.SetSettleDelay(300);
             step.SetGrid(3, 4);
             step.SetSpacing(1.0 / 7.0, 0.25);
         });
     }},
    {"Count",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::Count, "Holes", [](CItem& item) {
             CountStep step{item};
             step.SetThresholds(40, 180);
             step.SetSizes(7, 7000);
             step.SetBackgroundCheck(2);
             step.SetFilter(4);
             step.SetDropsAt(ImageSide::Top, true);
             step.SetFailsOnFound(true);
         });
     }},
    {"Detecting",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::MeasureDetecting, "Spots", [](CItem& item) {
             DetectingStep step{item};
             // The low threshold shows without its fraction, "12" for 12.8, and must be left at
             // 12.8 when the field is not edited.
             step.SetThresholds(12.8, 200.5, 1.0 / 3.0);
             step.SetSizes(9, 9000);
             step.SetBackgroundCheck(1);
             step.SetFilter(3);
             step.SetThresholdType(2);
             step.SetColourLimit(0, 11);
             step.SetColourLimit(2, 33);
             step.SetSwitches(true, true);
             step.SetKeep(1.0 / 7.0, 0.0123456789);
             step.SetSavesImage(true);
         });
     }},
    {"CheckCount",
     [](DialogScript&) -> CItem& {
         return AddStep(StepKind::CheckCount, "Sizes", [](CItem& item) {
             item.m_arrName = {"Spots"};
             // Rows 1 to 6 are filled while the step below uses three ranges, so rows 4 to 6 check
             // that limits outside the ranges in use are kept. Row 0 is left as it is made.
             item.m_arrResult.resize(10);
             for (int r = 1; r <= 6; ++r) {
                 item.m_arrResult[r].m_dNominal = r / 7.0;
                 item.m_arrResult[r].m_dPlus = r + 0.5;
                 // Odd rows get a non-zero word and even rows zero, so neighbouring rows differ.
                 // For r = 1 the row holds nominal 1/7, plus 1.5 and 0x4001; for r = 2 it holds
                 // 2/7, 2.5 and 0. The word is what the row's Review box sets.
                 item.m_arrResult[r].m_wOutput.word = r % 2 ? 0x4001 : 0;
             }
             CheckCountStep step{item};
             step.SetRanges(3);
             step.SetOperator(CountOperator::GreaterOrEqual);
             step.SetLimit(4.75);
         });
     }},
    {"InitVariable",
     [](DialogScript&) -> CItem& {
         // The step itself is empty: its dialog shows the engine's variables. One with an inexact
         // value is added so that there is something to show.
         App().Engine().GetVariables().AddDouble("third", 1.0 / 3.0);
         return AddStep(StepKind::InitVariable, "Values");
     }},
    {"Intersect",
     [](DialogScript& dialogs) -> CItem& {
         // The line runs through (1, 0.5), the centre on which PointsOnCircle places its points,
         // so it crosses the ring in two places and the step has a real choice between them.
         MakePoint("L1", 0.5, 0.0);
         MakePoint("L2", 1.5, 1.0);
         Make(StepKind::Line, "Chord", [](CItem& item) { item.m_arrName = {"L1", "L2"}; });
         MakeCircle("Ring", 3);
         return Teach(StepKind::Intersect, {"Chord", "Ring"}, dialogs);
     }},
    {"Arc",
     [](DialogScript&) -> CItem& {
         // The points are made before the arc, which names them in the order ArcP1, ArcP2, ArcP3.
         const auto sources = PointsOnCircle("ArcP", 3);
         return Make(StepKind::Arc, "Bend", [&](CItem& item) { item.m_arrName = sources; });
     }},
    {"Camera", [](DialogScript&) -> CItem& { return AddAwkward(StepKind::Camera, "View"); }},
    {"Math", AddSumSetUp},
    {"DefineFeature",
     [](DialogScript& dialogs) -> CItem& { return Teach(StepKind::DefineFeature, {}, dialogs); }},
    {"FormFit", [](DialogScript&) -> CItem& { return AddAwkward(StepKind::FormFit, "Fit"); }},
    {"SendData", [](DialogScript&) -> CItem& { return AddAwkward(StepKind::SendData, "Send"); }},
    {"PatternLoad",
     [](DialogScript&) -> CItem& { return AddPatternStep(StepKind::PatternLoad, "Model"); }, 0, 0,
     kPatternFile},
    {"PatternMatch",
     [](DialogScript&) -> CItem& { return AddPatternStep(StepKind::PatternMatch, "Find"); }, 0, 0,
     kPatternFile},
    {"ReadBarcode",
     [](DialogScript&) -> CItem& { return AddAwkward(StepKind::ReadBarcode, "Code"); }, 2},
    {"Control", [](DialogScript&) -> CItem& { return AddAwkward(StepKind::Control, "Switch"); }},
};

/// Saves the program as it stands, with fixed times, and gives the file's bytes.
std::string SavedProgram(TempFolder& home, ScriptedDesktop& desktop) {
    // The file holds the times of creation and change. Fixing them is what allows two saves of an
    // unchanged program to be compared byte for byte.
    App().Engine().SetProgramTimes("created", "modified");
    const std::filesystem::path file = home / "Program" / "table.prg";
    // With the former file gone, a save that wrote nothing cannot pass off the old bytes as new
    // ones. On the first call there is no file, which std::filesystem::remove answers with false
    // and not with an exception.
    std::filesystem::remove(file);
    // SaveProgramAs asks for a file name, so the answer is queued first. The path and the one read
    // back below name the same file under the test's home folder.
    desktop.WillChoose(file);
    App().Document().SaveProgramAs();
    return home.Read("Program/table.prg");
}

// Works in two halves on one file. The first confirms the dialogs of the step as it was made; the
// second opens the file saved after that and cancels the dialogs of the step as it was read. The
// count of opened windows is carried through both, so a dialog that did not come up cannot be
// mistaken for one that changed nothing.
void StepSetup::ExpectBareOkAndCancelKeep(const DialogCase& dialog, ProgramSpec spec) {
    Start(std::move(spec));
    // Set before the step is made, since a teach and a set-up record the unit in force. Stored
    // lengths are in inches, so what the dialog shows has gone through the factor 25.4.
    App().Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CItem& made = dialog.make(dialogs);
    SCOPED_TRACE(std::string{dialog.name} + " " + std::to_string(static_cast<int>(made.m_wKind)));
    // Copied, because opening the file below replaces the steps and `made` must not be used after
    // that.
    const std::string name = made.m_strName;
    // As this installation teaches it: in its length unit.
    App().Engine().GetFeature(made)->SetSysFlag(made);
    // Calculated once before the snapshot, because a set-up calculates the step too; a first
    // result that appeared during the set-up would look like a change. The outcome is ignored, as
    // some rows have no sources from which a result could come.
    App().Engine().GetFeature(made)->Calculation(made, false);
    // A copy of the whole item, as the set-up works on the engine's step in place.
    const CItem before = made;
    const std::string saved = SavedProgram(home, desktop);

    int opened = 0;
    for (int turn = 0; turn < dialog.dialogs; ++turn) {
        // The script runs later, inside SetUp, when the loop variable is gone, so `turn` is
        // captured by value. The other names live until the function ends and may be taken by
        // reference.
        dialogs.Expect([&, turn](WindowDriver& window) {
            ++opened;
            // The turn's number tells the pictures of one step apart, for example setup_CircleFit0
            // and setup_CircleFit1.
            window.Screenshot(std::string{"setup_"} + dialog.name + std::to_string(turn));
            window.Ok();
        });
    }
    if (dialog.chosen)
        desktop.WillChoose(dialog.chosen);
    // The result is not checked, since a confirmed set-up may report a change even when all values
    // are the same. The comparisons that follow decide.
    SetUp(*App().Engine().GetItem(name));
    // Without this count a set-up that opened nothing would pass as one that kept everything.
    EXPECT_EQ(opened, dialog.dialogs);
    // Two comparisons for two kinds of loss: the item shows a changed value in memory, the bytes
    // show a change in anything that is written to the file.
    EXPECT_EQ(*App().Engine().GetItem(name), before) << "after OK";
    EXPECT_EQ(SavedProgram(home, desktop), saved) << "after OK";

    // This opens the file that the check above has just written, after the OK. From here on the
    // step has to be looked up anew. Both conditions are asserted, because the second half has no
    // meaning without the reopened step.
    ASSERT_TRUE(App().Document().OpenPartFile(home / "Program" / "table.prg"));
    ASSERT_NE(App().Engine().GetItem(name), nullptr);
    // A cancelled set-up measures the step again. What a run finds, such as a tool's edge points,
    // is not kept in the program, so a step measured on it is then as measured on its opening.
    if (dialog.foundAtRun) {
        CItem& step = *App().Engine().GetItem(name);
        // Marked as not valid before it is calculated and again if that fails, so that the state
        // saved next as the expected one is that of a step whose found points are gone.
        step.SetValid(false);
        if (!App().Engine().GetFeature(step)->Calculation(step, true))
            step.SetValid(false);
    }
    // For other steps the expected bytes stay those from before the first dialog, so the last
    // comparison also shows that saving and opening lose nothing. For a step measured on found
    // points the reopened program is saved anew and becomes the measure.
    const std::string reopened = dialog.foundAtRun ? SavedProgram(home, desktop) : saved;
    for (int turn = 0; turn < dialog.cancels; ++turn) {
        dialogs.Expect([&](WindowDriver& window) {
            ++opened;
            window.Cancel();
        });
    }
    // SetUp reads this flag as its result when it goes through the command, so what opening and
    // calculating may have done to it has to be cleared first.
    App().Document().SetModifiedFlag(false);
    // A Cancel has to report no change on both ways into the set-up. No file is queued for the
    // chooser this time: a step with `chosen` is cancelled by choosing none.
    EXPECT_FALSE(SetUp(*App().Engine().GetItem(name)));
    // The counter still holds the windows of the first half, so the sum of both is expected: for
    // the circle fitted to 12 points 2 + 1 = 3.
    EXPECT_EQ(opened, dialog.dialogs + dialog.cancels);
    EXPECT_EQ(SavedProgram(home, desktop), reopened) << "after Cancel, opened again";
    // Ends the program, so that a caller that loops over cases can start a new one with the next.
    Exit();
}

/// The kinds of the category that have a set-up routine.
std::set<StepKind> KindsWithSetup(bool measurements) {
    // Goes through the numbers of the kinds from 0 up to the limit, since an enumeration cannot be
    // listed. A kind counts when it has a row in the set-up table and a handler in this engine;
    // numbers without a handler give null and are passed over.
    std::set<StepKind> kinds;
    for (int number = 0; number < kStepKindLimit; ++number) {
        const auto kind = static_cast<StepKind>(number);
        const CFeature* feature = App().Engine().GetFeature(kind);
        // The handler is tested before it is asked for its category. Comparing that answer with
        // `measurements` lets one function give either half: true keeps the measurements, false
        // the other kinds.
        if (FindSetupRow(kind) && feature &&
            (feature->IsKind() == StepCategory::Measurement) == measurements)
            kinds.insert(kind);
    }
    return kinds;
}

// In millimetres, which no value here is exact in: a bare OK and a Cancel change neither the
// step nor a byte of the saved program, also when the step comes from a program opened again.
TEST_F(StepSetup, BareOkAndCancelLeaveEveryStepAsItWas) {
    Start({.model = 3000});
    // Asked of a running program because the handlers belong to the engine. That program is ended
    // again, as each case below starts its own.
    const std::set<StepKind> needed = KindsWithSetup(false);
    Exit();
    std::set<StepKind> covered;
    for (const DialogCase& dialog : kDialogCases) {
        // Wraps the row's own maker to note the kind of the step that really came out. Coverage is
        // thus judged by what was tested and not by the row's name.
        const auto kind = [&dialog, &covered](DialogScript& script) -> CItem& {
            CItem& made = dialog.make(script);
            covered.insert(made.m_wKind);
            return made;
        };
        // The members up to `chosen` are handed on one by one; foundAtRun keeps its default, as no
        // row of this table sets it. A new row that needed it would have to have it passed on here
        // as well.
        ExpectBareOkAndCancelKeep(
            {dialog.name, kind, dialog.dialogs, dialog.cancels, dialog.chosen}, {.model = 3000});
    }
    // Kinds that the table covers beyond these, such as two measurements, do no harm: just the
    // needed ones are looked for. A new kind with a set-up fails here until it gets a row.
    for (const StepKind kind : needed)
        EXPECT_TRUE(covered.contains(kind)) << "no case for kind " << static_cast<int>(kind);
}

/// What the measurements are taught on, made as a text program makes them: two circles, two
/// lines, two points, the four corners of a slot, a distance and points on a ball.
void MakeMeasuredFeatures() {
    // Makes eight points on a circle and the circle through them, the points named from 0: BoreP0
    // to BoreP7. Unlike MakeCircle it takes the place and the radius, so that two circles can lie
    // apart.
    const auto ring = [](const std::string& name, double x, double y, double radius) {
        std::vector<std::string> points;
        for (int i = 0; i < 8; ++i) {
            const double angle = 2 * std::numbers::pi * i / 8 + 0.1;
            points.push_back(name + "P" + std::to_string(i));
            MakePoint(points.back(), x + radius * std::cos(angle), y + radius * std::sin(angle));
        }
        Make(StepKind::Circle, name, [&](CItem& item) { item.m_arrName = points; });
    };
    // Four points from X 0 to X 2, rising evenly from y0 to y1, with the odd ones 0.0001 higher so
    // that the straightness is not zero. For "Top" the second point is at about (0.6667, 1.0101).
    const auto line = [](const std::string& name, double y0, double y1) {
        std::vector<std::string> points;
        for (int i = 0; i < 4; ++i) {
            points.push_back(name + "P" + std::to_string(i));
            MakePoint(points.back(), 2.0 * i / 3, y0 + (y1 - y0) * i / 3 + 0.0001 * (i % 2));
        }
        Make(StepKind::Line, name, [&](CItem& item) { item.m_arrName = points; });
    };
    // The centres are about 0.632 apart and the radii add up to 0.45, so the circles neither touch
    // nor share a centre, which gives distance, runout and concentricity a result other than zero.
    ring("Bore", 1, 0.5, 0.25);
    ring("Pin", 1.6, 0.7, 0.2);
    // The two lines rise by 0.01 and 0.03 over a length of 2, which puts them about 0.573 degrees
    // apart. The angle test below relies on this for its "180 -" value of more than 179 degrees.
    line("Bottom", 0, 0.01);
    line("Top", 1, 1.03);
    MakePoint("Near", 0.3, 0.2);
    MakePoint("Far", 0.9, 0.4);
    // The first entry names the tuple type, so that the others can be written in bare braces. The
    // corners are a little off a true rectangle.
    for (const auto& [corner, x, y] : {std::tuple{"SlotA", 0.1, 0.1},
                                       {"SlotB", 0.9, 0.12},
                                       {"SlotC", 0.89, 0.42},
                                       {"SlotD", 0.09, 0.4}})
        MakePoint(corner, x, y);
    // A measurement made without a teach, and so without a dialog. It is there as the source of
    // the Statistics case.
    Make(StepKind::MeasureDistance, "Gap", [](CItem& item) { item.m_arrName = {"Bore", "Pin"}; });
    for (int i = 0; i < 12; ++i) {
        // The points lie on a sphere of radius 0.5 about (1, 1, 0). The bearing goes on by 30
        // degrees from point to point while the elevation cycles through -0.75, -0.25, 0.25 and
        // 0.75 rad, so they do not fall into one plane: point 5 has bearing 2.718 and elevation
        // -0.25.
        const double around = 2 * std::numbers::pi * i / 12 + 0.1;
        const double up = (i % 4 - 1.5) * 0.5;
        Make(StepKind::Point, "Ball" + std::to_string(i), [&](CItem& item) {
            item.m_dScale = {1 + 0.5 * std::cos(up) * std::cos(around),
                             1 + 0.5 * std::cos(up) * std::sin(around), 0.5 * std::sin(up), 0};
        });
    }
}

/// `prefix`0 to `prefix`(count - 1).
std::vector<std::string> Numbered(const std::string& prefix, int count) {
    // Gives names alone and makes no steps. The tables use it while they are built, before a
    // program runs, so prefix and count have to match what the functions that make the points will
    // produce later.
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

// The count of 12 has to agree with the loop at the end of MakeMeasuredFeatures, which makes Ball0
// to Ball11.
std::vector<std::string> BallPoints() {
    return Numbered("Ball", 12);
}

/// A point step at a place in space.
std::string MakeSpacePoint(std::string name, double x, double y, double z) {
    // Make gets a copy of the name, since the function gives the name back for the caller's list
    // of sources.
    Make(StepKind::Point, name, [=](CItem& item) { item.m_dScale = {x, y, z, 0}; });
    return name;
}

/// Points on the solid of revolution about the upright axis through (1, 1), whose radius at each
/// height is `radius`: four at each height, turned a little from one height to the next.
std::vector<std::string> PointsAroundAxis(const std::string& prefix,
                                          const std::function<double(double)>& radius) {
    std::vector<std::string> names;
    // Three heights, 0, 0.5 and 1, with four points each make 12, the number that the Cone and
    // Tube cases ask of Numbered. With the cone's rule the radius grows from 0.2 over 0.25 to 0.3.
    for (int level = 0; level < 3; ++level) {
        const double z = 0.5 * level;
        for (int i = 0; i < 4; ++i) {
            const double angle = std::numbers::pi / 2 * i + 0.3 * level + 0.1;
            // The number is the length of the list so far, so it runs on across the heights: the
            // second height starts at 4 and the last point is number 11.
            names.push_back(MakeSpacePoint(prefix + std::to_string(names.size()),
                                           1 + radius(z) * std::cos(angle),
                                           1 + radius(z) * std::sin(angle), z));
        }
    }
    return names;
}

/// A circle of radius 0.3 about (1, 1, 0.2) in a plane that rises 0.1 along X.
std::vector<std::string> PointsOnTiltedCircle() {
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        // Six points 60 degrees apart, Rim0 to Rim5. Seen from above they lie at 0.3 from (1, 1);
        // the height follows X alone, so Rim0, at x = 0.294, is about 0.0294 above the centre's
        // 0.2.
        const double angle = std::numbers::pi / 3 * i + 0.2;
        const double x = 0.3 * std::cos(angle);
        names.push_back(MakeSpacePoint("Rim" + std::to_string(i), 1 + x, 1 + 0.3 * std::sin(angle),
                                       0.2 + 0.1 * x));
    }
    return names;
}

/// Four points near the line from (0.2, 0.1, 0) along (0.3, 0.2, 0.05).
std::vector<std::string> PointsAlongASpaceLine() {
    // Each point goes on by (0.3, 0.2, 0.05), and the odd ones sit 0.0002 off in Y, so that the
    // fitted line has a form error: Ray1 is at (0.5, 0.3002, 0.05).
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i)
        names.push_back(MakeSpacePoint("Ray" + std::to_string(i), 0.2 + 0.3 * i,
                                       0.1 + 0.2 * i + 0.0002 * (i % 2), 0.05 * i));
    return names;
}

/// Sources that the features every case shares do not give.
void MakeSpaceAndMathFeatures(DialogScript& dialogs) {
    // The lists of names that these functions return are dropped, as the cases name the same
    // points through Numbered.
    PointsAroundAxis("Cone", [](double z) { return 0.2 + 0.1 * z; });
    PointsAroundAxis("Tube", [](double) { return 0.3; });
    PointsOnTiltedCircle();
    PointsAlongASpaceLine();
    // Opens a dialog and answers it itself, so it has to run before the teach queues its own OK.
    AddSumSetUp(dialogs);
}

// One kind of measurement and what is picked to teach it. The order of the picks is that of the
// operator, which is why the angularity names Top before Bottom while the parallelism has them the
// other way round.
struct MeasurementCase {
    // Becomes the last part of the test's name, so it has to be unique within the table and made
    // of letters and digits.
    const char* name;
    StepKind kind;
    std::vector<std::string> picks;
    /// Taught on the features in space and the Math step, which the other cases do not need.
    bool ownSources = false;
};

// Built when the test program starts, before there is an engine. The calls in it may therefore do
// no more than put names together; the steps are made later, inside the test.
const MeasurementCase kMeasurementCases[] = {
    {"Distance", StepKind::MeasureDistance, {"Bore", "Pin"}},
    {"Circle", StepKind::MeasureCircle, {"Bore"}},
    {"Position", StepKind::MeasurePosition, {"Pin"}},
    {"Angle", StepKind::MeasureAngle, {"Bottom", "Top"}},
    {"Area", StepKind::MeasureArea, {"Near", "Far", "SlotC"}},
    {"Linewidth", StepKind::MeasureLinewidth, {"Near", "Far", "SlotA", "SlotB"}},
    {"Circularity", StepKind::MeasureCircularity, {"Bore"}},
    {"Straightness", StepKind::MeasureStraightness, {"Top"}},
    {"Flatness", StepKind::MeasureFlatness, BallPoints()},
    {"Concentricity", StepKind::MeasureConcentricity, {"Bore", "Pin"}},
    {"Parallelism", StepKind::MeasureParallelism, {"Bottom", "Top"}},
    {"Perpendicularity", StepKind::MeasurePerpendicularity, {"Bottom", "Top"}},
    {"Angularity", StepKind::MeasureAngularity, {"Top", "Bottom"}},
    {"Height", StepKind::MeasureHeight, {"Near", "Far"}},
    {"Ellipse", StepKind::MeasureEllipse, BallPoints()},
    {"Slot", StepKind::MeasureSlot, {"SlotA", "SlotB", "SlotC", "SlotD"}},
    {"CircularRunout", StepKind::MeasureCircularRunout, {"Bore", "Pin"}},
    {"Statistics", StepKind::MeasureStatistics, {"Gap"}},
    {"Sphere", StepKind::MeasureSphere, BallPoints()},
    {"Length", StepKind::MeasureLength, {"Near", "Far", "SlotA"}},
    {"Count", StepKind::Count, {}},
    {"Point", StepKind::MeasurePoint, {"Far"}},
    {"Line", StepKind::MeasureLine, {"Bottom"}},
    {"Plane", StepKind::MeasurePlane, BallPoints()},
    {"Rgb", StepKind::MeasureRgb, {}},
    {"Custom", StepKind::MeasureCustom, {"Near", "Far", "SlotA", "SlotB"}},
    {"MeasureCount", StepKind::MeasureCount, {"Bore"}},
    {"Cone", StepKind::MeasureCone, Numbered("Cone", 12), true},
    {"Cylinder", StepKind::MeasureCylinder, Numbered("Tube", 12), true},
    {"Circle3D", StepKind::MeasureCircle3D, Numbered("Rim", 6), true},
    {"Line3D", StepKind::MeasureLine3D, Numbered("Ray", 4), true},
    {"Size", StepKind::MeasureSize, {"Sum"}, true},
};

/// Limits with more decimals than the sheet shows, so that a bare OK that stored them as shown
/// would show. What the teach took as nominal is the measured value, which a sheet that rounds
/// on the first OK would leave alone on the next. A step taught bare is toleranced as choosing
/// "+/-" on its sheet does it: the mode and the first result's type together.
void GiveAwkwardLimits(CItem& step) {
    MeasureStep measure{step};
    if (!measure.IsToleranced()) {
        // The mode and the type of the first result are set together, because a result that is not
        // of the plus/minus type would be passed over in the loop below and the step would keep no
        // limits to test.
        measure.SetToleranceMode(MeasureStep::kPlusMinus);
        if (!step.m_arrResult.empty())
            step.m_arrResult.front().m_wType = ResultType::PlusMinus;
    }
    for (CResult& result : step.m_arrResult) {
        // Results of other types have no limits of this form and are left as the teach made them.
        if (result.m_wType != ResultType::PlusMinus)
            continue;
        // Nominal and base nominal are kept equal, both moved by the same amount. As a length the
        // shift is about 0.00085 mm, small enough to vanish when the value is shown rounded.
        result.m_dNominal = result.m_dBaseNominal = result.m_dNominal + 1.0 / 30000;
        // As lengths these are about 0.00363 mm and 0.00282 mm. They differ, so a sheet that
        // stored one of them in the other's place would be noticed.
        result.m_dPlus = 1.0 / 7000;
        result.m_dMinus = 1.0 / 9000;
    }
}

// Joins the fixture with the table of measurements, so that each row becomes a test of its own,
// with its own name and its own program, and a failing kind does not hide the ones after it.
class TaughtMeasurement : public StepSetup, public testing::WithParamInterface<MeasurementCase> {};

// Each measurement taught as the operator teaches it, confirmed as the teach ends, then set up
// again through its sheet.
TEST_P(TaughtMeasurement, BareOkAndCancelLeaveItAsItWas) {
    const MeasurementCase& measurement = GetParam();
    ExpectBareOkAndCancelKeep({measurement.name,
                               [&](DialogScript& script) -> CItem& {
                                   // This runs inside the shared check, after the program has been
                                   // started, which is why the sources are made here and not
                                   // before the call.
                                   MakeMeasuredFeatures();
                                   // The points in space and the Math step are made just for the
                                   // cases that ask for them. The Math step needs a dialog and two
                                   // variables, which the others would carry along for nothing.
                                   if (measurement.ownSources)
                                       MakeSpaceAndMathFeatures(script);
                                   CItem& made = Teach(measurement.kind, measurement.picks, script);
                                   EXPECT_EQ(made.m_wKind, measurement.kind);
                                   // The limits can be given only after the teach, as it is the
                                   // teach that makes the results and takes the nominal from the
                                   // part.
                                   GiveAwkwardLimits(made);
                                   return made;
                               }},
                              {.model = 3000});
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TaughtMeasurement, testing::ValuesIn(kMeasurementCases),
                         [](const auto& info) { return std::string{info.param.name}; });

// The nominal that the teach took from the part stays on it when the operator chooses "180 -",
// on the page of each angle unit; one typed before the choice is kept as typed.
TEST_F(StepSetup, AnAngleSetUpInAnotherModeKeepsTheNominalItTookFromThePart) {
    Start({.model = 3000});
    MakeMeasuredFeatures();
    const struct {
        // The page of degrees, minutes and seconds has several fields under the name of the
        // nominal; index 0 is the one for the degrees. The text for no deviation also differs in
        // form.
        AngleUnit unit;
        NamedControl nominal;
        const char* noDeviation;
    } pages[] = {
        {AngleUnit::Degrees, {Id::Nominal}, "0.0000"},
        {AngleUnit::DegreesMinutesSeconds, {Id::Nominal, 0}, "0°0' 0\""},
    };
    for (const auto& [unit, nominal, noDeviation] : pages) {
        SCOPED_TRACE(static_cast<int>(unit));
        // Set before the dialog opens, since it decides which page the sheet shows.
        Engine().GetControl().angleUnit = unit;
        // Queued by the test itself, and Teach is told so by the `false` below; otherwise it would
        // add an OK of its own that no dialog would use.
        dialogs.Expect([&](WindowDriver& sheet) {
            sheet.Choose(TextId::Measure, 2);
            // A deviation of zero right after the choice shows that the nominal went over to the
            // new mode together with the measured value.
            EXPECT_EQ(sheet.TextOf(Id::Deviation), noDeviation);
            sheet.Ok();
        });
        CItem& angle = Teach(StepKind::MeasureAngle, {"Bottom", "Top"}, dialogs, false);
        // A reference into the step's list of results. It is read again after the second set-up,
        // which works on the same step.
        const CResult& result = angle.m_arrResult.front();
        // The lines stand about 0.573 degrees apart, so the "180 -" form gives about 179.43
        // degrees.
        EXPECT_GT(result.m_dActual, 179 * std::numbers::pi / 180);
        EXPECT_NEAR(result.m_dNominal, result.m_dActual, 1e-12);
        EXPECT_TRUE(angle.Succeeded());

        dialogs.Expect([&](WindowDriver& sheet) {
            sheet.Type(nominal, "178");
            // The value is typed first and the mode chosen after it: the choice must replace a
            // nominal that came from the part, not one that the operator has typed.
            sheet.Choose(TextId::Measure, 0);
            EXPECT_EQ(sheet.TextOf(nominal), "178");
            sheet.Ok();
        });
        SetUp(angle);
        // The degrees, with the minutes and seconds that the page of that unit kept beside them.
        EXPECT_NEAR(result.m_dNominal * 180 / std::numbers::pi, 178, 0.5);
    }
}

// A confirmed set-up records the unit it was confirmed in; no value is converted on the way.
TEST_F(StepSetup, ABareOkInMillimetresMarksAnInchStepMetricAndKeepsItsValues) {
    Start({.model = 3000});
    // Inches have to be in force before the teach, so that the step is marked as an inch step; the
    // assertion below makes sure of that starting point.
    Engine().GetControl().SetUnit(LengthUnit::Inch);
    MakeMeasuredFeatures();
    CItem& pitch = Teach(StepKind::MeasureDistance, {"Bore", "Pin"}, dialogs);
    GiveAwkwardLimits(pitch);
    ASSERT_FALSE(pitch.Has(ItemFlag::Metric));
    // Kept as a copy, since the set-up changes the flag in place and the program is replaced when
    // the file is opened.
    const CItem before = pitch;

    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    dialogs.Expect([](WindowDriver& sheet) { sheet.Ok(); });
    SetUp(pitch);
    const CItem& after = SaveAndReopen(before.m_strName);
    EXPECT_TRUE(after.Has(ItemFlag::Metric));
    // The limits were stored with more decimals than the sheet shows, so equality shows both that
    // no value was converted and that none was rounded.
    ExpectSameLimits(before, after);
}

TEST_F(StepSetup, BareOkAndCancelLeaveAnInputMeasurementAsItWas) {
    // Made by its command, then given its limits through its two sheets; the second opens even
    // when the first is cancelled.
    ExpectBareOkAndCancelKeep({"Input",
                               [](DialogScript& script) -> CItem& {
                                   const int before = Engine().GetTotal();
                                   Engine().Edit(StepKind::MeasureInput);
                                   EXPECT_EQ(Engine().GetTotal(), before + 1);
                                   // Indices start at zero, so the total from before the command
                                   // is the index of the step that the command added.
                                   CItem& input = *Engine().GetItem(before);
                                   // Two answers for the two sheets of one set-up, in the order in
                                   // which they open. The limits are typed in millimetres: 12.7 is
                                   // stored as half an inch. Both are used up by the Setup call
                                   // below, before the check queues its own two OKs.
                                   script.Expect([](WindowDriver& sheet) {
                                       sheet.Type(Id::Nominal, "12.7");
                                       sheet.Type(Id::PlusTolerance, "0.05");
                                       sheet.Ok();
                                   });
                                   script.Expect([](WindowDriver& sheet) { sheet.Ok(); });
                                   EXPECT_TRUE(Engine().GetFeature(input)->Setup(input));
                                   return input;
                               },
                               2, 2},
                              {.model = 3000});
}

// Taught on an area that the simulated laser scans over a plate with a raised pad.
TEST_F(StepSetup, BareOkAndCancelLeaveAProfileOfALaserAreaAsItWas) {
    const auto scanned = [](DialogScript& script) -> CItem& {
        // The jump places the simulated stage, but the engine reads the position with a delay. The
        // wait lets the program go on working until the engine sees the new X, so that the scan
        // starts from there.
        Stage().JumpTo({2.0_mm, -1.0_mm, 0, 0});
        EXPECT_TRUE(
            ServeUntil([] { return std::abs(Engine().GetFlyPos(kAxisX) - 2.0_mm) < 1e-6; }));
        CItem& area = AddStep(StepKind::LaserArea, "Area", [](CItem& item) {
            // The kind bits are set by hand because AddStep does not go through the kind's
            // handler.
            item.Set({KindBit::LaserArea, KindBit::Plane});
            LaserScanStep step{item};
            // Twenty points at 0.05 mm span 0.95 mm along a line, and four lines at 0.5 mm span
            // 1.5 mm across.
            step.SetSpacing(0.05_mm);
            step.SetPoints(20);
            step.SetLineSpacing(0.5_mm);
            step.SetLines(4);
        });
        // The progress window closes by itself when the scan is done. The script presses nothing
        // and just keeps the program working until the window is gone.
        script.Expect([](WindowDriver& progress) {
            EXPECT_TRUE(ServeUntil([&] { return !progress.Window().isVisible(); }));
        });
        RUN_STRUCT run;
        // The area is run before the profile is taught, because the profile is measured on the
        // points that the scan has found, and a step that has not run has none.
        EXPECT_TRUE(Engine().GetFeature(area)->Run(area, run));
        EXPECT_EQ(Engine().GetLaserLineTotal(), 4);
        CItem& profile = Teach(StepKind::MeasureProfile, {"Area"}, script);
        EXPECT_TRUE(profile.IsValid());
        // The pad stands 0.02 mm above the plate, 1.02 against 1.00, so a profile of more than
        // 0.01 mm shows that the scan really crossed it.
        EXPECT_GT(profile.m_arrResult.at(0).m_dActual, 0.01_mm) << "the pad stands out";
        GiveAwkwardLimits(profile);
        return profile;
    };
    // The last value marks the step as measured on what a run found. The scanned points are not in
    // the file, so after opening it the check takes its expected bytes from the step as it is
    // then.
    ExpectBareOkAndCancelKeep({"Profile", scanned, 1, 1, nullptr, true},
                              {.model = 3000,
                               .simulated = true,
                               .machine = "Laser=simulated\n",
                               .part = Part{}
                                           .Plate({0, 0}, 40_mm, 30_mm)
                                           .AtHeight(1.0_mm)
                                           .Plate({2.5_mm, 0}, 0.4_mm, 30_mm)
                                           .AtHeight(1.02_mm)});
}

/// Makes a Tool step of the tool laid in the image, keeping the edge points that it finds as the
/// operator asks by its Export box, and gives the step's name.
std::string TeachExportingTool() {
    CEngine& engine = App().Engine();
    // Has to be switched on before the tool step is made, because the measurements taught on the
    // tool need its edge points and not just its fitted feature.
    engine.EnableToolExport(true);
    const int before = engine.GetTotal();
    engine.Edit(StepKind::Tool, CToolFeature::kMeasure);
    EXPECT_EQ(engine.GetTotal(), before + 1);
    // The new step is taken from the active line and its name is returned, as the teach picks its
    // sources by name.
    return engine.GetItem(engine.GetActiveLine())->m_strName;
}

// Taught on the hole and the rim of a washer, each found by the Circle tool on the simulated
// camera.
TEST_F(StepSetup, BareOkAndCancelLeaveAThicknessOfTwoCircleToolsAsItWas) {
    // The disc measures 3.6 mm and the hole 1.6 mm across, so the ring between them is (3.6 - 1.6)
    // / 2 = 1.0 mm wide, which is what the thickness has to come to.
    constexpr PartPoint kWasher{3.0_mm, 2.0_mm};
    const auto found = [&](DialogScript& script) -> CItem& {
        CEngine& engine = Engine();
        AimToolAt(engine, Stage(), Camera(), ToolType::Circle, kWasher);
        // The step for the hole is made before the tool is laid over the rim, since a tool step is
        // made from the tool as it lies at that moment.
        const std::string hole = TeachExportingTool();
        // The ring laid by hand over the rim, 1.8 mm out (180 pixels of 0.01 mm).
        EXPECT_TRUE(engine.PlaceTool({engine.GetImageCenter(), ToolSize{130, 230}}));
        // The ring from 130 to 230 pixels has its middle at 180, half of the disc's 3.6 mm, so the
        // rim lies well inside the band that the tool searches.
        const std::string rim = TeachExportingTool();
        CItem& thickness = Teach(StepKind::MeasureThickness, {hole, rim}, script);
        EXPECT_TRUE(thickness.IsValid());
        EXPECT_NEAR(WidthStep{thickness}.Width(), 1.0_mm, 0.02_mm);
        GiveAwkwardLimits(thickness);
        return thickness;
    };
    ExpectBareOkAndCancelKeep({"Thickness", found, 1, 1, nullptr, true},
                              {.model = 3000,
                               .simulated = true,
                               .part = Part{}.Disc(kWasher, 3.6_mm).Hole(kWasher, 1.6_mm)});
}

// Taught on a ball that the Ball tool outlined on the simulated camera as the teach asked for it.
TEST_F(StepSetup, BareOkAndCancelLeaveAnAutoBallOfTheBallToolAsItWas) {
    constexpr PartPoint kBall{3.0_mm, 2.0_mm};
    const auto found = [&](DialogScript& script) -> CItem& {
        CEngine& engine = Engine();
        // The teach is walked through by hand and not by Teach, because here the source does not
        // exist yet: the tool is used in the middle of the teach, after the engine has asked for
        // it.
        engine.SetMode(WorkMode::Teach);
        EXPECT_EQ(engine.Teach(StepKind::MeasureAutoBall), TeachResult::Continuing);
        AimToolAt(engine, Stage(), Camera(), ToolType::Ball, kBall);
        // The ring laid by hand over the ball's edge, 0.4 mm out (40 pixels of 0.01 mm).
        EXPECT_TRUE(engine.PlaceTool({engine.GetImageCenter(), ToolSize{20, 60}}));
        // Making the tool step during the teach also picks it, which the count of one below
        // confirms. The band from 20 to 60 pixels has its middle at 40, the 0.4 mm radius of the
        // ball.
        engine.Edit(StepKind::Tool, CToolFeature::kMeasure);
        EXPECT_EQ(engine.GetTeachTotal(), 1);
        script.Expect([](WindowDriver& window) { window.Ok(); });
        // Counted after the tool step has been added, so that the one more expected below is the
        // ball alone.
        const int before = engine.GetTotal();
        EXPECT_TRUE(engine.TeachDone());
        engine.SetMode(WorkMode::Idle);
        EXPECT_EQ(engine.GetTotal(), before + 1);
        CItem& ball = *engine.GetItem(engine.GetTotal() - 1);
        EXPECT_TRUE(ball.IsValid());
        EXPECT_NEAR(ball.m_arrResult.at(0).m_dActual, 0.8_mm, 0.01_mm) << "the diameter";
        GiveAwkwardLimits(ball);
        return ball;
    };
    ExpectBareOkAndCancelKeep(
        {"AutoBall", found, 1, 1, nullptr, true},
        {.model = 3000, .simulated = true, .part = Part{}.Disc(kBall, 0.8_mm).Shaded(120)});
}

// Taught on the edge points that the Edge tool found on the simulated camera.
TEST_F(StepSetup, BareOkAndCancelLeaveACurveOfAnEdgeToolAsItWas) {
    constexpr PartPoint kEdge{3.0_mm, 2.0_mm};
    const auto found = [&](DialogScript& script) -> CItem& {
        CEngine& engine = Engine();
        AimToolAt(engine, Stage(), Camera(), ToolType::Edge, kEdge);
        // The tool step is made while the arguments are worked out, so it is in the program before
        // the teach of the curve begins.
        CItem& curve = Teach(StepKind::MeasureCurve, {TeachExportingTool()}, script);
        EXPECT_TRUE(curve.IsValid());
        // The simulated edge is straight, so the curve's first result has to come out as nothing
        // apart from rounding in the calculation.
        EXPECT_NEAR(curve.m_arrResult.at(0).m_dActual, 0, 1e-9) << "the edge lies flat";
        GiveAwkwardLimits(curve);
        return curve;
    };
    ExpectBareOkAndCancelKeep(
        {"Curve", found, 1, 1, nullptr, true},
        {.model = 3000, .simulated = true, .part = Part{}.Edge(kEdge, 90_deg)});
}

TEST_F(StepSetup, EveryMeasurementWithASetupHasABareOkCase) {
    // Kinds that are tested elsewhere than in the table of measurements: two have rows in
    // kDialogCases, the others a test of their own above. The list is kept by hand, so when such a
    // test goes, its kind has to go from here too.
    std::set<StepKind> covered{StepKind::MeasureInput,     StepKind::MeasureDetecting,
                               StepKind::CheckCount,       StepKind::MeasureProfile,
                               StepKind::MeasureThickness, StepKind::MeasureAutoBall,
                               StepKind::MeasureCurve};
    for (const MeasurementCase& measurement : kMeasurementCases)
        covered.insert(measurement.kind);
    Start({.model = 3000});
    for (const StepKind kind : KindsWithSetup(true))
        EXPECT_TRUE(covered.contains(kind)) << "no case for kind " << static_cast<int>(kind);
}

/// A circle of few points has nothing to choose, and must not count as changed by a set-up.
TEST_F(StepSetup, OffersTheSetupCommandOnlyForStepsThatHaveASetup) {
    Start({.model = 30});
    MakeCircle("Few", 3);
    MakeCircle("Many", 12);
    // Whether the command is enabled depends on the step at the active line, so the line is moved
    // before each look.
    Engine().SetActiveLine(Engine().FindItem("Few"));
    EXPECT_FALSE(IsEnabled(CommandId::SetupStep));
    Engine().SetActiveLine(Engine().FindItem("Many"));
    EXPECT_TRUE(IsEnabled(CommandId::SetupStep));
}

// A line joining two circles offers nine connections and one of a point and a circle five; a plane
// other than XY allows only the first. A circle fitted to many points takes its outlier share in
// per cent. What the operator chose is what the step keeps.
TEST_F(StepSetup, TheLineAndCircleSetUpsOfferWhatTheirSourcesAllowAndKeepTheChoice) {
    Start({.model = 350});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    // Asserted first, as the choice of a plane tried below depends on what the machine offers.
    ASSERT_TRUE(Settings().Machine().OffersPlanes());
    MakeCircle("A", 3);
    CItem& b = MakeCircle("B", 3);
    // Both circles are made about the same centre with the same radius and would have no tangent
    // to each other. Moving the second by 1 along X puts two circles of radius 0.25 clearly apart.
    b.m_dPoint[0] += 1;
    MakePoint("From", 0, 0);
    CItem& joined = Make(StepKind::Line, "Joined", [](CItem& item) {
        item.m_arrName = {"A", "B"};
    });
    dialogs.Expect([](WindowDriver& dialog) {
        const std::vector<std::string> entries = dialog.EntriesOf(TextId::Connect);
        ASSERT_EQ(entries.size(), 9u);
        EXPECT_EQ(entries.front(), "Centers");
        EXPECT_EQ(entries.back(), "Far/Near");
        dialog.Choose(TextId::Connect, "Tangent21");
        // Choosing another plane disables the connection and sets it back to the centres. The way
        // back to the first plane does not bring the earlier choice again, so the script chooses
        // the tangent a second time before it confirms.
        dialog.Choose(TextId::Plane, 1);
        EXPECT_FALSE(dialog.IsEnabled(TextId::Connect));
        EXPECT_EQ(dialog.TextOf(TextId::Connect), "Centers");
        dialog.Choose(TextId::Plane, 0);
        dialog.Choose(TextId::Connect, "Tangent21");
        dialog.Ok();
    });
    SetUp(joined);
    // Ties the entry's text to the stored contact: "Tangent21" is the left outer tangent. The step
    // is looked up by name after the set-up.
    EXPECT_EQ(LineStep{*Engine().GetItem("Joined")}.CircleContact(), Contact::OuterTangentLeft);
    EXPECT_EQ(LineStep{*Engine().GetItem("Joined")}.Plane(), ProjectionPlane::XY);

    CItem& touching = Make(StepKind::Line, "Touching", [](CItem& item) {
        item.m_arrName = {"From", "A"};
    });
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_THAT(dialog.EntriesOf(TextId::Connect),
                    testing::ElementsAre("Centers", "Nearest", "Farthest", "Tangent1", "Tangent2"));
        dialog.Choose(TextId::Connect, "Farthest");
        dialog.Ok();
    });
    SetUp(touching);
    EXPECT_EQ(LineStep{*Engine().GetItem("Touching")}.CircleContact(), Contact::Farthest);

    CItem& fitted = MakeCircle("Fitted", 12);
    // The two scripts answer the two windows in the order in which they open: first the sheet of
    // the fit, then the plane.
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.Title(), "Feature");
        EXPECT_EQ(sheet.TextOf(Id::Points), "12");
        // The radius is 0.25 inch, so the diameter is 0.5 inch, which is 12.7 mm.
        EXPECT_EQ(sheet.TextOf(EngineText::Diameter), "12.700000");
        sheet.Type(Id::Outlier, "15");
        sheet.Ok();
    });
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Plane");
        dialog.Ok();
    });
    SetUp(fitted);
    // Typed as 15 per cent and stored as the share 0.15, read here from the file opened again and
    // not from the step in memory.
    EXPECT_DOUBLE_EQ(CircleStep{SaveAndReopen("Fitted")}.OutlierFraction(), 0.15);
}

// A command that opens or imports a file lets the operator browse for it; a length is asked in the
// display unit; a command that takes nothing asks nothing.
TEST_F(StepSetup, AFormFitStepAsksForWhatItsCommandTakes) {
    Start({.model = 3000});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    const std::filesystem::path model = home / "Models" / "bracket.igs";
    using enum FormFitCommand;
    for (const auto& [command, title] : {std::pair{OpenModel, "Open Model File"},
                                         {ImportIges, "Import IGES File"},
                                         {ImportData, "Import Data File"}}) {
        SCOPED_TRACE(title);
        // The dialog's expected title also serves as the step's name, so the three steps can be
        // told apart when they are looked up.
        CItem& fit = AddStep(StepKind::FormFit, title, [command = command](CItem& item) {
            FormFitStep step{item};
            step.SetCommand(command);
            step.SetText("old.igs");
        });
        dialogs.Expect([&, title = title](WindowDriver& dialog) {
            EXPECT_EQ(dialog.Title(), title);
            EXPECT_EQ(dialog.TextOf(Id::Value), "old.igs");
            // The chooser opens from the click on the next line, so its answer is queued within
            // the script, directly before it.
            desktop.WillChoose(model);
            dialog.Click(TextId::Browse);
            // The chosen path first appears in the field and reaches the step with the OK.
            EXPECT_EQ(dialog.TextOf(Id::Value), model.string());
            dialog.Ok();
        });
        SetUp(fit);
        EXPECT_EQ(FormFitStep{*Engine().GetItem(title)}.Text(), model.string());
    }

    CItem& document = AddStep(StepKind::FormFit, "Document",
                              [](CItem& item) { FormFitStep{item}.SetCommand(NewDocument); });
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "New Document");
        EXPECT_FALSE(dialog.IsShown(TextId::Browse));
        dialog.Type(Id::Value, "Lot 12");
        dialog.Ok();
    });
    SetUp(document);
    EXPECT_EQ(FormFitStep{*Engine().GetItem("Document")}.Text(), "Lot 12");

    CItem& radius = AddStep(StepKind::FormFit, "Radius", [](CItem& item) {
        FormFitStep step{item};
        step.SetCommand(CloudProbeRadius);
        // 0.01 inch shows as 0.2540 mm, and 0.508 mm typed comes back as 0.02 inch.
        step.SetValue(0.01);
    });
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(Id::Value), "0.2540");
        dialog.Type(Id::Value, "0.508");
        dialog.Ok();
    });
    SetUp(radius);
    EXPECT_DOUBLE_EQ(FormFitStep{*Engine().GetItem("Radius")}.Value(), 0.02);

    CItem& unit = AddStep(StepKind::FormFit, "Unit",
                          [](CItem& item) { FormFitStep{item}.SetCommand(SetUnit); });
    SetUp(unit);  // no dialog is expected
}

TEST_F(StepSetup, StoresWhatTheOperatorTyped) {
    Start({.model = 3000});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CItem& turn = AddStep(StepKind::RotateFrame, "Turned");
    CItem& ball = AddStep(StepKind::GageBall, "Ball");
    CFeature& turning = *Engine().GetFeature(turn);

    dialogs.Expect([](WindowDriver& input) {
        input.Type(Id::Value, "90");
        input.Ok();
    });
    // Goes through the engine's own set-up call, which reports directly whether the set-up was
    // confirmed, and so needs neither the active line nor the modified flag.
    EXPECT_TRUE(Engine().DoSetup(SetupScope::OneStep, turning, turn));
    // Ninety degrees are stored as radians, and 12.7 mm below as 0.5 inch.
    EXPECT_DOUBLE_EQ(turn.m_dData, std::numbers::pi / 2);

    dialogs.Expect([](WindowDriver& input) {
        input.Type(Id::Value, "12.7");
        input.Choose(Id::Selection, 3);
        input.Ok();
    });
    EXPECT_TRUE(Engine().DoSetup(SetupScope::OneStep, *Engine().GetFeature(ball), ball));
    EXPECT_DOUBLE_EQ(ball.m_dData, 0.5);
    EXPECT_EQ(ball.GetState(1), 3);
}

// A step to fill, what the operator does in its one dialog, and what the step must hold
// afterwards. The filler may be left empty, as AddStep tests for that.
struct TypedCase {
    const char* name;
    StepKind kind;
    std::function<void(CItem&)> fill;
    std::function<void(WindowDriver&)> type;
    std::function<void(const CItem&)> check;
};

// Lengths are typed in millimetres and stored in inches.
const TypedCase kTypedCases[] = {
    {"CalibrateX on four points", StepKind::CalibrateX,
     [](CItem& item) {
         // The number of sources decides on the dialog: four give one field, while the eight of
         // the next row give a second one for Y. No steps of these names are added; the names
         // alone are counted.
         item.m_arrName = {"P1", "P2", "P3", "P4"};
     },
     [](WindowDriver& input) {
         EXPECT_EQ(input.Title(), "Enter actual size on X");
         EXPECT_FALSE(input.IsShown(NamedControl{Id::Value, 1}));
         input.Type(Id::Value, "12.7");
         input.Ok();
     },
     [](const CItem& item) { EXPECT_DOUBLE_EQ(CalibrationStep{item}.Nominal(), 0.5); }},
    {"CalibrateX on eight points", StepKind::CalibrateX,
     [](CItem& item) { item.m_arrName = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}; },
     [](WindowDriver& input) {
         input.Type(Id::Value, "25.4");
         // Index 1 is the second field, the size along Y. It keeps its sign: -50.8 mm is stored as
         // -2 inches, whereas a size along X has to be larger than nothing.
         input.Type(NamedControl{Id::Value, 1}, "-50.8");
         input.Ok();
     },
     [](const CItem& item) {
         EXPECT_DOUBLE_EQ(CalibrationStep{item}.Nominal(), 1.0);
         EXPECT_DOUBLE_EQ(CalibrationStep{item}.NominalY(), -2.0);
     }},
    {"CalibrateY",
     StepKind::CalibrateY,
     {},
     [](WindowDriver& input) {
         EXPECT_EQ(input.Title(), "Enter actual size on Y");
         input.Type(Id::Value, "6.35");
         input.Ok();
     },
     [](const CItem& item) { EXPECT_DOUBLE_EQ(CalibrationStep{item}.Nominal(), 0.25); }},
    {"PopResult", StepKind::PopResult, [](CItem& item) { item.m_arrName = {"Hole"}; },
     [](WindowDriver& input) {
         EXPECT_EQ(input.Title(), "Delay");
         EXPECT_EQ(input.TextOf(Id::Value), "0.0");
         // A time and not a length, so 2.5 is stored as typed although the program shows
         // millimetres.
         input.Type(Id::Value, "2.5");
         input.Ok();
     },
     [](const CItem& item) { EXPECT_DOUBLE_EQ(item.m_dData, 2.5); }},
    {"Delay",
     StepKind::Delay,
     {},
     [](WindowDriver& input) {
         EXPECT_EQ(input.Title(), "Delay (Milliseconds)");
         // Digits alone count in this field: the minus sign and the point drop out, and "15-0." is
         // stored as 150.
         input.Type(Id::Value, "15-0.");
         input.Ok();
     },
     [](const CItem& item) { EXPECT_DOUBLE_EQ(DelayStep{item}.Milliseconds(), 150); }},
    {"Prompt",
     StepKind::Prompt,
     {},
     [](WindowDriver& input) {
         EXPECT_EQ(input.Title(), "Prompt");
         input.Type(Id::Value, "Turn the part over");
         input.Ok();
     },
     [](const CItem& item) { EXPECT_EQ(PromptStep{item}.Text(), "Turn the part over"); }},
    {"SendMsg",
     StepKind::SendMsg,
     {},
     [](WindowDriver& input) {
         EXPECT_EQ(input.Title(), "Message");
         input.Type(Id::Value, "PART.DONE");
         input.Ok();
     },
     [](const CItem& item) { EXPECT_EQ(SendMsgStep{item}.Text(), "PART.DONE"); }},
    {"AddResult",
     StepKind::AddResult,
     {},
     [](WindowDriver& input) {
         EXPECT_EQ(input.Title(), "Enter Text");
         input.Type(Id::Value, "Lot 12");
         input.Ok();
     },
     [](const CItem& item) {
         EXPECT_EQ(AddResultStep{item}.Text(), "Lot 12");
         // The text goes into the title of this kind, so the field that other kinds use for theirs
         // has to stay empty.
         EXPECT_TRUE(item.m_strText.empty());
     }},
};

TEST_F(StepSetup, StoresTheTypedSimpleSettings) {
    for (const TypedCase& typed : kTypedCases) {
        SCOPED_TRACE(typed.name);
        // Each row gets a new program, so that the name Step1 is free again and nothing of the row
        // before can act on this one.
        Start({.model = 3000});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        CItem& item = AddStep(typed.kind, "Step1", typed.fill);
        dialogs.Expect(typed.type);
        EXPECT_TRUE(Engine().DoSetup(SetupScope::OneStep, *Engine().GetFeature(item), item));
        typed.check(item);
        Exit();
    }
}

TEST_F(StepSetup, ACalibrationAsksAgainUntilTheSizeIsLargerThanNothing) {
    Start({.model = 3000});
    CItem& item = AddStep(StepKind::CalibrateX, "Scale", [](CItem& step) {
        step.m_dData = 0.75;
        step.m_dA = 0.5;
    });
    // A size has to lie above a small limit, not just above zero: 0.0000000001 is refused here,
    // while 0.000001 is accepted at the end of the test.
    for (const char* tooSmall : {"0", "0.0000000001", "-3"}) {
        SCOPED_TRACE(tooSmall);
        dialogs.Expect([&](WindowDriver& input) {
            input.Type(Id::Value, tooSmall);
            input.Ok();
        });
        // The second script answers the dialog that comes up again after the refusal. It still
        // shows the refused text, so the operator can correct it.
        dialogs.Expect([&](WindowDriver& input) {
            EXPECT_EQ(input.TextOf(Id::Value), tooSmall);
            input.Cancel();
        });
        EXPECT_FALSE(Engine().DoSetup(SetupScope::OneStep, *Engine().GetFeature(item), item));
        // A refusal followed by a Cancel must leave both sizes as they were, although a value had
        // been confirmed in between.
        EXPECT_EQ(item.m_dData, 0.75);
        EXPECT_EQ(item.m_dA, 0.5);
    }
    dialogs.Expect([](WindowDriver& input) {
        input.Type(Id::Value, "0");
        input.Ok();
    });
    // The same dialog asked twice in one set-up: the first answer is refused, the second ends it,
    // and the call then counts as confirmed.
    dialogs.Expect([](WindowDriver& input) {
        input.Type(Id::Value, "0.000001");
        input.Ok();
    });
    EXPECT_TRUE(Engine().DoSetup(SetupScope::OneStep, *Engine().GetFeature(item), item));
    EXPECT_DOUBLE_EQ(item.m_dData, 0.000001);
}

TEST_F(StepSetup, AResultThatReportsAnotherStepAsksNothing) {
    Start({.model = 3000});
    CItem& item = AddStep(StepKind::AddResult, "Note", [](CItem& step) {
        // A source makes this step report another step's result, so there is no text to ask for.
        // No script is queued, and the set-up still counts as confirmed.
        step.m_arrName = {"Hole"};
        step.m_strTitle = "kept";
    });
    EXPECT_TRUE(Engine().DoSetup(SetupScope::OneStep, *Engine().GetFeature(item), item));
    EXPECT_EQ(item.m_strTitle, "kept");
}

/// Runs the step's set-up with `script` as the operator.
bool SetUpWith(CItem& item, std::function<void(WindowDriver&)> script, DialogScript& dialogs) {
    // For set-ups of one window. A set-up that opens two needs its scripts queued separately and
    // in order, as the barcode test does. The result is that of the engine's call: true for an OK,
    // false for a Cancel.
    dialogs.Expect(std::move(script));
    return App().Engine().DoSetup(SetupScope::OneStep, *App().Engine().GetFeature(item), item);
}

TEST_F(StepSetup, StoresTheTypedConditionInTheOperandsUnit) {
    Start({.model = 3000});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CItem& angle =
        AddCondition(StepKind::If, "Turn", OperandCategory::Number, ResultUnit::Angle, 0.5, 2);
    EXPECT_TRUE(SetUpWith(
        angle,
        [](WindowDriver& dialog) {
            // 0.5 rad is about 28.648 degrees, shown with the step's two decimals.
            EXPECT_EQ(dialog.TextOf(Id::Value), "28.65");
            EXPECT_EQ(dialog.EntriesOf(TextId::Comparison).size(), 5U);
            dialog.Type(Id::Value, "30");
            dialog.Choose(TextId::Comparison, 4);
            dialog.Ok();
        },
        dialogs));
    const ConditionStep turned{angle};
    // 30 x 3.1415926 / 180 gives this number; with the full value of pi the last digits would
    // differ and the comparison would fail.
    EXPECT_DOUBLE_EQ(turned.Value(), 0.5235987666666666) << "pi taken as 3.1415926";
    EXPECT_EQ(turned.GetTest(), ConditionTest::Greater);
    // The decimals come from the text typed: "12.700" below has three after its point, while "30"
    // has no point and counts as its two characters.
    EXPECT_EQ(turned.Decimals(), 2) << "a number without a point counts all its characters";

    CItem& verdict = AddCondition(StepKind::Elseif, "Verdict", OperandCategory::Measurement,
                                  ResultUnit::Length, 0, 4);
    // Operator 0 on a measurement asks for the verdict and not for a value. It replaces the 1 that
    // AddCondition sets, so that the dialog opens without its value field.
    ConditionStep{verdict}.SetOperator(0);
    EXPECT_TRUE(SetUpWith(
        verdict,
        [](WindowDriver& dialog) {
            EXPECT_FALSE(dialog.IsShown(Id::Value)) << "a test of the verdict compares no value";
            // Choosing a comparison brings the value field up, so the value can be typed only
            // after this.
            dialog.Choose(TextId::Comparison, " > ");
            ASSERT_TRUE(dialog.IsShown(Id::Value));
            dialog.Type(Id::Value, "12.700");
            dialog.Ok();
        },
        dialogs));
    const ConditionStep compared{verdict};
    EXPECT_EQ(compared.GetTest(), ConditionTest::Greater);
    EXPECT_DOUBLE_EQ(compared.Value(), 0.5);
    EXPECT_EQ(compared.Decimals(), 3);

    CItem& whole =
        AddCondition(StepKind::If, "Whole", OperandCategory::Integer, ResultUnit::Length, 2.9, 0);
    EXPECT_TRUE(SetUpWith(
        whole,
        [](WindowDriver& dialog) {
            // The stored 2.9 is shown without its fraction. The 3 typed over it is kept as 3
            // although the condition has a length as its unit and millimetres are shown.
            EXPECT_EQ(dialog.TextOf(Id::Value), "2");
            dialog.Type(Id::Value, "3");
            dialog.Ok();
        },
        dialogs));
    EXPECT_DOUBLE_EQ(ConditionStep{whole}.Value(), 3) << "stored as typed, in no unit";
}

// Set up through their dialogs, a Math step computes the typed formula and an If takes its
// branch by the typed comparison, run after run.
TEST_F(StepSetup, AMathAndAnIfRunAsTheirDialogsSetThem) {
    Start({.model = 3000});
    CVariableArray& variables = Engine().GetVariables();
    variables.AddInt("i1", 0);
    variables.AddInt("i2", 3);
    variables.AddInt("i3", 0);
    // The steps are added in the order in which they run: Gauge computes i1, Check tests it,
    // Inside counts up i3 when the branch is taken, and End closes the branch.
    CItem& gauge = AddMathStep("Gauge", "i1 = 0", ResultUnit::Length);
    CItem& check = AddStep(StepKind::If, "Check", [](CItem& item) {
        item.m_arrName = {"Gauge"};
        ConditionStep condition{item};
        condition.SetCategory(OperandCategory::Integer);
        condition.SetOperator(0);
    });
    CItem& inside = AddMathStep("Inside", "i3 = i3 + 1", ResultUnit::Length);
    AddStep(StepKind::Endif, "End");

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(Id::Formula, "i1 = i2 + 4");
        dialog.Ok();
    });
    EXPECT_TRUE(SetUp(gauge));
    // A bare OK is enough for this step. It makes the step's kind follow the integer on the left
    // of its formula, which AddMathStep does not do.
    dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
    EXPECT_TRUE(SetUp(inside));
    // Sets the comparison through the dialog, runs the program and returns i3: 1 when the branch
    // was taken, 0 when it was passed over.
    const auto runWith = [&](const char* comparison, const char* value) {
        dialogs.Expect([=](WindowDriver& dialog) {
            dialog.Choose(TextId::Comparison, comparison);
            dialog.Type(Id::Value, value);
            dialog.Ok();
        });
        EXPECT_TRUE(SetUp(check));
        // Put back before each run, or the count of the earlier runs would be added to this one.
        variables.ChangeInt("i3", 0);
        EXPECT_TRUE(RunProgram());
        EXPECT_EQ(Engine().GetMode(), WorkMode::Idle) << Engine().GetRunLine();
        // Starts at -1, a value that the program cannot produce, so a variable that could not be
        // read is not taken for a branch that was not run.
        int inside = -1;
        EXPECT_TRUE(variables.GetInt("i3", inside));
        return inside;
    };
    // With i2 at 3 the formula i1 = i2 + 4 gives 7, so the values 6 and 7 test both sides of the
    // limit.
    EXPECT_EQ(runWith(" > ", "6"), 1) << "7 > 6";
    int computed = 0;
    EXPECT_TRUE(variables.GetInt("i1", computed));
    EXPECT_EQ(computed, 7);
    EXPECT_EQ(MathStep{gauge}.Value(), 7);
    EXPECT_EQ(runWith(" > ", "7"), 0) << "7 > 7";
    EXPECT_EQ(runWith(" >= ", "7"), 1);
    EXPECT_EQ(runWith(" < ", "7"), 0);
}

// A Math step files its results with the engine, so a condition on it takes the unit that its
// dialog chose; in millimetres a number of no unit is compared as typed, not as a length.
TEST_F(StepSetup, AnIfAndAnElseifOnAMathStepTakeTheNumberAsTyped) {
    Start({.model = 3000});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CVariableArray& variables = Engine().GetVariables();
    variables.AddInt("i1", 0);
    variables.AddInt("i2", 3);
    const auto setMath = [&](CItem& math, const char* formula) {
        dialogs.Expect([=](WindowDriver& dialog) {
            // This dialog has no visible OK. Its Close button confirms, so the click on Close at
            // the end of the script stores the formula.
            EXPECT_FALSE(dialog.IsShown(TextId::Ok)) << "the Math dialog closes with Close";
            dialog.Type(Id::Formula, formula);
            dialog.Choose(TextId::Unit, 4);
            dialog.Click(TextId::Close);
        });
        EXPECT_TRUE(SetUp(math));
        EXPECT_EQ(static_cast<int>(MathStep{math}.ValueType()), 4) << "None";
    };
    // Teaches a condition on the first step of the program. The script is queued here, so Teach is
    // told not to add its own OK.
    const auto teachOn = [&](StepKind kind, const char* comparison, const char* value) -> CItem& {
        dialogs.Expect([=](WindowDriver& dialog) {
            dialog.Choose(TextId::Comparison, comparison);
            dialog.Type(Id::Value, value);
            dialog.Ok();
        });
        return Teach(kind, {Engine().GetItem(0)->m_strName}, dialogs, false);
    };

    CItem& gauge = AddMathStep("Gauge", "i1 = 0", ResultUnit::Length);
    setMath(gauge, "i1 = i2 + 4");
    teachOn(StepKind::If, " > ", "100");
    CItem& otherwise = teachOn(StepKind::Elseif, " > ", "7");
    EXPECT_DOUBLE_EQ(ConditionStep{*Engine().GetItem(1)}.Value(), 100);
    // Taken as a length in millimetres, 7 would have been stored as about 0.2756.
    EXPECT_DOUBLE_EQ(ConditionStep{otherwise}.Value(), 7) << "not 7 mm";
    EXPECT_TRUE(SetUpWith(
        otherwise,
        [](WindowDriver& dialog) {
            EXPECT_EQ(dialog.TextOf(Id::Value), "7.0") << "a typed 7 has one digit";
            dialog.Ok();
        },
        dialogs));
    EXPECT_DOUBLE_EQ(ConditionStep{otherwise}.Value(), 7);
}

TEST_F(StepSetup, AWhileOnAMathStepLoopsUntilTheTypedNumber) {
    Start({.model = 3000});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CVariableArray& variables = Engine().GetVariables();
    variables.AddInt("i1", 0);
    // The While closes the loop that the Do opens, so the Math step runs once before the first
    // comparison.
    AddStep(StepKind::Do, "Again");
    CItem& count = AddMathStep("Count", "i1 = i1 + 1", ResultUnit::Length);
    dialogs.Expect([](WindowDriver& dialog) {
        // The unit has to be set to none before the While is taught on this step, because the
        // condition takes its unit from the operand. Otherwise the typed 6 would be read as
        // millimetres.
        dialog.Choose(TextId::Unit, 4);
        dialog.Ok();
    });
    EXPECT_TRUE(SetUp(count));
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Choose(TextId::Comparison, " < ");
        dialog.Type(Id::Value, "6");
        dialog.Ok();
    });
    CItem& loop = Teach(StepKind::While, {"Count"}, dialogs, false);
    EXPECT_DOUBLE_EQ(ConditionStep{loop}.Value(), 6);
    // i1 goes from 1 to 5 while the comparison holds and the loop goes back; at 6 it fails and the
    // program ends.
    ASSERT_TRUE(RunProgram());
    int passes = 0;
    EXPECT_TRUE(variables.GetInt("i1", passes));
    EXPECT_EQ(passes, 6) << "1 to 5 are below 6";
}

TEST_F(StepSetup, StoresTheTypedLoop) {
    Start({.model = 3000});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CItem& item =
        AddStep(StepKind::While, "Repeat", [](CItem& item) { WhileStep{item}.SetCount(4); });
    EXPECT_TRUE(SetUpWith(
        item,
        [](WindowDriver& dialog) {
            EXPECT_FALSE(dialog.IsEnabled(Id::NameColumn)) << "the file is of a file loop";
            EXPECT_FALSE(dialog.IsEnabled(Id::Column));
            // Typed while the loop is still a counted one: after the click on the pattern below,
            // this field is disabled. The 0 is raised to 1 when it is stored.
            dialog.Type(Id::LoopNumber, "0");
            dialog.Type("OffsetXField", "2.54");
            dialog.Click(Id::Pattern);
            EXPECT_FALSE(dialog.IsEnabled(Id::LoopNumber));
            EXPECT_TRUE(dialog.IsEnabled(Id::Column));
            EXPECT_FALSE(dialog.IsEnabled(Id::Size)) << "a grid has no wafer size";
            dialog.Type(Id::Column, "6");
            dialog.Type(Id::Row, "2");
            dialog.SetChecked(Id::ChangeLoopAtRun);
            dialog.Screenshot("setup_while_pattern");
            dialog.Ok();
        },
        dialogs));
    const WhileStep loop{item};
    EXPECT_EQ(loop.Type(), LoopType::Pattern);
    EXPECT_EQ(loop.Count(), 1) << "a loop runs at least once";
    // 2.54 mm typed as the offset is 0.1 inch.
    EXPECT_DOUBLE_EQ(loop.Step()[0], 0.1);
    EXPECT_EQ(loop.Columns(), 6);
    EXPECT_EQ(loop.Rows(), 2);
    EXPECT_TRUE(loop.AsksAtRun());
}

// A counted loop asks for its count again at the start of a run only when it is marked to change
// at run; the count typed there is the one the loop keeps.
TEST_F(StepSetup, ALoopAsksAtTheRunOnlyWhenMarkedToChangeAtRun) {
    Start({.model = 3000});
    AddStep(StepKind::Do, "Again");
    CItem& loop =
        AddStep(StepKind::While, "Repeat", [](CItem& item) { WhileStep{item}.SetCount(1); });
    EXPECT_TRUE(SetUpWith(
        loop,
        [](WindowDriver& dialog) {
            dialog.Type(Id::LoopNumber, "3");
            dialog.Ok();
        },
        dialogs));
    // No answer is queued here, so a run that asked for the count would meet a dialog that nobody
    // expects.
    ASSERT_TRUE(RunProgram()) << "without a question";

    EXPECT_TRUE(SetUpWith(
        loop,
        [](WindowDriver& dialog) {
            dialog.SetChecked(Id::ChangeLoopAtRun);
            dialog.Ok();
        },
        dialogs));
    // Counts the questions, as a run that did not ask would otherwise be noticed just by the count
    // at the end.
    int asked = 0;
    dialogs.Expect([&](WindowDriver& dialog) {
        ++asked;
        // The field starts with the count that the set-up stored. What is typed during the run
        // goes back into the step, which holds 2 afterwards.
        EXPECT_EQ(dialog.TextOf(Id::LoopNumber), "3");
        dialog.Type(Id::LoopNumber, "2");
        dialog.Ok();
    });
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(WhileStep{*Engine().GetItem("Repeat")}.Count(), 2);
}

TEST_F(StepSetup, StoresTheTypedTextsAndKeepsHiddenRoutes) {
    Start({.model = 3000});
    CItem& comment = AddStep(StepKind::Comment, "Note", [](CItem& item) {
        item.m_wLight[0] = 0x0003;  // clipboard and serial port
    });
    EXPECT_TRUE(SetUpWith(
        comment,
        [](WindowDriver& dialog) {
            EXPECT_TRUE(dialog.IsChecked(Id::Clipboard));
            // The route to the serial port is set in the step but has no visible box, so the
            // operator cannot see or change it. The OK has to keep it while it clears the
            // clipboard and adds the printer.
            EXPECT_FALSE(dialog.IsShown(Id::Comport));
            dialog.Type(Id::Value, "Batch 12");
            dialog.SetChecked(Id::Clipboard, false);
            dialog.SetChecked(Id::Print);
            dialog.SetChecked(Id::ChangeCommentAtRun);
            dialog.Ok();
        },
        dialogs));
    const TextStep note{comment};
    EXPECT_EQ(note.Text(), "Batch 12");
    EXPECT_FALSE(note.Routes(TextRoute::Clipboard));
    EXPECT_TRUE(note.Routes(TextRoute::SerialPort)) << "its box is never shown";
    EXPECT_TRUE(note.Routes(TextRoute::Printer));
    EXPECT_TRUE(note.AsksAtRun());

    CItem& ask = AddStep(StepKind::GetCommand, "Ask", [](CItem& item) {
        PartnerCommandStep{item}.SetTimeoutMilliseconds(2500.7);
    });
    EXPECT_TRUE(SetUpWith(
        ask,
        [](WindowDriver& dialog) {
            // The fraction of 2500.7 is not shown. In the next lines a timeout of -1 is typed and
            // stored with its sign.
            EXPECT_EQ(dialog.TextOf(Id::Timeout), "2500");
            dialog.Type(Id::Command, "[Measure]");
            dialog.Type(Id::Timeout, "-1");
            dialog.Ok();
        },
        dialogs));
    EXPECT_EQ(PartnerCommandStep{ask}.Text(), "[Measure]");
    EXPECT_EQ(PartnerCommandStep{ask}.TimeoutMilliseconds(), -1);

    CItem& tell = AddStep(StepKind::SendCommand, "Tell");
    // The same dialog serves for sending, with the timeout hidden. An empty command can be
    // confirmed.
    EXPECT_TRUE(SetUpWith(
        tell,
        [](WindowDriver& dialog) {
            EXPECT_FALSE(dialog.IsShown(Id::Timeout));
            dialog.Screenshot("setup_send_command");
            dialog.Ok();
        },
        dialogs));
}

TEST_F(StepSetup, StoresTheChosenLineWithItsName) {
    Start({.model = 3000, .simulated = true});
    CItem& lamp = AddStep(StepKind::OutPort, "Lamp");
    EXPECT_TRUE(SetUpWith(
        lamp,
        [](WindowDriver& dialog) {
            const auto lines = dialog.EntriesOf(Id::Channel);
            ASSERT_GE(lines.size(), 3U);
            EXPECT_EQ(lines[2].substr(lines[2].size() - 1), "2");
            EXPECT_FALSE(dialog.IsShown(Id::Timeout));
            dialog.Choose(Id::Channel, 2);
            dialog.Click(EngineText::On);
            dialog.Ok();
        },
        dialogs));
    EXPECT_EQ(PortStep{lamp}.Line(), 2);
    EXPECT_TRUE(PortStep{lamp}.On());
    EXPECT_EQ(PortStep{lamp}.LineName(), "OUT2");

    CItem& door = AddStep(StepKind::InPort, "Door");
    EXPECT_TRUE(SetUpWith(
        door,
        [](WindowDriver& dialog) {
            dialog.Choose(Id::Channel, 1);
            dialog.Type(Id::Timeout, "1500");
            dialog.Screenshot("setup_in_port");
            dialog.Ok();
        },
        dialogs));
    EXPECT_EQ(PortStep{door}.LineName(), "IN1");
    EXPECT_EQ(PortStep{door}.TimeoutMilliseconds(), 1500);
}

TEST_F(StepSetup, AGotoOffersTheLabelsAndShowsTheListAsItWasAfterward) {
    Start({.model = 3000});
    AddStep(StepKind::Label, "Here");
    // A section between the two labels must not be offered: the list below has two entries.
    AddStep(StepKind::Section, "Sub");
    AddStep(StepKind::Label, "There");
    CItem& jump = AddStep(StepKind::Goto, "Jump", [](CItem& item) { item.m_strText = "There"; });
    // A reference to the engine's own setting, so that the script can watch it while the dialog is
    // open. It has to be off during the dialog and back to its former value afterwards, whichever
    // that was and however the dialog was closed.
    bool& detail = Engine().GetControl().lineDetail;
    for (const bool shown : {true, false}) {
        detail = shown;
        dialogs.Expect([&](WindowDriver& dialog) {
            EXPECT_FALSE(detail) << "the list is plain while the dialog is open";
            const auto labels = dialog.EntriesOf(Id::Selection);
            ASSERT_EQ(labels.size(), 2U);
            EXPECT_THAT(labels[0], testing::HasSubstr("Here"));
            EXPECT_THAT(dialog.TextOf(Id::Selection), testing::HasSubstr("There"));
            dialog.Cancel();
        });
        EXPECT_FALSE(SetUp(jump));
        EXPECT_EQ(detail, shown);
        EXPECT_EQ(JumpStep{jump}.Target(), "There");
    }

    detail = true;
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Choose(Id::Selection, 0);
        dialog.Ok();
    });
    EXPECT_TRUE(SetUp(jump));
    EXPECT_TRUE(detail);
    EXPECT_EQ(JumpStep{jump}.Target(), "Here");
}

TEST_F(StepSetup, AGotoWithNoLabelToChooseIsConfirmedAndKeepsItsTarget) {
    Start({.model = 3000});
    AddStep(StepKind::Section, "Sub");
    CItem& jump = AddStep(StepKind::Goto, "Jump", [](CItem& item) { item.m_strText = "There"; });
    // With no label in the program the list is empty and nothing is chosen. The OK still counts,
    // and the target must not be emptied by it.
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_THAT(dialog.EntriesOf(Id::Selection), testing::IsEmpty());
        dialog.Ok();
    });
    EXPECT_TRUE(SetUp(jump));
    EXPECT_EQ(JumpStep{jump}.Target(), "There");
}

TEST_F(StepSetup, ABarcodeSetUpKeepsAConfirmedTitleWhenTheCodeIsCancelled) {
    Start({.model = 3000});
    CItem& code = AddStep(StepKind::ReadBarcode, "Code", [](CItem& item) {
        item.m_strTitle = "Serial";
        item.m_strText = "A100";
    });
    dialogs.Expect([](WindowDriver& input) {
        EXPECT_EQ(input.Title(), "Barcode Title");
        EXPECT_EQ(input.TextOf(Id::Value), "Serial");
        input.Type(Id::Value, "Lot");
        input.Ok();
    });
    // The second window bears the title just entered in the first. Cancelling it makes the whole
    // set-up report false, yet the title from the first window is already stored.
    dialogs.Expect([](WindowDriver& input) {
        EXPECT_EQ(input.Title(), "Lot");
        input.Cancel();
    });
    EXPECT_FALSE(SetUp(code));
    EXPECT_EQ(ReadingStep{code}.Title(), "Lot");
    EXPECT_EQ(ReadingStep{code}.Read(), "A100");

    // The first window is confirmed as it stands; a pointer to the member function can serve as
    // the script, because the driver is its one argument.
    dialogs.Expect(&WindowDriver::Ok);
    dialogs.Expect([](WindowDriver& input) {
        input.Type(Id::Value, "B7");
        input.Ok();
    });
    EXPECT_TRUE(SetUp(code));
    EXPECT_EQ(ReadingStep{code}.Read(), "B7");
}

// What the dialog set is what the opened program shows again and what its run switches.
TEST_F(StepSetup, AnOutPortSetUpThroughItsDialogSwitchesItsLineWhenTheOpenedProgramRuns) {
    Start({.model = 3000, .simulated = true});
    AddStep(StepKind::OutPort, "Lamp");
    EXPECT_TRUE(SetUpWith(
        *Engine().GetItem("Lamp"),
        [](WindowDriver& dialog) {
            dialog.Choose(Id::Channel, "OUT3");
            dialog.Click(EngineText::On);
            dialog.Ok();
        },
        dialogs));
    // Everything after this acts on the reopened program, whose step this reference names.
    const CItem& opened = SaveAndReopen("Lamp");
    EXPECT_FALSE(SetUpWith(
        *Engine().GetItem("Lamp"),
        [](WindowDriver& dialog) {
            EXPECT_EQ(dialog.TextOf(Id::Channel), "OUT3");
            EXPECT_TRUE(dialog.IsChecked(EngineText::On));
            dialog.Choose(Id::Channel, "OUT1");
            dialog.Cancel();
        },
        dialogs));
    EXPECT_EQ(PortStep{opened}.Line(), 3);
    ASSERT_FALSE(Stage().DigitalOutput(3));
    ASSERT_TRUE(RunProgram());
    EXPECT_TRUE(Stage().DigitalOutput(3));
    EXPECT_FALSE(Stage().DigitalOutput(1));
}

// A card of three ports all set to output has 24 lines, more than the step's 4-bit channel holds.
TEST_F(StepSetup, OffersOnlyTheChannelsThatAStepCanHold) {
    Start();
    CDigitalIO& card = Engine().GetDigitalIO();
    for (int entry = 0; entry < 10; ++entry)
        card.SetIODir(entry, 1);
    // Called after the directions have been set, and before the outputs are counted and the dialog
    // lists them.
    card.Generate();
    ASSERT_EQ(Engine().GetIOOutputCount(), 24);
    CItem& last = AddStep(StepKind::OutPort, "Last");
    std::vector<std::string> offered;
    const auto chooseTheLast = [&offered](WindowDriver& dialog) {
        offered = dialog.EntriesOf(Id::Channel);
        dialog.Choose(Id::Channel, static_cast<int>(offered.size()) - 1);
        dialog.Ok();
    };
    EXPECT_TRUE(SetUpWith(last, chooseTheLast, dialogs));
    // Four bits hold the numbers 0 to 15, so 16 of the 24 lines are offered, and the last one, 15,
    // has to survive being stored.
    ASSERT_EQ(offered.size(), 16U);
    EXPECT_TRUE(offered.back().ends_with("15")) << offered.back();
    EXPECT_EQ(PortStep{last}.Line(), 15);
}

TEST_F(StepSetup, BuildsCommandLinesFromTheEnginesCommands) {
    Start({.model = 3000});
    CItem& script = AddStep(StepKind::Command, "Script");
    EXPECT_TRUE(SetUpWith(
        script,
        [](WindowDriver& dialog) {
            // The choice of the object decides which methods are listed, and the method decides
            // whether a parameter can be given: End takes none, ReadMemMapFlag does.
            dialog.Choose(EngineText::Command, "Program");
            dialog.Choose(Id::Method, "End");
            EXPECT_FALSE(dialog.IsEnabled(Id::Parameter));
            dialog.Click("AddCall");
            dialog.Choose(Id::Method, "ReadMemMapFlag");
            EXPECT_TRUE(dialog.IsEnabled(Id::Parameter));
            EXPECT_EQ(dialog.TextOf(Id::Parameter), "ShareIn");
            // A name in this field puts the result of the call into that variable, which gives the
            // line "flag = Program.ReadMemMapFlag(ShareIn)". The same field names the variable of
            // the declaration further down.
            dialog.Type(TextId::Set, "flag");
            dialog.Click("AddCall");
            dialog.Type(TextId::Set, "n");
            dialog.Choose(Id::Type, "Integer");
            dialog.Click("AddDeclaration");
            dialog.Screenshot("setup_command");
            dialog.Ok();
        },
        dialogs));
    EXPECT_EQ(CommandStep{script}.Text(),
              "Program.End()\r\nflag = Program.ReadMemMapFlag(ShareIn)\r\nDIM n As Integer");

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(Id::Command, "anything");
        dialog.Cancel();
    });
    EXPECT_FALSE(Engine().DoSetup(SetupScope::OneStep, *Engine().GetFeature(script), script));
    // After the Cancel the text still has the three lines added before, one for each button
    // pressed.
    EXPECT_EQ(CommandStep{script}.Lines().size(), 3U);
}

TEST_F(StepSetup, CreatesAndDeletesVariablesAtOnce) {
    Start({.model = 3000});
    // The label takes up a name. Typing DIST1 and COUNT below is refused with a message each time,
    // so names are compared without regard to case, and with steps as well as with variables.
    AddStep(StepKind::Label, "Dist1");
    CVariableArray& variables = Engine().GetVariables();
    variables.AddInt("count", 0);
    ASSERT_TRUE(IsEnabled(CommandId::CreateVariable));
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_FALSE(dialog.IsEnabled("CreateDouble")) << "no name typed yet";
        EXPECT_FALSE(dialog.IsEnabled("DeleteInteger")) << "nothing selected";
        dialog.Type(Id::NameColumn, "d1");
        dialog.Click("CreateDouble");
        EXPECT_EQ(dialog.EntriesOf("Double"), std::vector<std::string>{"d1"});
        dialog.Type(Id::NameColumn, "DIST1");
        dialog.Click("CreateInteger");
        dialog.Type(Id::NameColumn, "COUNT");
        dialog.Click("CreatePoint");
        // A variable has to be selected before its delete button does anything; at the start of
        // the script that button is disabled.
        dialog.Choose("Integer", 0);
        dialog.Click("DeleteInteger");
        dialog.Screenshot("create_variable");
        dialog.Click(TextId::Close);
    });
    Command(CommandId::CreateVariable);
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre("Variable name has been defined",
                                                             "Variable name has been defined"));
    EXPECT_EQ(variables.LookUp("d1"), VariableKind::Double) << "kept although the dialog closed";
    EXPECT_EQ(variables.LookUp("count"), VariableKind::None);
    EXPECT_EQ(variables.GetPointCount(), 0);
}

TEST_F(StepSetup, RefusesAFormulaThatDoesNotSuitItsLeftSide) {
    Start({.model = 3000});
    CVariableArray& variables = Engine().GetVariables();
    variables.AddInt("i1", 0);
    variables.AddInt("i2", 5);
    variables.AddDouble("d1", 0);
    variables.AddDouble("d2", 2);
    variables.AddBool("b1", 0);
    CItem& item = AddMathStep("Calc", "d1 = d2 + 1", ResultUnit::Area);
    // A bare OK first, to see that the formula, the result and the unit come through unchanged.
    EXPECT_TRUE(SetUpWith(
        item,
        [](WindowDriver& dialog) {
            dialog.Screenshot("setup_math");
            dialog.Ok();
        },
        dialogs));
    EXPECT_EQ(MathStep{item}.Assignment(), "d1 = d2 + 1");
    EXPECT_TRUE(MathStep{item}.MakesResult());
    EXPECT_EQ(MathStep{item}.ValueType(), ResultUnit::Area);

    EXPECT_TRUE(SetUpWith(
        item,
        [](WindowDriver& dialog) {
            dialog.Type(Id::Formula, "x");
            EXPECT_FALSE(dialog.IsEnabled("AssignOperator")) << "no variable on the left";
            EXPECT_TRUE(dialog.IsEnabled("AssignInteger"));
            EXPECT_TRUE(dialog.IsEnabled("AssignDouble"));
            dialog.Type(Id::Formula, "i1 = ");
            EXPECT_TRUE(dialog.IsEnabled("AssignOperator"));
            EXPECT_FALSE(dialog.IsEnabled("AssignDouble")) << "an integer takes integers";
            dialog.Choose("Integer", "i2");
            dialog.Click("AssignInteger");
            dialog.Choose(Id::Operator, " & ");
            dialog.Click("AssignOperator");
            dialog.TypeMore(Id::Formula, "3");
            EXPECT_EQ(dialog.TextOf(Id::Formula), "i1 = i2 & 3");
            // This OK is refused with a message, because the formula does not suit an integer, and
            // the dialog stays open. The script goes on in the same window with a formula that is
            // accepted.
            dialog.Ok();
            dialog.Type(Id::Formula, "i1 = i2 + 3");
            dialog.Choose(TextId::Unit, 4);
            dialog.SetChecked(Id::OutputDouble, false);
            dialog.Ok();
        },
        dialogs));
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre("Invalid assignment"));
    const MathStep math{item};
    EXPECT_EQ(math.Assignment(), "i1 = i2 + 3");
    // The kind follows the left side of the formula: it was Double for d1, becomes Integer for i1
    // and is Double again once d1 is back.
    EXPECT_EQ(math.Kind(), VariableKind::Integer);
    EXPECT_FALSE(math.MakesResult());
    EXPECT_EQ(item.GetState(2), 4) << "no unit";

    EXPECT_TRUE(SetUpWith(
        item,
        [](WindowDriver& dialog) {
            // The bracket is left open on purpose of the check: a formula with a function is
            // stored as typed.
            dialog.Type(Id::Formula, "d1 = SQRT(d2");
            dialog.Ok();
        },
        dialogs))
        << "a function is not checked";
    EXPECT_EQ(MathStep{item}.Kind(), VariableKind::Double);

    EXPECT_FALSE(SetUpWith(
        item,
        [](WindowDriver& dialog) {
            dialog.Type(Id::Formula, "b1 = i1 + 3");
            dialog.Ok();
            // The refused formula leaves the window open, so the Cancel is needed to end the
            // set-up. The step then keeps the last formula that was accepted.
            dialog.Cancel();
        },
        dialogs));
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre("Invalid assignment"));
    EXPECT_EQ(MathStep{item}.Assignment(), "d1 = SQRT(d2");
}

TEST_F(StepSetup, AnInitVariableStepAsksForTheValuesWhenItRuns) {
    Start({.model = 3000});
    Engine().GetVariables().AddInt("count", 1);
    AddStep(StepKind::InitVariable, "Values");
    bool asked = false;
    dialogs.Expect([&asked](WindowDriver& dialog) {
        asked = true;
        EXPECT_EQ(dialog.TextOf("Value1"), "1");
        dialog.Type("Value1", "7");
        dialog.Ok();
    });
    // The dialog comes up in the middle of the run, and the run goes on after its OK. The flag
    // shows that the step really asked.
    ASSERT_TRUE(RunProgram());
    EXPECT_TRUE(asked);
    int value = 0;
    Engine().GetVariables().GetInt("count", value);
    EXPECT_EQ(value, 7);
}

TEST_F(StepSetup, SetsTheFirstFiveNumbersIntegersFirst) {
    Start({.model = 3000});
    CVariableArray& variables = Engine().GetVariables();
    variables.AddDouble("half", 2.5);
    // Six integers and a double that was added before them. The dialog has five fields, so it
    // shows a to e and neither f nor the double.
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        variables.AddInt(name, 1);
    CItem& item = AddStep(StepKind::InitVariable, "Values");
    EXPECT_TRUE(SetUpWith(
        item,
        [](WindowDriver& dialog) {
            EXPECT_TRUE(dialog.IsShown("Value5"));
            EXPECT_EQ(dialog.TextOf("Value1"), "1");
            dialog.Type("Value2", "42");
            // Text that is not a number is taken as 0 and not refused, so c loses its former 1.
            dialog.Type("Value3", "many");
            dialog.Ok();
        },
        dialogs));
    int value = -1;
    variables.GetInt("b", value);
    EXPECT_EQ(value, 42);
    variables.GetInt("c", value);
    EXPECT_EQ(value, 0) << "text that is no number";

    // With the integers gone, the two doubles fill the first two fields and the third is hidden.
    variables.Clear();
    variables.AddDouble("half", 2.5);
    variables.AddDouble("third", 1.0 / 3.0);
    EXPECT_TRUE(SetUpWith(
        item,
        [](WindowDriver& dialog) {
            EXPECT_EQ(dialog.TextOf("Value1"), "2.500000");
            EXPECT_FALSE(dialog.IsShown("Value3"));
            dialog.Screenshot("init_variables");
            dialog.Ok();
        },
        dialogs));
    double third = 0;
    variables.GetDouble("third", third);
    // The field shows 1/3 with six decimals. The comparison is exact, so the OK must not have
    // stored the shown text.
    EXPECT_EQ(third, 1.0 / 3.0) << "a value left as shown is not rounded";
}

// Declared here and defined with the tests of the measurement sheet further down, because the DDE
// test needs a measurement for its list of data.
CItem& AddMeasurement(std::string name);

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
    // Reads the file as raw bytes, without any change of line ends. A file that cannot be opened
    // gives an empty list, which no comparison with real contents would match.
    std::ifstream in{file, std::ios::binary};
    return {std::istreambuf_iterator<char>{in}, {}};
}

TEST_F(StepSetup, RemembersTheConversationsForTheNextDdeStep) {
    Start({.model = 3000});
    AddMeasurement("D1");
    const auto memory = Installation::Current().SettingsFolder() / "ddecomm.pst";
    // Makes sure that the file found later was written by this set-up.
    ASSERT_FALSE(std::filesystem::exists(memory));
    CItem& first = AddStep(StepKind::DdeCommand, "Dde1");
    EXPECT_TRUE(SetUpWith(
        first,
        [](WindowDriver& dialog) {
            EXPECT_EQ(dialog.TextOf(Id::Join), "None");
            EXPECT_EQ(dialog.TextOf(Id::Command), "Initiate");
            EXPECT_FALSE(dialog.IsEnabled(Id::Item));
            EXPECT_FALSE(dialog.IsEnabled(Id::Data));
            dialog.Type(Id::Service, "S");
            dialog.Type(Id::Topic, "T");
            dialog.Ok();
        },
        dialogs));
    // Version, join, operation, service, topic, item, then the three remembered lists.
    const std::vector<std::uint8_t> written{1,   0, 0, 0, 0, 0,   0, 0, 0, 0,   1, 'S', 1,
                                            'T', 0, 1, 0, 1, 'S', 1, 0, 1, 'T', 0, 0};
    EXPECT_EQ(Bytes(memory), written);
    EXPECT_EQ(DdeCommandStep{first}.Parts().topic, "T");

    CItem& second = AddStep(StepKind::DdeCommand, "Dde2");
    EXPECT_TRUE(SetUpWith(
        second,
        [](WindowDriver& dialog) {
            EXPECT_EQ(dialog.TextOf(Id::Service), "S") << "the last confirmed service";
            // The one measurement in the program gives two entries for the data, "$D1" and "#D1".
            EXPECT_EQ(dialog.EntriesOf(Id::Data), (std::vector<std::string>{"$D1", "#D1"}));
            dialog.Choose(Id::Command, "Poke");
            // Spaces and another letter case make no new service: the list opened next still has
            // the single entry "S".
            dialog.Type(Id::Service, " s ");
            dialog.Type(Id::Item, "R1C1");
            dialog.Choose(Id::Data, "#D1");
            dialog.Screenshot("setup_dde_command");
            dialog.Ok();
        },
        dialogs));
    const DdeCommandStep poke{second};
    EXPECT_EQ(poke.Operation(), DdeOperation::Poke);
    EXPECT_EQ(poke.Parts().item, "R1C1");
    EXPECT_EQ(poke.Data(), "#D1");

    const std::vector<std::uint8_t> before = Bytes(memory);
    // Clearing the lists asks for confirmation. The answer is queued before the dialog opens, as
    // the question comes up from within its script.
    desktop.WillAnswer(Answer::Yes);
    EXPECT_FALSE(SetUpWith(
        second,
        [](WindowDriver& dialog) {
            EXPECT_EQ(dialog.EntriesOf(Id::Service), std::vector<std::string>{"S"})
                << "remembered once whatever the letter case";
            dialog.Click(Id::Clear);
            EXPECT_TRUE(dialog.EntriesOf(Id::Service).empty());
            dialog.Cancel();
        },
        dialogs));
    // The cleared lists were written nowhere, because the dialog was cancelled: the file on disk
    // is the same, byte for byte.
    EXPECT_EQ(Bytes(memory), before);
}

// Earlier versions kept the conversations beside the part programs.
TEST_F(StepSetup, TheConversationsKeptBesideTheProgramsMoveOnceToTheSettings) {
    Start({.model = 3000});
    const auto earlier = App().Document().GetProgramFolder() / "ddecomm.pst";
    const std::vector<std::uint8_t> kept{1,   0, 0, 0, 0, 0,   0, 0, 0, 0,   1, 'S', 1,
                                         'T', 0, 1, 0, 1, 'S', 1, 0, 1, 'T', 0, 0};
    {
        // The inner block closes the stream, so that the bytes are on disk before the dialog looks
        // for the file.
        std::ofstream out{earlier, std::ios::binary};
        out.write(reinterpret_cast<const char*>(kept.data()), std::ssize(kept));
    }
    CItem& step = AddStep(StepKind::DdeCommand, "Dde1");
    EXPECT_FALSE(SetUpWith(
        step,
        [](WindowDriver& dialog) {
            EXPECT_EQ(dialog.TextOf(Id::Service), "S");
            dialog.Cancel();
        },
        dialogs));
    // The file is moved when the dialog reads it, so even a Cancel leaves it in its new place with
    // the same contents, and none in the old one.
    EXPECT_FALSE(std::filesystem::exists(earlier));
    EXPECT_EQ(Bytes(Installation::Current().SettingsFolder() / "ddecomm.pst"), kept);
}

// A Pattern Load that cuts its pattern from another step's picture saves it in the format named.
TEST_F(StepSetup, APatternCutFromAStepIsSavedInAnyPictureFormat) {
    Start({.model = 3000});
    CItem& load = AddPatternStep(StepKind::PatternLoad, "Model");
    // A source makes the set-up cut the pattern from that step's picture. The chooser is then
    // asked for a file to save to and not for one to open.
    load.m_arrName = {"Hole"};
    desktop.WillChoose("/parts/model.bmp");
    EXPECT_TRUE(Engine().DoSetup(SetupScope::OneStep, *Engine().GetFeature(load), load));
    EXPECT_EQ(desktop.LastPurpose(), FileRequest::Purpose::Save);
    for (const char* format : {"*.bmp", "*.jpg", "*.tif", "*.png", "*.pcx"})
        EXPECT_NE(desktop.LastFilter().find(format), std::string::npos) << format;
    EXPECT_EQ(PatternStep{load}.File(), "/parts/model.bmp");
}

TEST_F(StepSetup, StoresLaserAndMotionSettingsInInches) {
    Start({.model = 3000});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CItem& speeds = AddStep(StepKind::SetMotion, "Speeds", [](CItem& item) {
        // Stored in inches, so the 1.0 shows as 25.40.
        item.m_dPoint = {1.0, 0.5, 0.25, 0};
    });
    EXPECT_TRUE(SetUpWith(
        speeds,
        [](WindowDriver& dialog) {
            EXPECT_EQ(dialog.TextOf("SpeedX"), "25.40");
            dialog.Type("SpeedX", "50.8");
            dialog.Type("AccelerationZ", "2.54");
            dialog.Screenshot("setup_set_motion");
            dialog.Ok();
        },
        dialogs));
    EXPECT_DOUBLE_EQ(speeds.m_dPoint[0], 2.0);
    // Speed Y was not edited and has to be exactly what it was, which is why it is compared
    // without allowance for rounding.
    EXPECT_EQ(speeds.m_dPoint[1], 0.5);
    EXPECT_DOUBLE_EQ(speeds.m_dScale[2], 0.1);

    CItem& line = AddStep(StepKind::LaserLine, "Line", [](CItem& item) { item.m_dB = 12.9; });
    EXPECT_TRUE(SetUpWith(
        line,
        [](WindowDriver& dialog) {
            EXPECT_EQ(dialog.TextOf(Id::SampleNumber), "12");
            dialog.Type(Id::Direction, "90.0");
            dialog.Type(Id::SampleInterval, "0.254");
            dialog.Choose(Id::ReferencePoint, 1);
            dialog.Screenshot("setup_laser_line");
            dialog.Ok();
        },
        dialogs));
    EXPECT_DOUBLE_EQ(line.m_dA, std::numbers::pi / 2);
    // Shown as "12" and not touched by the script, so the 12.9 stays.
    EXPECT_EQ(line.m_dB, 12.9) << "a count left as shown";
    EXPECT_DOUBLE_EQ(line.m_dC, 0.01);
    EXPECT_EQ(line.m_wGroup, 1);

    // With two sources the direction follows from them. The dialog asks for the number of samples
    // alone, and the stored direction of 0.7 is kept unseen.
    CItem& along = AddStep(StepKind::LaserLine, "Along", [](CItem& item) {
        item.m_arrName = {"Speeds", "Line"};
        item.m_dA = 0.7;
    });
    EXPECT_TRUE(SetUpWith(
        along,
        [](WindowDriver& dialog) {
            EXPECT_FALSE(dialog.IsShown(Id::Direction)) << "only the number of samples is asked";
            dialog.Type(Id::Value, "25");
            dialog.Ok();
        },
        dialogs));
    EXPECT_EQ(along.m_dB, 25);
    EXPECT_EQ(along.m_dA, 0.7);

    CItem& laser = AddStep(StepKind::LaserSetting, "Laser");
    EXPECT_TRUE(SetUpWith(
        laser,
        [](WindowDriver& dialog) {
            dialog.Choose(Id::PointType, 1);
            dialog.Click(Id::Scan);
            dialog.Type(Id::Power, "70000");
            dialog.Type(Id::Delay, "250");
            dialog.Type(Id::ModifyZOffset, "-1.27");
            dialog.Screenshot("setup_laser_setting");
            dialog.Ok();
        },
        dialogs));
    EXPECT_EQ(laser.GetState(0), 1);
    EXPECT_EQ(laser.GetState(1), 1);
    // The value is held at the largest number that sixteen bits can take. Had it been cut to its
    // lower bits, 70000 would have become 4464.
    EXPECT_EQ(laser.m_wLight[1], 65535) << "kept to sixteen bits";
    EXPECT_EQ(laser.m_wLight[3], 250);
    EXPECT_DOUBLE_EQ(laser.m_dData, -0.05);
}

TEST_F(StepSetup, MakesTheChosenLensCurrent) {
    Start({.model = 3000});
    OpticsSettings& optics = App().Settings().optics;
    // The lenses are kept in the program's settings, each with a name and its two pixel sizes; the
    // step holds just the index.
    optics.lenses[0] = {"Low", 0.001, 0.002};
    optics.lenses[4] = {"High", 0.0001, 0.0002};
    CItem& item = AddStep(StepKind::SetCalibration, "Lens",
                          [](CItem& item) { SetCalibrationStep{item}.SetLens(4); });
    EXPECT_TRUE(SetUpWith(
        item,
        [](WindowDriver& dialog) {
            EXPECT_EQ(dialog.TextOf(Id::NameColumn), "High");
            dialog.Choose(Id::Selection, 0);
            EXPECT_EQ(dialog.TextOf(Id::NameColumn), "Low");
            EXPECT_EQ(dialog.TextOf("LensPixelY"), "0.002000");
            dialog.Screenshot("setup_set_calibration");
            dialog.Ok();
        },
        dialogs));
    const SetCalibrationStep lens{item};
    EXPECT_EQ(lens.Lens(), 0);
    // The label counts from one, so lens 0 is "Cal1".
    EXPECT_EQ(lens.Label(), "Cal1");
    // Confirming does more than store the index: the engine's pixel sizes and the current lens in
    // the settings change at once, without a run.
    EXPECT_EQ(Engine().GetControl().pixelX, 0.001);
    EXPECT_EQ(Engine().GetControl().pixelY, 0.002);
    EXPECT_EQ(optics.curLens, 0);
}

TEST_F(StepSetup, OffersWhatTheShowingAndReadingStepsUse) {
    Start({.model = 3000});
    CItem& blink = AddStep(StepKind::Imaging, "Blink", [](CItem& item) {
        ImagingStep step{item};
        step.SetShowType(1);
        step.SetTimesAndDensity(1, 0.5, 3.7);
    });
    EXPECT_TRUE(SetUpWith(
        blink,
        [](WindowDriver& dialog) {
            EXPECT_EQ(dialog.TextOf(Id::Density), "3");
            // What can be edited depends on the type shown: density and path are disabled for type
            // 1 and the blink time is enabled. Choosing type 0 further down makes the density
            // available, so it has to come before the typing.
            EXPECT_FALSE(dialog.IsEnabled(Id::Density));
            EXPECT_FALSE(dialog.IsEnabled(Id::Path));
            EXPECT_TRUE(dialog.IsEnabled(Id::BlinkTime));
            dialog.Choose(Id::Type, 0);
            dialog.Type(Id::Density, "-4");
            dialog.Click(Id::FromBitmapFile);
            dialog.Type(Id::Path, "part.png");
            dialog.Screenshot("setup_imaging");
            dialog.Ok();
        },
        dialogs));
    const ImagingStep overlay{blink};
    EXPECT_EQ(overlay.ShowType(), 0);
    EXPECT_TRUE(overlay.FromFile());
    EXPECT_EQ(overlay.File(), "part.png");
    EXPECT_EQ(overlay.Density(), -4.0);
    EXPECT_EQ(overlay.BlinkSeconds(), 0.5);

    // 7 matches none of the three rotations. No button is checked then, and a bare OK must not
    // turn the value into one of them.
    CItem& read = AddStep(StepKind::Ocr, "Read", [](CItem& item) { item.m_wGroup = 7; });
    EXPECT_TRUE(SetUpWith(
        read,
        [](WindowDriver& dialog) {
            EXPECT_FALSE(dialog.IsChecked("90") || dialog.IsChecked("180") ||
                         dialog.IsChecked("270"));
            dialog.Ok();
        },
        dialogs));
    EXPECT_EQ(read.m_wGroup, 7) << "no rotation was chosen";
    EXPECT_TRUE(SetUpWith(
        read,
        [](WindowDriver& dialog) {
            dialog.Type(Id::Match, "A1B2");
            dialog.Click("270");
            dialog.Screenshot("setup_ocr");
            dialog.Ok();
        },
        dialogs));
    EXPECT_EQ(ReadingStep{read}.Rotation(), OcrRotation::By270);
    EXPECT_EQ(ReadingStep{read}.Title(), "A1B2");
}

TEST_F(StepSetup, StoresThePictureSeriesAndTheCaptureMatrix) {
    Start({.model = 3000});
    CItem& series = AddStep(StepKind::StoreImage, "Series");
    EXPECT_TRUE(SetUpWith(
        series,
        [](WindowDriver& dialog) {
            EXPECT_EQ(dialog.TextOf("Reading1Value"), "0.000");
            dialog.SetChecked(Id::TimeStamps);
            dialog.SetChecked(Id::SaveImages);
            dialog.Click(Id::Gram);
            dialog.Type(TextId::Number, "5");
            dialog.Screenshot("setup_store_image");
            dialog.Ok();
        },
        dialogs));
    const StoreImageStep stored{series};
    // The two boxes stand for one bit each, and together they give 9. When both are cleared below,
    // no bit is left.
    EXPECT_EQ(stored.OptionBits(), 9);
    EXPECT_EQ(stored.Frames(), 5);
    EXPECT_TRUE(stored.InGrams());
    EXPECT_TRUE(SetUpWith(
        series,
        [](WindowDriver& dialog) {
            dialog.SetChecked(Id::TimeStamps, false);
            dialog.SetChecked(Id::SaveImages, false);
            dialog.Ok();
        },
        dialogs));
    EXPECT_EQ(StoreImageStep{series}.OptionBits(), 0);

    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CItem& matrix = AddStep(StepKind::Capture, "Matrix",
                            [](CItem& item) { CaptureStep{item}.SetFrameName("Nowhere"); });
    EXPECT_TRUE(SetUpWith(
        matrix,
        [](WindowDriver& dialog) {
            // The step names a frame that the program does not have. The dialog shows MCS in its
            // place, but as the operator chooses nothing there, the stored name stays.
            EXPECT_EQ(dialog.TextOf(Id::FrameName), "MCS") << "a frame that is not there";
            dialog.Choose(Id::Format, "TIFF");
            dialog.Choose(Id::Sharp, 0);
            dialog.Type(Id::Column, "35");
            dialog.Type("ColumnSpace", "2.54");
            dialog.Type("X", "25.4");
            dialog.SetChecked(Id::Tilt);
            dialog.Screenshot("setup_capture");
            dialog.Ok();
        },
        dialogs));
    const CaptureStep capture{matrix};
    // State 0 takes the entry of the format list and state 1 the first entry of the list chosen
    // after it.
    EXPECT_EQ(matrix.GetState(0), 1);
    EXPECT_EQ(matrix.GetState(1), 0);
    EXPECT_EQ(capture.Columns(), 35);
    // 2.54 mm between the columns is 0.1 inch, and an offset of 25.4 mm is 1 inch.
    EXPECT_DOUBLE_EQ(capture.ColumnSpacing(), 0.1);
    EXPECT_DOUBLE_EQ(capture.Offset().x, 1.0);
    EXPECT_TRUE(capture.Tilted());
    EXPECT_EQ(capture.FrameName(), "Nowhere") << "the frame was not chosen";
}

// The two weights are read live, in the unit chosen, from the volts of the analogue inputs.
TEST_F(StepSetup, TheStoreImageDialogShowsTheReadingsInTheChosenUnit) {
    Start({.model = 3000, .simulated = true});
    // The readings are the volts times this factor: 0.5 gives 500 and 0.25 gives 250 grams. In
    // pounds, at 453.592 grams each, that is 1.102 and 0.551.
    Engine().GetControl().adConversionValue = 1000;
    Stage().SetAnalogInput(0, 0.5);
    Stage().SetAnalogInput(1, 0.25);
    CItem& series = AddStep(StepKind::StoreImage, "Weighed");
    EXPECT_FALSE(SetUpWith(
        series,
        [](WindowDriver& dialog) {
            dialog.Click(Id::Gram);
            // The display follows the inputs in its own time, so the test lets the program work
            // until the text appears and does not read it once.
            EXPECT_TRUE(ServeUntil([&] { return dialog.TextOf("Reading1Value") == "500.000"; }))
                << dialog.TextOf("Reading1Value");
            EXPECT_EQ(dialog.TextOf("Reading2Value"), "250.000");
            dialog.Click(Id::Pound);
            EXPECT_TRUE(ServeUntil([&] { return dialog.TextOf("Reading1Value") == "1.102"; }))
                << dialog.TextOf("Reading1Value");
            EXPECT_EQ(dialog.TextOf("Reading2Value"), "0.551");
            dialog.Cancel();
        },
        dialogs));
}

// A Capture step set up through its dialog takes its grid of pictures, named and spaced as
// typed, when the program runs.
TEST_F(StepSetup, ACaptureRunsTheGridItsDialogSet) {
    Start({.model = 3000, .simulated = true});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CItem& grid = AddStep(StepKind::Capture, "Grid", [](CItem& item) {
        CaptureStep step{item};
        step.SetPrefix("Image");
        step.SetGrid(1, 1);
    });
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(Id::Prefix, "Board");
        dialog.Choose(Id::Format, "BMP");
        dialog.Choose(Id::SaveImages, 0);
        // In inches the grid starts at (0.05, 0), goes on by 0.1 from column to column and by
        // -0.05 from row to row.
        dialog.Type("X", "1.27");
        dialog.Type("Y", "0");
        dialog.Type(Id::Column, "3");
        dialog.Type("ColumnSpace", "2.54");
        dialog.Type(Id::Row, "2");
        dialog.Type("RowSpace", "-1.27");
        dialog.Ok();
    });
    ASSERT_TRUE(SetUp(grid));
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);

    std::set<std::string> saved;
    for (const auto& entry : std::filesystem::recursive_directory_iterator{home.Path()}) {
        if (entry.path().filename().string().starts_with("Board"))
            saved.insert(entry.path().filename().string());
    }
    EXPECT_THAT(saved, testing::ElementsAre("Board_D001_I001.bmp", "Board_D001_I002.bmp",
                                            "Board_D001_I003.bmp", "Board_D002_I001.bmp",
                                            "Board_D002_I002.bmp", "Board_D002_I003.bmp"));
    // The last picture: the third column and the second row, from 1.27 mm along X.
    EXPECT_NEAR(Engine().GetFlyPos(0), 0.05 + 2 * 0.1, 1e-4);
    // Two rows at -1.27 mm apart leave the stage one spacing below the start, at -0.05 inch.
    EXPECT_NEAR(Engine().GetFlyPos(1), -0.05, 1e-4);
}

TEST_F(StepSetup, StoresTheCountStepsAnalysisSettings) {
    Start({.model = 3000});
    CItem& holes = AddStep(StepKind::Count, "Holes", [](CItem& item) {
        CountStep step{item};
        step.SetThresholds(40, 180);
        step.SetSizes(7, 7000);
        step.SetDropsAt(ImageSide::Left, true);
    });
    // Set directly, because the choice to fail on a find is made on the same sheet; the last check
    // makes sure that storing the settings does not disturb this flag.
    holes.m_dwFlag.Set(ItemFlag::Valid, true);
    EXPECT_TRUE(SetUpWith(
        holes,
        [](WindowDriver& sheet) {
            EXPECT_EQ(sheet.TextOf(Id::LowThreshold), "40");
            EXPECT_EQ(sheet.TextOf(Id::MaxBinSize), "7000");
            EXPECT_TRUE(sheet.IsChecked(Id::Left));
            EXPECT_TRUE(sheet.IsShown(Id::FailOnFound));
            EXPECT_FALSE(sheet.IsShown(Id::KeepProcessedImage));
            sheet.Type(Id::HighThreshold, "250");
            // An emptied field is stored as 0 and does not leave the former 7 in place.
            sheet.Type(Id::MinBinSize, "");
            sheet.Choose(Id::CheckBackground, 1);
            sheet.Choose(Id::Filter, 2);
            sheet.SetChecked(Id::Left, false);
            sheet.SetChecked(Id::Bottom);
            sheet.SetChecked(Id::FailOnFound);
            sheet.Screenshot("setup_count");
            sheet.Ok();
        },
        dialogs));
    const CountStep step{holes};
    EXPECT_EQ(step.LowThreshold(), 40);
    EXPECT_EQ(step.HighThreshold(), 250);
    EXPECT_EQ(step.MinimumSize(), 0) << "an empty text";
    EXPECT_EQ(step.MaximumSize(), 7000);
    EXPECT_EQ(step.BackgroundCheck(), 1);
    EXPECT_EQ(step.Filter(), 2);
    EXPECT_FALSE(step.DropsAt(ImageSide::Left));
    EXPECT_TRUE(step.DropsAt(ImageSide::Bottom));
    EXPECT_TRUE(step.FailsOnFound());
    EXPECT_TRUE(holes.m_dwFlag.Has(ItemFlag::Valid)) << "the step's other flags stay";
}

TEST_F(StepSetup, StoresTheDetectingStepsSettingsAsTyped) {
    Start({.model = 3000});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CItem& spots = AddStep(StepKind::MeasureDetecting, "Spots", [](CItem& item) {
        DetectingStep{item}.SetThresholds(12.8, 200, 0);
        DetectingStep{item}.SetKeep(0.1, 0);
    });
    EXPECT_TRUE(SetUpWith(
        spots,
        [](WindowDriver& sheet) {
            // The sheet's pages are counted through the window itself, as the driver deals with
            // fields and not with pages.
            const auto* pages = sheet.Window().findChild<QTabWidget*>();
            ASSERT_TRUE(pages);
            EXPECT_EQ(pages->count(), 2) << "the settings and the objects";
            EXPECT_EQ(sheet.TextOf(Id::LowThreshold), "12");
            // The size to keep is a length: 0.1 inch shows as 2.54 mm, and the 5.08 typed below is
            // stored as 0.2.
            EXPECT_EQ(sheet.TextOf("KeepSize"), "2.540000");
            EXPECT_TRUE(sheet.IsShown(Id::FailOnFound));
            EXPECT_FALSE(sheet.IsShown(Id::KeepProcessedImage));
            sheet.Type(Id::HighThreshold, "180.5");
            sheet.Type(Id::RedGreen, "40");
            sheet.Choose(Id::ThresholdType, 1);
            sheet.Type("KeepSize", "5.08");
            sheet.SetChecked(Id::LocalThreshold);
            sheet.SetChecked(Id::FailOnFound);
            sheet.Screenshot("setup_detecting");
            sheet.Ok();
        },
        dialogs));
    const DetectingStep step{spots};
    // Although its neighbour was edited in the same sheet, the threshold shown as "12" keeps its
    // fraction.
    EXPECT_EQ(step.LowThreshold(), 12.8) << "not edited";
    EXPECT_EQ(step.HighThreshold(), 180.5);
    EXPECT_EQ(step.ColourLimit(0), 40);
    EXPECT_EQ(step.ColourLimit(1), 0);
    EXPECT_EQ(step.ThresholdType(), 1);
    EXPECT_DOUBLE_EQ(step.KeepSize(), 0.2);
    EXPECT_TRUE(step.LocalThreshold());
    EXPECT_FALSE(step.Keeps());
    EXPECT_TRUE(step.FailsOnFound());
}

TEST_F(StepSetup, ChecksCountsInTheRangesThatTheNumberOpens) {
    Start({.model = 3000});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CItem& sizes = AddStep(StepKind::CheckCount, "Sizes", [](CItem& item) {
        item.m_arrName = {"Spots"};
        // The results are the rows of the sheet, and row 1 goes with Range1, Allow1, Review1 and
        // Found1.
        item.m_arrResult.resize(10);
        item.m_arrResult[1].m_dActual = 3;
    });
    EXPECT_TRUE(SetUpWith(
        sizes,
        [](WindowDriver& sheet) {
            EXPECT_EQ(sheet.TextOf(EngineText::Count), "Spots");
            EXPECT_TRUE(sheet.IsEnabled("Limit"));
            EXPECT_FALSE(sheet.IsEnabled("Range1"));
            // With three ranges the single limit is closed, and the fields of ranges 1 to 3 are
            // opened. They can be typed into only after this choice.
            sheet.Choose(TextId::Number, "3");
            EXPECT_FALSE(sheet.IsEnabled("Limit"));
            EXPECT_TRUE(sheet.IsEnabled("Range2"));
            EXPECT_TRUE(sheet.IsEnabled("Range3"));
            EXPECT_FALSE(sheet.IsEnabled("Range4"));
            EXPECT_EQ(sheet.TextOf("Found1"), "3");
            sheet.Type("Range1", "0.254");
            sheet.Type("Allow1", "2");
            sheet.SetChecked("Review1");
            sheet.Choose("Keep", 1);
            sheet.Screenshot("setup_check_count");
            sheet.Ok();
        },
        dialogs));
    const CheckCountStep step{sizes};
    EXPECT_EQ(step.Ranges(), 3);
    EXPECT_TRUE(step.KeepsFailedOnly());
    // The range is a length, 0.254 mm or 0.01 inch, whereas the allowed number next to it is a
    // plain count and is stored as 2.
    EXPECT_DOUBLE_EQ(sizes.m_arrResult[1].m_dNominal, 0.01);
    EXPECT_EQ(sizes.m_arrResult[1].m_dPlus, 2);
    EXPECT_NE(sizes.m_arrResult[1].m_wOutput.word, 0);
    EXPECT_EQ(sizes.m_arrResult[1].m_dActual, 3) << "what was found is only shown";
}

TEST_F(StepSetup, AsksNothingOfKindsWithoutADialogNorWhileOffline) {
    Start({.model = 3000});
    CItem& trace = AddStep(StepKind::Trace, "Trace1");
    // No answers are queued in this test. Both calls have to return true without opening a window:
    // the first because the kind has no dialog, the second because the engine is offline.
    EXPECT_TRUE(Engine().DoSetup(SetupScope::OneStep, *Engine().GetFeature(trace), trace));

    CItem& turn = AddStep(StepKind::RotateFrame, "Turned");
    Engine().EnableOffline(true);
    EXPECT_TRUE(Engine().DoSetup(SetupScope::OneStep, *Engine().GetFeature(turn), turn));
}

TEST(SetupRows, PickTheBasicThenTheSelectionRoutine) {
    constexpr SetupRoutine full = [](CEngine&, CFeature&, CItem&) { return true; };
    constexpr SetupRoutine basic = [](CEngine&, CFeature&, CItem&) { return true; };
    constexpr SetupRoutine selected = [](CEngine&, CFeature&, CItem&) { return false; };
    // The row holds a routine for one step, a shorter one and one for a selection, in this order.
    // Lambdas without captures convert to plain function pointers, so the routine that was picked
    // can be told by comparing pointers.
    const SetupRow position{StepKind::MeasurePosition, full, basic, selected};
    EXPECT_EQ(ChooseRoutine(position, SetupScope::OneStep, false), full);
    // For a selection the last argument decides between the two special routines: false gives the
    // one for selections, true the basic one.
    EXPECT_EQ(ChooseRoutine(position, SetupScope::SelectedSteps, false), selected);
    EXPECT_EQ(ChooseRoutine(position, SetupScope::SelectedSteps, true), basic);
    // A row that has just the full routine falls back on it, even for a selection.
    EXPECT_EQ(ChooseRoutine({StepKind::Rotate, full}, SetupScope::SelectedSteps, true), full);
}

/// Keeps no settings of its own, so that only the frame of the edit acts.
class PlainPage : public CTolerancePage {
public:
    // The base class brings the member that the name field is bound to. The three overrides are
    // empty, so a change found after an OK comes from the edit's frame and not from the page.
    PlainPage() { SetLayout(Form{Field(Id::Name, m_name)}); }
    void Load() override {}
    void StoreSettings() override {}
    void StoreRow(int) override {}
};

CItem& AddMeasurement(std::string name) {
    return AddStep(StepKind::MeasureDistance, std::move(name), [](CItem& item) {
        CResult result;
        // Reads the name that AddStep has given the item before it calls this filler.
        result.m_strName = item.m_strName;
        result.m_strTitle = "Distance";
        // Factor and offset have more decimals than the two digits set for the result, so rounding
        // them as shown would be noticed. The step gets the same result twice, which makes a
        // change to one of them visible too.
        result.m_dFactor = 1.00025;
        result.m_dOffset = 0.000123456;
        result.SetDigit(2);
        item.m_arrResult = {result, result};
    });
}

TEST_F(StepSetup, BareOkKeepsScaleAndOffsetExact) {
    Start({.model = 3000});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CItem& distance = AddMeasurement("Dist1");
    const CItem before = distance;
    PlainPage page;
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Screenshot("measurement_sheet");
        sheet.Ok();
    });
    EXPECT_TRUE(EditMeasurement(Engine(), *Engine().GetFeature(distance), distance, page));
    // Compares the whole list of results and not just the two numbers, so digits, names and titles
    // must have stayed as well.
    EXPECT_EQ(distance.m_arrResult, before.m_arrResult);
}

// A typed name renames the step and its results wherever the current line is; a name that another
// step has is refused, and both keep their names.
TEST_F(StepSetup, RenamesTheEditedStepWhereverTheCurrentLineIs) {
    Start({.model = 3000});
    AddMeasurement("Dist1");
    CItem& edited = AddMeasurement("Dist2");
    // The current line is set to the other step on purpose of the test: a rename that went by the
    // current line would hit Dist1.
    Engine().SetActiveLine(0);
    // The second round types the name of the other step. It is refused, the edit is still
    // confirmed, and the step keeps the "Width" that the first round gave it.
    for (const auto& [typed, named] : {std::pair{"Width", "Width"}, {"Dist1", "Width"}}) {
        SCOPED_TRACE(typed);
        PlainPage page;
        dialogs.Expect([typed](WindowDriver& sheet) {
            sheet.Type(Id::Name, typed);
            sheet.Ok();
        });
        EXPECT_TRUE(EditMeasurement(Engine(), *Engine().GetFeature(edited), edited, page));
        EXPECT_EQ(Engine().GetItem(0)->m_strName, "Dist1");
        EXPECT_EQ(Engine().GetItem(1)->m_strName, named);
        for (const CResult& result : Engine().GetItem(1)->m_arrResult)
            EXPECT_EQ(result.m_strName, named);
        EXPECT_EQ(Engine().GetActiveLine(), 0);
    }
}

TEST_F(StepSetup, TheGroupSheetChangesThePositionGroupAtOnce) {
    Start({.model = 3000});
    ASSERT_TRUE(Engine().InitPosObjGroup(2, 8));
    for (const float x : {0.5F, 1.25F, 2.0F})
        Engine().AddPosObjGroupItem(2, CPosObj{.x = x});
    CItem& group =
        AddStep(StepKind::Group, "Holes", [](CItem& item) { GroupStep{item}.SetGroup(2); });
    EXPECT_FALSE(SetUpWith(
        group,
        [](WindowDriver& sheet) {
            sheet.Choose("Positions", 1);
            // The positions are counted from zero, so entry 1 is the one at 1.25.
            EXPECT_EQ(sheet.TextOf("X"), "1.2500");
            sheet.Click(TextId::Delete);
            EXPECT_THAT(sheet.EntriesOf("Positions"), testing::ElementsAre("0", "1"));
            EXPECT_EQ(sheet.TextOf("X"), "2.0000") << "the next position takes the number";
            sheet.Cancel();
        },
        dialogs));
    // The set-up reported false, yet the position is gone: the sheet works on the engine's group
    // itself. The one at 2.0 has moved up to index 1.
    ASSERT_EQ(Engine().GetPosObjGroupSize(2), 2) << "Cancel takes no deletion back";
    EXPECT_EQ(Engine().GetPosObjGroupItem(2, 0)->x, 0.5F);
    EXPECT_EQ(Engine().GetPosObjGroupItem(2, 1)->x, 2.0F);
}

TEST_F(StepSetup, MoveToTakesTheStageToAPositionAndLeavesTheRotaryAxis) {
    Start({.model = 3000, .simulated = true, .stage = {.axes = 4}});
    // The simulated stage and the engine each have their own number of axes; both have to be four
    // for the rotary axis to take part.
    Engine().GetControl().axes = 4;
    ASSERT_TRUE(Engine().InitPosObjGroup(2, 8));
    Engine().AddPosObjGroupItem(2, CPosObj{.x = 0.5F, .y = -0.25F, .z = 0.125F});
    // Starts away from the target on X, Y and Z and with the rotary axis at 0.75, which the move
    // has to leave alone.
    Stage().JumpTo({1.0, 1.0, 0.0, 0.75});
    CItem& group =
        AddStep(StepKind::Group, "Holes", [](CItem& item) { GroupStep{item}.SetGroup(2); });
    SetUpWith(
        group,
        [](WindowDriver& sheet) {
            sheet.Choose("Positions", 0);
            sheet.Click(Id::Move);
            sheet.Cancel();
        },
        dialogs);
    // The move may go by the move thread, which the page does not wait for.
    EXPECT_TRUE(ServeUntil([] {
        // Position and end of the move are both asked for, since the axis could pass through the
        // target, or the move could still be waiting to start.
        return std::abs(Stage().TruePosition()[kAxisX] - 0.5) < 1e-6 && Stage().WaitMoveDone();
    }));
    const StagePosition at = Stage().TruePosition();
    EXPECT_NEAR(at[kAxisX], 0.5, 1e-6);
    EXPECT_NEAR(at[kAxisY], -0.25, 1e-6);
    EXPECT_NEAR(at[kAxisZ], 0.125, 1e-6);
    EXPECT_NEAR(at[kAxisR], 0.75, 1e-6) << "a stored position has no rotary value";
}

// Modify puts the stage's place into the chosen position at once, on the machine and in the frame
// in force; the page shows it in the installation's unit.
TEST_F(StepSetup, ModifyReplacesAPositionByWhereTheStageStands) {
    Start({.model = 3000, .simulated = true});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    ASSERT_TRUE(Engine().InitPosObjGroup(2, 8));
    for (const float x : {1.0F, 2.0F})
        Engine().AddPosObjGroupItem(2, CPosObj{.x = x});
    // Jumps the stage and waits until the main window's X has caught up, because Modify takes the
    // place that the program knows. Only X is watched, so the places used have to differ in X.
    const auto standAt = [](const StagePosition& at) {
        Stage().JumpTo(at);
        return ServeUntil(
            [&] { return std::abs(App().MainFrame().GetAxisPos(kAxisX) - at[kAxisX]) < 1e-9; });
    };
    // The program's base frame is anchored where its first step is taught.
    ASSERT_TRUE(standAt({0.2, 0.1, 0.0, 0.0}));
    CItem& group =
        AddStep(StepKind::Group, "Holes", [](CItem& item) { GroupStep{item}.SetGroup(2); });
    ASSERT_EQ(Engine().GetFrameTotal(), 1);
    const CFrame& base = *Engine().GetFrameStruct(0);
    // The stage stood at (0.2, 0.1) when the first step was added, and this became the origin of
    // the base frame. The later jump must not move it.
    ASSERT_NEAR(base.origin.x, 0.2, 1e-9);
    ASSERT_NEAR(base.origin.y, 0.1, 1e-9);
    ASSERT_TRUE(standAt({0.5, -0.25, 0.125, 0.0}));
    SetUpWith(
        group,
        [](WindowDriver& sheet) {
            EXPECT_EQ(sheet.TextOf("X"), "25.4000") << "one inch";
            sheet.Choose("Positions", 1);
            // The position's X of 2 inches in millimetres. After Modify the fields show the
            // stage's 0.5, -0.25 and 0.125 inch instead.
            EXPECT_EQ(sheet.TextOf("X"), "50.8000");
            sheet.Click(TextId::Modify);
            EXPECT_EQ(sheet.TextOf("X"), "12.7000");
            EXPECT_EQ(sheet.TextOf("Y"), "-6.3500");
            EXPECT_EQ(sheet.TextOf("Z"), "3.1750");
            sheet.Cancel();
        },
        dialogs);
    const CPosObj& modified = *Engine().GetPosObjGroupItem(2, 1);
    EXPECT_EQ(modified.x, 0.5F) << "Cancel takes nothing back";
    EXPECT_EQ(modified.y, -0.25F);
    EXPECT_EQ(modified.z, 0.125F);
    // The place on the machine less the frame's origin: 0.5 - 0.2 = 0.3 along X, and -0.25 - 0.1 =
    // -0.35 along Y; the height is the same.
    EXPECT_NEAR(modified.m_fFrameX, 0.3, 1e-6) << "in the base frame";
    EXPECT_NEAR(modified.m_fFrameY, -0.35, 1e-6);
    EXPECT_NEAR(modified.m_fFrameZ, 0.125, 1e-6);
    EXPECT_EQ(Engine().GetPosObjGroupItem(2, 0)->x, 1.0F);
}

TEST_F(StepSetup, ALargeGroupIsBrowsedInBlocksOfTenThousand) {
    Start({.model = 3000});
    constexpr int kPositions = 25000;
    ASSERT_TRUE(Engine().InitPosObjGroup(2, kPositions));
    // Each position's X is its own number, so the field tells which position the page shows. A
    // float holds whole numbers of this size exactly.
    for (int number = 0; number < kPositions; ++number)
        Engine().AddPosObjGroupItem(2, CPosObj{.x = static_cast<float>(number)});
    CItem& group =
        AddStep(StepKind::Group, "Holes", [](CItem& item) { GroupStep{item}.SetGroup(2); });
    SetUpWith(
        group,
        [](WindowDriver& sheet) {
            ASSERT_TRUE(sheet.IsShown("Block"));
            EXPECT_EQ(sheet.EntriesOf("Positions").size(), 10000U);
            // Blocks 0, 1 and 2 hold the 25000 positions. The third press finds no further block
            // and leaves the number at 2.
            for (int press = 0; press < 3; ++press)
                sheet.Press("Block", Qt::Key_Up);
            EXPECT_EQ(sheet.TextOf("Block"), "2") << "the last block holds 20000 to 24999";
            const std::vector<std::string> last = sheet.EntriesOf("Positions");
            ASSERT_EQ(last.size(), 5000U);
            EXPECT_EQ(last.front(), "20000");
            // Entry 3 of the third block is position 2 x 10000 + 3.
            sheet.Choose("Positions", 3);
            EXPECT_EQ(sheet.TextOf("X"), "20003.0000");
            sheet.Cancel();
        },
        dialogs);
}

// A group of a whole number of blocks has no position in the block after its last.
TEST_F(StepSetup, MoveNextGoesOnIntoTheNextBlockAndStopsAtTheLastPosition) {
    // Two sizes at the edge of a block: 20000 fills blocks 0 and 1 exactly, while 20001 leaves a
    // single position in block 2.
    for (const int size : {20000, 20001}) {
        SCOPED_TRACE(size);
        Start({.model = 3000});
        ASSERT_TRUE(Engine().InitPosObjGroup(2, size));
        for (int number = 0; number < size; ++number)
            Engine().AddPosObjGroupItem(2, CPosObj{.x = static_cast<float>(number)});
        CItem& group =
            AddStep(StepKind::Group, "Holes", [](CItem& item) { GroupStep{item}.SetGroup(2); });
        SetUpWith(
            group,
            [size](WindowDriver& sheet) {
                // The last entry of the first block, so Next has to go on to the first position of
                // the second block.
                sheet.Choose("Positions", 9999);
                sheet.Click(TextId::Next);
                EXPECT_EQ(sheet.TextOf("Block"), "1");
                EXPECT_EQ(sheet.EntriesOf("Positions").front(), "0") << "the old block stays";
                EXPECT_EQ(sheet.TextOf("X"), "10000.0000");

                // Taking one off first gives the right block for a full one: 19999 / 10000 is 1,
                // and 20000 / 10000 is 2.
                const int lastBlock = (size - 1) / 10000;
                sheet.Type("Block", std::to_string(lastBlock));
                const auto entries = static_cast<int>(sheet.EntriesOf("Positions").size());
                sheet.Choose("Positions", entries - 1);
                // Next at the very last position must stay there, also when the block is full and
                // the next one would be empty.
                sheet.Click(TextId::Next);
                EXPECT_EQ(sheet.TextOf("Block"), std::to_string(lastBlock));
                EXPECT_EQ(sheet.TextOf("X"), std::to_string(size - 1) + ".0000");
                sheet.Cancel();
            },
            dialogs);
        Exit();
    }
}

TEST_F(StepSetup, AScanStoresWhatWasTypedAndALoadImageWhatWasChosen) {
    Start({.model = 3000});
    CItem& scan = AddStep(StepKind::Scan, "Sweep");
    EXPECT_TRUE(SetUpWith(
        scan,
        [](WindowDriver& sheet) {
            sheet.Type(Id::ImageWidthField, "800");
            sheet.Type(Id::Interval, "0.0025");
            sheet.Click(Id::Position);
            sheet.Ok();
        },
        dialogs));
    const ScanStep swept{scan};
    EXPECT_EQ(swept.Lines(), 800);
    // Stored as typed. This test does not set a unit, so no conversion to millimetres comes in.
    EXPECT_EQ(swept.Interval(), 0.0025);
    EXPECT_EQ(swept.Reference(), ScanReference{1});

    CItem& load = AddStep(StepKind::LoadImage, "Reload", [](CItem& item) {
        LoadImageStep{item}.SetWhich(LoadImageStep::Mode::Chosen);
        LoadImageStep{item}.SetChosen(1);
    });
    EXPECT_TRUE(SetUpWith(
        load,
        [](WindowDriver& dialog) {
            EXPECT_TRUE(dialog.IsEnabled("Entries"));
            // The list of entries goes with the mode that loads a chosen one and is disabled by
            // this choice. The entry stored before is kept all the same, as the last check shows.
            dialog.Choose("Field", "Load Next");
            EXPECT_FALSE(dialog.IsEnabled("Entries"));
            dialog.Ok();
        },
        dialogs));
    EXPECT_EQ(LoadImageStep{load}.Which(), LoadImageStep::Mode::Next);
    EXPECT_EQ(LoadImageStep{load}.Chosen(), 1);
}

// Adds the source that the tests of the custom measurement share, so that they start from a step
// whose value can be worked out by hand.
class CustomSetup : public StepSetup {
protected:
    /// A tilt over four points, the first 0.01 higher than the others.
    CItem& TeachTilt() {
        // The four points lie in a row at X 1, 1.5, 2 and 2.5, all at Y 0.5. With the first
        // spacing of 0.16 the tilt is -atan(0.01 / 0.16), about -3.58 degrees.
        for (const auto& [name, x, z] : {std::tuple{"P1", 1.0, 0.01}, std::tuple{"P2", 1.5, 0.0},
                                         std::tuple{"P3", 2.0, 0.0}, std::tuple{"P4", 2.5, 0.0}})
            Make(StepKind::Point, name, [x, z](CItem& item) { item.m_dScale = {x, 0.5, z, 0}; });
        return Teach(StepKind::MeasureCustom, {"P1", "P2", "P3", "P4"}, dialogs);
    }
};

TEST_F(CustomSetup, ABareOkAndACancelAfterEditsLeaveTheStepAsItWas) {
    Start({.model = 3000});
    CItem& tilt = TeachTilt();
    const CItem before = tilt;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.EntriesOf(TextId::Measure),
                  (std::vector<std::string>{"LBT", "DH", "LBT1", "LBT2", "Sag2", "Delta2"}));
        // The two spacings as the teach gives them, shown with six decimals. Later tests read the
        // same values back as 0.16 and 0.0352.
        EXPECT_EQ(sheet.TextOf("Parameter1"), "0.160000");
        EXPECT_EQ(sheet.TextOf("Parameter2"), "0.035200");
        sheet.Screenshot("setup_custom");
        sheet.Ok();
    });
    EXPECT_TRUE(SetUp(tilt));
    EXPECT_EQ(tilt, before) << "after OK";

    // Edits of three kinds, a spacing, the measure and the name, come before the Cancel, so that a
    // sheet which stored one of them at once would be found out.
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Type("Parameter1", "0.5");
        sheet.Choose(TextId::Measure, 1);
        EXPECT_FALSE(sheet.IsShown("Parameter1")) << "a height step takes no spacing";
        sheet.Type(Id::Name, "Other");
        sheet.Cancel();
    });
    // The earlier OK has marked the document as modified, and SetUp would take that mark for a
    // change made by the Cancel.
    App().Document().SetModifiedFlag(false);
    EXPECT_FALSE(SetUp(tilt));
    EXPECT_EQ(tilt, before) << "after Cancel";
}

// Both kinds are taught without a tolerance, and their sheet says so: the result is shown bare
// and passes, whatever its value, until the operator chooses "+/-". The sheet's choice decides
// the result's type, so a bare OK leaves a taught step's tolerance as it was.
TEST_F(CustomSetup, ATaughtCustomOrCountStepIsBareUntilItsSheetGivesItATolerance) {
    Start({.model = 3000});
    CItem& tilt = TeachTilt();
    ASSERT_TRUE(RunProgram());
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_TRUE(tilt.Succeeded()) << "a bare result passes";
    dialogs.Expect([](WindowDriver& sheet) {
        // Has to come before the typing: the tolerance fields of a step without a tolerance are
        // disabled.
        sheet.Click(Id::PlusMinusTolerance);
        sheet.Type(Id::Nominal, "0");
        sheet.Type(Id::PlusTolerance, "0.5");
        sheet.Type(Id::MinusTolerance, "0.5");
        sheet.Ok();
    });
    ASSERT_TRUE(SetUp(tilt));
    EXPECT_TRUE(MeasureStep{tilt}.IsToleranced());
    EXPECT_EQ(tilt.m_arrResult.front().m_wType, ResultType::PlusMinus);
    // Run again, because the verdict comes from the measurement. The run's own result is not
    // checked, as the step is meant to fail here.
    RunProgram();
    EXPECT_FALSE(tilt.Succeeded()) << "a tilt of 3.58 degrees against 0 +/- 0.5";

    MakeMeasuredFeatures();
    for (const auto& [kind, picks] : {
             std::pair{StepKind::MeasureCustom,
                       std::vector<std::string>{"Near", "Far", "SlotA", "SlotB"}},
             std::pair{StepKind::MeasureCount, std::vector<std::string>{"Bore"}},
         }) {
        SCOPED_TRACE(static_cast<int>(kind));
        CItem& taught = Teach(kind, picks, dialogs);
        EXPECT_FALSE(MeasureStep{taught}.IsToleranced());
        EXPECT_EQ(taught.m_arrResult.front().m_wType, ResultType::None);
        // The light values and the results are compared with this copy afterwards, since a sheet
        // that switched the tolerance on by a bare OK would change them.
        const CItem before = taught;
        dialogs.Expect([](WindowDriver& sheet) {
            EXPECT_TRUE(sheet.IsChecked(TextId::NoTolerance));
            EXPECT_FALSE(sheet.IsEnabled(Id::PlusTolerance));
            sheet.Ok();
        });
        SetUp(taught);
        const CItem& after = *Engine().GetItem(before.m_strName);
        EXPECT_EQ(after.m_wLight, before.m_wLight);
        EXPECT_EQ(after.m_arrResult, before.m_arrResult);
    }
}

TEST_F(CustomSetup, TheTypedSpacingAndMeasureReachTheStepAndItsFile) {
    Start({.model = 3000});
    CItem& tilt = TeachTilt();
    EXPECT_NEAR(CustomStep{tilt}.Value(), -std::atan(0.01 / 0.16), 1e-12);
    dialogs.Expect([](WindowDriver& sheet) {
        // Twice the spacing makes the tilt about half as large: -atan(0.01 / 0.32) is about -1.79
        // degrees. The value below shows that the OK calculated the step again.
        sheet.Type("Parameter1", "0.32");
        sheet.Click(Id::PlusMinusTolerance);
        sheet.Type(Id::PlusTolerance, "0.5");
        sheet.Ok();
    });
    ASSERT_TRUE(SetUp(tilt));
    EXPECT_DOUBLE_EQ(CustomStep{tilt}.FirstSpacing(), 0.32);
    EXPECT_EQ(tilt.m_arrResult.front().m_wType, ResultType::PlusMinus);
    // The 0.5 is typed in degrees and stored in radians, with pi taken as 3.1415926, which gives
    // about 0.0087266.
    EXPECT_DOUBLE_EQ(tilt.m_arrResult.front().m_dPlus, 0.5 * 3.1415926 / 180) << "in degrees";
    EXPECT_NEAR(CustomStep{tilt}.Value(), -std::atan(0.01 / 0.32), 1e-12) << "recalculated";

    CItem& again = *Engine().GetItem(tilt.m_strName);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Choose(TextId::Measure, "DH");
        sheet.Ok();
    });
    ASSERT_TRUE(SetUp(again));
    // The step is wrapped straight from the reopened program, so the checks below read what the
    // file kept. The name is taken by value in SaveAndReopen, as `again` goes with the old
    // program.
    const CustomStep reopened{SaveAndReopen(again.m_strName)};
    EXPECT_EQ(reopened.Quantity(), CustomQuantity::HeightStep);
    EXPECT_DOUBLE_EQ(reopened.FirstSpacing(), 0.32);
    EXPECT_DOUBLE_EQ(reopened.SecondSpacing(), 0.0352);
    // The height step is the first point's 0.01 above the others, with a negative sign. The
    // spacings do not enter into it, but they are still kept.
    EXPECT_NEAR(reopened.Value(), -0.01, 1e-12);
    EXPECT_EQ(reopened.Item().m_arrResult.front().m_strTitle, "DH");
    EXPECT_EQ(reopened.Item().m_arrResult.front().m_wType, ResultType::PlusMinus);
    EXPECT_DOUBLE_EQ(reopened.Item().m_arrResult.front().m_dPlus, 0.5 * 3.1415926 / 180);
}

}  // namespace
}  // namespace kep

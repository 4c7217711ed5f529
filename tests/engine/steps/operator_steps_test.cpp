/*
 * Checks the steps that deal with the operator: Comment, Input, Prompt and Delay. A table takes
 * each kind through set-up, saving, reopening, description and a run; further tests cover
 * cancelled dialogs, questions at run time, pauses and the stage move of a Prompt. The onSetup
 * hook stands in for the dialog, and results are read from the clipboard lines, the messages and
 * the engine's strings. Delays run in whole programs under both drivers and are timed on the
 * workstation's clock.
 */
#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/run_struct.h"
#include "engine/output/link_settings.h"
#include "engine/steps/operator/operator_features.h"
#include "tests/kit/engine/handler_fixture.h"
#include "tests/kit/engine/traced_program.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// One row of the table. The answer is what Run has to return, and the clipboard holds the lines
// expected there afterwards. By default a step succeeds and writes nothing.
struct OperatorCase {
    StepKind kind;
    std::function<void(CItem&)> setUp;  ///< What the operator enters in the set-up dialog.
    std::string listed;
    std::vector<std::string> described;
    bool answer = true;
    std::vector<std::string> clipboard{};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OperatorCase. Failures then name the step instead of dumping the bytes of the struct.
void PrintTo(const OperatorCase& c, std::ostream* out) {
    *out << c.listed;
}

// Rows that differ in their routes cover text that goes somewhere, somewhere closed, and nowhere.
// A step without a route still succeeds. The Delay row shows that 2.9 is listed rounded, as 3 ms.
const OperatorCase kOperatorCases[] = {
    {StepKind::Comment,
     [](CItem& item) {
         TextStep step{item};
         step.SetText("Lot 7");
         step.SetRoute(TextRoute::Clipboard, true);
         step.SetRoute(TextRoute::DataFile, true);  // Switched off in the settings: nothing to do.
     },
     "Comment (Lot 7)",
     {"Comment", "Lot 7"},
     true,
     {"Lot 7"}},
    // The serial port is closed, so its route fails after the clipboard has been served.
    {StepKind::Comment,
     [](CItem& item) {
         TextStep step{item};
         step.SetText("to port");
         step.SetRoute(TextRoute::Clipboard, true);
         step.SetRoute(TextRoute::SerialPort, true);
     },
     "Comment (to port)",
     {"Comment", "to port"},
     false,
     {"to port"}},
    {StepKind::Comment,
     [](CItem& item) { TextStep{item}.SetText("nowhere"); },
     "Comment (nowhere)",
     {"Comment", "nowhere"}},
    {StepKind::Input,
     [](CItem& item) {
         TextStep step{item};
         step.SetText("typed");
         step.SetRoute(TextRoute::Clipboard, true);
     },
     "Input (typed)",
     {"Input", "typed"},
     true,
     {"typed"}},
    {StepKind::Prompt,
     [](CItem& item) { PromptStep{item}.SetText("Turn the part over"); },
     "Prompt (Turn the part over)",
     {"Prompt", "Turn the part over"}},
    {StepKind::Delay,
     [](CItem& item) { DelayStep{item}.SetMilliseconds(2.9); },
     "Delay (3 ms)",
     {"Delay = 3 ms"}},
};

// Gives each row of the table a workstation of its own, so clipboard lines from one case can't
// reach another.
class OperatorStep : public HandlerFixture, public testing::WithParamInterface<OperatorCase> {};
INSTANTIATE_TEST_SUITE_P(Each, OperatorStep, testing::ValuesIn(kOperatorCases));

TEST_P(OperatorStep, IsMadeSavedReopenedDescribedAndRun) {
    const OperatorCase& c = GetParam();
    CEngine& engine = ws.engine;
    ws.engine.onSetup = [&c](CItem& item) {
        c.setUp(item);
        return true;
    };
    ASSERT_EQ(engine.Edit(c.kind), TeachResult::Accepted);
    // A copy, because FileNew below discards the item it came from.
    const CItem made = *engine.GetItem(0);
    EXPECT_EQ(made.m_wKind, c.kind);
    EXPECT_EQ(made.m_wNameIndex, NameSlot::None);

    const auto file = ws.installation->ProgramFolder() / "operator.prg";
    ASSERT_TRUE(engine.FileSave(file));
    engine.FileNew();
    ASSERT_TRUE(engine.FileOpen(file));
    ASSERT_EQ(engine.GetTotal(), 1);
    CItem& item = *engine.GetItem(0);
    // These four fields hold what the dialogs entered, so together they show that the file keeps a
    // step whole, whatever its kind.
    EXPECT_EQ(item.m_strName, made.m_strName);
    EXPECT_EQ(item.m_strText, made.m_strText);
    EXPECT_EQ(item.m_wLight, made.m_wLight);
    EXPECT_EQ(item.m_dData, made.m_dData);

    CFeature& handler = *engine.GetFeature(item);
    EXPECT_EQ(handler.GetString(0, item), c.listed);
    ASSERT_TRUE(handler.GetSetup(item, 0));
    EXPECT_THAT(SetupLines(), ElementsAreArray(c.described));
    EXPECT_FALSE(handler.CanModify());

    // Input asks again at the run; the operator leaves it as it stands.
    ws.engine.onSetup = {};
    RUN_STRUCT run;
    // Compared with the row's answer and not with true, since the case with the closed port has to
    // fail.
    EXPECT_EQ(handler.Run(item, run), c.answer);
    std::vector<std::string> clipboard;
    for (int i = 0; i < engine.GetClipboardArraySize(); ++i)
        clipboard.push_back(engine.GetClipboardString(i));
    // Checked after a failed run too: text that reached the clipboard before the port failed stays
    // there.
    EXPECT_EQ(clipboard, c.clipboard);
}

TEST(OperatorSteps, ACancelledSetUpMakesNoStep) {
    Workstation ws;
    ws.engine.onSetup = [](CItem&) { return false; };
    for (const StepKind kind :
         {StepKind::Comment, StepKind::Input, StepKind::Prompt, StepKind::Delay}) {
        EXPECT_EQ(ws.engine.Edit(kind), TeachResult::Refused);
    }
    EXPECT_EQ(ws.engine.GetTotal(), 0);
}

TEST(OperatorSteps, TextStepsTakeTheCellNotationOfTheSettings) {
    Workstation ws;
    // The notation is taken over when the step is made. The Comment made under 1 keeps "R1C1"
    // although the setting is 0 by the time it is read.
    ws.engine.GetSheetSettings().cellInput = 1;
    ASSERT_EQ(ws.engine.Edit(StepKind::Comment), TeachResult::Accepted);
    ws.engine.GetSheetSettings().cellInput = 0;
    ASSERT_EQ(ws.engine.Edit(StepKind::Input), TeachResult::Accepted);
    EXPECT_EQ(TextStep{*ws.engine.GetItem(0)}.Cell(), "R1C1");
    EXPECT_EQ(TextStep{*ws.engine.GetItem(1)}.Cell(), "A1");
}

// Three runs of the same step leave three clipboard lines: "old" without a question, "new" from an
// accepted dialog, and "new" again after a cancelled one.
TEST(OperatorSteps, ACommentThatAsksAtRunWritesWhatTheOperatorTyped) {
    Workstation ws;
    ASSERT_EQ(ws.engine.Edit(StepKind::Comment), TeachResult::Accepted);
    CItem& item = *ws.engine.GetItem(0);
    TextStep step{item};
    step.SetText("old");
    step.SetRoute(TextRoute::Clipboard, true);
    CFeature& handler = *ws.engine.GetFeature(item);
    RUN_STRUCT run;

    // Already in place for the first run, so that a dialog opened there by mistake would change
    // "old" to "new" and be noticed.
    ws.engine.onSetup = [](CItem& edited) {
        TextStep{edited}.SetText("new");
        return true;
    };
    ASSERT_TRUE(handler.Run(item, run));  // Without the switch, no dialog.
    step.SetAsksAtRun(true);
    ASSERT_TRUE(handler.Run(item, run));
    ws.engine.onSetup = [](CItem& edited) {
        TextStep{edited}.SetText("dropped");
        return false;
    };
    // Cancelling the question does not fail the step: the run goes on and writes the text from
    // before the dialog.
    ASSERT_TRUE(handler.Run(item, run));
    EXPECT_EQ(ws.engine.GetClipboardArraySize(), 3);
    EXPECT_EQ(ws.engine.GetClipboardString(0), "old");
    EXPECT_EQ(ws.engine.GetClipboardString(1), "new");
    // A cancelled dialog may have changed the item it was given; what stood before is kept.
    EXPECT_EQ(ws.engine.GetClipboardString(2), "new");
}

// Makes prompts through the set-up, as an operator would, and runs them singly through their
// handler.
class Prompting : public HandlerFixture {
protected:
    CItem& AddPrompt(std::string text) {
        ws.engine.onSetup = [&text](CItem& item) {
            PromptStep{item}.SetText(text);
            return true;
        };
        EXPECT_EQ(ws.engine.Edit(StepKind::Prompt), TeachResult::Accepted);
        // The hook refers to the text of this call, so it must be gone before the function
        // returns; a later dialog would otherwise read a dead string.
        ws.engine.onSetup = {};
        return *ws.engine.GetItem(ws.engine.GetTotal() - 1);
    }

    bool RunLine(CItem& item) {
        RUN_STRUCT run;
        return ws.engine.GetFeature(item)->Run(item, run);
    }
};

TEST_F(Prompting, ShowsItsTextAndGoesOn) {
    CItem& prompt = AddPrompt("Clamp the part");
    ASSERT_TRUE(RunLine(prompt));
    // The text reaches both the title and the pause string, yet no pause is set and no message
    // appears while the setting is off.
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "Clamp the part");
    EXPECT_EQ(ws.engine.GetPauseString(), "Clamp the part");
    EXPECT_EQ(ws.engine.GetPauseType(), PauseType::None);
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());

    ws.Control().pauseMessage = true;
    ASSERT_TRUE(RunLine(prompt));
    // The message box gets the text with five spaces on each side.
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("     Clamp the part     "));
}

// With a pause already pending, the prompt uses it up instead of showing itself: the type goes
// back to None and the title is emptied, even though messages are switched on.
TEST_F(Prompting, APendingPauseIsClearedAndNothingShown) {
    CItem& prompt = AddPrompt("Clamp the part");
    ws.Control().pauseMessage = true;
    // A title from before, so that an emptied one can be told from one that was never set.
    ws.engine.SetFeatureString("before", FeatureString::Title);
    ws.engine.SetPauseType(PauseType::Operator);
    ASSERT_TRUE(RunLine(prompt));
    EXPECT_EQ(ws.engine.GetPauseType(), PauseType::None);
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "");
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
}

TEST_F(Prompting, SendsTheStageToItsPositionWithoutWaiting) {
    // The prompt leaves its move to this thread, which is why the step can return before the stage
    // arrives.
    ws.engine.StartMoveThread(2);
    CItem& prompt = AddPrompt("Look here");
    PromptStep step{prompt};
    step.SetMoves(true);
    const double target[] = {1.5, -0.75, 0.25, 9.0};
    // Position must have room for all four values, as the copy does not check the size of its
    // destination. The first three are compared with the stage below.
    std::ranges::copy(target, step.Position().begin());
    ASSERT_TRUE(RunLine(prompt));
    const auto arrived = [&] {
        const auto at = ws.Stage().TruePosition();
        return std::abs(at[0] - 1.5) < 1e-6 && std::abs(at[1] + 0.75) < 1e-6 &&
               std::abs(at[2] - 0.25) < 1e-6;
    };
    // Checked straight after the run: had the step waited for the move, the stage would already be
    // there.
    EXPECT_FALSE(arrived());
    EXPECT_TRUE(WaitUntil(arrived, 1min));
    ws.engine.StopMoveThread();
}

// Each test runs under the timer and under the thread, so a delay has to behave alike whichever of
// them drives the program.
class Delaying : public EitherDriver {
protected:
    void AddDelay(double milliseconds, std::string name = "wait") {
        DelayStep{Add(StepKind::Delay, std::move(name))}.SetMilliseconds(milliseconds);
    }
};
INSTANTIATE_TEST_SUITE_P(By, Delaying, testing::Values(Driver::Timer, Driver::Thread),
                         NameOfDriver);

TEST_P(Delaying, WaitsItsWholeTimeOnTheClock) {
    AddMark("before");
    // The limits below accept 90,000 ms and more, so the fraction of 0.9 need not be waited for,
    // but the whole milliseconds must be.
    AddDelay(90'000.9);
    AddMark("after");
    const Milliseconds start = ws.clock.Elapsed();
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "before after");
    EXPECT_GE(ws.clock.Elapsed() - start, 90'000ms);
    EXPECT_LT(ws.clock.Elapsed() - start, 91'000ms);
}

TEST_P(Delaying, NothingBelowOneMillisecondBlocks) {
    // -1e300 fits no integer type, and converting it to one would be undefined behaviour, so the
    // value has to be judged while it is still a double. The growing line count gives each step
    // its own name.
    for (const double milliseconds : {0.0, 0.9, -5.0, -1e300})
        AddDelay(milliseconds, fmt::format("wait{}", engine.GetTotal()));
    AddMark("after");
    const Milliseconds start = ws.clock.Elapsed();
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "after");
    EXPECT_LT(ws.clock.Elapsed() - start, 1s);
}

TEST_P(Delaying, PauseAndCancelEndItAtOnce) {
    AddMark("before");
    // An hour, so that a run over within a second can only have been ended by the button.
    AddDelay(3.6e6);
    AddMark("after");
    // True once "before" has left its mark, which is when the run comes to the delay. It serves
    // the second run as well, because TakeTrace has emptied the trace in between.
    const auto waiting = [this] { return !trace.empty(); };

    Milliseconds start = ws.clock.Elapsed();
    ASSERT_TRUE(ws.StartRun());
    ProceedAndPress(waiting, [this] { stepper.Cancel(); });
    EXPECT_EQ(engine.GetMode(), WorkMode::Idle);
    EXPECT_EQ(TakeTrace(), "before");
    EXPECT_LT(ws.clock.Elapsed() - start, 1s);

    start = ws.clock.Elapsed();
    ASSERT_TRUE(ws.StartRun());
    ProceedAndPress(waiting, [this] { stepper.Pause(); });
    // A paused run offers Go, whereas the cancelled one above went back to Idle.
    EXPECT_TRUE(stepper.Controls().go);
    EXPECT_LT(ws.clock.Elapsed() - start, 1s);
    EXPECT_EQ(TakeTrace(), "before");
    // Shortens the hour while the run is paused, so that Go does not have to sit through it. The
    // trace then holds "after" alone, which shows that the run went on from where it stood and did
    // not start over.
    DelayStep{ws.Item("wait")}.SetMilliseconds(10.0);
    ASSERT_TRUE(ws.Go());
    EXPECT_EQ(TakeTrace(), "after");
}

}  // namespace
}  // namespace kep

/*
 * Exercises the In Port and Out Port steps against the digital lines of the test stage, from
 * set-up and saving to running. The fixture scripts the engine's set-up callback to fill in a
 * step, then runs it directly through its feature with a fresh run structure. Answers to the
 * timeout question are queued on the desktop before a run, and the messages shown are taken back
 * after it. The later tests cover an engine without digital lines and an In Port with no time
 * limit, which Cancel or Pause has to end under both the timer and the thread driver.
 */
#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/item_bits.h"
#include "engine/core/run_struct.h"
#include "engine/devices/digital_io.h"
#include "engine/steps/messages/port_features.h"
#include "tests/kit/engine/handler_fixture.h"
#include "tests/kit/engine/traced_program.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PortSteps : public HandlerFixture {
protected:
    // The callback takes the place of the set-up dialog: it writes the fields through PortStep and
    // returns true to accept them. It is cleared after Edit so that a later edit cannot pick up
    // these values. Edit appends, so the new step is the last item.
    CItem& Insert(StepKind kind, int line, bool on, std::string lineName) {
        ws.engine.onSetup = [=](CItem& item) {
            PortStep step{item};
            step.SetLine(line);
            step.SetOn(on);
            step.SetLineName(lineName);
            return true;
        };
        EXPECT_EQ(ws.engine.Edit(kind), TeachResult::Accepted);
        ws.engine.onSetup = {};
        return *ws.engine.GetItem(ws.engine.GetTotal() - 1);
    }

    bool RunLine(CItem& item) {
        RUN_STRUCT run;
        return ws.engine.GetFeature(item)->Run(item, run);
    }
};

TEST_F(PortSteps, AreMadeSavedListedAndDescribed) {
    CItem& in = Insert(StepKind::InPort, 3, true, "Clamp");
    // Read before the Out Port exists, so that the line being on two statements later can be put
    // down to the insert.
    EXPECT_FALSE(ws.Stage().DigitalOutput(5));
    CItem& out = Insert(StepKind::OutPort, 5, true, "OUT5");
    EXPECT_TRUE(ws.Stage().DigitalOutput(5)) << "an inserted output takes its state at once";
    EXPECT_TRUE(in.m_strName.starts_with("IN")) << in.m_strName;
    EXPECT_TRUE(out.m_strName.starts_with("OUT")) << out.m_strName;
    EXPECT_TRUE(in.Has(KindBit::TrueFalse));
    EXPECT_FALSE(out.Has(KindBit::TrueFalse));
    EXPECT_EQ(PortStep{in}.TimeoutMilliseconds(), 1000.0);

    const auto file = ws.installation->ProgramFolder() / "ports.prg";
    ASSERT_TRUE(ws.engine.FileSave(file));
    // Emptying the program first means that items 0 and 1 can only come from the file. The
    // references `in` and `out` belong to the old program and are not used after this.
    ws.engine.FileNew();
    ASSERT_TRUE(ws.engine.FileOpen(file));
    CItem& inAgain = *ws.engine.GetItem(0);
    CItem& outAgain = *ws.engine.GetItem(1);
    EXPECT_EQ(PortStep{inAgain}.Line(), 3);
    EXPECT_TRUE(PortStep{inAgain}.On());
    EXPECT_EQ(PortStep{inAgain}.LineName(), "Clamp");
    EXPECT_EQ(PortStep{outAgain}.Line(), 5);

    CFeature& inPort = *ws.engine.GetFeature(inAgain);
    CFeature& outPort = *ws.engine.GetFeature(outAgain);
    EXPECT_EQ(inPort.GetString(0, inAgain), inAgain.m_strName + " : In Port (Clamp, ON)");
    PortStep{outAgain}.SetOn(false);
    EXPECT_EQ(outPort.GetString(1, outAgain), outAgain.m_strName + " : Out Port (OUT5, OFF)");
    ASSERT_TRUE(inPort.GetSetup(inAgain, 0));
    // The name is padded to six columns, which puts its equals sign under the one after "Logic"
    // and its two spaces.
    EXPECT_THAT(
        SetupLines(),
        ElementsAre("In Port", fmt::format("{:<6} =  Clamp", inAgain.m_strName), "Logic  =  ON"));
    ASSERT_TRUE(outPort.GetSetup(outAgain, 0));
    EXPECT_THAT(SetupLines(), ElementsAre("Out Port", "Out Port =  OUT5", "Logic  =  OFF"));
    // Without line detail the description shrinks to the bare name.
    ws.Control().lineDetail = false;
    EXPECT_EQ(inPort.GetString(1, inAgain), inAgain.m_strName);

    EXPECT_TRUE(RunLine(outAgain));
    EXPECT_FALSE(ws.Stage().DigitalOutput(5));
}

TEST_F(PortSteps, InPortWaitsForItsInputAndAsksAfterTheTimeout) {
    // `timeout` is in milliseconds, `passes` is what Run returns, and `questions` is how often the
    // operator is asked.
    struct Case {
        std::string what;
        bool input;
        double timeout;
        std::vector<Answer> answers;
        bool passes;
        int questions;
    };
    // No waits for another full timeout, so No followed by Cancel asks twice and then fails. Yes
    // lets the run go on although the input never came. A timeout of 0.5 ms allows one read and
    // fails without asking.
    const Case cases[] = {
        {"input already there", true, 1000.0, {}, true, 0},
        {"under a millisecond reads once", false, 0.5, {}, false, 0},
        {"no, then cancel", false, 1000.0, {Answer::No, Answer::Cancel}, false, 2},
        {"yes goes on", false, 1000.0, {Answer::Yes}, true, 1},
    };
    for (const Case& c : cases) {
        ws.engine.FileNew();
        CItem& item = Insert(StepKind::InPort, 4, true, "IN4");
        PortStep{item}.SetTimeoutMilliseconds(c.timeout);
        ws.Stage().SetDigitalInput(4, c.input);
        // The question comes up inside Run, so its answers have to be queued beforehand.
        for (const Answer answer : c.answers)
            ws.desktop.WillAnswer(answer);
        const Milliseconds start = ws.clock.Elapsed();
        EXPECT_EQ(RunLine(item), c.passes) << c.what;
        // The step's own outcome follows the input and not the return value: after Yes, Run
        // returns true but the step has not succeeded.
        EXPECT_EQ(item.Succeeded(), c.input) << c.what;
        EXPECT_EQ(ws.desktop.TakeMessages(),
                  std::vector<std::string>(c.questions, "Timeout. Continue ?"))
            << c.what;
        // Only a lower bound of one timeout is checked, which also holds for the case that waits
        // twice.
        if (c.questions > 0)
            EXPECT_GE(ws.clock.Elapsed() - start, 1000ms) << c.what;
        else
            EXPECT_LT(ws.clock.Elapsed() - start, 100ms) << c.what;
    }
}

TEST(PortStepsWithoutLines, PassAndTouchNothing) {
    // This model number leaves the engine without digital I/O, as the next line confirms.
    Workstation ws{{}, {.model = 99}};
    ASSERT_FALSE(ws.engine.IfDigitalIOEnabled());
    for (const StepKind kind : {StepKind::InPort, StepKind::OutPort}) {
        ASSERT_EQ(ws.engine.Edit(kind), TeachResult::Accepted);
        CItem& item = *ws.engine.GetItem(ws.engine.GetTotal() - 1);
        PortStep{item}.SetOn(true);
        // A negative timeout means no limit, so an In Port that did wait here would never return.
        PortStep{item}.SetTimeoutMilliseconds(-1.0);
        RUN_STRUCT run;
        EXPECT_TRUE(ws.engine.GetFeature(item)->Run(item, run));
    }
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
}

class EndlessInPort : public EitherDriver {
protected:
    // Both drivers need digital I/O enabled, because without it an In Port passes at once and
    // there would be no wait to end.
    EndlessInPort() {
        // The card's simulated lines always read off; the stage's are off until a test says so.
        if (GetParam() == Driver::Thread)
            engine.GetDigitalIO().Init(1);
    }
};
INSTANTIATE_TEST_SUITE_P(By, EndlessInPort, testing::Values(Driver::Timer, Driver::Thread),
                         NameOfDriver);

TEST_P(EndlessInPort, IsEndedByPauseAndByCancel) {
    ASSERT_TRUE(engine.IfDigitalIOEnabled());
    AddMark("before");
    CItem& wait = Add(StepKind::InPort, "wait");
    PortStep step{wait};
    step.SetLine(1);
    step.SetOn(true);
    step.SetTimeoutMilliseconds(-1.0);
    AddMark("after");
    // The trace fills as soon as "before" has run, which tells that the In Port is next and the
    // button can be pressed.
    const auto waiting = [this] { return !trace.empty(); };

    Milliseconds start = ws.clock.Elapsed();
    ASSERT_TRUE(ws.StartRun());
    ProceedAndPress(waiting, [this] { stepper.Cancel(); });
    EXPECT_EQ(engine.GetMode(), WorkMode::Idle);
    // "after" is missing, so cancelling ended the wait without letting the step pass.
    EXPECT_EQ(TakeTrace(), "before");
    EXPECT_LT(ws.clock.Elapsed() - start, 5s);

    start = ws.clock.Elapsed();
    ASSERT_TRUE(ws.StartRun());
    ProceedAndPress(waiting, [this] { stepper.Pause(); });
    // Go has to be on offer after the pause, since the test resumes with it below.
    EXPECT_TRUE(stepper.Controls().go);
    EXPECT_LT(ws.clock.Elapsed() - start, 5s);
    EXPECT_EQ(TakeTrace(), "before");
    EXPECT_FALSE(ws.Item("wait").Succeeded());
    // With no time to wait and the expected state turned to off, the resumed step passes on a
    // single read. The trace then holds only "after", which shows that the run went on from the In
    // Port and did not start over.
    step.SetTimeoutMilliseconds(0.0);
    step.SetOn(false);  // What the lines read now.
    ASSERT_TRUE(ws.Go());
    EXPECT_EQ(TakeTrace(), "after");
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
}

}  // namespace
}  // namespace kep

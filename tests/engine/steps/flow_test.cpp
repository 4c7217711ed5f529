/*
 * Builds small programs of loops, branches, jumps, sections and calls, runs them and compares the
 * order in which their marks ran. The marks are written as a trace, in which "a(1,0,0)" is the
 * mark a run with that shift from the taught position. Flow repeats each of its tests with the
 * timer and with the thread as driver, and both must leave the same trace; FlowSteps uses a single
 * fixture for checks of structure, teaching and text. Counters keep their value from one run to
 * the next, and the trace grows until it is taken, so tests that run a program again reset what
 * they compare.
 */
#include <functional>

#include "engine/steps/flow/condition_feature.h"
#include "engine/steps/flow/loop_positions.h"
#include "tests/kit/engine/traced_program.h"

namespace kep {
namespace {

using enum ConditionTest;

class Flow : public EitherDriver {
protected:
    // The outer loop makes four passes, each by another way. At n = 1 the inner If marks "one", at
    // 2 its Else marks "two"; at 3 the first Elseif holds and calls the section, whose own loop
    // marks "s" twice; at 4 only the outer Else is left and marks "more". The second Elseif would
    // hold at 3 as well, but a branch that has been taken closes those after it, so "never" must
    // not show.
    void AddNestedProgram() {
        Add(StepKind::Do);
        AddCounter("n");
        AddCondition(StepKind::If, "n", Less, 3);
        AddCondition(StepKind::If, "n", Equal, 1);
        AddMark("one");
        Add(StepKind::Else);
        AddMark("two");
        Add(StepKind::Endif);
        AddCondition(StepKind::Elseif, "n", AtMost, 3);
        AddJump(StepKind::Execute, "sub");
        AddCondition(StepKind::Elseif, "n", AtMost, 3);
        AddMark("never");
        Add(StepKind::Else);
        AddMark("more");
        Add(StepKind::Endif);
        AddWhile(4);
        // The jump names "END" and the label is "end", so labels are found whatever their letter
        // case.
        AddJump(StepKind::Goto, "END");
        AddMark("skipped");
        Add(StepKind::Label, "end");
        AddMark("last");
        // The main program ends at this line, so the loop below it runs only when Execute calls
        // it.
        Add(StepKind::Section, "sub");
        Add(StepKind::Do);
        AddMark("s");
        AddWhile(2);
    }

    static constexpr std::string_view kNestedTrace = "n one n two n s s n more last";
};
INSTANTIATE_TEST_SUITE_P(By, Flow, testing::Values(Driver::Timer, Driver::Thread), NameOfDriver);

TEST_P(Flow, NestedBranchesLoopsAndJumpsAlsoAfterARunThatWasStopped) {
    AddNestedProgram();
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), kNestedTrace);
    // Each If opens an entry that its Endif must close; one left over would decide branches in the
    // next run.
    EXPECT_EQ(engine.GetConditionTotal(), 0);

    // The first stop falls inside two open Ifs, the second inside a called section with a loop of
    // its own. Cancelling must therefore drop open branches, loop passes and the line to return
    // to, or the next full run would take another way.
    for (const std::string stopAt : {"two", "s"}) {
        ws.Item("n").m_dValue[0] = 0;
        actions[stopAt] = [](CItem&) { return false; };
        ASSERT_FALSE(ws.Run());
        ASSERT_TRUE(stepper.Cancel());
        // Throws away the trace of the cut-off run, so that the comparison below sees the full run
        // alone.
        TakeTrace();

        ws.Item("n").m_dValue[0] = 0;
        actions.erase(stopAt);
        ASSERT_TRUE(ws.Run());
        EXPECT_EQ(TakeTrace(), kNestedTrace) << "after a stop at " << stopAt;
    }
}

TEST_P(Flow, ARunStoppedInsideABranchLeavesItClosedForTheNextProgram) {
    AddCounter("n");
    AddCondition(StepKind::If, "n", Equal, 1);
    // Returning false here stops the run while the If is still open, before its Endif can close
    // it.
    AddMark("stop", [](CItem&) { return false; });
    Add(StepKind::Endif);
    ASSERT_FALSE(ws.Run());
    ASSERT_TRUE(stepper.Cancel());

    engine.FileNew();
    AddMark("other");
    ASSERT_TRUE(ws.Run());
    // The trace was not taken between the two runs, so it holds both: "n stop" from the first
    // program and "other" from the second.
    EXPECT_EQ(TakeTrace(), "n stop other");
    EXPECT_EQ(engine.GetConditionTotal(), 0);
}

TEST_P(Flow, NextAndSpaceTakeTheSameWay) {
    AddNestedProgram();
    // std::function lets both member functions be called the same way, with the stepper as the
    // argument.
    for (const std::function<void(RunStepper&)> press :
         {&RunStepper::Next, &RunStepper::OnSpaceKey}) {
        ws.Item("n").m_dValue[0] = 0;
        ASSERT_TRUE(ws.StartRun(RunType::Step));
        int presses = 0;
        // The limit of 100 keeps a run that never ends from hanging the test.
        for (; !ws.Proceed() && presses < 100; ++presses)
            press(stepper);
        EXPECT_EQ(TakeTrace(), kNestedTrace);
        // The trace has only 10 entries, so more than 30 presses means that branch, loop and jump
        // lines take presses as well as marks.
        EXPECT_THAT(presses, testing::AllOf(testing::Gt(30), testing::Lt(100)));
    }
}

TEST_P(Flow, ABreakAtAnyLineRunsNothingTwice) {
    AddNestedProgram();
    for (int line = 0; line < engine.GetTotal(); ++line) {
        ws.Item("n").m_dValue[0] = 0;
        engine.SetBreakLine(line);
        // Run and Go give false when they halt at the break, and a line inside a loop can halt
        // several times, so the run is resumed until it ends. Go must be offered at each halt, or
        // resuming would not be open to the operator.
        for (bool ended = ws.Run(); !ended; ended = ws.Go())
            ASSERT_TRUE(stepper.Controls().go);
        EXPECT_EQ(TakeTrace(), kNestedTrace) << "break at " << line;
    }
}

TEST_P(Flow, AnIfThatWasLeftByAGotoStartsAfresh) {
    Add(StepKind::Label, "top");
    AddCounter("n");
    // At n = 1 both Ifs hold and the Goto leaves with two entries open. At n = 2 the outer If has
    // to be tested anew, fail and let the Elseif mark "second"; were the old entry still in force,
    // that branch would count as taken already and be skipped.
    AddCondition(StepKind::If, "n", Less, 2);
    AddCondition(StepKind::If, "n", Less, 2);
    AddJump(StepKind::Goto, "top");
    Add(StepKind::Endif);
    AddCondition(StepKind::Elseif, "n", Equal, 2);
    AddMark("second");
    Add(StepKind::Endif);
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "n n second");
    EXPECT_EQ(engine.GetConditionTotal(), 0);
}

TEST_P(Flow, InnerLoopsStartFromAndReturnToTheOuterPosition) {
    Add(StepKind::Do);
    Add(StepKind::Do);
    AddMark("a");
    AddWhile(2, {1, 0, 0});
    AddMark("b");
    AddWhile(2, {0, 5, 0});
    AddMark("c");
    ASSERT_TRUE(ws.Run());
    // The inner loop shifts by 1 in x from wherever the outer pass stands: from (0,0,0) in the
    // first pass and from (0,5,0) in the second. Once it ends, b runs at the outer position again,
    // and after the outer loop c runs at the taught one.
    EXPECT_EQ(TakeTrace(), "a a(1,0,0) b a(0,5,0) a(1,5,0) b(0,5,0) c");
}

TEST_P(Flow, ACalledProgramRunsAndLeavesTheMainOneAsItWas) {
    Serve(StepKind::Call, [this](CItem& item, RUN_STRUCT& run) {
        engine.SetCallLine(std::exchange(run.m_nLine, -1));
        return engine.RestoreProgram(engine.FindBackupProgram(item.m_strText).value());
    });
    // FileSave writes the program that is current, so each file is built in the engine itself, and
    // the main program can be built only after both are saved.
    const auto save = [this](const std::string& mark, const std::string& file) {
        engine.FileNew();
        AddMark(mark);
        ASSERT_TRUE(engine.FileSave(ws.installation / "Program" / file));
    };
    save("old", "sub.prg");
    save("new", "next.prg");
    engine.FileNew();
    ws.Control().SetUnit(LengthUnit::Millimetre);
    engine.SetProgramComment("main");
    for (int line = 0; line < 1000; ++line)
        Add(StepKind::Label);
    Add(StepKind::Call).m_strText = "sub.prg";
    AddMark("back");

    ASSERT_TRUE(ws.Run());
    // The second run finds other contents under the same name. "new" in the trace proves that the
    // file is read again for each run and not kept from the last one.
    std::filesystem::rename(ws.installation / "Program/next.prg",
                            ws.installation / "Program/sub.prg");
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "old back new back");
    EXPECT_EQ(ws.Control().unitText, "mm");
    EXPECT_EQ(engine.GetProgramComment(), "main");

    // A run cancelled inside the called program must also bring the main one back: 1000 labels,
    // the Call and "back" make 1002 steps.
    actions["new"] = [](CItem&) { return false; };
    ASSERT_FALSE(ws.Run());
    stepper.Cancel();
    EXPECT_EQ(engine.GetTotal(), 1002);

    // A call of a file that does not exist fails the run with a message and leaves the main
    // program current, now with 1003 steps.
    Add(StepKind::Call).m_strText = "gone.prg";
    EXPECT_FALSE(ws.Run());
    EXPECT_THAT(ws.desktop.TakeMessages(),
                ElementsAre("Fail to open file: gone.prg: there is no such file"));
    EXPECT_EQ(engine.GetTotal(), 1003);
}

TEST_P(Flow, ACalledSectionReturnsToTheLineAfterItsExecute) {
    // With a second section, "sec" ends at that line and m9 is not run. Without it m8 stands
    // there, and the section runs on through m9 to the end of the program.
    const auto build = [this](bool secondSection) {
        engine.FileNew();
        for (const std::string name : {"m0", "m1"})
            AddMark(name);
        AddJump(StepKind::Execute, "sec");
        AddMark("m3");
        AddMark("m4");
        Add(StepKind::Section, "sec");
        AddMark("m6");
        AddMark("m7");
        secondSection ? Add(StepKind::Section, "other") : AddMark("m8");
        AddMark("m9");
    };
    build(true);
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "m0 m1 m6 m7 m3 m4");

    // A section that runs to the program's end returns all the same, whichever way the lines run.
    build(false);
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "m0 m1 m6 m7 m8 m9 m3 m4");
    // The call has to take its return entry away even when it came back from the program's end and
    // not from a following section.
    EXPECT_EQ(engine.GetSectionArraySize(), 0);
}

TEST_P(Flow, ACountedLoopReachedAgainByAGotoStartsAtItsFirstPass) {
    Add(StepKind::Label, "top");
    Add(StepKind::Do);
    AddMark("a");
    AddWhile(2, {1, 0, 0});
    AddCounter("c");
    // The first time round c is 1 and the Goto leads back above the finished loop; the second time
    // c is 2 and the run goes on to b. A pass count kept from the first round would make the
    // second one lose its unshifted pass.
    AddCondition(StepKind::If, "c", Less, 2);
    AddJump(StepKind::Goto, "top");
    Add(StepKind::Endif);
    AddMark("b");
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "a a(1,0,0) c a a(1,0,0) c b");
}

using FlowSteps = TracedProgram;

TEST_F(FlowSteps, ALoopThatClosesBeforeItOpensIsRefused) {
    AddMark("a");
    AddWhile(2);
    Add(StepKind::Do);
    EXPECT_FALSE(ws.Run());
    // The line is counted from 1, so the While at index 1 is named as 2. The mark above it does
    // not run either, because the structure is checked before the first line.
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Illegal loop structure at 2"));
    EXPECT_EQ(engine.GetMode(), WorkMode::Idle);
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(FlowSteps, TheStructureCheckCountsOnlyDoAndWhile) {
    const struct {
        std::vector<StepKind> lines;
        std::optional<std::string_view> message;
    } cases[] = {
        {{StepKind::Do, StepKind::Do, StepKind::While, StepKind::While}, std::nullopt},
        {{StepKind::While, StepKind::Do}, "Illegal loop structure at 1"},
        {{StepKind::Do, StepKind::While, StepKind::Label, StepKind::Label, StepKind::While},
         "Illegal loop structure at 5"},
        {{StepKind::Do, StepKind::Do, StepKind::While}, std::nullopt},
        {{StepKind::Endif, StepKind::Else}, std::nullopt},
    };
    for (const auto& [lines, message] : cases) {
        engine.FileNew();
        for (const StepKind kind : lines)
            Add(kind);
        EXPECT_EQ(engine.CheckValidStruct(), !message);
        EXPECT_EQ(ws.desktop.TakeMessages(), message
                                                 ? std::vector<std::string>{std::string{*message}}
                                                 : std::vector<std::string>{});
    }
}

TEST_F(FlowSteps, TheStructureCheckLoadsTheCalledProgramsInTheirOrder) {
    for (const std::string file : {"A.prg", "B.prg"}) {
        engine.FileNew();
        AddMark(file);
        ASSERT_TRUE(engine.FileSave(ws.installation / "Program" / file));
    }
    engine.FileNew();
    AddMark("main");
    ASSERT_TRUE(engine.CheckValidStruct());
    EXPECT_EQ(engine.GetBkProgramTotal(), 0) << "no Call step, no slot touched";

    Add(StepKind::Call).m_strText = "A.prg";
    Add(StepKind::Call).m_strText = "B.prg";
    ASSERT_TRUE(engine.CheckValidStruct());
    // Slot 0 takes the main program under a name of its own, and the called ones follow in the
    // order of their Call steps, so two calls fill three slots.
    EXPECT_EQ(engine.GetBkProgramTotal(), 3);
    EXPECT_EQ(engine.GetBkProgramName(0), "KEPMAIN");
    EXPECT_EQ(engine.GetBkProgramName(1), "A.prg");
    EXPECT_EQ(engine.GetBkProgramName(2), "B.prg");
    // Loading the called programs must leave the main one current, with its mark and its two
    // calls.
    EXPECT_EQ(engine.GetTotal(), 3);
    EXPECT_EQ(engine.GetItem(0)->m_strName, "main");

    // Ten slots hold the main program and nine called ones; a tenth call is refused, not stored.
    std::vector<std::string> files{"A.prg", "B.prg"};
    for (int more = 1; more <= 8; ++more) {
        files.push_back(fmt::format("C{}.prg", more));
        engine.FileNew();
        AddMark(files.back());
        ASSERT_TRUE(engine.FileSave(ws.installation / "Program" / files.back()));
    }
    engine.FileNew();
    AddMark("main");
    // The list holds ten files and the loop leaves out the last, so nine calls and the main
    // program fill the ten slots exactly. C8.prg is then the one too many.
    for (std::size_t call = 0; call + 1 < files.size(); ++call)
        Add(StepKind::Call).m_strText = files[call];
    ws.desktop.TakeMessages();
    EXPECT_TRUE(engine.CheckValidStruct());
    EXPECT_EQ(engine.GetBkProgramTotal(), 10);
    Add(StepKind::Call).m_strText = files.back();
    EXPECT_FALSE(engine.CheckValidStruct());
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to open file: C8.prg"));
    // The refusal also leaves the main program in place: its mark and ten calls make 11 steps.
    EXPECT_EQ(engine.GetTotal(), 11);
    EXPECT_EQ(engine.GetItem(0)->m_strName, "main");
}

TEST_F(FlowSteps, OnlyTheChosenSectionFollowsTheMainProgram) {
    for (const std::string name : {"a", "b", "c"}) {
        AddMark(name);
        Add(StepKind::Section);
    }
    ASSERT_TRUE(ws.Run());
    // The number is a line index: the Section lines are 1, 3 and 5, so 3 picks the one followed by
    // c. Without a choice the first run ends at the first Section, after a.
    engine.SetActiveSection(3);
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "a a c");
}

TEST_F(FlowSteps, AConditionalLoopRunsAtLeastOnce) {
    Add(StepKind::Do);
    AddCounter("n");
    WhileStep{AddCondition(StepKind::While, "n", Less, 3)}.SetStep({0, 0, 2});
    // In the first part n reaches 1, 2 and 3, and the loop ends when n is no longer below 3, after
    // three passes. The counter goes on to 4 in the second part, where the test fails at once and
    // yet one pass has run.
    ASSERT_TRUE(ws.Run(2));
    EXPECT_EQ(TakeTrace(), "n n(0,0,2) n(0,0,4) n");
}

TEST_F(FlowSteps, APatternVisitsEachPositionOnceEvenAroundAnotherPattern) {
    // The count handed to AddWhile is 0 because a pattern takes its number of passes from its
    // grid.
    const auto addPattern = [this](int columns, int rows, LoopOffset pitch) {
        WhileStep step = AddWhile(0, pitch);
        step.SetType(LoopType::Pattern);
        step.SetGrid(columns, rows);
    };
    Add(StepKind::Do);
    Add(StepKind::Do);
    AddMark("a");
    addPattern(2, 1, {1, 0, 0});
    addPattern(2, 2, {10, 20, 0});
    ASSERT_TRUE(ws.Run());
    // The inner grid has two positions and the outer four, which makes eight entries without a
    // repeat. The outer one steps through y before x: (0,0), (0,20), (10,0), (10,20).
    EXPECT_EQ(TakeTrace(),
              "a a(1,0,0) a(0,20,0) a(1,20,0) a(10,0,0) a(11,0,0) a(10,20,0) a(11,20,0)");
}

TEST_F(FlowSteps, ACirclePatternReachesItsLastPosition) {
    Add(StepKind::Do);
    AddMark("a");
    WhileStep step = AddWhile(0, {2, 2, 0});
    step.SetType(LoopType::Pattern);
    step.SetPattern(LoopPattern::Circle);
    step.SetDiameter(4);
    ASSERT_TRUE(ws.Run());
    // The four shifted positions lie about 1.41 from (2,0), inside a circle of radius 2 that
    // passes through the taught position. The last one, (3,1,0), must not be lost when the passes
    // are counted.
    EXPECT_EQ(TakeTrace(), "a a(1,-1,0) a(1,1,0) a(3,-1,0) a(3,1,0)");

    // At a pitch of 2 this diameter would give an enormous grid, so the loop is refused with a
    // message.
    step.SetDiameter(1e9);
    EXPECT_FALSE(ws.Run());
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Illegal loop structure"));
}

TEST_F(FlowSteps, ACoordinateFileGivesThePasses) {
    Add(StepKind::Do);
    AddMark("a");
    WhileStep step = AddWhile(0);
    step.SetType(LoopType::CoordinateFile);
    step.SetFile("holes.txt");
    const std::vector<std::string> none;
    // How the numbers are scaled follows from the first line: after "3 1" a 25.4 becomes a shift
    // of 1, after "2  2 mil" 1000 becomes 1 and -2e3 becomes -2, and after a lone "3" they count
    // as they stand. A third number on a line is the shift in z. A file that cannot be used gives
    // the one unshifted pass and a message that says why.
    const struct {
        std::optional<std::string_view> file;
        std::string_view trace;
        std::vector<std::string> messages;
    } cases[] = {
        {std::nullopt, "a", {"Fail to open file: holes.txt: there is no such file"}},
        {"3 1\r\n0 0\r\n25.4 0\r\n50.8 25.4\r\n", "a a(1,0,0) a(2,1,0)", none},
        {" 2  2 mil\n9 9\n  1000  -2e3 500\n", "a a(1,-2,0.5)", none},
        {"3\n\t0 0\n1 \t1\n  2    2  \n", "a a(1,1,0) a(2,2,0)", none},
        // The first position stands for the taught one and is not read.
        {"3\n\n1 1\n2 2\n", "a a(1,1,0) a(2,2,0)", none},
        {"-1\n0 0\n1 1\n", "a", none},
        {"", "a", none},
        {"holes\n0 0\n1 1\n",
         "a",
         {"Fail to convert the coordinate file!: holes.txt: its first "
          "line gives no number of positions"}},
        // A position lost or unreadable would move every pass after it to the wrong place, or
        // leave the parts after it unmeasured.
        {"4\n0 0\n1 1\n2 2\n",
         "a",
         {"Fail to convert the coordinate file!: holes.txt: it gives 3 "
          "of its 4 positions"}},
        {"2000000000\n0 0\n1 1\n2 2\n",
         "a",
         {"Fail to convert the coordinate file!: holes.txt: "
          "it gives 3 of its 2000000000 positions"}},
        {"3\n0 0\n1\t1\n2 2\n",
         "a",
         {"Fail to convert the coordinate file!: holes.txt: line 3 "
          "holds no x and y"}},
    };
    for (const auto& [file, expected, messages] : cases) {
        // Only the first case has no file, and it has to stay first: what a later case writes
        // remains on disk for those that follow.
        if (file)
            ws.installation.Write("Program/holes.txt", *file);
        // The run succeeds in each case, even when the file is missing or broken; only the trace
        // and the message tell the cases apart.
        ASSERT_TRUE(ws.Run());
        EXPECT_EQ(TakeTrace(), expected);
        EXPECT_EQ(ws.desktop.TakeMessages(), messages);
    }
}

TEST_F(FlowSteps, ConditionsTestAndShowTheirOperand) {
    ws.Control().SetUnit(LengthUnit::Millimetre);
    CItem& operand = AddMark("M");
    operand.m_dValue[0] = 2;
    operand.SetSucceeded(false);
    // A condition on an operand that is not valid does not hold, so the flag is set before the
    // cases and cleared only for the last check.
    operand.SetValid(true);
    CItem& item = AddCondition(StepKind::If, "M", Less, 0);
    // Casting to a reference throws if another class of handler serves the If, where a pointer
    // would come back null.
    const auto& handler = dynamic_cast<CConditionFeature&>(*engine.GetFeature(item));
    ConditionStep step{item};
    step.SetDecimals(1);

    using enum OperandCategory;
    // The stored operator is an index into the category's own list: 1 reads as "Edge Not Found",
    // "<=" or "== FAIL", and ">" is 4 for a number but 6 for a measurement. Lengths and angles are
    // converted for the text alone, so 1 shows as 25.4 and kPi as 180.0, while ResultUnit{4}
    // leaves 2 as 2.0. An integer loses its fraction: 7.9 shows as 7.
    const struct {
        OperandCategory category;
        int storedOperator;
        double value;
        bool holds;
        std::string_view text;
        ResultUnit unit = ResultUnit::Length;
    } cases[] = {
        {OnOff, 0, 0, false, "If (M == ON)"},
        {EdgeFound, 1, 0, true, "If (M == Edge Not Found)"},
        {TrueFalse, 2, 0, false, "If"},
        {Number, 4, 1, true, "If (M > 25.4)"},
        {Number, 0, 2, false, "If (M < 2.0)", ResultUnit{4}},
        {Integer, 1, 7.9, true, "If (M <= 7"},
        {Measurement, 1, 0, true, "If (M == FAIL)"},
        {Measurement, 6, kPi, false, "If (M > 180.0)", ResultUnit::Angle},
        {Measurement, 5, 2, true, "If (M >= 50.8)"},
    };
    for (const auto& one : cases) {
        step.SetCategory(one.category);
        step.SetOperator(one.storedOperator);
        step.SetValue(one.value);
        step.SetUnit(one.unit);
        EXPECT_EQ(handler.Evaluate(item), one.holds) << one.text;
        EXPECT_EQ(handler.GetString(0, item), one.text);
    }
    // The last case held, 2 >= 2, so only the cleared flag can turn the answer to false.
    operand.SetValid(false);
    EXPECT_FALSE(handler.Evaluate(item)) << "the value is that of an earlier part";
}

TEST_F(FlowSteps, AnIfIsTaughtFromOneTestablePick) {
    AddMark("plain");
    AddMark("M").Set(KindBit::Measurement);
    engine.SetMode(WorkMode::Teach);
    ASSERT_EQ(engine.Teach(StepKind::If), TeachResult::Continuing);
    EXPECT_EQ(engine.GetFeatureString(FeatureString::Title), "If (= 1 : 0) : ");
    EXPECT_FALSE(engine.CanFinishTeach());
    // The plain mark has nothing that a condition could test and is refused. M, with its
    // Measurement bit, is taken and fills the single place, so no further pick is possible.
    EXPECT_FALSE(engine.AddActiveToTeach("plain"));
    EXPECT_TRUE(engine.AddActiveToTeach("M"));
    EXPECT_FALSE(engine.CanAddTeachItem());

    // The hook is set before the teaching is finished, because TeachDone runs the set-up and needs
    // its confirmation. The new If then stands at index 2, after the two marks.
    engine.onSetup = [](CItem& item) { return ConditionStep{item}.SetTest(Fails); };
    ASSERT_TRUE(engine.CanFinishTeach() && engine.TeachDone());
    ASSERT_TRUE(engine.GetSetup(*engine.GetItem(2)));
    EXPECT_EQ(engine.GetSetupString(0), "If (M == FAIL)");
    EXPECT_EQ(engine.GetSetupString(1), "Result:     FALSE");
}

TEST_F(FlowSteps, InsertingNeedsALabelForAGotoAndAConfirmedSetUp) {
    const auto insert = [this](StepKind kind) { return engine.Edit(kind) != TeachResult::Refused; };
    // The set-up is declined from here on. Do and Label go in all the same, while the Goto is
    // refused even after there is a label, that last time without a message.
    engine.onSetup = [](CItem&) { return false; };
    EXPECT_FALSE(insert(StepKind::Goto));
    EXPECT_TRUE(insert(StepKind::Do));
    EXPECT_FALSE(insert(StepKind::Goto));
    EXPECT_TRUE(insert(StepKind::Label));
    EXPECT_FALSE(insert(StepKind::Goto));
    // The first Goto meets an empty program and the second one that has no label, which is why the
    // two messages differ.
    EXPECT_THAT(ws.desktop.TakeMessages(),
                ElementsAre("No way to go!", "Please set a label first"));
    EXPECT_EQ(engine.GetTotal(), 2);
    // Item 0 is the Do and item 1 the label; of the two only the label may be given another name.
    EXPECT_FALSE(engine.CanRename(0));
    EXPECT_TRUE(engine.CanRename(1));

    engine.onSetup = [](CItem& item) {
        WhileStep{item}.SetCount(3);
        WhileStep{item}.SetStep({1, -0.5, 0});
        return true;
    };
    ws.Control().SetUnit(LengthUnit::Millimetre);
    ASSERT_TRUE(insert(StepKind::While));
    // The count comes first and then the three shifts, converted for display with four decimals: 1
    // shows as 25.4000 and -0.5 as -12.7000.
    EXPECT_EQ(engine.GetFeature(StepKind::While)->GetString(0, *engine.GetItem(2)),
              "While (3, 25.4000, -12.7000, 0.0000)");
}

}  // namespace
}  // namespace kep

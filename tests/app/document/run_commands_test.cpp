#include <gmock/gmock.h>

#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "app/document/hooks/app_engine.h"
#include "devbase/map/node.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "engine/geometry/frame.h"
#include "engine/output/statistics/history.h"
#include "engine/steps/matrix/run_matrix.h"
#include "engine/toolkinds/steps/tool_feature.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/files/files.h"
#include "platform/threads/clock.h"
#include "sim/literals.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/teaching.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A main part A, and after it three sections, each of one step: S1 holds B, S2 C and S3 D.
class RunCommands : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000, .simulated = true}); }

    void AddSections() {
        AddPlainStep("A");
        for (const auto& [section, step] : {std::pair{"S1", "B"}, {"S2", "C"}, {"S3", "D"}}) {
            AddSection(section);
            AddPlainStep(step);
        }
        ForgetRun();
    }

    static void AddSection(std::string name) {
        CItem item;
        item.m_wKind = StepKind::Section;
        item.m_strName = std::move(name);
        Engine().AddItem(std::move(item));
    }

    static bool RunEnds() {
        return QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 5000);
    }

    /// So that only those that the next run calculates are valid.
    static void ForgetRun() {
        for (int line = 0; line < Engine().GetTotal(); ++line)
            Engine().GetItem(line)->SetValid(false);
    }

    /// The steps that the run since ForgetRun calculated.
    static std::vector<std::string> StepsRun() {
        std::vector<std::string> names;
        for (int line = 0; line < Engine().GetTotal(); ++line) {
            const CItem& item = *Engine().GetItem(line);
            if (item.m_wKind == StepKind::Point && item.IsValid())
                names.push_back(item.m_strName);
        }
        return names;
    }

    static int LineOf(const char* name) { return Engine().FindItem(name); }
};

TEST_F(RunCommands, RunStartsTheWholeProgramFromItsFirstLine) {
    AddSections();
    Engine().SetActiveSection(LineOf("S2"));
    Engine().SetActiveLine(LineOf("C"));
    Window().Command(CommandId::Run);
    EXPECT_EQ(Engine().GetRunType(), RunType::Production);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Run);
    EXPECT_EQ(Engine().GetRunLine(), 0);
    ASSERT_TRUE(RunEnds());
    // The main part ends at the first section.
    EXPECT_THAT(StepsRun(), ElementsAre("A"));
}

TEST_F(RunCommands, RunStepPausesAtTheCurrentLine) {
    AddSections();
    Engine().SetActiveLine(LineOf("C"));
    Window().Command(CommandId::RunStep);
    EXPECT_EQ(Engine().GetRunType(), RunType::Step);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Run);
    EXPECT_EQ(Engine().GetRunStatus(), RunStatus::Stopped);
    EXPECT_EQ(Engine().GetRunLine(), LineOf("C"));
}

TEST_F(RunCommands, RunSectionRunsTheMainPartAndTheChosenSectionEvenAfterRunStep) {
    AddSections();
    Window().Command(CommandId::RunStep);
    Window().Click(TextId::Cancel);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);
    ForgetRun();

    dialogs.Expect([](WindowDriver& browser) {
        EXPECT_THAT(browser.EntriesOf(Id::Selection), testing::SizeIs(3));
        EXPECT_EQ(browser.TextOf(Id::Selection), Engine().GetItemString(LineOf("S1")));
        browser.Choose(Id::Selection, 1);
        browser.Ok();
    });
    Window().Command(CommandId::RunSection);
    EXPECT_EQ(Engine().GetRunType(), RunType::Production);
    ASSERT_TRUE(RunEnds());
    EXPECT_THAT(StepsRun(), ElementsAre("A", "C"));

    // The choice is offered again next time.
    dialogs.Expect([](WindowDriver& browser) {
        EXPECT_EQ(browser.TextOf(Id::Selection), Engine().GetItemString(LineOf("S2")));
        browser.Cancel();
    });
    Window().Command(CommandId::RunSection);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_EQ(Engine().GetSectionArraySize(), 0);
}

TEST_F(RunCommands, RunSectionWithoutSectionsRunsAtOnce) {
    AddPlainStep("A");
    AddPlainStep("B");
    ForgetRun();
    Window().Command(CommandId::RunSection);
    ASSERT_TRUE(RunEnds());
    EXPECT_THAT(StepsRun(), ElementsAre("A", "B"));
}

TEST_F(RunCommands, RunWithATextRunsTheSectionOfThatNumberHeldToThoseThereAre) {
    AddSections();
    const struct {
        const char* text;
        const char* section;
    } cases[] = {{"2", "C"}, {"0", "B"}, {"-4", "B"}, {"9", "D"}, {"x", "B"}};
    for (const auto& [text, step] : cases) {
        SCOPED_TRACE(text);
        // The run type of a step run before it does not stay.
        Engine().SetRunType(RunType::Step);
        ForgetRun();
        ASSERT_TRUE(App().AppEngine().Run(std::string_view{text}));
        EXPECT_EQ(Engine().GetRunType(), RunType::Production);
        ASSERT_TRUE(RunEnds());
        EXPECT_THAT(StepsRun(), ElementsAre("A", step));
    }
}

TEST_F(RunCommands, RunWithANumberRunsTheWholeProgram) {
    AddPlainStep("A");
    AddSection("S1");
    AddPlainStep("B");
    ForgetRun();
    Engine().SetActiveSection(LineOf("S1"));
    ASSERT_TRUE(App().AppEngine().Run(1));
    ASSERT_TRUE(RunEnds());
    EXPECT_THAT(StepsRun(), ElementsAre("A"));
}

TEST_F(RunCommands, RunRepeatRunsAsOftenAsTyped) {
    AddPlainStep("A");
    dialogs.Expect([](WindowDriver& input) {
        input.Type(TextId::NumberOfRuns, "3");
        input.Ok();
    });
    Window().Command(CommandId::RunRepeat);
    EXPECT_EQ(Engine().GetRepeatTotal(), 3);
    ASSERT_TRUE(RunEnds());
    EXPECT_EQ(Engine().GetRepeatCur(), 3);

    dialogs.Expect([](WindowDriver& input) { input.Cancel(); });
    Window().Command(CommandId::RunRepeat);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
}

TEST_F(RunCommands, RunRepeatOfNoRunsRunsNothing) {
    AddPlainStep("A");
    for (const char* typed : {"0", "none"}) {
        SCOPED_TRACE(typed);
        ForgetRun();
        dialogs.Expect([typed](WindowDriver& input) {
            input.Type(TextId::NumberOfRuns, typed);
            input.Ok();
        });
        Window().Command(CommandId::RunRepeat);
        ASSERT_TRUE(RunEnds());
        EXPECT_THAT(StepsRun(), IsEmpty());
    }
}

TEST_F(RunCommands, ARefusedRunGivesTheStageBack) {
    CItem loop;
    loop.m_wKind = StepKind::While;
    loop.m_strName = "While1";
    Engine().AddItem(std::move(loop));  // a loop that closes before it opens
    Stage().StickOff();
    Window().Command(CommandId::Run);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_THAT(desktop.TakeMessages(), testing::Not(IsEmpty()));
    EXPECT_TRUE(Stage().IfStickOn());
}

TEST_F(RunCommands, BreakPointIsSetClearedAndCancelled) {
    AddPlainStep("A");
    AddPlainStep("B");
    EXPECT_FALSE(IsEnabled(CommandId::CancelTeach));
    Engine().SetActiveLine(1);
    Command(CommandId::SetBreakPoint);
    EXPECT_EQ(Engine().GetBreakLine(), 1);

    Doc().SelectLine(0);
    EXPECT_FALSE(IsEnabled(CommandId::ClearBreakPoint));
    Doc().ClearSelection();
    Command(CommandId::ClearBreakPoint);
    EXPECT_EQ(Engine().GetBreakLine(), kNoLine);

    Command(CommandId::SetBreakPoint);
    Command(CommandId::CancelTeach);
    EXPECT_EQ(Engine().GetBreakLine(), kNoLine);
    EXPECT_FALSE(IsEnabled(CommandId::CancelTeach));
}

TEST_F(RunCommands, RunsWaitForTheImageViewAndTheMachine) {
    AddPlainStep("A");
    EXPECT_TRUE(IsEnabled(CommandId::Run));
    Doc().SetEnlargeMode(true);
    EXPECT_FALSE(IsEnabled(CommandId::Run));
    EXPECT_FALSE(IsEnabled(CommandId::RunSection));
    Doc().SetEnlargeMode(false);
    Engine().EnableOffline(true);
    EXPECT_FALSE(IsEnabled(CommandId::RunStep));
    EXPECT_FALSE(IsEnabled(CommandId::RunRepeat));
}

TEST_F(RunCommands, TheEndOfARunTellsHowLongItTook) {
    AddPlainStep("A");
    Settings().program.showRunTime = true;
    Engine().SetActiveLine(0);
    Command(CommandId::RunStep);
    // Lines of the run take some milliseconds as well, and up to half a second more on a sanitized
    // build of a busy machine.
    Sleep(12260ms);
    Command(CommandId::PanelContinue);
    ASSERT_TRUE(RunEnds());
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre(testing::MatchesRegex("Total run time is 12\\.[3-9] Seconds")));
}

/// In the board operation mode, a board's results go into a file named after it.
class BoardRun : public RunCommands {
protected:
    void SetUp() override {
        RunCommands::SetUp();
        Settings().general.operation = 1;
        Engine().GetControl().skipOnFail = true;
        AddPlainStep("A");
        AddPlainStep("Bad", KindBit::Point, {"Missing"});
        Doc().SetBoardFile(R"(C:\boards\B17.TXT)");
        Doc().SetBoardList("B18, B17");
    }

    std::filesystem::path ResultFile() const { return Engine().GetResultFolder() / "B17R.TXT"; }
};

TEST_F(BoardRun, ListsTheStepsThatFailed) {
    Window().Command(CommandId::Run);
    ASSERT_TRUE(RunEnds());
    const auto bytes = ReadFile(ResultFile()).value_or(Bytes{});
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "B18, B17\r\nA, 0\r\nBad, 1\r\n");
    EXPECT_EQ(Doc().GetBoardList(), " B17");
}

TEST_F(BoardRun, SaysSoWhenTheFileCannotBeMade) {
    ASSERT_TRUE(MakeFolder(ResultFile()));
    Window().Command(CommandId::Run);
    ASSERT_TRUE(RunEnds());
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Invalid file name"));
    EXPECT_EQ(Doc().GetBoardList(), "B18, B17");
}

// A machine above model 3000 keeps a history of the program's runs; this one does not.
TEST_F(RunCommands, OnlyTheLargerMachinesKeepARunHistory) {
    AddPlainStep("A");
    Window().Command(CommandId::Run);
    ASSERT_TRUE(RunEnds());
    EXPECT_TRUE(Engine().GetHistory().GetFiles().empty()) << "model 3000";

    Start({.model = 5000, .simulated = true});
    AddPlainStep("A");
    AddPlainStep("Bad", KindBit::Point, {"Missing"});
    for (int run = 0; run < 2; ++run) {
        Window().Command(CommandId::Run);
        ASSERT_TRUE(RunEnds());
    }
    const auto files = Engine().GetHistory().GetFiles();
    ASSERT_EQ(files.size(), 1U) << "one program, run twice";
    ASSERT_EQ(files[0].runs.size(), 2U);
    EXPECT_EQ(files[0].runs[1].file, Doc().GetPathName().string());
}

TEST_F(RunCommands, TestStepRunsTheCurrentStepAlone) {
    AddPlainStep("A");
    AddPlainStep("B");
    ForgetRun();
    Engine().SetActiveLine(1);
    Command(CommandId::TestStep);
    EXPECT_THAT(StepsRun(), ElementsAre("B"));
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
}

/// The measured grid lies turned by 0.02 radians about its first node, which stands off the
/// machine's origin. The nominal grid follows it about the origin.
TEST_F(RunCommands, AligningTheStageMapTurnsItsNominalGrid) {
    CMotion& map = Stage();
    map.SetSetting(MotionSetting::ErrorMap, 0);
    map.CreateMap(3, 3, 1.0, 1.0);
    constexpr double kTurn = 0.02;
    constexpr double kOriginX = 0.5;
    constexpr double kOriginY = 0.25;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const double dx = column;
            const double dy = row;
            CNode node{kOriginX + dx, kOriginY + dy};
            node.actualX = kOriginX + dx * std::cos(kTurn) - dy * std::sin(kTurn);
            node.actualY = kOriginY + dx * std::sin(kTurn) + dy * std::cos(kTurn);
            map.SetMapNode(column, row, node);
        }
    }
    const CNode corner = *map.GetMapNode(2, 2);
    // The turned map is shown in its editor, from which the next matrix is made.
    dialogs.Expect([](WindowDriver& editor) {
        EXPECT_EQ(editor.Title(), "Stage Mapping");
        editor.Cancel();
    });
    EXPECT_TRUE(Doc().AlignStageMap());
    const CNode turned = *map.GetMapNode(2, 2);
    EXPECT_NEAR(turned.nominalX,
                corner.nominalX * std::cos(kTurn) - corner.nominalY * std::sin(kTurn), 1e-12);
    EXPECT_NEAR(turned.nominalY,
                corner.nominalX * std::sin(kTurn) + corner.nominalY * std::cos(kTurn), 1e-12);
    EXPECT_FALSE(Doc().IsMapMatrix());
}

TEST_F(RunCommands, AMapWithoutNodesIsNotAligned) {
    Stage().SetSetting(MotionSetting::ErrorMap, 0);
    Stage().ClearMap();
    EXPECT_FALSE(Doc().AlignStageMap());
}

TEST_F(RunCommands, AMatrixFromTheStageMapNeedsItsCentreStep) {
    EXPECT_FALSE(Doc().CreateMatrixFromMap({.mapFile = "part.smp", .centerName = "Centre"}));
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("There is not map point!"));
    EXPECT_TRUE(Doc().IsMapMatrix());
}

/// A map of three columns and four rows, which the controller holds already; the matrix starts
/// where the stage stands and reaches along the first row to its last node.
TEST_F(RunCommands, AMatrixFromTheStageMapHasAPartAtEachNode) {
    AddPlainStep("Centre");
    Stage().SetSetting(MotionSetting::ErrorMap, 1);
    Stage().CreateMap(3, 4, 1.0, 1.0);
    Stage().JumpTo({5.0_mm, 3.0_mm, 1.0_mm});
    Sleep(200ms);
    ASSERT_TRUE(Doc().CreateMatrixFromMap(
        {.mapFile = "part.smp", .centerName = "Centre", .pitch = 2.0_mm, .rowPitch = 1.5_mm}));
    EXPECT_EQ(Engine().GetRunType(), RunType::Matrix);
    const CRunMatrix& matrix = Engine().GetRunMatrix();
    EXPECT_EQ(matrix.GetMatrixType(), MatrixType::Grid);
    EXPECT_EQ(matrix.GetGridRowCount(), 4);
    EXPECT_EQ(matrix.GetPartCount(0, 0), 3);
    EXPECT_EQ(matrix.GetAlignmentCount(), 2);
    EXPECT_NEAR(matrix.firstAlignment.x, 5.0_mm, 1e-6);
    EXPECT_NEAR(matrix.firstAlignment.y, 3.0_mm, 1e-6);
    EXPECT_NEAR(matrix.alignmentVector.x, 4.0_mm, 1e-12);
    EXPECT_NEAR(matrix.partPitch.x, 2.0_mm, 1e-12);
    EXPECT_TRUE(Doc().IsMapMatrix());
    Strip().Click(TextId::Cancel);
    EXPECT_TRUE(RunEnds());
}

// Two rows of three boards, each with one hole; one board's hole is too large.
constexpr PartPoint kBoardOrigin{21.0_mm, -13.0_mm};
constexpr PartPoint kBoardHole{3.0_mm, 2.0_mm};
constexpr double kHoleDiameter = 1.0_mm;
constexpr double kColumnPitch = 10.0_mm;
constexpr double kRowPitch = 8.0_mm;
constexpr int kBadRow = 1;
constexpr int kBadColumn = 1;
constexpr int kPlusMinus = 1;

PartPoint HoleOf(int row, int column) {
    return {kBoardOrigin.x + kBoardHole.x + column * kColumnPitch,
            kBoardOrigin.y + kBoardHole.y + row * kRowPitch};
}

Part Boards() {
    Part boards;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            const bool bad = row == kBadRow && column == kBadColumn;
            boards =
                boards.Hole(HoleOf(row, column), bad ? kHoleDiameter + 0.05_mm : kHoleDiameter);
        }
    }
    return boards;
}

/// The hole of the first board taught with a tool and measured, its diameter held to a hundredth
/// of a millimetre; a grid of the boards laid from it.
class MatrixRun : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true, .part = Boards()});
        const std::string tool = TeachFirstHole();
        CItem circle;
        circle.m_strName = "Hole";
        circle.m_arrName = {tool};
        ASSERT_TRUE(Engine().GetFeature(StepKind::MeasureCircle)->Create(std::move(circle)));
        CItem& measured = *Engine().GetItem(Engine().GetTotal() - 1);
        CResult& diameter = measured.m_arrResult.at(0);
        diameter.m_dNominal = diameter.m_dBaseNominal = kHoleDiameter;
        diameter.m_dPlus = diameter.m_dMinus = 0.01_mm;
        MeasureStep{measured}.SetToleranceMode(kPlusMinus);

        ASSERT_TRUE(Engine().CreateRunMatrix(1, 1, 1, 2, 3));
        CRunMatrix& matrix = Engine().GetRunMatrix();
        matrix.firstAlignment = Engine().GetFrameStruct(0)->origin;
        matrix.firstAlignment.x += StartShift().x;
        matrix.firstAlignment.y += StartShift().y;
        matrix.partPitch = {kColumnPitch, kRowPitch, 0};
        // Told at once, or the first board's step could take the stage for still standing over
        // the hole that it was taught at, and measure without moving.
        Stage().JumpTo({0, 0, 0});
        Engine().UpdateFlyMoveThreadPos();
    }

    /// A run that stops for the operator on the way fails at once, with the reason.
    static testing::AssertionResult RunEnds() {
        const auto endsOrStops = [] {
            return Engine().GetMode() == WorkMode::Idle ||
                   Engine().GetRunStatus() == RunStatus::Stopped;
        };
        if (!QTest::qWaitFor(endsOrStops, 120000))
            return testing::AssertionFailure() << "the run goes on";
        if (Engine().GetMode() == WorkMode::Idle)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the run stopped at line " << Engine().GetRunLine() << ", pause type "
               << static_cast<int>(Engine().GetPauseType());
    }

    static const CItem& Circle() { return *Engine().GetItem(Engine().FindItem("Hole")); }

    static void ExpectEveryBoardRunAndOnlyTheBadOneFailed() {
        CRunMatrix& matrix = Engine().GetRunMatrix();
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
                const CPart& board = *matrix.GetGridPart(row, column);
                EXPECT_TRUE(board.GetRunFlag());
                EXPECT_EQ(board.GetPassFlag(), !(row == kBadRow && column == kBadColumn));
            }
        }
    }

    /// Teaches the first board's hole with a tool; gives the tool step's name.
    virtual std::string TeachFirstHole() { return TeachCircleToolAt(HoleOf(0, 0)).m_strName; }
    /// What Start holds beyond the program's origin.
    virtual PartPoint StartShift() const { return {}; }
};

/// The first board's hole taught with the stage standing beside it, so that the tool lies over
/// the hole left of the picture's centre.
class MatrixRunOffCentre : public MatrixRun {
protected:
    std::string TeachFirstHole() override {
        const PartPoint hole = HoleOf(0, 0);
        Stage().JumpTo({hole.x + kAside, hole.y, 0.0});
        Engine().UpdateFlyMoveThreadPos();
        EXPECT_TRUE(Doc().TeachStep(StepKind::Circle));
        Engine().EditTool(ToolType::Circle);
        EXPECT_TRUE(Engine().PlaceTool(
            {Engine().GetImageCenter() - Point{kAsidePixels, 0}, ToolSize{35, 65}}));
        Engine().Edit(StepKind::Tool, CToolFeature::kMeasure);
        EXPECT_TRUE(Doc().FinishTeach());
        return Engine().GetItem(Engine().GetTotal() - 1)->m_strName;
    }
    /// The tool's centre from the picture's centre, as the read-out counts it.
    PartPoint StartShift() const override { return {-kAside, 0.0}; }

    // The simulated camera sees a hundredth of a millimetre a pixel.
    static constexpr double kAside = 1.5_mm;
    static constexpr int kAsidePixels = 150;
};

TEST_F(MatrixRun, RunMatrixMarksTheBadBoardAloneAndARunAfterItMeasuresOnce) {
    EXPECT_TRUE(IsEnabled(CommandId::RunMatrix));
    Command(CommandId::RunMatrix);
    EXPECT_EQ(Engine().GetRunType(), RunType::Matrix);
    ASSERT_TRUE(RunEnds());
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    ExpectEveryBoardRunAndOnlyTheBadOneFailed();
    CRunMatrix& matrix = Engine().GetRunMatrix();
    EXPECT_TRUE(Engine().IfRunMatrixDone());
    const PartPoint last = HoleOf(1, 2);
    EXPECT_NEAR(Circle().m_dPoint[0], last.x, 0.01_mm);
    EXPECT_NEAR(Circle().m_dPoint[1], last.y, 0.01_mm);

    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            matrix.GetGridPart(row, column)->SetRunFlag(false);
    Command(CommandId::Run);
    EXPECT_EQ(Engine().GetRunType(), RunType::Production);
    ASSERT_TRUE(RunEnds());
    const PartPoint first = HoleOf(0, 0);
    EXPECT_NEAR(Circle().m_dPoint[0], first.x, 0.01_mm);
    EXPECT_NEAR(Circle().m_dPoint[1], first.y, 0.01_mm);
    EXPECT_NEAR(Circle().m_dValue[0], kHoleDiameter, 0.01_mm);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_FALSE(matrix.GetGridPart(row, column)->GetRunFlag());
}

// Start holds where the first board lies less the first tool's distance from the picture's centre:
// each board is measured where it lies.
TEST_F(MatrixRunOffCentre, EachBoardIsMeasuredWhereItLies) {
    Command(CommandId::RunMatrix);
    ASSERT_TRUE(RunEnds());
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    ExpectEveryBoardRunAndOnlyTheBadOneFailed();
    const PartPoint last = HoleOf(1, 2);
    EXPECT_NEAR(Circle().m_dPoint[0], last.x, 0.01_mm);
    EXPECT_NEAR(Circle().m_dPoint[1], last.y, 0.01_mm);
}

}  // namespace
}  // namespace kep

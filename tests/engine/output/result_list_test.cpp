/*
 * Checks how the engine keeps its list of results: which ones make room at the limit, how marks
 * for failures and output follow deletions, how a correction judges again, and what a new result
 * inherits. The list tests file results through the fixture's Add and Measured and then ask the
 * engine by index. ProcessTurboResults sets the border between results already output and those
 * still waiting, so where it is called within a test matters. The tests of position and time
 * stamps run on a workstation instead, which supplies the stage.
 */
#include "devbase/util/constants.h"
#include "devbase/util/text_helpers.h"
#include "output_fixture.h"
#include "tests/kit/engine/workstation.h"

#include <cstdlib>
#include <ctime>
#include <optional>

namespace kep {
namespace {

using testing::ElementsAre;
using ResultList = OutputFixture;

TEST_F(ResultList, OutsideARunTheOldestResultsMakeRoom) {
    control.resultLimit = 2;
    Add("A");
    Add("B");
    // The oldest result goes before the new one gets its index, so the third result lands at 1 and
    // not at 2.
    EXPECT_EQ(Add("C"), 1);
    EXPECT_THAT(ResultNames(), ElementsAre("B", "C"));
}

TEST_F(ResultList, InARunOnlyResultsAlreadyOutputMakeRoom) {
    control.resultLimit = 2;
    engine.SetMode(WorkMode::Run);
    Add("A");
    // This outputs A and so frees it to be dropped. B, C and D are still waiting, and the list
    // grows to three in spite of the limit of 2 rather than lose one of them.
    engine.ProcessTurboResults();
    for (const char* name : {"B", "C", "D"})
        Add(name);
    EXPECT_THAT(ResultNames(), ElementsAre("B", "C", "D"));
    EXPECT_EQ(engine.TakeResultsForOutput().size(), 3u);
}

TEST_F(ResultList, MarksStayWithTheirResultsWhenOthersAreDeleted) {
    Add("A", 2);
    Add("B", 2);
    engine.ProcessTurboResults();
    // Results from index 2 on count as recent, which begins with C. The output mark stands at the
    // same place, since A and B have just been processed.
    engine.SetLastResultCount(2);
    Add("C", 2);
    Add("D");
    Add("E", 2);

    // Removing A leaves B, C, D, E; index 2 is then D, which leaves B, C, E. Index 7 does not
    // exist and changes nothing. Both marks must move down by one for A and stay put for D, so
    // that C is still the first recent and the first waiting result.
    engine.DeleteResult(0);
    engine.DeleteResult(2);
    engine.DeleteResult(7);
    EXPECT_EQ(engine.GetFailResultCount(), 3);
    EXPECT_EQ(engine.GetResultRecentFailTotal(), 2);
    EXPECT_EQ(engine.GetResultFatl(2)->m_strName, "E");
    EXPECT_EQ(engine.GetResultFatl(3), nullptr);
    EXPECT_EQ(engine.TakeResultsForOutput().front().m_strName, "C");

    // A mark beyond the end of the list leaves no recent results.
    engine.SetLastResultCount(9);
    EXPECT_EQ(engine.GetResultRecentFailTotal(), 0);
}

TEST_F(ResultList, ListedFeaturesAreNoFailures) {
    control.addFeatureResults = true;
    AddFeature("Hole", {KindBit::Point, KindBit::Circle}, 1, 2, 0.5);
    AddFeature("Spot", {KindBit::Point}, 3, 4);
    Add("A");
    // Features enter the list only here, behind the results already filed, which is why A comes
    // first although it was added last.
    engine.ProcessTurboResults();

    ASSERT_THAT(ResultNames(), ElementsAre("A", "Hole", "Spot"));
    EXPECT_EQ(engine.GetFailResultCount(), 0);
    EXPECT_EQ(engine.GetResult(2)->m_dActual, 0) << "the point has the hole's size";
}

// A fails while the machine is motorised and stays silent; B passes on a manual one and stays
// silent too. Only C meets both conditions.
TEST_F(ResultList, AFailureBeepsOnAManualMachineOnly) {
    Add("A", 2);
    engine.moveType = MoveType::Manual;
    Add("B");
    EXPECT_EQ(desktop.Beeps(), 0);
    Add("C", 2);
    EXPECT_EQ(desktop.Beeps(), 1);
}

TEST_F(ResultList, CorrectionTakesOutTheMeanShiftOfEachAxisAndJudgesAgain) {
    engine.AddResult(Measured("A", "X", 1.015, 1));
    engine.AddResult(Measured("B", "X", -1.975, -2));
    engine.AddResult(Measured("A", "Y", 2.9, 3));
    engine.AddResult(Measured("A", "x", 1.02, 1));
    engine.CorrectResults(0);
    EXPECT_EQ(engine.GetFailResultCount(), 4);

    engine.CorrectResults(kCorrectMeanShift);
    for (int i = 0; const double actual : {0.995, -1.995, 3.0, 1.02})
        EXPECT_NEAR(engine.GetResult(i++)->m_dActual, actual, 1e-12);
    EXPECT_EQ(engine.GetFailResultCount(), 1);
}

TEST_F(ResultList, CorrectionJudgesEachResultAgainAsItsStepJudgedIt) {
    // A step down of 0.7 judged with its sign, an angle of 359 degrees that has wrapped to -1,
    // and a distance of -5 that meets its nominal of 5 by its size.
    const struct {
        const char* title;
        ResultUnit unit;
        double actual, nominal;
        SignRule sign;
        bool passes;
    } cases[] = {
        {"DH", ResultUnit::Length, -0.7, 0.7, SignRule::Always, false},
        {"DH", ResultUnit::Length, -0.7, -0.7, SignRule::Always, true},
        {"LBT", ResultUnit::Angle, kTwoPi - 0.01, 0.01, SignRule::FollowNominal, false},
        {"D", ResultUnit::Length, -5, 5, SignRule::FollowNominal, true},
    };
    // The sign rule is given only to the first judgement, so the list must remember it for the
    // second. Judged by size, -0.7 would wrongly meet 0.7. The angle 2π - 0.01 turns to -0.01 and
    // misses 0.01 by 0.02, yet by size it would meet it.
    for (const auto& c : cases) {
        CResult result{ResultType::PlusMinus, c.unit, 0, c.actual, c.nominal, 0.01, 0.01};
        result.m_strTitle = c.title;
        engine.CalTolerance(result, c.sign);
        engine.AddResult(result);
    }
    engine.CorrectResults(kCorrectMeanShift);
    for (int i = 0; const auto& c : cases) {
        const CResult& listed = *engine.GetResult(i++);
        EXPECT_EQ(listed.Passed(), c.passes)
            << c.title << " " << c.actual << " against " << c.nominal;
    }
    EXPECT_EQ(engine.GetFailResultCount(), 2);
}

TEST_F(ResultList, ANewResultTakesTheTemplateAndTheNextCell) {
    struct Case {
        const char* cell;
        int direction;
        int rowColumnInput;
        const char* next;
    };
    CResult edited = Measured("A", "D", 1, 1);
    edited.m_dPlus = 0.3;
    edited.SetOutput(OutputFlag::Clipboard);
    for (const Case& c :
         {Case{"A1", 0, 0, "A2"}, Case{"az12", 1, 0, "BA12"}, Case{"R3C2", 0, 1, "B4"},
          Case{"12", 0, 0, "12"}, Case{"AB", 0, 0, "AB"}}) {
        // The direction is set after the template is saved, so the step to the next cell is taken
        // when the new result is fetched. Direction 0 goes down a row and 1 goes right, with AZ
        // carrying over to BA. R3C2 is row 3, column 2, so B4 follows. Text without both a column
        // and a row stays as it is.
        edited.m_strCell = c.cell;
        engine.SaveTempResult(edited);
        engine.GetSheetSettings().format = c.direction;
        engine.GetSheetSettings().cellInput = c.rowColumnInput;
        CResult fresh;
        engine.GetTempResult(fresh);
        EXPECT_EQ(fresh.m_strCell, c.next);
        EXPECT_EQ(fresh.m_dPlus, 0.3);
        EXPECT_TRUE(fresh.GetOutput(OutputFlag::Clipboard));
        // The template's nominal of 1 is not handed on, unlike its tolerance and output flag.
        EXPECT_EQ(fresh.m_dNominal, 0);
    }
}

TEST(FiledResult, WithoutAPositionGetsTheStagesAndIsLoggedOnModelsThatLog) {
    Workstation ws{{}, {.model = 1000}};
    ws.StandAt(1.5, -0.5, 0.25);
    CResult placed;
    placed.m_dPos = {3, 4};
    // A negative coordinate is a position like any other and must not be replaced by the stage's.
    CResult leftOfOrigin;
    leftOfOrigin.m_dPos = {-3, 4};
    ws.engine.AddResult(placed);
    ws.engine.AddResult(leftOfOrigin);
    ws.engine.AddResult({});

    EXPECT_EQ(ws.engine.GetResult(0)->m_dPos, placed.m_dPos);
    EXPECT_EQ(ws.engine.GetResult(1)->m_dPos, leftOfOrigin.m_dPos);
    EXPECT_THAT(ws.engine.GetResult(2)->m_dPos,
                testing::Pointwise(testing::DoubleNear(1e-4), std::array{1.5, -0.5, 0.25, 0.0}));
    // Each filed result adds two entries to the log, a time stamp and an empty line.
    const auto stamp = testing::ContainsRegex("/.*:");
    const auto log = ws.engine.GetStringResultList();
    EXPECT_THAT(Lines(log.begin(), log.end()), ElementsAre(stamp, "", stamp, "", stamp, ""));
}

// Results filed in one second share its stamp; one filed in the next second, however soon, or days
// later has its own.
TEST(FiledResult, IsStampedWithTheTimeItWasFiled) {
    Workstation ws;
    // Stamps count whole seconds, so the waits need a known start. From there the results fall at
    // 0.5, 0.5, 0.998, 1.002 and 1.002 seconds: the third still shares the first second and the
    // fourth does not. The step of 1 ms keeps the start exact enough for the 2 ms on either side.
    const auto started = get_date_and_time();
    while (get_date_and_time() == started)
        Sleep(1ms);  // To the start of a second.
    std::vector<std::pair<std::string, std::string>> clock;
    for (const Milliseconds wait : {500ms, 0ms, 498ms, 4ms, 0ms, Milliseconds{48h}, 1000ms}) {
        Sleep(wait);
        ws.engine.AddResult({});
        clock.push_back(get_date_and_time());
    }
    for (std::size_t index = 0; index < clock.size(); ++index)
        EXPECT_EQ(ws.engine.GetResultTakenAt(static_cast<int>(index)), clock[index]) << index;
    EXPECT_EQ(clock[1], clock[2]);
    EXPECT_NE(clock[2], clock[3]);
    EXPECT_NE(clock[4].first, clock[5].first);
}

// A change of the clock's zone shows in the next result's stamp.
TEST(FiledResult, IsStampedInTheZoneInForce) {
    // The value is copied because the pointer from getenv may no longer hold once setenv has
    // replaced the variable.
    const char* const zone = std::getenv("TZ");
    const std::optional<std::string> before =
        zone ? std::optional<std::string>{zone} : std::nullopt;
    setenv("TZ", "UTC0", 1);
    tzset();
    Workstation ws;
    ws.engine.AddResult({});
    const auto inUtc = get_date_and_time();
    // In this notation the sign is reversed: -5:30 means five and a half hours ahead of UTC. The
    // change takes hold with tzset.
    setenv("TZ", "EAST-5:30", 1);
    tzset();
    ws.engine.AddResult({});
    const auto inEast = get_date_and_time();
    // The former zone is put back before the checks, as a failing ASSERT leaves the test at once
    // and later tests would run in the wrong zone.
    if (before)
        setenv("TZ", before->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    ASSERT_NE(inUtc, inEast);
    EXPECT_EQ(ws.engine.GetResultTakenAt(0), inUtc);
    EXPECT_EQ(ws.engine.GetResultTakenAt(1), inEast);
}

}  // namespace
}  // namespace kep

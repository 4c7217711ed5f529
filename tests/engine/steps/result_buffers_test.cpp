/*
 * Checks the statistics formulas by themselves, then the steps that create, fill and clear result
 * buffers, the statistics steps that read them, and the Pop Result step. Measurements are faked by
 * writing a value and its limits straight into an item, so the expected figures can be worked out
 * by hand. Add steps copy those values into a numbered buffer, and statistics steps reduce the
 * buffer to one chosen figure. A looped program then repeats this path over two whole runs, which
 * shows that nothing is carried over from the first. The Pop Result tests read what the engine and
 * desktop recorded as shown.
 */
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/records/buffer_entries.h"
#include "engine/core/run_struct.h"
#include "engine/steps/results/pop_result_feature.h"
#include "engine/steps/results/result_buffer_features.h"
#include "engine/steps/results/statistics_measure.h"
#include "tests/kit/engine/measure_fixture.h"
#include "tests/kit/engine/traced_program.h"

namespace kep {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;

/// A sample standard deviation of sqrt(32 / 7), about 2.138, around a mean of 5.
const std::vector<double> kValues = {2, 4, 4, 4, 5, 5, 7, 9};
// The squared distances from 5 are 9, 1, 1, 1, 0, 0, 4 and 16, which add up to 32; the divisor is
// one less than the eight values.
const double kSigma = std::sqrt(32.0 / 7.0);
/// Against a nominal of 5 with +4 and -2: Cp is 6 / 6s, Cpk the nearer limit's 2 / 3s.
constexpr CapabilityLimits kLimits{5, 4, 2};

TEST(Statistics, OfKnownValues) {
    const Statistics s = Evaluate(kValues, kLimits);
    EXPECT_EQ(s.mean, 5);
    EXPECT_EQ(s.minimum, 2);
    EXPECT_EQ(s.maximum, 9);
    EXPECT_EQ(s.range, 7);
    // With an even count the median is the mean of the middle pair, here 4 and 5.
    EXPECT_EQ(s.median, 4.5);
    EXPECT_NEAR(s.sigma, kSigma, 1e-12);
    EXPECT_NEAR(s.cp, 1 / kSigma, 1e-12);
    // The limits lie at 9 and 3, which is 4 and 2 away from the mean, so the lower one decides.
    EXPECT_NEAR(s.cpk, 2 / (3 * kSigma), 1e-12);

    // Given out of order on purpose: taking the middle element as it stands would give 1.
    EXPECT_EQ(Evaluate({3, 1, 2}, {}).median, 2);
    // Both values are large, so a minimum that started from zero or another small fixed number
    // would show up here.
    const Statistics large = Evaluate({1500, 1600}, {});
    EXPECT_EQ(large.minimum, 1500);
    EXPECT_EQ(large.range, 100);
    // A single value has no spread and n - 1 would be zero. Sigma is then a tiny positive number,
    // which keeps the division defined: Cp becomes 0.02 / 6e-20, far above the bound checked.
    const Statistics one = Evaluate({0.25}, {0, 0.01, 0.01});
    EXPECT_EQ(one.sigma, 1e-20);
    EXPECT_EQ(one.median, 0.25);
    EXPECT_GT(one.cp, 1e15);
}

class ResultBuffers : public MeasureFixture {
protected:
    CItem& Create() {
        EXPECT_EQ(ws.engine.Edit(StepKind::CreateResultBuffer), TeachResult::Accepted);
        return LastStep();
    }
    // Makes a step that looks as if it had already measured: the value sits in m_dData1, the
    // limits in its one result, and the step is marked valid. Tests change m_dData1 later to
    // imitate a new measurement.
    CItem& Measured(const std::string& name, double value) {
        CItem& item = Given(name, {KindBit::Measurement});
        item.m_wKind = StepKind::MeasureInput;
        item.m_dData1 = value;
        CResult& result = item.m_arrResult.emplace_back();
        result.m_wType = ResultType::PlusMinus;
        result.m_dNominal = kLimits.nominal;
        result.m_dPlus = kLimits.plus;
        result.m_dMinus = kLimits.minus;
        item.SetValid(true);
        return item;
    }
    // Renders each entry as name=value in buffer order, so that one comparison covers names,
    // values, order and count. Whole numbers print without decimals, as in "A=1".
    std::vector<std::string> Entries(const CItem& create) {
        std::vector<std::string> names;
        for (const CBufferMeas& entry :
             ws.engine.GetMeasBufferEntries(ResultBufferStep{create}.Buffer()))
            names.push_back(fmt::format("{}={}", entry.m_strName, entry.m_dValue));
        return names;
    }
    bool RunLine(CItem& item) {
        RUN_STRUCT run;
        return HandlerOf(item).Run(item, run);
    }
};

TEST_F(ResultBuffers, AreNumberedInTurnAndMoveDownWhenOneIsDeleted) {
    CItem& first = Create();
    CItem& second = Create();
    CItem& third = Create();
    EXPECT_EQ(ResultBufferStep{first}.Buffer(), 0);
    EXPECT_EQ(ResultBufferStep{second}.Buffer(), 1);
    EXPECT_EQ(ResultBufferStep{third}.Buffer(), 2);
    Measured("M", 1.5);
    // The first name picks the buffer and the names after it are the measurements to add.
    Teach(StepKind::AddResultBuffer, {third.m_strName, "M"});
    ASSERT_THAT(Entries(third), ElementsAre("M=1.5"));

    // The name is copied and the step looked up again, so that nothing relies on references taken
    // before the deletion.
    const std::string thirdName = third.m_strName;
    ws.engine.DeleteItem(ws.engine.FindItem(first.m_strName));
    // Buffer numbers stay without gaps: with buffer 0 gone, the third step moves from 2 to 1, and
    // its entries have to move along or it would read another step's buffer.
    EXPECT_EQ(ResultBufferStep{ws.Item(thirdName)}.Buffer(), 1);
    EXPECT_THAT(Entries(ws.Item(thirdName)), ElementsAre("M=1.5")) << "the entries moved too";
}

TEST_F(ResultBuffers, AddAppendsEveryRunAndClearEmptiesOnlyItsBuffer) {
    CItem& buffer = Create();
    CItem& other = Create();
    CItem& a = Measured("A", 1);
    Measured("B", 2);
    CItem& add = *Teach(StepKind::AddResultBuffer, {buffer.m_strName, "A", "B"});
    Teach(StepKind::AddResultBuffer, {other.m_strName, "A"});
    EXPECT_THAT(Entries(buffer), ElementsAre("A=1", "B=2")) << "teaching adds at once";
    // Only A changes, so the two runs below each append A=3 and B=2 after the pair that teaching
    // added, six entries in all.
    a.m_dData1 = 3;
    RunLine(add);
    RunLine(add);
    EXPECT_THAT(Entries(buffer), ElementsAre("A=1", "B=2", "A=3", "B=2", "A=3", "B=2"));
    EXPECT_EQ(HandlerOf(add).GetString(0, add),
              "Add Result Buffer (" + buffer.m_strName + ", A, B)");

    // Like adding, clearing takes effect during teaching, before the step is ever run.
    CItem& clear = *Teach(StepKind::ClearResultBuffer, {buffer.m_strName});
    EXPECT_THAT(Entries(buffer), IsEmpty());
    // "A=1" was copied in when this buffer's step was taught. Neither the later change of A nor
    // the clearing of the other buffer reaches it.
    EXPECT_THAT(Entries(other), ElementsAre("A=1"));
    ASSERT_TRUE(HandlerOf(buffer).GetSetup(buffer, 0));
    EXPECT_THAT(SetupLines(), ElementsAre(buffer.m_strName, "", "Count = 0"));
    EXPECT_TRUE(RunLine(clear));
}

TEST_F(ResultBuffers, AStatisticsStepReadsBuffersInPickOrderOrCopiesAnotherStatisticsStep) {
    CItem& buffer = Create();
    // Filled directly through the engine, so this test does not depend on the add step.
    for (std::size_t i = 0; i < kValues.size(); ++i) {
        CBufferMeas entry;
        entry.m_strName = "M";
        entry.m_dValue = kValues[i];
        ws.engine.AddMeasBuffer(entry, ResultBufferStep{buffer}.Buffer(), false);
    }
    CItem& median = *Teach(StepKind::MeasureStatistics, {buffer.m_strName},
                           [](CItem& item) { StatisticsStep{item}.SetChoice(Statistic::Median); });
    EXPECT_EQ(median.m_dData1, 4.5);
    EXPECT_EQ(median.m_arrResult[0].m_strTitle, "Median");
    EXPECT_EQ(median.m_strTitle, "Median");

    Measured("Extra", 30);
    // A buffer and a single measurement can be mixed: 30 joins the eight buffered values and
    // becomes the maximum.
    CItem& twice = *Teach(StepKind::MeasureStatistics, {buffer.m_strName, "Extra"},
                          [](CItem& item) { StatisticsStep{item}.SetChoice(Statistic::Maximum); });
    EXPECT_EQ(twice.m_dData1, 30);
    // A buffer named twice counts twice. The eight values sum to 40, so the mean is (40 + 40 + 30)
    // over 8 + 8 + 1 = 17 values.
    twice.m_arrName = {buffer.m_strName, buffer.m_strName, "Extra"};  // As a text program may.
    ASSERT_TRUE(HandlerOf(twice).Calculation(twice, false));
    EXPECT_EQ(StatisticsStep{twice}.Stored().mean, (2 * 40 + 30) / 17.0);

    // When the first pick is itself a statistics step, its stored figures are taken over and
    // further picks add nothing. The range stays 9 - 2 = 7; with 30 counted in it would be 28.
    CItem& copy = *Teach(StepKind::MeasureStatistics, {median.m_strName, "Extra"},
                         [](CItem& item) { StatisticsStep{item}.SetChoice(Statistic::Range); });
    EXPECT_EQ(copy.m_dData1, 7) << "the first pick's statistics, whatever else was picked";

    ws.engine.SetMode(WorkMode::Modify);
    // The index counts from 0 while the set-up text counts from 1, so index 1 shows the second
    // pick, "Extra".
    ws.engine.SetModifyIndex(1);
    ASSERT_TRUE(HandlerOf(copy).GetSetup(copy, 0));
    EXPECT_THAT(SetupLines(), ElementsAre(copy.m_strName, "Measure Statistics 2: Extra"));
    ws.engine.SetMode(WorkMode::Idle);

    ws.engine.ClearMeasBuffer(false, ResultBufferStep{buffer}.Buffer());
    EXPECT_THAT(Run(median), IsEmpty()) << "no values, no result";
}

/// A loop measures eight values into a buffer; the statistics steps after it take Cp and Cpk.
class CapabilityLoop : public TracedProgram {
protected:
    // Lays out the program as create buffer, Do, measure, add, While, and then the two statistics
    // steps. The statistics steps stand after the loop so that they see all eight values, and the
    // creating step stands before it so that passes add to one buffer. Kind bits and source names
    // are set directly, without teaching.
    CapabilityLoop() {
        CItem& buffer = Add(StepKind::CreateResultBuffer, "Buffer");
        buffer.Set(KindBit::ResultBuffer);
        Add(StepKind::Do);
        // Each pass supplies the next known value in place of a real measurement.
        CItem& measured = AddMark("M", [this](CItem& item) {
            item.m_dData1 = kValues[m_pass++ % kValues.size()];
            return true;
        });
        measured.Set(KindBit::Measurement);
        CResult& limits = measured.m_arrResult.emplace_back();
        limits.m_wType = ResultType::PlusMinus;
        limits.m_dNominal = kLimits.nominal;
        limits.m_dPlus = kLimits.plus;
        limits.m_dMinus = kLimits.minus;
        Add(StepKind::AddResultBuffer, "Add").m_arrName = {"Buffer", "M"};
        // The loop count equals the number of values, so one run uses each value exactly once.
        AddWhile(static_cast<int>(kValues.size()));
        AddStatistics("Cp", Statistic::Cp);
        AddStatistics("Cpk", Statistic::Cpk);
    }

    // Adds a statistics step on "Buffer" with one plus/minus result to receive the figure. That
    // result carries the step's name and no limits of its own; the limits used for Cp and Cpk are
    // on the measurement "M".
    void AddStatistics(const std::string& name, Statistic statistic) {
        CItem& item = Add(StepKind::MeasureStatistics, name);
        item.m_arrName = {"Buffer"};
        item.Set({KindBit::Measurement, KindBit::Statistics});
        StatisticsStep{item}.SetChoice(statistic);
        MeasureStep{item}.SetToleranceMode(MeasureStep::kPlusMinus);
        CResult& result = item.m_arrResult.emplace_back();
        result.m_wType = ResultType::PlusMinus;
        result.m_strName = name;
        result.SetOutput(OutputFlag::Shown);
    }

    // Counts on across runs and is never reset. The remainder by eight brings the second run back
    // to the first value.
    std::size_t m_pass = 0;
};

TEST_F(CapabilityLoop, GivesTheKnownCpAndCpkOnEveryRun) {
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(ws.Run()) << run;
        // Still 8 after the second run: values left over from the first would make it 16.
        EXPECT_EQ(engine.GetMeasBufferSize(0), 8) << run;
        EXPECT_THAT(ws.Item("Cp").m_arrResult[0].m_dActual, DoubleNear(1 / kSigma, 1e-12)) << run;
        EXPECT_THAT(ws.Item("Cpk").m_arrResult[0].m_dActual, DoubleNear(2 / (3 * kSigma), 1e-12))
            << run;
    }
}

class PopResult : public MeasureFixture {
protected:
    // Gives "M" five results, R0 to R4, of which the first `shown` are flagged for showing.
    CItem& Measurement(int shown) {
        CItem& item = Given("M", {KindBit::Measurement});
        for (int i = 0; i < 5; ++i) {
            CResult& result = item.m_arrResult.emplace_back();
            result.m_strTitle = fmt::format("R{}", i);
            result.SetOutput(OutputFlag::Shown, i < shown);
        }
        return item;
    }
    bool RunLine(CItem& item) {
        RUN_STRUCT run;
        return HandlerOf(item).Run(item, run);
    }
};

TEST_F(PopResult, ShowsTheFirstThreeShownResultsForItsTime) {
    // All five are flagged, so the three that appear below show the upper limit at work.
    Measurement(5);
    CItem& pop = *Teach(StepKind::PopResult, {"M"},
                        [](CItem& item) { PopResultStep{item}.SetSeconds(2.5); });
    EXPECT_EQ(HandlerOf(pop).GetString(0, pop), "Pop Result (M)");
    ASSERT_TRUE(RunLine(pop));
    ASSERT_EQ(ws.engine.shownResults.size(), 1U);
    EXPECT_THAT(ws.engine.shownResults[0].first, ElementsAre("R0", "R1", "R2"));
    EXPECT_EQ(ws.engine.shownResults[0].second, std::chrono::milliseconds{2500});

    // The step looks at the flags when it runs: with none left it returns false, and the count
    // below stays at the one display from before.
    for (CResult& result : ws.Item("M").m_arrResult)
        result.SetOutput(OutputFlag::Shown, false);
    EXPECT_FALSE(RunLine(pop)) << "nothing to show stops the run";
    EXPECT_EQ(ws.engine.shownResults.size(), 1U);
}

// Only results flagged for showing count, in list order; the time is cut to whole milliseconds.
TEST_F(PopResult, SkipsTheResultsNotShownAndCutsItsTimeToTheMillisecond) {
    CItem& measured = Measurement(0);
    for (const int shown : {1, 3})
        measured.m_arrResult[shown].SetOutput(OutputFlag::Shown);
    // 1.9999 seconds are 1999.9 milliseconds; rounding would give 2000.
    CItem& pop = *Teach(StepKind::PopResult, {"M"},
                        [](CItem& item) { PopResultStep{item}.SetSeconds(1.9999); });
    ASSERT_TRUE(RunLine(pop));
    ASSERT_EQ(ws.engine.shownResults.size(), 1U);
    EXPECT_THAT(ws.engine.shownResults[0].first, ElementsAre("R1", "R3"));
    EXPECT_EQ(ws.engine.shownResults[0].second, std::chrono::milliseconds{1999});
}

TEST_F(PopResult, AnInstructionHandsOnItsPictureAndBothTexts) {
    CItem given;
    // For a Pop Result the first slot selects the mode. In instruction mode the next two are
    // passed to the prompt unchanged and in this order, followed by the text and the title.
    given.m_wLight[0] = static_cast<std::uint16_t>(PopMode::Instruction);
    given.m_wLight[1] = 4;
    given.m_wLight[2] = 16;
    given.m_strText = "Turn the part over";
    given.m_strTitle = "Pins up";
    // Create adds the step without a set-up. The item is moved from, so the step has to be fetched
    // from the program afterwards.
    ASSERT_TRUE(ws.engine.GetFeature(StepKind::PopResult)->Create(std::move(given)));
    CItem& pop = LastStep();
    EXPECT_TRUE(RunLine(pop));
    EXPECT_THAT(ws.engine.prompts, ElementsAre(std::tuple{4, 16, "Turn the part over", "Pins up"}));
    EXPECT_TRUE(ws.engine.shownResults.empty());
}

TEST_F(PopResult, AQuestionAnsweredYesStartsTheRunCountAfresh) {
    CItem given;
    given.m_strName = "Ask";
    given.m_wLight[0] = static_cast<std::uint16_t>(PopMode::Question);
    given.m_strText = "Start a new batch?";
    // For a question the title is the message shown after a Yes; a No shows nothing more.
    given.m_strTitle = "Counting from 0";
    ASSERT_TRUE(ws.engine.GetFeature(StepKind::PopResult)->Create(std::move(given)));
    CItem& pop = LastStep();
    EXPECT_EQ(HandlerOf(pop).GetString(0, pop), "MSG: Start a new batch?");

    ws.engine.SetRunCounter(7);
    ws.Control().resultFolder = "D:\\Results\\Line 3";
    // Both answers let the run go on; only Yes touches the counter. The two runs therefore leave
    // three messages: the question twice and the confirmation once.
    ws.desktop.WillAnswer(Answer::No);
    EXPECT_TRUE(RunLine(pop));
    EXPECT_EQ(ws.engine.GetRunCounter(), 7);
    ws.desktop.WillAnswer(Answer::Yes);
    EXPECT_TRUE(RunLine(pop));
    EXPECT_EQ(ws.engine.GetRunCounter(), 0);
    // The program's result path is the stored result folder: emptying it would send every
    // result file elsewhere and lose the setting, so the answer leaves it.
    EXPECT_EQ(ws.Control().resultFolder, "D:\\Results\\Line 3");
    EXPECT_THAT(ws.desktop.TakeMessages(),
                ElementsAre("Start a new batch?", "Start a new batch?", "Counting from 0"));
}

}  // namespace
}  // namespace kep

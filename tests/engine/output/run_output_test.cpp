// Results on their whole way: from the steps of a running program to the files.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/handlers/feature.h"
#include "engine/core/records/format.h"
#include "engine/core/records/item_array.h"
#include "engine/core/records/result.h"
#include "engine/output/statistics/stat_collect.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Measures the number of the repeat.
class RepeatGauge : public CFeature {
public:
    // Takes over the `MeasureCustom` kind, so every step the fixture adds runs this gauge.
    explicit RepeatGauge(CEngine& engine) : CFeature{engine, StepKind::MeasureCustom} {}

    bool Run(CItem& item, RUN_STRUCT&) override {
        CResult result;
        result.m_strName = item.m_strName;
        // The value tells which pass made a line: repeats count from 1, so G5 in the second repeat
        // reads 2.0.
        result.m_dActual = Engine().GetRepeatCur();
        Engine().AddResult(result);
        return true;
    }
};

class RunOutput : public testing::Test {
protected:
    static constexpr int kSteps = 200;

    // Builds and saves a program of 200 such steps, so that a test only has to run it. Saving
    // comes last because the statistics file takes its name from the program: part.prg gives
    // part.sta.
    RunOutput() {
        ws.engine.RegisterFeature(std::make_unique<RepeatGauge>(ws.engine));
        for (int n = 0; n < kSteps; ++n) {
            CItem step;
            step.m_strName = fmt::format("G{}", n);
            step.m_wKind = StepKind::MeasureCustom;
            ws.engine.GetProgramItems().AddItem(step);
        }
        CFormat& format = ws.engine.GetFormat(FormatTarget::File);
        format.m_arrOutput = {OutputColumn::Name, OutputColumn::Actual};
        format.m_wFixedLength = 0;
        ws.Control().displayDigits = 1;
        ws.Control().outputFile = 0x100;
        ws.Control().doStat = 2;
        EXPECT_TRUE(ws.engine.FileSave(ws.installation / "Program/part.prg"));
    }

    Workstation ws;
};

TEST_F(RunOutput, SixHundredResultsOfThreeRepeatsReachTheFileAndTheStatistics) {
    ASSERT_TRUE(ws.Run(3));

    std::string expected = "----- New Section -----\r\n";
    // All steps of one repeat come before the next repeat: n = 200 gives "*G0 2.0" and n = 599
    // gives "*G199 3.0".
    for (int n = 0; n < 3 * kSteps; ++n)
        expected += fmt::format("*G{} {}.0\r\n", n % kSteps, n / kSteps + 1);
    EXPECT_EQ(ws.installation.Read("Result/Result.txt"), expected);

    CStatCollect saved;
    ASSERT_TRUE(saved.Open(ws.installation / "Result/part.sta"));
    ASSERT_EQ(saved.GetResultSize(), kSteps);
    // Each step measured 1, 2 and 3: the mean is 2, and the squared distances 1 + 0 + 1 over n - 1
    // = 2 give a deviation of 1.
    EXPECT_EQ(saved.GetResult(kSteps - 1)->mean, 2);
    EXPECT_EQ(saved.GetResult(kSteps - 1)->sigma, 1);
}

// Another program, or the cleaning of a share, may remove the result folder between two runs.
TEST_F(RunOutput, AResultFolderThatHasGoneIsMadeAgainAndEveryFileOfTheRunFiled) {
    // Removed after the set-up but before the run, so the run itself has to make the folder, and
    // without a message to the operator.
    std::filesystem::remove_all(ws.installation / "Result");
    ASSERT_TRUE(ws.Run(2));
    EXPECT_THAT(ws.desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_THAT(ws.installation.Read("Result/Result.txt"), HasSubstr("*G199 2.0\r\n"));
    CStatCollect saved;
    // The statistics are a second file in the same folder, so both writers must cope with its
    // absence.
    ASSERT_TRUE(saved.Open(ws.installation / "Result/part.sta"));
    EXPECT_EQ(saved.GetResultSize(), kSteps);
    EXPECT_FALSE(std::filesystem::exists(ws.installation / "result")) << "one folder, not two";
}

}  // namespace
}  // namespace kep

#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "engine/core/handlers/feature.h"
#include "engine/formmeasure/form_steps.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::DoubleEq;
using testing::DoubleNear;
using Step = PositionStep;

/// A point found at (1.2, 2.1) inches and a position step of it, with stored values that have
/// more decimals than they show.
class PositionPages : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000});
        Make(StepKind::Point, "Spot", [](CItem& item) { item.m_dScale = {1.2, 2.1, 0, 0}; });
        CItem& step = Make(StepKind::MeasurePosition, "Where",
                           [](CItem& item) { item.m_arrName = {"Spot"}; });
        ASSERT_GE(step.m_arrResult.size(), Step::kResults);
        MeasureStep{step}.SetToleranceMode(static_cast<int>(PositionCondition::Regardless));
        step.m_dScale = {1.00012345, 2.00006789, 1.00012345, 2.00006789};
        CResult& position = step.m_arrResult[Step::kPosition];
        position.m_dPlus = 0.00123456;
        position.SetDigit(3);
        for (const std::size_t basic : {Step::kBasicX, Step::kBasicY})
            step.m_arrResult[basic].SetOutput(OutputFlag::Shown, true);
        step.m_arrResult[Step::kBasicY].m_strCell = "B7";
        Recalculate();
    }

    static CItem& Make(StepKind kind, const std::string& name,
                       const std::function<void(CItem&)>& fill) {
        CItem item;
        item.m_strName = name;
        fill(item);
        EXPECT_TRUE(Engine().GetFeature(kind)->Create(std::move(item))) << name;
        return *Engine().GetItem(name);
    }

    static CItem& Where() { return *Engine().GetItem("Where"); }
    static void Recalculate() { Engine().GetFeature(Where())->Calculation(Where(), false); }

    /// Through the step's own set-up, as the Setup command reaches it.
    static bool SetUpStep() { return Engine().GetFeature(Where())->Setup(Where()); }
};

void ExpectSame(const CItem& is, const CItem& was) {
    EXPECT_EQ(is.m_dScale, was.m_dScale);
    EXPECT_EQ(is.m_wLight, was.m_wLight);
    EXPECT_EQ(is.m_strRefName, was.m_strRefName);
    for (std::size_t index = 0; index < was.m_arrResult.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(is.m_arrResult[index], was.m_arrResult[index]);
    }
    EXPECT_EQ(is, was);
}

TEST_F(PositionPages, ABareOkOrCancelLeavesTheStepAsItWas) {
    for (const LengthUnit unit : {LengthUnit::Inch, LengthUnit::Millimetre}) {
        SCOPED_TRACE(std::string{UnitText(unit)});
        Engine().GetControl().SetUnit(unit);
        const CItem before = Where();
        dialogs.Expect([&](WindowDriver& sheet) {
            sheet.Screenshot(std::string{"position_point_"} + std::string{UnitText(unit)});
            EXPECT_THAT(LayoutFaults(sheet.Window()), testing::IsEmpty());
            sheet.Ok();
        });
        ASSERT_TRUE(SetUpStep());
        const CItem& after = Where();
        EXPECT_EQ(after.m_dScale, before.m_dScale);
        for (std::size_t index = 0; index < Step::kResults; ++index) {
            SCOPED_TRACE(index);
            const CResult& was = before.m_arrResult[index];
            const CResult& is = after.m_arrResult[index];
            EXPECT_EQ(is.m_dPlus, was.m_dPlus);
            EXPECT_EQ(is.GetDigit(), was.GetDigit());
            EXPECT_EQ(is.m_strCell, was.m_strCell);
            EXPECT_EQ(is.GetOutput(OutputFlag::Shown), was.GetOutput(OutputFlag::Shown));
        }

        const CItem settled = Where();
        dialogs.Expect([](WindowDriver& sheet) {
            sheet.Type({Id::Nominal, 0}, "7");
            sheet.Type(Id::Zone, "0.5");
            sheet.SetChecked(Id::BasicY, false);
            sheet.Click(TextId::Apply);
            sheet.Cancel();
        });
        EXPECT_FALSE(SetUpStep());
        ExpectSame(Where(), settled);
    }
}

TEST_F(PositionPages, ShowsTheBasicPositionInTheUnitAndStoresItInInches) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Where().m_dScale = {1, 2, 1, 2};
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf({Id::Nominal, 0}), "25.400");
        EXPECT_EQ(sheet.TextOf({Id::Nominal, 1}), "50.800");
        EXPECT_EQ(sheet.TextOf({Id::Actual, 1}), "30.480");
        EXPECT_EQ(sheet.TextOf({Id::Actual, 2}), "53.340");
        sheet.Type({Id::Nominal, 0}, "12.7");
        sheet.Type({Id::Nominal, 1}, "50.8");
        sheet.Ok();
    });
    ASSERT_TRUE(SetUpStep());
    EXPECT_THAT(Where().m_dScale[0], DoubleEq(0.5));
    EXPECT_THAT(Where().m_dScale[1], DoubleEq(2));
    // Both copies: the one a run shifts and the one taught.
    EXPECT_EQ(Where().m_dScale[2], Where().m_dScale[0]);
    EXPECT_EQ(Where().m_dScale[3], Where().m_dScale[1]);
}

TEST_F(PositionPages, APolarStepIsTypedAsRadiusAndDegrees) {
    Where().Set(ItemFlag::Polar);
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_TRUE(sheet.IsShown(Id::BasicR));
        EXPECT_TRUE(sheet.IsShown(Id::BasicA));
        EXPECT_FALSE(sheet.IsShown(Id::BasicX));
        sheet.Type({Id::Nominal, 0}, "10");
        sheet.Type({Id::Nominal, 1}, "90");
        sheet.Ok();
    });
    ASSERT_TRUE(SetUpStep());
    constexpr double kAngle = 90 * 3.1415926 / 180;
    EXPECT_THAT(Where().m_dScale[0], DoubleEq(10 * std::cos(kAngle)));
    EXPECT_NE(Where().m_dScale[0], 0);
    EXPECT_THAT(Where().m_dScale[1], DoubleEq(10 * std::sin(kAngle)));
}

TEST_F(PositionPages, TheZoneSetsTheDigitsAndIsJudgedOnApply) {
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf(Id::Zone), "0.001");
        sheet.Type(Id::Zone, "0.050");
        // Typed, not applied: the deviations of X and Y already follow the typed decimals.
        sheet.Type({Id::Nominal, 0}, "1.2");
        EXPECT_EQ(sheet.TextOf({Id::Deviation, 1}), "0.000");
        sheet.Click(TextId::Apply);
        EXPECT_EQ(sheet.TextOf(Id::Actual), "0.100");
        EXPECT_EQ(sheet.TextOf(EngineText::Out), "0.050");
        EXPECT_EQ(sheet.TextOf(Id::PassFail), "FAIL");

        sheet.Click(TextId::NoTolerance);
        EXPECT_FALSE(sheet.IsEnabled(Id::Zone));
        EXPECT_EQ(sheet.TextOf(Id::PassFail), "");
        EXPECT_EQ(sheet.TextOf({Id::Deviation, 0}), "");
        EXPECT_EQ(sheet.TextOf(EngineText::Out), "");
        EXPECT_EQ(sheet.TextOf({Id::Deviation, 2}), "0.100");
        sheet.Click("RFS");
        sheet.Ok();
    });
    ASSERT_TRUE(SetUpStep());
    const CResult& position = Where().m_arrResult[Step::kPosition];
    EXPECT_THAT(position.m_dPlus, DoubleEq(0.05));
    EXPECT_EQ(position.GetDigit(), 3);
    EXPECT_EQ(Where().m_dScale[0], 1.2);
}

TEST_F(PositionPages, TheBasicSwitchesAndCellsLandInTheirResults) {
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.SetChecked(Id::BasicY, false);
        sheet.OpenPage(TextId::Special);
        EXPECT_EQ(sheet.TextOf({Id::SpreadsheetCell, 2}), "B7");
        sheet.Type({Id::SpreadsheetCell, 1}, "C3");
        sheet.Screenshot("position_point_special");
        sheet.Ok();
    });
    ASSERT_TRUE(SetUpStep());
    const auto& results = Where().m_arrResult;
    const std::string sizeCell = results[Step::kSize].m_strCell;
    EXPECT_TRUE(results[Step::kBasicX].GetOutput(OutputFlag::Shown));
    EXPECT_FALSE(results[Step::kBasicY].GetOutput(OutputFlag::Shown));
    EXPECT_EQ(results[Step::kBasicX].m_strCell, "C3");
    EXPECT_EQ(results[Step::kBasicY].m_strCell, "B7");
    EXPECT_EQ(results[Step::kSize].m_strCell, sizeCell);
}

}  // namespace
}  // namespace kep

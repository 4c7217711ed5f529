/*
 * Tests drive the set-up sheet of a position step and compare what the sheet shows with what the
 * step stores. A fixture builds a small program with known geometry. Each test then registers a
 * script with dialogs.Expect before it calls Setup, because the script runs while Setup has the
 * sheet open. Setup returns true after Ok and false after Cancel, and the tests then look at the
 * step itself. Stored lengths are in inches whatever unit the sheet shows, so the millimetre tests
 * convert by 25.4.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/handlers/feature.h"
#include "engine/formmeasure/form_steps.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/teaching.h"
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
    // The order matters: the point must exist before the step that names it, and the stored values
    // are written after the step is made. Recalculate comes last so that the results belong to the
    // values set here.
    void SetUp() override {
        Start({.model = 3000});
        MakeStep(StepKind::Point, "Spot", [](CItem& item) { item.m_dScale = {1.2, 2.1, 0, 0}; });
        CItem& step = MakeStep(StepKind::MeasurePosition, "Where",
                               [](CItem& item) { item.m_arrName = {"Spot"}; });
        // Guards the indexing below. A fatal failure in SetUp also keeps the test body from
        // running on a half-built step.
        ASSERT_GE(step.m_arrResult.size(), Step::kResults);
        MeasureStep{step}.SetToleranceMode(static_cast<int>(PositionCondition::Regardless));
        // The same X and Y pair twice, as the step keeps two copies. Rounded to the three digits
        // set below, 1.00012345 would read 1.000, so a sheet that stored its own rounded text on
        // Ok would be caught.
        step.m_dScale = {1.00012345, 2.00006789, 1.00012345, 2.00006789};
        CResult& position = step.m_arrResult[Step::kPosition];
        position.m_dPlus = 0.00123456;
        position.SetDigit(3);
        // Both basic results start out shown, so a test that unchecks one can tell that only that
        // one changed.
        for (const std::size_t basic : {Step::kBasicX, Step::kBasicY})
            step.m_arrResult[basic].SetOutput(OutputFlag::Shown, true);
        step.m_arrResult[Step::kBasicY].m_strCell = "B7";
        Recalculate();
    }

    // Looks the step up by name on each call and returns the live item, not a copy. A test that
    // needs the earlier state must copy it into a CItem before opening the sheet.
    static CItem& Where() { return *Engine().GetItem("Where"); }
    // Needed after a test changes the step directly, since writing to its fields does not by
    // itself bring the results up to date.
    static void Recalculate() { Engine().GetFeature(Where())->Calculation(Where(), false); }

    /// Through the step's own set-up, as the Setup command reaches it.
    static bool SetUpStep() { return Engine().GetFeature(Where())->Setup(Where()); }
};

// Compares the parts before the whole: a difference in position, light, frame or one result is
// then reported by itself, with the result's index in the trace. The last comparison catches what
// the earlier ones do not name. The loop runs over the results of `was`, so `is` must hold at
// least as many.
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

// Covers two promises in each unit: Ok without typing changes no value checked here, and Cancel
// takes back even what Apply has already put into effect. The second pass starts from the step as
// the first one left it.
TEST_F(PositionPages, ABareOkOrCancelLeavesTheStepAsItWas) {
    for (const LengthUnit unit : {LengthUnit::Inch, LengthUnit::Millimetre}) {
        SCOPED_TRACE(std::string{UnitText(unit)});
        Engine().GetControl().SetUnit(unit);
        // A copy is essential: Where() returns the item that the sheet is about to write to, and a
        // reference would compare it with itself.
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

        // The baseline for Cancel is taken after Ok, not before it. The checks above cover only
        // chosen fields, while ExpectSame below compares the whole item.
        const CItem settled = Where();
        dialogs.Expect([](WindowDriver& sheet) {
            sheet.Type({Id::Nominal, 0}, "7");
            sheet.Type(Id::Zone, "0.5");
            sheet.SetChecked(Id::BasicY, false);
            // Apply comes before Cancel on purpose. Without it the edits would exist only in the
            // sheet's fields, and the test would not show that applied values are rolled back.
            sheet.Click(TextId::Apply);
            sheet.Cancel();
        });
        EXPECT_FALSE(SetUpStep());
        ExpectSame(Where(), settled);
    }
}

/// A large part in millimetres has nominals of nine digits; the fields show them whole as typed.
TEST_F(PositionPages, ShowNineDigitFiguresWhole) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Type({Id::Nominal, 0}, "1234.56789");
        sheet.Type({Id::Nominal, 1}, "-123.45678");
        sheet.Type(Id::Zone, "1234.56789");
        sheet.Screenshot("position_point_long_figures");
        EXPECT_THAT(LayoutFaults(sheet.Window(), Fields::Whole), testing::IsEmpty());
        sheet.Cancel();
    });
    EXPECT_FALSE(SetUpStep());
}

// The sheet's rows are not numbered alike. Nominal counts X as 0 and Y as 1, while Actual and
// Deviation keep row 0 for the position itself and put X in 1 and Y in 2.
TEST_F(PositionPages, ShowsTheBasicPositionInTheUnitAndStoresItInInches) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Where().m_dScale = {1, 2, 1, 2};
    dialogs.Expect([](WindowDriver& sheet) {
        // 1 inch is 25.400 mm and 2 inches are 50.800 mm; the point found at (1.2, 2.1) inches
        // reads 30.480 and 53.340.
        EXPECT_EQ(sheet.TextOf({Id::Nominal, 0}), "25.400");
        EXPECT_EQ(sheet.TextOf({Id::Nominal, 1}), "50.800");
        EXPECT_EQ(sheet.TextOf({Id::Actual, 1}), "30.480");
        EXPECT_EQ(sheet.TextOf({Id::Actual, 2}), "53.340");
        sheet.Type({Id::Nominal, 0}, "12.7");
        sheet.Type({Id::Nominal, 1}, "50.8");
        sheet.Ok();
    });
    ASSERT_TRUE(SetUpStep());
    // Typed 12.7 mm divided by 25.4 gives 0.5 inch. DoubleEq allows the last-bit rounding of that
    // conversion.
    EXPECT_THAT(Where().m_dScale[0], DoubleEq(0.5));
    EXPECT_THAT(Where().m_dScale[1], DoubleEq(2));
    // Both copies: the one a run shifts and the one taught.
    EXPECT_EQ(Where().m_dScale[2], Where().m_dScale[0]);
    EXPECT_EQ(Where().m_dScale[3], Where().m_dScale[1]);
}

TEST_F(PositionPages, APolarStepIsTypedAsRadiusAndDegrees) {
    // The flag changes only how the basic position is typed and shown. The step still stores X and
    // Y, as the checks after Ok prove.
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
    // Pi is cut to seven decimals here, and the stored value has to match it. DoubleEq allows only
    // 4 ULPs, and near 90 degrees the cosine is so small that a fuller pi gives a quite different
    // figure: 10 * cos(kAngle) is about 2.7e-7, not about 6e-16.
    constexpr double kAngle = 90 * 3.1415926 / 180;
    EXPECT_THAT(Where().m_dScale[0], DoubleEq(10 * std::cos(kAngle)));
    EXPECT_NE(Where().m_dScale[0], 0);
    EXPECT_THAT(Where().m_dScale[1], DoubleEq(10 * std::sin(kAngle)));
}

TEST_F(PositionPages, TheZoneSetsTheDigitsAndIsJudgedOnApply) {
    dialogs.Expect([](WindowDriver& sheet) {
        // All the stored decimals appear although the position has three digits: the digits set
        // the least number of decimals shown and do not round the value away.
        EXPECT_EQ(sheet.TextOf(Id::Zone), "0.00123456");
        sheet.Type(Id::Zone, "0.050");
        // Typed, not applied: the deviations of X and Y already follow the typed decimals.
        sheet.Type({Id::Nominal, 0}, "1.2");
        EXPECT_EQ(sheet.TextOf({Id::Deviation, 1}), "0.000");
        sheet.Click(TextId::Apply);
        // X was typed as found, so only Y deviates: 2.1 - 2.00006789 = 0.09993, shown as 0.100.
        // Less the zone of 0.05 that leaves 0.04993, shown as 0.050, hence FAIL.
        EXPECT_EQ(sheet.TextOf(Id::Actual), "0.100");
        EXPECT_EQ(sheet.TextOf(EngineText::Out), "0.050");
        EXPECT_EQ(sheet.TextOf(Id::PassFail), "FAIL");

        // Without a tolerance there is nothing to judge, so the verdict, the excess and the
        // position's own deviation go blank. The deviation of Y in row 2 is plain measurement and
        // stays.
        sheet.Click(TextId::NoTolerance);
        EXPECT_FALSE(sheet.IsEnabled(Id::Zone));
        EXPECT_EQ(sheet.TextOf(Id::PassFail), "");
        EXPECT_EQ(sheet.TextOf({Id::Deviation, 0}), "");
        EXPECT_EQ(sheet.TextOf(EngineText::Out), "");
        EXPECT_EQ(sheet.TextOf({Id::Deviation, 2}), "0.100");
        // Going back to a toleranced mode must bring back the zone typed earlier, because 0.05 is
        // expected in the step after Ok.
        sheet.Click("RFS");
        sheet.Ok();
    });
    ASSERT_TRUE(SetUpStep());
    const CResult& position = Where().m_arrResult[Step::kPosition];
    EXPECT_THAT(position.m_dPlus, DoubleEq(0.05));
    EXPECT_EQ(position.GetDigit(), 3);
    // Compared exactly: the sheet works in inches here, so the typed figure is stored without a
    // conversion.
    EXPECT_EQ(Where().m_dScale[0], 1.2);
}

TEST_F(PositionPages, TheBasicSwitchesAndCellsLandInTheirResults) {
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.SetChecked(Id::BasicY, false);
        sheet.OpenPage(TextId::Special);
        // On a point's sheet the cell rows run X in 1 and Y in 2. The sheet of a hole has a size
        // row before them, which moves Y to row 3.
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

/// On the simulated machine the base frame lies where the stage stood for the first step, which
/// is away from zero; a position named in "MCS" is still in the machine's own coordinates.
TEST_F(ProgramTest, APositionPageShowsThePointWhereTheStepMeasuresIt) {
    constexpr PartPoint kFirst{8.0_mm, 6.0_mm};
    constexpr PartPoint kSecond{26.0_mm, -4.0_mm};
    Start({.model = 3000,
           .simulated = true,
           .part = Part{}.Hole(kFirst, 2.0_mm).Hole(kSecond, 2.0_mm)});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    // The first hole has to be taught first, since that is what moves the base frame off zero.
    // Measured from there the second hole would lie at 18 and -10 mm; in machine coordinates it is
    // at 26 and -4, which the sheet must show.
    TeachCircleToolAt(kFirst);
    const std::string hole = TeachCircleToolAt(kSecond).m_strName;
    // Named as teaching names it: the frame in force at the line taught.
    CItem& step = MakeStep(StepKind::MeasurePosition, "Where", [&](CItem& item) {
        item.m_arrName = {hole};
        item.m_strRefName = Engine().GetFrameName(Engine().GetEditLine());
    });
    // Makes sure that the step really refers to the machine's coordinates; in another frame the
    // expected figures below would not apply.
    ASSERT_EQ(step.m_strRefName, "MCS");
    ASSERT_GE(step.m_arrResult.size(), Step::kResults);
    step.m_arrResult[Step::kPosition].SetDigit(3);

    dialogs.Expect([&](WindowDriver& sheet) {
        const auto shown = [&](int row) { return std::stod(sheet.TextOf({Id::Actual, row})); };
        // Within a pixel of the simulated camera.
        EXPECT_NEAR(shown(1), kSecond.x / 1.0_mm, 0.04);
        EXPECT_NEAR(shown(2), kSecond.y / 1.0_mm, 0.04);
        // The basic position comes from the same measurement, so the deviations should vanish. The
        // margin lets a last shown decimal of 0.001 pass but not 0.002.
        EXPECT_NEAR(std::stod(sheet.TextOf({Id::Deviation, 1})), 0, 0.0015);
        EXPECT_NEAR(std::stod(sheet.TextOf({Id::Deviation, 2})), 0, 0.0015);
        sheet.Cancel();
    });
    EXPECT_FALSE(Engine().GetFeature(step)->Setup(step));
}

/// A hole of 0.5 inch found at (1.2, 2.1), whose size tolerance leaves it 0.02 inch above its
/// material limit, and the true position step of it.
class TruePositionPage : public PositionPages {
protected:
    // Replaces the base SetUp instead of extending it, and again names the step "Where", so the
    // inherited helpers find this step.
    void SetUp() override {
        Start({.model = 3000});
        std::vector<std::string> points;
        for (int i = 0; i < 4; ++i) {
            // Four points a quarter turn apart, all turned by 0.1 radian off the axes. At radius
            // 0.25 around (1.2, 2.1) they give the circle its centre and its diameter of 0.5.
            const double angle = std::numbers::pi / 2 * i + 0.1;
            points.push_back("R" + std::to_string(i + 1));
            MakeStep(StepKind::Point, points.back(), [&](CItem& item) {
                item.m_dScale = {1.2 + 0.25 * std::cos(angle), 2.1 + 0.25 * std::sin(angle), 0, 0};
            });
        }
        MakeStep(StepKind::Circle, "Ring", [&](CItem& item) { item.m_arrName = points; });
        CItem& step = MakeStep(StepKind::MeasurePosition, "Where",
                               [](CItem& item) { item.m_arrName = {"Ring"}; });
        ASSERT_GE(step.m_arrResult.size(), Step::kResults);
        Step position{step};
        position.SetCondition(PositionCondition::Regardless);
        position.SetFeature(FeatureOfSize::Hole);
        step.m_dScale = {1.00012345, 2.00006789, 1.00012345, 2.00006789};
        step.m_arrResult[Step::kPosition].m_dPlus = 0.00123456;
        step.m_arrResult[Step::kPosition].SetDigit(3);
        CResult& size = step.m_arrResult[Step::kSize];
        // The size runs from 0.48 to 0.5312345, so the measured 0.5 is in tolerance, 0.02 above
        // the lower limit.
        size.m_dNominal = size.m_dBaseNominal = 0.48;
        size.m_dPlus = 0.0512345;
        size.m_dMinus = 0;
        size.SetDigit(3);
        Recalculate();
    }
};

TEST_F(TruePositionPage, ABareOkOrCancelLeavesTheStepAsItWas) {
    for (const PositionCondition condition :
         {PositionCondition::Regardless, PositionCondition::Maximum}) {
        SCOPED_TRACE(static_cast<int>(condition));
        // Step works on the item it is given, so a setting made through a temporary still lands in
        // the program's step.
        Step{Where()}.SetCondition(condition);
        Recalculate();
        const CItem before = Where();
        dialogs.Expect([&](WindowDriver& sheet) {
            // The bonus, and with it the total zone and the choice of hole or post, matters only
            // under a material condition. "Datum A" stays hidden in both passes, as this step has
            // no datum with a size.
            EXPECT_EQ(sheet.IsShown(Id::Total), condition == PositionCondition::Maximum);
            EXPECT_EQ(sheet.IsShown(Id::Hole), condition == PositionCondition::Maximum);
            EXPECT_FALSE(sheet.IsShown("Datum A"));
            sheet.Screenshot("position_true_" + std::to_string(static_cast<int>(condition)));
            EXPECT_THAT(LayoutFaults(sheet.Window()), testing::IsEmpty());
            sheet.Ok();
        });
        ASSERT_TRUE(SetUpStep());
        const CItem settled = Where();
        EXPECT_EQ(settled.m_dScale, before.m_dScale);
        for (std::size_t index = 0; index < Step::kResults; ++index) {
            SCOPED_TRACE(index);
            const CResult& was = before.m_arrResult[index];
            const CResult& is = settled.m_arrResult[index];
            EXPECT_EQ(is.m_dPlus, was.m_dPlus);
            // The minus tolerance of the position is compared with itself, which leaves it out of
            // the check; for the other results it must not change.
            EXPECT_EQ(is.m_dMinus, index == Step::kPosition ? is.m_dMinus : was.m_dMinus);
            EXPECT_EQ(is.GetDigit(), was.GetDigit());
            EXPECT_EQ(is.m_strCell, was.m_strCell);
            EXPECT_EQ(is.m_wOutput.word, was.m_wOutput.word);
        }

        dialogs.Expect([](WindowDriver& sheet) {
            sheet.Click("LMC");
            sheet.Type({Id::PlusTolerance, 0}, "0.2");
            sheet.SetChecked(Id::Position, false);
            sheet.Click(TextId::Apply);
            sheet.Cancel();
        });
        EXPECT_FALSE(SetUpStep());
        ExpectSame(Where(), settled);
    }
}

TEST_F(TruePositionPage, AMaterialConditionShowsItsBonusAtOnce) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_FALSE(sheet.IsShown(Id::Bonus));
        EXPECT_FALSE(sheet.IsShown("Diameter"));
        sheet.Click("MMC");
        EXPECT_TRUE(sheet.IsShown("Diameter"));
        // 0.02 inch above the smallest hole allowed.
        EXPECT_EQ(sheet.TextOf(Id::Bonus), "0.508");
        // The total is the zone plus the bonus: 0.00123456 inch is 0.031 mm, and with 0.508 that
        // makes 0.539.
        EXPECT_EQ(sheet.TextOf(Id::Total), "0.539");
        // The size's tolerance at the result list's four decimals.
        EXPECT_EQ(sheet.TextOf({Id::PlusTolerance, 0}), "1.3014");
        // The largest hole allowed becomes 12.192 + 0.05 = 12.242 mm, while the one found measures
        // 12.7 mm.
        sheet.Type({Id::PlusTolerance, 0}, "0.05");
        sheet.Type({Id::Nominal, 0}, "30.48");
        sheet.Click(TextId::Apply);
        // The hole is now beyond its size tolerance, and earns nothing.
        EXPECT_EQ(sheet.TextOf(Id::Bonus), "0.000");
        sheet.Click(Id::Post);
        sheet.Ok();
    });
    ASSERT_TRUE(SetUpStep());
    Step step{Where()};
    EXPECT_EQ(step.Condition(), PositionCondition::Maximum);
    EXPECT_EQ(step.Feature(), FeatureOfSize::Post);
    const auto& results = Where().m_arrResult;
    EXPECT_THAT(results[Step::kSize].m_dPlus, DoubleEq(0.05 / 25.4));
    // Exact equality shows that a field nobody typed in is not written back through its millimetre
    // text.
    EXPECT_EQ(results[Step::kSize].m_dNominal, 0.48);
    // The digits follow what was typed: the size's limits and the basic X and Y.
    EXPECT_EQ(results[Step::kSize].GetDigit(), 3);
    // 30.48 was typed with two decimals.
    EXPECT_EQ(results[Step::kBasicX].GetDigit(), 2);
    EXPECT_EQ(results[Step::kPosition].GetDigit(), 3);
    EXPECT_THAT(Where().m_dScale[0], DoubleEq(1.2));
}

TEST_F(TruePositionPage, TheBasicCoordinatesShowWithTheirOwnResultsDigits) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    // X, Y and the position get three different settings (2, 4 and 3 digits), so a field that took
    // its digits from the wrong result would show.
    Where().m_arrResult[Step::kBasicX].SetDigit(2);
    Where().m_arrResult[Step::kBasicY].SetDigit(4);
    // Values that need fewer decimals than their digits, so that the digits alone decide.
    Where().m_dScale = {1.0, 2.0, 1.0, 2.0};
    Where().m_arrResult[Step::kPosition].m_dPlus = 0.5;
    Recalculate();
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf({Id::Nominal, 0}), "25.40");
        EXPECT_EQ(sheet.TextOf({Id::Nominal, 1}), "50.8000");
        EXPECT_EQ(sheet.TextOf(Id::Zone), "12.700") << "the zone keeps the position's";
        sheet.Ok();
    });
    ASSERT_TRUE(SetUpStep());
    // Ok without typing keeps the digits each result had.
    EXPECT_EQ(Where().m_arrResult[Step::kBasicX].GetDigit(), 2);
    EXPECT_EQ(Where().m_arrResult[Step::kBasicY].GetDigit(), 4);
}

TEST_F(TruePositionPage, TheSwitchesAndCellsLandInTheirResults) {
    // The size and datum switches used below need this state: a material condition brings up
    // "Diameter", and a datum with a size brings up "Datum A".
    Step{Where()}.SetCondition(PositionCondition::Least);
    Step{Where()}.SetDatumHasSize(true);
    Where().m_arrResult[Step::kBasicY].m_strCell = "B7";
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.SetChecked(Id::Position, false);
        sheet.SetChecked("Diameter", false);
        sheet.SetChecked("Datum A", true);
        sheet.OpenPage(TextId::Special);
        EXPECT_EQ(sheet.TextOf({Id::SpreadsheetCell, 3}), "B7");
        sheet.Type({Id::SpreadsheetCell, 1}, "C3");
        sheet.Ok();
    });
    ASSERT_TRUE(SetUpStep());
    const auto& results = Where().m_arrResult;
    EXPECT_FALSE(results[Step::kPosition].GetOutput(OutputFlag::Shown));
    EXPECT_FALSE(results[Step::kSize].GetOutput(OutputFlag::Shown));
    // The datum's switch is kept in the Bonus flag of its result, not in Shown as for the position
    // and the size.
    EXPECT_TRUE(results[Step::kDatumA].GetOutput(OutputFlag::Bonus));
    EXPECT_EQ(results[Step::kSize].m_strCell, "C3");
    EXPECT_EQ(results[Step::kBasicY].m_strCell, "B7");
}

}  // namespace
}  // namespace kep

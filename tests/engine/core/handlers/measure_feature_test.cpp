#include "engine/measure/measure_bases.h"
#include "tests/kit/engine/handler_fixture.h"

#include <numbers>
#include <optional>

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Measures whatever the test says, and fails like a fit does: after checking its sources.
template <class Family = CDimensionBaseFeature>
class Gauge : public Family {
public:
    Gauge(CEngine& engine, StepKind kind) : Family(engine, {.kind = kind}) {}

    std::optional<double> reading = 1.0;

private:
    MeasurePickRule NextPick(const Picks&) const override { return {}; }
    std::vector<ResultRow> ResultRows(const CItem&, Origin) const override { return {{"Size"}}; }
    // Every result of the item gets the same reading, so results differ only by their nominals. An
    // empty reading stands for a measurement that cannot be calculated.
    std::optional<Readings> Measure(CItem& item, bool) override {
        return reading ? std::optional{Readings(item.m_arrResult.size(), *reading)} : std::nullopt;
    }
};

class Measurement : public HandlerFixture {
protected:
    Measurement() {
        MeasureStep{item}.SetToleranceMode(MeasureStep::kPlusMinus);
        item.m_wKind = gauge.IsA();
        item.m_arrResult = {Toleranced(1.0)};
    }

    // Actual and nominal start out equal, and the limits are lopsided on purpose: +0.02 and -0.01,
    // so mixing them up shows.
    static CResult Toleranced(double nominal, ResultUnit unit = ResultUnit::Length) {
        CResult result{ResultType::PlusMinus, unit, 0, nominal, nominal, 0.02, 0.01};
        result.m_strName = "Step";
        result.m_strTitle = "Size";
        result.SetOutput(OutputFlag::Shown);
        return result;
    }

    bool RunWith(std::optional<double> reading) {
        gauge.reading = reading;
        return gauge.Run(item, run);
    }

    Gauge<> gauge{ws.engine, StepKind::MeasureCircle};
    CItem item = BuiltOn({});
    RUN_STRUCT run;
};

// A failed calculation must leave no step behind, and a successful one gives the new step its
// result, already marked as shown.
TEST_F(Measurement, IsAddedOnlyWhenItCalculatesAndTheProgramTakesIt) {
    gauge.reading.reset();
    EXPECT_FALSE(gauge.Create(BuiltOn({})));
    EXPECT_THAT(ws.StepNames(), IsEmpty());

    gauge.reading = 2.5;
    ASSERT_TRUE(gauge.Create(BuiltOn({})));
    ASSERT_EQ(ws.Item("Step").m_arrResult.size(), 1U);
    const CResult& result = ws.Item("Step").m_arrResult[0];
    EXPECT_EQ(result.m_dActual, 2.5);
    EXPECT_EQ(result.m_strName + ", " + result.m_strTitle, "Step, Measure Circle");
    EXPECT_TRUE(result.GetOutput(OutputFlag::Shown));

    // The reading is still good here, so only the name "Step", taken by the first Create, causes
    // the refusal. The source ".1" is removed along with the refused step, so no orphan stays in
    // the program.
    AddStep(".1", {KindBit::Point});
    EXPECT_FALSE(gauge.Create(BuiltOn({".1"}))) << "the name is taken";
    EXPECT_EQ(ws.engine.GetItem(".1"), nullptr);
}

TEST_F(Measurement, PassesOnItsLimitsInEveryUnitAndBothResultForms) {
    for (const int type : {0, 1})
        for (const LengthUnit unit :
             {LengthUnit::Inch, LengthUnit::Millimetre, LengthUnit::Micrometre})
            for (const double nominal : {0.7, -0.7})
                for (const auto& [off, passes] :
                     {std::pair{0.1, true}, {0.1001, false}, {-0.2, true}, {-0.2001, false}}) {
                    ws.engine.SetType(type);
                    ws.Control().SetUnit(unit);
                    const double inch = UnitsPerInch(unit);
                    CResult& result = item.m_arrResult[0];
                    result.m_dNominal = nominal / inch;
                    result.m_dPlus = 0.1 / inch;
                    result.m_dMinus = 0.2 / inch;
                    gauge.reading = (nominal + off) / inch;
                    ASSERT_TRUE(gauge.Calculation(item, true));
                    // The verdict is read only after this call, since both result forms have to
                    // agree once the result has been shown, not just calculated.
                    gauge.ShowCMMResult(item);
                    EXPECT_EQ(result.Passed(), passes) << nominal << " " << off << " " << inch;
                    EXPECT_EQ(item.Succeeded(), passes) << nominal << " " << off << " " << inch;
                }
}

// RunWith returns false when the run has to stop. A reading of 1.5 is far beyond 1.02, but stops
// the run only when the result carries PauseOnFail; 1.02 itself is on the limit and passes.
TEST_F(Measurement, PausesTheRunOnceWhenOutOfTolerance) {
    ws.engine.SetMode(WorkMode::Run);
    EXPECT_TRUE(RunWith(1.5)) << "no pause was asked for";
    item.m_arrResult[0].SetOutput(OutputFlag::PauseOnFail);
    EXPECT_TRUE(RunWith(1.02));

    EXPECT_FALSE(RunWith(1.5));
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "Step: Out of Tolerance");
    // Running the same step again goes on and clears the pause. Otherwise the run could never get
    // past a bad part.
    EXPECT_TRUE(RunWith(1.5));
    EXPECT_EQ(ws.engine.GetPauseType(), PauseType::None);

    ws.Control().skipOnFail = true;
    EXPECT_TRUE(RunWith(1.5));
}

// The item still holds the passing result of the first run when the second one cannot be
// calculated. Neither that run nor the later GetSetup may bring the old verdict back, with or
// without tolerances. The run itself goes on even though pausing out of tolerance is enabled.
TEST_F(Measurement, ThatCannotBeCalculatedNeverKeepsThePreviousPartsPass) {
    ws.engine.SetMode(WorkMode::Run);
    ws.Control().pauseOutOfTolerance = true;
    for (const int mode : {MeasureStep::kPlusMinus, MeasureStep::kNoTolerance}) {
        MeasureStep{item}.SetToleranceMode(mode);
        ws.Control().outputNoTolerance = false;
        EXPECT_TRUE(RunWith(1.0) && item.Succeeded());
        EXPECT_TRUE(RunWith(std::nullopt));
        gauge.GetSetup(item, 1);
        EXPECT_FALSE(item.IsValid() || item.Succeeded());
    }
}

// Every result reads 1.0, which fits the first three nominals as they are. The other two fit only
// when the loop offset is added: 0.5 + 0.5 = 1 and 3 - 2 = 1. The stored nominal must stay 0.5, or
// each turn of the loop would add the offset again.
TEST_F(Measurement, NominalPositionFollowsTheLoopWhenAsked) {
    ws.engine.SetType(1);
    item.m_arrResult = {Toleranced(1), Toleranced(1), Toleranced(1), Toleranced(0.5),
                        Toleranced(3)};
    run.m_dOffset = {0.5, -2, 0};
    for (const bool follows : {false, true}) {
        ws.Control().loopNominal = follows;
        gauge.Run(item, run);
        EXPECT_EQ(item.Succeeded(), follows);
        EXPECT_EQ(item.m_arrResult[3].m_dNominal, 0.5);
    }
}

// The new item finds the earlier step by its kind and takes over its state and tolerances,
// although it has two results and the earlier step three. For nominals, a reading 0.0009 off the
// whole figure gets 1, while one 0.0011 off becomes its own nominal, 2.0011.
TEST_F(Measurement, InheritsTolerancesAndTakesItsOwnNominals) {
    item.m_arrResult = {Toleranced(1), Toleranced(2), Toleranced(3)};
    item.SetState(1, 4);
    ws.engine.AddItem(item);

    CItem next;
    next.m_wKind = item.m_wKind;
    next.m_arrResult.resize(2);
    gauge.GetDefaultTolerance(next);
    next.m_arrResult[0].m_dActual = 1.0009;
    next.m_arrResult[1].m_dActual = 2.0011;
    CMeasureFeature::SetNominal(next);

    EXPECT_EQ(next.GetState(1), 4);
    EXPECT_TRUE(MeasureStep{next}.IsToleranced());
    EXPECT_EQ(next.m_arrResult[1].m_dPlus, 0.02);
    EXPECT_EQ(next.m_arrResult[0].m_dNominal, 1);
    EXPECT_EQ(next.m_arrResult[1].m_dNominal, 2.0011);
}

// The cancelled round runs first, because the confirmed one really changes the item. After
// confirmation the old reading 1.0 is judged again, without a new measurement, and fails against
// nominal 2.
TEST_F(Measurement, ACancelledSetupChangesNothing) {
    RunWith(1.0);
    const CItem before = item;
    for (const bool confirmed : {false, true}) {
        ws.engine.onSetup = [&](CItem& edited) {
            edited.m_arrResult[0].m_dNominal = 2;
            return confirmed;
        };
        EXPECT_EQ(gauge.Setup(item), confirmed);
        EXPECT_EQ(item == before, !confirmed);
        EXPECT_EQ(item.m_arrResult[0].Passed(), !confirmed);
    }
}

// The second result has nominal 5 but also reads 1.0016, so it fails while the first passes. The
// compact layout shows the first result with its own PASS; the other layout ends with the verdict
// of the whole item, FAIL.
TEST_F(Measurement, IsDescribedByOneResultAndTheVerdictOfAll) {
    item.m_arrResult.push_back(Toleranced(5));
    item.Set(ItemFlag::Polar);
    MeasureStep{item}.SetPlane(ProjectionPlane::ZX);
    RunWith(1.0016);

    gauge.GetSetup(item, CFeature::kCompactLayout);
    EXPECT_THAT(SetupLines(),
                ElementsAre("Step (Polar, ZX, in)", "Size:          1.0016",
                            "Nominal:       1.0000", "Tol+:          0.0200    Tol-:   0.0100",
                            "Dev.:          0.0016    P/F     PASS"));
    gauge.GetSetup(item, 1);
    EXPECT_EQ(SetupLines().back(), "P/F            FAIL");
    EXPECT_TRUE(item.m_arrResult[0].Passed());

    // The tolerance family describes the same item differently: the plus tolerance appears as the
    // zone, and nominal and minus tolerance are left out.
    Gauge<CToleranceBaseFeature>{ws.engine, item.m_wKind}.GetSetup(item, 1);
    EXPECT_THAT(SetupLines(),
                ElementsAre("Measure Circle", "Size:          1.0016", "Zone:          0.0200",
                            "Dev.:          0.0016", "P/F            PASS"));
}

// The deviation is 0.5 - 0.505 = -0.005 radians, or -0°17' 11". Its degrees are zero, so the sign
// would be lost if it were taken from them.
TEST_F(Measurement, AnAngleKeepsTheSignOfASmallDeviation) {
    ws.Control().angleUnit = AngleUnit::DegreesMinutesSeconds;
    item.m_arrResult = {Toleranced(0.505, ResultUnit::Angle)};
    RunWith(0.5);
    Gauge<CAngleBaseFeature>{ws.engine, item.m_wKind}.GetSetup(item, CFeature::kCompactLayout);
    EXPECT_THAT(SetupLines(),
                ElementsAre("Measure Circle", "Step:     28°38' 52\"", "Nominal:  28°56' 3\"",
                            "Tol+:     1°8' 45\"  Tol-:   0°34' 22\"",
                            "Dev.:     -0°17' 11\"P/F     PASS"));
}

// Just under a full turn is just under zero. A reading of 2 pi - 0.005 deviates by -0.005, not by
// almost 6.28, and passes the minus limit of 0.01; at 0.015 below zero it fails.
TEST_F(Measurement, AnAngleIsJudgedAcrossTheEndOfTheTurn) {
    for (const auto& [belowZero, passes] : {std::pair{0.005, true}, {0.015, false}}) {
        CResult angle = Toleranced(0, ResultUnit::Angle);
        angle.m_dActual = 2 * std::numbers::pi - belowZero;
        EXPECT_EQ(ws.engine.CalTolerance(angle), passes);
        EXPECT_NEAR(angle.m_dDeviation, -belowZero, 1e-6);
    }
}

}  // namespace
}  // namespace kep

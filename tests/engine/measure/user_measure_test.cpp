// The measurements of the user extension, here those of the sample library: measurement 0 takes
// two measured values and gives the second less the first; measurement 1 takes any number of
// steps and always refuses to compute.
#include "engine/features/defined/user_step.h"
#include "tests/kit/engine/measure_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The inputs are plain measurement steps whose value lies in m_dValue[0]. The tests change a
// step's value or validity and run or teach again, so each expected number can be worked out from
// the three set here.
class UserMeasurement : public MeasureFixture {
protected:
    UserMeasurement() {
        Given("D1", {KindBit::Measurement}).m_dValue[0] = 10.0;
        Given("D2", {KindBit::Measurement}).m_dValue[0] = 12.5;
        Given("D3", {KindBit::Measurement}).m_dValue[0] = 4.0;
    }

    /// Starts teaching the extension's measurement, then picks as the operator does.
    void StartTeaching(int measurement, const Names& picks) {
        // Names left by an earlier call in the same test would count as picks of this one, so the
        // array is emptied before teaching starts.
        ws.engine.SetMode(WorkMode::Teach);
        ws.engine.ClearNameArray();
        ws.engine.Teach(StepKind::UserMeasurement, measurement);
        // The measurement's number is given once, above. Each pick then passes StepKind::None and
        // 0, and that 0 must not be taken for a new choice of measurement.
        for (const std::string& name : picks) {
            ws.engine.AddNameString(name, true);
            ws.engine.GetFeature(StepKind::UserMeasurement)->Teach(StepKind::None, 0);
        }
    }
};

TEST_F(UserMeasurement, TheExtensionComputesTheValueFromItsInputs) {
    CItem* step = Teach(StepKind::UserMeasurement, {"D1", "D2"});
    ASSERT_NE(step, nullptr);
    // 12.5 - 10.0 = 2.5, and all three are exact in binary, so the values can be compared without
    // a margin.
    EXPECT_EQ(step->m_dValue[0], 2.5);
    EXPECT_EQ(step->m_dData1, 2.5);
    EXPECT_EQ(UserStep{*step}.Function(), 0);
    EXPECT_TRUE(step->Has(KindBit::UserMeasurement));
    EXPECT_THAT(step->m_wLight, ElementsAre(0, 0, 1, 0));
    EXPECT_THAT(step->m_arrName, ElementsAre("D1", "D2"));
    ASSERT_EQ(step->m_arrResult.size(), 1u);
    EXPECT_EQ(step->m_arrResult[0].m_dNominal, 0);
    EXPECT_EQ(step->m_arrResult[0].m_wUnit, ResultUnit::Length);
    ws.desktop.TakeMessages();

    // The value reaches the result, judged against its tolerance.
    ShowAllResults(*step);
    // With 3.0 +/- 0.1 the two runs below fall on either side of the limit: 13.05 - 10 = 3.05 is
    // off by 0.05 and passes, 13.5 - 10 = 3.5 is off by 0.5 and fails.
    step->m_arrResult[0].m_dNominal = 3.0;
    step->m_arrResult[0].m_dPlus = step->m_arrResult[0].m_dMinus = 0.1;
    ws.Item("D2").m_dValue[0] = 13.05;
    const auto listed = Run(*step);
    ASSERT_THAT(Actuals(listed), Near({3.05}));
    EXPECT_TRUE(step->Succeeded());
    ws.Item("D2").m_dValue[0] = 13.5;
    ASSERT_THAT(Actuals(Run(*step)), Near({3.5}));
    EXPECT_FALSE(step->Succeeded());

    // A failed input gives no result, however its old value lies.
    ws.Item("D1").SetValid(false);
    // D1 still holds 10 and D2 13.5, so a difference could be formed; the missing result shows
    // that validity is asked first.
    EXPECT_THAT(Run(*step), IsEmpty());
    EXPECT_FALSE(step->IsValid());
}

TEST_F(UserMeasurement, ALimitedMeasurementTakesExactlyItsInputs) {
    StartTeaching(0, {"D1"});
    EXPECT_TRUE(ws.engine.CanAddTeachItem());
    EXPECT_FALSE(ws.engine.CanFinishTeach());
    StartTeaching(0, {"D1", "D2"});
    EXPECT_FALSE(ws.engine.CanAddTeachItem());
    EXPECT_TRUE(ws.engine.CanFinishTeach());
}

TEST_F(UserMeasurement, TheMeasurementPickedAtTheStartStaysUntilEveryPickIsTakenBack) {
    // Without an upper limit one pick is enough to finish, and further picks stay possible, also
    // after three.
    StartTeaching(1, {"D1"});
    EXPECT_TRUE(ws.engine.CanAddTeachItem());
    EXPECT_TRUE(ws.engine.CanFinishTeach());
    StartTeaching(1, {"D1", "D2", "D3"});
    EXPECT_TRUE(ws.engine.CanAddTeachItem());

    // An empty name array seen by the handler's Teach drops the choice of measurement 1. Had it
    // survived, a third input could still be added after D1 and D2.
    ws.engine.ClearNameArray();
    ws.engine.GetFeature(StepKind::UserMeasurement)->Teach(StepKind::None, 0);
    ws.engine.AddNameString("D1", true);
    ws.engine.AddNameString("D2", true);
    ws.engine.GetFeature(StepKind::UserMeasurement)->Teach(StepKind::None, 0);
    EXPECT_FALSE(ws.engine.CanAddTeachItem());  // measurement 0 again, which takes two
}

TEST_F(UserMeasurement, ARefusedCalculationLeavesNoStep) {
    // Taken before teaching starts, so a step left behind at any point of the refused teaching
    // would show as a difference.
    const auto before = ws.StepNames();
    StartTeaching(1, {"D1", "D2"});
    EXPECT_FALSE(ws.engine.TeachDone());
    EXPECT_EQ(ws.StepNames(), before);
}

TEST_F(UserMeasurement, TheSetUpShowsTheUnitOnlyOfAValueThatHasOne) {
    CItem& step = *Teach(StepKind::UserMeasurement, {"D1", "D2"});
    const auto lines = [this, &step] {
        // GetSetup fills the engine's setup array, which is copied out here. Each call of lines()
        // fills it afresh and so sees changes made to the step in between.
        HandlerOf(step).GetSetup(step, 0);
        std::vector<std::string> shown;
        for (int i = 0; i < ws.engine.GetSetupArraySize(); ++i)
            shown.push_back(ws.engine.GetSetupString(i));
        return shown;
    };
    EXPECT_EQ(lines().front(), "User Measurement");
    EXPECT_EQ(lines().size(), 5u);
    // Teaching measurement 0 left a 1 here and the title without a unit; with 0 the title carries
    // the unit set in the control.
    step.m_wLight[2] = 0;
    ws.Control().SetUnit(LengthUnit::Millimetre);
    EXPECT_EQ(lines().front(), "User Measurement (mm)");
}

}  // namespace
}  // namespace kep

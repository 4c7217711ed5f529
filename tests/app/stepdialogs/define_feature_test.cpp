#include <gmock/gmock.h>

#include <numbers>
#include <string>

#include "engine/core/handlers/feature.h"
#include "engine/features/defined/define_step.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::DoubleEq;

class DefineFeatureDialog : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    }

    /// Taught without picks: the dialog says what the step is.
    CItem* Teach(const DialogScript::Turn& turn) {
        CEngine& engine = Engine();
        engine.SetMode(WorkMode::Teach);
        EXPECT_EQ(engine.Teach(StepKind::DefineFeature), TeachResult::Continuing);
        dialogs.Expect(turn);
        const int before = engine.GetTotal();
        engine.TeachDone();
        engine.SetMode(WorkMode::Idle);
        return engine.GetTotal() == before + 1 ? engine.GetItem(before) : nullptr;
    }

    static bool SetUpStep(CItem& item) { return Engine().GetFeature(item)->Setup(item); }
};

TEST_F(DefineFeatureDialog, TeachesACircleFromTypedValues) {
    CItem* circle = Teach([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf({"X", 0}), "0");
        EXPECT_FALSE(dialog.IsShown({"X", 1}));
        dialog.Choose(TextId::Feature, 2);
        EXPECT_TRUE(dialog.IsShown({"X", 1}));
        EXPECT_FALSE(dialog.IsShown({"Y", 1}));
        dialog.Type({"X", 0}, "25.4");
        dialog.Type({"Y", 0}, "50.8");
        dialog.Type({"X", 1}, "12.7");
        dialog.Screenshot("define_feature_circle");
        EXPECT_THAT(LayoutFaults(dialog.Window()), testing::IsEmpty());
        dialog.Ok();
    });
    ASSERT_NE(circle, nullptr);
    const DefineStep step{*circle};
    EXPECT_EQ(step.Type(), DefineType::Circle);
    EXPECT_THAT(step.First().x, DoubleEq(1));
    EXPECT_THAT(step.First().y, DoubleEq(2));
    EXPECT_THAT(step.Diameter(), DoubleEq(0.5));
    EXPECT_EQ(circle->m_strRefName, "MCS");
}

TEST_F(DefineFeatureDialog, ABareOkOrCancelKeepsAnArcExactlyAndTypedAnglesAreDegrees) {
    CItem* arc = Teach([](WindowDriver& dialog) {
        dialog.Choose(TextId::Feature, 3);
        dialog.Ok();
    });
    ASSERT_NE(arc, nullptr);
    DefineStep{*arc}.SetFirst({1.000012345, 2.00006789, 0});
    DefineStep{*arc}.SetDiameter(0.123456789);
    DefineStep{*arc}.SetStartAngle(0.1234567);
    DefineStep{*arc}.SetEndAngle(2.345678);
    const CItem before = *arc;

    Engine().GetControl().displayDigits = 3;
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf({"X", 0}), "25.400");
        EXPECT_EQ(dialog.TextOf({"Y", 1}), "7.074");
        EXPECT_TRUE(dialog.IsShown({"Z", 1}));
        dialog.Ok();
    });
    ASSERT_TRUE(SetUpStep(*arc));
    EXPECT_EQ(arc->m_dScale, before.m_dScale);
    EXPECT_EQ(arc->m_dValue, before.m_dValue);

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type({"X", 0}, "1");
        dialog.Cancel();
    });
    EXPECT_FALSE(SetUpStep(*arc));
    EXPECT_EQ(arc->m_dScale, before.m_dScale);

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type({"Y", 1}, "90");
        dialog.Ok();
    });
    ASSERT_TRUE(SetUpStep(*arc));
    EXPECT_THAT(DefineStep{*arc}.StartAngle(), DoubleEq(std::numbers::pi / 2));
    EXPECT_EQ(DefineStep{*arc}.EndAngle(), 2.345678);
}

}  // namespace
}  // namespace kep

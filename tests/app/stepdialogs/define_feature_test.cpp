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

    /// The name and kind of every step.
    static std::vector<std::string> Steps() {
        std::vector<std::string> steps;
        for (int line = 0; line < Engine().GetTotal(); ++line) {
            const CItem& item = *Engine().GetItem(line);
            steps.push_back(item.m_strName + " " + std::to_string(static_cast<int>(item.m_wKind)));
        }
        return steps;
    }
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

TEST_F(DefineFeatureDialog, CreateAddsTheFiguresStepsAndCancelTakesThemAwayAgain) {
    Engine().EnableOffline(true);
    EXPECT_TRUE(IsEnabled(CommandId::CreateFeature));
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Create");
        dialog.Choose(TextId::Feature, 2);
        dialog.Type({"X", 0}, "25.4");
        dialog.Type({"Y", 0}, "-12.7");
        dialog.Type({"X", 1}, "20");  // the diameter
        dialog.Screenshot("create_circle");
        EXPECT_THAT(LayoutFaults(dialog.Window()), testing::IsEmpty());
        dialog.Click(TextId::Create);
        dialog.Ok();
    });
    Command(CommandId::CreateFeature);
    ASSERT_GE(Engine().GetTotal(), 1);
    const CItem& tool = *Engine().GetItem(0);
    EXPECT_NEAR(tool.m_dValue[0], 20 / 25.4, 1e-6);
    const std::vector<std::string> kept = Steps();

    dialogs.Expect([&kept](WindowDriver& dialog) {
        dialog.Choose(TextId::Feature, 1);
        dialog.Type({"X", 0}, "5");
        dialog.Type({"X", 1}, "15");
        dialog.Click(TextId::Create);
        const int once = Engine().GetTotal();
        EXPECT_GT(once, static_cast<int>(kept.size()));
        dialog.Click(TextId::Create);
        EXPECT_GT(Engine().GetTotal(), once);
        dialog.Cancel();
    });
    Command(CommandId::CreateFeature);
    EXPECT_EQ(Steps(), kept);

    // Online the command is not offered.
    Engine().EnableOffline(false);
    EXPECT_FALSE(IsEnabled(CommandId::CreateFeature));
}

}  // namespace
}  // namespace kep

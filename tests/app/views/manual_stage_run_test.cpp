// A program run on a stage that the operator moves by hand: each tool step says where to go and
// waits, and Finish Move measures where the operator left the stage.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <cmath>
#include <functional>

#include "app/views/control_panel.h"
#include "app/views/dro_view.h"
#include "engine/core/control.h"
#include "platform/text/text.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/teaching.h"

namespace kep {
namespace {

constexpr PartPoint kLeft{8.0_mm, 6.0_mm};
constexpr PartPoint kRight{26.0_mm, 6.0_mm};
constexpr double kDiameter = 2.0_mm;

class ManualStageRun : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 300,
               .simulated = true,
               .part = Part{}.Hole(kLeft, kDiameter).Hole(kRight, kDiameter),
               .stage = {.movedByHand = true}});
        TeachCircleToolAt(kLeft);
        TeachCircleToolAt(kRight);
        Engine().ChangeActiveTo(0);
        Doc().UpdateAllViews(Hint::ProgramChanged);
        Stage().JumpTo({0, 0, 0});
    }

    static bool WaitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 10000);
    }
    static bool AwaitsTheOperator() {
        return Engine().GetMode() == WorkMode::Run && Engine().IfWaitManualMove();
    }
    /// The operator moves the stage until the read-out shows the place, in the display unit.
    static bool MoveByHand(PartPoint to) {
        Stage().JumpTo({to.x, to.y, 0});
        const CONTROL_STRUCT& control = Engine().GetControl();
        const auto shown = [&](double value) {
            return fmt::format("{:.{}f}", value * control.unitFactor, control.displayDigits);
        };
        const CDroView& readOut = *Doc().FindView<CDroView>();
        return WaitFor([&] {
            return Trim(readOut.RowText(kAxisX)) == shown(to.x) &&
                   Trim(readOut.RowText(kAxisY)) == shown(to.y);
        });
    }
    static std::string StatusLine() { return Doc().FindView<CFeatureView>()->StatusText(); }
    /// Whether the step's tool found the hole that now lies at `at`.
    static bool Measured(int line, PartPoint at) {
        const CItem& item = *Engine().GetItem(line);
        return item.Succeeded() && std::abs(item.m_dPoint[kAxisX] - at.x) < 0.005_mm &&
               std::abs(item.m_dPoint[kAxisY] - at.y) < 0.005_mm;
    }
};

TEST_F(ManualStageRun,
       EachToolSendsTheOperatorThereInTheDisplayUnitAndMeasuresWhereTheStageIsLeft) {
    // The engine's prompt gives where the stage stood when the step was taught; the status line
    // gives the step's point, which is where its tool measured last.
    struct Case {
        LengthUnit unit;
        int digits;
        const char* left;
        const char* right;
        const char* shownLeft;
        const char* shownRight;
    };
    const Case cases[] = {
        {LengthUnit::Millimetre, 3, "Move the stage to (8.000, 6.000, 0.000)",
         "Move the stage to (26.000, 6.000, 0.000)", "Move the stage to (8.000, 6.000, 0.000)",
         "Move the stage to (26.000, 6.000, 0.000)"},
        {LengthUnit::Inch, 4, "Move the stage to (0.3150, 0.2362, 0.0000)",
         "Move the stage to (1.0236, 0.2362, 0.0000)", "Move the stage to (0.3169, 0.2362, 0.0000)",
         "Move the stage to (1.0256, 0.2362, 0.0000)"},
    };
    double shift = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        // The part lies a little elsewhere on each run, so that a measurement shows when it was
        // made.
        shift += 0.05_mm;
        const PartPoint left{kLeft.x + shift, kLeft.y}, right{kRight.x + shift, kRight.y};
        Camera().Place(Part{}.Hole(left, kDiameter).Hole(right, kDiameter));
        Engine().GetControl().SetUnit(c.unit);
        Engine().GetControl().displayDigits = c.digits;
        Stage().JumpTo({0, 0, 0});
        WindowDriver strip = Strip();

        Window().Command(CommandId::Run);
        ASSERT_TRUE(WaitFor(AwaitsTheOperator));
        EXPECT_EQ(Engine().GetRunLine(), 0);
        EXPECT_EQ(StatusLine(), c.shownLeft);
        EXPECT_EQ(Engine().GetFeatureString(FeatureString::Picks), c.left);
        EXPECT_TRUE(strip.IsShown(TextId::FinishMove));
        Window().Screenshot(c.unit == LengthUnit::Inch ? "manual_move_in" : "manual_move_mm");
        EXPECT_FALSE(Measured(0, left));
        // Nothing drives the stage: it stays where it was until the operator moves it.
        EXPECT_NEAR(Stage().TruePosition()[kAxisX], 0.0, 1e-9);

        ASSERT_TRUE(MoveByHand(kLeft));
        strip.Click(TextId::FinishMove);
        ASSERT_TRUE(WaitFor([] { return AwaitsTheOperator() && Engine().GetRunLine() == 1; }));
        EXPECT_TRUE(Measured(0, left));
        EXPECT_EQ(StatusLine(), c.shownRight);

        // Stopped short of the target by more than the stage's dead band, the tool measures the
        // hole where the stage stands, and the step asks again for the same place.
        ASSERT_TRUE(MoveByHand({kRight.x - 0.03_mm, kRight.y + 0.02_mm}));
        strip.Click(TextId::FinishMove);
        ASSERT_TRUE(WaitFor([] { return AwaitsTheOperator() && Engine().GetRunLine() == 1; }));
        EXPECT_TRUE(Measured(1, right));
        EXPECT_EQ(Engine().GetFeatureString(FeatureString::Picks), c.right);

        // Enter finishes the move as the button does.
        ASSERT_TRUE(MoveByHand(kRight));
        Window().Press(Qt::Key_Return);
        ASSERT_TRUE(WaitFor([] { return Engine().GetMode() == WorkMode::Idle; }));
        EXPECT_TRUE(Measured(1, right));
        EXPECT_FALSE(Engine().IfWaitManualMove());
        EXPECT_EQ(StatusLine().find("Move the stage"), std::string::npos);
    }
}

}  // namespace
}  // namespace kep

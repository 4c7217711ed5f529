// A step run through a section that an Execute step calls: the press that leaves the section
// brings the operator to the step after the Execute, in the window as in the engine.

#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "engine/core/records/item.h"
#include "engine/steps/flow/jump_features.h"
#include "sim/literals.h"
#include "sim/sim_stage.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/teaching.h"

namespace kep {
namespace {

constexpr PartPoint kLeft{8.0_mm, 6.0_mm};
constexpr PartPoint kRight{26.0_mm, -4.0_mm};

class CalledSection : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}.Hole(kLeft, 2.0_mm).Hole(kRight, 2.0_mm)});
    }

    static void AddFlowStep(StepKind kind, std::string name, std::string target = {}) {
        CItem item;
        item.m_wKind = kind;
        item.m_strName = std::move(name);
        CItem& added = *Engine().GetItem(Engine().AddItem(std::move(item)));
        if (!target.empty())
            JumpStep{added}.SetTarget(std::move(target));
    }
};

// The main part calls the section between its two circles; the section's only step is a plain one,
// which runs as it is come to, so that the press after it is the one that leaves the section.
TEST_F(CalledSection, ThePressThatLeavesItShowsTheStepAfterTheCall) {
    TeachCircleToolAt(kLeft);
    AddFlowStep(StepKind::Execute, "Call", "Sub");
    const std::string next = TeachCircleToolAt(kRight).m_strName;
    AddFlowStep(StepKind::Section, "Sub");
    CItem& inSection = AddPlainStep("InSub");
    inSection.SetValid(false);
    const int after = Engine().FindItem(next);

    Engine().ChangeActiveTo(0);
    Command(CommandId::RunStep);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Run);
    WindowDriver strip = Strip();
    // As the operator does, each press once the stage has come to rest.
    const auto press = [&strip] {
        ASSERT_TRUE(QTest::qWaitFor([] { return Engine().IfMoveThreadDone(); }, 5000));
        strip.Click(TextId::Next);
    };
    for (int presses = 0; presses < 12 && !inSection.IsValid(); ++presses)
        press();
    ASSERT_TRUE(inSection.IsValid());
    ASSERT_EQ(Engine().GetSectionArraySize(), 1);
    press();
    ASSERT_TRUE(QTest::qWaitFor([] { return Engine().IfMoveThreadDone(); }, 5000));

    EXPECT_EQ(Engine().GetActiveLine(), after);
    EXPECT_EQ(Engine().GetSectionArraySize(), 0);
    // The circle's tool is brought to its place: the stage stands over the second hole.
    const auto& stage = dynamic_cast<const SimStage&>(App().Motion());
    EXPECT_NEAR(stage.TruePosition()[0], kRight.x, 0.01_mm);
    EXPECT_NEAR(stage.TruePosition()[1], kRight.y, 0.01_mm);
}

}  // namespace
}  // namespace kep

// The category of each step kind, on which the run and the program's editing branch.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/step_kind.h"

namespace kep {
namespace {

// The names do not always suggest the category: MoveTo counts as a Tool, Offset as a Construction
// and CreateResultBuffer as a Definition, so a branch on the category treats them accordingly.
TEST(StepCategoryTest, KindsFallIntoTheirCategories) {
    const struct {
        StepKind kind;
        StepCategory category;
    } cases[] = {
        {StepKind::Tool, StepCategory::Tool},
        {StepKind::RelativeTool, StepCategory::Tool},
        {StepKind::MoveTo, StepCategory::Tool},
        {StepKind::Circle, StepCategory::Geometry},
        {StepKind::Frame, StepCategory::Frame},
        {StepKind::RotateFrame, StepCategory::Frame},
        {StepKind::Offset, StepCategory::Construction},
        {StepKind::MeasureCircle, StepCategory::Measurement},
        {StepKind::MeasureDistance, StepCategory::Measurement},
        {StepKind::CreateResultBuffer, StepCategory::Definition},
        {StepKind::StoreImage, StepCategory::Function},
        {StepKind::Probe, StepCategory::Probe},
    };
    for (const auto& [kind, category] : cases)
        EXPECT_EQ(CategoryOf(kind), category) << "kind " << static_cast<int>(kind);
}

// Gaps between the known kinds must still get an answer. The loop skips the numbers listed in
// AllStepKinds and expects Definition for the rest below the limit.
TEST(StepCategoryTest, NumbersThatAreNoKindAreDefinitions) {
    for (int number = 0; number < kStepKindLimit; ++number) {
        const auto kind = static_cast<StepKind>(number);
        if (std::ranges::find(AllStepKinds(), kind) == AllStepKinds().end()) {
            EXPECT_EQ(CategoryOf(kind), StepCategory::Definition) << number;
        }
    }
    // The limit itself is the first number out of range. The two large ones exceed a signed 16-bit
    // value, and 65'535 is the highest unsigned one.
    for (const int number : {kStepKindLimit, kStepKindLimit + 1, 40'000, 65'535})
        EXPECT_EQ(CategoryOf(static_cast<StepKind>(number)), StepCategory::Definition) << number;
}

}  // namespace
}  // namespace kep

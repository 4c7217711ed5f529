// Do ... While. A loop moves nothing itself: it sets the offset of the run position, which the
// steps that position the stage add to where they were taught.
#pragma once

#include <optional>

#include "engine/steps/flow/condition_feature.h"
#include "engine/steps/flow/while_step.h"

namespace kep {

class CDoFeature : public CKeywordFeature {
public:
    explicit CDoFeature(CEngine& engine) : CKeywordFeature{engine, StepKind::Do} {}

    bool Run(CItem& item, RUN_STRUCT& run) override;
};

class CWhileFeature : public CConditionFeature {
public:
    explicit CWhileFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

private:
    bool Prepare(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;

    bool PlanLoop(WhileStep step, int line);
    /// Its offset is from that of the loop's first pass. Nothing when the loop is over.
    std::optional<LoopPass> NextPass(CItem& item);
    LoopOffset StepInDisplayUnits(const WhileStep& step) const;
};

}  // namespace kep

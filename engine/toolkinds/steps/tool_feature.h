// The Tool step: one image tool, with the stage position, the lights and the zoom under which it
// was taught. `ToolStep` names what its item holds, and `ToolRun` repeats the measurement.
#pragma once

#include <string>

#include "engine/toolkinds/steps/tool_base_feature.h"

namespace kep {

class CToolFeature : public CToolBaseFeature {
public:
    /// The argument of `Teach` and `Edit`.
    static constexpr int kTakeAsItIs = 0;
    static constexpr int kMeasure = 1;

    explicit CToolFeature(CEngine& engine, StepKind kind = StepKind::Tool)
        : CToolBaseFeature{engine, kind} {}

    /// Makes the active tool a hit for the step being taught, and picks it.
    TeachResult Teach(StepKind kind, int measure) override;
    /// Makes the active tool a step of its own.
    bool Edit(StepKind kind, int measure) override;
    /// Takes the position, lights and zoom that have been commanded. The caller names the item.
    bool Create(CItem item) override;
    /// Teaches the step again where the stage stands. If the tool fails, the step keeps the new
    /// settings and its old values, which are no longer valid.
    bool Modify(int index, CItem& item) override;
    bool Setup(CItem&) override { return true; }

    /// True may also mean that the stage is on its way: the line is then run again.
    bool Run(CItem& item, RUN_STRUCT& run) override;
    /// Measures where a queued move has brought the stage.
    bool EndRun(CItem& item, RUN_STRUCT& run) override;

    using CFeature::GetString;
    std::string GetString(int index, const CItem& item) const override;

private:
    enum class Role { Step, Hit };

    bool AddActiveTool(Role role, bool measure);
    bool MeasureForTeaching();
    void TakeTaughtPoint(CItem& item);
    bool Add(CItem item, Role role);
};

}  // namespace kep

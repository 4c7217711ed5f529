// The Relative Tool step: a tool that is placed at a taught offset from what an earlier step has
// found in this run. It moves within the picture when it can, and takes the stage along when not.
#pragma once

#include <optional>
#include <string>

#include "engine/toolkinds/steps/tool_feature.h"

namespace kep {

class CImageToolFeature;

class CRelativeToolFeature : public CToolFeature {
public:
    explicit CRelativeToolFeature(CEngine& engine) : CToolFeature{engine, StepKind::RelativeTool} {}

    /// Takes one reference or none.
    TeachResult Teach(StepKind kind, int argument) override;
    bool EndTeach(bool confirmed) override;
    bool Create(CItem item) override;
    bool Setup(CItem& item) override { return AskSetup(item); }
    /// The reference and the offset stay as they were taught.
    bool Modify(int index, CItem& item) override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

    using CFeature::GetString;
    std::string GetString(int index, const CItem& item) const override;

private:
    std::optional<CDPoint> ReferencePoint(const CItem& item) const;
    std::optional<CDPoint> Target(const CItem& item) const;
    void BringToolTo(const CDPoint& target, const CImageToolFeature& tool);
    bool PlaceAndMeasure(const CItem& item);
    bool Pause(CItem& item, const RUN_STRUCT& run);
    void TakeResult(CItem& item, bool found);
    bool StopForFailure(CItem& item);
    bool GiveUp(const CItem& item);
};

}  // namespace kep

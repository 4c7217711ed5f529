// Collects the objects that a counting step found into one of the engine's five count groups, so
// that the counts of several steps, or of one step run several times, add up.
#pragma once

#include "engine/steps/function_feature.h"

namespace kep {

class CAddCountFeature : public CFunctionFeature {
public:
    explicit CAddCountFeature(CEngine& engine);

    /// "Add Count (A1)"
    std::string GetString(int form, const CItem& item) const override;
    /// There is nothing to set up, so the window offers no set-up.
    bool CanSetup(const CItem&) const override { return false; }
    bool Setup(CItem&) override { return true; }
    /// Adds the source's objects as the last analysis left them; never fails.
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    /// A taught step collects the source's objects at once.
    bool Complete(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;
};

}  // namespace kep

// Two steps that hand the run to someone else. Init Variable lets the operator set the starting
// values of the program's variables; Call runs another part program, which the check before the
// run has loaded, and the run comes back after its last line.
#pragma once

#include <string>

#include "engine/steps/function_feature.h"

namespace kep {

class CInitVariableFeature : public CFunctionFeature {
public:
    explicit CInitVariableFeature(CEngine& engine);

    bool Calculation(CItem&, bool) override { return true; }
    std::string GetString(int, const CItem&) const override { return GetItemName(); }
    /// The host's dialog, also in the middle of a run; the run goes on whatever it answers.
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    bool Complete(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem&) const override { return {GetItemName()}; }
};

class CCallFeature : public CFunctionFeature {
public:
    explicit CCallFeature(CEngine& engine);

    /// "Call(SUB1)".
    std::string GetString(int form, const CItem& item) const override;
    /// Puts the called program in place of this one, to run from its first line.
    bool Run(CItem& item, RUN_STRUCT& run) override;
};

}  // namespace kep

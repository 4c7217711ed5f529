// If ... Elseif ... Else ... Endif. A block is opened by its If, and closed by its Endif or by the
// jump that passes over that.
#pragma once

#include "engine/steps/flow/condition_feature.h"

namespace kep {

/// A branch with a condition of its own.
class CBranchFeature : public CConditionFeature {
public:
    CBranchFeature(CEngine& engine, StepKind kind);

    std::string GetString(int form, const CItem& item) const override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;
};

class CIfFeature : public CBranchFeature {
public:
    explicit CIfFeature(CEngine& engine) : CBranchFeature{engine, StepKind::If} {}

    bool Run(CItem& item, RUN_STRUCT& run) override;

private:
    bool Prepare(CItem& item, Origin origin) override;
    void FollowOperandUnit(CItem& item) const;
};

class CElseifFeature : public CBranchFeature {
public:
    explicit CElseifFeature(CEngine& engine) : CBranchFeature{engine, StepKind::Elseif} {}

    bool Run(CItem& item, RUN_STRUCT& run) override;
};

class CElseFeature : public CKeywordFeature {
public:
    explicit CElseFeature(CEngine& engine) : CKeywordFeature{engine, StepKind::Else} {}

    bool Run(CItem& item, RUN_STRUCT& run) override;
};

class CEndifFeature : public CKeywordFeature {
public:
    explicit CEndifFeature(CEngine& engine) : CKeywordFeature{engine, StepKind::Endif} {}

    bool Run(CItem& item, RUN_STRUCT& run) override;
};

}  // namespace kep

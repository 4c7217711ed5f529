// Jumps and subroutines within a program. The lines before the first Section step are the main
// program; a section runs when an Execute step calls it, and ends at the next Section step.
//
// A step that jumps leaves the position on the line before the one that is to run next.
#pragma once

#include <string>
#include <utility>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"

namespace kep {

/// A Goto or an Execute step.
class JumpStep : public StepView {
public:
    using StepView::StepView;

    /// The name of the step after which the run goes on.
    const std::string& Target() const { return Item().m_strText; }
    void SetTarget(std::string name) { Edit().m_strText = std::move(name); }
};

/// A step that marks a place, and is listed by its name.
class CMarkFeature : public CFunctionFeature {
public:
    CMarkFeature(CEngine& engine, StepKind kind, NameSlot slot);

    std::string GetString(int, const CItem& item) const override { return item.m_strName; }
    bool Setup(CItem&) override { return true; }
};

class CLabelFeature : public CMarkFeature {
public:
    explicit CLabelFeature(CEngine& engine);

    bool CanRename() const override { return true; }
    bool Run(CItem&, RUN_STRUCT&) override { return true; }
};

class CSectionFeature : public CMarkFeature {
public:
    explicit CSectionFeature(CEngine& engine);

    bool Run(CItem& item, RUN_STRUCT& run) override;
};

class CGotoFeature : public CFunctionFeature {
public:
    explicit CGotoFeature(CEngine& engine);

    bool Edit(StepKind kind, int argument) override;
    std::string GetString(int form, const CItem& item) const override;
    bool Run(CItem& item, RUN_STRUCT& run) override;
};

class CExecuteFeature : public CFunctionFeature {
public:
    explicit CExecuteFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    bool Run(CItem& item, RUN_STRUCT& run) override;
};

}  // namespace kep

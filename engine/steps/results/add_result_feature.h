// A step that files a text among the results: a fixed one, or the name and value of a variable or
// of a computed value.
#pragma once

#include <string>
#include <utility>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"

namespace kep {

class AddResultStep : public StepView {
public:
    using StepView::StepView;

    /// Without a source, the text as typed; with one, the last report of it.
    const std::string& Text() const { return Item().m_strTitle; }
    void SetText(std::string text) { Edit().m_strTitle = std::move(text); }
    /// Whether the operator is asked for the text whenever the step runs.
    bool AsksAtRun() const { return Item().m_wLight[kAskWord] != 0; }
    void SetAsksAtRun(bool asks) { Edit().m_wLight[kAskWord] = asks; }
    /// The item whose value is reported; empty for a fixed text.
    std::string Source() const { return Item().m_arrName.empty() ? "" : Item().m_arrName[0]; }

private:
    static constexpr int kAskWord = 1;
};

class CAddResultFeature : public CFunctionFeature {
public:
    explicit CAddResultFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    /// One that was typed reports at once.
    void OnAdded(CItem& item) override;
    std::vector<std::string> Describe(const CItem& item) const override;

private:
    /// The text of a run; it may rewrite the step's own.
    std::string Report(CItem& item) const;
};

}  // namespace kep

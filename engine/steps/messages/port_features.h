// Steps on the machine's digital lines: one waits for an input, one sets an output.
#pragma once

#include <chrono>
#include <string>
#include <utility>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"

namespace kep {

/// An In Port or an Out Port step.
class PortStep : public StepView {
public:
    using StepView::StepView;

    /// 0 to 15.
    int Line() const { return State(kLineState); }
    void SetLine(int line) { SetState(kLineState, line); }
    /// The state that an In Port waits for, or that an Out Port sets.
    bool On() const { return State(kOnState) != 0; }
    void SetOn(bool on) { SetState(kOnState, on); }
    /// The name of the line, as the set-up found it.
    const std::string& LineName() const { return Item().m_strText; }
    void SetLineName(std::string name) { Edit().m_strText = std::move(name); }

    /// In Port: how long it waits before it asks the operator. Below 0 it waits without end.
    double TimeoutMilliseconds() const { return Item().m_dScale[0]; }
    void SetTimeoutMilliseconds(double milliseconds) { Edit().m_dScale[0] = milliseconds; }
    /// Whole milliseconds; none for a negative time-out.
    std::chrono::milliseconds Timeout() const;
    bool WaitsForEver() const { return TimeoutMilliseconds() < 0.0; }

private:
    static constexpr int kLineState = 0;
    static constexpr int kOnState = 1;
};

class CPortFeature : public CFunctionFeature {
public:
    using CFunctionFeature::CFunctionFeature;

    std::string GetString(int form, const CItem& item) const override;

protected:
    std::vector<std::string> Describe(const CItem& item) const override;
    /// For the second line of the set-up list.
    virtual std::string SetupLabel(const CItem& item) const = 0;
};

class CInPortFeature : public CPortFeature {
public:
    explicit CInPortFeature(CEngine& engine);

    /// Ends with false when the operator cancels after the time-out, pauses or stops the run.
    /// Word F tells whether the input was last read in the expected state.
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    std::string SetupLabel(const CItem& item) const override;
};

class COutPortFeature : public CPortFeature {
public:
    explicit COutPortFeature(CEngine& engine);

    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    /// The output takes its state at once, while the program is being taught.
    void OnAdded(CItem& item) override;
    std::string SetupLabel(const CItem& item) const override;
};

}  // namespace kep

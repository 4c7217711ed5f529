// A step that puts something before the operator: the shown results of a measurement for a while,
// an instruction with a picture, or a yes/no question whose Yes starts the run count afresh.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"

namespace kep {

enum class PopMode { Results = 0, Instruction = 1, Question = 2 };

class PopResultStep : public StepView {
public:
    using StepView::StepView;

    static constexpr double kDefaultSeconds = 3;

    /// Any value but the three is taken as showing results.
    PopMode Mode() const {
        const int mode = Item().m_wLight[kModeWord];
        return mode == 1 || mode == 2 ? PopMode{mode} : PopMode::Results;
    }
    void SetMode(PopMode mode) { Edit().m_wLight[kModeWord] = static_cast<std::uint16_t>(mode); }
    /// The measurement whose results are shown.
    std::string Source() const { return Item().m_arrName.empty() ? "" : Item().m_arrName[0]; }
    /// How long the results stay up, cut to whole milliseconds.
    std::chrono::milliseconds ShownFor() const {
        return std::chrono::milliseconds{static_cast<long long>(Item().m_dData * 1000.0)};
    }
    double Seconds() const { return Item().m_dData; }
    void SetSeconds(double seconds) { Edit().m_dData = seconds; }
    /// The instruction, or the question.
    const std::string& Text() const { return Item().m_strText; }
    void SetText(std::string text) { Edit().m_strText = std::move(text); }
    /// What is said after the answer Yes, or the instruction's second line.
    const std::string& Answer() const { return Item().m_strTitle; }
    void SetAnswer(std::string text) { Edit().m_strTitle = std::move(text); }
    int PictureType() const { return Item().m_wLight[1]; }
    int PictureParameter() const { return Item().m_wLight[2]; }

private:
    static constexpr int kModeWord = 0;
};

class CPopResultFeature : public CFunctionFeature {
public:
    explicit CPopResultFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    /// Only the display time of results is set up.
    bool Setup(CItem& item) override;
    /// Fails when the measurement has no shown result to put up.
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;
};

}  // namespace kep

// A step that sends one command, or the measured points of its picks, to the form-fitting program.
#pragma once

#include <string>
#include <utility>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"

namespace kep {

enum class FormFitCommand;

class FormFitStep : public StepView {
public:
    using StepView::StepView;

    FormFitCommand Command() const { return Light<FormFitCommand>(kCommandLight); }
    void SetCommand(FormFitCommand command) { SetLight(kCommandLight, command); }
    /// A file, document or cloud name, for the commands that take one.
    const std::string& Text() const { return Item().m_strText; }
    void SetText(std::string text) { Edit().m_strText = std::move(text); }
    /// The probe radius or the magnification; a length in inches.
    double Value() const { return Item().m_dData; }
    void SetValue(double value) { Edit().m_dData = value; }

private:
    static constexpr int kCommandLight = 0;
};

/// Inserted with a command number, or taught from picks for Add Points. A step is made only when
/// the form-fitting program accepts its command; a run notes in word F whether it did.
class CFormFitFeature : public CFunctionFeature {
public:
    explicit CFormFitFeature(CEngine& engine);

    bool Calculation(CItem& item, bool showMessages) override;
    bool Setup(CItem& item) override;
    std::string GetString(int form, const CItem& item) const override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    bool Complete(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;
};

}  // namespace kep

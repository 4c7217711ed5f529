// The tool wizard's panel: the operator collects positions of the active tool, and the engine then
// builds a tool of a fitting type through them. It shows itself only while the wizard is on.
#pragma once

#include <optional>

#include "app/ui/views/form_view.h"

namespace kep {

class CEngine;
class CKEDoc;

class CToolWizardView : public FormView {
public:
    explicit CToolWizardView(CKEDoc& document);

    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;

    void OnWizardAdd();
    void OnWizardRemove();
    void OnWizardOk();
    void OnWizardCancel();

private:
    CEngine& Engine() const;
    void Load() override;
    /// Empties the list, turns the wizard off and has the window follow.
    void EndWizard();

    CKEDoc& m_document;
    int m_count = 0;
};

}  // namespace kep

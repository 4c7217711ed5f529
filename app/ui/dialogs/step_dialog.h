// The base of the dialogs that work on the engine or the document for whoever opened them.
#pragma once

#include "app/ui/form/form_dialog.h"

namespace kep {

class CEngine;
class CKEDoc;

class CStepDialog : public FormDialog {
public:
    using FormDialog::FormDialog;

    /// The opener lends what the dialog needs before running it; it is in use from OnInit on.
    void SetEngine(CEngine& engine) { m_engine = &engine; }
    void SetDocument(CKEDoc& document) { m_document = &document; }

protected:
    CEngine* m_engine = nullptr;
    CKEDoc* m_document = nullptr;
};

}  // namespace kep

// The sheet of a measurement step, from which its results can be printed and sent at once.
#pragma once

#include "app/ui/form/form_sheet.h"

namespace kep {

/// A page that edits results and can output them.
class ResultPage : public FormPage {
public:
    using FormPage::FormPage;

    virtual void Print() = 0;
    virtual void Send() = 0;
};

class CMeasSheet : public CKESheet {
public:
    /// The tolerance page comes first; the adjust page, if any, is added after it.
    CMeasSheet(Phrase title, ResultPage& tolerances);

    /// Names the result being edited, for the adjust page to show.
    std::string m_sheetText;

private:
    /// What goes out is what the operator has just typed, so the pages are applied first.
    void Output(void (ResultPage::*operation)());

    ResultPage& m_tolerances;
};

}  // namespace kep

// What the grey-level and the colour blob pages share: the picture they work on, the Find, Capture
// and Live buttons, and putting the picture back when the sheet closes.
#pragma once

#include <functional>

#include "app/ui/form/form_sheet.h"
#include "app/ui/views/hint.h"

namespace kep {

class CEngine;
class CKEDoc;

class CBlobPage : public FormPage {
public:
    bool m_keepProcessed = false;
    bool m_failOnFound = false;
    /// Each Find takes a fresh camera frame instead of the kept still image.
    bool m_live = false;
    /// Finds since the page opened or Capture was pressed.
    int m_finds = 0;

protected:
    /// `doc` may be null; then the page refreshes no views and offers no Capture and Live.
    CBlobPage(CEngine& engine, CKEDoc* doc, bool stepMode);
    ~CBlobPage() override;

    /// Keep Processed Image outside a step, Fail on Found in one.
    form::Item KeepOrFail();
    /// Find, and Capture and Live where there is a document.
    form::Item FindButtons(std::function<void()> find);
    void Redraw(Hint hint);

    CEngine& m_engine;
    CKEDoc* m_doc;
    bool m_stepMode;

private:
    void OnInit() override;
    void OnActivate() override;
    bool OnApply() override;
    void OnCancel() override;
};

}  // namespace kep

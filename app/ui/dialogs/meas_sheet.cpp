/*
 * Print and Send share one path, which takes the operation as a member pointer and runs it on the
 * tolerance page.
 */
#include "app/ui/dialogs/meas_sheet.h"

#include <utility>

namespace kep {

CMeasSheet::CMeasSheet(Phrase title, ResultPage& tolerances)
    : CKESheet{std::move(title)}, m_tolerances{tolerances} {
    AddPage(tolerances);
    AddButton(form::Button(TextId::Print, [this] { Output(&ResultPage::Print); }));
    AddButton(form::Button(TextId::Send, [this] { Output(&ResultPage::Send); }));
}

void CMeasSheet::Output(void (ResultPage::*operation)()) {
    constexpr int kAdjustPage = 1;
    // A sheet without an adjust page skips this; a page that fails to apply stops the output.
    if (GetPageCount() > kAdjustPage && !GetPage(kAdjustPage).Apply())
        return;
    if (m_tolerances.Apply())
        (m_tolerances.*operation)();
}

}  // namespace kep

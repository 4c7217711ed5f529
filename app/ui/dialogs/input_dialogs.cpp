/*
 * Each constructor lays out its whole form, with the controls tied to public members: the opener
 * fills those before running the dialog and reads them afterwards. One layout serves several
 * modes, because the controls a mode does not need are left out by a condition. What is typed
 * stays text here, even for numbers, so converting it is up to the opener.
 */
#include "app/ui/dialogs/input_dialogs.h"

#include <utility>

#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kStoredPositions = 10;
constexpr int kPathDigits = 44;

Mask MaskOf(InputMode mode) {
    switch (mode) {
    case InputMode::Digits: return Mask::Digits;
    case InputMode::Number:
    case InputMode::TwoNumbers: return Mask::Decimal;
    default: return Mask::Anything;
    }
}

// The order matters to openers, who get only the place of the choice in `m_index`: "+ X" is 0 and
// "- X" is 2.
form::Entries EntriesOf(CInputSelectDlg::ListKind kind) {
    using enum CInputSelectDlg::ListKind;
    switch (kind) {
    case GageDirection: return {"+ X", "+ Y", "- X", "- Y", TextId::Math};
    case BoardSide: return {"Not Specified", "Side-A", "Side-B"};
    case StoredPosition: break;
    }
    return form::Entries::Numbers(1, kStoredPositions);
}

}  // namespace

CInputDlg::CInputDlg(Phrase caption, InputMode mode, const Phrase& prompt)
    : FormDialog{std::move(caption)} {
    const bool file = mode == InputMode::File;
    const bool prompted = !prompt.Text().empty();
    auto first = Field(prompted ? prompt : Phrase{Id::Value}, m_text).Accepts(MaskOf(mode));
    // Without a prompt the field was given `Id::Value` merely to have a name, so its label is
    // dropped.
    if (!prompted)
        first.Unlabelled();
    SetLayout(Row{
        first.Width(file ? kPathDigits : 0),
        Field(Id::Value, m_secondText)
            .Accepts(Mask::Decimal)
            .Unlabelled()
            .ShownIf(mode == InputMode::TwoNumbers),
        Button(TextId::Browse, [this] { Browse(); }).ShownIf(file),
    });
}

void CInputDlg::Browse() {
    // Cancel yields no file, and the text typed before stays.
    if (const auto file = Desktop::Current().ChooseFile({.filter = "*.*|*.*||"}))
        m_text = file->string();
}

CInputSelectDlg::CInputSelectDlg(Phrase caption, ListKind kind)
    : CInputSelectDlg{std::move(caption), EntriesOf(kind), kind != ListKind::StoredPosition} {}

CInputSelectDlg::CInputSelectDlg(Phrase caption, std::vector<std::string> channels)
    : CInputSelectDlg{std::move(caption), std::move(channels), false} {}

CInputSelectDlg::CInputSelectDlg(Phrase caption, Entries entries, const bool withText)
    : FormDialog{std::move(caption)} {
    SetLayout(Row{
        Field(Id::Value, m_text).Unlabelled().ShownIf(withText),
        Choice(Id::Selection, m_index, std::move(entries)).Unlabelled(),
    });
}

CRenameDlg::CRenameDlg() : FormDialog{TextId::Rename} {
    SetLayout(Form{
        Readout(Id::OldName, [this] { return m_oldName; }),
        Field(Id::NewName, m_newName),
    });
}

CPasswordDlg::CPasswordDlg(const Phrase& caption)
    : FormDialog{caption.Text().empty() ? "Welcome to KEP" : caption} {
    SetLayout(Form{
        Field(Id::EnterYourPassword, m_password).Secret().Capitals(),
    });
}

}  // namespace kep

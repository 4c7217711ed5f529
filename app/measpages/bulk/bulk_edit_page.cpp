/*
 * Keeps the list of copies, the selection and the one line shown, and turns list and button events
 * into calls of TransferLine, which the derived page implements. Showing passes save as false;
 * both updates pass it as true.
 */
#include "app/measpages/bulk/bulk_edit_page.h"

#include <algorithm>

namespace kep {

CBulkEditPage::CBulkEditPage(Phrase title, std::unique_ptr<CUpdateChoiceDlg> choice)
    : FormPage{std::move(title)}, m_choice{std::move(choice)} {}

void CBulkEditPage::ListLines(std::vector<std::string> names) {
    m_names = std::move(names);
    m_selected.clear();
    m_current = m_names.empty() ? -1 : 0;
    TransferLine(m_current, false, true);
}

form::Item CBulkEditPage::ListColumn(const char* name) {
    const auto single = [this] { return m_selected.size() == 1; };
    const auto several = [this] { return m_selected.size() > 1; };
    return Column{
        List(name, m_selected, Entries{[this] { return m_names; }})
            .Lines(12)
            .Unlabelled()
            .OnChange([this] { OnSelChangeList(); }),
        Row{
            Button(TextId::Update, [this] { OnUpdate(); }).EnabledIf(single),
            Button(TextId::UpdateAll, [this] { OnUpdateAll(); }).EnabledIf(several),
            Button(Id::SelectAll, [this] { OnSelectAll(); }),
        },
    };
}

void CBulkEditPage::OnSelChangeList() {
    // A single selected line is shown. With several, the line shown stays while it is among them;
    // otherwise the last one is taken: 2 shown and {4, 7} selected gives 7. An empty selection
    // changes nothing.
    if (m_selected.size() == 1)
        m_current = m_selected.front();
    else if (!m_selected.empty() && std::ranges::find(m_selected, m_current) == m_selected.end())
        m_current = m_selected.back();
    TransferLine(m_current, false, true);
}

void CBulkEditPage::OnUpdate() {
    if (m_selected.size() == 1)
        TransferLine(m_selected.front(), true, true);
}

void CBulkEditPage::OnUpdateAll() {
    if (!m_choice->DoModal())
        return;
    // With allFields false, only the ticked groups are written. The page keeps showing the same
    // line throughout.
    for (const int line : m_selected)
        TransferLine(line, true, false);
}

void CBulkEditPage::OnSelectAll() {
    m_selected.resize(m_names.size());
    for (int line = 0; line < static_cast<int>(m_selected.size()); ++line)
        m_selected[line] = line;
    // Setting m_selected in code still needs the step that a click would cause, so that the line
    // shown fits the selection.
    OnSelChangeList();
}

}  // namespace kep

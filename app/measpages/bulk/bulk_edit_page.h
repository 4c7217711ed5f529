// What the bulk edit pages share: a list of copies of the program's steps or tools, of which one
// is shown; "Update" writes the page into the one selected, "Update All" the groups ticked in the
// page's choice dialog into every selected one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/measpages/bulk/update_choice_dialogs.h"
#include "app/ui/form/form_sheet.h"

namespace kep {

class CBulkEditPage : public FormPage {
public:
    void OnSelChangeList();
    void OnUpdate();
    void OnUpdateAll();
    void OnSelectAll();
    /// Shows the copy of `line` (save false), or writes the page into it: every setting, or the
    /// groups ticked in the choice dialog.
    virtual void TransferLine(int line, bool save, bool allFields) = 0;

    CUpdateChoiceDlg& ChoiceDialog() { return *m_choice; }

protected:
    CBulkEditPage(Phrase title, std::unique_ptr<CUpdateChoiceDlg> choice);

    /// Takes the names of the copies, and shows the first.
    void ListLines(std::vector<std::string> names);
    /// The list, named `name`, over its three buttons.
    form::Item ListColumn(const char* name);
    bool IsChosen(UpdateGroup group) const { return m_choice->IsChosen(group); }
    /// The line shown, or -1.
    int CurrentLine() const { return m_current; }

private:
    std::unique_ptr<CUpdateChoiceDlg> m_choice;
    std::vector<std::string> m_names;
    std::vector<int> m_selected;
    int m_current = -1;  ///< the line shown
};

}  // namespace kep

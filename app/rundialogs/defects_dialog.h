// The names of the defects that an operator can record against a step: kept in one list, and
// picked from it when a part shows them.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CKEDoc;

enum class DefectsMode { Edit = 0, Select = 1 };

class CDefectsDlg : public FormDialog {
public:
    explicit CDefectsDlg(DefectsMode mode);

    /// In: the names. Out after OK: all of them when editing, the ones picked when selecting.
    std::vector<std::string> m_names;
    /// What was typed in the edit line.
    std::string m_entry;

private:
    void OnInit() override;
    bool OnApply() override;
    void Add();
    void Delete();
    bool Editing() const { return m_mode == DefectsMode::Edit; }

    const DefectsMode m_mode;
    /// As the list shows them, sorted.
    std::vector<std::string> m_list;
    std::vector<int> m_selected;
};

/// Replaces the document's defect names with the operator's; true after OK.
bool EditDefects(CKEDoc& doc);
/// Records a defect result against the step of that line for the typed name, when there is one
/// of more than one character, and for each name picked. False after Cancel.
bool SelectDefect(CKEDoc& doc, int line);

}  // namespace kep

// The kind and size of the matrix of parts that a program runs over.
#pragma once

#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CEngine;
class CKEDoc;

/// Builds the matrix anew on OK when its size changed; the kind is set whatever the counts hold.
class CSelectMatrixDlg : public FormDialog {
public:
    /// `keepsPartNames`: the parts' identifiers carry over to a matrix built anew.
    CSelectMatrixDlg(CEngine& engine, bool keepsPartNames);

private:
    void OnInit() override;
    bool OnApply() override;
    /// True when the matrix was built anew.
    bool Build();

    CEngine& m_engine;
    bool m_keepsPartNames;
    int m_kind = -1;
    int m_rows = 0;
    int m_columns = 0;
    int m_subRows = 0;
    int m_subColumns = 0;
    std::string m_size;
    std::string m_stepX;
    std::string m_stepY;
    bool m_changed = false;
};

/// After the supervisor's password; the views are told whatever the answer.
void SelectRunMatrix(CKEDoc& doc);

}  // namespace kep

// Which template the report page is loaded from, and how its measure fields find their results.
#pragma once

#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

struct ReportSettings;

class CReportSettingDlg : public FormDialog {
public:
    CReportSettingDlg();

    std::string m_template;
    /// 0: in the order of the results; 1: each field by its name. -1 for neither.
    int m_order = -1;
};

/// Edits the two settings; true after OK.
bool RunReportSetting(ReportSettings& settings);

}  // namespace kep

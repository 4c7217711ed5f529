#include "app/rundialogs/report_setting_dialog.h"

#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"

namespace kep {

CReportSettingDlg::CReportSettingDlg() : FormDialog{Id::Report} {
    SetLayout(Column{
        Form{Field(Id::Name, m_template).Width(40)},
        Row{Radio(Id::BySequence, m_order, 0), Radio(Id::ByName, m_order, 1), Stretch()},
    });
}

bool RunReportSetting(ReportSettings& settings) {
    CReportSettingDlg dialog;
    dialog.m_template = settings.templatePath;
    dialog.m_order = settings.dataType == 0 ? 0 : 1;
    if (!dialog.DoModal())
        return false;
    settings.templatePath = dialog.m_template;
    if (dialog.m_order >= 0)
        settings.dataType = dialog.m_order;
    return true;
}

}  // namespace kep

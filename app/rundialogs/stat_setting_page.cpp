#include "app/rundialogs/stat_setting_page.h"

#include "app/shell/main_app.h"
#include "engine/core/control.h"
#include "engine/engine.h"

namespace kep {

CStatSettingPage::CStatSettingPage(CEngine& engine) : FormPage{Id::Setting}, m_engine{engine} {
    SetLayout(Column{
        Group{Id::StatControl,
              Column{Radio(TextId::None, m_control, 0), Radio(Id::Manual, m_control, 1),
                     Radio(Id::Auto, m_control, 2)}},
        Group{Id::StatIn,
              Column{Radio(Id::NameColumn, m_grouping, 0), Radio(Id::Type, m_grouping, 1)}},
    });
}

void CStatSettingPage::OnInit() {
    const CONTROL_STRUCT& control = m_engine.GetControl();
    m_control = control.doStat;
    m_grouping = control.statMode;
}

/// A stored value that no button stands for stays as it is until the operator picks one.
bool CStatSettingPage::OnApply() {
    CONTROL_STRUCT& control = m_engine.GetControl();
    const int before = control.doStat;
    if (m_control >= 0)
        control.doStat = m_control;
    // The program may have been opened while its statistics were not kept in its file.
    if (before <= 1 && control.doStat > 1)
        m_engine.TakeUpStatisticsFile(before == 1);
    if (m_grouping >= 0)
        control.statMode = m_grouping;
    return true;
}

bool RunStatSettingSheet() {
    CStatSettingPage page{App().Engine()};
    CKESheet sheet{Id::Setting};
    sheet.AddPage(page);
    return sheet.DoModal();
}

}  // namespace kep

/*
 * Binds the two texts to fields that accept decimals; converting them is left to the opener.
 */
#include "app/setup/scan_setting_dialog.h"

#include "app/ui/language/phrase.h"

namespace kep {

CScanSettingDlg::CScanSettingDlg() : FormDialog{Id::Setting} {
    SetLayout(Form{
        Field(Id::PauseTime, m_pauseTime).Accepts(Mask::Decimal).Unit("S"),
        Field(Id::ScanSpeed, m_scanSpeed).Accepts(Mask::Decimal),
    });
}

}  // namespace kep

#include "app/rundialogs/page_margins_dialog.h"

namespace kep {

CPageMarginsDlg::CPageMarginsDlg() : FormDialog{Id::PageSetup} {
    SetLayout(Column{
        Group{Id::Margin,
              Form{
                  Field(Id::Top, m_top),
                  Field(Id::Side, m_side),
              }},
    });
}

}  // namespace kep

#include "app/rundialogs/print_all_dialog.h"

#include "engine/core/engine_text.h"
#include "engine/core/records/item.h"

namespace kep {

CPrintAllDlg::CPrintAllDlg() : FormDialog{TextId::Print} {
    SetLayout(Column{
        Check(EngineText::Point, m_point),
        Check(EngineText::Circle, m_circle),
        Check(Id::Measurement, m_measurement),
        Check(Id::Others, m_others),
    });
}

bool CPrintAllDlg::Prints(const CItem& item) const {
    const bool measurement = item.Has(KindBit::Measurement);
    const bool circle = item.Has(KindBit::Circle);
    const bool point = item.Has(KindBit::Point) && !circle;
    if (measurement && !m_measurement)
        return false;
    if (circle && !m_circle)
        return false;
    if (point && !m_point)
        return false;
    return measurement || circle || item.Has(KindBit::Point) || m_others;
}

}  // namespace kep

/*
 * Lays out three text fields bound to the dialog's public strings, which the caller fills before
 * DoModal and reads after it; nothing is converted or checked here.
 */
#include "app/bga/bga_tolerance_dialog.h"

#include "engine/core/engine_text.h"

namespace kep {

CBGAToleranceDlg::CBGAToleranceDlg() : FormDialog{Id::Tolerance} {
    SetLayout(Form{
        Field(EngineText::Diameter, m_nominal),
        Field(Id::Plus, m_plus),
        Field(Id::Minus, m_minus),
    });
}

}  // namespace kep

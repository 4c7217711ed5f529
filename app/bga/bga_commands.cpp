// The document's setting of the ball diameter that the BGA tools judge against.
#include <fmt/printf.h>

#include "app/bga/bga_tolerance_dialog.h"
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

void BallGridSetting(CKEDoc& doc) {
    CONTROL_STRUCT& control = doc.Engine().GetControl();
    const auto shown = [&control](double inches) {
        return fmt::sprintf("%.*f", control.resultDigits, inches * control.unitFactor);
    };
    CBGAToleranceDlg dialog;
    dialog.m_nominal = shown(control.defaultNominal);
    dialog.m_plus = shown(control.defaultPlus);
    dialog.m_minus = shown(control.defaultMinus);
    if (!dialog.DoModal())
        return;
    control.defaultNominal = ToDouble(dialog.m_nominal) / control.unitFactor;
    control.defaultPlus = ToDouble(dialog.m_plus) / control.unitFactor;
    control.defaultMinus = ToDouble(dialog.m_minus) / control.unitFactor;
}

}  // namespace

void AddBgaCommands(CKEDoc& doc) {
    doc.AddCommands({
        {CommandId::BallGridSetting, [&doc] { BallGridSetting(doc); }, IsEngineIdle},
    });
}

}  // namespace kep

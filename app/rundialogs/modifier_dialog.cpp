#include "app/rundialogs/modifier_dialog.h"

#include <fmt/format.h>

#include "app/document/commands/text_program_dialogs.h"
#include "app/document/document.h"
#include "app/ui/language/phrase.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/textprog/modifier.h"
#include "platform/text/numbers.h"

namespace kep {

CModifierDlg::CModifierDlg(CEngine& engine)
    : FormDialog{Tr(Id::Properties) + " (" + engine.GetControl().unitText + ")"}, m_engine{engine} {
    SetLayout(Rows());
    AddButton(Button("Go Back", [this] {
        m_goBack = true;
        Accept();
    }));
}

namespace {

using Nth = CModifier* (CModifierArray::*)(int) const;

/// The label of the row-th modifier of a kind, and whether there is one.
struct KindOfModifier {
    CModifierArray& modifiers;
    Nth nth;

    std::function<std::string()> Label(int row) const {
        return [*this, row] {
            const CModifier* modifier = (modifiers.*nth)(row);
            return modifier ? modifier->feature : std::string{};
        };
    }
    std::function<bool()> Exists(int row) const {
        return [*this, row] { return (modifiers.*nth)(row) != nullptr; };
    }
};

}  // namespace

form::Item CModifierDlg::Rows() {
    CModifierArray& modifiers = m_engine.GetModifierArray();
    const KindOfModifier reals{modifiers, &CModifierArray::GetDoubleModifier};
    const KindOfModifier integers{modifiers, &CModifierArray::GetIntModifier};
    const KindOfModifier switches{modifiers, &CModifierArray::GetBoolModifier};
    const auto changed = [this] { m_changed = true; };
    return Row{
        Form{Each(kRows,
                  [&](int row) -> Item {
                      return Field(reals.Label(row), m_reals[row])
                          .Named(fmt::format("Real {}", row + 1))
                          .ShownIf(reals.Exists(row))
                          .OnChange(changed);
                  })},
        Form{Each(kRows,
                  [&](int row) -> Item {
                      return Field(integers.Label(row), m_integers[row])
                          .Named(fmt::format("Integer {}", row + 1))
                          .ShownIf(integers.Exists(row))
                          .OnChange(changed);
                  })},
        Column{Each(kRows,
                    [&](int row) -> Item {
                        return Check(switches.Label(row), m_switches[row])
                            .Named(fmt::format("Switch {}", row + 1))
                            .ShownIf(switches.Exists(row))
                            .OnChange(changed);
                    }),
               Stretch()},
    };
}

void CModifierDlg::OnInit() {
    const CModifierArray& modifiers = m_engine.GetModifierArray();
    const auto& control = m_engine.GetControl();
    for (int row = 0; row < kRows; ++row) {
        if (const CModifier* real = modifiers.GetDoubleModifier(row))
            m_reals[row] =
                fmt::format("{:.{}f}", real->value * control.unitFactor, control.displayDigits);
        // Below the first, an integer of 0 shows as an empty field.
        if (const CModifier* integer = modifiers.GetIntModifier(row))
            m_integers[row] =
                row > 0 && integer->flag == 0 ? std::string{} : fmt::format("{}", integer->flag);
        if (const CModifier* on = modifiers.GetBoolModifier(row))
            m_switches[row] = on->flag != 0;
    }
    m_changed = false;
}

bool CModifierDlg::OnApply() {
    if (m_goBack || !m_changed)
        return true;
    const CModifierArray& modifiers = m_engine.GetModifierArray();
    const double factor = m_engine.GetControl().unitFactor;
    for (int row = 0; row < kRows; ++row) {
        if (CModifier* real = modifiers.GetDoubleModifier(row))
            real->value = ParseDouble(m_reals[row]).value_or(0.0) / factor;
        if (CModifier* integer = modifiers.GetIntModifier(row))
            integer->flag = ParseInt(m_integers[row]).value_or(0);
        if (CModifier* on = modifiers.GetBoolModifier(row))
            on->flag = m_switches[row] ? 1 : 0;
    }
    m_engine.UpdateModifier(true);
    return true;
}

ModifierAnswer AskModifiers(CKEDoc& doc) {
    CModifierDlg dialog{doc.Engine()};
    if (!dialog.DoModal())
        return ModifierAnswer::Cancelled;
    return dialog.m_goBack ? ModifierAnswer::Repeat : ModifierAnswer::Confirmed;
}

}  // namespace kep

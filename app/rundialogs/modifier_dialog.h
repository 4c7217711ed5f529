// The values that a text program lets the operator change before it runs.
#pragma once

#include <array>
#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CEngine;

/// Up to seven modifiers of each kind: reals, integers and yes/no switches.
class CModifierDlg : public FormDialog {
public:
    static constexpr int kRows = 7;

    explicit CModifierDlg(CEngine& engine);

    /// Set by "Go Back", which closes as OK does but writes nothing.
    bool m_goBack = false;

private:
    void OnInit() override;
    bool OnApply() override;
    Item Rows();

    CEngine& m_engine;
    std::array<std::string, kRows> m_reals;
    std::array<std::string, kRows> m_integers;
    std::array<bool, kRows> m_switches{};
    bool m_changed = false;
};

}  // namespace kep

// Whether the engine's result link over TCP/IP is used, and as what.
#pragma once

#include "app/setup/system/setup_page.h"

namespace kep {

class CSysTCPIPPage : public CSetupPage {
public:
    CSysTCPIPPage();

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    /// 0 off, 1 client: the link's type word.
    int m_type = 0;
};

}  // namespace kep

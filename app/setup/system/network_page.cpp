/*
 * Shows one choice whose position is the link's type word; Load and Store cast between it and
 * TcpRole, so the list must keep the order of that enum.
 */
#include "app/setup/system/network_page.h"

#include "engine/engine.h"
#include "engine/output/link_settings.h"

namespace kep {

CSysTCPIPPage::CSysTCPIPPage() : CSetupPage{TextId::Network} {
    SetLayout(Column{
        Form{Choice(Id::Type, m_type, {TextId::None, TextId::Client})},
        Stretch(),
    });
}

void CSysTCPIPPage::Load(const SetupContext& context) {
    m_type = static_cast<int>(context.engine.TCPIPGetType());
}

void CSysTCPIPPage::Store(SetupContext& context) const {
    context.engine.TCPIPGetStruct().type = static_cast<TcpRole>(m_type);
}

}  // namespace kep

#include "app/rundialogs/link_pages.h"

#include <fmt/format.h>
#include <cctype>

#include "app/frames/machine/machine_dialogs.h"
#include "app/shell/main_app.h"
#include "app/ui/language/phrase.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr long kLargestPort = 65535;

/// The number that the text begins with, as the standard conversion reads it; 0 for none.
long LeadingNumber(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > kLargestPort)
            return value;
    }
    return value;
}

}  // namespace

CLinkTCPIPPage::CLinkTCPIPPage(CEngine& engine) : FormPage{TextId::Network}, m_engine{engine} {
    SetLayout(Column{
        Form{
            Field(Id::Host, m_host),
            Field(Id::Port, m_port).Width(6),
            Field(Id::Message, m_message),
        },
        Check(Id::AutoConnect, m_autoConnect),
        Row{
            Button(TextId::Connect, [this] { Connect(); }).EnabledIf([this] {
                return !m_connected;
            }),
            Button(TextId::Disconnect, [this] { Disconnect(); }).EnabledIf(&m_connected),
            Button(TextId::Send, [this] { Send(); }).EnabledIf(&m_connected),
            Stretch(),
        },
    });
}

void CLinkTCPIPPage::OnInit() {
    const TCPIP_STRUCT& link = m_engine.TCPIPGetStruct();
    m_host = link.host;
    m_port = fmt::format("{}", link.port);
    m_message = link.greeting;
    m_autoConnect = link.autoConnect;
    m_connected = m_engine.ICPIPIfConnected();
}

bool CLinkTCPIPPage::Store() {
    const long port = LeadingNumber(m_port);
    if (port > kLargestPort) {
        ShowMessage(fmt::format("The port must be a number from 0 to {}.", kLargestPort),
                    Buttons::Ok, Severity::Warning);
        return false;
    }
    TCPIP_STRUCT& link = m_engine.TCPIPGetStruct();
    link.host = m_host;
    link.port = static_cast<std::uint16_t>(port);
    link.greeting = m_message;
    link.autoConnect = m_autoConnect;
    return true;
}

bool CLinkTCPIPPage::OnApply() {
    return Store();
}

void CLinkTCPIPPage::Connect() {
    if (!Store())
        return;
    if (!m_engine.ICPIPIfConnected())
        m_engine.TCPIPConnect();
    m_connected = m_engine.ICPIPIfConnected();
}

void CLinkTCPIPPage::Disconnect() {
    if (m_engine.ICPIPIfConnected())
        m_engine.ICPIPRelease();
    m_connected = m_engine.ICPIPIfConnected();
}

void CLinkTCPIPPage::Send() {
    if (m_engine.ICPIPIfConnected())
        m_engine.ICPIPPutData(m_message);
}

bool RunNetworkSheet() {
    CLinkTCPIPPage page{App().Engine()};
    CKESheet sheet{TextId::Link, 0, SheetButtons::Close};
    sheet.AddPage(page);
    return sheet.DoModal();
}

}  // namespace kep

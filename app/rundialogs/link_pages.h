// The pages that set up the links over which results leave the machine.
#pragma once

#include <string>

#include "app/ui/form/form_sheet.h"

namespace kep {

class CEngine;

/// The network link: its peer, a greeting, and buttons that open, close and try it at once.
class CLinkTCPIPPage : public FormPage {
public:
    explicit CLinkTCPIPPage(CEngine& engine);

private:
    void OnInit() override;
    bool OnApply() override;
    /// False, with a message, for a port that does not fit.
    bool Store();
    void Connect();
    void Disconnect();
    void Send();

    CEngine& m_engine;
    std::string m_host;
    std::string m_port;
    std::string m_message;
    bool m_autoConnect = false;
    bool m_connected = false;
};

}  // namespace kep

#include "app/setup/com_port_dialog.h"

#include <fmt/format.h>

#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace kep {

CComPortDlg::CComPortDlg(const std::string& port, const LineSettings& settings)
    : FormDialog{port},
      m_baud{fmt::format("{}", settings.baud)},
      m_dataBits{settings.dataBits},
      m_parity{static_cast<int>(settings.parity)},
      m_stopBits{settings.stopBits},
      m_handshake{static_cast<int>(settings.handshake)} {
    SetLayout(Form{
        Choice("Bits per second", m_baud,
               {"1200", "2400", "4800", "9600", "19200", "38400", "56000", "57600", "115200"})
            .Editable(),
        Choice("Data bits", m_dataBits, {"5", "6", "7", "8"}).Values({5, 6, 7, 8}),
        Choice("Parity", m_parity, {"None", "Odd", "Even", "Mark", "Space"}),
        Choice("Stop bits", m_stopBits, {"1", "2"}).Values({1, 2}),
        Choice("Flow control", m_handshake, {"None", "Xon / Xoff", "Hardware"}),
    });
}

bool CComPortDlg::OnApply() {
    LineSettings settings;
    if (GetSettings(settings))
        return true;
    ShowMessage("The speed must be a whole number of bits per second.", Buttons::Ok,
                Severity::Warning);
    return false;
}

bool CComPortDlg::GetSettings(LineSettings& settings) const {
    const std::optional<int> baud = ParseInt(m_baud);
    if (!baud || *baud <= 0)
        return false;
    settings.baud = *baud;
    settings.dataBits = m_dataBits;
    settings.parity = static_cast<LineSettings::Parity>(m_parity);
    settings.stopBits = m_stopBits;
    settings.handshake = static_cast<LineSettings::Handshake>(m_handshake);
    return true;
}

}  // namespace kep

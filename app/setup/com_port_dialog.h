// The line settings of the serial port on which results leave.
#pragma once

#include <string>

#include "app/ui/form/form_dialog.h"
#include "platform/io/serial_port.h"

namespace kep {

class CComPortDlg : public FormDialog {
public:
    /// Titled after the port, and filled from its settings.
    CComPortDlg(const std::string& port, const LineSettings& settings);

    /// The settings as edited; false for a speed that is not a positive whole number.
    bool GetSettings(LineSettings& settings) const;

private:
    bool OnApply() override;

    std::string m_baud;
    int m_dataBits;
    int m_parity;
    int m_stopBits;
    int m_handshake;
};

}  // namespace kep

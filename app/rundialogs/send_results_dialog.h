// Where results are sent: at once, from the result commands, or by a Send Data step as it runs.
#pragma once

#include <string>

#include "app/ui/dialogs/step_dialog.h"

namespace kep {

class CEngine;
class CFeature;
class CKEDoc;
struct CItem;

enum class SendMode { Now = 0, Step = 1 };

/// How the spreadsheet receives the results sent now.
enum class SendFormat { Original = 0, StatisticsRows = 1 };

class CSendResultsDlg : public CStepDialog {
public:
    /// The spreadsheet and the statistics exchange are offered only while they are connected.
    CSendResultsDlg(SendMode mode, CEngine& engine);

    bool m_dde = false;
    bool m_clipboard = false;
    bool m_spc = false;
    int m_format = 0;
    std::string m_name;
    bool m_file = false;
    bool m_serialPort = false;
    bool m_append = false;
    bool m_overwrite = false;

    bool m_ddeAllowed = false;
    bool m_spcAllowed = false;
    bool m_serialPortAllowed = false;

private:
    bool Sending() const { return m_mode == SendMode::Now; }

    const SendMode m_mode;
};

/// Sends what the operator chose to every target, in the order that the targets are listed.
void SendResults(CEngine& engine, const CSendResultsDlg& choice);
/// The statistics lists into the spreadsheet, a row each from the current cell: the list's name,
/// then its values.
void SendStatisticsRows(CEngine& engine);
/// The dialog of the result commands; whether the operator sent anything.
bool RunSendResults(CKEDoc& doc);

bool SetupSendDataStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep

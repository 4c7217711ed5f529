/*
 * Serves one dialog for two uses, told apart by its mode: sending results at once, or editing the
 * targets stored in a Send Data step. In the first, RunSendResults opens the dialog and
 * SendResults carries out the choice; in the second, SetupSendDataStep loads the step into the
 * fields and writes them back after OK. The mode also decides which fields are shown.
 */
#include "app/rundialogs/send_results_dialog.h"

#include <fmt/printf.h>

#include "app/document/document.h"
#include "app/document/result_texts.h"
#include "app/ui/language/phrase.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/channels/output_facet.h"
#include "engine/output/link_settings.h"
#include "engine/output/links/sheet_facet.h"
#include "engine/output/statistics/stat_collect.h"
#include "engine/steps/messages/user_ext_features.h"
#include "platform/ui/desktop.h"

namespace kep {

CSendResultsDlg::CSendResultsDlg(SendMode mode, CEngine& engine)
    : CStepDialog{TextId::SendResults}, m_mode{mode} {
    // The connections are asked for once, here, so a link made or lost while the dialog is open
    // does not change what it offers. The serial port stays disabled until the caller sets its
    // flag.
    m_ddeAllowed = engine.IfDDEConnected(Conversation::Sheet);
    m_spcAllowed = engine.IfDDEConnected(Conversation::Statistics);
    const auto now = [this] { return Sending(); };
    const auto step = [this] { return !Sending(); };
    SetLayout(Column{
        Form{
            Choice(Id::Format, m_format, {Id::Original, Id::MultipleLine}).ShownIf(now),
            Field(Id::Name, m_name).ShownIf(step),
        },
        Check(Id::Excel, m_dde).EnabledIf([this] { return !Sending() || m_ddeAllowed; }),
        Check(Id::Clipboard, m_clipboard),
        Check(Id::File, m_file).ShownIf(step),
        Check(Id::Spc, m_spc).ShownIf(now).EnabledIf(&m_spcAllowed),
        Check(Id::Comport, m_serialPort).ShownIf(now).EnabledIf(&m_serialPortAllowed),
        Check(Id::Append, m_append).OnChange([this] {
            // Append and overwrite exclude each other. Only ticking one clears the other, so both
            // may be off.
            if (m_append)
                m_overwrite = false;
        }),
        Check(Id::Overwrite, m_overwrite).ShownIf(step).OnChange([this] {
            if (m_overwrite)
                m_append = false;
        }),
    });
}

void SendStatisticsRows(CEngine& engine) {
    engine.InitDDESetPos(SheetRestart::Never);
    const SheetPosition start = engine.GetSheetPosition();
    const int digits = engine.GetControl().displayDigits;
    int row = start.row;
    // The row advances even for a missing list, which leaves its row untouched: from row 2 with
    // the second of three lists missing, the others go to rows 2 and 4.
    for (int index = 0; index < engine.GetStatCollectSize(); ++index, ++row) {
        const CStatList* list = engine.GetStatList(index);
        if (!list)
            continue;
        int column = start.column;
        engine.DDEPokeCell(column++, row, list->name);
        // Values are converted to the list's display unit and sent as text at the display digits,
        // so the sheet receives the rounded figure: 0.12345 with a factor of 1 and three digits
        // arrives as 0.123.
        const double factor = ListedFactor(engine, list->unit);
        for (const CStat& value : list->values)
            engine.DDEPokeCell(column++, row, fmt::sprintf("%.*f", digits, value.value * factor));
    }
}

void SendResults(CEngine& engine, const CSendResultsDlg& choice) {
    if (choice.m_dde) {
        if (static_cast<SendFormat>(choice.m_format) == SendFormat::StatisticsRows)
            SendStatisticsRows(engine);
        else
            engine.SendResultExcel();
    }
    if (choice.m_clipboard)
        engine.SendResultClipboard();
    // A failed serial transfer is reported and does not keep the statistics exchange below from
    // running.
    if (choice.m_serialPort && !engine.SendResultRS232())
        ShowMessage(Tr(TextId::SerialSendFailed));
    if (choice.m_spc) {
        // OutStart and OutEnd enclose the whole set of results and are called as a pair even when
        // there is no result to write.
        engine.OutStart(OutputChannel::Exchange, ExchangeFile::Common);
        for (int index = 0; index < engine.GetResultTotal(); ++index) {
            if (const CResult* result = engine.GetResult(index))
                engine.OutSPCStep(ExchangeFile::Common, *result);
        }
        engine.OutEnd(OutputChannel::Exchange, ExchangeFile::Common);
    }
}

bool RunSendResults(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    CSendResultsDlg dialog{SendMode::Now, engine};
    // Wider than the constructor's own test: here a general conversation is enough to offer the
    // spreadsheet. It has to be set before DoModal, which works with these flags.
    dialog.m_ddeAllowed =
        engine.IfDDEConnected(Conversation::Sheet) || engine.IfDDEConnected(Conversation::General);
    dialog.m_serialPortAllowed = engine.IfComPortOpened();
    const bool sent = dialog.DoModal();
    if (sent)
        SendResults(engine, dialog);
    // The views are refreshed after a cancel as well.
    doc.UpdateAllViews(Hint::Overlay);
    return sent;
}

bool SetupSendDataStep(CEngine& engine, CFeature&, CItem& item) {
    SendDataStep step{item};
    CSendResultsDlg dialog{SendMode::Step, engine};
    dialog.m_name = step.BaseName();
    dialog.m_file = step.Sends(SendDataOutput::File);
    dialog.m_dde = step.Sends(SendDataOutput::Sheet);
    dialog.m_clipboard = step.Sends(SendDataOutput::Clipboard);
    dialog.m_append = step.Sends(SendDataOutput::Append);
    dialog.m_overwrite = step.Sends(SendDataOutput::Overwrite);
    // The step is written only below this point, so a cancel leaves the item as it was.
    if (!dialog.DoModal())
        return false;
    step.SetBaseName(dialog.m_name);
    step.ClearSends();
    step.SetSends(SendDataOutput::File, dialog.m_file);
    step.SetSends(SendDataOutput::Sheet, dialog.m_dde);
    step.SetSends(SendDataOutput::Clipboard, dialog.m_clipboard);
    step.SetSends(SendDataOutput::Append, dialog.m_append);
    step.SetSends(SendDataOutput::Overwrite, dialog.m_overwrite);
    return true;
}

}  // namespace kep

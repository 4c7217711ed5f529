// The routing of a result, and the writers of the data file, the clipboard and the serial port.
#include "engine/output/channels/output_facet.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/records/format.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/channels/data_files.h"
#include "engine/output/channels/output_state.h"
#include "engine/output/channels/worksheet.h"
#include "engine/output/link_settings.h"
#include "platform/files/files.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// Outside a run, failures closer together than this come from one command of the operator.
constexpr Milliseconds kWithinOneCommand = 1s;

// The printer is not among these: the end of a repeat gathers its printed lines apart from this
// routing.
struct Channels {
    bool dataFile;
    bool sheet;
    bool clipboard;
    bool serialPort;
    bool exchange;
};

// Either the result's own flags decide or the settings do; the two are not combined. A flagged
// result therefore reaches the data file even while the settings have it off, and OutFileString
// makes the same exception, so its line is not dropped there.
Channels ChannelsOf(const CONTROL_STRUCT& control, const CResult& result) {
    if (ResultsChooseChannels(control)) {
        return {.dataFile = result.GetOutput(OutputFlag::DataFile),
                .sheet = result.GetOutput(OutputFlag::Dde),
                .clipboard = result.GetOutput(OutputFlag::Clipboard),
                .serialPort = result.GetOutput(OutputFlag::SerialPort),
                .exchange = result.GetOutput(OutputFlag::SpcFile)};
    }
    // Only format 0 sends single results to the data file, the same test that SendHeaders makes
    // for its header. Of outputSpc only the lowest bit counts here: 3 selects the exchange file, 2
    // does not.
    return {.dataFile = IsDataFileOn(control) && control.resultFormat == 0,
            .sheet = control.outputDde > 0,
            .clipboard = control.outputClipboard > 0,
            .serialPort = control.outputComport > 0,
            .exchange = (control.outputSpc & 1) != 0};
}

// Features follow the settings even where results choose their own channels, and the format number
// does not hold them back from the data file.
void OutputFeature(CEngine& engine, const CResult& feature) {
    const CONTROL_STRUCT& control = engine.GetControl();
    if (IsDataFileOn(control))
        engine.OutFeatureFileStep(false, feature);
    if (control.outputDde > 0)
        engine.OutFeatureDDEStep(false, feature);
    if (control.outputComport > 0)
        engine.OutFeatureComportStep(feature);
}

/// The lines go to the clipboard together, when the run ends.
void CollectForClipboard(CEngine& engine, const CResult& result) {
    std::vector<std::string> lines;
    // An empty array means that this is the first result collected, so the header lines go in
    // once, ahead of it.
    if (engine.GetClipboardArraySize() == 0)
        engine.GetHeader(FormatTarget::File, lines);
    lines.push_back(engine.GetFormat(FormatTarget::File).m_strDataPrefix +
                    engine.GetStep(FormatTarget::File, result));
    for (std::string& line : lines)
        engine.AddClipboardString(std::move(line));
}

/// The first characteristic opens the next part's case; a new one adds a variable to the last.
/// Empty when the value is in; otherwise why it is not.
std::string AddToWorksheet(const std::filesystem::path& file, std::string_view name, double value) {
    auto sheet = Worksheet::Open(file);
    if (!sheet)
        return std::string{kForeignWorksheet};
    // For an unknown name this is the number of columns, and SetValue then widens the table by
    // one.
    const std::size_t variable = sheet->FindVariable(name);
    // Values named A, B, A give two rows, the second holding only A so far. An empty sheet also
    // yields 0 for its first name, so the first value opens the first row.
    if (variable == 0)
        sheet->AddCase();
    sheet->SetValue(variable, name, value);
    // errno has to be read straight after the failed save, before another call can change it.
    return sheet->Save(file) ? std::string{} : FileErrorText(errno);
}

/// The choice also names the data file from now on.
std::optional<std::filesystem::path> AskForDataFile(CEngine& engine) {
    const auto file = Desktop::Current().ChooseFile({.purpose = FileRequest::Purpose::Save,
                                                     .filter = "*.txt ||",
                                                     .defaultExtension = "out",
                                                     .folder = engine.GetResultFolder(),
                                                     .name = "*.dat"});
    if (file) {
        CONTROL_STRUCT& control = engine.GetControl();
        // With "part7.dat" chosen, both names become "part7". A current name that is no longer
        // empty keeps OutFileString from asking again for the next line.
        control.resultFileName = control.currentResultFileName = file->stem().string();
    }
    return file;
}

ExchangeFile ExchangeFileOfMode(int mode) {
    return mode == 1 ? ExchangeFile::Own : ExchangeFile::Common;
}

}  // namespace

// With a unitFactor of 25.4, a feature's actual of 2 becomes 50.8. A measurement takes the factor
// of its own unit instead.
double TableValue(const CEngine& engine, const CResult& result) {
    // A feature's unit field holds its shape, not a dimension.
    return result.m_dActual * (IsMeasurementResult(result.m_wType)
                                   ? engine.GetUnit(result)
                                   : engine.GetControl().unitFactor);
}

OutputFacet::OutputFacet() = default;

// ReportUnwritable takes a file without an entry as failing for the first time, so clearing the
// map lets each file be reported again. The state of the exchange block is left alone, because the
// operator's record outlasts a run.
void OutputFacet::InitOutput() {
    m_state->failures.clear();
    m_state->files.Forget();
}

void OutputFacet::OutputResult(const CResult& result) {
    CEngine& engine = Engine();
    if (IsFeatureResult(result.m_wType))
        return OutputFeature(engine, result);

    const Channels to = ChannelsOf(engine.GetControl(), result);
    if (to.dataFile)
        OutFileStep(false, result);
    if (to.sheet)
        engine.OutDDEStep(false, result);
    if (to.clipboard)
        CollectForClipboard(engine, result);
    if (to.serialPort)
        OutComportStep(result);
    // A held record takes the result even with the exchange channel off. The block is opened by
    // the first result that needs it, so a repeat that sends nothing there opens none.
    if (to.exchange || m_state->exchangeRecordHeld) {
        if (!m_state->exchangeBlockOpen)
            OutStart(OutputChannel::Exchange, ExchangeFile::Common);
        OutSPCStep(ExchangeFile::Common, result);
    }
}

// The channels read `mode` differently: any nonzero value forces the data file, but only 1 starts
// a new record in the sheet or selects the own exchange file.
bool OutputFacet::OutStep(OutputChannel channel, int mode, const CResult& result) {
    switch (channel) {
    case OutputChannel::Printer: return Engine().OutPrintStep(result);
    case OutputChannel::DataFile: return OutFileStep(mode != 0, result);
    case OutputChannel::Sheet: return Engine().OutDDEStep(mode == 1, result);
    case OutputChannel::Exchange: return OutSPCStep(ExchangeFileOfMode(mode), result);
    case OutputChannel::SerialPort: return OutComportStep(result);
    }
    // Reached only by a number cast to the enumeration that matches none of its channels.
    return false;
}

bool OutputFacet::OutFileStep(bool force, const CResult& result) {
    CEngine& engine = Engine();
    const DataFileKind kind = KindOfDataFile(engine.GetControl());
    if (kind == DataFileKind::Text)
        return OutFileString(force, engine.GetStep(FormatTarget::File, result));
    // Having nothing to write counts as success. During a repeat's end the whole row is already
    // dealt with, and adding values singly would enter them twice.
    if (kind != DataFileKind::Worksheet || m_state->writingWholeCase)
        return true;
    if (!MakeResultFolder())
        return false;
    const std::filesystem::path file = m_state->files.Worksheet(engine);
    const std::string cause = AddToWorksheet(file, result.m_strName, TableValue(engine, result));
    // ReportUnwritable returns false, so this one expression both reports the cause and passes the
    // failure on.
    return cause.empty() || ReportUnwritable(file, cause);
}

bool OutputFacet::OutFeatureFileStep(bool force, const CResult& result) {
    return OutFileString(force, Engine().GetFeatureStep(FormatTarget::File, result));
}

// This goes to the desktop at once, past the lines that OutputResult collects for the end of the
// run.
bool OutputFacet::OutClipboardStep(const CResult& result) {
    return OutClipboardString(Engine().GetStep(FormatTarget::File, result));
}

// SendComLines ends the line with CR and LF, which OutComportString leaves to its caller.
bool OutputFacet::OutComportStep(const CResult& result) {
    return SendComLines({Engine().GetStep(FormatTarget::File, result)});
}

bool OutputFacet::OutString(OutputChannel channel, int mode, std::string_view text) {
    switch (channel) {
    case OutputChannel::Printer: return Engine().OutPrintString(mode != 0, text);
    case OutputChannel::DataFile: return OutFileString(mode != 0, text);
    case OutputChannel::Sheet: return OutDDEString(text);
    case OutputChannel::Exchange: return OutSPCString(ExchangeFileOfMode(mode), text);
    case OutputChannel::SerialPort: return OutComportString(text);
    }
    return false;
}

bool OutputFacet::OutFileString(bool force, std::string_view text) {
    CEngine& engine = Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    // A line that is not wanted is no failure. Where results choose, OutputResult has already
    // looked at the result's flag, so the general switch is not asked.
    if (!force && !ResultsChooseChannels(control) && !IsDataFileOn(control))
        return true;

    // The plain table goes ahead without a current name; for other formats an empty one brings up
    // the file dialog.
    const bool named =
        control.resultFormat == kPlainTableFormat || !control.currentResultFileName.empty();
    const auto file = named ? m_state->files.TextData(engine) : AskForDataFile(engine);
    const std::string& prefix = engine.GetFormat(FormatTarget::File).m_strDataPrefix;
    // `file` can be empty only after the dialog; the line is then given up and false returned,
    // with no failure reported.
    return file && AppendDataLines(*file, {prefix + std::string{text}});
}

bool OutputFacet::OutDDEString(std::string_view text) {
    CEngine& engine = Engine();
    if (!engine.IfDDEConnected(Conversation::Sheet) &&
        !engine.IfDDEConnected(Conversation::General))
        return false;
    // The poke's outcome is not looked at: true says only that one of the two conversations was
    // connected.
    engine.DDEPokeCurCell(text, true);
    return true;
}

bool OutputFacet::OutComportString(std::string_view text) {
    return Engine().IfComPortOpened() && Engine().SendComString(text);
}

bool OutputFacet::OutClipboardString(std::string_view text) {
    return Desktop::Current().SetClipboardText(std::string{text} + "\n");
}

bool OutputFacet::SendComLines(const std::vector<std::string>& lines) {
    CEngine& engine = Engine();
    if (!engine.IfComPortOpened())
        return false;
    // `&=` does not stop at a failure, so the remaining lines are still tried and one failed send
    // makes the whole result false.
    bool sent = true;
    for (const std::string& line : lines) {
        // An empty line sends just its line end: {"A", ""} goes out as "A", CR LF, CR LF.
        sent &= line.empty() || engine.SendComString(line);
        sent &= engine.SendComString("\r\n");
    }
    return sent;
}

namespace {

// The last line gets its line end too, so that the next append starts on a fresh line.
std::string TextOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace

bool OutputFacet::AppendLines(const std::filesystem::path& file,
                              const std::vector<std::string>& lines,
                              const std::filesystem::path& knownAs) {
    // MakeResultFolder has already reported the folder, so the file is not reported as well.
    if (!MakeResultFolder())
        return false;
    if (AppendText(file, TextOf(lines)))
        return true;
    return ReportUnwritable(knownAs.empty() ? file : knownAs, FileErrorText(errno));
}

bool OutputFacet::AppendDataLines(const std::filesystem::path& file,
                                  const std::vector<std::string>& lines) {
    auto& pass = m_state->passLines;
    if (!pass)
        return AppendLines(file, lines);
    // The search compares paths in place; the `const auto&` return type spares a copy of each
    // path.
    const auto gathered = std::ranges::find(
        *pass, file, [](const auto& entry) -> const auto& { return entry.first; });
    if (gathered == pass->end())
        pass->emplace_back(file, TextOf(lines));
    else
        gathered->second += TextOf(lines);
    // True means only that the lines are gathered. A write that fails later shows in WritePass's
    // report, not to this caller.
    return true;
}

// A file that cannot take the whole pass keeps what it had, and the operator hears of it.
void OutputFacet::WritePass() {
    // Emptying passLines first ends the pass on every way out, so that later lines are written
    // directly again.
    const auto pass = std::exchange(m_state->passLines, std::nullopt);
    if (!pass || pass->empty() || !MakeResultFolder())
        return;
    // Each file stands alone: one that fails does not keep the others from being written.
    for (const auto& [file, text] : *pass)
        if (!AppendText(file, text))
            ReportUnwritable(file, FileErrorText(errno));
}

// Another program, or the cleaning of a share, may remove the folder at any time. One that cannot
// be made again is reported for all the files in it, once a run.
bool OutputFacet::MakeResultFolder() {
    const std::filesystem::path folder = m_state->files.Folder(Engine());
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    std::filesystem::create_directories(folder, error);
    if (!error && std::filesystem::is_directory(folder, error))
        return true;
    // Where neither call left an error, something other than a folder has the name, and ENOTDIR
    // supplies the cause.
    return ReportUnwritable(folder, error ? error.message() : std::strerror(ENOTDIR));
}

bool OutputFacet::ReportUnwritable(const std::filesystem::path& file, std::string_view cause) {
    // try_emplace leaves an existing entry untouched, so `failure->second` still holds the time of
    // the previous failure.
    const auto [failure, isFirst] = m_state->failures.try_emplace(file, Now());
    const bool running = Engine().GetMode() == WorkMode::Run;
    // In a run only the first failure of a file is shown. Outside one, failures at 0, 0.6 and 1.2
    // s show a single message, because each one restarts the second that has to pass.
    if (isFirst || (!running && Since(failure->second) > kWithinOneCommand))
        ShowFileFailure(file, cause);
    // The time is taken again after the message, so however long that took does not count towards
    // the gap.
    m_state->failures[file] = Now();
    return false;
}

}  // namespace kep

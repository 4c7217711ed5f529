// The way out for results: the end of a repeat routes each result to the channels that are on, a
// channel's step turns it into text, and its string writer sends that.
//
// A writer returns false when its channel is not available.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/facet.h"

namespace kep {

class CResult;

/// The clipboard has no number.
enum class OutputChannel { Printer = 0, DataFile = 1, Sheet = 2, Exchange = 3, SerialPort = 4 };

/// Which file takes the lines for the statistics program.
enum class ExchangeFile {
    Common = 0,  ///< "qccalc.spc", which is called "qctemp.spc" while a block is being written.
    Own = 1,     ///< Named like the data file.
};

/// How values reach the statistics program over its conversation.
struct StatisticsLink {
    bool on = true;
    bool valueFirst = false;  ///< Its items are addressed by value, then by run.
};

class OutputFacet : public Facet<OutputFacet> {
public:
    OutputFacet();

    /// Call it at the start of a run: a file that cannot be written is reported once a run.
    void InitOutput();
    /// The end of a repeat: sends the headers if they are due, and every result not yet output.
    void ProcessTurboResults();
    /// The same for a machine that runs no program, as each measurement is made. The printer is
    /// left out: it prints at a run's end, and such a machine never comes to one.
    void OutputMeasuredResults();
    /// Sends one result to the channels that the settings, or the result itself, switch on.
    virtual void OutputResult(const CResult& result);

    // One result. `mode` 1 forces the printer and the data file, starts a new record in the
    // spreadsheet and selects the own exchange file.
    virtual bool OutStep(OutputChannel channel, int mode, const CResult& result);
    /// `force` writes even while the data file is switched off.
    virtual bool OutFileStep(bool force, const CResult& result);
    virtual bool OutSPCStep(ExchangeFile file, const CResult& result);
    virtual bool OutClipboardStep(const CResult& result);
    virtual bool OutComportStep(const CResult& result);
    virtual bool OutFeatureFileStep(bool force, const CResult& result);

    // One text.
    virtual bool OutString(OutputChannel channel, int mode, std::string_view text);
    /// Asks for a file when the data file has no name.
    virtual bool OutFileString(bool force, std::string_view text);
    virtual bool OutSPCString(ExchangeFile file, std::string_view text);
    virtual bool OutDDEString(std::string_view text);
    /// Adds no line end.
    virtual bool OutComportString(std::string_view text);
    virtual bool OutClipboardString(std::string_view text);

    // Headers
    virtual bool OutPrintHeader();
    virtual bool OutFileHeader();
    virtual bool OutComportHeader();
    virtual bool OutDDEHeader();
    /// The column titles beside the record that starts at that cell; false for any other cell.
    /// Under a text program's layout, `text` is the title of that one column.
    virtual bool OutDDETitle(int column, int row, std::string_view text);

    /// Open and close a block of the exchange file. No other channel has blocks.
    virtual void OutStart(OutputChannel channel, ExchangeFile file);
    virtual void OutEnd(OutputChannel channel, ExchangeFile file);
    /// The operator's record of the common exchange file: every result output from the start on
    /// joins it, whatever the channels say, and only the end closes it, not the end of a run.
    void StartSpcRecord();
    void EndSpcRecord();
    bool IsSpcRecordOpen() const;

    StatisticsLink& GetStatisticsLink();

    // The engine sends nothing in these ways; a host may.
    virtual bool OutSPCHeader() { return true; }
    virtual bool OutTCPIPHeader() { return true; }
    virtual bool OutTCPIPString(std::string_view) { return true; }
    virtual bool OutTCPIPStep(const CResult&) { return true; }
    virtual bool OutFeatureStep(OutputChannel, int /*mode*/, const CResult&) { return true; }
    virtual bool OutFeatureSPCStep(const CResult&) { return true; }
    virtual bool OutFeatureComportStep(const CResult&) { return true; }
    virtual bool OutFeatureClipboardStep(const CResult&) { return true; }
    virtual bool OutFeatureTCPIPStep(const CResult&) { return true; }
    virtual bool OutFeaturePrintTeach(const CResult&) { return true; }

private:
    void CloseExchangeBlock();
    void SendOverStatisticsLink(double value);
    bool SendComLines(const std::vector<std::string>& lines);
    /// A failure is reported under `knownAs` where the file is known to the operator by another
    /// name than the one it has for the moment.
    bool AppendLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                     const std::filesystem::path& knownAs = {});
    /// Within a pass the lines wait for the others of the pass.
    bool AppendDataLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
    void WritePass();
    /// Makes the result folder again where it has gone; false, and the operator told, where it
    /// cannot be made.
    bool MakeResultFolder();
    /// Returns false.
    bool ReportUnwritable(const std::filesystem::path& file, std::string_view cause);

    struct State;
    Hidden<State> m_state;
};

}  // namespace kep

// Whole lists of lines, and the whole result list, sent in one pass: to the printer, a file, the
// clipboard, the serial port or the spreadsheet.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/facet.h"

namespace kep {

class CResult;
enum class FormatTarget;

enum class SaveMode { Append = 0, Replace = 1, AskAndAppend = 2, AskAndReplace = 3 };

class ReportFacet : public Facet<ReportFacet> {
public:
    /// Numbers the lines and prints them on the default printer.
    virtual bool PrintList(std::span<const std::string> lines);
    /// `force` prints even while printing is switched off.
    virtual bool OutPrintString(bool force, std::string_view text);
    virtual bool OutPrintStep(const CResult& result);
    virtual bool OutFeaturePrintStep(const CResult& result);
    /// The block that describes a result that has just been taught.
    virtual bool OutPrintTeach(const CResult& result);
    virtual bool PrintResult(FormatTarget target);
    /// The host's chance to prepare its printer.
    virtual void CheckPrintMode() {}
    /// The engine only keeps it.
    virtual int GetPrintMode() const { return m_printMode; }
    virtual void SetPrintMode(int mode) { m_printMode = mode; }

    virtual bool SaveList(const std::filesystem::path& file, SaveMode mode,
                          std::span<const std::string> lines);
    /// Asks for the file, proposing this one.
    virtual bool SaveResult(const std::filesystem::path& proposed);
    virtual bool SendResultFile(const std::filesystem::path& file);

    /// The header of the print format.
    virtual bool SaveClipboard();
    /// The lines that a run has collected for the clipboard.
    virtual bool SaveClipboardArray();
    virtual bool SendResultClipboard();

    virtual bool ComPortList(std::span<const std::string> lines);
    virtual bool SendResultRS232();
    virtual bool SendResultExcel();

    // The engine sends nothing in these ways; a host may.
    virtual bool TCPIPList(std::span<const std::string>) { return true; }
    virtual bool SendResultTCPIP() { return true; }
    virtual bool SendResultSPC() { return true; }

private:
    int m_printMode = 0;
};

}  // namespace kep

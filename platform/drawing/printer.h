// The printer, which the program supplies. Pages are drawn with a `Canvas` over the job.
#pragma once

#include "platform/drawing/drawing_device.h"

#include <memory>
#include <string>

namespace kep {

/// Its size is that of a page's printable area. A job destroyed before `Finish` prints nothing.
class PrintJob : public DrawingDevice {
public:
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual bool Finish() = 0;
};

class Printer {
public:
    virtual ~Printer() = default;

    /// Shows no dialog. Null when there is no printer or it does not take the job.
    virtual std::unique_ptr<PrintJob> StartJob(const std::string& documentName) = 0;
    /// Lets the operator choose where the next print goes, for a print that he asked for; false
    /// on Cancel. A printer with nothing to choose takes the print as it is.
    virtual bool Choose() { return true; }
    /// The same on the whole sheet, for a page of `sheet` hundredths of an inch that places its
    /// contents from the paper's corner and keeps its own margins. The paper is turned where more
    /// of the page lands on it so, unless the operator has just chosen the way it lies. A printer
    /// that keeps no margins of its own gives a plain job.
    virtual std::unique_ptr<PrintJob> StartSheetJob(const std::string& documentName,
                                                    [[maybe_unused]] Size sheet) {
        return StartJob(documentName);
    }
};

/// A job on the installed printer; null when none is installed.
std::unique_ptr<PrintJob> StartPrintJob(const std::string& documentName);
std::unique_ptr<PrintJob> StartSheetPrintJob(const std::string& documentName, Size sheet);
/// The installed printer's `Choose`; true when none is installed, whose print then fails.
bool ChoosePrinter();

/// Installs a printer for as long as it lives.
class ScopedPrinter {
public:
    explicit ScopedPrinter(Printer& printer);
    ~ScopedPrinter();
    ScopedPrinter(const ScopedPrinter&) = delete;
    ScopedPrinter& operator=(const ScopedPrinter&) = delete;

private:
    Printer* m_previous;
};

}  // namespace kep

// The desktop's printer behind the platform's interface. A job only records what is drawn; the
// pages go out, on the user-interface thread, when it is finished.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QString>

#include "platform/drawing/printer.h"

class QPrinter;

namespace kep {

class QtPrinter final : public Printer {
public:
    QtPrinter();
    ~QtPrinter() override;

    std::unique_ptr<PrintJob> StartJob(const std::string& documentName) override;
    std::unique_ptr<PrintJob> StartSheetJob(const std::string& documentName, Size sheet) override;
    bool Choose() override { return Setup(); }

    /// Lets the operator choose printer, paper and the way it lies for the jobs that follow.
    /// False on Cancel.
    /// A file chosen here is written by the next job without a question.
    bool Setup();
    /// While it lives, a job that would replace a file printed earlier asks the operator first,
    /// for a print the operator asked for without a dialog. Other jobs, those of a run above
    /// all, never wait on a question: they leave the earlier file and write one beside it.
    class AskingBeforeReplacing {
    public:
        explicit AskingBeforeReplacing(QtPrinter& printer)
            : m_printer{printer}, m_was{std::exchange(printer.m_mayAsk, true)} {}
        ~AskingBeforeReplacing() { m_printer.m_mayAsk = m_was; }
        AskingBeforeReplacing(const AskingBeforeReplacing&) = delete;
        AskingBeforeReplacing& operator=(const AskingBeforeReplacing&) = delete;

    private:
        QtPrinter& m_printer;
        bool m_was;
    };
    /// Shows the pages that `print` starts and ends, and offers to print them; given a sheet, on
    /// the whole of it as `StartSheetJob` prints them.
    void Preview(const std::string& documentName, const std::function<void(PrintJob&)>& print,
                 std::optional<Size> sheet = {});

    /// Shows the pages of every job that `prints` starts through the installed printer, as
    /// the engine's lists print, and offers to print them.
    void PreviewPrints(const std::function<void()>& prints);

    /// The jobs printed so far, and where the last of them went: a file's path or a printer's
    /// name.
    struct Printed {
        int jobs = 0;
        QString lastDestination;
    };
    const Printed& PrintedJobs() const { return m_printed; }
    /// Whether a job would go anywhere: to a printer, or to a file named.
    bool HasDestination();

    /// Blank at the top and bottom, and at either side, of the pages that follow, in inches.
    void SetMargins(double top, double side);

    /// Made on first use, because finding the printers can take seconds.
    QPrinter& Device();

private:
    std::unique_ptr<PrintJob> StartOnDevice(const std::string& documentName,
                                            std::optional<Size> sheet);
    void ApplyMargins();
    /// The file a job without a dialog writes, empty for a real printer; none when the operator
    /// declines to replace a file and chooses no other. A file that exists is replaced only on
    /// the operator's word.
    std::optional<QString> FileToWrite();
    /// Asks whether `file` may be replaced, else for another; none on Cancel.
    std::optional<QString> AskForFile(const QString& file);

    std::unique_ptr<QPrinter> m_device;
    double m_topMargin = 1;
    double m_sideMargin = 1;
    QString m_agreedFile;  ///< Chosen in the print dialog, and not written since.
    /// The print dialog was accepted, and no job has started since: that job's paper lies as the
    /// dialog says. Other jobs turn it to fit a sheet that lies the other way.
    bool m_orientationAgreed = false;
    bool m_mayAsk = false;
    Printed m_printed;
};

}  // namespace kep

/*
 * Keeps the installed printer in one atomic pointer and passes requests for jobs on to it. A
 * `ScopedPrinter` swaps its own printer in and later puts back the one it found, so nested scopes
 * must end in reverse order.
 */
#include "platform/drawing/printer.h"

#include <atomic>

namespace kep {
namespace {

std::atomic<Printer*> installedPrinter = nullptr;

}  // namespace

std::unique_ptr<PrintJob> StartPrintJob(const std::string& documentName) {
    // Read once, so that the check and the call concern the same printer.
    Printer* printer = installedPrinter;
    return printer ? printer->StartJob(documentName) : nullptr;
}

std::unique_ptr<PrintJob> StartSheetPrintJob(const std::string& documentName, Size sheet) {
    Printer* printer = installedPrinter;
    return printer ? printer->StartSheetJob(documentName, sheet) : nullptr;
}

bool ChoosePrinter() {
    Printer* printer = installedPrinter;
    return !printer || printer->Choose();
}

ScopedPrinter::ScopedPrinter(Printer& printer) : m_previous(installedPrinter.exchange(&printer)) {}

ScopedPrinter::~ScopedPrinter() {
    installedPrinter = m_previous;
}

}  // namespace kep

// A printer that makes PDF documents, on Letter paper at 600 dots an inch.
#pragma once

#include "platform/drawing/printer.h"

#include <string>
#include <vector>

namespace kep {

class PdfPrinter final : public Printer {
public:
    static constexpr int kDotsPerInch = 600;
    static constexpr Size kPageSize{5100, 6600};

    struct PlacedText {
        Point corner;  ///< In dots.
        std::string text;
        Font font;
    };

    struct Document {
        std::string name;
        std::string pdf;                             ///< The bytes of the file.
        std::vector<std::vector<PlacedText>> pages;  ///< The text of each page, as it was drawn.
    };

    /// The job must not outlive the printer.
    std::unique_ptr<PrintJob> StartJob(const std::string& documentName) override;

    /// The finished jobs, oldest first.
    const std::vector<Document>& Documents() const { return m_documents; }

private:
    std::vector<Document> m_documents;
};

}  // namespace kep

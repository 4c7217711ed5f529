/*
 * Builds a print job as a PDF in memory through cairo, and keeps beside it a list of the text
 * placed on each page. A job moves between pages, onto a page and back, and at last to finished; a
 * step called in the wrong state returns false and changes nothing. Drawing arrives in dots and
 * goes through a painter scaled to points. Only a successful `Finish` moves the document into the
 * printer's list, so a job dropped earlier leaves nothing there.
 */
#include "platform/drawing/pdf_printer.h"

#include "platform/drawing/cairo_painter.h"

#include <cairo-pdf.h>

#include <utility>

namespace kep {
namespace {

// Cairo measures PDF pages in points, 72 to an inch, so a dot is 0.12 points and the page of 5100
// by 6600 dots comes to 612 by 792.
constexpr double kPointsPerDot = 72.0 / PdfPrinter::kDotsPerInch;

// Cairo hands over the file piece by piece, the last pieces on finishing the surface, so the
// string must stay at its address until then.
cairo_status_t AppendTo(void* text, const unsigned char* bytes, unsigned int length) {
    static_cast<std::string*>(text)->append(reinterpret_cast<const char*>(bytes), length);
    return CAIRO_STATUS_SUCCESS;
}

// Pixels of the key colour are skipped and keep the zeros of a new image, which makes them
// transparent. The others are opaque, so their colours need no premultiplying by alpha.
CairoSurface ToCairo(const PictureView& picture, std::optional<Color> key) {
    CairoSurface image{
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.size.width, picture.size.height),
        cairo_surface_destroy};
    unsigned char* out = cairo_image_surface_get_data(image.get());
    if (!out)
        return image;
    for (int y = 0; y < picture.size.height; ++y) {
        for (int x = 0; x < picture.size.width; ++x, out += 4) {
            // Without a key the comparison is always unequal, so every pixel is written.
            if (const Color color = picture.ColorAt(x, y); color != key) {
                out[0] = color.blue;
                out[1] = color.green;
                out[2] = color.red;
                out[3] = 255;
            }
        }
    }
    // Cairo has to be told that the bytes were changed directly, or it may use what it cached
    // before.
    cairo_surface_mark_dirty(image.get());
    return image;
}

class PdfJob final : public PrintJob {
public:
    PdfJob(const std::string& name, std::vector<PdfPrinter::Document>& finished)
        : m_finished(finished),
          m_document{name},
          m_pdf(cairo_pdf_surface_create_for_stream(AppendTo, &m_document.pdf,
                                                    PdfPrinter::kPageSize.width * kPointsPerDot,
                                                    PdfPrinter::kPageSize.height * kPointsPerDot),
                cairo_surface_destroy) {
        cairo_pdf_surface_set_metadata(m_pdf.get(), CAIRO_PDF_METADATA_TITLE, name.c_str());
    }

    bool StartPage() override {
        if (m_state != State::BetweenPages)
            return false;
        // Added before drawing starts, because `DrawText` appends to the last page's list.
        m_document.pages.emplace_back();
        m_state = State::OnPage;
        return IsSound();
    }

    bool EndPage() override {
        if (m_state != State::OnPage)
            return false;
        cairo_surface_show_page(m_pdf.get());
        m_state = State::BetweenPages;
        return IsSound();
    }

    bool Finish() override {
        if (m_state == State::Finished)
            return false;
        // Set before the outcome is known, so a job whose finishing failed cannot be finished
        // again.
        m_state = State::Finished;
        // This writes the rest of the file into the document, so it must come before the document
        // is moved away.
        cairo_surface_finish(m_pdf.get());
        if (!IsSound())
            return false;
        m_finished.push_back(std::move(m_document));
        return true;
    }

    Size GetSize() const override { return PdfPrinter::kPageSize; }
    int DotsPerInch() const override { return PdfPrinter::kDotsPerInch; }

    void SetPixels(std::span<const Point> points, Color color) override {
        CairoPainter painter = Painter();
        for (const Point point : points)
            painter.Fill(Rect::At(point, {1, 1}), color);
    }
    void StrokePolyline(std::span<const Point> points, const Pen& pen) override {
        Painter().Stroke(points, pen);
    }
    void FillPolygon(std::span<const Point> corners, Color color) override {
        Painter().Fill(corners, color);
    }
    void FillRect(const Rect& area, Color color) override { Painter().Fill(area, color); }

    void InvertRect(const Rect& area) override {
        // Blank paper is transparent to the blend, so it is made white first.
        CairoPainter painter = Painter();
        // Multiplying by white keeps painted colours and turns blank paper white. The difference
        // from white then leaves 255 minus each channel: red (255, 0, 0) becomes cyan (0, 255,
        // 255), and blank paper becomes black.
        cairo_set_operator(painter.Context(), CAIRO_OPERATOR_MULTIPLY);
        painter.Fill(area, kWhite);
        cairo_set_operator(painter.Context(), CAIRO_OPERATOR_DIFFERENCE);
        painter.Fill(area, kWhite);
    }

    void DrawPicture(const PictureView& picture, const Rect& target,
                     std::optional<Color> key) override {
        const CairoPainter painter = Painter();
        // Moved before scaling, so that the corner counts in dots and is not itself stretched. A
        // picture 100 pixels wide on a target of 600 dots is then scaled by 6.
        cairo_translate(painter.Context(), target.left, target.top);
        cairo_scale(painter.Context(), 1.0 * target.Width() / picture.size.width,
                    1.0 * target.Height() / picture.size.height);
        // The context takes its own reference to the image, so the temporary may go at the end of
        // this statement.
        cairo_set_source_surface(painter.Context(), ToCairo(picture, key).get(), 0, 0);
        cairo_paint(painter.Context());
    }

    void DrawText(Point corner, std::string_view text, const Font& font, Color color) override {
        if (m_state != State::OnPage)
            return;
        Painter().Text(corner, text, font, color);
        m_document.pages.back().push_back({corner, std::string{text}, font});
    }
    int TextWidth(std::string_view text, const Font& font) const override {
        return CairoPainter::TextWidth(text, font);
    }
    FontMetrics Metrics(const Font& font) const override { return CairoPainter::Metrics(font); }

private:
    enum class State { BetweenPages, OnPage, Finished };

    // A cairo surface keeps its error once it has one, so this also reports failures of earlier
    // drawing calls.
    bool IsSound() const { return cairo_surface_status(m_pdf.get()) == CAIRO_STATUS_SUCCESS; }

    // Made anew for each drawing call, so that the shift in `DrawPicture` or the operators in
    // `InvertRect` do not carry over to the next.
    CairoPainter Painter() const {
        CairoPainter painter{m_pdf.get()};
        cairo_scale(painter.Context(), kPointsPerDot, kPointsPerDot);
        return painter;
    }

    std::vector<PdfPrinter::Document>& m_finished;
    PdfPrinter::Document m_document;
    CairoSurface m_pdf;  // writes into the document, so it goes first
    State m_state = State::BetweenPages;
};

}  // namespace

std::unique_ptr<PrintJob> PdfPrinter::StartJob(const std::string& documentName) {
    return std::make_unique<PdfJob>(documentName, m_documents);
}

}  // namespace kep

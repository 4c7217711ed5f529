#include "app/ui/desktop/qt_printer.h"

#include <fmt/printf.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QtMath>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "app/ui/desktop/qt_desktop.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/ui/desktop/ui_thread.h"
#include "app/ui/language/phrase.h"
#include "app/ui/qt_text.h"
#include "platform/drawing/printer.h"
#include "platform/files/files.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kDotsPerInch = 600;

QFont QtFont(const Font& font) {
    QFont converted{ToQt(font.family)};
    converted.setPixelSize(std::max(font.height, 1));
    converted.setBold(font.bold);
    converted.setItalic(font.italic);
    converted.setUnderline(font.underline);
    converted.setStrikeOut(font.strikeOut);
    return converted;
}

QPen QtPen(const Pen& pen) {
    const Qt::PenStyle style = pen.style == PenStyle::Dotted   ? Qt::DotLine
                               : pen.style == PenStyle::Dashed ? Qt::DashLine
                                                               : Qt::SolidLine;
    return {ToQt(pen.color), static_cast<qreal>(std::max(pen.width, 1)), style, Qt::FlatCap};
}

QPolygon QtPolygon(std::span<const Point> points) {
    QPolygon polygon;
    for (const Point point : points)
        polygon << ToQt(point);
    return polygon;
}

/// The way the paper lies for a sheet of `sheet` hundredths of an inch where the operator did not
/// just say in a print dialog: as it is, unless more of the sheet lands on it turned, as an
/// upright sheet does on paper laid across.
QPageLayout::Orientation OrientationFor(const QPageLayout& paper, Size sheet) {
    const QSizeF lying = paper.fullRect(QPageLayout::Inch).size();
    const auto landing = [sheet](double across, double down) {
        return std::min(sheet.width / 100.0, across) * std::min(sheet.height / 100.0, down);
    };
    const bool turned =
        landing(lying.height(), lying.width()) > landing(lying.width(), lying.height());
    const QPageLayout::Orientation chosen = paper.orientation();
    if (!turned)
        return chosen;
    return chosen == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPageLayout Turned(QPageLayout layout, std::optional<QPageLayout::Orientation> orientation) {
    if (orientation)
        layout.setOrientation(*orientation);
    return layout;
}

/// Most printers leave about this much at each edge of the paper blank, in inches.
constexpr double kUnreachedEdge = 0.25;

class RecordedJob final : public PrintJob {
public:
    /// On the whole sheet the pages are drawn from the paper's corner, and the device's margins
    /// are left out. Given an orientation, the paper lies so for this job alone.
    /// Given a file, the pages go to it rather than to the device's own. Given a tally, the job
    /// is counted in it once it is printed, with where it went.
    RecordedJob(QPrinter& device, const std::string& name, bool wholeSheet,
                std::optional<QPageLayout::Orientation> orientation = {}, QString file = {},
                QtPrinter::Printed* tally = nullptr)
        : m_device{device},
          m_tally{tally},
          m_name{ToQt(name)},
          m_file{std::move(file)},
          m_wholeSheet{wholeSheet},
          m_orientation{orientation},
          m_area{[&] {
              const QPageLayout layout = Turned(device.pageLayout(), orientation);
              return (wholeSheet ? layout.fullRectPixels(device.resolution())
                                 : layout.paintRectPixels(device.resolution()))
                  .size();
          }()},
          m_dotsPerInch{device.resolution()} {}

    Size GetSize() const override { return {m_area.width(), m_area.height()}; }
    int DotsPerInch() const override { return m_dotsPerInch; }

    bool StartPage() override {
        if (std::exchange(m_pageOpen, true))
            return false;
        m_pages.emplace_back();
        return true;
    }

    bool EndPage() override { return std::exchange(m_pageOpen, false); }

    bool Finish() override {
        bool printed = false;
        CallOnUi([&] { printed = Replay(); });
        m_pages.clear();
        m_inked = {};
        m_pageOpen = false;
        return printed;
    }

    void SetPixels(std::span<const Point> points, Color color) override {
        for (const Point point : points)
            FillRect(Rect::At(point, {1, 1}), color);
    }

    void StrokePolyline(std::span<const Point> points, const Pen& pen) override {
        Ink(QtPolygon(points).boundingRect());
        Record([line = QtPolygon(points), pen = QtPen(pen)](QPainter& painter) {
            painter.setPen(pen);
            painter.drawPolyline(line);
        });
    }

    void FillPolygon(std::span<const Point> corners, Color color) override {
        Ink(QtPolygon(corners).boundingRect());
        Record([shape = QtPolygon(corners), color](QPainter& painter) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ToQt(color));
            painter.drawPolygon(shape, Qt::OddEvenFill);
        });
    }

    void FillRect(const Rect& area, Color color) override {
        Ink(ToQt(area));
        Record([=](QPainter& painter) { painter.fillRect(ToQt(area), ToQt(color)); });
    }

    /// Paper cannot be read back, so the area is shaded instead.
    void InvertRect(const Rect& area) override {
        Record([=](QPainter& painter) { painter.fillRect(ToQt(area), QColor{0, 0, 0, 64}); });
    }

    void DrawPicture(const PictureView& picture, const Rect& target,
                     std::optional<Color> key) override {
        QImage image = ToQt(picture).copy();
        if (key)
            image.setAlphaChannel(image.createMaskFromColor(ToQt(*key).rgb(), Qt::MaskInColor));
        Ink(ToQt(target));
        Record([=](QPainter& painter) { painter.drawImage(ToQt(target), image); });
    }

    void DrawText(Point corner, std::string_view text, const Font& font, Color color) override {
        Ink({ToQt(corner), QSize{TextWidth(text, font), Metrics(font).height}});
        Record([=, text = ToQt(text)](QPainter& painter) {
            painter.save();
            painter.setFont(QtFont(font));
            painter.setPen(ToQt(color));
            painter.translate(ToQt(corner));
            painter.rotate(-qRadiansToDegrees(font.angle));
            painter.drawText(0, painter.fontMetrics().ascent(), text);
            painter.restore();
        });
    }

    int TextWidth(std::string_view text, const Font& font) const override {
        return QFontMetrics{QtFont(font)}.horizontalAdvance(ToQt(text));
    }

    FontMetrics Metrics(const Font& font) const override {
        const QFontMetrics metrics{QtFont(font)};
        return {metrics.lineSpacing(), metrics.ascent(), metrics.averageCharWidth()};
    }

private:
    using Stroke = std::function<void(QPainter&)>;

    void Record(Stroke stroke) {
        if (m_pageOpen)
            m_pages.back().push_back(std::move(stroke));
    }

    void Ink(const QRect& area) {
        if (m_pageOpen)
            m_inked |= area.normalized();
    }

    /// On the whole sheet, drawing that reaches nearer the paper's far edges than a printer
    /// reaches, as a sheet larger than the paper does, is made smaller until it is all on the
    /// paper; other drawing keeps its size.
    double FitOnPaper() const {
        if (!m_wholeSheet || m_inked.isEmpty())
            return 1;
        const double edge = kUnreachedEdge * m_dotsPerInch;
        return std::min({1.0, (m_area.width() - edge) / (m_inked.right() + 1),
                         (m_area.height() - edge) / (m_inked.bottom() + 1)});
    }

    bool Replay() {
        const bool printed = ReplayOnDevice();
        if (printed && m_tally) {
            ++m_tally->jobs;
            m_tally->lastDestination = m_destination;
        }
        return printed;
    }

    bool ReplayOnDevice() {
        // A preview shows the pages with an engine of its own, whatever the output format.
        if (m_device.outputFormat() == QPrinter::PdfFormat && m_device.paintEngine() &&
            m_device.paintEngine()->type() == QPaintEngine::Pdf) {
            const QString file = m_file.isEmpty() ? m_device.outputFileName() : m_file;
            m_destination = QDir::toNativeSeparators(QFileInfo{file}.absoluteFilePath());
            return ReplayIntoFile(file);
        }
        m_destination = m_file.isEmpty()
                            ? m_device.printerName()
                            : QDir::toNativeSeparators(QFileInfo{m_file}.absoluteFilePath());
        m_device.setDocName(m_name);
        const QString wasFile = m_device.outputFileName();
        if (!m_file.isEmpty())
            m_device.setOutputFileName(m_file);
        const bool wasFullPage = m_device.fullPage();
        const QPageLayout::Orientation wasOrientation = m_device.pageLayout().orientation();
        m_device.setFullPage(m_wholeSheet);
        m_device.setPageOrientation(m_orientation.value_or(wasOrientation));
        const bool printed = ReplayPages();
        m_device.setPageOrientation(wasOrientation);
        m_device.setFullPage(wasFullPage);
        if (!m_file.isEmpty())
            m_device.setOutputFileName(wasFile);
        return printed;
    }

    /// A print to a file is made whole in memory and saved as every other file is, so that a
    /// report printed before stays whole until the new one replaces it. A failure is said.
    bool ReplayIntoFile(const QString& file) {
        QBuffer made;
        made.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf{&made};
            pdf.setTitle(m_name);
            pdf.setCreator(m_device.creator());
            pdf.setResolution(m_device.resolution());
            QPageLayout layout = Turned(m_device.pageLayout(), m_orientation);
            if (m_wholeSheet) {
                layout.setMinimumMargins({});
                layout.setMargins({});
            }
            pdf.setPageLayout(layout);
            if (!ReplayPages(pdf, [&] { return pdf.newPage(); }))
                return false;
        }
        const QByteArray& bytes = made.data();
        if (SaveFile(file.toStdString(), {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                          static_cast<std::size_t>(bytes.size())}))
            return true;
        const int cause = errno;
        ShowMessage(
            fmt::sprintf(Tr(TextId::PrintFileNotWritten),
                         QDir::toNativeSeparators(file).toStdString(), FileErrorText(cause)),
            Buttons::Ok, Severity::Error);
        return false;
    }

    bool ReplayPages() {
        return ReplayPages(m_device, [&] { return m_device.newPage(); }) &&
               m_device.printerState() != QPrinter::Error;
    }

    bool ReplayPages(QPaintDevice& device, const std::function<bool()>& newPage) {
        QPainter painter;
        if (m_pages.empty() || !painter.begin(&device))
            return false;
        const double fit = FitOnPaper();
        for (const std::vector<Stroke>& page : m_pages) {
            if (&page != &m_pages.front() && !newPage())
                return false;
            painter.save();
            painter.scale(fit, fit);
            for (const Stroke& stroke : page)
                stroke(painter);
            painter.restore();
        }
        return painter.end();
    }

    QPrinter& m_device;
    QtPrinter::Printed* m_tally;
    QString m_destination;
    QString m_name;
    QString m_file;
    bool m_wholeSheet;
    std::optional<QPageLayout::Orientation> m_orientation;
    QSize m_area;
    int m_dotsPerInch;
    std::vector<std::vector<Stroke>> m_pages;
    bool m_pageOpen = false;
    QRect m_inked;  ///< What the pages draw on, all of them over each other
};

/// Gives every job to one device, a preview's, for as long as it is installed.
class DevicePrinter final : public Printer {
public:
    explicit DevicePrinter(QPrinter& device) : m_device{device} {}

    std::unique_ptr<PrintJob> StartJob(const std::string& documentName) override {
        return std::make_unique<RecordedJob>(m_device, documentName, false);
    }

private:
    QPrinter& m_device;
};

/// Without any printer Qt falls back to a PDF file that has no name.
bool LeadsSomewhere(const QPrinter& device) {
    return device.outputFormat() == QPrinter::NativeFormat ? device.isValid()
                                                           : !device.outputFileName().isEmpty();
}

/// The first name beside `file` that no file has: "report-2.pdf" beside "report.pdf".
QString FreeNameBeside(const QString& file) {
    const QFileInfo taken{file};
    const QString suffix = taken.suffix().isEmpty() ? QString{} : "." + taken.suffix();
    for (int number = 2;; ++number) {
        const QString free = taken.dir().filePath(
            QStringLiteral("%1-%2%3").arg(taken.completeBaseName()).arg(number).arg(suffix));
        if (!QFileInfo::exists(free))
            return free;
    }
}

}  // namespace

QtPrinter::QtPrinter() = default;
QtPrinter::~QtPrinter() = default;

QPrinter& QtPrinter::Device() {
    if (!m_device) {
        m_device = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_device->setResolution(kDotsPerInch);
        ApplyMargins();
    }
    return *m_device;
}

void QtPrinter::SetMargins(double top, double side) {
    m_topMargin = top;
    m_sideMargin = side;
    if (m_device)
        ApplyMargins();
}

void QtPrinter::ApplyMargins() {
    m_device->setPageMargins({m_sideMargin, m_topMargin, m_sideMargin, m_topMargin},
                             QPageLayout::Inch);
}

bool QtPrinter::HasDestination() {
    return LeadsSomewhere(Device());
}

std::unique_ptr<PrintJob> QtPrinter::StartJob(const std::string& documentName) {
    return StartOnDevice(documentName, std::nullopt);
}

std::unique_ptr<PrintJob> QtPrinter::StartSheetJob(const std::string& documentName, Size sheet) {
    return StartOnDevice(documentName, sheet);
}

std::unique_ptr<PrintJob> QtPrinter::StartOnDevice(const std::string& documentName,
                                                   std::optional<Size> sheet) {
    std::unique_ptr<PrintJob> job;
    CallOnUi([&] {
        if (!LeadsSomewhere(Device()))
            return;
        // The dialog's word is for the job that it was shown for, whatever its kind.
        const bool agreed = std::exchange(m_orientationAgreed, false);
        std::optional<QPageLayout::Orientation> orientation;
        if (sheet && !agreed)
            orientation = OrientationFor(Device().pageLayout(), *sheet);
        if (const std::optional<QString> file = FileToWrite())
            job = std::make_unique<RecordedJob>(Device(), documentName, sheet.has_value(),
                                                orientation, *file, &m_printed);
    });
    return job;
}

bool QtPrinter::Setup() {
    QPrintDialog dialog{&Device(), FrontWindow()};
    dialog.setOption(QPrintDialog::PrintPageRange, false);
    // The dialog asks before it lets a file that exists be chosen.
    const bool chosen = RunModalDialog(dialog) == QDialog::Accepted;
    m_orientationAgreed = chosen;
    if (chosen)
        m_agreedFile =
            Device().outputFormat() == QPrinter::PdfFormat ? Device().outputFileName() : QString{};
    return chosen;
}

std::optional<QString> QtPrinter::FileToWrite() {
    QPrinter& device = Device();
    if (device.outputFormat() != QPrinter::PdfFormat)
        return QString{};
    const QString file = device.outputFileName();
    if (std::exchange(m_agreedFile, {}) == file || !QFileInfo::exists(file))
        return file;
    if (m_mayAsk)
        return AskForFile(file);
    return FreeNameBeside(file);
}

std::optional<QString> QtPrinter::AskForFile(const QString& file) {
    const std::string shown = QDir::toNativeSeparators(file).toStdString();
    if (ShowMessage(fmt::sprintf(Tr(TextId::PrintFileExists), shown), Buttons::YesNo,
                    Severity::Question) == Answer::Yes)
        return file;
    const QFileInfo old{file};
    const std::optional<std::filesystem::path> other =
        Desktop::Current().ChooseFile({.purpose = FileRequest::Purpose::Save,
                                       .filter = "PDF Files (*.pdf)|*.pdf||",
                                       .defaultExtension = "pdf",
                                       .folder = old.absolutePath().toStdString(),
                                       .name = old.fileName().toStdString()});
    if (!other)
        return std::nullopt;
    Device().setOutputFileName(ToQt(other->string()));
    return Device().outputFileName();
}

void QtPrinter::Preview(const std::string& documentName,
                        const std::function<void(PrintJob&)>& print, std::optional<Size> sheet) {
    // The preview places its pages by the device's page rectangle after they are drawn, so a
    // whole sheet stays whole, and its paper turned, while the preview is open, or it lands a
    // margin in from the corner.
    const bool wasFullPage = Device().fullPage();
    const QPageLayout::Orientation wasOrientation = Device().pageLayout().orientation();
    Device().setFullPage(sheet.has_value());
    if (sheet)
        Device().setPageOrientation(OrientationFor(Device().pageLayout(), *sheet));
    QPrintPreviewDialog dialog{&Device(), FrontWindow()};
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* device) {
        RecordedJob job{*device, documentName, sheet.has_value()};
        print(job);
        job.Finish();
    });
    RunModalDialog(dialog);
    Device().setPageOrientation(wasOrientation);
    Device().setFullPage(wasFullPage);
}

void QtPrinter::PreviewPrints(const std::function<void()>& prints) {
    QPrintPreviewDialog dialog{&Device(), FrontWindow()};
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* device) {
        DevicePrinter previewed{*device};
        const ScopedPrinter installed{previewed};
        prints();
    });
    RunModalDialog(dialog);
}

}  // namespace kep

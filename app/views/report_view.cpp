/*
 * Shows the report as a white page on a grey ground and lets the operator fill its fields from
 * results, typed text, the camera or picture files. The scroll area holds an inner sheet, which
 * has the view do its drawing and hands mouse positions back to it. The report itself belongs to
 * the document; actions change it there and then call Invalidate, which repaints the sheet and
 * queues a fresh fit of its size. Page measures are hundredths of an inch with y growing upwards,
 * while the sheet counts pixels downwards. Drawing and picking both start from PageCorner, so a
 * field is hit where it is seen.
 */
#include "app/views/report_view.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <algorithm>
#include <filesystem>

#include "app/document/context_menus.h"
#include "app/document/document.h"
#include "app/document/imaging/image_capture_facet.h"
#include "app/document/report_template.h"
#include "app/rundialogs/image_output_dialog.h"
#include "app/rundialogs/report_setting_dialog.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_printer.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "app/ui/language/file_failure.h"
#include "app/ui/language/phrase.h"
#include "app/ui/views/surface_widget.h"
#include "devbase/vision/vision.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/printer.h"
#include "platform/drawing/surface.h"
#include "platform/ui/desktop.h"
#include "support/report/text_report.h"

namespace kep {
namespace {

// This is the sum for two opposite sides: FitSheet adds it once to each dimension, and
// ReportPageCorner leaves half of it, 25, before the page.
constexpr int kPageSpare = 50;  ///< Hundredths of an inch around the page.
constexpr Color kGround{128, 128, 128};
constexpr Color kMarginGuide{192, 192, 192};
constexpr const char* kReportFilter = "Report templates (*.rpt)|*.rpt||";
constexpr const char* kPictureFilter = "All Files (*.*)|*.*||";

// Cuts off rather than rounds: 8.5 gives 850, and 8.279 gives 827.
int Hundredths(double inches) {
    return static_cast<int>(inches * 100);
}

/// In the folder of the template in use, or else in the results' folder, where the shipped
/// templates are installed.
FileRequest ReportFile(FileRequest::Purpose purpose, CKEDoc& doc) {
    const std::filesystem::path current{doc.Settings().report.templatePath};
    std::error_code unknown;
    // The error code overload keeps a path that cannot be examined from throwing; it then counts
    // as no folder. A bare file name has an empty parent path, so it too falls back to the
    // results' folder.
    const std::filesystem::path folder =
        !current.empty() && std::filesystem::is_directory(current.parent_path(), unknown)
            ? current.parent_path()
            : doc.Engine().GetResultFolder();
    return {.purpose = purpose,
            .filter = kReportFilter,
            .defaultExtension = "rpt",
            .folder = folder,
            .name = "*.rpt"};
}

}  // namespace

// All sizes here are in hundredths of an inch. A page with room to spare is centred, otherwise it
// starts 25 in: a page 8.5 inches wide gets (1000 - 850) / 2 = 75 in a client width of 1000, and
// 25 in one of 800. The vertical offset is negated because y grows upwards and the sheet's top is
// 0.
Point ReportPageCorner(Size client, double pageWidth, double pageHeight) {
    const auto offset = [](int room, int page) {
        return page + kPageSpare < room ? (room - page) / 2 : kPageSpare / 2;
    };
    return {offset(client.width, Hundredths(pageWidth)),
            -offset(client.height, Hundredths(pageHeight))};
}

class CReportView::PageSheet : public SurfaceWidget {
public:
    explicit PageSheet(CReportView& view) : m_view{view} {
        setObjectName("ReportSheet");
        // Without tracking, Qt reports moves only while a button is held, and Hover would not
        // follow a free pointer.
        setMouseTracking(true);
    }

private:
    void OnDraw(Surface& surface) override { m_view.Draw(surface); }
    void mouseMoveEvent(QMouseEvent* event) override {
        // The position is relative to the sheet and not to the visible part, so it needs no
        // correction for scrolling.
        const QPoint at = event->position().toPoint();
        m_view.Hover({at.x(), at.y()});
        SurfaceWidget::mouseMoveEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        m_view.DoubleClick({at.x(), at.y()});
        SurfaceWidget::mouseDoubleClickEvent(event);
    }

    CReportView& m_view;
};

CReportView::CReportView(CKEDoc& document) : m_document{document} {
    setObjectName("ReportView");
    setFrameShape(QFrame::NoFrame);
    m_sheet = new PageSheet{*this};
    // The scroll area takes ownership of the sheet here, so nothing in this code deletes it.
    setWidget(m_sheet);
    const std::string& file = document.Settings().report.templatePath;
    if (!file.empty())
        document.GetReport().Open(file);
    // Wraps a change to the report into a command action that applies it and then repaints. The
    // inner lambda copies `change`, because the command runs after the constructor has returned.
    const auto repaint = [this](auto change) {
        return [this, change] {
            change(m_document.GetReport());
            Invalidate();
        };
    };
    AddCommands({
        {CommandId::ReportSetting, [this] { RunReportSetting(m_document.Settings().report); }},
        {CommandId::OpenReport, [this] { OpenReport(); }},
        {CommandId::SaveReport, [this] { SaveReport(); }},
        {CommandId::ResetReport, repaint([](CTextReport& report) { report.Reset(); })},
        {CommandId::ReportResetAll, repaint([](CTextReport& report) { report.Reset(); })},
        {CommandId::ReportResetEntry, repaint([](CTextReport& report) { report.ResetEntries(); })},
        {CommandId::ReportResetMeasurement,
         repaint([](CTextReport& report) { report.ResetMeasures(); })},
        {CommandId::ReportResetCapture,
         repaint([](CTextReport& report) { report.ResetCaptures(); })},
        {CommandId::ReportGetResults, [this] { GetResults(); }},
        {CommandId::ReportEnterText, [this] { EnterTexts(); }},
        {CommandId::ReportCaptureImages, [this] { CaptureImage(); }},
        {CommandId::Print,
         [this] {
             if (Application::Instance().GetPrinter().Setup())
                 m_document.PrintReport();
         }},
        {CommandId::PrintPreview,
         [this] {
             Application::Instance().GetPrinter().Preview(
                 "Report",
                 [this](PrintJob& job) {
                     // When no page can be started, nothing is drawn. Otherwise the page is drawn
                     // from {0, 0}, without the ground and centring that the screen has, after the
                     // taken results are rewritten as in Draw.
                     if (!job.StartPage())
                         return;
                     Canvas page{job};
                     m_document.RewriteTakenResults();
                     m_document.GetReport().Draw(page, {0, 0});
                     job.EndPage();
                 },
                 m_document.GetReport().PageSize());
         }},
    });
}

CReportView::~CReportView() = default;

QWidget& CReportView::Sheet() {
    return *m_sheet;
}

// The page's size may change with any repaint, when a template is opened or a report made, and
// from any thread; the sheet is fitted on the window's own.
void CReportView::Invalidate() {
    m_sheet->Window().Invalidate();
    // The queued call runs later from the event loop of the view's own thread. With the view as
    // its context object, Qt drops the call if the view is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { FitSheet(); }, Qt::QueuedConnection);
}

// Makes the sheet large enough for the page and its spare, and at least as large as the viewport,
// so that the ground fills the pane. At 96 dots per inch, a page 8.5 inches wide would need (850 +
// 50) * 96 / 100 = 864 pixels.
void CReportView::FitSheet() {
    const int dpi = Surface::kDotsPerInch;
    const CTextReport& report = m_document.GetReport();
    const QSize page{(Hundredths(report.pageWidth) + kPageSpare) * dpi / 100,
                     (Hundredths(report.pageHeight) + kPageSpare) * dpi / 100};
    const QSize size = page.expandedTo(viewport()->size());
    // A resize can bring scroll bars in or take them away, which changes the viewport and leads
    // back here through resizeEvent. The comparison ends that once the size holds.
    if (m_sheet->size() != size)
        m_sheet->resize(size);
}

void CReportView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    FitSheet();
}

// Turns the sheet's pixels back into hundredths of an inch, the reverse of FitSheet. It measures
// the whole sheet and not the viewport, so the corner does not move with scrolling.
Point CReportView::PageCorner() const {
    const int dpi = Surface::kDotsPerInch;
    const CTextReport& report = m_document.GetReport();
    return ReportPageCorner({m_sheet->width() * 100 / dpi, m_sheet->height() * 100 / dpi},
                            report.pageWidth, report.pageHeight);
}

void CReportView::Draw(Surface& surface) {
    // Comes before the page is drawn, so that the fields appear with their rewritten results.
    m_document.RewriteTakenResults();
    surface.Clear(kGround);
    const CTextReport& report = m_document.GetReport();
    Canvas canvas{surface};
    canvas.SetMapping(Mapping::Paper);
    const Point corner = PageCorner();
    // The bottom is the smaller number, as y grows upwards: from a corner at -25, a page 11 inches
    // high ends at -1125.
    const Rect page{corner.x, corner.y, corner.x + Hundredths(report.pageWidth),
                    corner.y - Hundredths(report.pageHeight)};
    canvas.SetBrush(Brush{kWhite});
    canvas.Rectangle(page);
    // A copy of the canvas takes the grey pen and the empty brush, so neither carries over into
    // the report's own drawing. The guide has no fill, and its bottom margin is added where the
    // top one is subtracted: 1 inch above -1125 is -1025.
    Canvas guide = canvas;
    guide.SetPen(Pen{kMarginGuide});
    guide.SetBrush(std::nullopt);
    guide.Rectangle({page.left + Hundredths(report.leftMargin),
                     page.top - Hundredths(report.topMargin),
                     page.right - Hundredths(report.rightMargin),
                     page.bottom + Hundredths(report.bottomMargin)});
    report.Draw(canvas, corner);
}

void CReportView::GetResults() {
    FillReportMeasures(m_document);
    Invalidate();
}

bool CReportView::OpenReport() {
    const auto chosen =
        Desktop::Current().ChooseFile(ReportFile(FileRequest::Purpose::Open, m_document));
    if (!chosen)
        return false;
    if (std::string problem; !m_document.GetReport().Open(*chosen, problem)) {
        TellFileFailed(TextId::FailToOpen, *chosen, problem);
        return false;
    }
    // The path is kept only after the template has opened, so a cancelled or failed choice leaves
    // the setting alone. Resetting m_lastCapture makes the next capture begin with the new
    // template's first image field.
    m_document.Settings().report.templatePath = chosen->string();
    m_lastCapture = -1;
    Invalidate();
    return true;
}

void CReportView::SaveReport() {
    const auto chosen =
        Desktop::Current().ChooseFile(ReportFile(FileRequest::Purpose::Save, m_document));
    if (chosen && !m_document.GetReport().Save(*chosen))
        TellFileFailed(TextId::FailToOpen, *chosen, FileErrorText(errno));
}

// Asks for the entry fields one after another. Cancelling ends the round but keeps the texts
// already confirmed, which is why the repaint follows in any case.
void CReportView::EnterTexts() {
    for (ReportField* field : m_document.GetReport().FieldsOf(ReportFieldKind::Entry)) {
        CInputDlg dialog{field->name};
        dialog.m_text = field->text;
        if (!dialog.DoModal())
            break;
        field->text = dialog.m_text;
    }
    Invalidate();
}

// The field is assigned only after a successful grab, so with no camera or a failed grab it keeps
// its former picture.
bool CReportView::CaptureInto(ReportField& field) {
    CVision* camera = m_document.Engine().Vision();
    CLeadImage frame;
    if (!camera || !GrabFrame(*camera, frame, 24))
        return false;
    field.picture = frame.Pin();
    Invalidate();
    return true;
}

// A cancelled dialog returns false silently, while a file that cannot be read is reported. The
// field keeps its former picture in both cases.
bool CReportView::LoadInto(ReportField& field) {
    const auto chosen = Desktop::Current().ChooseFile(
        {.purpose = FileRequest::Purpose::Open, .filter = kPictureFilter, .name = "*.*"});
    if (!chosen)
        return false;
    CLeadImage picture;
    if (std::string cause; !picture.Open(*chosen, 24, cause)) {
        TellFileFailed(TextId::FailToOpen, *chosen, cause);
        return false;
    }
    field.picture = picture.Pin();
    Invalidate();
    return true;
}

void CReportView::CaptureImage() {
    const std::vector<ReportField*> images =
        m_document.GetReport().FieldsOf(ReportFieldKind::Image);
    if (images.empty())
        return;
    const int count = static_cast<int>(images.size());
    // Each call moves to the next image field and wraps round: with three fields the index goes
    // from -1 to 0, 1, 2 and back to 0. It moves before the grab, so a failed one still uses up
    // its turn.
    m_lastCapture = m_lastCapture + 1 < count ? m_lastCapture + 1 : 0;
    CaptureInto(*images[m_lastCapture]);
}

// What is asked depends on the field's kind, and kinds not handled here are left alone. Cancelling
// skips the repaint at the end, and the image branch returns early because CaptureInto and
// LoadInto repaint themselves.
void CReportView::EditField(ReportField& field) {
    CEngine& engine = m_document.Engine();
    if (field.kind == ReportFieldKind::Measure) {
        // Filled in result order, so a name's position in the list is also its index in the
        // engine. Of several equal names, the search below finds the first.
        std::vector<std::string> names;
        for (int index = 0; index < engine.GetResultTotal(); ++index)
            names.push_back(engine.GetResult(index)->m_strName);
        CListSelectDlg dialog{Id::Measurement, names};
        if (!dialog.DoModal())
            return;
        const auto chosen = std::ranges::find(names, dialog.SelectedText());
        if (chosen == names.end())
            return;
        m_document.TakeResult(field, *engine.GetResult(static_cast<int>(chosen - names.begin())));
    } else if (field.kind == ReportFieldKind::Date || field.kind == ReportFieldKind::Time ||
               field.kind == ReportFieldKind::Entry) {
        // An empty date or time field is first given the current stamp as a proposal. The scratch
        // report holds a copy of this field alone, so stamping it leaves the real report's other
        // date and time fields untouched.
        if (field.text.empty() && field.kind != ReportFieldKind::Entry) {
            CTextReport stamp;
            stamp.fields = {field};
            field.kind == ReportFieldKind::Date ? stamp.SetDate() : stamp.SetTime();
            field.text = stamp.fields.front().text;
        }
        CInputDlg dialog{field.name};
        dialog.m_text = field.text;
        if (!dialog.DoModal())
            return;
        field.text = dialog.m_text;
    } else if (field.kind == ReportFieldKind::Image) {
        CImageOutputDlg dialog{ImageOutputMode::Report};
        if (dialog.DoModal())
            dialog.m_source == 0 ? CaptureInto(field) : LoadInto(field);
        return;
    } else {
        return;
    }
    Invalidate();
}

// Turns pixels on the sheet into page units and flips y: at 96 dots per inch, the point (96, 192)
// would become (100, -200). The result is null where there is no field, and both callers test for
// that.
ReportField* CReportView::FieldAt(Point onSheet) {
    const int dpi = Surface::kDotsPerInch;
    const Point at{onSheet.x * 100 / dpi, -onSheet.y * 100 / dpi};
    return m_document.GetReport().PickField(PageCorner(), at);
}

void CReportView::DoubleClick(Point onSheet) {
    if (ReportField* field = FieldAt(onSheet))
        EditField(*field);
}

// Off the fields the pointer keeps whatever shape it has.
void CReportView::Hover(Point onSheet) {
    const ReportField* field = FieldAt(onSheet);
    if (!field)
        return;
    // A range test on the kinds, so it depends on their order in ReportFieldKind: a kind placed
    // between Measure and Entry would get the same pointer shape.
    const bool filled =
        field->kind >= ReportFieldKind::Measure && field->kind <= ReportFieldKind::Entry;
    m_sheet->setCursor(filled ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void CReportView::contextMenuEvent(QContextMenuEvent* event) {
    ShowContextMenu(ContextMenu::Report, {event->globalPos().x(), event->globalPos().y()});
}

}  // namespace kep

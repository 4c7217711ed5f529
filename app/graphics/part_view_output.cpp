// The commands of the part graphics: what its labels show, the view over the whole window, and
// its picture printed or saved.
#include "app/document/document.h"
#include "app/document/imaging/image_capture_facet.h"
#include "app/frames/main_frame.h"
#include "app/graphics/part_view.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/ui/desktop/qt_printer.h"
#include "app/ui/language/file_failure.h"
#include "app/ui/language/phrase.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/printer.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

// Of the window, left out of the picture.
constexpr int kCaptureRightEdge = 15;
constexpr int kCaptureBottomEdge = 28;
// With the margin on both sides this makes up the whole page: 0.9 + 2 * 0.05 = 1.
constexpr double kPageShare = 0.9;
constexpr double kPageMargin = 0.05;

}  // namespace

// Compares the proportions to see which side fills first. On a page of 1000 by 1400, a picture of
// 800 by 400 becomes 900 by 450 at (50, 475), and one of 400 by 800 becomes 630 by 1260 at (185,
// 70). An empty size gives an empty rectangle and keeps the divisions from zero.
Rect PrintedCaptureRect(Size picture, Size page) {
    if (picture.IsEmpty() || page.IsEmpty())
        return {};
    const double ratio = static_cast<double>(picture.width) / picture.height;
    const double pageRatio = static_cast<double>(page.width) / page.height;
    if (ratio > pageRatio) {
        const int w = static_cast<int>(kPageShare * page.width);
        const int h = static_cast<int>(w / ratio);
        const int left = static_cast<int>(kPageMargin * page.width);
        const int top = (page.height - h) / 2;
        return {left, top, left + w, top + h};
    }
    const int h = static_cast<int>(kPageShare * page.height);
    const int w = static_cast<int>(h * ratio);
    const int left = (page.width - w) / 2;
    const int top = static_cast<int>(kPageMargin * page.height);
    return {left, top, left + w, top + h};
}

void CKEView::AddViewCommands() {
    CSystemSettings& settings = m_document.Settings();
    // Makes the action for one switch. The setting is held by reference, so it must outlive the
    // commands. The drawers are deleted so that the next paint builds them with the new setting.
    const auto toggle = [this](bool& setting) {
        return [this, &setting] {
            setting = !setting;
            m_drawers.DeleteAll();
            update();
        };
    };
    WindowSettings& windows = settings.windows;
    using enum CommandId;
    AddCommands({
        {ShowLabel, toggle(windows.viewLabel), {}, [&windows] { return windows.viewLabel; }},
        {ShowGraphicsLineNumber,
         toggle(windows.viewNumber),
         {},
         [&windows] { return windows.viewNumber; }},
        {ShowValues, toggle(windows.viewValue), {}, [&windows] { return windows.viewValue; }},
        {MaximumView, [this] { ToggleMaximumView(); }, {}, [this] { return IsMaximumView(); }},
        {PrintGraphics, [this] { PrintView(); }},
        {SaveGraphics, [this] { SaveView(); }},
        // The probe's tips are chosen elsewhere; here they are only accepted.
        {SelectTip1, [] {}},
        {SelectTip2, [] {}},
        {SelectTip3, [] {}},
        {SelectTip4, [] {}},
        {SelectTip5, [] {}},
    });
}

// Read from the geometry each time and not remembered, so the command's mark goes off as soon as
// the frame is resized by other means.
bool CKEView::IsMaximumView() const {
    const QWidget* frame = parentWidget();
    return frame && frame->parentWidget() && frame->isVisible() &&
           frame->geometry() == frame->parentWidget()->rect();
}

void CKEView::ToggleMaximumView() {
    QWidget* frame = parentWidget();
    if (!frame || !frame->parentWidget())
        return;
    // There is no stored earlier size to return to; the main window lays out its windows afresh.
    if (IsMaximumView()) {
        App().MainFrame().ArrangeWindows();
        return;
    }
    frame->setGeometry(frame->parentWidget()->rect());
    frame->show();
    frame->raise();
}

bool CKEView::CaptureView() {
    return Capture(kCaptureRightEdge, kCaptureBottomEdge);
}

bool CKEView::CaptureWholeView() {
    return Capture(0, 0);
}

bool CKEView::Capture(int rightEdge, int bottomEdge) {
    // Renders the view anew into an image, so the marks drawn over the scene are in it too.
    const QImage image = grabFramebuffer();
    const int w = image.width() - rightEdge;
    const int h = image.height() - bottomEdge;
    // A view no larger than the edges gives false and leaves the last capture as it was. Printing
    // takes 800 by 600 from a view of 815 by 628.
    if (w <= 0 || h <= 0)
        return false;
    m_capture.SetPicture(FromQt(image.copy(0, 0, w, h)));
    return !m_capture.IsEmpty();
}

void CKEView::PrintView() {
    // The picture is taken before the printer dialog opens, and cancelling the dialog ends the
    // command.
    if (!CaptureView() || !Application::Instance().GetPrinter().Setup())
        return;
    const std::unique_ptr<PrintJob> job = StartPrintJob(Tr(TextId::Part));
    if (!job || !job->StartPage())
        return;
    Canvas page{*job};
    m_capture.Draw(page, PrintedCaptureRect(m_capture.GetSize(), job->GetSize()));
    // The job is finished only after its page has ended without failure.
    if (job->EndPage())
        job->Finish();
}

void CKEView::SaveView() {
    if (CaptureView())
        SaveCapture();
}

void CKEView::SaveCapture() {
    const auto chosen = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Save,
        .filter = std::string{kImageFilter},
        .name = "untitled",
    });
    // Cancelling the file dialog leaves `chosen` empty, so nothing is saved and no failure is
    // reported.
    if (std::string cause; chosen && !m_capture.Save(*chosen, cause))
        TellFileFailed(TextId::FailToOpen, *chosen, cause);
}

}  // namespace kep

// The laser view's picture saved or printed, and its readings sent to the spreadsheet.
#include <QImage>
#include <QPainter>

#include "app/document/document.h"
#include "app/document/imaging/image_capture_facet.h"
#include "app/frames/main_frame.h"
#include "app/graphics/part_view.h"
#include "app/laser/laser_display.h"
#include "app/laser/laser_view.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/ui/desktop/qt_printer.h"
#include "app/ui/language/file_failure.h"
#include "app/ui/language/phrase.h"
#include "devbase/vision/vision.h"
#include "engine/core/modes.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/printer.h"
#include "platform/ui/desktop.h"
#include "support/picture/dib_image.h"

namespace kep {
namespace {

/// Printers and picture files take rows of whole groups of eight pixels.
constexpr int kPictureGrain = 8;

}  // namespace

void CLaserView::AddOutputCommands() {
    using enum CommandId;
    AddCommands({
        {SaveLaserGraphics, [this] { SavePicture(); }},
        {PrintLaserGraphics, [this] { PrintPicture(); }},
        {ConvertToImage, [this] { ConvertProfileToImage(); },
         [this] { return LaserDisplay().showMode == LaserShowMode::Profile && LineTotal() > 0; }},
        {SendLaserData, [this] { (void)m_document.Engine().SendLaserData(2, 0); },
         [this] {
             CEngine& engine = m_document.Engine();
             return engine.GetMode() == WorkMode::Idle && LineTotal() > 0 &&
                    engine.IfDDEConnected(Conversation::Sheet);
         }},
    });
}

// On success the picture stays in m_picture, so each caller ends with Kill once it has saved or
// printed it.
bool CLaserView::CapturePicture() {
    m_picture.SetPicture(FromQt(grabFramebuffer()));
    const Size size = m_picture.GetSize();
    if (size.IsEmpty())
        return false;
    // The integer division drops the remainder before multiplying back: a view of 1003 by 598
    // pixels gives 1000 by 592.
    const Size whole{size.width / kPictureGrain * kPictureGrain,
                     size.height / kPictureGrain * kPictureGrain};
    // A side shorter than eight pixels rounds down to nothing, so a view of 7 by 400 gives no
    // picture.
    if (whole.IsEmpty())
        return false;
    return whole == size || m_picture.Resize(whole);
}

// The view is grabbed before the file dialog opens, so the file shows it as it stood when the
// command was given.
void CLaserView::SavePicture() {
    if (!CapturePicture())
        return;
    const auto chosen = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Save,
        .filter = std::string{kImageFilter},
        .name = "untitled",
    });
    // A cancelled dialog leaves chosen empty, which skips both the saving and the message. Save
    // fills in the cause that the message then quotes.
    if (std::string cause; chosen && !m_picture.Save(*chosen, cause))
        TellFileFailed(TextId::FailToSave, *chosen, cause);
    m_picture.Kill();
}

// Plots the current line afresh at the view's present size and zoom instead of using the last
// painted plot, so it also works before a first painting.
void CLaserView::ConvertProfileToImage() {
    const CLaserLine* line = GetDisplayLine(LaserDisplay().currentLine);
    if (!line)
        return;
    const ProfilePlot plot =
        PlotOf(*line, {width(), height()}, m_zoom, LaserDisplay().keepScalingOnZoom);
    // White inside a black frame, the plot's margin beyond its right and bottom.
    QImage picture{plot.plot.right + 20, plot.plot.bottom + 20, QImage::Format_RGB888};
    // A new QImage holds undefined pixels, so it is filled before anything is drawn.
    picture.fill(Qt::white);
    {
        // The inner block ends the painter, and with it the drawing, before the picture is read
        // below.
        QPainter painter{&picture};
        painter.setPen(QPen{QColor{Qt::black}, 1});
        // A one-pixel pen draws a rectangle one pixel wider and higher than its given size, so one
        // is taken off to keep the right and bottom edges inside.
        painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
        PaintProfile(painter, true);
    }
    CEngine& engine = m_document.Engine();
    CDibImage& still = App().StillImage();
    // The still picture is in place before the engine is switched to the still camera slot.
    still.GetImage().SetPicture(FromQt(picture));
    still.CopyToDib();
    App().LiveCamera().Live(false);
    engine.ChangeVision(CameraSlot::Still);
    engine.ResetToolCenter();
    engine.ChangeImageSize();
    m_document.Settings().system.imageSource = ImageSource::File;
    CMainFrame& frame = m_document.MainFrame();
    frame.SelectProgramLens(plot.unitsPerPixelX, plot.unitsPerPixelY);
    frame.ArrangeWindows();
    m_document.UpdateAllViews(Hint::Overlay);
    engine.ShowTool();
}

void CLaserView::PrintPicture() {
    if (!CapturePicture())
        return;
    if (!Application::Instance().GetPrinter().Setup()) {
        m_picture.Kill();
        return;
    }
    // There may be no job. Finish is reached only after the page has both started and ended well,
    // and the pointer frees the job either way.
    const std::unique_ptr<PrintJob> job = StartPrintJob(Tr(TextId::Laser));
    if (job && job->StartPage()) {
        Canvas page{*job};
        m_picture.Draw(page, PrintedCaptureRect(m_picture.GetSize(), job->GetSize()));
        if (job->EndPage())
            job->Finish();
    }
    m_picture.Kill();
}

}  // namespace kep

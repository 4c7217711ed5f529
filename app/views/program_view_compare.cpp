// The comparison page: the program view shows a column of stored pictures in place of the
// program, and the operator picks, changes and compares them.
#include <fmt/format.h>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "app/document/document.h"
#include "app/document/files/image_database_file.h"
#include "app/document/imaging/image_capture_facet.h"
#include "app/frames/main_frame.h"
#include "app/frames/view_modes.h"
#include "app/imaging/image_process_dialogs.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/language/phrase.h"
#include "app/views/pane_hint.h"
#include "app/views/program_view.h"
#include "engine/core/damaged_file.h"
#include "engine/core/records/image_records.h"
#include "engine/engine.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "platform/files/installation.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

// Both the load in AddCompareCommands and the save in the destructor take the path from here, so
// what one run writes is what the next one reads.
std::filesystem::path CompareListFile() {
    return Installation::Current().SettingsFolder() / "compare.pst";
}

}  // namespace

CProgramView::~CProgramView() {
    // Nobody is told when the list cannot be kept.
    (void)m_compare.Save(CompareListFile());
}

bool CProgramView::OnComparisonPage() const {
    return m_document.Settings().system.page == Page::Comparison;
}

// Reads the kept list back, then registers the page's commands. Each entry holds the action, then
// a test for whether the command can be used, then a test for whether it shows as switched on.
// Opening stays possible with all kSlots taken while a single picture is shown, whereas inserting
// needs both a free slot and the multiple display.
void CProgramView::AddCompareCommands() {
    // The close saves the list over its file.
    KeepUnreadFileAside(CompareListFile(), m_compare.Load(CompareListFile()),
                        "it is not a whole list of comparison pictures",
                        "The comparison page starts empty.");
    // This counts pictures and says nothing of the selection, so the actions that work on the
    // selected picture check IsSelectionValid again themselves.
    const auto any = [this] { return m_compare.Count() > 0; };
    // The commands run long after this function has returned, so they hold copies of this lambda.
    // That works because it captures only the view.
    const auto repaint = [this] {
        m_compare.LayOut({0, 0, viewport()->width(), viewport()->height()});
        viewport()->update();
    };
    AddCommands({
        {CommandId::ShowSingleImage,
         [this, repaint] {
             m_compare.SetSingle(true);
             repaint();
         },
         {},
         [this] { return m_compare.IsSingle(); }},
        {CommandId::ShowMultipleImages,
         [this, repaint] {
             m_compare.SetSingle(false);
             repaint();
         },
         {},
         [this] { return !m_compare.IsSingle(); }},
        {CommandId::CompareOpen, [this] { OpenCompareImage(false); },
         [this] { return m_compare.Count() < CompareList::kSlots || m_compare.IsSingle(); }},
        {CommandId::CompareInsert, [this] { OpenCompareImage(true); },
         [this] { return m_compare.Count() < CompareList::kSlots && !m_compare.IsSingle(); }},
        {CommandId::CompareDelete,
         [this, repaint] {
             m_compare.Delete();
             repaint();
         },
         any},
        {CommandId::EditImageData, [this] { EditCompareData(); }, any},
        {CommandId::CompareFlip, [this] { ChangeCompareImage(&CLeadImage::Flip); }, any},
        {CommandId::CompareMirror, [this] { ChangeCompareImage(&CLeadImage::Reverse); }, any},
        {CommandId::CompareInvert, [this] { ChangeCompareImage(&CLeadImage::Invert); }, any},
        {CommandId::CompareRotate, [this] { RotateCompareImage(); }, any},
        {CommandId::CompareOverlay, [this] { OverlayCompareImage(); },
         [this] { return MayCompare(false); },
         [this] { return m_document.GetImageMode() == ImageMode::OverlayImage; }},
        {CommandId::CompareSubtract, [this] { SubtractCompareImage(); },
         [this] { return MayCompare(false); },
         [this] { return m_document.GetImageMode() == ImageMode::Subtract; }},
        {CommandId::CompareBlink, [this] { BlinkCompareImage(); },
         [this] { return MayCompare(true); },
         [this] { return m_document.GetImageMode() == ImageMode::Blink; }},
    });
}

// Repaints only when the list reports that it took the file.
void CProgramView::TakeCompareImage() {
    if (m_compare.Take(m_document.GetImageFile()))
        viewport()->update();
}

// Cancelling the file dialog leaves the list as it was. No layout is needed here, as
// PaintCompareList lays the slots out again before it draws.
void CProgramView::OpenCompareImage(bool insert) {
    const auto chosen = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Open,
        .filter = kImageFilter,
        .name = "*.jpg",
    });
    if (!chosen)
        return;
    if (insert)
        m_compare.Insert(*chosen);
    else
        m_compare.Open(*chosen);
    viewport()->update();
}

// The change is passed as a member function pointer, so flip, mirror and invert share one
// selection check and one repaint. Its result is dropped, and the view is repainted either way.
void CProgramView::ChangeCompareImage(bool (CLeadImage::*change)()) {
    if (!m_compare.IsSelectionValid())
        return;
    (m_compare.Slot(m_compare.Selected()).image.*change)();
    viewport()->update();
}

void CProgramView::RotateCompareImage() {
    if (!m_compare.IsSelectionValid())
        return;
    DlgAngle dialog{DlgAngle::kRotate};
    if (!dialog.DoModal())
        return;
    // The angle goes over in hundredths of a degree: 12.34 degrees becomes 1234. Rounding matters
    // because a product such as 0.29 * 100 falls just short of 29 in floating point, and a plain
    // cast would make it 28.
    m_compare.Slot(m_compare.Selected())
        .image.Rotate(static_cast<int>(std::lround(dialog.m_degrees * 100)), dialog.m_grow);
    viewport()->update();
}

void CProgramView::EditCompareData() {
    if (m_compare.IsSelectionValid())
        EditImageRecord(m_document.GetImageDatabase(), m_compare.Slot(m_compare.Selected()).image);
}

// There are two ways to yes. A comparison may start when the engine is idle and not offline and no
// image mode is active. Failing that, a running one may be ended, and only then does
// `whileMaximised` count: overlay and subtract pass false, blink passes true.
bool CProgramView::MayCompare(bool whileMaximised) const {
    const CKEDoc& doc = m_document;
    if (doc.Engine().GetMode() == WorkMode::Idle && !doc.IsImageModeActive() &&
        !doc.Engine().IfOffline())
        return true;
    // This relies on the order of the ImageMode values: whatever stands at or after OverlayImage
    // counts as a comparison.
    return doc.GetImageMode() >= ImageMode::OverlayImage &&
           (whileMaximised || !doc.IsImageMaximized());
}

/// The selected picture becomes the comparison picture, and takes over from any other comparison.
/// False, and nothing changed, when no picture is selected.
bool CProgramView::TakeSelectedForComparison() {
    if (!m_compare.IsSelectionValid())
        return false;
    // Blinking stops before the comparison image is overwritten, so no blink runs while its
    // picture changes. Ending the earlier comparison comes last, and callers set their own mode
    // only after this function returns.
    m_document.SendViewMessage(&ImageViewRole::StopBlink);
    m_document.GetComparisonImage().Copy(m_compare.Slot(m_compare.Selected()).image);
    m_document.EndImageComparison();
    return true;
}

// Works as a switch: when the overlay is already on, the call ends it and needs no selected
// picture.
void CProgramView::OverlayCompareImage() {
    if (m_document.GetImageMode() == ImageMode::OverlayImage)
        return m_document.EndOverlayMode();
    if (TakeSelectedForComparison())
        m_document.StartOverlayMode(ImageMode::OverlayImage);
}

void CProgramView::SubtractCompareImage() {
    if (m_document.GetImageMode() == ImageMode::Subtract)
        return m_document.EndOverlayMode();
    // The order of the two conditions counts: the reference is captured only once the selected
    // picture is in place, and the mode starts only if that capture succeeds. The earlier
    // comparison has ended by then in either case.
    if (TakeSelectedForComparison() && m_document.CaptureReferenceImage())
        m_document.StartOverlayMode(ImageMode::Subtract);
}

void CProgramView::BlinkCompareImage() {
    CMainFrame& frame = m_document.MainFrame();
    if (m_document.GetImageMode() == ImageMode::Blink)
        return m_document.EndImageComparison();
    // Checked before the dialog, so that nobody is asked for a time when there is nothing to
    // blink.
    if (!m_compare.IsSelectionValid())
        return;
    CInputDlg dialog{TextId::EnterBlinkTime, InputMode::Number};
    dialog.m_text = fmt::format("{:5.2f}", m_document.GetBlinkInterval());
    // On cancel the interval and the mode stay as they were, and the views are only told to
    // refresh their overlay.
    if (!dialog.DoModal()) {
        m_document.UpdateAllViews(Hint::Overlay);
        return;
    }
    constexpr double kShortestBlink = 0.03;
    // Shorter entries are raised to the limit: 0.01 becomes 0.03, as do zero and negative numbers,
    // while 0.50 is kept.
    m_document.SetBlinkInterval(std::max(ToDouble(dialog.m_text), kShortestBlink));
    TakeSelectedForComparison();
    // Set after TakeSelectedForComparison, which ends whatever comparison ran before; the other
    // way round, that call would come down on the new mode. StartBlink goes out last, when
    // picture, interval and mode are all in place.
    m_document.SetImageMode(ImageMode::Blink);
    frame.ShowPixelDialog(false, -1, -1);
    frame.ShowOffsetDialog(true);
    m_document.SendViewMessage(&ImageViewRole::StartBlink);
}

void CProgramView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    m_compare.LayOut({0, 0, viewport()->width(), viewport()->height()});
}

// Draws the page on an off-screen surface and copies it to the viewport in one piece. Call it only
// while a paint event is being handled, since Qt does not let a widget be painted at other times.
void CProgramView::PaintCompareList() {
    const Size size{viewport()->width(), viewport()->height()};
    // Laid out on each paint, because opening or taking a picture only asks for a repaint.
    m_compare.LayOut({0, 0, size.width, size.height});
    Surface surface{size, kWhite};
    Canvas canvas{surface};
    if (m_compare.Count() == 0)
        DrawHint(canvas, Tr(TextId::NoCompareImages));
    for (int i = 0; i < m_compare.LaidOut(); ++i) {
        const CompareSlot& slot = m_compare.Slot(i);
        slot.image.Draw(canvas, slot.rect);
    }
    // In the single display the picture's database record, if its path is found, is listed below
    // it. The count is checked first because slot 0 is read.
    if (m_compare.IsSingle() && m_compare.Count() > 0) {
        CDataBaseI& database = m_document.GetImageDatabase();
        int index = 0;
        const CDataI* record =
            database.SearchPathA(m_compare.Slot(0).path, index) ? database.GetData(index) : nullptr;
        if (record) {
            const Size letter = canvas.TextExtent("x");
            // The text starts two letter heights under the picture: with a bottom edge at 300 and
            // letters 16 high, the first row is at 332. Titles begin 2 letter widths in and values
            // 15.
            int y = m_compare.Slot(0).rect.bottom + 2 * letter.height;
            canvas.SetTextColor(kBlack);
            for (int i = 0; i < record->GetSize(); ++i) {
                // Empty entries are skipped before `y` moves on, so they leave no gap.
                if (record->GetData(i).empty())
                    continue;
                canvas.Text({2 * letter.width, y}, record->GetTitle(i));
                canvas.Text({15 * letter.width, y}, record->GetData(i));
                y += letter.height;
            }
        }
    }
    QPainter painter{viewport()};
    surface.Read([&painter](const PictureView& pixels) { painter.drawImage(0, 0, ToQt(pixels)); });
}

}  // namespace kep

/*
 * The constructor creates the bars once, from what the machine model has, and from then on they
 * are only shown or hidden. Refresh asks ShownImageFrameBars which of them the current page and
 * settings call for and applies the answer. A bar the model lacks stays a null pointer, which
 * Refresh skips.
 */
#include "app/imageview/image_frame.h"

#include <QMoveEvent>

#include "app/document/document.h"
#include "app/frames/menus/command_bar.h"
#include "app/frames/panes/drawing_frame.h"
#include "app/imageview/image_view.h"
#include "app/shell/system_settings.h"

namespace kep {
namespace {

MenuEntries ImageToolEntries() {
    using enum CommandId;
    // clang-format off
    return {
        FindTool, TestTool, QuickPick, Separator(),
        CrosshairTool, LineTool, EdgeTool, CircleTool, ArcTool, LinewidthTool, SlotTool,
        EllipseTool, AreaTool, FocusTool,
    };
    // clang-format on
}

}  // namespace

ImageFrameBars ImageFrameBarsOf(const CSystemSettings& settings) {
    const MachineModel machine = settings.Machine();
    return {.tools = machine.HasImageToolBar(), .drawing = machine.HasImageDrawingBar()};
}

// With two pictures side by side, the measuring page leaves the bars out.
ImageFrameBars ShownImageFrameBars(const CSystemSettings& settings) {
    const ImageFrameBars has = ImageFrameBarsOf(settings);
    const Page page = settings.system.page;
    const bool twoPictures = settings.doubleImage;
    ImageFrameBars shown;
    shown.drawing =
        has.drawing && settings.system.drawingBar && !(twoPictures && page == Page::Measure);
    if (!has.tools)
        return shown;
    // With two pictures the page alone decides; the operation mode and the screen class count only
    // with a single picture.
    if (twoPictures) {
        shown.tools = page != Page::Measure;
    } else if (page == Page::Measure || page == Page::Result || page == Page::Program) {
        shown.tools = settings.general.mode != OperationMode::Minimal;
    } else if (page == Page::Laser) {
        shown.tools = settings.general.screenRes >= ScreenClass::Standard1280;
    }
    // With one picture, a page not named above leaves the tools at their initial false.
    return shown;
}

CImageFrame::CImageFrame(CKEDoc& document, Pane pane) : CChildFrame{document, pane} {
    const ImageFrameBars bars = ImageFrameBarsOf(document.Settings());
    if (bars.tools)
        m_toolBar = AddToolBar(ImageToolEntries(), Qt::LeftEdge);
    if (bars.drawing)
        m_drawingBar = AddToolBar(DrawingBarEntries(), Qt::BottomEdge);
    // Must follow the creation of the bars, since it sets the visibility of those that exist.
    Refresh();
}

void CImageFrame::Refresh() {
    const ImageFrameBars shown = ShownImageFrameBars(Document().Settings());
    if (m_toolBar)
        m_toolBar->setVisible(shown.tools);
    if (m_drawingBar)
        m_drawingBar->setVisible(shown.drawing);
}

void CImageFrame::moveEvent(QMoveEvent* event) {
    CChildFrame::moveEvent(event);
    // The cast gives null when the pane holds no CImageView, and the move then ends with the base
    // class.
    if (auto* view = dynamic_cast<CImageView*>(GetView()))
        view->OnRefreshLayout();
}

}  // namespace kep

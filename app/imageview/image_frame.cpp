#include "app/imageview/image_frame.h"

#include <QMoveEvent>
#include <algorithm>

#include "app/document/document.h"
#include "app/frames/menus/command_bar.h"
#include "app/frames/panes/drawing_frame.h"
#include "app/imageview/image_view.h"
#include "app/shell/system_settings.h"

namespace kep {
namespace {

constexpr int kDrawingSystems[] = {7, 9, 12, 17, 18};
constexpr int kToolSystems[] = {9, 12, 17};
/// These have the tool bar only outside the compact models.
constexpr int kLaterToolSystems[] = {7, 18};

bool IsOneOf(int value, std::span<const int> values) {
    return std::ranges::find(values, value) != values.end();
}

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
    const int system = settings.typeCode;
    const bool laterTools = IsOneOf(system, kLaterToolSystems) && !settings.Machine().IsCompact();
    return {.tools = IsOneOf(system, kToolSystems) || laterTools,
            .drawing = IsOneOf(system, kDrawingSystems)};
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
    if (twoPictures) {
        shown.tools = page != Page::Measure;
    } else if (page == Page::Measure || page == Page::Result || page == Page::Program) {
        shown.tools = settings.general.mode != OperationMode::Minimal;
    } else if (page == Page::Laser) {
        shown.tools = settings.general.screenRes >= ScreenClass::Standard1280;
    }
    return shown;
}

CImageFrame::CImageFrame(CKEDoc& document, Pane pane) : CChildFrame{document, pane} {
    const ImageFrameBars bars = ImageFrameBarsOf(document.Settings());
    if (bars.tools)
        m_toolBar = AddToolBar(ImageToolEntries(), Qt::LeftEdge);
    if (bars.drawing)
        m_drawingBar = AddToolBar(DrawingBarEntries(), Qt::BottomEdge);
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
    if (auto* view = dynamic_cast<CImageView*>(GetView()))
        view->OnRefreshLayout();
}

}  // namespace kep

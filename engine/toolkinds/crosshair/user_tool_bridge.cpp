// The crosshair's last style, which hands measuring, drawing and handles to the image tool of the
// user extension library.

#include <algorithm>

#include "devbase/vision/vision.h"
#include "engine/toolkinds/crosshair/crosshair_tool.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/outline/user_placement.h"
#include "platform/drawing/picture.h"
#include "userext/user_tool.h"

namespace kep {
namespace {

constexpr int kDeepestPixel = 24;

/// Cameras deliver the bottom row first, and user tools read the top row first.
void ReverseRows(Picture& picture) {
    for (int y = 0; y < picture.Height() / 2; ++y)
        std::ranges::swap_ranges(picture.Row(y), picture.Row(picture.Height() - 1 - y));
}

}  // namespace

bool CCrosshairTool::ProcessUserTool() {
    Picture frame{Camera().GetImageSize(), std::min(Camera().GetBits(), kDeepestPixel)};
    Camera().Snap();
    if (!Camera().FillBitmap(frame.Bytes(), Rect::Of(frame.GetSize()), frame.Bits()))
        return false;
    ReverseRows(frame);

    // A tool that has not been drawn here, being hidden, would still go by its last place.
    USERTOOL_STRUCT place = UserPlacementOf(m_Tool);
    UserToolInit(kUserTool, place);
    UserToolImage(frame.Bytes().data(), frame.Width(), frame.Height(), frame.Bits());
    if (!UserToolProcess(kUserTool, place))
        return false;

    TakeUserPlacement(m_Tool, place);
    m_Tool.SetCenter(ToEdge({place.x1, place.y1}));
    Show();
    return true;
}

void CCrosshairTool::DrawUserToolHandles(ToolPainter& painter) {
    if (m_Outline.GetShape() != OutlineShape::User) {
        m_Outline.ClearMoveTypes();
        for (int handle = 0; handle < UserToolMoveCount(kUserTool); ++handle)
            m_Outline.AddMoveType(HandleType{UserToolMoveType(kUserTool, handle)});
        m_Outline.SetShape(OutlineShape::User);
    }

    UserToolInit(kUserTool, UserPlacementOf(m_Tool));
    for (int handle = 0; handle < UserToolMoveCount(kUserTool); ++handle) {
        Point position;
        UserToolMovePos(kUserTool, handle, position.x, position.y);
        m_Outline.SetHandlePos(handle, position);
    }
    painter.DrawHandles();
}

/// The figure stands on the last result.
void CCrosshairTool::DrawUserTool(ToolPainter& painter) {
    USERTOOL_STRUCT element = UserPlacementOf(m_Tool);
    element.x = m_Tool.m_dCenterX;
    element.y = m_Tool.m_dCenterY;
    UserToolInit(kUserTool, element);

    for (int index = 0; index < UserToolDrawCount(kUserTool); ++index) {
        UserToolDraw(kUserTool, index, element);
        if (element.type == kUserToolLine)
            painter.DrawLine(painter.ToDisplay(Point{element.x1, element.y1}),
                             painter.ToDisplay(Point{element.x2, element.y2}));
    }
}

}  // namespace kep

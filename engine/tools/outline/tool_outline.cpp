/*
 * Keeps the handles of one tool's outline and turns pointer positions into changes of the tool's
 * record. SetShape fixes the list of handles and their types, then Update, or SetHandlePos for the
 * user shape, gives them their places. HitTest stores the index of the handle it finds, and
 * GetActiveMoveType and MoveSize work from that index afterwards. Hit testing and DrawHandles
 * share OnDisplay, so a grip is caught where it is drawn.
 */
#include "engine/tools/outline/tool_outline.h"

#include "devbase/vision/vision.h"
#include "engine/core/lists/indexing.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/tool_display.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/view_window.h"

namespace kep {
namespace {

// Both in display pixels.
constexpr int kGripRadius = 3;
// Larger than the drawn radius, so a grip can also be caught slightly beside its dot.
constexpr int kGripReach = 5;
constexpr Color kGripColor = kRed;

}  // namespace

bool CToolOutline::IsShown() const {
    return m_enabled && m_engine.GetToolDisplay().showHandles;
}

// At a scale of 2, image point (10, 20) comes out as (20, 40). The view's offset and scrolling are
// left out, so a pointer given to HitTest must be free of them too.
Point CToolOutline::OnDisplay(const CToolHandle& handle) const {
    return TruncateToPixel(m_engine.GetImageScale() * ToEdge(handle.position));
}

void CToolOutline::SetShape(OutlineShape shape) {
    m_shape = shape;
    // For the user shape, Enable has to come before this call, since Update does not build that
    // list later.
    if (!m_enabled)
        return;
    // An empty record and a ratio of 1.0 are enough here, because only the number and types of the
    // handles count until they are placed.
    m_handles = HandlesOf(shape, CTool{}, 1.0);
    if (shape == OutlineShape::User) {
        for (const HandleType type : m_userTypes)
            m_handles.push_back({{}, type});
    }
}

void CToolOutline::Update(const CTool& tool) {
    if (IsShown() && m_shape != OutlineShape::User)
        m_handles = HandlesOf(m_shape, tool, m_engine.GetRatio());
}

void CToolOutline::SetHandlePos(int index, Point position) {
    if (CToolHandle* handle = ElementAt(m_handles, index); handle && IsShown())
        handle->position = position;
}

std::optional<int> CToolOutline::HitTest(Point pointer) {
    if (!IsShown())
        return std::nullopt;
    // Where grips overlap, the lower index wins. A miss leaves the previous active handle as it
    // was.
    for (int index = 0; index < CountOf(m_handles); ++index) {
        if (Rect::Around(OnDisplay(m_handles[index]), kGripReach, kGripReach).Contains(pointer))
            return m_active = index;
    }
    return std::nullopt;
}

std::optional<HandleType> CToolOutline::GetActiveMoveType() const {
    // The index starts at -1 and can outlast a longer list, hence the lookup that may give null.
    const CToolHandle* handle = ElementAt(m_handles, m_active);
    return handle ? std::optional{handle->moveType} : std::nullopt;
}

void CToolOutline::MoveSize(CTool& tool, Point to) const {
    if (const CToolHandle* handle = ElementAt(m_handles, m_active))
        ApplyDrag(m_shape, {m_active, *handle, to}, tool);
}

void CToolOutline::ShowHandles(CVision& camera) const {
    if (!IsShown())
        return;
    for (const CToolHandle& handle : m_handles)
        camera.DrawHandle(handle.position);
}

void CToolOutline::DrawHandles(ViewWindow* window) const {
    if (!IsShown() || !window)
        return;
    if (m_engine.IfDirectTool() ||
        m_engine.ToolCamera().GetAdjustment(CameraAdjustment::DrawsHandles) > 0) {
        for (const CToolHandle& handle : m_handles)
            m_engine.ToolDrawDot(OnDisplay(handle).x, OnDisplay(handle).y);
        return;
    }

    Canvas canvas{window->Client()};
    // With an offset of 40 and a scroll position of 15, the origin lies at 25, and OnDisplay's
    // points can be drawn unchanged.
    canvas.SetOrigin(m_engine.GetToolDisplay().offset - window->ScrollPosition());
    canvas.SetPen(Pen{kGripColor});
    canvas.SetBrush(Brush{kGripColor});
    for (const CToolHandle& handle : m_handles)
        canvas.Ellipse(Rect::Around(OnDisplay(handle), kGripRadius, kGripRadius));
}

}  // namespace kep

// The mouse over the drawing: moving, sizing, turning and stretching the active image tool, which
// the engine draws over the view, and the double click that adds a tool or teaches.
#include <GL/gl.h>

#include <QCursor>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "app/cad/cad_view.h"
#include "app/cad/tool_display_scope.h"
#include "app/document/document.h"
#include "app/imageview/tool_following.h"
#include "app/imageview/tool_turning.h"
#include "app/ui/commands/icons.h"
#include "engine/core/item_bits.h"
#include "engine/core/modes.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "engine/tools/base/tool_parameters.h"
#include "engine/tools/finders/tool_types.h"
#include "engine/tools/outline/outline_shapes.h"

namespace kep {
namespace {

/// The other views hear of a dragged tool at most this often.
constexpr auto kRefreshInterval = std::chrono::milliseconds{200};
constexpr QPoint kCursorCentre{16, 16};

Point At(const QMouseEvent& event) {
    const QPoint p = event.position().toPoint();
    return {p.x(), p.y()};
}

QCursor OwnCursor(std::string_view name) {
    return LoadCursor(name, kCursorCentre);
}

/// The corner and side handles; none for the others, which leave the cursor as it is.
std::optional<QCursor> SizingCursor(std::optional<HandleType> moveType) {
    if (!moveType)
        return std::nullopt;
    switch (*moveType) {
    case HandleType::Right:
    case HandleType::Left: return QCursor{Qt::SizeHorCursor};
    case HandleType::Bottom:
    case HandleType::Top: return QCursor{Qt::SizeVerCursor};
    case HandleType::BottomRight:
    case HandleType::TopLeft: return QCursor{Qt::SizeFDiagCursor};
    case HandleType::BottomLeft:
    case HandleType::TopRight: return QCursor{Qt::SizeBDiagCursor};
    default: return std::nullopt;
    }
}

/// The step being taught picks points or image tools, which a double click adds.
bool TeachesPointsOrTools(const CEngine& engine) {
    // An empty mask array gives false, and one matching entry is enough.
    for (int i = 0; i < engine.GetMaskArraySize(); ++i) {
        const std::optional<KindBit> kind = engine.GetTeachMask(i);
        if (kind == KindBit::Point || kind == KindBit::ImageTool)
            return true;
    }
    return false;
}

}  // namespace

void CCADView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        LeftButtonDown(At(*event));
    else if (event->button() == Qt::RightButton)
        RightButtonDown(At(*event));
}

void CCADView::mouseMoveEvent(QMouseEvent* event) {
    const Point at = At(*event);
    // Both the noted press and the button's present state must hold, so a move after a release
    // that never arrived does not go on dragging the tool.
    if (m_leftDown && (event->buttons() & Qt::LeftButton))
        DragTo(at);
    else
        SetToolCursor(at);
}

void CCADView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        LeftButtonUp();
}

void CCADView::enterEvent(QEnterEvent* event) {
    SetModeCursor();
    CGLView::enterEvent(event);
}

void CCADView::LeftButtonDown(Point at) {
    // Two starting points are kept: turning, stretching and sizing measure from the view point,
    // moving from the image pixel.
    m_downPoint = at;
    m_lastImage = OnImage(at);
    m_leftDown = true;
    // In a graphics mode the press is noted but grabs nothing. The drag flags are still false from
    // the last release, so DragTo changes no tool.
    if (m_document.GetDrawMode() != DrawMode::None)
        return;
    m_refreshTime = Clock::now();
    CEngine& engine = m_document.Engine();
    // The hit tests take view points, so the engine must have its tools at this view's scale while
    // it answers.
    const ToolDisplayScope shown = ShownHere();
    m_rotateDrag = engine.IfPtInToolRotateRect(at);
    m_stretchDrag = engine.IfPtInToolStretchRect(at);
    m_moveDrag = engine.IfToolMove(at);
    m_sizeDrag = engine.IfToolSize(at);
    if (m_rotateDrag) {
        // The direction at the press is kept because TurnTo adds the whole turn since then, not
        // the last step.
        m_referenceAngle = engine.GetToolDirection();
    } else if (m_stretchDrag) {
        // A stretch needs two values: the start, which stays fixed, and the span to which the
        // pointer's turn is added. Angles of 1 and 3 give a base of 1 and a reference of 2.
        const ToolAngles angles = engine.GetToolAngle();
        m_baseAngle = angles.start;
        m_referenceAngle = angles.end - angles.start;
    }
    SetToolCursor(at);
}

void CCADView::RightButtonDown(Point at) {
    m_downPoint = at;
    m_refreshTime = Clock::now();
    const CEngine& engine = m_document.Engine();
    // A crosshair without an edge type counts as no tool.
    const bool hasTool = engine.GetToolID() != ToolType::Crosshair || engine.GetToolEdgeType() > 0;
    if (!m_leftDown && hasTool)
        setCursor(Qt::SizeAllCursor);
}

void CCADView::DragTo(Point at) {
    update();
    CEngine& engine = m_document.Engine();
    {
        // Only one grab acts, in this order, whatever the others hold.
        const ToolDisplayScope shown = ShownHere();
        if (m_rotateDrag) {
            TurnTo(at);
        } else if (m_stretchDrag) {
            StretchTo(at);
        } else if (m_sizeDrag) {
            engine.SizeToolScaled(at);
            // Sizing goes step by step, so the point moves along. Turning and stretching leave it
            // at the press, since they use the total turn.
            m_downPoint = at;
        } else if (m_moveDrag) {
            MoveTo(at);
        }
    }
    // The scope above has closed, so this showing does not use the view's tool scale. The time is
    // taken again afterwards, so the interval does not include the showing itself.
    if (Clock::now() - m_refreshTime > kRefreshInterval) {
        engine.ShowTool();
        m_refreshTime = Clock::now();
        m_document.UpdateAllViews(Hint::Overlay, {}, this);
    }
}

// The pixel that was grabbed stays under the pointer, whatever the scale.
void CCADView::MoveTo(Point at) {
    // The returned image pixel is where the next move starts.
    m_lastImage = FollowPointer(m_document.Engine(), m_lastImage, OnImage(at));
}

void CCADView::TurnTo(Point at) {
    CEngine& engine = m_document.Engine();
    // The tool's position is in image pixels and the pointer's in view pixels, so the centre is
    // converted before angles are compared.
    const Point centre = OnView(engine.GetToolPos());
    // A tool at direction 1 when pressed, with the pointer turned by 0.5 around its centre since,
    // goes to 1.5.
    engine.RotateTool(WrappedDirection(TurnedBetween(centre, m_downPoint, at) + m_referenceAngle));
}

// The first arm stays; the span follows the pointer around the point opposite the arms' middle.
void CCADView::StretchTo(Point at) {
    CEngine& engine = m_document.Engine();
    const Point tool = engine.GetToolPos();
    const ToolAngles angles = engine.GetToolAngle();
    const double middle = (angles.start + angles.end) / 2 * kEighthTurn;
    const int arm = engine.GetToolSize().y;
    // The signs are those of the direction opposite the middle, with Y growing downwards in the
    // image.
    const Point pivot = OnView({tool.x - static_cast<int>(arm * std::cos(middle)),
                                tool.y + static_cast<int>(arm * std::sin(middle))});
    const double span = WrappedDirection(TurnedBetween(pivot, m_downPoint, at) + m_referenceAngle);
    // StretchTool takes the end angle, not the span. With a base of 1, a reference of 2 and a turn
    // of 0.5, the span is 2.5 and the end 3.5. The lower limit keeps the arms from closing or
    // crossing.
    engine.StretchTool(std::max(span, kLeastStretch) + m_baseAngle);
}

void CCADView::LeftButtonUp() {
    m_dragPicture = {};
    // Must be read before the next line clears the flags, or the closing refresh would never run.
    const bool dragged = m_rotateDrag || m_stretchDrag || m_sizeDrag || m_moveDrag;
    m_leftDown = m_rotateDrag = m_stretchDrag = m_sizeDrag = m_moveDrag = false;
    update();
    unsetCursor();
    // What the last moments of the drag did reaches the panels and the picture too.
    if (dragged) {
        m_document.Engine().ShowTool();
        m_document.UpdateAllViews(Hint::Overlay, {}, this);
    }
}

void CCADView::SetToolCursor(Point at) {
    const auto set = [this](const std::optional<QCursor>& cursor) {
        if (cursor)
            setCursor(*cursor);
    };
    if (m_leftDown) {
        // During a drag the cursor follows the flags set at the press, not what lies under the
        // pointer now, so it does not flicker as the pointer leaves a handle.
        if (m_rotateDrag)
            set(OwnCursor("cursor_rotate"));
        else if (m_stretchDrag)
            set(OwnCursor("cursor_stretch"));
        else if (m_sizeDrag)
            set(SizingCursor(m_moveType));
        else if (m_moveDrag)
            set(OwnCursor("cursor_move"));
        else
            unsetCursor();
        return;
    }
    CEngine& engine = m_document.Engine();
    const ToolDisplayScope shown = ShownHere();
    // The order is that of DragTo, so the cursor announces the grab that would act where several
    // overlap.
    if (engine.IfPtInToolRotateRect(at)) {
        set(OwnCursor("cursor_rotate"));
    } else if (engine.IfPtInToolStretchRect(at)) {
        set(OwnCursor("cursor_stretch"));
    } else if (engine.IfToolSize(at)) {
        // Remembered for the drag, during which the handle is not asked for again.
        m_moveType = engine.GetToolMoveType();
        set(SizingCursor(m_moveType));
    } else if (engine.IfToolMove(at)) {
        set(OwnCursor("cursor_move"));
    } else {
        unsetCursor();
    }
}

void CCADView::SetModeCursor() {
    // A drag that leaves the view and comes back keeps its own cursor.
    if (m_leftDown)
        return;
    if (m_document.IsZoomDragging())
        setCursor(OwnCursor("cursor_zoom"));
    else if (m_document.IsZoomWindow())
        setCursor(OwnCursor("cursor_zoom_window"));
    else if (m_document.IsPanMode())
        setCursor(OwnCursor("cursor_move"));
    else if (m_document.IsRotateMode())
        setCursor(OwnCursor("cursor_rotate"));
    else
        unsetCursor();
}

void CCADView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends the second press of a double click here and not to mousePressEvent, so it starts no
    // drag.
    if (event->button() != Qt::LeftButton || IsOverlay())
        return;
    CEngine& engine = m_document.Engine();
    if (engine.IfToolWizard() || engine.GetMode() == WorkMode::ToolWizard) {
        engine.AddToolWizard();
        engine.ShowTool();
        m_document.UpdateAllViews(Hint::Overlay);
    } else if (engine.GetMode() == WorkMode::Teach) {
        // When the step takes neither points nor tools, the double click does nothing.
        if (!TeachesPointsOrTools(engine))
            return;
        (void)engine.Edit(StepKind::Tool, 1);
        m_document.UpdateAllViews(Hint::Overlay);
    } else {
        m_document.TeachActiveFeature();
    }
}

// Runs inside paintGL, after the figures and before the tools, while the framebuffer holds the
// drawing alone. The rows stay bottom first, and the size is the whole client area.
void CCADView::KeepDragPicture() {
    m_dragPicture = QImage{width(), height(), QImage::Format_RGBA8888};
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, m_dragPicture.bits());
}

}  // namespace kep

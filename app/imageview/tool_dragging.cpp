// Moving, sizing, turning and stretching the active tool with the mouse. The engine owns the
// tool's handles and hit areas; the view only asks which one lies under the pointer and hands on
// each change.

#include <QCursor>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/imageview/image_view.h"
#include "app/imageview/tool_following.h"
#include "app/imageview/tool_turning.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/commands/icons.h"
#include "devbase/util/numeric.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/base/tool_parameters.h"
#include "engine/tools/finders/tool_types.h"
#include "engine/tools/outline/outline_shapes.h"
#include "platform/text/numbers.h"
#include "support/annotation/draw_text.h"

namespace kep {
namespace {

constexpr double kWheelStep = 1.0 / 45;       // one degree
constexpr double kFineWheelStep = 1.0 / 450;  // with the button held
/// A wheel notch turns the drawing over the picture by this, in radians.
constexpr double kCadTurnStep = 0.0222222;
constexpr double kCadTurnLimit = std::numbers::pi / 4;

/// The drawings of share/icons, made once.
enum class OwnCursorKind { Move, Rotate, Stretch, Ball, Pick, Draw };

QCursor OwnCursor(OwnCursorKind kind) {
    static const std::array cursors{
        LoadCursor("cursor_move", {16, 16}),    LoadCursor("cursor_rotate", {16, 16}),
        LoadCursor("cursor_stretch", {16, 16}), LoadCursor("cursor_ball", {16, 16}),
        LoadCursor("cursor_pick", {16, 16}),    LoadCursor("cursor_draw", {5, 27}),
    };
    return cursors[static_cast<std::size_t>(kind)];
}

/// The handles of the corners and the sides size with the standard cursors; the arc handles turn.
QCursor SizingCursor(int handle) {
    switch (static_cast<HandleType>(handle)) {
    case HandleType::Right:
    case HandleType::Left:
    case HandleType::InnerRight:
    case HandleType::InnerLeft: return Qt::SizeHorCursor;
    case HandleType::Bottom:
    case HandleType::Top:
    case HandleType::InnerBottom:
    case HandleType::InnerTop: return Qt::SizeVerCursor;
    case HandleType::BottomRight:
    case HandleType::TopLeft: return Qt::SizeFDiagCursor;
    case HandleType::BottomLeft:
    case HandleType::TopRight: return Qt::SizeBDiagCursor;
    default: break;
    }
    constexpr int kLastTurnHandle = 20;
    if (handle >= static_cast<int>(HandleType::TurnAhead) && handle <= kLastTurnHandle)
        return OwnCursor(OwnCursorKind::Rotate);
    return Qt::ArrowCursor;
}

}  // namespace

Point CImageView::ToViewPoint(Point client) const {
    return client - m_layout.offset + GetViewOrigin();
}

void CImageView::OnMouseMove(Point client) {
    m_moved = true;
    const Point image = ToImagePoint(client);
    App().MainFrame().UpdatePixelReadout(image.x, image.y);
    CEngine& engine = App().Engine();
    if (IsQuickPickArmed(engine) || engine.IfToolWizard())
        return;
    if (!m_buttonDown) {
        UpdateCursor(client);
        return;
    }
    if (m_document.GetDrawMode() != DrawMode::None)
        return OnDrawDrag(image);
    if (m_document.IsEnlargeMode())
        return DragMagnifier(image);
    engine.ClearToolEdgePoints();
    if (PansCadOverlay())
        return PanStep(client);
    if (ShowsTemplate()) {
        const Point first = m_template.GetFirstHandle();
        const Point second = m_template.GetSecondHandle();
        m_template.WhileMove(ToViewPoint(client));
        if (m_template.GetFirstHandle() != first || m_template.GetSecondHandle() != second)
            Invalidate();
    }
    const bool grabbed = m_rotateGrab || m_stretchGrab || m_sizeGrab || m_moveGrab;
    // Only one grab acts, in this order, whatever the others hold.
    if (m_rotateGrab)
        RotateStep(client);
    else if (m_stretchGrab)
        StretchStep(client);
    else if (m_sizeGrab)
        engine.SizeToolScaled(ToViewPoint(client));
    else if (m_moveGrab)
        MoveStep(client);
    if (!grabbed)
        return;
    App().Camera().Start(CameraActivity::ToolDrawing);
    Invalidate();
    TellToolChanged();
}

void CImageView::OnMouseWheel(int delta) {
    if (m_document.GetImageMode() == ImageMode::CadOverlay && m_cadRotate)
        return TurnCadOverlay(delta);
    if (!m_document.IsToolEditAllowed() || !App().Engine().GetActiveTool())
        return;
    CEngine& engine = App().Engine();
    const double step = m_buttonDown ? kFineWheelStep : kWheelStep;
    engine.RotateTool(WrappedDirection(engine.GetToolDirection() + (delta > 0 ? step : -step)));
    Invalidate();
    TellToolChanged();
}

bool CImageView::PansCadOverlay() const {
    return m_cadPan && m_document.GetImageMode() == ImageMode::CadOverlay;
}

/// The drawing follows the pointer from where it stood at the press.
void CImageView::PanStep(Point client) {
    const Point by = client - m_layout.offset - m_pressed;
    CSystemSettings& settings = App().Settings();
    settings.display.cadOverlayOffsetX = m_cadPanStartX + by.x;
    settings.display.cadOverlayOffsetY = m_cadPanStartY + by.y;
    RedrawCadOverlay();
}

/// One notch a step, whatever the wheel's delta; upwards turns counter-clockwise.
void CImageView::TurnCadOverlay(int delta) {
    m_cadAngle = std::clamp(m_cadAngle + (delta > 0 ? kCadTurnStep : -kCadTurnStep), -kCadTurnLimit,
                            kCadTurnLimit);
    RedrawCadOverlay();
}

void CImageView::AddCadOverlayCommands() {
    // The cursor tells the mode at once, where the pointer stands.
    const auto showMode = [this] {
        const QPoint at = Client().mapFromGlobal(QCursor::pos());
        UpdateCursor({at.x(), at.y()});
    };
    AddCommands({
        {CommandId::CadPan,
         [this, showMode] {
             m_cadPan = !m_cadPan;
             if (m_cadPan)
                 m_cadRotate = false;
             showMode();
         },
         {},
         [this] { return m_cadPan; }},
        {CommandId::CadRotate,
         [this, showMode] {
             m_cadRotate = !m_cadRotate;
             if (m_cadRotate) {
                 m_cadPan = false;
                 m_cadAngle = 0;
                 RedrawCadOverlay();
             }
             showMode();
         },
         {},
         [this] { return m_cadRotate; }},
    });
}

// The pixel that was grabbed stays under the pointer, whatever the zoom.
void CImageView::MoveStep(Point client) {
    m_lastImage = FollowPointer(App().Engine(), m_lastImage, ToImagePoint(client));
}

// The centre is the tool's, zoomed; the pointer positions are view points.
void CImageView::RotateStep(Point current) {
    CEngine& engine = App().Engine();
    const Point tool = engine.GetToolPos();
    const Point centre{Truncate(tool.x * m_layout.zoom), Truncate(tool.y * m_layout.zoom)};
    const Point from = m_pressed + GetViewOrigin();
    engine.RotateTool(
        WrappedDirection(TurnedBetween(centre, from, ToViewPoint(current)) + m_startDirection));
}

// The first arm stays; the span follows the pointer around the point opposite the arms' middle.
void CImageView::StretchStep(Point current) {
    CEngine& engine = App().Engine();
    const Point tool = engine.GetToolPos();
    const ToolAngles angles = engine.GetToolAngle();
    const ToolSize size = engine.GetToolSize();
    const double middle = (angles.start + angles.end) / 2 * kEighthTurn;
    const double zoom = m_layout.zoom;
    const Point reference{Truncate((tool.x - Truncate(size.y * std::cos(middle))) * zoom),
                          Truncate((tool.y + Truncate(size.y * std::sin(middle))) * zoom)};
    const Point from = m_pressed + GetViewOrigin();
    const double span =
        WrappedDirection(TurnedBetween(reference, from, ToViewPoint(current)) + m_startDirection);
    engine.StretchTool(std::clamp(span, kLeastStretch, kFullTurn) + m_startAngle);
}

void CImageView::UpdateCursor(Point client) {
    Client().setCursor(CursorAt(client));
}

QCursor CImageView::CursorAt(Point client) {
    const CSystemSettings& settings = App().Settings();
    CEngine& engine = App().Engine();
    const bool overlay = m_document.GetImageMode() == ImageMode::CadOverlay;
    if (overlay && m_cadPan)
        return Qt::SizeAllCursor;
    if (ShowsTemplate()) {
        switch (m_template.IsOver(ToViewPoint(client))) {
        case CMeasTemplate::kFirstHandle:
        case CMeasTemplate::kSecondHandle: return Qt::SizeFDiagCursor;
        case CMeasTemplate::kWholeBox: return Qt::SizeAllCursor;
        default: break;
        }
    }
    if (settings.tool.hide)
        return overlay && m_cadRotate ? OwnCursor(OwnCursorKind::Rotate) : QCursor{Qt::ArrowCursor};
    if (engine.GetMode() == WorkMode::BallTool)
        return OwnCursor(OwnCursorKind::Ball);
    if (IsQuickPickArmed(engine) || engine.IfToolWizard())
        return settings.windows.viewPointType > 0 ? OwnCursor(OwnCursorKind::Pick)
                                                  : QCursor{Qt::CrossCursor};
    if (m_document.GetDrawMode() == DrawMode::Move) {
        const bool near =
            m_buttonDown
                ? m_movedAnnotation.has_value()
                : m_document.GetAnnotations().FindClosest(ToImagePoint(client)).has_value();
        return near ? QCursor{Qt::SizeAllCursor} : QCursor{Qt::ArrowCursor};
    }
    if (m_document.GetDrawMode() == DrawMode::Delete || m_document.GetDrawMode() == DrawMode::Edit)
        return Qt::ArrowCursor;
    if (m_document.GetDrawMode() != DrawMode::None)
        return OwnCursor(OwnCursorKind::Draw);
    const QCursor move =
        settings.IsEditionCode1() ? QCursor{Qt::ArrowCursor} : OwnCursor(OwnCursorKind::Move);
    if (m_document.IsEnlargeMode())
        return IsOverMagnifier(ToImagePoint(client)) ? OwnCursor(OwnCursorKind::Move)
                                                     : QCursor{Qt::ArrowCursor};
    if (m_buttonDown) {
        if (m_rotateGrab)
            return OwnCursor(OwnCursorKind::Rotate);
        if (m_stretchGrab)
            return OwnCursor(OwnCursorKind::Stretch);
        if (m_sizeGrab)
            return SizingCursor(m_moveType);
        return m_moveGrab ? move : QCursor{Qt::ArrowCursor};
    }
    const QCursor nothing =
        overlay && m_cadRotate ? OwnCursor(OwnCursorKind::Rotate) : QCursor{Qt::ArrowCursor};
    if (!engine.GetActiveTool())
        return nothing;
    const Point at = ToViewPoint(client);
    if (engine.IfPtInToolRotateRect(at))
        return OwnCursor(OwnCursorKind::Rotate);
    if (engine.IfPtInToolStretchRect(at))
        return OwnCursor(OwnCursorKind::Stretch);
    if (engine.IfToolSize(at)) {
        const auto handle = engine.GetToolMoveType();
        m_moveType = handle ? static_cast<int>(*handle) : -1;
        return SizingCursor(m_moveType);
    }
    return engine.IfToolMove(at) ? move : nothing;
}

void CImageView::TellToolChanged() {
    UpdateOtherViews(Hint::Overlay);
}

}  // namespace kep

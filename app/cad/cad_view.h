// The imported drawing at the camera's scale. Offline it stands on white in place of the picture,
// and its scroll bars move the simulated stage over it; laid over the camera picture it is drawn
// in the overlay colour, zoomed as the operator asks, and may follow the stage. In both it edits
// the active image tool with the mouse as the picture does, and takes the pictures asked of it.
#pragma once

#include <QImage>
#include <QTimer>
#include <chrono>
#include <optional>

#include "app/cad/cad_view_geometry.h"
#include "app/graphics/drawers/drawer_table.h"
#include "app/graphics/gl_view.h"
#include "engine/tools/outline/outline_shapes.h"
#include "platform/drawing/view_window.h"

class QScrollBar;

namespace kep {

class ToolDisplayScope;

class CCADView : public CGLView {
public:
    explicit CCADView(CKEDoc& document);
    ~CCADView() override;

    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;
    /// Applies at once.
    void SetZoom(double zoom);
    double Zoom() const { return m_zoom; }
    /// Nothing before the drawing has been placed.
    const std::optional<CadViewGeometry>& Geometry() const { return m_geometry; }
    bool IsLocked() const { return m_locked; }
    /// While locked, the drawing scrolls with the stage.
    void FollowStage();

    /// The client area as shown now, unstamped.
    QImage TakePicture();

protected:
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    using Clock = std::chrono::steady_clock;

    void LeftButtonDown(Point at);
    void RightButtonDown(Point at);
    void DragTo(Point at);
    void LeftButtonUp();
    void MoveTo(Point at);
    void TurnTo(Point at);
    void StretchTo(Point at);
    /// The cursor that says what a press at `at` would grab, or what the drag holds.
    void SetToolCursor(Point at);
    /// The cursor of the graphics mode the document is in, outside a drag.
    void SetModeCursor();
    void KeepDragPicture();
    /// The active tool over what the view shows.
    void DrawTools();
    /// The engine's tools placed on this view: off line one image pixel is one view pixel, and
    /// over the camera's picture they are scaled with it.
    ToolDisplayScope ShownHere();
    double ToolScale() const;
    /// Where a point of the image lies in the view.
    Point OnView(Point image) const;
    /// The image pixel that a point of the view shows, by the rule of the engine's hit areas.
    Point OnImage(Point view) const;

    bool IsActive() const;
    bool IsOverlay() const;
    /// Places the drawing, and with `keepScroll` leaves the scroll bars where they are.
    void BuildViewport(bool keepScroll);
    void ShowScrollBars(bool shown);
    void Scrolled();
    void ApplyProjection() const;
    void DrawCameraPicture();
    void DrawEntities();
    void ChooseColour();
    void ToggleLock();

    CDrawerTable m_drawers;
    std::optional<CadViewGeometry> m_geometry;
    QScrollBar* m_horizontal = nullptr;
    QScrollBar* m_vertical = nullptr;
    bool m_showHorizontal = false;
    bool m_showVertical = false;
    bool m_rebuild = true;
    std::size_t m_lastCount = 0;
    double m_zoom = 1;
    bool m_locked = false;
    std::array<double, 2> m_lockedAt{};
    std::array<int, 2> m_lockedScroll{};
    QTimer m_follow;

    // The tool being edited with the mouse. The engine's tool operations take client points.
    Point m_downPoint;
    Point m_lastImage;  ///< the image pixel under the pointer when the tool last followed it
    bool m_leftDown = false;
    bool m_rotateDrag = false;
    bool m_stretchDrag = false;
    bool m_moveDrag = false;
    bool m_sizeDrag = false;
    std::optional<HandleType> m_moveType;  ///< the sizing handle last hovered over
    double m_referenceAngle = 0;
    double m_baseAngle = 0;
    Clock::time_point m_refreshTime;
    /// The drawing rendered once while a tool is dragged off line; dropped whenever it changes.
    QImage m_dragPicture;
    /// What the view shows, lent to the camera for drawing the tools on it.
    ViewWindow m_toolWindow;
};

}  // namespace kep

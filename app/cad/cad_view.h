// The imported drawing at the camera's scale. Offline it stands on white in place of the picture,
// and its scroll bars move the simulated stage over it; laid over the camera picture it is drawn
// in the overlay colour, zoomed as the operator asks, and may follow the stage.
#pragma once

#include <QTimer>
#include <optional>

#include "app/cad/cad_view_geometry.h"
#include "app/graphics/drawers/drawer_table.h"
#include "app/graphics/gl_view.h"

class QScrollBar;

namespace kep {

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

protected:
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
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
};

}  // namespace kep

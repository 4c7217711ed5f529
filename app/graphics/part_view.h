// The part graphics: every program step drawn as geometry in the part's frame, fitted to the stage
// or to the program, with up to three small viewports at fixed angles beside the main one. A click
// on a step makes it the active line, and during a teach picks it as a source.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/document/view_roles.h"
#include "app/graphics/drawers/drawer_table.h"
#include "app/graphics/gl_view.h"
#include "platform/drawing/rect.h"

namespace kep {

struct CItem;
struct VIEWPORT_STRUCT;

/// How FitView places the drawing.
enum class FitMode { Reset = 0, ToFrame = 1, Keep = 2, Program = -1 };

class CKEView : public CGLView, public PartGraphicsRole {
public:
    explicit CKEView(CKEDoc& document);
    ~CKEView() override;

    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;
    void DeleteDrawers() override { m_drawers.DeleteAll(); }
    void RenderStillImage() override;

    /// The program line drawn at that window point (y from the bottom), or nothing.
    std::optional<int> PickLine(int x, int yFromBottom);
    int HoverLine() const { return m_hoverLine; }
    const Rect& ViewportRect(int n) const { return m_rects.at(static_cast<std::size_t>(n)); }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int SmallViewportCount() const;
    void LayOut(int width, int height);
    void SetupGraphViewport(int n);
    void FitView(FitMode mode);
    void FitSmallViewports();
    void DrawViewpoint(int n);
    void DrawScene();
    /// Every step, in the order of the program, with its line as the drawers' current line.
    template <class Visit>
    void ForEachItem(Visit visit);
    void DrawItem(CItem& item, int line);
    void DrawLinkedItems(const CItem& item);
    void RotateScene(const VIEWPORT_STRUCT& view) const;
    /// Orthographic over the larger span, widened on the longer side of the rectangle.
    void SetProjection(const VIEWPORT_STRUCT& view, const Rect& rect) const;
    void SetGlViewport(const Rect& rect) const;
    void ApplyColour(const GlColour& colour) const;

    void ClickItem(int line);
    void HoverAt(int x, int yFromBottom);
    void Pan(QPoint from, QPoint to);
    void ZoomToWindow(QPoint corner);

    CDrawerTable m_drawers;
    std::array<Rect, 4> m_rects{};
    std::vector<std::string> m_itemNames;  ///< of the lines, as last drawn, for picking
    bool m_refit = true;
    bool m_fittedToFrame = true;
    bool m_threeD = false;
    double m_aspect = 1;
    double m_mainWidth = 1;
    double m_mainHeight = 1;
    int m_hoverLine = -1;
    std::optional<int> m_pickedLine;
    QPoint m_lastMouse;
    QPoint m_zoomStart;
    bool m_leftDown = false;
    bool m_moved = false;
};

}  // namespace kep

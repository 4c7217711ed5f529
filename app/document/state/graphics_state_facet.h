// What the graphics views share: their viewports, the earlier views, and what the mouse does.
#pragma once

#include <array>

#include "app/document/document_facet.h"
#include "app/document/state/viewport.h"

namespace kep {

/// What the graphics views are to do when they next paint. They then set it back to Window.
enum class GraphZoom { Window = 0, In = 1, Out = 2, Dragged = 3, All = 4, View = 5 };

class GraphicsStateFacet : public DocumentFacet<GraphicsStateFacet> {
public:
    static constexpr int kSavedViews = 10;
    static constexpr int kNewestView = -1;

    /// 0 is the main viewport, 1 serves the small ones, and 2 is the drawers' own.
    VIEWPORT_STRUCT& GetGraphViewport(int n) { return m_graphViewports.at(n); }
    VIEWPORT_STRUCT& GetDrawerViewport2() { return GetGraphViewport(2); }
    VIEWPORT_STRUCT& GetCadViewport() { return m_cadViewport; }
    VIEWPORT_STRUCT& GetMeasViewport() { return m_measViewport; }

    /// Of the main viewport. Saving one more than the history holds drops the oldest.
    void SaveGraphView(int slot = kNewestView);
    void RestoreGraphView(int slot = kNewestView);
    bool HasSavedGraphView() const { return m_newestView >= 0; }
    void ClearGraphViews() { m_newestView = -1; }

    GraphZoom GetGraphZoomMode() const { return m_zoom; }
    void SetGraphZoomMode(GraphZoom zoom) { m_zoom = zoom; }
    /// Whether a zoom rectangle is armed, and whether it is being dragged.
    bool IsZoomWindow() const { return m_zoomWindow; }
    void SetZoomWindow(bool on) { m_zoomWindow = on; }
    bool IsZoomDragging() const { return m_zoomDragging; }
    void SetZoomDragging(bool on) { m_zoomDragging = on; }
    bool IsPanMode() const { return m_pan; }
    void SetPanMode(bool on) { m_pan = on; }
    bool IsRotateMode() const { return m_rotate; }
    void SetRotateMode(bool on) { m_rotate = on; }

    void ClearPartDrawers();

protected:
    void InitViewports();

private:
    std::array<VIEWPORT_STRUCT, 3> m_graphViewports{};
    VIEWPORT_STRUCT m_cadViewport{};
    VIEWPORT_STRUCT m_measViewport{};
    std::array<ViewportView, kSavedViews> m_savedViews{};
    int m_newestView = -1;
    GraphZoom m_zoom = GraphZoom::Window;
    bool m_zoomWindow = false;
    bool m_zoomDragging = false;
    bool m_pan = false;
    bool m_rotate = false;
};

}  // namespace kep

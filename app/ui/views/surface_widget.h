// A widget that shows a retained surface. Any thread draws on the surface; painting only copies.
#pragma once

#include <QWidget>
#include <atomic>

#include "app/ui/desktop/ui_thread.h"
#include "platform/drawing/view_window.h"

namespace kep {

class SurfaceWidget : public QWidget {
public:
    explicit SurfaceWidget(QWidget* parent = nullptr);

    /// What cameras and tools are lent. Its Invalidate leads to OnDraw, and its surface follows
    /// the widget's size.
    ViewWindow& Window() { return m_window; }
    /// Draws the content anew now if a redraw is due, as the next paint would.
    void DrawIfAsked();

protected:
    /// Draws the content from the start, just before the next paint after Invalidate or a resize.
    virtual void OnDraw(Surface& /*surface*/) {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Set as soon as a redraw is asked for, so that a paint which was already on its way, for a
    /// drawing made before the request, draws the content anew too.
    std::atomic<bool> m_stale = true;
    MergedPost m_show{[this] { update(); }};
    ViewWindow m_window;
};

}  // namespace kep

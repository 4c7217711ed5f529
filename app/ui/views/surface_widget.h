// A widget that shows a retained surface. Any thread draws on the surface; painting only copies.
#pragma once

#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <optional>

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
    /// While true, the content is drawn anew at most once a screen refresh: a redraw asked for
    /// sooner is left to the next refresh, since the screen would never show the one between.
    virtual bool PacesDraws() const { return false; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Whether a redraw that is due now waits for the next refresh; if so, a paint is asked then.
    bool DrawsLater();

    /// Set as soon as a redraw is asked for, so that a paint which was already on its way, for a
    /// drawing made before the request, draws the content anew too.
    std::atomic<bool> m_stale = true;
    MergedPost m_show{[this] { update(); }};
    bool m_resized = true;
    std::optional<std::chrono::steady_clock::time_point> m_lastDraw;
    QTimer m_nextRefresh;
    ViewWindow m_window;
};

}  // namespace kep

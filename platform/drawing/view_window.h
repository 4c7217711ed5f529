// A painted view as the libraries see it: a retained surface, a scroll position, and a way to ask
// for painting. The program's widget owns one and copies it to the screen; a test needs no widget.
// Any thread may use it.
#pragma once

#include "platform/drawing/surface.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace kep {

class ViewWindow {
public:
    /// Both are called on whichever thread asks, so they only post an event.
    struct Owner {
        std::function<void()> show;    ///< Call `Show` soon. Asked once until that has happened.
        std::function<void()> redraw;  ///< Draw the view's content again from the start.
    };

    explicit ViewWindow(Size size = {}, Owner owner = {});

    /// The visible area; its pixel (0, 0) shows the content at the scroll position.
    Surface& Client() { return m_client; }
    Rect ClientRect() const { return Rect::Of(m_client.GetSize()); }

    Point ScrollPosition() const { return m_scrollPosition; }
    void SetScrollPosition(Point position) { m_scrollPosition = position; }

    /// Has the owner draw the content again, which wipes out marks drawn over it.
    void Invalidate();
    /// Whether the content is to be drawn again before it is next shown, so that a mark drawn over
    /// it now would never be seen. Only a window with an owner to redraw it is ever so.
    bool IsRedrawAsked() const { return m_redrawAsked; }
    /// The owner calls this as it starts to draw the content again: marks from then on are shown.
    /// True if a redraw had been asked for.
    bool TakeRedraw() { return m_redrawAsked.exchange(false); }

    /// Leaves a drawing for the next `Show`, in place of any that is waiting; an empty one only
    /// withdraws. Video arrives this way, so that frames nobody sees are never painted.
    void Post(std::function<void(Surface&)> drawing);

    /// Does the waiting drawing, then lends the pixels to `copy`.
    void Show(const std::function<void(const PictureView&)>& copy);

private:
    std::function<void(Surface&)> TakePosted();
    bool HasPosted();
    void AskToShow();

    Owner m_owner;
    Surface m_client;
    std::atomic<Point> m_scrollPosition{};
    std::atomic<bool> m_showAsked = false;
    std::atomic<bool> m_redrawAsked = false;
    std::mutex m_postMutex;
    std::function<void(Surface&)> m_posted;
};

}  // namespace kep

/*
 * Gathers drawing from any thread on one surface and asks the owner to show it, once until Show
 * runs. Post leaves a drawing for Show to carry out. Invalidate asks the owner to draw the content
 * afresh.
 */
#include "platform/drawing/view_window.h"

#include <utility>

namespace kep {

ViewWindow::ViewWindow(Size size, Owner owner) : m_owner(std::move(owner)), m_client(size) {
    m_client.OnChange([this] { AskToShow(); });
}

void ViewWindow::Invalidate() {
    if (!m_owner.redraw)
        return;
    m_redrawAsked = true;
    m_client.ForgetFigure();
    m_owner.redraw();
}

void ViewWindow::Post(std::function<void(Surface&)> drawing) {
    const bool withdrawn = !drawing;
    {
        const std::scoped_lock lock{m_postMutex};
        m_posted = std::move(drawing);
    }
    if (!withdrawn)
        AskToShow();
}

void ViewWindow::Show(const std::function<void(const PictureView&)>& copy) {
    // What the waiting drawing changes is about to be shown, and needs no request of its own.
    m_showAsked = true;
    if (const auto drawing = TakePosted())
        drawing(m_client);
    // Lowered before the copy, so that drawing which comes too late for it asks again. A drawing
    // posted while the flag was up made no request, hence the check afterwards.
    m_showAsked = false;
    m_client.Read(copy);
    if (HasPosted())
        AskToShow();
}

std::function<void(Surface&)> ViewWindow::TakePosted() {
    const std::scoped_lock lock{m_postMutex};
    return std::exchange(m_posted, nullptr);
}

bool ViewWindow::HasPosted() {
    const std::scoped_lock lock{m_postMutex};
    return m_posted != nullptr;
}

void ViewWindow::AskToShow() {
    if (!m_showAsked.exchange(true) && m_owner.show)
        m_owner.show();
}

}  // namespace kep

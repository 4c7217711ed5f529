/*
 * Hints travel through a list to its views, except the sender. A view and its list point at each
 * other, and each destructor clears the other's side, so either may go first.
 */
#include "app/ui/views/view.h"

#include <QWidget>
#include <algorithm>

namespace kep {

View::~View() {
    if (m_list)
        m_list->RemoveView(*this);
}

void View::OnUpdate(Hint, const std::optional<CHint>&) {
    Invalidate();
}

void View::Invalidate() {
    Widget().update();
}

void View::UpdateOtherViews(Hint hint, const std::optional<CHint>& lines) {
    if (m_list)
        m_list->UpdateAllViews(hint, lines, this);
}

ViewList::~ViewList() {
    for (View* view : m_views)
        view->m_list = nullptr;
}

void ViewList::AddView(View& view) {
    // Leaving first, even when the old list is this one, keeps a view from being listed twice.
    if (view.m_list)
        view.m_list->RemoveView(view);
    view.m_list = this;
    m_views.push_back(&view);
}

void ViewList::RemoveView(View& view) {
    if (std::erase(m_views, &view) > 0)
        view.m_list = nullptr;
}

void ViewList::UpdateAllViews(Hint hint, const std::optional<CHint>& lines, const View* sender) {
    // An update may swap a panel, and so add and remove views.
    for (View* view : std::vector{m_views}) {
        // A copied pointer may belong to a view destroyed meanwhile, so it is looked up before it
        // is followed.
        if (view != sender && std::ranges::count(m_views, view) > 0)
            view->OnUpdate(hint, lines);
    }
}

}  // namespace kep

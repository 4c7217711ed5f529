/*
 * Builds the widgets of a form from its node tree and keeps them up to date. Build ends with the
 * first refresh, and each refresh updates the tree from the root before it tells the host. Build
 * has to come before StartTicker, whose timer belongs to the built widget.
 */
#include "app/ui/form/nodes/screen.h"

#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "app/ui/form/form_host.h"
#include "app/ui/form/nodes/node.h"
#include "platform/scope_exit.h"

namespace kep::form {

Screen::Screen(FormHost& host, std::shared_ptr<Node> root)
    : m_host{host}, m_root{std::move(root)} {}

QWidget* Screen::Build() {
    // Without a parent, a root that a rule shows would open as a window.
    m_widget = new QWidget;
    auto* layout = new QVBoxLayout{m_widget};
    layout->setContentsMargins({});
    layout->addWidget(m_root->BuildPacked(*this));
    layout->setAlignment(Qt::AlignTop);
    Refresh();
    return m_widget;
}

void Screen::StartTicker(std::chrono::milliseconds interval, Action tick) {
    auto* timer = new QTimer{m_widget};
    QObject::connect(timer, &QTimer::timeout, Context(), [this, tick = std::move(tick)] {
        // The tick may drop the last other reference to this screen, so self keeps it alive until
        // Refresh has returned.
        const auto self = shared_from_this();
        if (!m_widget->isVisible())
            return;
        tick();
        Refresh();
    });
    timer->start(interval);
}

void Screen::Refresh() {
    if (!IsOpen() || m_refreshing)
        return;
    // A Refresh called from within Update returns at the check above, so the tree is not walked
    // twice at once.
    const ScopedValue refreshing{m_refreshing, true};
    m_root->Update(true, true);
    m_host.OnRefresh();
}

void Screen::TellEdited() {
    if (IsOpen())
        m_host.OnEdit();
}

}  // namespace kep::form

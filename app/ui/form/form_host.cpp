#include "app/ui/form/form_host.h"

#include <utility>

#include "app/ui/form/nodes/node.h"
#include "app/ui/form/nodes/screen.h"

namespace kep {

FormHost::FormHost() : m_layout{Column{}.GetNode()} {}

FormHost::~FormHost() {
    Detach();
}

void FormHost::SetLayout(const form::Item& layout) {
    m_layout = layout.GetNode();
}

void FormHost::Refresh() {
    if (m_screen)
        m_screen->Refresh();
}

void FormHost::Every(std::chrono::milliseconds interval, Action tick) {
    m_tickers.push_back({interval, std::move(tick)});
}

QWidget* FormHost::Open() {
    Detach();
    OnInit();
    m_screen = std::make_shared<form::Screen>(*this, m_layout);
    QWidget* widget = m_screen->Build();
    for (const Ticker& ticker : m_tickers)
        m_screen->StartTicker(ticker.interval, ticker.tick);
    return widget;
}

void FormHost::Detach() {
    if (const auto screen = std::exchange(m_screen, nullptr))
        screen->Close();
}

bool FormHost::Validate() {
    Refresh();
    return !m_screen || !m_screen->IsOpen() || m_screen->Root().Validate();
}

void FormHost::Revert() {
    if (m_screen)
        m_screen->Root().Revert();
}

bool FormHost::Apply() {
    const bool applied = Validate() && OnApply();
    if (applied && m_screen)
        m_screen->Root().Commit();
    Refresh();
    return applied;
}

}  // namespace kep

// A form while it has widgets.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>

#include "app/ui/callbacks.h"

namespace kep {
class FormHost;
}

namespace kep::form {

class Node;

/// Shared, so that a handler may close or destroy its own form and still return safely.
class Screen : public std::enable_shared_from_this<Screen> {
public:
    Screen(FormHost& host, std::shared_ptr<Node> root);

    QWidget* Build();
    void StartTicker(std::chrono::milliseconds interval, Action tick);
    void Close() { m_context.reset(); }

    bool IsOpen() const { return m_context && m_widget; }
    bool IsRefreshing() const { return m_refreshing; }
    QObject* Context() const { return m_context.get(); }
    Node& Root() const { return *m_root; }

    void Refresh();
    void TellEdited();

private:
    FormHost& m_host;
    std::shared_ptr<Node> m_root;
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    QPointer<QWidget> m_widget;
    bool m_refreshing = false;
};

}  // namespace kep::form

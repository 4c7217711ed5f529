/*
 * Holds back at most one send: the first one held starts a single timer, later ones only replace
 * it, and the timer sends the newest.
 */
#include "app/frames/machine/throttled_send.h"

#include <QTimer>

namespace kep {

void ThrottledSend::Send(QObject& context, std::function<void()> send) {
    if (!m_last.isValid() || m_last.elapsed() > kEveryMs) {
        SendNow(send);
        return;
    }
    const bool waiting = static_cast<bool>(m_held);
    m_held = std::move(send);
    if (waiting)
        return;
    QTimer::singleShot(kEveryMs, &context, [this] {
        if (m_held)
            SendNow(m_held);
    });
}

void ThrottledSend::SendNow(const std::function<void()>& send) {
    // Copied first, since `send` may be m_held itself, which the next line empties.
    const std::function<void()> sending = send;
    m_held = nullptr;
    sending();
    m_last.start();
}

}  // namespace kep

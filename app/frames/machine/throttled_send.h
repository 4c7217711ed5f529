// Sends a light level that a slider is being dragged through at most every 100 ms, so that the
// light controller is not flooded, and sends what it held back once the drag pauses.
#pragma once

#include <QElapsedTimer>
#include <functional>

class QObject;

namespace kep {

class ThrottledSend {
public:
    static constexpr int kEveryMs = 100;

    /// Sends at once unless the last send is less than 100 ms ago. `context` ends a held-back
    /// send that it does not outlive.
    void Send(QObject& context, std::function<void()> send);
    /// Sends at once whenever the last was, as a single change must.
    void SendNow(const std::function<void()>& send);
    /// A level was set but not yet sent, which a read-back must not overwrite.
    bool IsHolding() const { return static_cast<bool>(m_held); }

private:
    QElapsedTimer m_last;
    std::function<void()> m_held;
};

}  // namespace kep

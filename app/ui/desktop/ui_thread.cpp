#include "app/ui/desktop/ui_thread.h"

#include <QCoreApplication>
#include <QThread>
#include <future>
#include <mutex>
#include <utility>

#include "platform/threads/engine_lock.h"

namespace kep {

bool OnUiThread() {
    const QCoreApplication* program = QCoreApplication::instance();
    return program && QThread::currentThread() == program->thread();
}

namespace {

// Qt's event queue hands the action over under a lock of its own, which a thread checker cannot
// see into. The action is therefore written under this one, and read only once it has been taken.
std::mutex& HandOver() {
    static std::mutex handOver;
    return handOver;
}

}  // namespace

void PostToUi(Action action) {
    QCoreApplication* program = QCoreApplication::instance();
    if (!program)
        return;
    const std::scoped_lock written{HandOver()};
    QMetaObject::invokeMethod(
        program,
        [action = std::move(action)] {
            { const std::scoped_lock taken{HandOver()}; }
            action();
        },
        Qt::QueuedConnection);
}

bool CallOnUi(const Action& action) {
    if (OnUiThread()) {
        action();
        return true;
    }

    // The wait ignores stop requests, because `action` refers to the caller's stack. It ends when
    // the event is destroyed, whether that was delivered or thrown away.
    bool ran = false;
    std::promise<void> finished;
    const std::future<void> done = finished.get_future();
    PostToUi([&, signal = std::make_shared<std::promise<void>>(std::move(finished))] {
        action();
        ran = true;
        signal->set_value();
    });
    const EngineUnlock unlock;
    done.wait();
    return ran;
}

MergedPost::MergedPost(Action action) : m_state{std::make_shared<State>()} {
    m_state->action = std::move(action);
}

void MergedPost::Request() const {
    if (m_state->posted.exchange(true))
        return;
    PostToUi([weak = std::weak_ptr{m_state}] {
        if (const auto state = weak.lock()) {
            state->posted = false;
            state->action();
        }
    });
}

}  // namespace kep

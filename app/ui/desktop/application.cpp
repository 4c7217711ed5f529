#include "app/ui/desktop/application.h"

#include <QAbstractEventDispatcher>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <clocale>

#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/qt_desktop.h"
#include "app/ui/desktop/qt_printer.h"
#include "app/ui/desktop/ui_thread.h"
#include "app/ui/look.h"
#include "platform/links/conversation.h"
#include "platform/scope_exit.h"
#include "platform/threads/clock.h"
#include "platform/threads/engine_lock.h"

namespace kep {
namespace {

constexpr char kInputWhileWaiting[] = "inputWhileWaiting";

/// Input is held back, not refused, for this long: a digit typed while a timer polls a device must
/// not go missing.
constexpr int kShortWaitMs = 250;

/// Releases are not among these, or a jog key could stay down for ever.
bool StartsSomething(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::ContextMenu: return true;
    case QEvent::Close: return event.spontaneous();
    default: return false;
    }
}

/// These only pass commands on, and the router refuses those that must wait.
bool OffersCommands(const QWidget& widget) {
    const auto* button = qobject_cast<const QToolButton*>(&widget);
    return qobject_cast<const QMenu*>(&widget) || qobject_cast<const QMenuBar*>(&widget) ||
           (button && button->defaultAction());
}

/// What other programs ask over the session bus is carried out here, like any command.
class UiTransactions : public TransactionRunner {
public:
    void Run(const std::function<void()>& transaction) override { CallOnUi(transaction); }
};

}  // namespace

struct Application::Services {
    explicit Services(Action serve) : serving{std::move(serve)} {}

    EngineLock lock;
    ServeWhileWaiting serving;
    QtDesktop desktop;
    QtPrinter printer;
    ScopedPrinter installed{printer};
    UiTransactions transactions;
    CommandRouter commands;
};

Application& Application::Instance() {
    return *static_cast<Application*>(instance());
}

Application::Application(int& argc, char** argv) : QApplication{argc, argv} {
    // Qt has just adopted the user's locale, in which the decimal sign may be a comma.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    ApplyLook();
    m_services = std::make_unique<Services>([this] { ServeDuringWait(); });

    connect(eventDispatcher(), &QAbstractEventDispatcher::aboutToBlock, this, &EngineLock::Drop);
    connect(eventDispatcher(), &QAbstractEventDispatcher::awake, this, [this] {
        EngineLock::Retake();
        if (!IsWaiting())
            m_busyFor.invalidate();
    });
}

Application::~Application() {
    // Workers that wait for a call to be served must not wait for ever.
    removePostedEvents(this, QEvent::MetaCall);
    sendPostedEvents(nullptr, QEvent::DeferredDelete);
    eventDispatcher()->disconnect(this);
}

CommandRouter& Application::Commands() {
    return m_services->commands;
}

QtDesktop& Application::GetDesktop() {
    return m_services->desktop;
}

QtPrinter& Application::GetPrinter() {
    return m_services->printer;
}

bool Application::IsWaiting() const {
    return m_modalAtWait && (!activeModalWidget() || activeModalWidget() == *m_modalAtWait);
}

void Application::ServeDuringWait() {
    if (!m_busyFor.isValid())
        m_busyFor.start();
    const EngineLock lock;
    const ScopedValue waiting{m_modalAtWait, activeModalWidget()};
    processEvents(m_busyFor.hasExpired(kShortWaitMs) ? QEventLoop::AllEvents
                                                     : QEventLoop::ExcludeUserInputEvents);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (!OnUiThread())
        return QApplication::notify(receiver, event);

    // One of Qt's dispatchers delivers events after blocking without announcing that it woke.
    EngineLock::Retake();
    const EngineLock lock;
    if (receiver->isWidgetType() && StartsSomething(*event) &&
        !TakesInputNow(*static_cast<QWidget*>(receiver))) {
        event->setAccepted(event->type() != QEvent::Close);
        return true;
    }
    return QApplication::notify(receiver, event);
}

void AcceptInputWhileWaiting(QWidget& widget) {
    widget.setProperty(kInputWhileWaiting, true);
}

bool TakesInputNow(const QWidget& widget) {
    if (!Application::Instance().IsWaiting() || OffersCommands(widget))
        return true;
    for (const QWidget* outer = &widget; outer; outer = outer->parentWidget()) {
        if (outer->property(kInputWhileWaiting).toBool())
            return true;
    }
    return false;
}

}  // namespace kep

// Qt's application object with kep's rules: its thread holds the engine lock except while it is
// idle or waiting, and a wait keeps the window painted without letting commands in.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <memory>
#include <optional>

namespace kep {

class CommandRouter;
class QtDesktop;
class QtPrinter;

class Application : public QApplication {
public:
    static Application& Instance();

    /// Also installs the look, the desktop and the printer.
    Application(int& argc, char** argv);
    ~Application() override;

    CommandRouter& Commands();
    QtDesktop& GetDesktop();
    QtPrinter& GetPrinter();

    /// Whether events are being served from inside a wait (clock.h), in the middle of other work.
    /// A modal dialog that opens during the wait is not in the middle of anything.
    bool IsWaiting() const;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    struct Services;

    void ServeDuringWait();

    std::unique_ptr<Services> m_services;
    std::optional<const QWidget*> m_modalAtWait;
    QElapsedTimer m_busyFor;
};

/// Lets the widget, and those inside it, have the mouse and keys during a wait.
void AcceptInputWhileWaiting(QWidget& widget);
bool TakesInputNow(const QWidget& widget);

}  // namespace kep

// The picture that is shown while the main window comes up: Settings/Setup.bmp, or else kep's own.
// It closes after a moment, or at the first key or mouse button, which nothing else then receives.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "app/ui/callbacks.h"

namespace kep {

class CSystemSettings;

class CSplashWnd : public QWidget {
public:
    CSplashWnd(QWidget& mainWindow, const CSystemSettings& settings,
               const std::filesystem::path& settingsFolder, Action closed);

    void ShowSplashScreen();
    void HideSplashScreen();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    QTimer m_timer;
    Action m_closed;
};

}  // namespace kep

#include "app/shell/splash_window.h"

#include <QApplication>
#include <QPainter>
#include <chrono>

#include "app/shell/about.h"
#include "app/shell/system_settings.h"
#include "app/ui/commands/icons.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/ui/qt_text.h"
#include "devbase/vision/dib.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"

namespace kep {
namespace {

constexpr std::chrono::milliseconds kShownFor{1750};
constexpr QSize kOwnSize{680, 320};
constexpr QPoint kLogoCenter{120, 160};
constexpr int kLogoRadius = 64;
constexpr QPoint kVersionCorner{225, 210};
constexpr int kCaptionTop = 130;
constexpr QColor kPaper{246, 248, 250};
constexpr QColor kReticle{205, 214, 224};
constexpr QColor kInk{32, 44, 58};

/// Cross lines with a graduation and two rings, about the logo.
void DrawReticle(QPainter& painter) {
    constexpr int kGraduation = 20;
    constexpr int kTick = 5;
    const auto [x, y] = std::pair{kLogoCenter.x(), kLogoCenter.y()};
    const int reach = x - kGraduation;

    painter.setPen(kReticle);
    painter.drawLine(x, 0, x, kOwnSize.height());
    painter.drawLine(0, y, x + reach, y);
    for (int at = 0; at < kOwnSize.height(); at += kGraduation)
        painter.drawLine(x - kTick, at, x + kTick, at);
    for (const int radius : {reach - kGraduation, reach})
        painter.drawEllipse(kLogoCenter, radius, radius);
    painter.drawRect(QRect{{}, kOwnSize});
}

void DrawCaption(QPainter& painter, const CSystemSettings& settings) {
    QFont font{"Times New Roman"};
    font.setStyleHint(QFont::Serif);
    font.setBold(true);
    font.setPixelSize(settings.typeCode == Edition::VideoVariant ? 52 : 60);
    painter.setFont(font);
    const MachineModel machine = settings.Machine();
    const int left = !machine.HasStage() ? 280 : machine.IsLarge() ? 250 : 265;
    painter.drawText(QRect{{left, kCaptionTop}, kOwnSize}, 0, ToQt(ModelCaption(settings)));
}

QImage OwnPicture(const CSystemSettings& settings) {
    QImage picture{kOwnSize, QImage::Format_RGB32};
    picture.fill(kPaper);
    QPainter painter{&picture};
    painter.setRenderHint(QPainter::Antialiasing);
    DrawReticle(painter);
    const QPoint corner{kLogoRadius, kLogoRadius};
    LoadIcon("kep").paint(&painter, {kLogoCenter - corner, kLogoCenter + corner});
    painter.setPen(kInk);
    painter.drawText(QRect{kVersionCorner, kOwnSize}, 0, ToQt(VersionText()));
    DrawCaption(painter, settings);
    return picture;
}

QImage StoredPicture(const std::filesystem::path& folder) {
    const std::filesystem::path file = RealPath("Setup.bmp", folder);
    CDib bitmap;
    if (!FileExists(file) || !bitmap.Read(file))
        return {};
    return ToQt(bitmap.ToPicture().View()).copy();
}

bool IsPress(const QEvent& event) {
    return event.type() == QEvent::KeyPress || event.type() == QEvent::MouseButtonPress ||
           event.type() == QEvent::NonClientAreaMouseButtonPress;
}

}  // namespace

CSplashWnd::CSplashWnd(QWidget& mainWindow, const CSystemSettings& settings,
                       const std::filesystem::path& settingsFolder, Action closed)
    : QWidget{&mainWindow, Qt::SplashScreen},
      m_picture{StoredPicture(settingsFolder)},
      m_closed{std::move(closed)} {
    if (m_picture.isNull())
        m_picture = OwnPicture(settings);
    setObjectName("Splash");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(m_picture.rect());
    connect(&m_timer, &QTimer::timeout, this, &CSplashWnd::HideSplashScreen);
}

void CSplashWnd::ShowSplashScreen() {
    show();
    repaint();
    qApp->installEventFilter(this);
    m_timer.start(kShownFor);
}

void CSplashWnd::HideSplashScreen() {
    m_timer.stop();
    qApp->removeEventFilter(this);
    hide();
    m_closed();
}

bool CSplashWnd::eventFilter(QObject*, QEvent* event) {
    // Claimed, a shortcut's key comes on as an ordinary press instead of running its command.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (!IsPress(*event))
        return false;
    HideSplashScreen();
    return true;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter{this}.drawImage(rect(), m_picture);
}

}  // namespace kep

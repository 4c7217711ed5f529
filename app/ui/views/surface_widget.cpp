#include "app/ui/views/surface_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <utility>

#include "app/ui/desktop/qt_picture.h"

namespace kep {

SurfaceWidget::SurfaceWidget(QWidget* parent)
    : QWidget{parent},
      m_window{{},
               {[this] { m_show.Request(); },
                [this] {
                    m_stale = true;
                    m_show.Request();
                }}} {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_nextRefresh.setSingleShot(true);
    connect(&m_nextRefresh, &QTimer::timeout, this, [this] { update(); });
}

void SurfaceWidget::resizeEvent(QResizeEvent*) {
    m_window.Client().Resize({width(), height()});
    m_stale = true;
    m_resized = true;
}

void SurfaceWidget::DrawIfAsked() {
    // Both are taken before the content is drawn, since the tools drawn with it are to be shown.
    const bool asked = m_window.TakeRedraw();
    if (m_stale.exchange(false) || asked) {
        m_resized = false;
        m_lastDraw = std::chrono::steady_clock::now();
        OnDraw(m_window.Client());
    }
}

bool SurfaceWidget::DrawsLater() {
    if (m_resized || !m_lastDraw || !m_window.IsRedrawAsked() || !PacesDraws())
        return false;
    const double hertz = screen() ? screen()->refreshRate() : 0;
    const std::chrono::duration<double> refresh{1 / (hertz > 0 ? hertz : 60.0)};
    const auto wait = *m_lastDraw + refresh - std::chrono::steady_clock::now();
    if (wait <= decltype(wait)::zero())
        return false;
    // Until then the surface shows what it showed, and the marks drawn meanwhile are wiped unseen.
    m_nextRefresh.start(std::chrono::ceil<std::chrono::milliseconds>(wait));
    return true;
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    if (!DrawsLater())
        DrawIfAsked();
    QPainter painter{this};
    m_window.Show([&](const PictureView& pixels) {
        painter.drawImage(event->rect(), ToQt(pixels), event->rect());
    });
}

}  // namespace kep

#include "app/ui/views/surface_widget.h"

#include <QPaintEvent>
#include <QPainter>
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
}

void SurfaceWidget::resizeEvent(QResizeEvent*) {
    m_window.Client().Resize({width(), height()});
    m_stale = true;
}

void SurfaceWidget::DrawIfAsked() {
    // Both are taken before the content is drawn, since the tools drawn with it are to be shown.
    const bool asked = m_window.TakeRedraw();
    if (m_stale.exchange(false) || asked)
        OnDraw(m_window.Client());
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    DrawIfAsked();
    QPainter painter{this};
    m_window.Show([&](const PictureView& pixels) {
        painter.drawImage(event->rect(), ToQt(pixels), event->rect());
    });
}

}  // namespace kep

// Controls whose content is the form's own: painted areas and foreign widgets.

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <utility>

#include "app/ui/desktop/qt_picture.h"
#include "app/ui/form/controls.h"
#include "app/ui/form/nodes/node.h"
#include "app/ui/form/nodes/screen.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"

namespace kep::form {
namespace {

class PaintedNode : public Node {
public:
    PaintedNode(Phrase text, Size size, std::function<void(Canvas&)> paint)
        : Node{std::move(text)}, m_size{size}, m_paint{std::move(paint)} {}

    Painted::Mouse onPress;
    Painted::Mouse onDrag;
    Painted::Mouse onRelease;
    Painted::Mouse onHover;
    Painted::Mouse onDoubleClick;
    Painted::Mouse onRightPress;
    Painted::Wheel onWheel;
    Painted::PointerAt pointing;
    bool bare = false;

private:
    class Area : public QWidget {
    public:
        explicit Area(PaintedNode& node) : m_node{node}, m_open{node.Context()} {
            setMinimumSize(node.m_size.width, node.m_size.height);
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            setMouseTracking(node.onHover || node.pointing);
        }

    private:
        void paintEvent(QPaintEvent*) override {
            if (!m_open)
                return;
            const Color ground = m_node.bare ? FromQt(palette().color(QPalette::Window)) : kWhite;
            Surface surface{{width(), height()}, ground};
            Canvas canvas{surface};
            m_node.m_paint(canvas);
            QPainter painter{this};
            surface.Read([&](const PictureView& pixels) { painter.drawImage(0, 0, ToQt(pixels)); });
            if (m_node.bare)
                return;
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }

        void mousePressEvent(QMouseEvent* event) override {
            SetPointer(*event);
            if (event->button() == Qt::LeftButton)
                Pass(*event, m_node.onPress);
            else if (event->button() == Qt::RightButton)
                Pass(*event, m_node.onRightPress);
        }
        void mouseMoveEvent(QMouseEvent* event) override {
            SetPointer(*event);
            if (event->buttons() & Qt::LeftButton)
                Pass(*event, m_node.onDrag);
            else if (event->buttons() == Qt::NoButton)
                Hover(*event);
        }
        void mouseReleaseEvent(QMouseEvent* event) override {
            if (event->button() == Qt::LeftButton)
                Pass(*event, m_node.onRelease);
        }

        void mouseDoubleClickEvent(QMouseEvent* event) override {
            if (event->button() == Qt::LeftButton)
                Pass(*event, m_node.onDoubleClick);
        }

        void wheelEvent(QWheelEvent* event) override {
            const int delta = event->angleDelta().y();
            if (!m_open || !m_node.onWheel || delta == 0) {
                event->ignore();
                return;
            }
            const Point at = FromQt(event->position().toPoint());
            m_node.Edit(Action{}, [&] { m_node.onWheel(at, {width(), height()}, delta); });
        }

        void Pass(const QMouseEvent& event, const Painted::Mouse& handler) {
            if (m_open && handler)
                m_node.Edit(Action{}, [&] { handler(FromQt(event.pos()), {width(), height()}); });
        }

        void SetPointer(const QMouseEvent& event) {
            if (!m_open || !m_node.pointing)
                return;
            switch (m_node.pointing(FromQt(event.pos()), {width(), height()})) {
            case Pointer::Arrow: setCursor(Qt::ArrowCursor); break;
            case Pointer::ResizeAcross: setCursor(Qt::SizeHorCursor); break;
            }
        }

        void Hover(const QMouseEvent& event) {
            if (!m_open || !m_node.onHover || m_node.GetScreen().IsRefreshing())
                return;
            m_node.onHover(FromQt(event.pos()), {width(), height()});
            m_node.GetScreen().Refresh();
        }

        PaintedNode& m_node;
        QPointer<QObject> m_open;
    };

    QWidget* Create() override { return m_area = new Area{*this}; }
    void Show() override { m_area->update(); }

    Size m_size;
    std::function<void(Canvas&)> m_paint;
    QWidget* m_area = nullptr;
};

class CustomNode : public Node {
public:
    CustomNode(Phrase text, std::function<QWidget*()> create)
        : Node{std::move(text)}, m_create{std::move(create)} {}

private:
    QWidget* Create() override { return m_create(); }

    std::function<QWidget*()> m_create;
};

}  // namespace

Painted::Painted(Phrase name, Size size, std::function<void(Canvas&)> paint)
    : Item{std::make_shared<PaintedNode>(std::move(name), size, std::move(paint))} {}

Painted& Painted::OnPress(Mouse handler) {
    As<PaintedNode>().onPress = std::move(handler);
    return *this;
}

Painted& Painted::OnDrag(Mouse handler) {
    As<PaintedNode>().onDrag = std::move(handler);
    return *this;
}

Painted& Painted::OnRelease(Mouse handler) {
    As<PaintedNode>().onRelease = std::move(handler);
    return *this;
}

Painted& Painted::OnHover(Mouse handler) {
    As<PaintedNode>().onHover = std::move(handler);
    return *this;
}

Painted& Painted::OnDoubleClick(Mouse handler) {
    As<PaintedNode>().onDoubleClick = std::move(handler);
    return *this;
}

Painted& Painted::OnRightPress(Mouse handler) {
    As<PaintedNode>().onRightPress = std::move(handler);
    return *this;
}

Painted& Painted::OnWheel(Wheel handler) {
    As<PaintedNode>().onWheel = std::move(handler);
    return *this;
}

Painted& Painted::Pointing(PointerAt shape) {
    As<PaintedNode>().pointing = std::move(shape);
    return *this;
}

Painted& Painted::Bare() {
    As<PaintedNode>().bare = true;
    return *this;
}

Custom::Custom(Phrase name, std::function<QWidget*()> create)
    : Item{std::make_shared<CustomNode>(std::move(name), std::move(create))} {}

}  // namespace kep::form

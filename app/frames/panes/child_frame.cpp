/*
 * Lays one view in the centre of a grid, with bars in the cells around it. Derived frames add
 * their bars when they are built, while the view comes later through HostView. That call either
 * places the view at once or keeps it in m_hostOnShow, until showEvent hosts it.
 */
#include "app/frames/panes/child_frame.h"

#include <QGridLayout>
#include <algorithm>
#include <utility>

#include "app/document/document.h"
#include "app/frames/menus/command_bar.h"

namespace kep {
namespace {

/// The view lies in the middle of a grid of three by three.
constexpr int kMiddle = 1;

}  // namespace

CChildFrame::CChildFrame(CKEDoc& document, Pane pane)
    : m_document{document}, m_pane{pane}, m_layout{new QGridLayout{this}} {
    setAutoFillBackground(true);
    m_layout->setContentsMargins({});
    m_layout->setSpacing(0);
    // Without a constraint the layout puts no minimum size on the frame, so Place alone decides
    // how small it gets.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_layout->setRowStretch(kMiddle, 1);
    m_layout->setColumnStretch(kMiddle, 1);
    hide();
}

View* CChildFrame::GetView() const {
    return m_document.GetView(m_pane);
}

void CChildFrame::HostView() {
    View* view = GetView();
    if (!view)
        return;
    QWidget& widget = view->Widget();
    // The pane decides the size, and a click makes it the active one.
    widget.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    if (widget.focusPolicy() == Qt::NoFocus)
        widget.setFocusPolicy(Qt::ClickFocus);
    // Forgets a view left waiting by an earlier call, so that the next show cannot bring in the
    // old one.
    m_hostOnShow = nullptr;
    if (widget.inherits("QOpenGLWidget") && !isVisible())
        m_hostOnShow = &widget;
    else
        Host(widget);
}

void CChildFrame::Host(QWidget& widget) {
    m_layout->addWidget(&widget, kMiddle, kMiddle);
    widget.show();
    // A view that comes late takes its place at once: the layout passed over it while hidden.
    m_layout->activate();
}

void CChildFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The exchange empties the pointer, so later shows do not host the view again. It is null too
    // if the widget was destroyed while it waited.
    if (QWidget* widget = std::exchange(m_hostOnShow, nullptr).data())
        Host(*widget);
}

void CChildFrame::Place(const Rect& rect) {
    // A rectangle turned inside out, say with a width of -5, becomes an empty pane.
    setGeometry(rect.left, rect.top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
}

Rect CChildFrame::Placement() const {
    return Rect::At({x(), y()}, {width(), height()});
}

void CChildFrame::AddBar(QWidget* bar, Qt::Edge edge) {
    // Top and bottom bars span all three columns and so own the corners; side bars fill only the
    // middle row.
    if (edge == Qt::TopEdge || edge == Qt::BottomEdge)
        m_layout->addWidget(bar, edge == Qt::TopEdge ? 0 : 2, 0, 1, 3);
    else
        m_layout->addWidget(bar, kMiddle, edge == Qt::LeftEdge ? 0 : 2);
}

void CChildFrame::MoveBar(QWidget* bar, Qt::Edge edge) {
    m_layout->removeWidget(bar);
    AddBar(bar, edge);
}

CommandBar* CChildFrame::AddToolBar(const MenuEntries& entries, Qt::Edge edge) {
    auto* bar = new CommandBar{entries, this};
    if (edge == Qt::LeftEdge || edge == Qt::RightEdge)
        bar->setOrientation(Qt::Vertical);
    AddBar(bar, edge);
    return bar;
}

}  // namespace kep

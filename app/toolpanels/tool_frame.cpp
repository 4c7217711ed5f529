#include "app/toolpanels/tool_frame.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/toolpanels/tool_panel_table.h"
#include "app/toolpanels/tool_wizard_view.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {
namespace {

constexpr int kBarBorder = 5;
constexpr int kCornerIconSize = 16;
constexpr int kWheelNotch = 120;  // of a wheel's angle, in eighths of a degree

}  // namespace

CToolFrameBar::CToolFrameBar(const MenuEntries& entries, QWidget* parent)
    : CommandBar{entries, parent} {
    setContentsMargins(kBarBorder, kBarBorder, kBarBorder, kBarBorder);
}

CToolFrame::CToolFrame(CKEDoc& document, Pane pane) : CChildFrame{document, pane} {
    // The step view shares the kind of frame, without the bar.
    if (pane != Pane::ToolPanel)
        return;
    AddCommands({{CommandId::CloseToolFrame, [this] { hide(); }}});
    // Along the side, as the pane is mostly wider than it is high; PlaceBar moves it over the
    // panel's corner where the side would leave the panel too little width.
    m_bar = new CToolFrameBar{{CommandId::CloseToolFrame}, this};
    m_bar->setOrientation(Qt::Vertical);
    m_sideBarWidth = m_bar->sizeHint().width();
    AddBar(m_bar, Qt::RightEdge);
    m_wizard = std::make_unique<CToolWizardView>(document);
    document.AddView(*m_wizard);
    AddBar(&m_wizard->Widget(), Qt::TopEdge);
    m_wizard->Widget().hide();
    FilterWheel(*this);
}

CToolFrame::~CToolFrame() {
    // Before the widgets that their windows lie in.
    m_retiredView.reset();
    m_wizard.reset();
}

void CToolFrame::SelectToolView(std::uint16_t value) {
    if (value == m_panelType)
        return;
    const CSystemSettings& settings = Document().Settings();
    const ViewClass panel = ShowsPanelIndexes(settings) ? IndexedPanelClass(value)
                                                        : ToolPanelClass(ToolType{value}, settings);
    if (!panel)
        return;
    m_panelType = value;
    m_retiredView = Document().TakeView(GetPane());
    Document().SetView(GetPane(), panel(Document()));
    HostView();
    FilterWheel(GetView()->Widget());
    if (m_retiredView)
        m_retiredView->Widget().hide();
    PlaceBar();
}

void CToolFrame::resizeEvent(QResizeEvent* event) {
    CChildFrame::resizeEvent(event);
    Refresh();
}

void CToolFrame::Refresh() {
    // The image page leaves the panel the least room.
    if (m_bar)
        m_bar->setVisible(Document().Settings().system.page != Page::Image);
    PlaceBar();
    FitWizard();
}

void CToolFrame::PlaceBar() {
    View* view = GetView();
    const auto* pane = view ? qobject_cast<const QScrollArea*>(&view->Widget()) : nullptr;
    if (!m_bar || !pane || !pane->widget())
        return;
    // The panel scrolls down, never sideways: it needs its width and the room of a scroll bar.
    // The bar gives way where it would keep the panel's groups from standing side by side.
    const int needed = pane->widget()->sizeHint().width() +
                       pane->verticalScrollBar()->sizeHint().width() + 2 * pane->frameWidth();
    const bool beside = width() - m_sideBarWidth >= needed;
    if (beside != m_barBeside) {
        m_barBeside = beside;
        m_bar->setOrientation(beside ? Qt::Vertical : Qt::Horizontal);
        const int border = beside ? kBarBorder : 0;
        m_bar->setContentsMargins(border, border, border, border);
        if (beside)
            MoveBar(m_bar, Qt::RightEdge);
        else
            layout()->removeWidget(m_bar);
    }
    // Where the side would leave the panel too little width, the close button stands over the
    // panel's top right corner, beside its head, which is made as high as the button, and clear
    // of the scroll bar. There its icon takes its small size, so that the head takes from the
    // panel's low pane no more height than a line of text.
    // Each is set only where it changes: setting it asks for the bar's layout again, which would
    // place the bar again, without end.
    if (!beside) {
        if (const QSize icon{kCornerIconSize, kCornerIconSize}; m_bar->iconSize() != icon)
            m_bar->setIconSize(icon);
        if (m_bar->size() != m_bar->sizeHint())
            m_bar->adjustSize();
    }
    if (auto* head = pane->widget()->findChild<QLabel*>())
        head->setMinimumHeight(beside ? 0 : m_bar->sizeHint().height());
    if (beside)
        return;
    const QScrollBar& scroll = *pane->verticalScrollBar();
    const QRect over = pane->geometry();
    m_bar->move(over.right() + 1 - (scroll.isVisible() ? scroll.width() : 0) - m_bar->width(),
                over.top());
    m_bar->raise();
}

void CToolFrame::FitWizard() {
    auto* strip = m_wizard ? qobject_cast<QScrollArea*>(&m_wizard->Widget()) : nullptr;
    if (!strip || !strip->widget())
        return;
    // Its buttons stack in a narrow pane, and the strip grows with them.
    const int height = strip->widget()->sizeHint().height() + 2 * strip->frameWidth();
    if (height != strip->height())
        strip->setFixedHeight(height);
}

void CToolFrame::FilterWheel(QObject& widget) {
    widget.installEventFilter(this);
    for (QObject* child : widget.findChildren<QObject*>())
        child->installEventFilter(this);
}

bool CToolFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        FilterWheel(*static_cast<QChildEvent*>(event)->child());
        return false;
    }
    // A panel that shows other controls may need another width.
    if (event->type() == QEvent::LayoutRequest) {
        PlaceBar();
        FitWizard();
        return false;
    }
    if (event->type() != QEvent::Wheel)
        return false;
    // Handed to the scroll bar of the panel that it turned over, if it has one.
    for (QObject* at = watched; at && at != this; at = at->parent()) {
        if (auto* pane = qobject_cast<QScrollArea*>(at)) {
            auto& wheel = *static_cast<QWheelEvent*>(event);
            QScrollBar& bar = *pane->verticalScrollBar();
            bar.setValue(bar.value() - wheel.angleDelta().y() * QApplication::wheelScrollLines() *
                                           bar.singleStep() / kWheelNotch);
            break;
        }
    }
    return true;
}

}  // namespace kep

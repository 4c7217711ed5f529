/*
 * Paints the set-up lines of the document's engine afresh at every paint event, so the widget
 * holds no text of its own. An update hint only schedules a repaint. A double click goes to the
 * application's engine and a menu request to the document's, each after a check that may drop it.
 */
#include "app/views/step_view.h"

#include <QContextMenuEvent>
#include <QPainter>

#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/frames/view_modes.h"
#include "app/shell/system_settings.h"
#include "app/views/setup_texts.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr int kTop = 10;
constexpr int kArialLeft = 2;
constexpr int kFixedLeft = 10;
/// The step's own menu.
constexpr int kStepMenu = 0;

}  // namespace

CStepView::CStepView(CKEDoc& document) : m_document{document} {
    setObjectName("StepView");
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void CStepView::OnUpdate(Hint hint, const std::optional<CHint>&) {
    // The Overlay hint that a double click sends to all views therefore causes no repaint here.
    if (hint != Hint::Overlay && hint != Hint::ToolTested)
        update();
}

void CStepView::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    const bool arial = m_document.Settings().system.page == Page::Image;
    // Comes before the drawing, which takes its line height from the font now set in the painter.
    ChooseSetupFont(painter, arial);
    DrawSetupTexts(painter, m_document.Engine(), arial ? kArialLeft : kFixedLeft, kTop,
                   painter.fontMetrics().height());
}

void CStepView::mouseDoubleClickEvent(QMouseEvent* event) {
    CAppEngine& engine = App().AppEngine();
    if (engine.CanSetup(engine.GetItemLine())) {
        engine.Setup();
        m_document.UpdateAllViews(Hint::Overlay);
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CStepView::contextMenuEvent(QContextMenuEvent* event) {
    CEngine& engine = m_document.Engine();
    // Returning here leaves the event accepted, so no parent widget offers a menu instead.
    if (m_document.Settings().IsModelSeries1() || engine.GetMode() != WorkMode::Idle)
        return;
    engine.DoContextMenu({event->globalPos().x(), event->globalPos().y()}, kStepMenu);
}

}  // namespace kep

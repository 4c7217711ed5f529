/*
 * Turns mouse input on two tables into stage moves, menus, an engine selection and a choice of
 * laser line. CResultListCtrl finds the result behind a row through kResultIndexRole, and copies
 * its selected rows to the engine before the context menu opens. CLaserLineListCtrl turns a click
 * on a column title into the current line of the laser display and has the views redraw their
 * overlay. IsEditionCode1 decides which menu appears, if any.
 */
#include "app/frames/panes/result_lists.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <algorithm>

#include "app/document/context_menus.h"
#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/laser/laser_display.h"
#include "app/shell/system_settings.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"

namespace kep {
namespace {

void LookLikeList(QTableView& table) {
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.horizontalHeader()->setHighlightSections(false);
    table.verticalHeader()->hide();
}

}  // namespace

CResultListCtrl::CResultListCtrl(CKEDoc& document, QWidget* parent)
    : QTableView{parent}, m_document{document} {
    LookLikeList(*this);
    connect(this, &QTableView::doubleClicked, [this] { MoveToSelectedResult(); });
    // The signal carries no mouse position, so the menu opens at the table's top left corner.
    connect(horizontalHeader(), &QHeaderView::sectionClicked,
            [this] { ShowResultMenu(mapToGlobal(QPoint{})); });
}

void CResultListCtrl::MoveToSelectedResult() {
    CEngine& engine = m_document.Engine();
    if (!model() || engine.GetMode() != WorkMode::Idle)
        return;
    // With no current row, row() is -1 and the first row is taken. An empty table, or a row that
    // stands for no result, yields an invalid value and the stage stays where it is.
    const QVariant index =
        model()->index(std::max(currentIndex().row(), 0), 0).data(kResultIndexRole);
    if (const CResult* result = index.isValid() ? engine.GetResult(index.toInt()) : nullptr)
        m_document.MainFrame().MoveStageTo(result->m_dPos);
}

/// The menu acts on the rows that were selected before the right button went down.
void CResultListCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton)
        QTableView::mousePressEvent(event);
}

void CResultListCtrl::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_document.Settings().IsEditionCode1() && selectionModel()) {
        QModelIndexList rows = selectionModel()->selectedRows();
        // selectedRows promises no order; sorting hands the rows to the engine from top to bottom.
        std::sort(rows.begin(), rows.end());
        m_document.Engine().ClearSelection1();
        for (const QModelIndex& row : rows)
            m_document.Engine().AddSelection1(row.row());
    }
    ShowResultMenu(event->globalPos());
}

void CResultListCtrl::ShowResultMenu(const QPoint& screenPosition) {
    const bool defects = m_document.Settings().IsEditionCode1();
    ShowContextMenu(defects ? ContextMenu::ResultDefect : ContextMenu::ResultList,
                    {screenPosition.x(), screenPosition.y()});
}

CLaserLineListCtrl::CLaserLineListCtrl(CKEDoc& document, QWidget* parent)
    : QTableView{parent}, m_document{document} {
    LookLikeList(*this);
    connect(horizontalHeader(), &QHeaderView::sectionClicked,
            [this](int column) { ChooseLine(column); });
}

void CLaserLineListCtrl::ChooseLine(int column) {
    if (column < 1)
        return;
    LaserDisplay().currentLine = std::min(column, m_document.Engine().GetLaserLineTotal()) - 1;
    m_document.UpdateAllViews(Hint::Overlay);
}

void CLaserLineListCtrl::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_document.Settings().IsEditionCode1())
        ShowContextMenu(ContextMenu::ResultLaser, {event->globalX(), event->globalY()});
}

}  // namespace kep

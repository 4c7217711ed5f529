// The tables of the result view: what the mouse does in them. Their models are the view's.
#pragma once

#include <QTableView>

namespace kep {

class CKEDoc;

/// Under this role the first cell of a row holds the index of its result in the engine. A row that
/// stands for none leaves it empty.
inline constexpr int kResultIndexRole = Qt::UserRole;

/// A double click drives the stage to where the result was taken; the right button and the column
/// titles open the result menu.
class CResultListCtrl : public QTableView {
public:
    explicit CResultListCtrl(CKEDoc& document, QWidget* parent = nullptr);

    void MoveToSelectedResult();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ShowResultMenu(const QPoint& screenPosition);

    CKEDoc& m_document;
};

/// Each column but the first is a laser line, and its title chooses it for the laser view.
class CLaserLineListCtrl : public QTableView {
public:
    explicit CLaserLineListCtrl(CKEDoc& document, QWidget* parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ChooseLine(int column);

    CKEDoc& m_document;
};

}  // namespace kep

// A table whose rows come and go at its end, so that a view keeps its columns' widths, its
// selection and its scroll position while the rows are brought up to date.
#pragma once

#include <QAbstractTableModel>

namespace kep {

class RowCountModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_rows;
    }

protected:
    /// Adds or removes rows at the end, then has every cell shown anew.
    void SetRowCount(int rows) {
        if (rows > m_rows) {
            beginInsertRows({}, m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        } else if (rows < m_rows) {
            beginRemoveRows({}, rows, m_rows - 1);
            m_rows = rows;
            endRemoveRows();
        }
        if (m_rows > 0 && columnCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
    }
    /// Without telling the views: only inside a reset.
    void ResetRowCount(int rows) { m_rows = rows; }

private:
    int m_rows = 0;
};

}  // namespace kep

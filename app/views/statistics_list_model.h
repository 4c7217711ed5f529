// The statistics of the runs as the result view lists them: a row for each characteristic, with
// its average, limits, range and spread.
#pragma once

#include <string>

#include "app/ui/views/row_count_model.h"

namespace kep {

class CKEDoc;

class CStatisticsListModel : public RowCountModel {
public:
    static constexpr int kColumns = 8;

    explicit CStatisticsListModel(CKEDoc& document) : m_document{document} {}

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// Brings the list up to the engine's statistics, when it collects them and no run is on.
    void Refresh();

private:
    std::string Cell(int row, int column) const;

    CKEDoc& m_document;
};

}  // namespace kep

// A list of the result view whose cells and headings are texts centred in their columns.
#pragma once

#include <string>

#include "app/ui/qt_text.h"
#include "app/ui/views/row_count_model.h"

namespace kep {

class CentredListModel : public RowCountModel {
public:
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        if (role == Qt::TextAlignmentRole)
            return static_cast<int>(Qt::AlignCenter);
        return role == Qt::DisplayRole ? QVariant{ToQt(Cell(index.row(), index.column()))}
                                       : QVariant{};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::TextAlignmentRole)
            return static_cast<int>(Qt::AlignCenter);
        return role == Qt::DisplayRole ? QVariant{ToQt(Heading(section))} : QVariant{};
    }

protected:
    virtual std::string Cell(int row, int column) const = 0;
    virtual std::string Heading(int column) const = 0;
};

}  // namespace kep

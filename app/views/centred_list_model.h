// A list of the result view, drawn from the document's engine, whose cells and headings are texts
// centred in their columns.
#pragma once

#include <string>

#include "app/ui/qt_text.h"
#include "app/ui/views/row_count_model.h"

namespace kep {

class CKEDoc;

// Subclasses supply only the texts, through Cell and Heading; this class answers the view's role
// queries and converts the texts for Qt.
class CentredListModel : public RowCountModel {
public:
    CentredListModel(CKEDoc& document, int columns) : m_document{document}, m_columns{columns} {}

    // The list is flat: a valid parent is a cell, which has no columns beneath it.
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_columns;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        if (role == Qt::TextAlignmentRole)
            return static_cast<int>(Qt::AlignCenter);
        // Cell runs for the display role alone; other roles get an empty QVariant, which leaves
        // the view its defaults.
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
    CKEDoc& Document() const { return m_document; }

    virtual std::string Cell(int row, int column) const = 0;
    virtual std::string Heading(int column) const = 0;

private:
    // Held by reference, so the document must outlive the model.
    CKEDoc& m_document;
    int m_columns;
};

}  // namespace kep

// The result view's lists that read the document's engine and centre each text in its column: the
// laser lines and the statistics of the runs.
#pragma once

#include <string>

#include "app/ui/qt_text.h"
#include "app/ui/views/row_count_model.h"

namespace kep {

class CKEDoc;

class CentredListModel : public RowCountModel {
public:
    CentredListModel(CKEDoc& document, int columns) : m_document{document}, m_columns{columns} {}

    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_columns;
    }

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
    CKEDoc& Document() const { return m_document; }

    virtual std::string Cell(int row, int column) const = 0;
    virtual std::string Heading(int column) const = 0;

private:
    CKEDoc& m_document;
    int m_columns;
};

/// The laser lines as the result view lists them: a row for each reading, a column for each line.
class CLaserLineModel : public CentredListModel {
public:
    /// The first numbers the readings; each other is a line, so lines beyond 19 are not listed.
    static constexpr int kColumns = 20;

    explicit CLaserLineModel(CKEDoc& document) : CentredListModel{document, kColumns} {}

    /// Brings the list up to the engine's lines, also where a line was scanned again.
    void Refresh();

private:
    /// As many as the longest line listed has readings.
    int CountRows() const;
    std::string Cell(int row, int column) const override;
    std::string Heading(int column) const override;
};

/// The statistics of the runs as the result view lists them: a row for each characteristic, with
/// its average, limits, range and spread.
class CStatisticsListModel : public CentredListModel {
public:
    static constexpr int kColumns = 8;

    explicit CStatisticsListModel(CKEDoc& document) : CentredListModel{document, kColumns} {}

    /// Brings the list up to the engine's statistics, when it collects them and no run is on.
    void Refresh();

    // Also what the statistics view prints, so that paper and window give the same figures.
    std::string Cell(int row, int column) const override;
    std::string Heading(int column) const override;
};

}  // namespace kep

// What the runs have measured: one row a result, its columns those of the screen format. Each row
// keeps the index of its result, so that deleting or reviewing a row acts on that result even
// where rows and results do not pair off.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/views/view.h"
#include "app/views/result_lists.h"

class QLabel;

namespace kep {

class CKEDoc;
class CFormat;
class CResult;
class CLaserLineListCtrl;
class CResultListCtrl;
enum class OutputColumn : std::uint16_t;

class CResultModel : public QAbstractTableModel {
public:
    explicit CResultModel(CKEDoc& document);
    ~CResultModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// Brings the rows up to date with the engine's results: only new ones are added while only
    /// measurements are listed and the list only grows, and everything is listed again otherwise.
    /// With features listed, the program's own features follow the results, outside a run.
    void Refresh(bool rebuild);
    /// Of the row, or -1 for a row that stands for no result.
    int ResultIndex(int row) const;
    /// The texts of a row, column by column.
    std::vector<std::string> RowTexts(int row) const;

private:
    bool Lists(const CResult& result) const;
    void TakeColumns();
    std::string Cell(int row, int column) const;
    std::string FeatureCell(const CResult& feature, int column) const;
    /// The result of a row: one of the engine's, or a feature of the program.
    const CResult* RowResult(int row) const;

    CKEDoc& m_document;
    std::vector<int> m_results;       ///< the result index of each row
    std::vector<CResult> m_features;  ///< the program's features, in the rows after the results
    std::vector<OutputColumn> m_columns;
    /// The screen format, without padding: a cell takes its text as the result files do.
    std::unique_ptr<CFormat> m_format;
};

class CResultView : public QWidget, public View {
public:
    explicit CResultView(CKEDoc& document);

    QWidget& Widget() override { return *this; }
    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;
    void Invalidate() override { update(); }

    CResultModel& Model() { return m_model; }
    CResultListCtrl& List() { return *m_list; }
    CLaserLineListCtrl& LaserList() { return *m_laserList; }
    QTableView& StatisticsList() { return *m_statList; }
    void DeleteSelection();

private:
    /// The list as the print format for the screen gives it.
    void PrintList();
    void SwitchLists(bool measurements);
    /// The widths the operator gave the columns, kept in the profile from one start to the next.
    void LoadColumnWidths();
    void PlaceColumnWidths();
    void KeepColumnWidth(int column, int width);
    /// A column at its default width grows to show its heading and its cells whole.
    void FitDefaultWidths();
    /// On the laser page the laser lines, elsewhere the results.
    void ShowPagesList();

    CKEDoc& m_document;
    CResultModel m_model;
    CResultListCtrl* m_list = nullptr;
    /// Above the list, once Result Limit has let the oldest results go.
    QLabel* m_limitNote = nullptr;
    CLaserLineModel m_laserModel;
    CLaserLineListCtrl* m_laserList = nullptr;
    CStatisticsListModel m_statModel;
    QTableView* m_statList = nullptr;
    int m_unit = -1;
    int m_digits = -1;
    std::array<int, 20> m_widths{};
    /// Of each column, whether its width is the default rather than one the operator gave it.
    std::array<bool, 20> m_defaultWidths{};
    /// While the list lays out its columns anew, its widths are not the operator's.
    bool m_placingWidths = false;
};

}  // namespace kep

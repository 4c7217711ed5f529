/*
 * Shows rows of text that callbacks supply in a Qt table view, and passes selections, cell edits,
 * check marks and double clicks back. The Table methods at the end store options in a TableNode;
 * Create makes the view and its model, and Show brings headings, row count and selection up to
 * date. The model keeps its own copy of the headings but asks the callbacks for a cell whenever Qt
 * wants it, so it first checks that the row still exists.
 */
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <utility>

#include "app/ui/desktop/qt_picture.h"
#include "app/ui/form/controls.h"
#include "app/ui/form/nodes/node.h"
#include "app/ui/qt_text.h"
#include "app/ui/views/row_count_model.h"
#include "platform/text/numbers.h"

namespace kep::form {
namespace {

constexpr int kTableLines = 8;
constexpr int kNarrowestColumnDigits = 5;
// Column widths are fitted to at most this many rows, since measuring a row means calling the cell
// callback.
constexpr int kRowsMeasured = 100;

class TableView : public QTableView {
public:
    TableView() {
        setSelectionBehavior(SelectRows);
        setSelectionMode(SingleSelection);
        setAlternatingRowColors(true);
        setTabKeyNavigation(false);
        setWordWrap(false);
        verticalHeader()->hide();
        // Create multiplies this row height by the wanted number of lines to get the height of the
        // view.
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kControlGap);
        horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        horizontalHeader()->setHighlightSections(false);
        horizontalHeader()->setStretchLastSection(true);
        horizontalHeader()->setMinimumSectionSize(DigitsWide(*this, kNarrowestColumnDigits));
        horizontalHeader()->setResizeContentsPrecision(kRowsMeasured);
        horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }

    // Wide enough for every column beside the scroll bar, while the height stays at the minimum
    // that Create sets. A column whose cells need 60 pixels and whose heading needs 80 counts as
    // 80. The model has to be set before this is called.
    QSize sizeHint() const override {
        int wide = verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
        for (int column = 0; column < model()->columnCount(); ++column)
            wide +=
                std::max(sizeHintForColumn(column), horizontalHeader()->sectionSizeHint(column));
        return minimumSize().expandedTo({wide, 0});
    }
};

class TableNode : public Node {
public:
    TableNode(Phrase text, Entries headings, Amount rows, Table::Cell cell)
        : Node{std::move(text)},
          m_headings{std::move(headings)},
          m_rows{std::move(rows)},
          m_cell{std::move(cell)} {}

    Binding selection;
    std::vector<int> editableColumns;
    // Gets the row, the column and the new text, and is called only when the text differs from the
    // present one.
    std::function<void(int, int, const std::string&)> store;
    std::function<bool(int)> isChecked;
    std::function<void(int, bool)> setChecked;
    std::function<Tone(int, int)> tone;
    Action onDoubleClick;
    // Read only in Create, so a later change has no effect on a view that exists.
    int lines = kTableLines;

private:
    class Model : public RowCountModel {
    public:
        Model(TableNode& table, QObject* parent)
            : RowCountModel{parent}, m_table{table}, m_open{table.Context()} {}

        void Update(Entries::Texts headings, int rows) {
            // New headings can change the number of columns, which a view learns from a reset. The
            // rows are set inside the reset, so the view does not see the new columns with the old
            // rows. The reset also drops the selection, which Show then puts back from the
            // binding.
            if (headings != m_headings) {
                beginResetModel();
                m_headings = std::move(headings);
                ResetRowCount(rows);
                endResetModel();
            }
            SetRowCount(rows);
        }
        int columnCount(const QModelIndex&) const override {
            return static_cast<int>(m_headings.size());
        }

        QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
            if (orientation != Qt::Horizontal)
                return {};
            // A heading follows the first row of its column: above a number such as 12.5 it stands
            // to the right too. With no rows the index is invalid, the answer is empty and the
            // header uses its default alignment.
            if (role == Qt::TextAlignmentRole)
                return data(index(0, section), role);
            return role == Qt::DisplayRole ? ToQt(m_headings.at(section)) : QVariant{};
        }

        Qt::ItemFlags flags(const QModelIndex& cell) const override {
            return QAbstractTableModel::flags(cell)
                .setFlag(Qt::ItemIsEditable,
                         std::ranges::count(m_table.editableColumns, cell.column()) > 0)
                .setFlag(Qt::ItemIsUserCheckable, HasCheck(cell));
        }

        QVariant data(const QModelIndex& cell, int role) const override {
            if (!Exists(cell))
                return {};
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return ToQt(TextOf(cell));
            if (role == Qt::TextAlignmentRole && ParseDouble(TextOf(cell)))
                return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
            if (role == Qt::CheckStateRole && HasCheck(cell))
                return m_table.isChecked(cell.row()) ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::ForegroundRole && m_table.tone)
                return ToQt(ColorOf(m_table.tone(cell.row(), cell.column())));
            return {};
        }

        bool setData(const QModelIndex& cell, const QVariant& value, int role) override {
            if (!Exists(cell))
                return false;
            const std::string text = value.toString().toStdString();
            // Qt::Checked is 2 and Qt::Unchecked is 0, so toBool gives true and false.
            if (role == Qt::CheckStateRole)
                m_table.Edit(Action{}, [&] { m_table.setChecked(cell.row(), value.toBool()); });
            else if (text != TextOf(cell))
                m_table.Edit(Action{}, [&] { m_table.store(cell.row(), cell.column(), text); });
            // Unchanged text also counts as accepted; it is just not stored, so leaving an editor
            // without a change starts no Edit.
            return true;
        }

    private:
        /// A handler may have removed rows, and be showing a message before the table hears of it.
        bool Exists(const QModelIndex& cell) const {
            // The order matters, since m_table may be used only while m_open is set. The row is
            // compared with the live count: if 3 of 10 rows are gone, row 8 is refused although
            // the model may still count 10.
            return m_open && cell.isValid() && cell.row() < m_table.m_rows.GetInt();
        }
        bool HasCheck(const QModelIndex& cell) const {
            return m_table.isChecked && cell.column() == 0;
        }
        std::string TextOf(const QModelIndex& cell) const {
            return m_table.m_cell(cell.row(), cell.column());
        }

        TableNode& m_table;
        // Turns null when the screen closes and its context is destroyed. The model belongs to the
        // view and can live longer than that.
        QPointer<QObject> m_open;
        Entries::Texts m_headings;
    };

    QWidget* Create() override {
        m_view = new TableView;
        m_view->setModel(m_model = new Model{*this, m_view});
        // One row height more than the lines asked for leaves room for the headings: 8 lines take
        // 9 row heights and the gap.
        m_view->setMinimumHeight((lines + 1) * m_view->verticalHeader()->defaultSectionSize() +
                                 kControlGap);
        // The selection model exists only once setModel has run. Setting another model later would
        // replace it, and this connection would stay with the old one.
        QObject::connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged,
                         Context(), [this] {
                             if (selection)
                                 Edit(selection, [this] { selection.Set(SelectedRow()); });
                         });
        QObject::connect(m_view, &QTableView::doubleClicked, Context(),
                         [this] { Run(onDoubleClick); });
        return m_view;
    }

    // Gives -1 when no row is selected, and the binding receives that value too.
    int SelectedRow() const {
        const QModelIndexList rows = m_view->selectionModel()->selectedRows();
        return rows.empty() ? -1 : rows.front().row();
    }

    void Show() override {
        m_model->Update(m_headings.Get(), std::max(m_rows.GetInt(), 0));
        // When the view already shows the bound row it is left alone, so a refresh does not move
        // the current cell.
        if (!selection || selection.GetInt() == SelectedRow())
            return;
        // A bound row outside the table, such as -1, gives an invalid index and leaves nothing
        // selected.
        m_view->clearSelection();
        if (const QModelIndex row = m_model->index(selection.GetInt(), 0); row.isValid())
            m_view->selectionModel()->setCurrentIndex(
                row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    Entries m_headings;
    Amount m_rows;
    Table::Cell m_cell;
    TableView* m_view = nullptr;
    Model* m_model = nullptr;
};

}  // namespace

Table::Table(Phrase name, Entries headings, Amount rows, Cell cell)
    : Item{std::make_shared<TableNode>(std::move(name), std::move(headings), std::move(rows),
                                       std::move(cell))} {}

// Works both ways: the user's choice is written to the binding, and each Show selects the row that
// the binding holds.
Table& Table::Selection(Binding row) {
    As<TableNode>().selection = std::move(row);
    return *this;
}

Table& Table::Editable(std::vector<int> columns,
                       std::function<void(int, int, const std::string&)> store) {
    As<TableNode>().editableColumns = std::move(columns);
    As<TableNode>().store = std::move(store);
    return *this;
}

// Boxes appear in column 0 as soon as get is set, and a click on one calls set, so the two have to
// be given together.
Table& Table::Checks(std::function<bool(int)> get, std::function<void(int, bool)> set) {
    As<TableNode>().isChecked = std::move(get);
    As<TableNode>().setChecked = std::move(set);
    return *this;
}

Table& Table::Toned(std::function<Tone(int, int)> tone) {
    As<TableNode>().tone = std::move(tone);
    return *this;
}

Table& Table::Lines(int lines) {
    As<TableNode>().lines = lines;
    return *this;
}

Table& Table::OnDoubleClick(Action action) {
    As<TableNode>().onDoubleClick = std::move(action);
    return *this;
}

}  // namespace kep::form

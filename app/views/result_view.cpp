/*
 * Shows the engine's results as table rows, lets the operator print, review, delete and clear
 * them, and keeps the list's column widths in the profile. The model holds result indexes and asks
 * the engine for texts when a cell is drawn, so the indexes hold good only until the engine's
 * results change and the model is refreshed. A model reset sets off the placing of the widths, and
 * a flag shared by the width methods keeps the widths set by code from being stored as the
 * operator's. Updates from the document first choose the list for the page, then refresh the
 * models, and last repaint.
 */
#include "app/views/result_view.h"

#include <fmt/format.h>
#include <fmt/printf.h>
#include <fmt/ranges.h>

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <ranges>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/frames/panes/result_lists.h"
#include "app/frames/view_modes.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_printer.h"
#include "app/ui/qt_text.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/pass_fail.h"
#include "engine/core/modes.h"
#include "engine/core/records/format.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/measurement_columns.h"
#include "engine/output/result_layout.h"
#include "engine/output/result_value_facet.h"
#include "platform/files/installation.h"

namespace kep {
namespace {

/// The leading column, which numbers the rows.
constexpr int kNumberColumn = 0;
// LoadColumnWidths reads under this section and key and KeepColumnWidth writes under them; if they
// change, widths stored earlier are no longer found and the defaults apply.
constexpr std::string_view kWidthsSection = "Windows";
constexpr std::string_view kWidthsKey = "ResultList";
/// Of the widths, those the profile keeps.
constexpr int kStoredColumns = 11;

// Always gives the stated number of decimals, trailing zeros included: 1.5 with 3 digits gives
// "1.500".
std::string Fixed(double value, int digits) {
    return fmt::format("{:.{}f}", value, digits);
}

/// The list's own headings of a feature's columns: the second size is set apart from the first.
std::vector<std::string> ListFeatureTitles(const CEngine& engine) {
    // The engine must give at least one title, since the last is replaced through back(). Cell
    // counts on this order too: it puts a measurement's actual value in the column just before the
    // renamed one.
    std::vector<std::string> titles = FeatureTitles(engine);
    titles.back() = GetTextEntry(EngineText::Actual) + " 1";
    return titles;
}

/// Widens each column whose figures or heading its width would cut; none becomes narrower. A
/// hidden list is left until it is shown, when its figures are those of the unit then set.
void WidenToFigures(QTableView& list) {
    // Asks about the list relative to its parent, so a list that is switched on counts as visible
    // even while the window itself is not yet shown.
    if (!list.isVisibleTo(list.parentWidget()))
        return;
    const QHeaderView& header = *list.horizontalHeader();
    // Through the base class because QTableView makes sizeHintForColumn protected, while
    // QAbstractItemView has it public.
    const QAbstractItemView& cells = list;
    for (int column = 0; column < list.model()->columnCount(); ++column) {
        const int whole = std::max(header.sectionSizeHint(column), cells.sizeHintForColumn(column));
        if (whole > list.columnWidth(column))
            list.setColumnWidth(column, whole);
    }
}

/// The mark of a failed measurement, made once: a colour given as the decoration becomes a new icon
/// at every paint of a cell, and each new icon leaves pixmaps of its own in Qt's cache. As large as
/// the style's small icons, which the colour was drawn at.
const QIcon& FailedMark() {
    // Built at the first call, which needs a running QApplication for the style, and kept until
    // the program ends. A later change of style does not alter its size.
    static const QIcon kMark = [] {
        const int size = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
        QPixmap pixmap{size, size};
        pixmap.fill(QColor{255, 0, 0});
        return QIcon{pixmap};
    }();
    return kMark;
}

}  // namespace

CResultModel::CResultModel(CKEDoc& document)
    : m_document{document}, m_format{std::make_unique<CFormat>()} {}

// Defined here, where CFormat is complete: the header only declares it, and the unique_ptr cannot
// delete an incomplete type.
CResultModel::~CResultModel() = default;

// The comparison relies on the order of ResultType: kinds from Other upward are listed whatever
// the scope. Below that, features and measurements each depend on whether the scope takes them.
bool CResultModel::Lists(const CResult& result) const {
    const ResultScope scope = m_document.Engine().GetControl().resultScope;
    if (result.m_wType >= ResultType::Other)
        return true;
    return IsFeatureResult(result.m_wType) ? TakesFeatures(scope) : TakesMeasurements(scope);
}

// Works out the columns after the number and the feature titles. It changes what columnCount
// returns, so it may run only within a model reset, as in Refresh.
void CResultModel::TakeColumns() {
    m_columns.clear();
    const CEngine& engine = m_document.Engine();
    const CFormat& format = engine.GetFormat(FormatTarget::Screen);
    *m_format = format;
    // Must follow the copy, which would bring the format's own length back.
    m_format->m_wFixedLength = 0;
    // With features alone there are no format columns, and m_columns stays empty.
    if (!TakesMeasurements(engine.GetControl().resultScope))
        return;
    const bool aligned = TakesFeatures(engine.GetControl().resultScope);
    for (std::size_t i = 0; i < format.GetOutputCount(); ++i) {
        const OutputColumn column = format.GetOutput(i);
        // A column without a title is not listed. When features are listed too, those that lead
        // the aligned layout are left out, since Cell already fills a measurement's name and
        // actual value into the feature columns.
        if (ColumnTitle(column) && !(aligned && LeadsAlignedLayout(column)))
            m_columns.push_back(column);
    }
}

void CResultModel::Refresh(bool rebuild) {
    CEngine& engine = m_document.Engine();
    const int total = engine.GetResultTotal();
    const ResultScope scope = engine.GetControl().resultScope;
    // With rows for results 0, 1 and 2 and a total of 5, only 3 and 4 are looked at. If the total
    // has dropped to 2, the last index 2 no longer exists and everything is listed anew. A change
    // within results already listed is not noticed here, so a caller that deletes or clears passes
    // rebuild.
    const bool onlyGrows = !rebuild && scope == ResultScope::Measurements &&
                           !engine.IfFeatureAddResults() && !m_results.empty() &&
                           m_results.back() < total && static_cast<int>(m_results.size()) <= total;
    if (onlyGrows) {
        std::vector<int> added;
        for (int index = m_results.back() + 1; index < total; ++index) {
            if (const CResult* result = engine.GetResult(index); result && Lists(*result))
                added.push_back(index);
        }
        // Qt does not accept an empty range of rows, so nothing is announced when none of the new
        // results is listed.
        if (!added.empty()) {
            const int first = static_cast<int>(m_results.size());
            // Both bounds are inclusive: 3 rows and 2 new ones give rows 3 to 4. The new rows can
            // go at the end because no feature rows follow in this scope; SwitchLists rebuilds
            // when the scope changes.
            beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
            m_results.insert(m_results.end(), added.begin(), added.end());
            endInsertRows();
        }
        return;
    }
    // Everything that the row and column counts depend on changes between this call and
    // endResetModel, so that no view sees new rows with old columns. The two signals also hold
    // back and then set off the placing of the widths in CResultView.
    beginResetModel();
    TakeColumns();
    m_results.clear();
    m_features.clear();
    for (int index = 0; index < total; ++index) {
        if (const CResult* result = engine.GetResult(index); result && Lists(*result))
            m_results.push_back(index);
    }
    // A running program's features are still being measured.
    if (TakesFeatures(scope) && engine.GetMode() != WorkMode::Run) {
        for (int line = 0; line < engine.GetTotal(); ++line) {
            // Lines that give no feature are skipped, so a feature's place in m_features is not
            // its line number.
            if (CResult feature; engine.GetFeatureResult(line, feature))
                m_features.push_back(std::move(feature));
        }
    }
    endResetModel();
}

// Results come first, then features. With 5 results and 2 features, row 6 is the second feature
// and row 7 gives null. A pointer to a feature lasts only until the next reset of the model, which
// empties the vector.
const CResult* CResultModel::RowResult(int row) const {
    const int results = static_cast<int>(m_results.size());
    if (row < 0)
        return nullptr;
    if (row < results)
        return m_document.Engine().GetResult(m_results[row]);
    const std::size_t feature = row - results;
    return feature < m_features.size() ? &m_features[feature] : nullptr;
}

int CResultModel::ResultIndex(int row) const {
    return row >= 0 && row < static_cast<int>(m_results.size()) ? m_results[row] : -1;
}

int CResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_results.size() + m_features.size());
}

int CResultModel::columnCount(const QModelIndex& parent) const {
    // A table has no rows or columns below a cell, and Qt asks with a valid parent to find out.
    if (parent.isValid())
        return 0;
    const CEngine& engine = m_document.Engine();
    const int features = TakesFeatures(engine.GetControl().resultScope)
                             ? static_cast<int>(ListFeatureTitles(engine).size())
                             : 0;
    // The number column, the feature titles and the format's columns, in this order, which
    // headerData and Cell must share. With 5 titles and 3 format columns that makes 9.
    return 1 + features + static_cast<int>(m_columns.size());
}

QVariant CResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == kNumberColumn)
        return QStringLiteral("N");
    const CEngine& engine = m_document.Engine();
    if (TakesFeatures(engine.GetControl().resultScope)) {
        const std::vector<std::string> titles = ListFeatureTitles(engine);
        // Section 0 has been answered above, so titles take sections 1 up to their count. Past
        // them the section is moved back: with 5 titles, section 7 becomes 2 and stands for
        // m_columns[1].
        if (section <= static_cast<int>(titles.size()))
            return ToQt(titles[section - 1]);
        section -= static_cast<int>(titles.size());
    }
    const std::size_t at = section - 1;
    return at < m_columns.size() ? ToQt(ColumnTitle(m_columns[at]).value_or("")) : QVariant{};
}

// Takes the same texts as the display, without passing through Qt's roles. A row that stands for
// nothing gives an empty text for each column.
std::vector<std::string> CResultModel::RowTexts(int row) const {
    std::vector<std::string> texts;
    for (int column = 0; column < columnCount(); ++column)
        texts.push_back(Cell(row, column));
    return texts;
}

QVariant CResultModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    // A view may still ask about a row that has gone, so the row is checked against the present
    // count.
    if (!index.isValid() || row >= rowCount())
        return {};
    const CResult* result = RowResult(row);
    switch (role) {
    case Qt::DisplayRole: return ToQt(Cell(row, index.column()));
    // Only the number column carries the index; a feature row gives -1 there, as it stands for no
    // result of the engine.
    case kResultIndexRole:
        return index.column() == kNumberColumn ? QVariant{ResultIndex(row)} : QVariant{};
    case Qt::DecorationRole:
        // A red mark on every failed measurement, where the operator looks first.
        if (index.column() == kNumberColumn && result && IsMeasurementResult(result->m_wType) &&
            !result->Passed() && !m_document.Settings().IsSmallModel())
            return FailedMark();
        return {};
    // Unlike the mark, the red text covers the whole row and does not depend on the small model
    // setting.
    case Qt::ForegroundRole:
        if (result && IsMeasurementResult(result->m_wType) && !result->Passed())
            return QColor{255, 0, 0};
        return {};
    default: return {};
    }
}

// Column 1 is the name and the values start at column 2; column 0 never gets here because Cell
// answers it first. Columns past the values stay empty, among them the format's columns when
// measurements are listed too.
std::string CResultModel::FeatureCell(const CResult& feature, int column) const {
    if (column == 1)
        return feature.m_strName;
    CEngine& engine = m_document.Engine();
    const std::vector<double> values = FeatureValues(engine, feature);
    const std::size_t at = column - 2;
    return at < values.size() ? Fixed(values[at], engine.GetResolution(feature).digits)
                              : std::string{};
}

std::string CResultModel::Cell(int row, int column) const {
    const CResult* result = RowResult(row);
    if (!result)
        return {};
    if (column == kNumberColumn)
        return fmt::format("{}", row + 1);
    // These results carry just two texts, placed in columns 1 and 2 whatever the headings above
    // them. This has to come before the format's columns are looked up, which would treat the row
    // as a measurement.
    if (result->m_wType >= ResultType::Other)
        return column == 1 ? result->m_strCell : column == 2 ? result->m_strTitle : std::string{};
    if (IsFeatureResult(result->m_wType))
        return FeatureCell(*result, column);

    const CEngine& engine = m_document.Engine();
    const bool aligned = TakesFeatures(engine.GetControl().resultScope);
    // With 5 feature titles, a measurement has its name in column 1 and its actual value in column
    // 4, leaves 2, 3 and 5 blank, and goes on with m_columns[0] in column 6. Without features the
    // count is 0, and m_columns[0] stands in column 1. The subtraction below cannot go under zero,
    // since columns up to the count are dealt with before it.
    const int features = aligned ? static_cast<int>(ListFeatureTitles(engine).size()) : 0;
    OutputColumn output{};
    if (aligned && column == 1)
        output = OutputColumn::Name;
    else if (aligned && column == features - 1)
        output = OutputColumn::Actual;
    else if (aligned && column <= features)
        return {};
    else if (const std::size_t at = column - 1 - features; at < m_columns.size())
        output = m_columns[at];
    else
        return {};

    // The figures are those of the result files, judged as they are.
    const MeasurementColumns figures{engine, *m_format, *result};
    switch (output) {
    case OutputColumn::Name: return result->m_strName;
    case OutputColumn::Type: return result->m_strTitle;
    case OutputColumn::Unit:
        return result->m_wUnit == ResultUnit::Angle ? GetTextEntry(EngineText::Degree)
                                                    : engine.GetControl().unitText;
    // A count is shown as a whole number, without the decimals of a measured size.
    case OutputColumn::Actual:
        if (result->m_wType == ResultType::Count)
            return fmt::format("{}", static_cast<int>(result->m_dActual));
        return figures.Text(output);
    // A result of type None shows only its name, type, unit and actual value; the other columns
    // are blank rather than filled with figures that do not apply.
    default: return result->m_wType == ResultType::None ? std::string{} : figures.Text(output);
    }
}

CResultView::CResultView(CKEDoc& document)
    : m_document{document}, m_model{document}, m_laserModel{document}, m_statModel{document} {
    m_list = new CResultListCtrl{document, this};
    m_list->setObjectName("ResultList");
    m_list->setModel(&m_model);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    m_laserList = new CLaserLineListCtrl{document, this};
    m_laserList->setObjectName("LaserLineList");
    m_laserList->setModel(&m_laserModel);
    m_laserList->verticalHeader()->setDefaultSectionSize(m_laserList->fontMetrics().height() + 4);
    constexpr int kNumberWidth = 40;
    constexpr int kLineWidth = 60;
    // Set after the model, because a header without a model has no sections whose width could be
    // set.
    m_laserList->setColumnWidth(0, kNumberWidth);
    for (int column = 1; column < CLaserLineModel::kColumns; ++column)
        m_laserList->setColumnWidth(column, kLineWidth);
    m_statList = new QTableView{this};
    m_statList->setObjectName("StatisticsList");
    m_statList->setModel(&m_statModel);
    m_statList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_statList->verticalHeader()->hide();
    m_statList->verticalHeader()->setDefaultSectionSize(m_statList->fontMetrics().height() + 4);
    m_statList->setColumnWidth(0, kNumberWidth);
    for (int column = 1; column < CStatisticsListModel::kColumns; ++column)
        m_statList->setColumnWidth(column, kLineWidth);
    m_limitNote = new QLabel{this};
    m_limitNote->setObjectName("ResultLimitNote");
    m_limitNote->setWordWrap(true);
    m_limitNote->hide();
    auto* layout = new QVBoxLayout{this};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_limitNote);
    layout->addWidget(m_list);
    layout->addWidget(m_laserList);
    layout->addWidget(m_statList);

    CSystemSettings& settings = m_document.Settings();
    // The commands below run long after the constructor has returned, so they copy these local
    // lambdas instead of referring to them.
    const auto hasResults = [this] { return m_document.Engine().GetResultTotal() > 0; };
    const auto onResultPage = [&settings] { return settings.system.page == Page::Result; };
    // On the result page there must be results to print; elsewhere the print is the picture's and
    // depends on the image instead.
    const auto printable = [this, hasResults, onResultPage] {
        return onResultPage() ? IsEngineIdle() && hasResults() : IsIdleWithPlainImage(m_document);
    };
    AddCommands({
        {CommandId::ShowMeasurements,
         [this] { SwitchLists(true); },
         {},
         [&settings] { return settings.result.resultMeasures; }},
        {CommandId::ShowFeatures,
         [this] { SwitchLists(false); },
         {},
         [&settings] { return settings.result.resultFeatures; }},
        {CommandId::ClearAllResults,
         [this] {
             m_document.Engine().ClearResults();
             // The rebuild is needed because the rows still hold indexes of results that have just
             // gone.
             m_model.Refresh(true);
         },
         [this, hasResults] { return IsEngineIdle() && hasResults(); }},
        {CommandId::DeleteResult, [this] { DeleteSelection(); },
         [this, hasResults] { return m_list->isVisible() && IsEngineIdle() && hasResults(); }},
        {CommandId::ReviewResults, [this] { m_list->MoveToSelectedResult(); }, hasResults},
        // The Result page's print is the list's, in the print format as Output > Print Results
        // gives it, under that format's heading; where the list stands beside the picture, the
        // print stays the picture's.
        {CommandId::Print,
         [this, onResultPage] {
             if (!onResultPage())
                 PrintImage(m_document);
             else if (Application::Instance().GetPrinter().Setup())
                 PrintList();
         },
         printable},
        {CommandId::PrintPreview,
         [this, onResultPage] {
             if (!onResultPage())
                 PreviewImage(m_document);
             else
                 Application::Instance().GetPrinter().PreviewPrints([this] { PrintList(); });
         },
         printable},
    });
    // The order matters: the widths are loaded and the signals connected before the first Refresh,
    // whose reset then places the loaded widths. Connected later, that first layout would leave
    // the columns at Qt's own width.
    LoadColumnWidths();
    connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_placingWidths = true; });
    // The list got the model further up, and Qt calls slots in the order of connection, so the
    // header has its new sections by the time the widths are placed.
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { PlaceColumnWidths(); });
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, [this] { FitDefaultWidths(); });
    connect(m_list->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { KeepColumnWidth(column, width); });
    m_model.Refresh(true);
    m_laserModel.Refresh();
    m_statModel.Refresh();
    ShowPagesList();
}

// The profile holds 11 whole numbers parted by commas. Text that cannot be read, or another count
// of numbers, leaves these 11 columns at 50 and marked as default. The columns after them start at
// 0, which PlaceColumnWidths raises.
void CResultView::LoadColumnWidths() {
    constexpr int kFirstWidth = 50;
    constexpr int kWidth = 52;
    constexpr int kWidest = 100;
    m_widths.fill(0);
    m_defaultWidths.fill(true);
    std::fill_n(m_widths.begin(), kStoredColumns, kFirstWidth);
    const std::string stored =
        Installation::Current().Settings().GetString(kWidthsSection, kWidthsKey);
    if (stored.empty()) {
        // Covers columns 1 to 9, so the first and the last of the 11 stay at 50 and those between
        // get 52.
        std::fill_n(m_widths.begin() + 1, kStoredColumns - 2, kWidth);
        return;
    }
    std::vector<int> widths;
    for (const auto part : std::views::split(stored, ',')) {
        const std::string_view number{part.begin(), part.end()};
        int width = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), width);
        // The whole part must be a number: a space after a comma or a trailing letter makes the
        // stored text count as unreadable. Nothing has been taken over yet, so no half-read widths
        // remain.
        if (error != std::errc{} || end != number.data() + number.size())
            return;
        widths.push_back(width);
    }
    if (widths.size() != kStoredColumns)
        return;
    // Stored widths count as the operator's, so FitDefaultWidths leaves these columns alone.
    std::fill_n(m_defaultWidths.begin(), kStoredColumns, false);
    // Widths above 100 are cut to 100, except in the last stored column: a stored 250 becomes 100
    // in column 3 but stays 250 in column 10.
    for (int column = 0; column < kStoredColumns; ++column)
        m_widths[column] =
            column < kStoredColumns - 1 ? std::min(widths[column], kWidest) : widths[column];
}

void CResultView::PlaceColumnWidths() {
    constexpr int kNarrowest = 10;
    constexpr int kNarrowWidth = 40;
    m_placingWidths = true;
    // Columns beyond the 20 that m_widths has room for keep the width the header gives them.
    const int columns = std::min(m_model.columnCount(), static_cast<int>(m_widths.size()));
    for (int column = 0; column < columns; ++column) {
        // Also catches the columns that the profile does not store, whose width is still 0 at the
        // first layout.
        if (m_widths[column] < kNarrowest)
            m_widths[column] = kNarrowWidth;
        m_list->setColumnWidth(column, m_widths[column]);
    }
    // Ends the hold that began before the model's reset; FitDefaultWidths sets and clears the flag
    // for its own changes.
    m_placingWidths = false;
    FitDefaultWidths();
}

void CResultView::FitDefaultWidths() {
    m_placingWidths = true;
    const QHeaderView& header = *m_list->horizontalHeader();
    const QAbstractItemView& cells = *m_list;
    const int columns = std::min(m_model.columnCount(), static_cast<int>(m_widths.size()));
    const auto contents = [&](int column) {
        return std::max(header.sectionSizeHint(column), cells.sizeHintForColumn(column));
    };
    for (int column = 0; column < columns; ++column) {
        if (!m_defaultWidths[column])
            continue;
        const int whole = std::max(m_widths[column], contents(column));
        // This pass only widens, so columns do not jump back and forth as rows arrive. A column
        // that the operator has sized was skipped above.
        if (whole > m_list->columnWidth(column))
            m_list->setColumnWidth(column, whole);
        // Read back from the list, since the header may hold a section to its own limits.
        m_widths[column] = m_list->columnWidth(column);
    }
    // Where the columns would run past a narrow pane and fit it at the width of their contents,
    // those of the default width give up the room that they do not need, so that the verdict at
    // the end stays in sight.
    int fitted = 0;
    // The total if each default column took just the width of its contents and the others stayed
    // as they are.
    for (int column = 0; column < m_model.columnCount(); ++column)
        fitted += column < columns && m_defaultWidths[column] ? contents(column)
                                                              : m_list->columnWidth(column);
    const int room = m_list->viewport()->width();
    // With 500 of room, columns 560 wide and a fitted total of 480, the default columns shrink to
    // their contents. With a fitted total of 520, shrinking would not avoid scrolling, so all keep
    // their width.
    if (header.length() > room && fitted <= room) {
        for (int column = 0; column < columns; ++column) {
            if (m_defaultWidths[column]) {
                m_list->setColumnWidth(column, contents(column));
                m_widths[column] = m_list->columnWidth(column);
            }
        }
    }
    m_placingWidths = false;
}

// Called at every change of a section's width, by code or by hand; the flag tells them apart. Only
// the first 11 widths are written, so a change to a later column lasts no longer than this view.
// Default columns among the 11 are written at their present width and count as set by the operator
// at the next start.
void CResultView::KeepColumnWidth(int column, int width) {
    if (m_placingWidths || column < 0 || column >= static_cast<int>(m_widths.size()))
        return;
    m_widths[column] = width;
    m_defaultWidths[column] = false;
    Installation::Current().Settings().WriteString(
        kWidthsSection, kWidthsKey,
        fmt::format("{}", fmt::join(m_widths.begin(), m_widths.begin() + kStoredColumns, ",")));
}

void CResultView::ShowPagesList() {
    const Page page = m_document.Settings().system.page;
    m_laserList->setVisible(page == Page::Laser);
    m_statList->setVisible(page == Page::Statistics);
    m_list->setVisible(page != Page::Laser && page != Page::Statistics);
    const CEngine& engine = m_document.Engine();
    // Asked relative to this view, because isVisible would be false until the window is shown and
    // the note would be missing at the start.
    const bool dropped = m_list->isVisibleTo(this) && engine.GetDroppedResultTotal() > 0;
    if (dropped) {
        m_limitNote->setText(ToQt(
            fmt::sprintf(GetTextEntry(EngineText::ResultsKeptByLimit), engine.GetResultTotal())));
    }
    m_limitNote->setVisible(dropped);
}

/// One of the two is always on.
void CResultView::SwitchLists(bool measurements) {
    CSystemSettings& settings = m_document.Settings();
    bool& flipped = measurements ? settings.result.resultMeasures : settings.result.resultFeatures;
    bool& other = measurements ? settings.result.resultFeatures : settings.result.resultMeasures;
    flipped = !flipped;
    // If only measurements are listed and they are switched off, features come on, so the list
    // always has a scope.
    if (!flipped)
        other = true;
    const bool both = settings.result.resultMeasures && settings.result.resultFeatures;
    // The model reads the scope from the engine's control, so it has to be set before the rebuild.
    m_document.Engine().GetControl().resultScope = both ? ResultScope::Both
                                                   : settings.result.resultMeasures
                                                       ? ResultScope::Measurements
                                                       : ResultScope::Features;
    m_model.Refresh(true);
}

void CResultView::PrintList() {
    // The engine prints its own results in the print format; the rows and column widths on screen
    // play no part.
    m_document.Engine().PrintResult(FormatTarget::Print);
}

/// The row's own result; a row that stands for none deletes nothing.
void CResultView::DeleteSelection() {
    // Without a current row, Qt gives row -1, for which ResultIndex returns -1 just as it does for
    // a feature row.
    const int index = m_model.ResultIndex(m_list->currentIndex().row());
    if (index < 0)
        return;
    m_document.Engine().DeleteResult(index);
    // Deleting shifts the indexes of the results that follow, so the rows cannot keep theirs and
    // are listed anew.
    m_model.Refresh(true);
}

void CResultView::OnUpdate(Hint hint, const std::optional<CHint>&) {
    // Comes first because WidenToFigures passes over hidden lists: the page's list must be showing
    // before its columns are measured.
    ShowPagesList();
    m_laserModel.Refresh();
    m_statModel.Refresh();
    WidenToFigures(*m_laserList);
    WidenToFigures(*m_statList);
    const CONTROL_STRUCT& control = m_document.Engine().GetControl();
    const int unit = static_cast<int>(control.unit);
    // A new unit or number of digits changes the texts of rows already listed. Both remembered
    // values start at -1, so that the first update compares them with no real setting.
    const bool rebuild =
        hint == Hint::Reloaded || unit != m_unit || control.resultDigits != m_digits;
    m_unit = unit;
    m_digits = control.resultDigits;
    const int before = m_model.rowCount();
    m_model.Refresh(rebuild || hint == Hint::Display);
    // Brings the newest row into sight, but only when the count has changed; otherwise the
    // operator's place in the list is kept.
    if (m_model.rowCount() != before && m_model.rowCount() > 0)
        m_list->scrollToBottom();
    // Cells take their texts when painted, and adding rows announces no change to the older ones,
    // so a repaint is asked for here.
    m_list->viewport()->update();
}

}  // namespace kep

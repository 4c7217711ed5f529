#include "app/views/stat_view.h"

#include <fmt/format.h>

#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/document/document.h"
#include "app/rundialogs/stat_setting_page.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_printer.h"
#include "app/ui/language/file_failure.h"
#include "app/ui/views/surface_widget.h"
#include "app/views/pane_hint.h"
#include "app/views/result_lists.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/machine/machine_model.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/statistics/stat_collect.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/pen.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr Color kWithin{0, 128, 0};
constexpr Color kLastOutside{128, 0, 0};
constexpr Color kOnceOutside{128, 128, 0};
constexpr Color kCentreLine{255, 255, 0};
constexpr Color kLimitLine{255, 0, 0};
constexpr int kMostRows = 5;
constexpr int kMostStep = 5;
constexpr int kMargin = 5;

const char* const kStatisticsFilter = "Statistics (*.sta)|*.sta|All Files (*.*)|*.*||";

/// In the result folder that the system set-up names now.
FileRequest StatisticsFile(FileRequest::Purpose purpose, const CEngine& engine) {
    return {.purpose = purpose,
            .filter = kStatisticsFilter,
            .defaultExtension = "sta",
            .folder = engine.GetResultFolder(),
            .name = "*.sta"};
}

/// Of the statistics print's text: the printer's ordinary size, where the table fits.
constexpr int kPrintPoints = 10;

/// The statistics list's columns from the name on: a line of headings, then a line for each
/// characteristic. A column is as wide as its widest text and a blank, eight characters at least,
/// so that every figure stands under its heading however long the names.
std::vector<std::string> PrintedTable(const CStatisticsListModel& list, int rows) {
    constexpr int kFirstColumn = 1;  // the number is left out
    constexpr std::size_t kLeastWidth = 8;
    std::vector<std::size_t> widths;
    for (int column = kFirstColumn; column < CStatisticsListModel::kColumns; ++column) {
        std::size_t width = std::max(kLeastWidth, Length(list.Heading(column)) + 1);
        for (int row = 0; row < rows; ++row)
            width = std::max(width, Length(list.Cell(row, column)) + 1);
        widths.push_back(width);
    }
    const auto line = [&](const std::function<std::string(int)>& text) {
        std::string joined;
        for (int column = kFirstColumn; column < CStatisticsListModel::kColumns; ++column)
            joined += PadRight(text(column), widths[column - kFirstColumn]);
        return TrimRight(joined);
    };
    std::vector<std::string> table{line([&](int column) { return list.Heading(column); })};
    for (int row = 0; row < rows; ++row)
        table.push_back(line([&](int column) { return list.Cell(row, column); }));
    return table;
}

}  // namespace

StatGrid StatGrid::For(int lists, Size client) {
    const int n = lists < 0 ? 4 : lists;
    StatGrid grid;
    const auto split = [&](int columns, int rows) {
        grid.columns = columns;
        grid.rows = rows;
        grid.cell = {client.width / columns, client.height / std::min(rows, kMostRows)};
    };
    if (n <= 4)
        split(2, 2);
    else if (n <= 6)
        split(2, 3);
    else if (n <= 9)
        split(3, 3);
    else if (n <= 12)
        split(3, 4);
    else if (n <= 16)
        split(4, 4);
    else if (n <= 20)
        split(4, 5);
    else
        split(4, n / 4 + (n % 4 != 0 ? 1 : 0));
    grid.height = n > 20 ? grid.rows * grid.cell.height : client.height;
    return grid;
}

Rect StatGrid::Cell(int index) const {
    const int column = index % columns, row = index / columns;
    const int left = column * cell.width, top = row * cell.height;
    return {left, top, left + cell.width, top + cell.height};
}

/// What the scroll area moves: the grid, drawn anew after every change.
class CStatView::Sheet : public SurfaceWidget {
public:
    explicit Sheet(CStatView& view) : m_view{view} {}

private:
    void OnDraw(Surface& surface) override {
        surface.Clear(kBlack);
        Canvas canvas{surface};
        m_view.Draw(canvas);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_view.Select({event->pos().x(), event->pos().y()});
        SurfaceWidget::mouseReleaseEvent(event);
    }

    CStatView& m_view;
};

CStatView::CStatView(CKEDoc& document) : m_document{document} {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sheet = new Sheet{*this};
    setWidget(m_sheet);
    AddCommands({
        {CommandId::ClearStatistics, [this] { ClearStatistics(); }},
        {CommandId::OpenStatistics, [this] { OpenStatistics(); }},
        {CommandId::SaveStatistics, [this] { SaveStatistics(); }},
        {CommandId::PrintStatistics,
         [this] {
             QtPrinter& printer = Application::Instance().GetPrinter();
             if (!printer.Setup())
                 return;
             if (auto job = printer.StartJob("Statistics")) {
                 Print(*job);
                 job->Finish();
             }
         }},
        // The empty cells say whether statistics are collected.
        {CommandId::StatisticsSetting,
         [this] {
             if (RunStatSettingSheet())
                 ShowChange();
         }},
    });
    Layout(true);
}

CStatView::~CStatView() = default;

void CStatView::Layout(bool force) {
    const int lists = m_document.Engine().GetStatCollectSize();
    const int count = lists > 0 ? lists : -1;
    if (!force && count == m_laidOut)
        return;
    m_laidOut = count;
    const QSize client = viewport()->size();
    m_grid = StatGrid::For(count, {client.width(), client.height()});
    m_sheet->resize(client.width(), std::max(m_grid.height, 1));
}

void CStatView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    Layout(true);
    Invalidate();
}

void CStatView::OnUpdate(Hint hint, const std::optional<CHint>&) {
    // Clearing, opening and choosing send hint 0, which waits for the next paint.
    if (hint != Hint::LinesInserted && hint != Hint::Display)
        return;
    Layout(false);
    Invalidate();
}

void CStatView::Invalidate() {
    m_sheet->Window().Invalidate();
}

// The other views wait for their next paint, but this one shows what its own click or command
// changed at once: cleared charts left on the screen would read as statistics still held.
void CStatView::ShowChange() {
    Layout(false);
    Invalidate();
}

void CStatView::Draw(Canvas& canvas) {
    Layout(false);
    CEngine& engine = m_document.Engine();
    const int active = engine.GetStatCollect().GetActive();
    for (int row = 0, k = 0; row < m_grid.rows; ++row) {
        for (int column = 0; column < m_grid.columns; ++column, ++k) {
            const Rect cell = m_grid.Cell(k);
            if (k < m_laidOut) {
                const CStatList* list = engine.GetStatList(k);
                if (!list)
                    continue;
                const Color fill = list->failCount == 0
                                       ? kWithin
                                       : (list->lastFailed ? kLastOutside : kOnceOutside);
                canvas.SetPen(std::nullopt);
                canvas.SetBrush(Brush{fill});
                canvas.Rectangle(cell);
                DrawChart(canvas, *list, cell);
            } else if (m_laidOut > 0) {
                break;
            } else {
                canvas.SetPen(std::nullopt);
                canvas.SetBrush(Brush{kWithin});
                canvas.Rectangle(cell);
            }
            canvas.SetBrush(std::nullopt);
            if (k == active) {
                canvas.SetPen(Pen{kWhite, 3});
                canvas.Rectangle({cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2});
            } else {
                canvas.SetPen(Pen{kWithin});
                canvas.Rectangle(cell);
            }
        }
    }
    // Within the first cell, inside the frame that marks it when it is the active one.
    if (const std::optional<TextId> empty = EmptyText()) {
        const Rect first = m_grid.Cell(0);
        DrawHint(canvas, Tr(*empty),
                 {first.left + kMargin, first.top + kMargin, first.right - kMargin,
                  first.bottom - kMargin},
                 kWhite);
    }
}

std::optional<TextId> CStatView::EmptyText() const {
    if (m_laidOut >= 0)
        return std::nullopt;
    const CEngine& engine = m_document.Engine();
    // Some models collect them on every run whatever the setting.
    const bool collected =
        engine.GetControl().doStat > 0 || engine.Machine().CollectsStatisticsAlways();
    return collected ? TextId::NoStatisticsYet : TextId::StatisticsOff;
}

void CStatView::DrawChart(Canvas& canvas, const CStatList& list, const Rect& cell) {
    const int height = cell.Height();
    if (list.values.empty() || height < kMargin)
        return;
    double largest = 0;
    for (const CStat& stat : list.values)
        largest = std::max(largest, std::abs(stat.value - list.nominal));
    const double span = std::max({2 * list.plus, 2 * list.minus, largest});
    const double scale = std::max(std::abs(2 * span) / height, 1e-10);
    const double k = 1 / scale;
    const int middle = cell.top + height / 2;
    const auto across = [&](int y, Color color) {
        canvas.SetPen(Pen{color});
        canvas.Line({cell.left, y}, {cell.right, y});
    };
    across(middle, kCentreLine);
    across(middle - static_cast<int>(k * list.plus), kLimitLine);
    across(middle + static_cast<int>(k * list.minus), kLimitLine);
    // A mark covers two pixels left of its place and one right, three above and its own row.
    // The worst value lies half a cell from the nominal, on the cell's edge: its mark is kept
    // inside the frame. The step narrows where the last mark would pass the frame; where there
    // are more values than places even so, the latest are shown.
    const int highest = cell.top + 4, lowest = cell.bottom - 2;
    const int room = cell.right - 2 - (cell.left + kMargin);
    const int count = list.GetCount();
    const int step =
        std::clamp(std::min(cell.Width() / count, room / std::max(count - 1, 1)), 1, kMostStep);
    const int places = std::max(room / step + 1, 1);
    const auto shown =
        std::span{list.values}.last(std::min<std::size_t>(list.values.size(), places));
    int x = cell.left + kMargin;
    for (const CStat& stat : shown) {
        const int y = middle - static_cast<int>((stat.value - list.nominal) * k);
        const int at = lowest < highest ? middle : std::clamp(y, highest, lowest);
        canvas.Fill({x - 2, at - 3, x + 2, at + 1}, kWhite);
        x += step;
    }
    canvas.SetTextColor(kWhite);
    canvas.SetTextBackground(std::nullopt);
    canvas.Text(
        {cell.left + kMargin, cell.top + 12},
        fmt::format("{}-{} ({}:{})", list.name, list.label, list.GetCount(), list.failCount));
}

void CStatView::Select(Point onSheet) {
    for (int k = 0; k < m_grid.columns * m_grid.rows; ++k) {
        if (m_grid.Cell(k).Contains(onSheet)) {
            m_document.Engine().GetStatCollect().SetActive(k);
            m_document.UpdateAllViews(Hint::Everything);
            ShowChange();
            return;
        }
    }
}

// The lines that do not fit on a page go on to the next, from the same height down, under the
// headings again.
void CStatView::Print(PrintJob& job) const {
    CEngine& engine = m_document.Engine();
    const CStatCollect& collect = engine.GetStatCollect();
    if (!job.StartPage())
        return;
    if (collect.GetResult(0)) {
        Canvas page{job};
        Font font{.family = "monospace", .height = job.DotsPerInch() * kPrintPoints / 72};
        page.SetFont(font);
        const FontMetrics ordinary = page.Metrics();
        const int x = 10 * ordinary.averageWidth;
        const int top = 10 * ordinary.height;
        page.Text({x, top}, engine.GetFileName());
        page.Text({x, top + ordinary.height}, get_date_time());

        const std::vector<std::string> table =
            PrintedTable(CStatisticsListModel{m_document}, collect.GetResultSize());
        // A table wider than the paper is set smaller, rather than cut at its edge.
        int widest = 0;
        for (const std::string& line : table)
            widest = std::max(widest, page.TextExtent(line).width);
        const int room = job.GetSize().width - x;
        if (widest > room) {
            font.height = std::max(1, font.height * room / widest);
            page.SetFont(font);
        }
        const int height = page.Metrics().height;
        int y = top + 3 * ordinary.height;
        page.Text({x, y}, table.front());
        y += height;
        for (std::size_t n = 1; n < table.size(); ++n, y += height) {
            if (y + height > job.GetSize().height && y > top + height) {
                if (!job.EndPage() || !job.StartPage())
                    return;
                y = top;
                page.Text({x, y}, table.front());
                y += height;
            }
            page.Text({x, y}, table[n]);
        }
    }
    job.EndPage();
}

void CStatView::ClearStatistics() {
    if (ShowMessage(Tr(TextId::AskClearResults), Buttons::OkCancel) != Answer::Ok)
        return;
    m_document.Engine().ClearStat();
    m_document.UpdateAllViews(Hint::Everything);
    ShowChange();
}

void CStatView::OpenStatistics() {
    if (const auto chosen = Desktop::Current().ChooseFile(
            StatisticsFile(FileRequest::Purpose::Open, m_document.Engine()))) {
        CStatCollect& collect = m_document.Engine().GetStatCollect();
        // The file in use is not read again; any other that does not load leaves the
        // collection as it was.
        if (!EqualNoCase(chosen->string(), collect.GetFileName().string()) &&
            !collect.Open(*chosen))
            TellFileFailed(TextId::FailToOpen, *chosen,
                           OpenFailureCause(*chosen, "it is not a whole statistics file"));
        m_document.Engine().CalculateStat();
        m_document.UpdateAllViews(Hint::Everything);
        ShowChange();
    }
}

void CStatView::SaveStatistics() {
    if (const auto chosen = Desktop::Current().ChooseFile(
            StatisticsFile(FileRequest::Purpose::Save, m_document.Engine()))) {
        if (!m_document.Engine().GetStatCollect().Save(*chosen))
            TellFileFailed(TextId::FailToSave, *chosen, FileErrorText(errno));
        m_document.UpdateAllViews(Hint::Everything);
    }
}

}  // namespace kep

// The statistics of repeated runs: a small control chart for each characteristic that the engine
// collects, laid out in a grid that fills the view. A chart shows the deviations of the values
// from the nominal between the tolerance limits; its cell is green while every value was within
// the tolerance, dark red when the last one fell outside and olive when an earlier one did. A
// click makes a chart the active one of the collection.
#pragma once

#include <optional>

#include <QScrollArea>

#include "app/ui/language/ids.h"
#include "app/ui/views/view.h"
#include "platform/drawing/rect.h"

namespace kep {

class Canvas;
class CKEDoc;
class PrintJob;
struct CStatList;

/// How the grid divides a client area of `client` pixels among `lists` charts (-1 when there are
/// none, which shows four empty cells).
struct StatGrid {
    int columns = 2;
    int rows = 2;
    Size cell{100, 100};
    /// Taller than the client when the charts do not fit in five rows.
    int height = 100;

    static StatGrid For(int lists, Size client);
    Rect Cell(int index) const;
};

class CStatView : public QScrollArea, public View {
public:
    explicit CStatView(CKEDoc& document);
    ~CStatView() override;

    QWidget& Widget() override { return *this; }
    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;
    void Invalidate() override;

    const StatGrid& Grid() const { return m_grid; }
    /// The cell under a point of the sheet, which the click makes the active list.
    void Select(Point onSheet);

    /// The program's name, the date and time, and a line of figures for each characteristic, on as
    /// many pages as they take.
    void Print(PrintJob& job) const;

    static void DrawChart(Canvas& canvas, const CStatList& list, const Rect& cell);
    /// Written over the empty cells: whether statistics are off or none were collected yet.
    std::optional<TextId> EmptyText() const;
    /// Shows what the collection holds now, without waiting for a hint: for a change made by the
    /// view itself, or by a save that took up another statistics file.
    void ShowChange();

private:
    class Sheet;

    void Layout(bool force);
    void Draw(Canvas& canvas);
    void resizeEvent(QResizeEvent* event) override;
    void ClearStatistics();
    void OpenStatistics();
    void SaveStatistics();

    CKEDoc& m_document;
    Sheet* m_sheet = nullptr;
    /// -1 when the grid was laid out for an empty collection.
    int m_laidOut = 0;
    StatGrid m_grid;
};

}  // namespace kep

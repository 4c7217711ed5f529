// The small view beside the control strip. In the matrix operation it is a map of the run matrix,
// from which the stage can be sent to a part. While a step is taught it shows the items picked for
// it in a large preview, with a cross where the stage stands, and lists them below; otherwise it
// shows a small preview of the current step and its set-up texts.
#pragma once

#include <QTimer>
#include <QWidget>
#include <optional>

#include "app/graphics/item_preview.h"
#include "app/ui/language/ids.h"
#include "app/ui/views/view.h"
#include "engine/geometry/point.h"

class QTableWidget;

namespace kep {

class CKEDoc;

class CMeasView : public QWidget, public View {
public:
    explicit CMeasView(CKEDoc& document);

    QWidget& Widget() override { return *this; }
    /// The tools and their tests leave the list as it is.
    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;

    QTableWidget& PickList() { return *m_picks; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int Axes() const;
    void MakeColumns();
    void FillPickList();
    /// Its heading and the first few picks.
    int PickListHeight() const;
    /// Where the stage stands, in the frame and at the scale of the part picture.
    std::optional<QPoint> StageCross();
    void DrawStageCross(QPainter& painter, QPoint at) const;
    bool ShowsStageCross() const;
    QRect SmallPreview() const;
    /// What a click on the small preview does for the current step: the command that shows its
    /// tool or sets it up, whose text is the tip. Nothing for a step that has neither, and then
    /// the preview shows no frame that would offer it.
    std::optional<CommandId> PreviewClick() const;
    /// The preview of the steps, in `area`; black while a step is taught.
    void DrawPreview(QPainter& painter, const QRect& area, bool highlight);
    void DrawPreviewIcon(QPainter& painter, CommandId click) const;
    /// Places the parts of the run matrix in the view; false when it has none.
    bool LayOutMap();
    void MoveToChosenPart();

    CKEDoc& m_document;
    CItemPreview m_preview;
    QTableWidget* m_picks = nullptr;
    QTimer m_crossTimer;
    std::optional<QPoint> m_cross;
    /// Where the part last right-clicked on the map lies.
    std::optional<CDPoint> m_chosenPart;
};

}  // namespace kep

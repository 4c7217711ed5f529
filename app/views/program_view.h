// The part program as a list, one row a step. The active step is marked, a failed measurement is
// red, and a click makes a step active. The rows are a model, so that a long program costs only
// the rows on the screen.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <optional>

#include "app/ui/views/view.h"
#include "app/views/compare_list.h"

namespace kep {

class CKEDoc;

class CProgramModel : public QAbstractListModel {
public:
    explicit CProgramModel(CKEDoc& document) : m_document{document} {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    /// Whether the list shows the program at all: a machine that keeps no programs shows none of
    /// its steps, unless it is an inspection station. Without them the list holds no rows, so
    /// that nothing unseen can be clicked.
    bool ShowsLines() const;
    /// Takes the program's length afresh, and has every shown row asked again.
    void Refresh();
    /// The text of a line: its number, when the engine shows them, and the step.
    std::string LineText(int line) const;
    /// A measurement that did not pass.
    bool IsFailed(int line) const;
    bool IsOutsideTeach(int line) const;

private:
    CKEDoc& m_document;
    int m_rows = 0;
};

class CProgramView : public QListView, public View {
public:
    explicit CProgramView(CKEDoc& document);
    ~CProgramView() override;

    QWidget& Widget() override { return *this; }
    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;
    void Invalidate() override;

    CProgramModel& Model() { return m_model; }
    /// Makes a line active, and tells the other views.
    void MoveActiveTo(int line);
    /// The document's image file joins the compare list.
    void TakeCompareImage();
    /// What the comparison page shows in place of the program.
    CompareList& Compare() { return m_compare; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// A row cut short at the pane's edge shows its whole text in a tip.
    bool viewportEvent(QEvent* event) override;

private:
    bool OnComparisonPage() const;
    /// Whether a row's text is wider than the row, and so ends in an ellipsis.
    bool IsCut(const QModelIndex& row) const;
    void AddCompareCommands();
    void PaintCompareList();
    void PaintBallReadout();
    void OpenCompareImage(bool insert);
    /// The selected picture, changed by `change`, shown again.
    void ChangeCompareImage(bool (CLeadImage::*change)());
    void RotateCompareImage();
    void EditCompareData();
    bool TakeSelectedForComparison();
    /// Lays the selected picture over the camera's, subtracts it, or shows the two in turn; a
    /// second call ends it.
    void OverlayCompareImage();
    void SubtractCompareImage();
    void BlinkCompareImage();
    /// Whether a comparison may start, or, with `whileMaximised`, end while the image is
    /// maximised.
    bool MayCompare(bool whileMaximised) const;

    void AddStepCommands();
    /// Makes a line active from the toolbar: every view hears of it, this one too, and the tools
    /// are shown again.
    void StepTo(int line);
    void FollowActiveLine();
    /// Ctrl toggles the clicked line in the selection; Shift adds the lines up to it. During a
    /// teach the step released on, which is then current, is picked.
    void ExtendSelection(Qt::KeyboardModifiers keys, int lineBefore, bool onStep);

    CKEDoc& m_document;
    CProgramModel m_model;
    /// The row at which a drag that selects began.
    std::optional<int> m_dragAnchor;
    CompareList m_compare;
};

}  // namespace kep

#include "app/views/program_view.h"

#include <fmt/format.h>

#include <QColor>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

#include "app/document/commands/document_commands.h"
#include "app/document/context_menus.h"
#include "app/document/document.h"
#include "app/frames/view_modes.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/ui/qt_text.h"
#include "app/views/ball_readout.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/modes.h"
#include "engine/core/records/item.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"

namespace kep {
namespace {

const QColor kFailed{255, 0, 0};
const QColor kActiveBand{0, 0, 255};
const QColor kSelectedBand{0, 128, 0};
const QColor kEditedBand{128, 0, 0};
const QColor kOutsideMask{192, 192, 192};
/// Beside the line at which a run stops; the other lines keep the room clear, so that all line up.
const QColor kBreakMark{220, 0, 0};
const QColor kNoMark{0, 0, 0, 0};

constexpr int kRowHeight = 14;
constexpr int kMarkSize = kRowHeight - 8;

/// The break point's mark, or the clear room of one. Each is made once: a colour given as the
/// decoration becomes a new icon at every paint of a row, and each new icon leaves pixmaps of its
/// own in Qt's cache.
const QIcon& MarkIcon(bool breakPoint) {
    const auto filled = [](const QColor& color) {
        QPixmap pixmap{kMarkSize, kMarkSize};
        pixmap.fill(color);
        return QIcon{pixmap};
    };
    static const QIcon kBreak = filled(kBreakMark);
    static const QIcon kNone = filled(kNoMark);
    return breakPoint ? kBreak : kNone;
}

/// Wide enough for the largest line number, so that the steps line up.
int NumberWidth(int total) {
    return total < 100 ? 4 : total < 1000 ? 5 : total < 10000 ? 6 : 7;
}

/// Arial 14 pixels high from the top of its accents to the foot of its descenders, so that a row
/// is 14 pixels high; a font's pixel size counts its em alone, which is smaller.
QFont RowFont() {
    QFont font{"Arial"};
    for (int size = kRowHeight; size > 1; --size) {
        font.setPixelSize(size);
        if (QFontMetrics{font}.height() <= kRowHeight)
            break;
    }
    return font;
}

/// Rows as wide as the pane, whatever their text: a step too long for it ends in an ellipsis and
/// shows whole in its tip, so that the list never needs scrolling sideways. The current step's
/// band and the break point's mark are the only marks: the row last clicked gets no focus frame
/// of its own.
class PaneWideRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    /// The font is chosen to fit the row, and the break point's mark is drawn within it.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {0, kRowHeight};
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

}  // namespace

int CProgramModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

bool CProgramModel::ShowsLines() const {
    return m_document.Settings().ShowsProgramSteps();
}

void CProgramModel::Refresh() {
    const int total = ShowsLines() ? m_document.Engine().GetTotal() : 0;
    if (total != m_rows) {
        beginResetModel();
        m_rows = total;
        endResetModel();
    } else if (m_rows > 0) {
        Q_EMIT dataChanged(index(0), index(m_rows - 1));
    }
}

std::string CProgramModel::LineText(int line) const {
    CEngine& engine = m_document.Engine();
    std::string text = engine.GetItemString(line);
    if (!engine.GetControl().lineNumbers)
        return text;
    return fmt::format("{:<{}}{}", line + 1, NumberWidth(engine.GetTotal()), text);
}

bool CProgramModel::IsFailed(int line) const {
    const CEngine& engine = m_document.Engine();
    const CItem* item = engine.GetItem(line);
    return item && engine.IsKindofFeature(line) == StepCategory::Measurement && !item->Succeeded();
}

/// While a step is taught, the lines that it cannot be built on are greyed, and so is everything
/// from the line being edited on.
bool CProgramModel::IsOutsideTeach(int line) const {
    const CEngine& engine = m_document.Engine();
    const WorkMode mode = engine.GetMode();
    if ((mode != WorkMode::Teach && mode != WorkMode::Pick) || engine.GetMaskArraySize() == 0)
        return false;
    const CItem* item = engine.GetItem(line);
    const int edited = engine.GetEditLine();
    return (item && !engine.IsInTeachMask(item->m_dwKind)) || (edited >= 0 && line >= edited);
}

QVariant CProgramModel::data(const QModelIndex& index, int role) const {
    const int line = index.row();
    if (!index.isValid() || line >= m_rows)
        return {};
    const CEngine& engine = m_document.Engine();
    const bool active = line == engine.GetActiveLine();
    const bool idle = engine.GetMode() == WorkMode::Idle;
    switch (role) {
    case Qt::DisplayRole: return ToQt(LineText(line));
    case Qt::ForegroundRole:
        if (IsFailed(line))
            return kFailed;
        if (IsOutsideTeach(line))
            return kOutsideMask;
        return active ? QColor{Qt::white} : QColor{Qt::black};
    case Qt::BackgroundRole:
        if (line == engine.GetEditLine())
            return kEditedBand;
        if (idle && m_document.IsLineSelected(line))
            return kSelectedBand;
        return active ? QVariant{kActiveBand} : QVariant{};
    case Qt::DecorationRole: return MarkIcon(line == engine.GetBreakLine());
    default: return {};
    }
}

CProgramView::CProgramView(CKEDoc& document) : m_document{document}, m_model{document} {
    setModel(&m_model);
    setUniformItemSizes(true);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setFocusPolicy(Qt::ClickFocus);
    setFont(RowFont());
    // The rows run to the pane's edges, which the window's layout sets.
    setFrameShape(NoFrame);
    setItemDelegate(new PaneWideRows{this});
    // The break point's mark stands within a row.
    setIconSize({kMarkSize, kMarkSize});
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    m_model.Refresh();
    AddCompareCommands();
    AddCommands({{CommandId::PrintAll, [this] { PrintAllSteps(m_document); },
                  [this] { return m_document.Engine().GetTotal() > 0; }}});
    AddStepCommands();
    // The list answers View... itself, so that the command stays enabled here and does nothing.
    AddCommand({CommandId::ViewCapture, [] {}});
}

void CProgramView::MoveActiveTo(int line) {
    CEngine& engine = m_document.Engine();
    const int old = engine.GetActiveLine();
    if (line == old)
        return;
    engine.ChangeActiveTo(line);
    m_model.Refresh();
    UpdateOtherViews(Hint::ActiveLineMoved, CHint{Hint::ActiveLineMoved, old, line});
    FollowCurrentStep(m_document);
}

/// The frame's buttons that go to the first, previous, next and last step. Each is offered only
/// while the engine is idle and the move would change the active line.
void CProgramView::AddStepCommands() {
    const CEngine& engine = m_document.Engine();
    const auto steps = [&engine] { return engine.GetTotal(); };
    const auto active = [&engine] { return engine.GetActiveLine(); };
    const auto may = [&engine, steps](auto moves) {
        return [&engine, steps, moves] {
            return steps() > 0 && engine.GetMode() == WorkMode::Idle && moves();
        };
    };
    AddCommands({
        {CommandId::FirstStep, [this] { StepTo(0); }, may([active] { return active() != 0; })},
        {CommandId::PreviousStep, [this, active] { StepTo(std::max(active() - 1, 0)); },
         may([active] { return active() > 0; })},
        {CommandId::NextStep,
         [this, steps, active] { StepTo(std::min(active() + 1, steps() - 1)); },
         may([steps, active] { return active() < steps() - 1; })},
        {CommandId::LastStep, [this, steps] { StepTo(steps() - 1); },
         may([steps, active] { return steps() != active() + 1; })},
    });
}

void CProgramView::StepTo(int line) {
    CEngine& engine = m_document.Engine();
    const CHint moved{Hint::ActiveLineMoved, engine.GetActiveLine(), line};
    engine.ChangeActiveTo(line);
    m_document.UpdateAllViews(Hint::ActiveLineMoved, moved);
    m_document.UpdateAllViews(Hint::ToolTested);
    FollowCurrentStep(m_document);
}

// The mouse

void CProgramView::mousePressEvent(QMouseEvent* event) {
    if (OnComparisonPage()) {
        if (event->button() == Qt::RightButton) {
            const QPoint at = event->position().toPoint();
            m_compare.PickAt({at.x(), at.y()});
            viewport()->update();
        }
        return;
    }
    const bool extending = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (event->button() == Qt::LeftButton && !extending) {
        m_document.ClearSelection();
        const int row = indexAt(event->position().toPoint()).row();
        m_dragAnchor = row >= 0 ? std::optional{row} : std::nullopt;
    }
    QListView::mousePressEvent(event);
}

/// Dragging selects every line from where it began, in either direction.
void CProgramView::mouseMoveEvent(QMouseEvent* event) {
    const bool extending = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const int row = indexAt(event->position().toPoint()).row();
    if (!extending && m_dragAnchor && row >= 0 && row != *m_dragAnchor) {
        m_document.ClearSelection();
        for (int line = std::min(row, *m_dragAnchor); line <= std::max(row, *m_dragAnchor); ++line)
            m_document.SelectLine(line);
        m_model.Refresh();
    }
    QListView::mouseMoveEvent(event);
}

void CProgramView::mouseReleaseEvent(QMouseEvent* event) {
    const int lineBefore = m_document.Engine().GetItemLine();
    const QModelIndex released = indexAt(event->position().toPoint());
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        // The step under the release becomes current, wherever the button went down.
        if (released.isValid() && !OnComparisonPage() &&
            m_document.Engine().GetMode() != WorkMode::Modify)
            MoveActiveTo(released.row());
        ExtendSelection(event->modifiers(), lineBefore, released.isValid());
    }
    m_dragAnchor.reset();
    m_model.Refresh();
}

/// A double click tests the current step alone, which the press before it made current.
void CProgramView::mouseDoubleClickEvent(QMouseEvent* event) {
    CEngine& engine = m_document.Engine();
    if (event->button() == Qt::LeftButton && engine.GetTotal() > 0) {
        m_document.TestStep();
        m_document.UpdateAllViews(Hint::Overlay);
        if (CMotion* motion = engine.Motion())
            motion->StickOff();
    }
    QListView::mouseDoubleClickEvent(event);
}

void CProgramView::ExtendSelection(Qt::KeyboardModifiers keys, int lineBefore, bool onStep) {
    CEngine& engine = m_document.Engine();
    const WorkMode mode = engine.GetMode();
    if (mode == WorkMode::Teach || mode == WorkMode::Pick) {
        // The blank space below the last step makes no step current, so it picks none.
        if (onStep)
            m_document.AddStepToTeach(-1);
        return;
    }
    if (mode != WorkMode::Idle)
        return;
    const int line = engine.GetItemLine();
    if (keys & Qt::ControlModifier) {
        m_document.SelectLine(kNoLine);
    } else if (keys & Qt::ShiftModifier) {
        const int count = m_document.GetSelectionCount();
        // From a selection the lines strictly between; from none, both ends too.
        const int from = count > 0 ? m_document.GetSelectedLine(count - 1) : lineBefore;
        const int first = std::min(from, line) + (count > 0 ? 1 : 0);
        const int last = std::max(from, line) - (count > 0 ? 1 : 0);
        for (int each = first; each <= last; ++each)
            m_document.SelectLine(each);
    }
}

void CProgramView::contextMenuEvent(QContextMenuEvent* event) {
    const CSystemSettings& settings = m_document.Settings();
    if (settings.system.page == Page::Comparison) {
        ShowContextMenu(ContextMenu::Compare, {event->globalPos().x(), event->globalPos().y()});
        return;
    }
    if (settings.general.mode != OperationMode::Edit || settings.system.page == Page::BallGrid)
        return;
    const WorkMode mode = m_document.Engine().GetMode();
    const ContextMenu menu = mode == WorkMode::Teach    ? ContextMenu::Teach
                             : mode == WorkMode::Modify ? ContextMenu::Modify
                                                        : ContextMenu::Program;
    ShowContextMenu(menu, {event->globalPos().x(), event->globalPos().y()});
}

// The comparison page shows its pictures and the ball mode its balls, in place of the program.
void CProgramView::paintEvent(QPaintEvent* event) {
    if (OnComparisonPage())
        return PaintCompareList();
    if (m_document.Engine().GetMode() == WorkMode::BallTool)
        return PaintBallReadout();
    QListView::paintEvent(event);
}

bool CProgramView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QListView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex row = indexAt(help->pos());
    const bool listed = !OnComparisonPage() && m_document.Engine().GetMode() != WorkMode::BallTool;
    if (listed && row.isValid() && IsCut(row))
        QToolTip::showText(help->globalPos(), row.data().toString(), viewport(), visualRect(row));
    else
        QToolTip::hideText();
    return true;
}

bool CProgramView::IsCut(const QModelIndex& row) const {
    // An item view keeps this margin on each side of a row's text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const QString text = row.data().toString();
    return fontMetrics().horizontalAdvance(text) > visualRect(row).width() - 2 * margin;
}

void CProgramView::PaintBallReadout() {
    const Size size{viewport()->width(), viewport()->height()};
    Surface surface{size, kWhite};
    Canvas canvas{surface};
    DrawBallReadout(canvas, MakeBallReadout(m_document.Engine(), m_document.Settings().Machine(),
                                            size.width, canvas.TextExtent("x")));
    QPainter painter{viewport()};
    surface.Read([&painter](const PictureView& pixels) { painter.drawImage(0, 0, ToQt(pixels)); });
}

void CProgramView::FollowActiveLine() {
    const int line = m_document.Engine().GetActiveLine();
    if (line >= 0 && line < m_model.rowCount())
        scrollTo(m_model.index(line), EnsureVisible);
}

void CProgramView::Invalidate() {
    m_model.Refresh();
    viewport()->update();
}

void CProgramView::OnUpdate(Hint hint, const std::optional<CHint>&) {
    Invalidate();
    const bool running = m_document.Engine().GetMode() == WorkMode::Run;
    if ((hint == Hint::Overlay || hint == Hint::ToolTested) && !running)
        return;
    if (hint != Hint::ToolProcessed)
        FollowActiveLine();
}

}  // namespace kep

#include "app/views/program_view.h"

#include <fmt/format.h>

#include <QColor>

#include "app/document/document.h"
#include "app/ui/qt_text.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/modes.h"
#include "engine/core/records/item.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"

namespace kep {
namespace {

const QColor kFailed{255, 0, 0};
const QColor kActiveBand{0, 0, 255};
const QColor kSelectedBand{0, 128, 0};
const QColor kEditedBand{128, 0, 0};
const QColor kOutsideMask{192, 192, 192};

/// Wide enough for the largest line number, so that the steps line up.
int NumberWidth(int total) {
    return total < 100 ? 4 : total < 1000 ? 5 : total < 10000 ? 6 : 7;
}

}  // namespace

int CProgramModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

void CProgramModel::Refresh() {
    const int total = m_document.Engine().GetTotal();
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
    default: return {};
    }
}

CProgramView::CProgramView(CKEDoc& document) : m_document{document}, m_model{document} {
    setModel(&m_model);
    setUniformItemSizes(true);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setFocusPolicy(Qt::ClickFocus);
    QFont font{"Arial"};
    font.setPixelSize(14);
    setFont(font);
    connect(this, &QListView::clicked, [this](const QModelIndex& index) {
        if (m_document.Engine().GetMode() != WorkMode::Modify)
            MoveActiveTo(index.row());
    });
    m_model.Refresh();
}

void CProgramView::MoveActiveTo(int line) {
    CEngine& engine = m_document.Engine();
    const int old = engine.GetActiveLine();
    if (line == old)
        return;
    engine.ChangeActiveTo(line);
    m_model.Refresh();
    UpdateOtherViews(Hint::ActiveLineMoved, CHint{Hint::ActiveLineMoved, old, line});
}

void CProgramView::FollowActiveLine() {
    const int line = m_document.Engine().GetActiveLine();
    if (line >= 0 && line < m_model.rowCount())
        scrollTo(m_model.index(line), EnsureVisible);
}

void CProgramView::Invalidate() {
    m_model.Refresh();
}

void CProgramView::OnUpdate(Hint hint, const std::optional<CHint>&) {
    m_model.Refresh();
    const bool running = m_document.Engine().GetMode() == WorkMode::Run;
    if ((hint == Hint::Overlay || hint == Hint::ToolTested) && !running)
        return;
    if (hint != Hint::ToolProcessed)
        FollowActiveLine();
}

}  // namespace kep

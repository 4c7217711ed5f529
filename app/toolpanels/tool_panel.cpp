/*
 * Mirrors the engine's active tool in the panel's members and carries edits back. Load fills the
 * members from the rows of the listed properties, then lets the panel read its own values. An edit
 * only sets a bit in m_pending; Store later writes the marked groups, geometry before parameters.
 * Load, Store and AskPrompt touch no tool unless EditsActiveTool holds.
 */
#include "app/toolpanels/tool_panel.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QScrollArea>
#include <algorithm>
#include <utility>

#include "app/document/document.h"
#include "app/toolpanels/tool_properties.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "engine/engine.h"

namespace kep {

namespace {

// True when the two share a bit: Whole (3) includes both groups, and a pending value of 0 includes
// neither.
bool Includes(PanelGroup whole, PanelGroup part) {
    return (static_cast<unsigned>(whole) & static_cast<unsigned>(part)) != 0;
}

/// Round the lines of a panel and of each of its groups, in pixels, while the lines of a form
/// stand frame to frame; between the parts of a panel, a label and its control; and beside the
/// controls of a group.
constexpr int kPanelLineGap = 1;
constexpr int kPanelGroupGap = 2;
constexpr int kPanelSideGap = 3;

/// Closes up the lines of a form that was laid out for a dialog.
void CloseUpLines(QWidget& content) {
    for (QLayout* layout : content.findChildren<QLayout*>()) {
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            grid->setVerticalSpacing(0);
            // The smaller value wins, so a form that already stands closer than 3 pixels is not
            // spread out.
            grid->setHorizontalSpacing(std::min(grid->horizontalSpacing(), kPanelSideGap));
            continue;
        }
        auto* box = qobject_cast<QBoxLayout*>(layout);
        if (!box)
            continue;
        box->setSpacing(std::min(box->spacing(), kPanelGroupGap));
        if (qobject_cast<QGroupBox*>(box->parentWidget()))
            box->setContentsMargins(kPanelSideGap, kPanelLineGap, kPanelSideGap, kPanelLineGap);
    }
}

}  // namespace

CToolPanel::CToolPanel(CKEDoc& document, ToolType type,
                       std::initializer_list<ToolProperty> properties, Routines routines)
    : m_document{document}, m_type{type}, m_properties{properties}, m_routines{routines} {
    // Sorting by enumerator gives the order of the engine calls, so a constructor may list its
    // properties in any order.
    std::ranges::sort(m_properties);
    m_shape.SetShape(60, 65, 30, 40);
}

QWidget& CToolPanel::Widget() {
    const bool made = m_linesClosedUp;
    QWidget& pane = FormView::Widget();
    // The spacing is changed on the first call only; later calls return the pane as it stands.
    if (!made) {
        if (auto* area = qobject_cast<QScrollArea*>(&pane); area && area->widget()) {
            area->widget()->setContentsMargins(kPanelLineGap, kPanelLineGap, kPanelLineGap,
                                               kPanelLineGap);
            CloseUpLines(*area->widget());
        }
        m_linesClosedUp = true;
    }
    return pane;
}

CEngine& CToolPanel::Engine() const {
    return m_document.Engine();
}

bool CToolPanel::EditsActiveTool() const {
    return Engine().GetTool() && Engine().GetToolID() == m_type;
}

const CTool* CToolPanel::Record() const {
    return Engine().GetTool();
}

// The action adds its bit to those already set, so a geometry and a parameter edit before one
// Store give 1 | 2 = 3 and both are written.
Action CToolPanel::Writes(PanelGroup group) {
    if (m_routines == Routines::One)
        group = PanelGroup::Whole;
    return [this, group] { m_pending |= static_cast<unsigned>(group); };
}

Action CToolPanel::Writes(PanelGroup group, Action then) {
    // There is one slot for the follow-up: if two such edits come before a Store, only the later
    // `then` runs.
    return [this, mark = Writes(group), then = std::move(then)] {
        mark();
        m_afterWrite = then;
    };
}

Action CToolPanel::TellAllViews(Hint hint) {
    return [this, hint] { Document().UpdateAllViews(hint); };
}

// Marks left by earlier edits are written along with this group. The Load then shows the values
// that the engine holds after the write.
void CToolPanel::WriteNow(PanelGroup group) {
    Writes(group)();
    Store();
    Load();
}

void CToolPanel::Load() {
    if (!EditsActiveTool())
        return;
    for (const ToolProperty property : m_properties)
        RowOf(property).read(*this, Engine());
    ReadOwn(Engine());
}

void CToolPanel::Store() {
    // Both are emptied before the check below, so an edit meant for a tool that is no longer
    // active is dropped and cannot reach the next one.
    const auto pending = static_cast<PanelGroup>(std::exchange(m_pending, 0));
    const Action then = std::exchange(m_afterWrite, {});
    if (!EditsActiveTool())
        return;
    if (Includes(pending, PanelGroup::Geometry))
        Write(PanelGroup::Geometry);
    if (Includes(pending, PanelGroup::Parameters))
        Write(PanelGroup::Parameters);
    // Sent after both groups are written, so the other views redraw from the finished tool.
    if (Includes(pending, PanelGroup::Geometry))
        UpdateOtherViews(Hint::Overlay);
    if (then)
        then();
}

void CToolPanel::Write(PanelGroup group) {
    for (const ToolProperty property : m_properties) {
        const PropertyRow& row = RowOf(property);
        if (row.group == group)
            row.write(*this, Engine());
    }
    // Called once for each group, so a panel of one routine comes here twice in a Store.
    WriteOwn(Engine(), group);
}

// Writes the parameters itself and clears their mark, so the next Store does not repeat them; a
// geometry mark stays pending.
void CToolPanel::AskPrompt() {
    // The box's state reaches the tool before the question is asked.
    m_pending &= ~static_cast<unsigned>(PanelGroup::Parameters);
    if (!EditsActiveTool())
        return;
    Write(PanelGroup::Parameters);
    // Clearing the box ends here, with the tool updated and no question asked.
    if (!m_pause)
        return;
    CInputDlg prompt{Id::Prompt};
    prompt.m_text = Engine().GetToolPromptString();
    if (prompt.DoModal())
        Engine().SetToolPromptString(prompt.m_text);
}

}  // namespace kep

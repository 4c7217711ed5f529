#include "app/toolpanels/tool_wizard_view.h"

#include <QWidget>

#include "app/document/document.h"
#include "engine/engine.h"

namespace kep {

CToolWizardView::CToolWizardView(CKEDoc& document) : m_document{document} {
    // On one line where the pane is wide enough; in a narrow one the buttons go two or one a
    // line.
    SetLayout(Column{
        Label(TextId::FindTool),
        Flow{
            Readout(Id::NumberOfPoints, [this] { return std::to_string(m_count); }).Width(4),
            Flow{
                Flow{
                    Button(TextId::Add, [this] { OnWizardAdd(); }),
                    Button(TextId::Remove, [this] { OnWizardRemove(); }),
                },
                Flow{
                    Button(TextId::Ok, [this] { OnWizardOk(); }).EnabledIf(&m_count),
                    Button(TextId::Cancel, [this] { OnWizardCancel(); }),
                },
            },
        },
    });
}

CEngine& CToolWizardView::Engine() const {
    return m_document.Engine();
}

void CToolWizardView::Load() {
    m_count = Engine().GetToolWizardTotal();
}

void CToolWizardView::OnUpdate(Hint, const std::optional<CHint>&) {
    Widget().setVisible(Engine().IfToolWizard());
    Reload();
}

void CToolWizardView::OnWizardAdd() {
    Engine().AddToolWizard();
    Engine().ShowTool();
    Load();
    // As a position clicked in the image, and as Remove: the control strip's Finish counts it.
    UpdateOtherViews(Hint::Overlay);
}

void CToolWizardView::OnWizardRemove() {
    // The last entry: an index outside the list stands for it.
    Engine().RemoveToolWizard(-1);
    Engine().ShowTool();
    Load();
    UpdateOtherViews(Hint::Overlay);
}

void CToolWizardView::OnWizardCancel() {
    EndWizard();
    UpdateOtherViews(Hint::Overlay);
}

// As the control strip's Finish: the engine chooses the type by the number of positions (an
// edge, an arc or a circle), a circle larger than the picture is offered to edge tools, and the
// wizard ends with the panel of the tool made.
void CToolWizardView::OnWizardOk() {
    m_document.RunToolWizard();
    Load();
    Widget().hide();
}

void CToolWizardView::EndWizard() {
    Engine().ClearToolWizard();
    Engine().ShowTool();
    Engine().EnableToolWizard(false);
    m_document.EndTeachInterruptedByWizard();
    m_document.RefreshFeatureView(false);
    Load();
    Widget().hide();
}

}  // namespace kep

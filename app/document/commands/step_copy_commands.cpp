// A taught step copied to another line, and a tool step given the tool as it is on the image now.
#include <string>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/language/phrase.h"
#include "engine/core/program/step.h"
#include "engine/engine.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

// Copies the current step to a line and name the operator enters, or refreshes its tool from the
// engine. Both act on the engine's item line and mark the document modified only when the change
// went through. Cancelling either dialog of the copy leaves the program untouched.
void CopyStep(CKEDoc& doc) {
    CInputDlg line{"New Line Number", InputMode::Digits};
    if (!line.DoModal())
        return;
    CInputDlg name{"New Item Name"};
    if (!name.DoModal())
        return;
    CEngine& engine = doc.Engine();
    if (engine.CopyItem(engine.GetItemLine(), ToInt(line.m_text), name.m_text))
        doc.SetModifiedFlag();
    // Redraws even when CopyItem refused, since only the modified flag depends on its result.
    doc.UpdateAllViews(Hint::Display);
}

void UpdateStepTool(CKEDoc& doc) {
    if (!doc.Settings().CheckPassword(PasswordLevel::Programming))
        return;
    if (doc.Settings().tool.warnUpdate &&
        ShowMessage(Tr(TextId::AskUpdateTool), Buttons::YesNo, Severity::Question) != Answer::Yes)
        return;
    CEngine& engine = doc.Engine();
    const auto step = StepAt(engine, engine.GetItemLine());
    if (!step)
        return;
    // The new tool must be in the item first, because the calculation and drawing that follow work
    // from that same item.
    engine.UpdateTool(step->item.m_dwTool);
    step->handler.Calculation(step->item, true);
    step->handler.Draw(step->item);
    ToolStep{step->item}.SetPrompt(engine.GetToolPromptString());
    doc.SetModifiedFlag();
    doc.UpdateAllViews(Hint::Overlay);
}

}  // namespace

void AddStepCopyCommands(CKEDoc& doc) {
    // An empty program has no step to copy or update, so both commands share this condition.
    const auto hasSteps = [&doc] { return IsEngineIdle() && doc.Engine().GetTotal() > 0; };
    doc.AddCommands({
        {CommandId::CopyStep, [&doc] { CopyStep(doc); }, hasSteps},
        {CommandId::UpdateTool, [&doc] { UpdateStepTool(doc); }, hasSteps},
    });
}

}  // namespace kep

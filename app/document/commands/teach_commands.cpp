// The commands that begin teaching a feature from image tools, and the one that enters the active
// tool as a step.
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"

namespace kep {
namespace {

struct TeachCommand {
    CommandId id;
    StepKind kind;
};

constexpr TeachCommand kFeatureCommands[] = {
    {CommandId::RelativeTool, StepKind::RelativeTool},
    {CommandId::Point, StepKind::Point},
    {CommandId::Line, StepKind::Line},
    {CommandId::Plane, StepKind::Plane},
    {CommandId::Line3D, StepKind::Line3D},
    {CommandId::Circle, StepKind::Circle},
    {CommandId::Arc, StepKind::Arc},
    {CommandId::Slot, StepKind::Slot},
    {CommandId::Group, StepKind::Group},
};

/// Whether a feature of this kind may be taught now.
bool MayTeachFeature(const CKEDoc& doc, StepKind kind) {
    const CEngine& engine = doc.Engine();
    if (doc.Settings().tool.hide)
        return false;
    switch (engine.GetMode()) {
    case WorkMode::Idle:
    case WorkMode::Insert: return !doc.IsImageModeActive();
    case WorkMode::Pick: return engine.CanDoWizardFeature(kind);
    case WorkMode::Teach: {
        // Only the feature being taught, before anything is picked for it, and not twice.
        const CFeature* taught = engine.GetTeachFeature();
        return doc.PendingTeachKind() != kind && taught && taught->IsA() == kind &&
               engine.GetNameArraySize() == 0;
    }
    default: return false;
    }
}

bool MayEnterTool(const CKEDoc& doc) {
    const WorkMode mode = doc.Engine().GetMode();
    const bool modeAllows = mode == WorkMode::Idle || mode == WorkMode::Teach ||
                            mode == WorkMode::Insert || mode == WorkMode::Pick;
    return modeAllows && !doc.IsImageModeActive();
}

}  // namespace

void AddTeachCommands(CKEDoc& doc) {
    for (const TeachCommand& command : kFeatureCommands) {
        doc.AddCommand({
            .id = command.id,
            .run = [&doc, command] { doc.TeachStep(command.kind); },
            .enabled = [&doc, command] { return MayTeachFeature(doc, command.kind); },
        });
    }
    doc.AddCommand({CommandId::EnterTool, [&doc] { doc.TeachActiveFeature(); },
                    [&doc] { return MayEnterTool(doc); }});
}

}  // namespace kep

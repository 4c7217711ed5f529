#include "engine/steps/messages/formfit_feature.h"

#include <fmt/format.h>

#include "engine/core/control.h"
#include "engine/core/item_bits.h"
#include "engine/engine.h"
#include "engine/output/links/automation_link.h"

namespace kep {
namespace {

/// The commands whose text or number the operator gives in the set-up.
bool TakesArgument(FormFitCommand command) {
    using enum FormFitCommand;
    switch (command) {
    case NewDocument:
    case NewCloud:
    case OpenModel:
    case ImportIges:
    case ImportData:
    case CloudProbeRadius:
    case DeviationMagnification: return true;
    default: return false;
    }
}

}  // namespace

CFormFitFeature::CFormFitFeature(CEngine& engine)
    : CFunctionFeature{engine,
                       StepKind::FormFit,
                       {.picks = PickRule{" (>0", {KindBit::Point, KindBit::ImageTool}, 1},
                        .notesUnit = true}} {}

bool CFormFitFeature::Prepare(CItem& item, Origin) {
    FormFitStep{item}.SetCommand(static_cast<FormFitCommand>(m_nSubKind));
    return true;
}

bool CFormFitFeature::Setup(CItem& item) {
    return !TakesArgument(FormFitStep{item}.Command()) || CFunctionFeature::Setup(item);
}

/// The program takes the step only when it accepts the command.
bool CFormFitFeature::Complete(CItem& item, Origin) {
    return Calculation(item, true);
}

bool CFormFitFeature::Calculation(CItem& item, bool) {
    CEngine& engine = Engine();
    const FormFitStep step{item};
    if (step.Command() != FormFitCommand::AddPoints)
        return engine.AutomationExecCommand(static_cast<int>(step.Command()), step.Text(),
                                            step.Value());
    const std::vector<CDPoint> points = GatherPoints(item);
    if (points.empty())
        return false;
    const double unit = engine.GetControl().unitFactor;
    for (const CDPoint& point : points)
        engine.AutomationExecCommand(point.x * unit, point.y * unit, point.z * unit);
    return true;
}

std::string CFormFitFeature::GetString(int, const CItem& item) const {
    const FormFitStep step{item};
    const std::string command = Engine().AutomationCommandSring(static_cast<int>(step.Command()));
    if (!Engine().GetControl().lineDetail)
        return fmt::format("{} ({})", GetItemName(), command);
    if (step.Text().empty())
        return CFeature::GetString(0, GetItemName(), command, item);
    return fmt::format("{} ({}, {})", GetItemName(), command, step.Text());
}

std::vector<std::string> CFormFitFeature::Describe(const CItem& item) const {
    const FormFitStep step{item};
    std::vector<std::string> lines{
        GetItemName(), Engine().AutomationCommandSring(static_cast<int>(step.Command()))};
    if (!step.Text().empty())
        lines.push_back(step.Text());
    return lines;
}

}  // namespace kep

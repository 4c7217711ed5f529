/*
 * Shows the operator an instruction, a yes/no question or the marked results of one measurement,
 * depending on the step's mode. The step keeps its measurement by name and looks it up again
 * whenever it runs or is described, so a run fails once that measurement is gone. In results mode
 * a step without a source succeeds and shows nothing.
 */
#include "engine/steps/results/pop_result_feature.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/message_box.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr std::size_t kMostShown = 3;

}  // namespace

CPopResultFeature::CPopResultFeature(CEngine& engine)
    : CFunctionFeature{
          engine,
          StepKind::PopResult,
          {.inserted = false, .picks = PickRule{" (= 1", {KindBit::Measurement}, 1, 1}}} {}

bool CPopResultFeature::Prepare(CItem& item, Origin origin) {
    PopResultStep step{item};
    step.SetSeconds(PopResultStep::kDefaultSeconds);
    // Only a taught step takes over the selected lines and is put into results mode; any other
    // origin keeps the mode and lines it came with.
    if (origin != Origin::Taught)
        return true;
    const auto lines = Engine().GetSelectedLines();
    item.m_arrLine.assign(lines.begin(), lines.end());
    Engine().ClearSelection();
    step.SetMode(PopMode::Results);
    return true;
}

bool CPopResultFeature::Setup(CItem& item) {
    const PopResultStep step{item};
    // Nothing else has a display time to ask for, so such a step is accepted as it stands.
    if (step.Mode() != PopMode::Results || step.Source().empty())
        return true;
    return AskSetup(item);
}

bool CPopResultFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    const PopResultStep step{item};
    switch (step.Mode()) {
    case PopMode::Instruction:
        engine.ShowPromptMag(step.PictureType(), step.PictureParameter(), step.Text(),
                             step.Answer());
        return true;
    case PopMode::Question:
        // Any reply but Yes leaves the run counter alone, and the step succeeds either way.
        if (EngineMessageBox(step.Text(), Buttons::YesNo) == kep::Answer::Yes) {
            EngineMessageBox(step.Answer());
            engine.SetRunCounter(0);
        }
        return true;
    case PopMode::Results: break;
    }
    if (step.Source().empty())
        return true;
    const CItem* measured = engine.GetItem(step.Source());
    if (!measured)
        return false;
    std::array<const CResult*, kMostShown> shown{};
    std::size_t taken = 0;
    // Marked results are taken in stored order up to the limit: of five with only the second
    // unmarked, the first, third and fourth go up.
    for (const CResult& result : measured->m_arrResult) {
        if (taken == kMostShown)
            break;
        if (result.GetOutput(OutputFlag::Shown))
            shown[taken++] = &result;
    }
    if (taken == 0)
        return false;
    engine.ShowPassFailMag(std::span{shown}.first(taken), step.ShownFor());
    return true;
}

std::string CPopResultFeature::GetString(int, const CItem& item) const {
    const PopResultStep step{item};
    if (step.Source().empty())
        return "MSG: " + step.Text();
    return fmt::format("{} ({})", GetItemName(), step.Source());
}

std::vector<std::string> CPopResultFeature::Describe(const CItem& item) const {
    const PopResultStep step{item};
    if (step.Mode() != PopMode::Results || step.Source().empty())
        return {step.Text()};
    const CItem* measured = Engine().GetItem(step.Source());
    // A measurement that can no longer be found is listed as failed.
    const bool passed = measured && measured->Succeeded();
    return {GetItemName(), step.Source(),
            GetTextEntry(passed ? EngineText::Pass : EngineText::Fail)};
}

}  // namespace kep

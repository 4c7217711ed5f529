/*
 * Files a text among the engine's results, either the step's own or one built from the value of
 * another step. Run makes a new result each time and has Report supply its title. Report also
 * stores the text it builds in the step, where Describe later finds it.
 */
#include "engine/steps/results/add_result_feature.h"

#include <fmt/format.h>

#include "engine/core/control.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"
#include "engine/textprog/variable_array.h"

namespace kep {

namespace {

/// Made with the step and filed at every run, so that the outputs list it as a text.
constexpr auto kTextUnit = static_cast<ResultUnit>(100);

CResult TextResult() {
    CResult result;
    result.m_wType = ResultType::Other;
    result.m_wUnit = kTextUnit;
    return result;
}

}  // namespace

CAddResultFeature::CAddResultFeature(CEngine& engine)
    : CFunctionFeature{engine,
                       StepKind::AddResult,
                       {.picks = PickRule{" (= 0, 1", {KindBit::Count, KindBit::Math}, 0, 1}}} {}

bool CAddResultFeature::Prepare(CItem& item, Origin origin) {
    // Only a newly inserted step gets a fresh result with the default tolerances; with another
    // origin, the results it has are kept.
    if (origin == Origin::Inserted) {
        CResult result = TextResult();
        result.m_wOutput = {};
        result.m_dPlus = Engine().GetControl().defaultPlus;
        result.m_dMinus = Engine().GetControl().defaultMinus;
        item.m_arrResult = {std::move(result)};
    }
    return true;
}

void CAddResultFeature::OnAdded(CItem& item) {
    if (!item.m_arrResult.empty()) {
        // Run ignores its second argument, so an empty one will do to file the result as soon as
        // the step is added.
        RUN_STRUCT unused;
        Run(item, unused);
    }
}

std::string CAddResultFeature::GetString(int, const CItem& item) const {
    const AddResultStep step{item};
    return fmt::format("{} ({})", GetItemName(),
                       step.Source().empty() ? step.Text() : step.Source());
}

std::vector<std::string> CAddResultFeature::Describe(const CItem& item) const {
    return {GetItemName(), AddResultStep{item}.Text()};
}

std::string CAddResultFeature::Report(CItem& item) const {
    CEngine& engine = Engine();
    AddResultStep step{item};
    if (step.Source().empty())
        return step.Text();
    // If the named step is gone, the title is empty, but Run still files the result.
    const CItem* source = engine.GetItem(step.Source());
    if (!source)
        return {};
    const std::string& name = source->m_strTitle;
    // Tested before Math, so a source with both bits is read as an integer variable. An unknown
    // variable clears the stored text.
    if (source->Has(KindBit::Count)) {
        int value = 0;
        const bool known = engine.GetVariables().GetInt(name, value);
        step.SetText(known ? fmt::format("{} = {}", name, value) : "");
    } else if (source->Has(KindBit::Math)) {
        // Six decimals are written: 1.5 with a unit factor of 2 gives 3.000000.
        step.SetText(
            fmt::format("{} = {:f}", name, source->m_dData1 * engine.GetControl().unitFactor));
    } else {
        return {};
    }
    return step.Text();
}

bool CAddResultFeature::Run(CItem& item, RUN_STRUCT&) {
    // Comes before Report, so that what is entered now already shapes this run's text.
    if (AddResultStep{item}.AsksAtRun())
        Setup(item);
    CResult result = TextResult();
    result.m_strName = item.m_strName;
    result.m_strTitle = Report(item);
    Engine().AddResult(std::move(result));
    return true;
}

}  // namespace kep

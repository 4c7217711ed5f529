// Calculating and listing a measurement. How it is made is in measure_teaching.cpp.
#include "engine/measure/measure_outline.h"

#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/engine.h"

#include <fmt/format.h>

#include <algorithm>

namespace kep {
namespace {

bool IsShown(const CResult& result) {
    return result.GetOutput(OutputFlag::Shown);
}

}  // namespace

CMeasureOutline::CMeasureOutline(CEngine& engine, const MeasureKind& kind)
    : CMeasureFeature(engine, kind.kind), m_kind(kind) {}

// The sources are checked first, because Measure relies on their being there and valid. Results
// are recorded before the step is judged, since its verdict is read from theirs.
bool CMeasureOutline::Calculation(CItem& item, bool showMessages) {
    const bool sourcesValid = CheckValid(item);
    const auto readings = sourcesValid ? Measure(item, showMessages) : std::nullopt;
    item.SetValid(readings.has_value());
    // Without readings the step is invalid. That still counts as success for a kind with
    // `waitsForSources`, but only if the sources were at fault; a Measure without an answer
    // returns false for every kind.
    if (!readings)
        return !sourcesValid && m_kind.waitsForSources;
    // An empty list leaves the step valid, with its old values and verdict. The early return also
    // keeps MainValue, which takes the front reading by default, from being called on nothing.
    if (readings->empty())
        return true;

    for (std::size_t i = 0; i < std::min(readings->size(), item.m_arrResult.size()); ++i)
        Record(item.m_arrResult[i], (*readings)[i]);
    item.m_dData1 = MainValue(item, *readings);
    // Comes after MainValue because, in the first-shown form, it replaces that value with the
    // adjusted actual of the first shown result.
    JudgeStep(item);
    if (Engine().GetMode() != WorkMode::Run)
        Retitle(item);
    if (Engine().GetControl().updateGraph)
        Draw(item);
    return true;
}

void CMeasureOutline::Record(CResult& result, double reading) const {
    // With a factor of 2 and an offset of 0.5, a reading of 10 becomes 20.5.
    result.m_dActual = m_kind.adjusts ? reading * result.m_dFactor + result.m_dOffset : reading;
    JudgeResult(result);
}

void CMeasureOutline::JudgeResult(CResult& result) const {
    if (result.m_wType == ResultType::PlusMinus)
        JudgePlusMinus(result, ResolutionOf(result), ListedSign());
    else
        CalResultPF(result.m_wType, result);
}

void CMeasureOutline::RestoreNominals(CItem& item) {
    for (CResult& result : item.m_arrResult)
        result.m_dNominal = result.m_dBaseNominal;
}

void CMeasureOutline::StoreNominals(CItem& item) {
    for (CResult& result : item.m_arrResult)
        result.m_dBaseNominal = result.m_dNominal;
}

void CMeasureOutline::JudgeStep(CItem& item) const {
    const auto& results = item.m_arrResult;
    bool passed = true;
    if (!ReportsAsCmm()) {
        // Outside the coordinate-measuring form the first result alone decides, shown or not, and
        // a step without results passes.
        passed = results.empty() || results.front().Passed();
    } else if (DecisionOf(item) == DecidedBy::EveryShown) {
        passed = std::ranges::none_of(results,
                                      [](const CResult& r) { return IsShown(r) && !r.Passed(); });
    } else if (const auto first = std::ranges::find_if(results, IsShown); first != results.end()) {
        // If no result is shown, this branch is not reached: the step passes and keeps the main
        // value it had.
        passed = first->Passed();
        item.m_dData1 = first->m_dActual;
    }
    // A step without tolerances succeeds whatever its results say.
    item.SetSucceeded(passed || !MeasureStep{item}.IsToleranced());
}

void CMeasureOutline::Retitle(CItem& item) const {
    if (const auto title = MainTitle(item); title && !item.m_arrResult.empty())
        item.m_strTitle = item.m_arrResult.front().m_strTitle = *title;
}

void CMeasureOutline::ShowResult(CItem& item) {
    if (m_kind.listsOneResult)
        CMeasureFeature::ShowResult(item);
    else
        ShowCMMResult(item);
}

std::string CMeasureOutline::GetString(int, const CItem& item) const {
    return GetString(kWithName, GetItemName(), Detail(item), item);
}

std::nullopt_t CMeasureOutline::NoReadings(EngineText text, bool showMessages) {
    Fail(text, showMessages);
    return std::nullopt;
}

void CMeasureOutline::DrawValue(CItem& item) {
    if (!item.m_arrResult.empty())
        item.m_Draw.m_fResult = static_cast<float>(item.m_arrResult.front().m_dActual);
}

CDPoint CMeasureOutline::InOwnFrame(const CItem& item, CDPoint position) const {
    return InStepFrame(Engine(), item, position);
}

int CMeasureOutline::FrameLineOf(const CItem& item) const {
    if (const int line = Engine().FindItem(item.m_strName); line != kNoLine)
        return line;
    const int editLine = Engine().GetEditLine();
    // A step not yet in the program takes the line before the edit line: 7 gives 6, while 0 stays
    // 0.
    return editLine > 0 ? editLine - 1 : editLine;
}

/// Names the source that the operator is replacing.
void CMeasureOutline::DescribeReplacement(const CItem& item) const {
    CEngine& engine = Engine();
    const int index = engine.GetModifyIndex();
    // The index counts from 0 and the caption from 1, so index 1 is shown as source 2.
    std::string source = fmt::format("{} {}", GetItemName(), index + 1);
    if (index >= 0 && index < std::ssize(item.m_arrName))
        if (const auto& name = item.m_arrName[static_cast<std::size_t>(index)];
            !is_internal_item(name))
            source += ": " + name;
    engine.AddSetupString(item.m_strName);
    engine.AddSetupString(GetItemName());
    engine.AddSetupString(source);
}

}  // namespace kep

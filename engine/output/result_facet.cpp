#include "engine/output/result_facet.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "devbase/motion/motion.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

constexpr int kWarningLine = 4;

struct FeatureShape {
    KindBit bit;
    ResultType type;
    int sizes;
};

/// An item may be several of these; the first that fits is reported.
constexpr FeatureShape kFeatureShapes[] = {
    {KindBit::Circle, ResultType::FeatureOneValue, 1},
    {KindBit::Linewidth, ResultType::FeatureOneValue, 1},
    {KindBit::Slot, ResultType::FeatureTwoValues, 2},
    {KindBit::Ellipse, ResultType::FeatureTwoValues, 2},
    {KindBit::Area, ResultType::FeaturePosition, 1},
    {KindBit::Point, ResultType::FeaturePosition, 0},
};

}  // namespace

struct ResultFacet::State {
    CResultList results;
    bool featureResultsAdded = false;
    CResult pattern;
    int resultType = 0;
    std::vector<std::string> textResults;
};

ResultFacet::ResultFacet() = default;

void ResultFacet::AddFeatureResult(CResult result) {
    m_state->results.push_back(std::move(result));
    m_state->featureResultsAdded = true;
}

bool ResultFacet::GetFeatureResult(int line, CResult& result) const {
    const CItem* item = Engine().GetItem(line);
    if (!item || item->Has(KindBit::Measurement) || result.m_wType >= ResultType::Other)
        return false;
    result.m_strName = item->m_strName;

    const auto* shape = std::ranges::find_if(
        kFeatureShapes, [&](const FeatureShape& candidate) { return item->Has(candidate.bit); });
    if (shape == std::end(kFeatureShapes))
        return false;
    result.m_wType = shape->type;
    result.m_wUnit = static_cast<ResultUnit>(shape->bit);
    std::copy_n(item->m_dPoint.begin(), Engine().GetAxes(), result.m_dPos.begin());
    if (shape->sizes >= 1)
        result.m_dActual = item->m_dValue[0];
    if (shape->sizes >= 2)
        result.m_dNominal = item->m_dValue[1];
    return true;
}

int ResultFacet::GetResultTotal() const {
    return static_cast<int>(m_state->results.size());
}

CResult* ResultFacet::GetResult(int index) {
    return index >= 0 && index < GetResultTotal() ? &m_state->results[index] : nullptr;
}

void ResultFacet::DeleteResult(int index) {
    if (GetResult(index))
        m_state->results.erase(m_state->results.begin() + index);
}

void ResultFacet::ClearResults() {
    m_state->results.clear();
    m_state->featureResultsAdded = false;
}

bool ResultFacet::IfFeatureAddResults() const {
    return m_state->featureResultsAdded;
}

CResult& ResultFacet::GetResultTemplate() {
    return m_state->pattern;
}

void ResultFacet::SaveTempResult(const CResult& result) {
    m_state->pattern = result;
}

int ResultFacet::GetResultType() const {
    return m_state->resultType;
}

void ResultFacet::SetResultType(int type) {
    m_state->resultType = type;
}

void ResultFacet::ClearStringResultList() {
    m_state->textResults.clear();
}

void ResultFacet::EnableWarning(int type, int milliseconds, bool on) {
    CMotion* motion = Engine().Motion();
    if (!motion)
        return;
    const bool lit = on && type == kWarningLamp;
    motion->Outport(kDigitalPort, kWarningLine, lit);
    if (lit && milliseconds > 0) {
        Sleep(Milliseconds{milliseconds});
        motion->Outport(kDigitalPort, kWarningLine, false);
    }
}

}  // namespace kep

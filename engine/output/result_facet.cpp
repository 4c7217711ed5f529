#include "engine/output/result_facet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <iterator>
#include <optional>
#include <ranges>
#include <string_view>
#include <utility>
#include <vector>

#include "devbase/motion/motion.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/handlers/pass_fail.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/records/item.h"
#include "engine/core/records/line.h"
#include "engine/core/records/result.h"
#include "engine/core/records/shape_step.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "platform/threads/clock.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kWarningLine = 4;
constexpr int kLoggedSetupLayout = 1;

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

/// A result whose X lies nearer 0 than this was given no position by its step.
constexpr double kLeastGivenX = 0.001;

using TakenAt = std::pair<std::string, std::string>;

/// Results are filed by the hundred within a second, and their time stamp, to the second, is
/// written again only when the clock has moved on to another second.
class StampClock {
public:
    const TakenAt& Now() {
        const std::tm now = LocalTime();
        if (!m_text || !IsSameSecond(now, m_read)) {
            m_read = now;
            m_text = get_date_and_time(now);
        }
        return *m_text;
    }

private:
    static bool IsSameSecond(const std::tm& a, const std::tm& b) {
        return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour &&
               a.tm_mday == b.tm_mday && a.tm_mon == b.tm_mon && a.tm_year == b.tm_year;
    }

    std::tm m_read{};
    std::optional<TakenAt> m_text;
};

bool Failed(const CResult& result) {
    return !result.Passed() && !IsFeatureResult(result.m_wType);
}

void RemoveMeanShift(CResultList& results, std::string_view axis) {
    auto along = results | std::views::filter(
                               [&](const CResult& result) { return result.m_strTitle == axis; });
    double sum = 0;
    int count = 0;
    for (const CResult& result : along) {
        sum += result.m_dActual - result.m_dNominal;
        ++count;
    }
    for (CResult& result : along)
        result.m_dActual -= sum / count;
}

}  // namespace

struct ResultFacet::State {
    CResultList results;
    int outputCount = 0;  ///< So many results, from the oldest on, have been output.
    int lastResultCount = 0;
    std::optional<CResult> firstOutput;
    bool featureResultsAdded = false;
    std::deque<TakenAt> takenAt;  ///< One for each result, in the same order.
    StampClock clock;
    int headed = kNoLine;
    int dropped = 0;  ///< by the limit, since the list was cleared

    CResult pattern;
    int currentItemLine = 0;
    int previousItemLine = kNoLine;
    int resultType = 0;
    std::vector<std::string> textResults;
};

ResultFacet::ResultFacet() = default;

int ResultFacet::AddResult(CResult result) {
    CEngine& engine = Engine();
    const MachineModel& machine = engine.Machine();

    if (machine.HasMotorisedStage() && std::abs(result.m_dPos[kAxisX]) < kLeastGivenX) {
        std::array<double, 3> here{};
        engine.ReadFlyPos(here);
        for (const int axis : {kAxisX, kAxisY, kAxisZ})
            result.m_dPos[axis] = here[axis];
    }
    result.m_strLoop = engine.GetLoopString();
    if (result.m_wType < ResultType::Other &&
        (engine.GetControl().doStat > 0 || machine.CollectsStatisticsAlways()))
        engine.AddStat(result);

    const bool passed = result.Passed();
    m_state->results.push_back(std::move(result));
    m_state->takenAt.push_back(m_state->clock.Now());
    if (engine.IfTextResults())
        LogAsText();
    if (!passed && engine.GetMoveType() == MoveType::Manual)
        Desktop::Current().Beep();

    KeepResultInLimit();
    return GetResultTotal() - 1;
}

void ResultFacet::LogAsText() {
    CEngine& engine = Engine();
    engine.ClearSetupArray();
    engine.GetSetup(kLoggedSetupLayout);

    std::vector<std::string>& log = m_state->textResults;
    log.push_back(get_date_time());
    for (int i = 0; i < engine.GetSetupArraySize(); ++i)
        log.push_back(engine.GetSetupString(i));
    log.emplace_back();
}

void ResultFacet::AddFeatureResult(CResult result) {
    m_state->results.push_back(std::move(result));
    m_state->takenAt.push_back(m_state->clock.Now());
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
        result.m_dActual = ShapeStep{*item}.Size();
    if (shape->sizes >= 2)
        result.m_dNominal = ShapeStep{*item}.SecondSize();
    return true;
}

std::vector<CResult> ResultFacet::GetProgramFeatures() const {
    std::vector<CResult> features;
    for (int line = 0; line < Engine().GetTotal(); ++line) {
        if (CResult feature; GetFeatureResult(line, feature))
            features.push_back(std::move(feature));
    }
    return features;
}

bool ResultFacet::GetOtherResult(int, CResult&) {
    return true;
}

int ResultFacet::GetResultTotal() const {
    return CountOf(m_state->results);
}

CResult* ResultFacet::GetResult(int index) {
    return ElementAt(m_state->results, index);
}

void ResultFacet::DeleteResult(int index) {
    if (!GetResult(index))
        return;
    m_state->results.erase(m_state->results.begin() + index);
    m_state->takenAt.erase(m_state->takenAt.begin() + index);
    for (int* mark : {&m_state->outputCount, &m_state->lastResultCount}) {
        if (index < *mark)
            --*mark;
    }
}

void ResultFacet::ClearResults() {
    m_state->results.clear();
    m_state->outputCount = 0;
    m_state->firstOutput.reset();
    m_state->featureResultsAdded = false;
    m_state->takenAt.clear();
    m_state->dropped = 0;
}

std::optional<std::pair<std::string, std::string>> ResultFacet::GetResultsTakenAt() const {
    if (auto headed = GetResultTakenAt(m_state->headed))
        return headed;
    return GetResultTakenAt(0);
}

std::optional<std::pair<std::string, std::string>> ResultFacet::GetResultTakenAt(int index) const {
    if (index < 0 || index >= CountOf(m_state->takenAt))
        return std::nullopt;
    return m_state->takenAt[static_cast<std::size_t>(index)];
}

void ResultFacet::SetHeadedResult(int index) {
    m_state->headed = index;
}

void ResultFacet::KeepResultInLimit() {
    const int surplus = GetResultTotal() - std::max(Engine().GetControl().resultLimit, 0);
    const bool running = Engine().GetMode() == WorkMode::Run;
    for (int left = running ? std::min(surplus, m_state->outputCount) : surplus; left > 0; --left) {
        DeleteResult(0);
        ++m_state->dropped;
    }
}

int ResultFacet::GetDroppedResultTotal() const {
    return m_state->dropped;
}

bool ResultFacet::IfFeatureAddResults() const {
    return m_state->featureResultsAdded;
}

void ResultFacet::CorrectResults(int mode) {
    if (mode != kCorrectMeanShift)
        return;
    // Each result is judged again by the rule its step judged it by: a step down stays a step
    // down. That rule is read before the shift changes the actual values.
    std::vector<SignRule> signs;
    signs.reserve(m_state->results.size());
    for (const CResult& result : m_state->results)
        signs.push_back(SignRuleOf(result));
    RemoveMeanShift(m_state->results, "X");
    RemoveMeanShift(m_state->results, "Y");
    for (auto sign = signs.begin(); CResult & result : m_state->results)
        Judge(result.m_wType, result, Engine().GetResolution(result), *sign++);
}

int ResultFacet::GetFailResultCount() const {
    return static_cast<int>(std::ranges::count_if(m_state->results, Failed));
}

CResult* ResultFacet::GetResultFatl(int n) {
    for (CResult& result : m_state->results) {
        if (Failed(result) && n-- == 0)
            return &result;
    }
    return nullptr;
}

int ResultFacet::GetResultRecentFailTotal() const {
    if (m_state->lastResultCount < 0)
        return 0;
    const auto recent = m_state->results | std::views::drop(m_state->lastResultCount);
    return static_cast<int>(std::ranges::count_if(recent, Failed));
}

int ResultFacet::GetLastResultCount() const {
    return m_state->lastResultCount;
}

void ResultFacet::SetLastResultCount(int count) {
    m_state->lastResultCount = count;
}

std::vector<CResult> ResultFacet::TakeResultsForOutput() {
    CResultList& results = m_state->results;
    m_state->featureResultsAdded = Engine().GetControl().addFeatureResults;
    if (m_state->featureResultsAdded) {
        std::ranges::move(GetProgramFeatures(), std::back_inserter(results));
        m_state->takenAt.resize(results.size(), m_state->clock.Now());
    }
    if (!m_state->firstOutput && !results.empty())
        m_state->firstOutput = results.front();
    return {results.begin() + std::exchange(m_state->outputCount, GetResultTotal()), results.end()};
}

const CResult* ResultFacet::GetFirstOutputResult() const {
    return m_state->firstOutput ? &*m_state->firstOutput : nullptr;
}

CResult& ResultFacet::GetResultTemplate() {
    return m_state->pattern;
}

void ResultFacet::SaveTempResult(const CResult& result) {
    m_state->pattern = result;
}

void ResultFacet::GetTempResult(CResult& result) {
    const CResult& pattern = m_state->pattern;
    result.m_wOutput = pattern.m_wOutput;
    result.m_wPrint = pattern.m_wPrint;
    result.m_dPlus = pattern.m_dPlus;
    result.m_dMinus = pattern.m_dMinus;
    result.m_strCell = pattern.m_strCell;

    CEngine& engine = Engine();
    if (auto cell = engine.GetDDEColRow(pattern.m_strCell)) {
        ++(engine.GetSheetSettings().RunsAlongRow() ? cell->row : cell->column);
        // Without the shift of the runs so far, which the output adds to every cell.
        result.m_strCell = LetterNumberName(*cell);
    }
}

int ResultFacet::GetCurResultItemLine() const {
    return m_state->currentItemLine;
}

void ResultFacet::SetCurResultItemLine(int line) {
    m_state->currentItemLine = line;
}

int ResultFacet::GetPrevResultItemLine() const {
    return m_state->previousItemLine;
}

void ResultFacet::SetPrevResultItemLine(int line) {
    m_state->previousItemLine = line;
}

int ResultFacet::GetResultType() const {
    return m_state->resultType;
}

void ResultFacet::SetResultType(int type) {
    m_state->resultType = type;
}

std::span<const std::string> ResultFacet::GetStringResultList() const {
    return m_state->textResults;
}

int ResultFacet::GetStringResultListCount() const {
    return CountOf(m_state->textResults);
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

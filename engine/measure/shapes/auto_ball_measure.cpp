/*
 * Repeats the ball that a tool step found as a measurement of its own. With a single source,
 * Measure copies the centre, the values and the fit state into the item, works out the outline
 * diameter and then reports the chosen size with the major and minor values. With several sources
 * nothing is copied, and the values already in the item are reported.
 */
#include "engine/measure/shapes/auto_ball_measure.h"

#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/measure/shapes/auto_ball_step.h"
#include "engine/toolkinds/steps/tool_step.h"

namespace kep {
namespace {

using Step = AutoBallStep;

constexpr MeasureKind kAutoBall = BallKind(StepKind::MeasureAutoBall, NameSlot::Ball);

}  // namespace

CAutoBallMeasureFeature::CAutoBallMeasureFeature(CEngine& engine)
    : CRoundMeasureFeature(engine, kAutoBall) {}

MeasurePickRule CAutoBallMeasureFeature::NextPick(const Picks& picks) const {
    return PickOneBall(picks);
}

std::vector<ResultRow> CAutoBallMeasureFeature::ResultRows(const CItem& item, Origin) const {
    if (!ReportsAsCmm())
        return {{.title = item.m_strTitle, .start = ResultStart::Template}};
    // The order follows AutoBallStep::Result and the readings that Measure returns.
    return {{.title = item.m_strTitle, .start = ResultStart::Template},
            {.title = GetTextEntry(EngineText::Major)},
            {.title = GetTextEntry(EngineText::Minor)}};
}

void CAutoBallMeasureFeature::Prepare(CItem& item, Origin) {
    // The minor row exists only in the longer list, so the size is checked before it is indexed.
    if (item.m_arrResult.size() > Step::kMinor)
        item.m_arrResult[Step::kMinor].m_dMinus = 0;
}

std::optional<Readings> CAutoBallMeasureFeature::Measure(CItem& item, bool) {
    Step step{item};
    if (item.m_arrName.empty())
        return std::nullopt;
    if (item.m_arrName.size() == 1) {
        const CItem& ball = *Source(item, 0);
        PointOf(ball).SetPoint(item);
        // Copies the fourth value too, so the outline length has to be set after this line or it
        // would be overwritten. An outline 31.4 long is stored as a diameter of about 10.
        item.m_dValue = ball.m_dValue;
        AutoBallStep{item}.SetToolFit(ToolStep{ball}.FitState());
        item.Set(ItemFlag::OwnFit, false);
        const CTool* tool = ball.m_dwTool != 0 ? Engine().GetTool(ball.m_dwTool) : nullptr;
        // Without an outline the fourth value is the tool's area, no diameter at all.
        if (const auto length = OutlineLength(tool))
            step.SetOutlineLength(*length);
        else if (step.ChosenSize(ReportsAsCmm()) == CircleSize::PerimeterDiameter)
            step.SetChoice(0);
    }
    // A choice beyond the form's list, such as 3 where only three sizes are offered, falls back to
    // the diameter.
    const auto size = step.ChosenSize(ReportsAsCmm()).value_or(CircleSize::Diameter);
    return Readings{step.SizeOf(size), step.Major(), step.Minor()};
}

std::optional<std::string> CAutoBallMeasureFeature::MainTitle(const CItem& item) const {
    const auto size = Step{item}.ChosenSize(ReportsAsCmm());
    return size ? std::optional{TitleOf(*size)} : std::nullopt;
}

std::string CAutoBallMeasureFeature::Detail(const CItem& item) const {
    return MainTitle(item).value_or("");
}

}  // namespace kep

#include "engine/toolkinds/ball/ball_grid_tool.h"

#include <cmath>

#include "devbase/util/constants.h"
#include "devbase/util/numeric.h"
#include "engine/core/control.h"
#include "engine/toolkinds/ball/ball_grid.h"
#include "engine/toolkinds/ball/single_ball_tool.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

constexpr ToolTraits kTraits{.type = ToolType::BallGrid,
                             .name = EngineText::EllipseTool,
                             .outline = OutlineShape::Ring,
                             .gives = CRoundToolBase::kGives,
                             .rotation = Rotation::Offered,
                             .wizard = WizardPoints{},
                             .searchDisplay = SearchDisplay::LeftToHost};

/// How far, in pixels, a ball's middle may lie from where its measurement started.
constexpr double kOffMiddle = 1.5;

/// The wizard sizes the ring to the ball itself, which is the target's size.
constexpr BallLayout kLayout{.wizard = {.outside = {0, 1, 0, 0}}};

}  // namespace

CBallGridTool::CBallGridTool(CEngine& engine)
    : CBallToolBase{engine, kTraits, kLayout}, m_targets{engine.GetFinderSource()} {}

void CBallGridTool::Reset() {
    CBallToolBase::Reset();
    SetSize({20, 100});
    SetInterval(20);
    EnableExport(false);
    SetPole(7);
    SetColor(ToolColor::Green);
    ResetResult();
}

/// The tool keeps its place and its ring; the rays every 6 degrees stay.
bool CBallGridTool::Search() {
    const ToolPlacement place = GetPlacement();
    // The others are looked for by the size of the ball where the tool stands; without one there
    // is nothing to size them by.
    if (!FoundBallFirst() || !IsDarkBall(m_engine, GetPos(), m_Tool.m_wSizeY, GetFixThreshold())) {
        m_engine.ClearPointArray();
        return false;
    }
    if (!ListBalls(m_engine, m_targets, m_Tool))
        return false;

    CSingleBallTool single{m_engine};
    SizeForEachBall(m_Tool);
    const auto measureFrom = [&](Point at) {
        CTool record = m_Tool;
        record.SetPos(at);
        record.m_wAux = CSingleBallTool::kUndrawn;
        single.SetTool(record);
        return single.Process();
    };
    const bool last = JudgeBalls(m_engine, [&](Point target) -> std::optional<MeasuredBall> {
        if (!measureFrom(target))
            return std::nullopt;
        // From a target off the ball's middle the ball's size is taken by its nearer side, and a
        // ring of that size misses the farther: it is measured again from its middle.
        const Point middle = TruncateToPixel(single.Get().GetCenter());
        if (Distance(ToEdge(middle), ToEdge(target)) > kOffMiddle && !measureFrom(middle))
            return std::nullopt;
        const CTool& measured = single.Get();
        const BallToolResult ball{measured};
        const double pixelX = m_engine.GetControl().pixelX;
        const int radius =
            std::abs(pixelX) > kNearZero ? round_to_int(ball.Diameter() / (2 * pixelX)) : 0;
        if (!IsDarkBall(m_engine, TruncateToPixel(measured.GetCenter()), radius, GetFixThreshold()))
            return std::nullopt;
        return MeasuredBall{.diameter = ball.Diameter(), .voidRatio = ball.VoidRatio()};
    });
    SetPlacement(place);
    return last;
}

}  // namespace kep

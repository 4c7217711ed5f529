#include "engine/toolkinds/ball/ball_grid.h"

#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/tools/finders/region/target_finder.h"

namespace kep {
namespace {

constexpr int kBandReach = 10;
constexpr int kSmallestInnerRadius = 2;
constexpr int kDegreesPerRay = 6;

}  // namespace

bool ListBalls(CEngine& engine, CRoundTargetFinder& finder, const CTool& record) {
    engine.ClearPointArray();
    finder.SetSearchRect(Rect::Of(engine.ToolCamera().GetImageSize()));
    finder.SetTool(record);
    const bool found = finder.FindTarget() > 0;
    for (const EdgeStruct target : finder.GetTool().m_pEdge) {
        CResult ball;
        ball.m_dPos[0] = target.x;
        ball.m_dPos[1] = target.y;
        engine.AddPointArray(ball);
    }
    finder.ClearTool();
    return found;
}

void SizeForEachBall(CTool& record) {
    const int outer = record.m_wSizeY;
    record.SetSize(outer > kBandReach ? outer - kBandReach : kSmallestInnerRadius,
                   outer + kBandReach);
    record.m_wInterval = kDegreesPerRay;
}

bool JudgeBalls(CEngine& engine, const BallMeasurement& measure) {
    const CONTROL_STRUCT& control = engine.GetControl();
    const double upper = control.defaultNominal + control.defaultPlus;
    const double lower = control.defaultNominal - control.defaultMinus;
    int failures = 0;
    bool measured = false;
    for (int index = 0; index < engine.GetPointArraySize(); ++index) {
        CResult& ball = *engine.GetPointArray(index);
        const auto found = measure(TruncateToPixel(EdgeStruct{ball.m_dPos[0], ball.m_dPos[1]}));
        measured = found.has_value();
        GridBall judged{ball};
        if (!found) {
            judged.SetDiameter(0.0);
            judged.SetPassed(false);
            continue;
        }
        if (found->center) {
            ball.m_dPos[0] = found->center->x;
            ball.m_dPos[1] = found->center->y;
        }
        judged.SetDiameter(found->diameter);
        judged.SetVoidRatio(found->voidRatio);
        const bool passed = found->diameter >= lower && found->diameter <= upper;
        judged.SetPassed(passed);
        judged.SetFailureNumber(passed ? 0 : ++failures);
    }
    return measured;
}

}  // namespace kep

#include "engine/toolkinds/ball/ball_grid.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "devbase/util/constants.h"
#include "devbase/util/numeric.h"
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
/// Grey levels about a ball are read on this many points of a circle.
constexpr int kCircleSamples = 36;
/// The most places that the point array is given.
constexpr std::size_t kMostPlaces = 400;

/// The middles of the groups into which the values fall, each value within `reach` of the next.
std::vector<double> Lines(std::vector<double> values, double reach) {
    std::ranges::sort(values);
    std::vector<double> lines;
    std::size_t first = 0;
    for (std::size_t i = 1; i <= values.size(); ++i) {
        if (i < values.size() && values[i] - values[i - 1] < reach)
            continue;
        double sum = 0.0;
        for (std::size_t j = first; j < i; ++j)
            sum += values[j];
        lines.push_back(sum / double(i - first));
        first = i;
    }
    return lines;
}

/// The smallest distance between neighbouring lines; none with fewer than two.
std::optional<double> Pitch(const std::vector<double>& lines) {
    std::optional<double> pitch;
    for (std::size_t i = 1; i < lines.size(); ++i)
        pitch = std::min(pitch.value_or(lines[i] - lines[i - 1]), lines[i] - lines[i - 1]);
    return pitch;
}

/// The crossings of the targets' columns and rows that no target lies near: within half the
/// pitch, so that a grid turned a little still has its balls at its crossings.
std::vector<EdgeStruct> EmptyPlaces(const std::vector<EdgeStruct>& targets, int radius) {
    std::vector<double> xs;
    std::vector<double> ys;
    for (const EdgeStruct target : targets) {
        xs.push_back(target.x);
        ys.push_back(target.y);
    }
    // Balls of neighbouring rows lie more than a ball apart; those of one row closer, turned a
    // little, even about an empty place.
    const std::vector<double> columns = Lines(xs, 2.0 * radius);
    const std::vector<double> rows = Lines(ys, 2.0 * radius);
    const auto reach = [radius](std::optional<double> pitch) {
        return std::max(double(radius), pitch.value_or(0.0) / 2);
    };
    const double nearX = reach(Pitch(columns));
    const double nearY = reach(Pitch(rows));
    std::vector<EdgeStruct> places;
    for (const double y : rows) {
        for (const double x : columns) {
            const bool taken = std::ranges::any_of(targets, [&](EdgeStruct target) {
                return std::abs(target.x - x) < nearX && std::abs(target.y - y) < nearY;
            });
            if (!taken)
                places.push_back({x, y});
        }
    }
    return places;
}

double Grey(const CVision& camera, Point at) {
    const Size image = camera.GetImageSize();
    return camera.GetPixel(std::clamp(at.x, 0, image.width - 1),
                           std::clamp(at.y, 0, image.height - 1));
}

}  // namespace

bool ListBalls(CEngine& engine, CRoundTargetFinder& finder, const CTool& record) {
    engine.ClearPointArray();
    finder.SetSearchRect(Rect::Of(engine.ToolCamera().GetImageSize()));
    finder.SetTool(record);
    const bool found = finder.FindTarget() > 0;
    std::vector<EdgeStruct> places = finder.GetTool().m_pEdge;
    for (const EdgeStruct place : EmptyPlaces(places, record.m_wSizeY)) {
        if (places.size() >= kMostPlaces)
            break;
        places.push_back(place);
    }
    for (const EdgeStruct place : places) {
        CResult ball;
        ball.m_dPos[0] = place.x;
        ball.m_dPos[1] = place.y;
        engine.AddPointArray(ball);
    }
    finder.ClearTool();
    return found;
}

bool IsDarkBall(const CEngine& engine, Point center, int radius, double contrast) {
    const CVision& camera = engine.ToolCamera();
    // Mean grey levels on circles about the centre; a void may take the very middle.
    const auto onCircle = [&](double distance) {
        double sum = 0.0;
        for (int k = 0; k < kCircleSamples; ++k) {
            const double angle = kTwoPi * k / kCircleSamples;
            sum += Grey(camera, center + Point{round_to_int(distance * std::cos(angle)),
                                               round_to_int(distance * std::sin(angle))});
        }
        return sum / kCircleSamples;
    };
    // Close to the centre, since a ring found on the balls about a place between them is wider
    // than the gap from that place to them.
    const double middle = (Grey(camera, center) + onCircle(radius / 4.0)) / 2;
    return middle < onCircle(radius + kBandReach) - contrast;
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
            judged.SetFailureNumber(++failures);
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

#include "engine/toolkinds/ball/ball_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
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

/// The smallest ring that a target is looked for with.
constexpr int kSmallestTargetRadius = 3;
/// How far beyond the larger of the ball where the tool stands and the nominal ball the rings
/// reach.
constexpr double kLargestTargetShare = 1.5;

/// The radii that the targets are looked for with, the largest first: those of the ball where the
/// tool stands and of the nominal ball, and every size from a third of the smaller to half as much
/// again as the larger, a pole apart, since a ring finds a ball whose edge lies within a pole of
/// it. A ring larger than a ball finds nothing there, and the smallest that finds it finds it at
/// its middle; smaller ones find it anywhere on the ball.
std::vector<int> TargetRadii(int ball, std::optional<int> nominal, int pole) {
    // A ring whose inner probes lie just inside a ball's edge finds the ball at its middle.
    const int centring = std::max(pole - 2, 0);
    std::vector<int> radii{ball, ball + centring};
    if (nominal) {
        radii.push_back(*nominal);
        radii.push_back(*nominal + centring);
    }
    const int smaller = std::min(ball, nominal.value_or(ball));
    const int larger = std::max(ball, nominal.value_or(ball));
    const int from = std::max(smaller / 3, kSmallestTargetRadius);
    const auto until = static_cast<int>(larger * kLargestTargetShare);
    for (int radius = from; radius <= until; radius += std::max(pole, 1))
        radii.push_back(radius);
    std::ranges::sort(radii, std::greater{});
    const auto [first, last] = std::ranges::unique(radii);
    radii.erase(first, last);
    return radii;
}

/// The nominal ball's radius in pixels, when there is one that the picture can hold.
std::optional<int> NominalRadius(const CONTROL_STRUCT& control, Size image) {
    const double pixels = control.defaultNominal / (2 * control.pixelX);
    if (!(std::abs(control.pixelX) > kNearZero) || !(pixels >= kSmallestTargetRadius) ||
        !(pixels <= std::min(image.width, image.height) / 2))
        return std::nullopt;
    return round_to_int(pixels);
}

double Grey(const CVision& camera, Point at) {
    const Size image = camera.GetImageSize();
    return camera.GetPixel(std::clamp(at.x, 0, image.width - 1),
                           std::clamp(at.y, 0, image.height - 1));
}

/// The middle of the darkness within `reach` of a place, darkness counted below the ground just
/// beyond it: a ring finds a small ball anywhere on it.
EdgeStruct MiddleOfDark(const CVision& camera, EdgeStruct from, int reach) {
    constexpr int kPasses = 2;
    constexpr int kBeyond = 3;
    EdgeStruct middle = from;
    for (int pass = 0; pass < kPasses; ++pass) {
        const Point at = RoundToPixel(middle);
        double ground = 0.0;
        for (int k = 0; k < kCircleSamples; ++k) {
            const double angle = kTwoPi * k / kCircleSamples;
            ground += Grey(camera, at + RoundToPixel((reach + kBeyond) *
                                                     EdgeStruct{std::cos(angle), std::sin(angle)}));
        }
        ground /= kCircleSamples;
        double sum = 0.0;
        EdgeStruct moment{};
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                if (dx * dx + dy * dy > reach * reach)
                    continue;
                const double dark = std::max(ground - Grey(camera, at + Point{dx, dy}), 0.0);
                sum += dark;
                moment += dark * ToEdge(at + Point{dx, dy});
            }
        }
        if (!(sum > 0.0))
            return middle;
        middle = (1.0 / sum) * moment;
    }
    return middle;
}

}  // namespace

bool ListBalls(CEngine& engine, CRoundTargetFinder& finder, const CTool& record) {
    engine.ClearPointArray();
    finder.SetSearchRect(Rect::Of(engine.ToolCamera().GetImageSize()));
    struct Target {
        EdgeStruct at;
        int radius = 0;
    };
    std::vector<Target> targets;
    const int ball = record.m_wSizeY;
    const Size image = engine.ToolCamera().GetImageSize();
    for (const int radius :
         TargetRadii(ball, NominalRadius(engine.GetControl(), image), record.m_wPole)) {
        CTool sized = record;
        sized.m_wSizeY = static_cast<std::uint16_t>(radius);
        finder.SetTool(sized);
        finder.FindTarget();
        for (const EdgeStruct place : finder.GetTool().m_pEdge) {
            const EdgeStruct found =
                MiddleOfDark(engine.ToolCamera(), place, radius + record.m_wPole);
            // A ring of another size finds a ball already listed off its middle, and one of no
            // ball's size finds stretches of ground between balls.
            const bool known = std::ranges::any_of(targets, [&](const Target& target) {
                return Distance(target.at, found) < target.radius + radius;
            });
            if (known || targets.size() >= kMostPlaces ||
                (radius != ball &&
                 !IsDarkBall(engine, TruncateToPixel(found), radius, record.m_wFixThreshold)))
                continue;
            targets.push_back({found, radius});
        }
        finder.ClearTool();
    }
    // Row by row, as a search of one size reports them: a row holds the balls that lie within a
    // radius below its first.
    std::ranges::sort(targets, {}, [](const Target& target) { return target.at.y; });
    for (auto row = targets.begin(); row != targets.end();) {
        const auto end = std::ranges::find_if(row, targets.end(), [&](const Target& target) {
            return target.at.y - row->at.y >= row->radius;
        });
        std::ranges::sort(row, end, {}, [](const Target& target) { return target.at.x; });
        row = end;
    }
    for (const Target& target : targets) {
        CResult result;
        result.m_dPos[0] = target.at.x;
        result.m_dPos[1] = target.at.y;
        engine.AddPointArray(result);
    }
    return !targets.empty();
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

#include "sim/ball_contact.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "devbase/util/constants.h"

namespace kep {
namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();
constexpr int kRings = 12;
constexpr int kRimSamples = 720;
constexpr double kFinest = 1e-10;

/// Of the point at distance `d` and angle `angle` from the centre, seen from below the ball.
double DepthAt(const Part& part, const BallCentre& ball, double radius, double d, double angle) {
    const auto top = part.HeightAt({ball.x + d * std::cos(angle), ball.y + d * std::sin(angle)});
    if (!top)
        return kNone;
    return *top - (ball.z - std::sqrt(std::max(radius * radius - d * d, 0.0)));
}

}  // namespace

double Penetration(const Part& part, const BallCentre& ball, double radius) {
    // A coarse look over the ball's footprint, the rim closest of all, where walls are met.
    double best = kNone;
    double bestD = 0.0;
    double bestAngle = 0.0;
    for (int ring = 0; ring <= kRings; ++ring) {
        const double d = radius * ring / kRings;
        const int samples = ring == kRings ? kRimSamples : std::max(1, 12 * ring);
        for (int sample = 0; sample < samples; ++sample) {
            const double angle = 2 * kPi * sample / samples;
            const double depth = DepthAt(part, ball, radius, d, angle);
            if (depth > best) {
                best = depth;
                bestD = d;
                bestAngle = angle;
            }
        }
    }
    if (best == kNone)
        return best;

    // Then a climb from the best of them, which finds the top of a dome and the nearest point
    // of a wall.
    double stepD = radius / kRings;
    double stepAngle = 2 * kPi / kRimSamples;
    while (stepD > kFinest * radius || stepAngle > kFinest) {
        bool climbed = false;
        for (const int dd : {-1, 0, 1}) {
            for (const int da : {-1, 0, 1}) {
                const double d = std::clamp(bestD + dd * stepD, 0.0, radius);
                const double angle = bestAngle + da * stepAngle;
                const double depth = DepthAt(part, ball, radius, d, angle);
                if (depth > best) {
                    best = depth;
                    bestD = d;
                    bestAngle = angle;
                    climbed = true;
                }
            }
        }
        if (!climbed) {
            stepD /= 2;
            stepAngle /= 2;
        }
    }
    return best;
}

}  // namespace kep

// The errors, in pixels, on pictures of shapes at random sub-pixel positions, taken through the
// lenses and sensors of real cameras.

#include "engine/tools/finders/round/circle_edge_finder.h"
#include "engine/tools/finders/straight/linewidth_edge_finder.h"
#include "finder_scene.h"
#include "tests/kit/platform/real_cameras.h"

#include <string>
#include <string_view>

namespace kep {
namespace {

constexpr int kTrials = 40;

PartPoint NearMiddle(Dice& dice) {
    return {dice.Between(300, 340), dice.Between(220, 260)};
}

/// A tool is never placed exactly.
Point Roughly(PartPoint place, Dice& dice) {
    return RoundToPixel({place.x + dice.Between(-3, 3), place.y + dice.Between(-3, 3)});
}

/// With the settings of a new tool. Each trial's picture has noise of its own.
template <class Finder>
struct DefaultScene : Scene<Finder> {
    DefaultScene(const Part& part, LensAndSensor camera, int trial)
        : Scene<Finder>{part, camera.blur, camera.noise, static_cast<std::uint32_t>(trial)} {
        this->tool.m_wInterval = 2;
        this->tool.m_wFixThreshold = 5;
        this->tool.SetNoiseFilter(NoiseFilter::Median3);
    }
};

/// What is measured, and through which camera.
std::string Named(std::string_view what, LensAndSensor camera) {
    return std::string{what} + " at blur " + std::to_string(camera.blur) + " and noise " +
           std::to_string(camera.noise);
}

/// Runs the trials through each camera with the limits for it.
template <class Limits, class Trials>
void ThroughEachCamera(const Limits (&limits)[std::size(kRealCameras)], Trials trials) {
    for (std::size_t i = 0; i < std::size(kRealCameras); ++i)
        trials(kRealCameras[i], limits[i]);
}

struct DirectionLimits {
    double alongAxis, anyDirection;
};

/// The worst errors of the trials along the axes, which come first, and of those in any direction.
struct ByDirection {
    ByDirection(LensAndSensor camera, const DirectionLimits& limit)
        : alongAxis{Named("alongAxis", camera), limit.alongAxis},
          anyDirection{Named("anyDirection", camera), limit.anyDirection} {}
    WorstError& Of(int trial) { return trial < kTrials ? alongAxis : anyDirection; }

    WorstError alongAxis, anyDirection;
};

Part EitherWayRound(const Part& part, int trial) {
    return trial % 2 == 0 ? part : part.Lit(220, 30);
}

/// The four directions along the axes in turn, each for both kinds of picture; later any.
double DirectionFor(int trial, Dice& dice) {
    return trial < kTrials ? trial / 2 % 4 * kQuarterTurn : dice.Between(0, kFullTurn);
}

/// Of an edge that a tool of this direction crosses within five degrees of squarely.
double EdgeAngleFor(double direction, Dice& dice) {
    return kHalfPi - DirectionToRadians(direction) + dice.Between(-5_deg, 5_deg);
}

TEST(FinderAccuracy, Discs) {
    struct Limits {
        double center, diameter, meanDiameter;
    };
    constexpr Limits kLimits[] = {{0.035, 0.06, 0.01}, {0.055, 0.13, 0.035}, {0.13, 0.28, 0.08}};
    ThroughEachCamera(kLimits, [](LensAndSensor camera, const Limits& limit) {
        Dice dice;
        WorstError center{Named("center", camera), limit.center},
            diameter{Named("diameter", camera), limit.diameter},
            bias{Named("meanDiameter", camera), limit.meanDiameter};
        double diameterErrors = 0.0;
        for (int trial = 0; trial < kTrials; ++trial) {
            const PartPoint at = NearMiddle(dice);
            const double radius = dice.Between(20, 150);
            DefaultScene<CCircleEdgeFinder> scene{
                EitherWayRound(Part{}.Disc(at, 2 * radius), trial), camera, trial};
            scene.Place(Roughly(at, dice), RoundToPixel(radius - 15), RoundToPixel(radius + 15));
            scene.finder.SetScanSign(trial % 4 < 2);

            ASSERT_TRUE(scene.finder.FindEdges());
            ASSERT_TRUE(scene.finder.RemoveOutliers(0.1, 0.5));
            const EdgeCircle circle = scene.finder.FitCircle().value();
            center.Add(Distance(circle.center, {at.x, at.y}));
            diameter.Add(2 * (circle.radius - radius));
            diameterErrors += 2 * (circle.radius - radius);
        }
        bias.Add(diameterErrors / kTrials);
    });
}

// On a blurred picture a curved edge changes grey fastest inside its line, by about the blur's
// variance over twice the radius: uncorrected, a disc of radius 20 reads 0.06 pixels small at a
// blur of 1 and 0.42 at a blur of 3. Without noise what is left is how the whole pixels that the
// rays read fall on the edge: up to a hundredth of a pixel, by where the centre lies among them.
TEST(FinderAccuracy, BlurredDiscsKeepTheirDiameter) {
    struct Limits {
        double blur, meanDiameter, diameter;
    };
    constexpr Limits kLimits[] = {
        {0.5, 0.01, 0.045}, {1.0, 0.01, 0.035}, {2.0, 0.013, 0.035}, {3.0, 0.025, 0.07}};
    constexpr double kRadii[] = {20, 50, 100, 200};
    constexpr int kDiscs = 16;
    Dice dice;
    for (const Limits& limit : kLimits) {
        const LensAndSensor camera{limit.blur, 0.0};
        WorstError bias{Named("meanDiameter", camera), limit.meanDiameter},
            diameter{Named("diameter", camera), limit.diameter};
        for (const double radius : kRadii) {
            double errors = 0.0;
            for (int trial = 0; trial < kDiscs; ++trial) {
                const PartPoint at{320 + dice.Between(-0.5, 0.5), 240 + dice.Between(-0.5, 0.5)};
                Scene<CCircleEdgeFinder> scene{EitherWayRound(Part{}.Disc(at, 2 * radius), trial),
                                               limit.blur};
                scene.tool.m_wInterval = 2;
                scene.tool.m_wFixThreshold = 5;
                scene.tool.SetNoiseFilter(NoiseFilter::Median3);
                scene.Place(Roughly(at, dice), RoundToPixel(radius - 15),
                            RoundToPixel(radius + 15));

                ASSERT_TRUE(scene.finder.FindEdges());
                const double error = 2 * (scene.finder.FitCircle().value().radius - radius);
                diameter.Add(error);
                errors += error;
            }
            bias.Add(errors / kDiscs);
        }
    }
}

TEST(FinderAccuracy, Ellipses) {
    struct Limits {
        double center, axes, angle;
    };
    constexpr Limits kLimits[] = {{0.05, 0.09, 0.0012}, {0.08, 0.2, 0.0016}, {0.18, 0.43, 0.0042}};
    ThroughEachCamera(kLimits, [](LensAndSensor camera, const Limits& limit) {
        Dice dice;
        WorstError center{Named("center", camera), limit.center},
            axes{Named("axes", camera), limit.axes}, turn{Named("radians", camera), limit.angle};
        for (int trial = 0; trial < kTrials; ++trial) {
            const PartPoint at = NearMiddle(dice);
            const double angle = dice.Between(0, kPi);
            DefaultScene<CCircleEdgeFinder> scene{
                EitherWayRound(Part{}.Ellipse(at, 160, 100, -angle), trial), camera, trial};
            scene.Place(Roughly(at, dice), 35, 95);

            ASSERT_TRUE(scene.finder.FindEdges());
            const EdgeEllipse ellipse = scene.finder.FitEllipse().value();
            center.Add(Distance(ellipse.center, {at.x, at.y}));
            axes.Add(2 * ellipse.major - 160);
            axes.Add(2 * ellipse.minor - 100);
            turn.Add(std::remainder(ellipse.angle - angle, kPi));
        }
    });
}

// A ring reaching 6 pixels to either side of its middle leaves a blurred edge's gradient only a
// few samples short of the ends of its rays, where the gradient operator does not reach. A window
// that took the gradient there as flat was drawn away from those ends: at a blur of 2 it read a
// disc of radius 20 half a pixel large, and placed 2 pixels off the disc's middle it moved the
// centre 0.3 to 0.8 pixels after the tool.
TEST(FinderAccuracy, ANarrowRingReadsABlurredDiscWhereverItIsPlaced) {
    struct Case {
        double blur, radius;
        Point off;
        double center, diameter;
    };
    constexpr Case kCases[] = {
        {1.3, 20, {0, 0}, 0.05, 0.1},  {2.0, 20, {0, 0}, 0.05, 0.12},
        {2.0, 20, {2, 0}, 0.16, 0.12}, {2.0, 20, {1, -1}, 0.16, 0.12},
        {2.0, 9, {0, 2}, 0.16, 0.12},  {3.0, 20, {2, 0}, 0.45, 0.3},
    };
    for (const auto& [blur, radius, off, center, diameter] : kCases) {
        const PartPoint at{320.3, 240.6};
        Scene<CCircleEdgeFinder> scene{Part{}.Disc(at, 2 * radius), blur};
        scene.tool.m_wInterval = 2;
        scene.tool.m_wFixThreshold = 5;
        scene.tool.SetNoiseFilter(NoiseFilter::Median3);
        scene.Place(RoundToPixel({at.x, at.y}) + off, RoundToPixel(radius - 6),
                    RoundToPixel(radius + 6));

        ASSERT_TRUE(scene.finder.FindEdges());
        const EdgeCircle circle = scene.finder.FitCircle().value();
        const std::string named = "blur " + std::to_string(blur) + ", radius " +
                                  std::to_string(radius) + ", off " + std::to_string(off.x) + ", " +
                                  std::to_string(off.y);
        RecordProperty("center, " + named, std::to_string(Distance(circle.center, {at.x, at.y})));
        RecordProperty("diameter, " + named, std::to_string(2 * circle.radius - 2 * radius));
        EXPECT_LT(Distance(circle.center, {at.x, at.y}), center) << named;
        EXPECT_NEAR(2 * circle.radius, 2 * radius, diameter) << named;
    }
}

// An oval is curved far more at its ends than along its sides: its sides are no more blurred
// inwards than a straight edge, so a blur's shift for a circle through its points, applied to
// them, read the narrow axis of an oval 200 by 40 pixels 0.13 pixels long at a blur of 2 and 0.22
// at a blur of 3.
TEST(FinderAccuracy, BlurredOvalsKeepTheirNarrowAxis) {
    constexpr int kOvals = 8;
    Dice dice;
    for (const double blur : {2.0, 3.0}) {
        WorstError minor{"minor at blur " + std::to_string(blur), 0.08};
        double errors = 0.0;
        for (int trial = 0; trial < kOvals; ++trial) {
            const PartPoint at{320 + dice.Between(-0.5, 0.5), 240 + dice.Between(-0.5, 0.5)};
            const Part oval = Part{}.Ellipse(at, 200, 40, -dice.Between(0, kPi));
            Scene<CCircleEdgeFinder> scene{EitherWayRound(oval, trial), blur};
            scene.tool.m_wInterval = 2;
            scene.tool.m_wFixThreshold = 5;
            scene.tool.SetNoiseFilter(NoiseFilter::Median3);
            scene.Place(RoundToPixel(EdgeStruct{at.x, at.y}), 8, 112);

            ASSERT_TRUE(scene.finder.FindEdges());
            errors += 2 * scene.finder.FitEllipse().value().minor - 40;
        }
        minor.Add(errors / kOvals);
    }
}

TEST(FinderAccuracy, StraightEdges) {
    constexpr DirectionLimits kLimits[] = {{0.013, 0.4}, {0.05, 0.4}, {0.21, 0.47}};
    ThroughEachCamera(kLimits, [](LensAndSensor camera, const DirectionLimits& limit) {
        Dice dice;
        ByDirection worst{camera, limit};
        for (int trial = 0; trial < 2 * kTrials; ++trial) {
            const double direction = DirectionFor(trial, dice);
            const PartPoint at = NearMiddle(dice);
            const double angle = EdgeAngleFor(direction, dice);
            DefaultScene<CLineEdgeFinder> scene{EitherWayRound(Part{}.Edge(at, angle), trial),
                                                camera, trial};
            scene.Place(Roughly(at, dice), 20, 50, direction);

            ASSERT_TRUE(scene.finder.FindEdges());
            const PartPoint found{scene.tool.m_dCenterX, scene.tool.m_dCenterY};
            worst.Of(trial).Add((found - at).Turned(-angle).y);
        }
    });
}

TEST(FinderAccuracy, Stripes) {
    constexpr DirectionLimits kLimits[] = {{0.014, 0.5}, {0.07, 0.5}, {0.16, 0.52}};
    ThroughEachCamera(kLimits, [](LensAndSensor camera, const DirectionLimits& limit) {
        Dice dice;
        ByDirection worst{camera, limit};
        for (int trial = 0; trial < 2 * kTrials; ++trial) {
            const double direction = DirectionFor(trial, dice);
            const PartPoint at = NearMiddle(dice);
            const double width = dice.Between(10, 60);
            const Part stripe = Part{}.Plate(at, 1000, width, EdgeAngleFor(direction, dice));
            DefaultScene<CLinewidthEdgeFinder> scene{EitherWayRound(stripe, trial), camera, trial};
            scene.Place(Roughly(at, dice), 50, 50, direction);
            scene.tool.SetPolarity(trial % 2 == 0 ? kDarkStripe : kBrightStripe);

            scene.finder.FindEdges();
            worst.Of(trial).Add(scene.finder.CalcAverageWidth().value() - width);
        }
    });
}

}  // namespace
}  // namespace kep

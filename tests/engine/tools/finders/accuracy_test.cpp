// The errors, in pixels, on sharp and noiseless pictures of shapes at random sub-pixel positions.

#include "engine/tools/finders/round/circle_edge_finder.h"
#include "engine/tools/finders/straight/linewidth_edge_finder.h"
#include "finder_scene.h"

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

/// With the settings of a new tool.
template <class Finder>
struct DefaultScene : Scene<Finder> {
    explicit DefaultScene(const Part& part) : Scene<Finder>{part} {
        this->tool.m_wInterval = 2;
        this->tool.m_wFixThreshold = 5;
        this->tool.SetNoiseFilter(NoiseFilter::Median3);
    }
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
    Dice dice;
    WorstError center{"center", 0.1}, diameter{"diameter", 0.15}, bias{"meanDiameter", 0.02};
    double diameterErrors = 0.0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const PartPoint at = NearMiddle(dice);
        const double radius = dice.Between(20, 150);
        DefaultScene<CCircleEdgeFinder> scene{EitherWayRound(Part{}.Disc(at, 2 * radius), trial)};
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
}

TEST(FinderAccuracy, Ellipses) {
    Dice dice;
    WorstError center{"center", 0.1}, axes{"axes", 0.25}, turn{"radians", 0.005};
    for (int trial = 0; trial < kTrials; ++trial) {
        const PartPoint at = NearMiddle(dice);
        const double angle = dice.Between(0, kPi);
        DefaultScene<CCircleEdgeFinder> scene{
            EitherWayRound(Part{}.Ellipse(at, 160, 100, -angle), trial)};
        scene.Place(Roughly(at, dice), 35, 95);

        ASSERT_TRUE(scene.finder.FindEdges());
        const EdgeEllipse ellipse = scene.finder.FitEllipse().value();
        center.Add(Distance(ellipse.center, {at.x, at.y}));
        axes.Add(2 * ellipse.major - 160);
        axes.Add(2 * ellipse.minor - 100);
        turn.Add(std::remainder(ellipse.angle - angle, kPi));
    }
}

TEST(FinderAccuracy, StraightEdges) {
    Dice dice;
    WorstError alongAxis{"alongAxis", 0.01}, anyDirection{"anyDirection", 0.5};
    for (int trial = 0; trial < 2 * kTrials; ++trial) {
        const double direction = DirectionFor(trial, dice);
        const PartPoint at = NearMiddle(dice);
        const double angle = EdgeAngleFor(direction, dice);
        DefaultScene<CLineEdgeFinder> scene{EitherWayRound(Part{}.Edge(at, angle), trial)};
        scene.Place(Roughly(at, dice), 20, 50, direction);

        ASSERT_TRUE(scene.finder.FindEdges());
        const PartPoint found{scene.tool.m_dCenterX, scene.tool.m_dCenterY};
        (trial < kTrials ? alongAxis : anyDirection).Add((found - at).Turned(-angle).y);
    }
}

TEST(FinderAccuracy, Stripes) {
    Dice dice;
    WorstError alongAxis{"alongAxis", 0.02}, anyDirection{"anyDirection", 0.8};
    for (int trial = 0; trial < 2 * kTrials; ++trial) {
        const double direction = DirectionFor(trial, dice);
        const PartPoint at = NearMiddle(dice);
        const double width = dice.Between(10, 60);
        const Part stripe = Part{}.Plate(at, 1000, width, EdgeAngleFor(direction, dice));
        DefaultScene<CLinewidthEdgeFinder> scene{EitherWayRound(stripe, trial)};
        scene.Place(Roughly(at, dice), 50, 50, direction);
        scene.tool.SetPolarity(trial % 2 == 0 ? kDarkStripe : kBrightStripe);

        scene.finder.FindEdges();
        (trial < kTrials ? alongAxis : anyDirection)
            .Add(scene.finder.CalcAverageWidth().value() - width);
    }
}

}  // namespace
}  // namespace kep

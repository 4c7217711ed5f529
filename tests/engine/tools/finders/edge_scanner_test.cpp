/*
 * Checks the grey profile and the line scanner built on it, from single samples up to lists of
 * edges. A profile is filled with greys, may be filtered, is turned into a gradient and is then
 * searched for peaks. In the scanner tests SampleLine or SampleSegment fills it from a picture
 * first, and FindEdge works on the line sampled last. Most expected values follow from steps and
 * spikes of known place and height; the noise test compares each sample with the picture's own
 * pixel.
 */
#include "engine/tools/finders/edge_scanner.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <random>
#include <string>

#include "devbase/vision/vision.h"
#include "finder_scene.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Each pair is a run of equal samples: {{10, 0}, {10, 255}} gives 20 samples with the step between
// samples 9 and 10. Resize must come before the copy, which writes into the range it returns.
GreyProfile ProfileOf(std::initializer_list<std::pair<int, int>> samplesAndGrey) {
    std::vector<int> greys;
    for (const auto& [samples, grey] : samplesAndGrey)
        greys.insert(greys.end(), samples, grey);
    GreyProfile profile;
    std::ranges::copy(greys, profile.Resize(static_cast<int>(greys.size())).begin());
    return profile;
}

std::vector<int> SamplesOf(const GreyProfile& profile) {
    return {profile.Samples().begin(), profile.Samples().end()};
}

std::vector<int> EdgeColumns(const CEdgeScanner& scanner) {
    std::vector<int> columns;
    for (const LineEdge& edge : scanner.GetLineEdges())
        columns.push_back(RoundToPixel(edge.position.x));
    return columns;
}

TEST(Pixels, HalvesRoundDown) {
    // Down means towards minus infinity, not towards zero: -0.5 becomes -1. std::lround would turn
    // 2.5 into 3.
    EXPECT_EQ(RoundToPixel({2.5, 2.51}), (Point{2, 3}));
    EXPECT_EQ(RoundToPixel({-0.5, -2.49}), (Point{-1, -2}));
}

TEST(GreyProfile, ThePeakIsTheFirstOfTheSteepestWhereverTheyLie) {
    // Two like spikes: each rises on the sample before it and falls on the one after.
    for (int first = 2; first < 17; ++first) {
        // The gradient here is the difference of the two neighbours. With a single sample between
        // the spikes, the fall of one and the rise of the other would cancel there to 0, so the
        // gap starts at 2.
        for (int gap = 2; first + gap < 21; ++gap) {
            const int second = first + gap + 1;
            // The last run makes up 22 samples whatever the gap is. At the widest gap it is empty
            // and the second spike is sample 21, the last one.
            GreyProfile profile =
                ProfileOf({{first, 0}, {1, 100}, {gap, 0}, {1, 100}, {21 - second, 0}});
            profile.CalcGradient(GradientOperator::Difference);
            const auto where = fmt::format("spikes at {} and {}", first, second);
            EXPECT_EQ(profile.FindPeak(Polarity::Rising).index, first - 1) << where;
            EXPECT_EQ(profile.FindPeak(Polarity::Falling).index, first + 1) << where;
            EXPECT_EQ(profile.FindPeak(Polarity::Any).index, first - 1) << where;
            // The second argument leaves out that many samples at either end, so the rise at first
            // - 1 no longer counts. For first = 5 the search covers 5 to 16 and finds the fall at
            // 6. The condition keeps to cases where that sample is still inside.
            if (first + 1 < 22 - first) {
                EXPECT_EQ(profile.FindPeak(Polarity::Any, first).index, first + 1) << where;
            }
            if (second <= 22 - first) {
                EXPECT_EQ(profile.FindPeak(Polarity::Rising, first).index, second - 1) << where;
            }
        }
    }
}

TEST(GreyProfile, LocatesAStepBetweenItsSamples) {
    GreyProfile profile = ProfileOf({{10, 0}, {10, 255}});
    profile.CalcGradient();
    // Samples 7 to 12, as the end pointer is not included. The step of 255 counts two thirds at
    // samples 8 and 11 and twice at 9 and 10. Both sides weigh the same, so the centroid below is
    // midway, at 9.5.
    EXPECT_THAT(std::vector(&profile.Gradient()[7], &profile.Gradient()[13]),
                ElementsAre(0, 170, 510, 510, 170, 0));
    EXPECT_EQ(profile.FindCentroid(profile.FindPeak(Polarity::Any).index), 9.5);
    // Sample 3 lies in the flat part, where there is no gradient to take a centroid of.
    EXPECT_EQ(profile.FindCentroid(3), std::nullopt);

    profile.CalcGradient(GradientOperator::Difference);
    EXPECT_EQ(profile.FindPeak(Polarity::Rising).value, 255);

    // Thirds to the last bit, for every step between grey levels and for steps no grey level can
    // take.
    std::vector<int> steps = {256, -3000};
    for (int step = -255; step <= 255; ++step)
        steps.push_back(step);
    for (const int step : steps) {
        // From here to the end of the loop body, steps names this profile and no longer the list.
        GreyProfile steps = ProfileOf({{10, 0}, {10, step}});
        steps.CalcGradient();
        // ElementsAre compares with ==, so a gradient that multiplies by an already rounded third
        // could fail in the last bit.
        EXPECT_THAT(std::vector(&steps.Gradient()[8], &steps.Gradient()[12]),
                    ElementsAre(2 * step / 3.0, 6 * step / 3.0, 6 * step / 3.0, 2 * step / 3.0))
            << step;
        // The same sum without the division by three, which stays a whole number.
        steps.CalcGradient(GradientOperator::Unscaled);
        EXPECT_EQ(steps.Gradient()[9], 6 * step) << step;
    }
}

TEST(GreyProfile, FiltersSpikesAsWideAsTheFilterAllows) {
    const auto filtered = [](NoiseFilter filter) {
        GreyProfile profile = ProfileOf({{1, 80}, {2, 10}, {1, 80}, {3, 10}, {2, 80}, {3, 10}});
        profile.Filter(filter);
        return SamplesOf(profile);
    };
    // The lone 80 at sample 3 goes, while the pair at 7 and 8 stays. Sample 0 has no neighbour
    // before it and keeps its 80.
    EXPECT_THAT(filtered(NoiseFilter::Median3),
                ElementsAreArray({80, 10, 10, 10, 10, 10, 10, 80, 80, 10, 10, 10}));
    // Among five samples the pair is outnumbered, so it goes as well.
    EXPECT_THAT(filtered(NoiseFilter::Median5),
                ElementsAreArray({80, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}));
    // Around sample 5 the seven samples 2 to 8 add up to 280, which gives 40. The three samples at
    // either end have no full window and take the nearest mean, 30.
    EXPECT_THAT(filtered(NoiseFilter::Mean7),
                ElementsAreArray({30, 30, 30, 30, 30, 40, 40, 30, 30, 30, 30, 30}));
}

TEST(GreyProfile, BandsAreWholeAndBridgeShortGaps) {
    const GreyProfile profile = ProfileOf({{60, 200},
                                           {10, 0},
                                           {30, 200},
                                           {15, 0},
                                           {30, 200},
                                           {10, 0},
                                           {30, 200},
                                           {40, 0},
                                           {60, 200}});
    // The first band bridges the 15 dark samples from 100 and ends where the dark run at 145
    // begins. The second ends 20 samples into the dark run at 185. The bright runs that touch the
    // ends of the profile are not listed.
    EXPECT_THAT(profile.FindBands(1, 80), ElementsAre(BrightBand{70, 145}, BrightBand{155, 205}));
}

TEST(EdgeScanner, SamplesOnlyLinesThatFitTheImage) {
    Scene<CEdgeScanner> scene{Blank()};
    // The line would start at x = -10, and the next one would end at y = 490, below the last row.
    EXPECT_FALSE(scene.finder.SampleLine({40, 100}, 0.0, 50));
    EXPECT_FALSE(scene.finder.SampleLine({100, 440}, kHalfPi, 50));
    EXPECT_FALSE(scene.finder.SampleLine({100, 100}, std::nan(""), 50));

    ASSERT_TRUE(scene.finder.SampleLine({100, 100}, kQuarterPi, 50));
    // In step mode the samples go from pixel to pixel: 100 * cos 45 degrees is 70.7, so 71.
    // Without it they lie one pixel length apart, which gives 2 * 50 = 100.
    EXPECT_EQ(scene.finder.GetProfile().Count(), 71);
    scene.finder.SetStepMode(false);
    ASSERT_TRUE(scene.finder.SampleLine({100, 100}, kQuarterPi, 50));
    EXPECT_EQ(scene.finder.GetProfile().Count(), 100);
}

/// Where each sample of the last line lies.
struct SamplePositions : CEdgeScanner {
    using CEdgeScanner::CEdgeScanner;
    EdgeStruct Of(int sample) const { return PositionOf(sample); }
};

TEST(EdgeScanner, EverySampleIsThePixelItsPositionRoundsTo) {
    // Colour noise, so that a sample of the wrong pixel or byte shows.
    Picture noise{kImage, 24};
    // A fixed seed, and a generator whose sequence the standard lays down, so a failure can be
    // repeated.
    std::mt19937 bits{7};
    for (std::uint8_t& byte : noise.Bytes())
        byte = static_cast<std::uint8_t>(bits());
    Scene<SamplePositions> scene{noise};
    scene.tool.SetNoiseFilter(NoiseFilter::None);
    // Black outside the picture.
    const auto expectSamples = [&](const std::string& line) {
        const std::span<const int> samples = scene.finder.GetProfile().Samples();
        for (int k = 0; k < std::ssize(samples); ++k) {
            const Point at = RoundToPixel(scene.finder.Of(k));
            // Of a colour pixel the sample is the green byte. A failed ASSERT leaves only this
            // lambda, so the loops go on with the next line.
            ASSERT_EQ(samples[static_cast<std::size_t>(k)], noise.ColorAt(at.x, at.y).green)
                << line << ", sample " << k << " at " << at.x << "," << at.y;
        }
    };
    int lines = 0, leaving = 0;
    for (const bool wholePixels : {true, false}) {
        scene.finder.SetStepMode(wholePixels);
        for (int turn = 0; turn < 48; ++turn) {
            // Whole eighths of a turn among them, whose samples fall on halves.
            const double angle = turn * kTwoPi / 48;
            for (const Point center : {Point{320, 240}, Point{3, 470}, Point{637, 1}}) {
                // 239 is the longest half length that fits both up and down from row 240 of 480.
                for (const int halfLength : {1, 6, 50, 239}) {
                    const std::string line =
                        fmt::format("{} by {} at {},{}", halfLength, angle, center.x, center.y);
                    if (scene.finder.SampleLine(center, angle, halfLength)) {
                        ++lines;
                        expectSamples(line);
                    }
                    // The same reach as a segment, which may leave the picture.
                    const Point reach{static_cast<int>(std::lround(halfLength * std::cos(angle))),
                                      static_cast<int>(std::lround(halfLength * std::sin(angle)))};
                    const Point far = center + reach + reach + reach;
                    // Four reaches are covered in 2 * halfLength samples, so these lie about two
                    // pixels apart, where those of SampleLine lie closer.
                    scene.finder.SampleSegment(center - reach, far, halfLength);
                    leaving += !Rect::Of(kImage).Contains(far);
                    expectSamples("segment " + line);
                }
            }
        }
    }
    // From wholly outside to wholly outside, across the picture.
    scene.finder.SampleSegment({-50, -40}, {700, 530}, 400);
    expectSamples("across");
    // Along the first and last rows and columns, corner to corner, and one pixel past them, where
    // a half rounds down out of the picture at the top and left only.
    const struct {
        Point from, to;
    } rims[] = {{{0, 0}, {639, 0}},     {{639, 479}, {0, 479}}, {{0, 479}, {0, 0}},
                {{639, 0}, {639, 479}}, {{0, 0}, {639, 479}},   {{-1, 0}, {640, 0}},
                {{0, -1}, {0, 480}},    {{639, 480}, {639, -1}}};
    for (const auto& [from, to] : rims) {
        for (const int halfCount : {1, 7, 320, 333}) {
            scene.finder.SampleSegment(from, to, halfCount);
            expectSamples(
                fmt::format("rim {},{} to {},{} in {}", from.x, from.y, to.x, to.y, 2 * halfCount));
        }
    }
    // Lines that do not fit are passed over above, so these counts make sure that enough lines
    // were compared and that enough segments did leave the picture.
    EXPECT_GT(lines, 300);
    EXPECT_GT(leaving, 300);
}

TEST(EdgeScanner, ScansLinesOfAnyLength) {
    Picture wide{{6000, 3}, 8, 20};
    std::ranges::fill(wide.Row(1).subspan(5500), 200);
    Scene<CEdgeScanner> scene{std::move(wide)};
    // The line runs from 100 to 5900, so the edge between columns 5499 and 5500 lies far along it
    // and is lost if long lines are cut short.
    ASSERT_TRUE(scene.finder.SampleLine({3000, 1}, 0.0, 2900));
    EXPECT_TRUE(IsAt(scene.finder.FindEdge().value(), {5499.5, 1}, 1e-9));
}

TEST(EdgeScanner, AnEdgeMustReachTheFixedThreshold) {
    Scene<CEdgeScanner> scene{Steps({{299.5, 40}})};  // A gradient of 20.
    ASSERT_TRUE(scene.finder.SampleLine({305, 240}, 0.0, 30));
    // The threshold is inclusive: a gradient of 20 meets 20 but not 21. The sampled line stays, so
    // FindEdge can be asked again after a change of setting.
    scene.finder.SetFixThreshold(20);
    EXPECT_TRUE(scene.finder.FindEdge());
    scene.finder.SetFixThreshold(21);
    EXPECT_FALSE(scene.finder.FindEdge());
    // At kPi the line runs to the left, so the same edge falls and the gradient keeps its minus
    // sign.
    EXPECT_EQ(scene.finder.GetMaxGradient({305, 240}, kPi, 30), -20);
}

TEST(EdgeScanner, ListsTheEdgesOfItsPolarityAboveTheRelativeThreshold) {
    // Each pair is a column and the grey from there on: up 120 at 280, down 190 at 300, up 20 at
    // 320 and up 140 at 340. The step of 20 is below the relative threshold and appears in none of
    // the lists.
    Scene<CEdgeScanner> scene{Steps({{260, 110}, {280, 230}, {300, 40}, {320, 60}, {340, 200}})};
    scene.finder.EnableMultipEdge(true);
    const std::pair<Polarity, std::vector<int>> cases[] = {
        {Polarity::Rising, {260, 280, 340}},
        {Polarity::Falling, {300}},
        {Polarity::Any, {280, 300, 340}},  // Of successive rising edges, the stronger.
    };
    for (const auto& [polarity, columns] : cases) {
        scene.finder.SetPolarity(polarity);
        ASSERT_TRUE(scene.finder.SampleLine({300, 240}, 0.0, 60) && scene.finder.FindEdge());
        EXPECT_EQ(EdgeColumns(scene.finder), columns);
    }
}

TEST(EdgeScanner, KeepsTheFirstTwentyEdges) {
    Part comb;
    // Tooth n covers 50 + 20n to 60 + 20n. Each is darker than its surroundings, so it has one
    // falling edge, at its left side: 25 edges in all.
    for (int tooth = 0; tooth < 25; ++tooth)
        comb = comb.Plate({55.0 + 20 * tooth, 240}, 10, 100);
    Scene<CEdgeScanner> scene{comb};
    scene.finder.EnableMultipEdge(true);
    scene.finder.SetPolarity(Polarity::Falling);
    ASSERT_TRUE(scene.finder.SampleLine({320, 240}, 0.0, 300) && scene.finder.FindEdge());
    ASSERT_EQ(EdgeColumns(scene.finder).size(), 20u);
    // The twentieth edge lies at 430. Those from 450 to 530 are dropped because they come later on
    // the line, though they are just as strong.
    EXPECT_EQ(EdgeColumns(scene.finder).back(), 50 + 19 * 20);
}

TEST(EdgeScanner, SimulationNeedsNoFrameAndOutlastsOtherFinders) {
    // Declared first, and so destroyed last: the source is given a pointer to it.
    CVision camera;
    FinderSource source;
    source.SetVision(&camera);
    source.EnableToolSimulation(true);
    CEdgeScanner scanner{source};
    // A second finder made from the same source must not end the simulation for the first.
    const CEdgeScanner another{source};
    ASSERT_TRUE(scanner.SampleLine({200, 100}, 0.0, 30));
    // With no picture to search, the edge is reported at the centre of the sampled line.
    EXPECT_EQ(scanner.FindEdge(), (EdgeStruct{200, 100}));
}

TEST(EdgeScanner, ScalesPointsToLengthsFromTheImageCentre) {
    Scene<CEdgeScanner> scene{Blank()};
    scene.finder.SetPoints({{330, 230}});
    scene.finder.SetPixelSize(0.01, 0.02);
    scene.finder.SetSign(-1, 1);
    scene.finder.ScaleEdgePoints();
    // In x, (330 - 320) * 0.01 * -1 is -0.1. In y the length counts up the picture, so (240 - 230)
    // * 0.02 * 1 is 0.2. The scaled point replaces the one in the tool.
    EXPECT_TRUE(IsAt(scene.tool.m_pEdge[0], {-0.1, 0.2}, 1e-12));
}

}  // namespace
}  // namespace kep

// The generalised Hough transform. Each edge pixel of the pattern is filed under its direction
// with the way from it to the reference point; at every trial angle, edge pixels of the image vote
// for where those ways would lead.
#include <cmath>
#include <numeric>

#include "grx/api/numerics.h"
#include "grx/api/patterns.h"
#include "grx/core/numerics.h"
#include "grx/core/tool.h"
#include "grx/imaging/gradient.h"

using namespace kep;
using namespace kep::grx;

namespace {

class Rotation {
public:
    explicit Rotation(float angle) : m_cos{std::cos(angle)}, m_sin{std::sin(angle)} {}
    GRX_POINT operator()(float x, float y) const {
        return {x * m_cos - y * m_sin, x * m_sin + y * m_cos};
    }

private:
    float m_cos;
    float m_sin;
};

struct EdgePixel {
    int x;
    int y;
    float direction;
};

/// In scan order.
std::vector<EdgePixel> EdgePixels(const Plane& greys, const GRX_ROI& area,
                                  const GRX_FB_PARAMS& params) {
    const GRX_OPERATOR gradient = Operator(params.gradientOperator);
    const Plane magnitudes = GradientMagnitudes(greys, gradient, area);
    const float threshold = params.edgeFraction * Largest(magnitudes, area);
    std::vector<EdgePixel> edges;
    Scan(area, [&](int x, int y) {
        if (magnitudes[y][x] > 0 && magnitudes[y][x] >= threshold)
            edges.push_back({x, y, GradientAt(greys, gradient, x, y).Direction()});
    });
    return edges;
}

class Pattern {
public:
    Pattern(Plane greys, GRX_POINT reference, const GRX_FB_PARAMS& params)
        : m_greys{std::move(greys)},
          m_reference{reference},
          m_ways(params.directionMode == 1 ? 180 : 360) {
        for (const EdgePixel& edge : EdgePixels(m_greys, m_greys.Whole(), params))
            m_ways[Bin(edge.direction)].push_back({reference.x - edge.x, reference.y - edge.y});
    }

    /// Returns how many votes fell inside. Directions run clockwise, so an edge of a pattern turned
    /// counter-clockwise had its direction plus the angle.
    double Vote(std::span<const EdgePixel> voters, float angle, int spread,
                Grid<int>& votes) const {
        const Rotation turn{angle};
        auto turned = m_ways;
        for (auto& ways : turned)
            std::ranges::transform(ways, ways.begin(),
                                   [&](GRX_POINT way) { return turn(way.x, way.y); });

        const int bins = static_cast<int>(m_ways.size());
        const GRX_ROI whole = votes.Whole();
        double total = 0;
        for (const EdgePixel& voter : voters) {
            const int first = Bin(voter.direction + angle) - spread + bins;
            for (int bin = first; bin <= first + 2 * spread; ++bin) {
                for (const GRX_POINT way : turned[bin % bins]) {
                    const int x = Truncate(way.x + voter.x);
                    const int y = Truncate(way.y + voter.y);
                    if (Contains(whole, x, y)) {
                        ++votes[y][x];
                        ++total;
                    }
                }
            }
        }
        return total;
    }

    float Correlation(const Plane& image, const GRX_ROI& area, const GRX_FB_MATCH& match) const {
        const Rotation turn{match.angle};
        std::vector<std::pair<double, double>> pairs;
        double imageSum = 0;
        Scan(m_greys.Whole(), [&](int m, int n) {
            const GRX_POINT way = turn(m - m_reference.x, n - m_reference.y);
            const int x = Truncate(match.x + way.x);
            const int y = Truncate(match.y + way.y);
            if (Contains(area, x, y))
                imageSum += pairs.emplace_back(m_greys[n][m], image[y][x]).second;
        });
        const auto values = m_greys.Values();
        const double patternMean =
            std::accumulate(values.begin(), values.end(), 0.0) / values.size();
        double product = 0;
        double patternSpread = 0;
        double imageSpread = 0;
        for (auto [pattern, found] : pairs) {
            pattern -= patternMean;
            found -= imageSum / pairs.size();
            product += pattern * found;
            patternSpread += pattern * pattern;
            imageSpread += found * found;
        }
        const double scale = std::sqrt(patternSpread * imageSpread);
        return scale < kTiny ? 0 : static_cast<float>(std::abs(product) / scale);
    }

    void DrawAxes(Painter& painter, const GRX_FB_MATCH& match) const {
        const auto at = [&, turn = Rotation{match.angle}](float x, float y) {
            const GRX_POINT way = turn(x, y);
            return painter.At(match.x + way.x, match.y + way.y);
        };
        painter->Line(at(-m_reference.x, 0), at(m_greys.Width() - m_reference.x, 0));
        painter->Line(at(0, -m_reference.y), at(0, m_greys.Height() - m_reference.y));
    }

private:
    /// One a degree.
    int Bin(float direction) const {
        return Truncate(NormalizeAngle2Pi(direction) / kRadiansPerDegree) %
               static_cast<int>(m_ways.size());
    }

    Plane m_greys;
    GRX_POINT m_reference;
    std::vector<std::vector<GRX_POINT>> m_ways;
};

struct Fb : Tool<Fb, &GRX_IMAGE::fb, GRX_NO_FB_STATE> {
    void Prepare(const GRX_IMAGE& image) {
        constexpr int kMostTrials = 1'000'000;
        RequireRoom(Roi(image), 5, 5);
        const int count = Truncate(std::ceil((range.second - range.first) / resolution + 1));
        Require(count <= kMostTrials, GRX_NO_MEMORY);
        trials = count;
    }

    std::vector<EdgePixel> Voters(const Plane& greys, const GRX_ROI& area) const {
        const std::vector<EdgePixel> edges = EdgePixels(greys, area, params);
        std::vector<EdgePixel> voters;
        for (std::size_t i = 0; i < edges.size(); i += params.edgePointStep)
            voters.push_back(
                {edges[i].x - area.left, edges[i].y - area.bottom, edges[i].direction});
        return voters;
    }

    // One angle's votes are counted at a time; all of them would take hundreds of megabytes.
    GRX_FB_MATCH Search(const GRX_IMAGE& image) const {
        Require(pattern && trials > 0, GRX_NO_FB_STATE);
        const GRX_ROI area = Roi(image);
        RequireRoom(area, 5, 5);
        Plane greys{image};
        ExtractChannelPlane(image, channel, area, greys);
        const std::vector<EdgePixel> voters = Voters(greys, area);

        Grid<int> votes{Width(area), Height(area)};
        const auto cells = votes.Values();
        GRX_FB_MATCH best{};
        int mostVotes = -1;
        double total = 0;
        for (int trial = 0; trial < trials; ++trial) {
            const float angle = (range.first + trial * resolution) * kRadiansPerDegree;
            votes.Fill(0);
            total += pattern->Vote(voters, angle, params.directionSpread, votes);
            const auto peak = static_cast<int>(std::ranges::max_element(cells) - cells.begin());
            if (cells[peak] > mostVotes) {
                mostVotes = cells[peak];
                best = {static_cast<float>(area.left + peak % Width(area)),
                        static_cast<float>(area.bottom + peak / Width(area)), angle};
            }
        }
        best.score = total > 0 ? static_cast<float>(mostVotes / total * trials * cells.size()) : 0;
        best.correlation = pattern->Correlation(greys, area, best);
        return best;
    }

    float resolution = 1;
    GRX_FLOAT_PAIR range{};
    GRX_FB_PARAMS params{0.3F, 20, GRX_SOBEL, 20, 0};
    std::optional<Pattern> pattern;
    int trials = 0;
};

}  // namespace

GRX_DEFINE_TOOL(FBPatternMatching, Fb)

int GRX_FBPatternMatchingSetGrayscaleVar(GRX_IMAGE* image, int channel) {
    return Fb::SetChannel(image, channel);
}

int GRX_FBPatternMatchingGetGrayscaleVar(GRX_IMAGE* image) {
    return Fb::GetChannel(image);
}

int GRX_FBPatternMatchingSetAngularResolution(GRX_IMAGE* image, float degrees) {
    return Fb::Do(image, [&](Fb& s) {
        Require(degrees > 0 && std::isfinite(degrees), GRX_OUT_OF_RANGE);
        s.resolution = degrees;
    });
}

float GRX_FBPatternMatchingGetAngularResolution(GRX_IMAGE* image, int* error) {
    return Fb::Get(image, error, &Fb::resolution);
}

int GRX_FBPatternMatchingSetAngularSearchRange(GRX_IMAGE* image, float startDegrees,
                                               float endDegrees) {
    return Fb::Do(image, [&](Fb& s) {
        Require(-360 < startDegrees && startDegrees <= endDegrees && endDegrees < 360 &&
                    endDegrees - startDegrees < 360,
                GRX_OUT_OF_RANGE);
        s.range = {startDegrees, endDegrees};
    });
}

int GRX_FBPatternMatchingGetAngularSearchRange(GRX_IMAGE* image, GRX_FLOAT_PAIR* range) {
    return Fb::Do(image, [&](Fb& s) { Deref(range) = s.range; });
}

int GRX_FBPatternMatchingSetCalculationParams(GRX_IMAGE* image, float edgeFraction,
                                              int edgePointStep, int gradientOperator,
                                              int directionSpread, int directionMode) {
    return Fb::Do(image, [&](Fb& s) {
        Require(edgeFraction >= 0 && edgeFraction <= 1 && edgePointStep > 0 &&
                    directionSpread >= 0 && directionSpread < 180,
                GRX_OUT_OF_RANGE);
        s.params = {edgeFraction, edgePointStep, Operator(gradientOperator), directionSpread,
                    directionMode};
    });
}

int GRX_FBPatternMatchingGetCalculationParams(GRX_IMAGE* image, GRX_FB_PARAMS* params) {
    return Fb::Do(image, [&](Fb& s) { Deref(params) = s.params; });
}

int GRX_FBPatternMatchingLoadPattern(GRX_IMAGE* image, GRX_IMAGE* pattern, float referenceX,
                                     float referenceY) {
    return Fb::Do(image, [&](Fb& s) {
        const GRX_IMAGE& picture = Deref(pattern, GRX_BAD_FB_PATTERN);
        s.pattern.emplace(ExtractChannelPlane(picture, s.channel),
                          ConvertY(picture, GRX_POINT{referenceX, referenceY}), s.params);
    });
}

int GRX_FBPatternMatchingPrepareAnalysis(GRX_IMAGE* image) {
    return Fb::Do(image, [&](Fb& s) { s.Prepare(*image); });
}

GRX_FB_MATCH GRX_FBPatternMatchingCarryOutAnalysis(GRX_IMAGE* image, int* error) {
    return Fb::Get(image, error, [&](Fb& s) { return s.Search(*image); });
}

GRX_POINT GRX_FBPatternMatchingGetMatchCoords(GRX_IMAGE* image, GRX_FB_MATCH match, int* error) {
    return Fb::Get(image, error, [&](Fb&) {
        return ConvertY(*image, GRX_POINT{match.x, match.y});
    });
}

float GRX_FBPatternMatchingGetMatchOrientation(GRX_FB_MATCH match, int* error) {
    float degrees = 0;
    Report(error, GRX_ConvertRadiansToDegrees(match.angle, &degrees));
    return degrees;
}

float GRX_FBPatternMatchingGetMatchScore(GRX_FB_MATCH match, int* error) {
    return Answer(error, [&] { return match.score; });
}

float GRX_FBPatternMatchingGetMatchCorrelationCoefficient(GRX_FB_MATCH match, int* error) {
    return Answer(error, [&] { return match.correlation; });
}

int GRX_FBPatternMatchingDrawMatchReferencePoint(GRX_IMAGE* image, GRX_FB_MATCH match) {
    return GRX_FBPatternMatchingDrawMatchReferencePointIndirect(image, image, match, 0);
}

int GRX_FBPatternMatchingDrawMatchReferencePointIndirect(GRX_IMAGE* source, GRX_IMAGE* destination,
                                                         GRX_FB_MATCH match, int copy) {
    return Run([&] {
        Painter painter{Target(Image(source), destination, copy)};
        painter.PlusMarker(painter.At(match.x, match.y));
    });
}

int GRX_FBPatternMatchingDrawMatchReferencePointAndOrientation(GRX_IMAGE* image,
                                                               GRX_FB_MATCH match) {
    return GRX_FBPatternMatchingDrawMatchReferencePointAndOrientationIndirect(image, image, match,
                                                                              0);
}

int GRX_FBPatternMatchingDrawMatchReferencePointAndOrientationIndirect(GRX_IMAGE* source,
                                                                       GRX_IMAGE* destination,
                                                                       GRX_FB_MATCH match,
                                                                       int copy) {
    return Fb::Do(source, [&](Fb& s) {
        Painter painter{Target(*source, destination, copy)};
        if (s.pattern)
            s.pattern->DrawAxes(painter, match);
    });
}

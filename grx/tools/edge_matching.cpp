// The generalised Hough transform. Each edge pixel of the pattern is filed under its direction
// with the way from it to the reference point; at every trial angle, edge pixels of the image vote
// for where those ways would lead.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>

#include "grx/api/numerics.h"
#include "grx/api/patterns.h"
#include "grx/core/numerics.h"
#include "grx/core/tool.h"
#include "grx/imaging/gradient.h"
#include "platform/threads/bands.h"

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

/// The weakest rise that the search takes for a pattern's edge: a step of 8 grey levels, above what
/// a quiet sensor's noise gives from one pixel to the next, and below the edge of a faint part.
constexpr float kLeastRise = 8;
/// An edge of the pattern of at least this share of its strongest, and this many times the rise
/// that a quarter of its pixels stay under, is one of its outline's; one of the larger share,
/// always.
constexpr float kStrong = 0.5F;
constexpr float kAboveNoise = 6;
constexpr float kStrongest = 0.75F;
/// A pattern with fewer edge pixels than this has too little to vote with.
constexpr std::size_t kFewestEdges = 8;

/// The gradient's magnitude across a step of one grey level.
float StepResponse(GRX_OPERATOR gradient) {
    Plane step{3, 3};
    for (int y = 0; y < 3; ++y)
        step[y][2] = 1;
    return GradientAt(step, gradient, 1, 1).magnitude;
}

/// In scan order: every `step`th of the pixels of `area` whose gradient's magnitude reaches
/// `threshold`.
std::vector<EdgePixel> EdgePixels(const Plane& greys, const Plane& magnitudes, const GRX_ROI& area,
                                  GRX_OPERATOR gradient, float threshold, std::size_t step = 1) {
    std::vector<EdgePixel> edges;
    std::size_t seen = 0;
    Scan(area, [&](int x, int y) {
        if (magnitudes[y][x] > 0 && magnitudes[y][x] >= threshold && seen++ % step == 0)
            edges.push_back({x, y, 0});
    });
    // Only the pixels kept need their direction, each apart, so a share of them on each core.
    constexpr int kLeastShare = 2048;
    const int count = static_cast<int>(edges.size());
    const int shares = BandsFor(count, kLeastShare);
    ForEachBand(shares, [&](int share) {
        const BandRows these = RowsOfBand(count, shares, share);
        for (int n = these.first; n < these.end; ++n) {
            EdgePixel& edge = edges[static_cast<std::size_t>(n)];
            edge.direction = GradientAt(greys, gradient, edge.x, edge.y).Direction();
        }
    });
    return edges;
}

class Pattern {
    struct Outline {
        float x;
        float y;
        float direction;
    };

public:
    /// A pattern without edges to vote with is refused.
    Pattern(Plane greys, GRX_POINT reference, const GRX_FB_PARAMS& params)
        : m_greys{std::move(greys)},
          m_reference{reference},
          m_ways(params.directionMode == 1 ? 180 : 360) {
        const GRX_OPERATOR gradient = Operator(params.gradientOperator);
        const Plane magnitudes = GradientMagnitudes(m_greys, gradient, m_greys.Whole());
        const float largest = Largest(magnitudes, m_greys.Whole());
        Require(largest >= kLeastRise * StepResponse(gradient), GRX_BAD_FB_PATTERN);
        m_threshold = params.edgeFraction * largest;
        const std::vector<EdgePixel> edges =
            EdgePixels(m_greys, magnitudes, m_greys.Whole(), gradient, m_threshold);
        Require(edges.size() >= kFewestEdges, GRX_BAD_FB_PATTERN);
        m_edges = edges.size();
        const auto values = m_greys.Values();
        m_mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
        // The outline that a place must show: the pattern's strong edges, which its sensor's noise
        // does not reach. That noise is gauged by the rise that a quarter of its pixels stay
        // under; on a faint part, half the strongest rise is within the noise's reach. Where
        // that quarter rises as much as an outline would, the pattern is a texture, not noise.
        std::vector<float> rises(magnitudes.Values().begin(), magnitudes.Values().end());
        const auto quarter = rises.begin() + static_cast<std::ptrdiff_t>(rises.size() / 4);
        std::ranges::nth_element(rises, quarter);
        const float strong =
            std::clamp(kAboveNoise * *quarter, kStrong * largest, kStrongest * largest);
        for (const EdgePixel& edge : edges) {
            m_ways[Bin(edge.direction)].push_back({reference.x - edge.x, reference.y - edge.y});
            if (magnitudes[edge.y][edge.x] >= strong)
                m_outline.push_back({edge.x - reference.x, edge.y - reference.y, edge.direction});
        }
        m_halfTurn = params.directionMode == 1;
    }

    /// The weakest edge of the pattern.
    float Threshold() const { return m_threshold; }
    std::size_t Edges() const { return m_edges; }

    /// Returns how many votes fell inside. Directions run clockwise, so an edge of a pattern turned
    /// counter-clockwise had its direction plus the angle.
    double Vote(std::span<const EdgePixel> voters, float angle, int spread,
                Grid<int>& votes) const {
        // Each way turned and taken to the pixel it reaches from a voter's: voters and cells are
        // whole pixels, so a way's whole part is all that a vote needs. The ways lie bin after
        // bin, so that a voter's bins are one stretch of them, or two where they wrap round.
        const Rotation turn{angle};
        const int bins = static_cast<int>(m_ways.size());
        const int width = votes.Width();
        const int height = votes.Height();
        std::vector<std::pair<int, int>> turned;
        std::vector<std::ptrdiff_t> steps;
        std::vector<std::size_t> starts{0};
        int reach = 0;
        for (const std::vector<GRX_POINT>& bin : m_ways) {
            for (const GRX_POINT way : bin) {
                const GRX_POINT to = turn(way.x, way.y);
                const int dx = static_cast<int>(std::floor(to.x));
                const int dy = static_cast<int>(std::floor(to.y));
                turned.emplace_back(dx, dy);
                steps.push_back(static_cast<std::ptrdiff_t>(dy) * width + dx);
                reach = std::max({reach, std::abs(dx), std::abs(dy)});
            }
            starts.push_back(turned.size());
        }

        int* cells = votes[0];
        std::size_t total = 0;
        const auto cast = [&](const EdgePixel& voter, std::size_t from, std::size_t to) {
            // A voter at least the ways' reach from every side has all its votes inside.
            if (voter.x >= reach && voter.y >= reach && voter.x < width - reach &&
                voter.y < height - reach) {
                int* at = cells + static_cast<std::ptrdiff_t>(voter.y) * width + voter.x;
                for (std::size_t n = from; n < to; ++n)
                    ++at[steps[n]];
                total += to - from;
                return;
            }
            for (std::size_t n = from; n < to; ++n) {
                const auto x = static_cast<unsigned>(voter.x + turned[n].first);
                const auto y = static_cast<unsigned>(voter.y + turned[n].second);
                if (x < static_cast<unsigned>(width) && y < static_cast<unsigned>(height)) {
                    ++cells[static_cast<std::size_t>(y) * width + x];
                    ++total;
                }
            }
        };
        for (const EdgePixel& voter : voters) {
            const int first = (Bin(voter.direction + angle) - spread + bins) % bins;
            const int last = first + 2 * spread;
            if (last < bins) {
                cast(voter, starts[first], starts[last + 1]);
            } else {
                cast(voter, starts[first], turned.size());
                cast(voter, 0, starts[last - bins + 1]);
            }
        }
        return static_cast<double>(total);
    }

    /// The step between the pixels of a sample of some four hundred of the pattern's.
    int SampleStep() const {
        constexpr double kSampled = 400;
        const double pixels = static_cast<double>(m_greys.Width()) * m_greys.Height();
        return std::max(1, static_cast<int>(std::sqrt(pixels / kSampled)));
    }

    /// How far a pixel of the pattern can lie from its reference point, turned any way.
    int Reach() const {
        const float across = std::max(m_reference.x, m_greys.Width() - m_reference.x);
        const float down = std::max(m_reference.y, m_greys.Height() - m_reference.y);
        return static_cast<int>(std::ceil(std::hypot(across, down))) + 1;
    }

    /// `match` moved the least along the picture's rows and columns for the pattern, turned as it
    /// says, to lie wholly in `picture`; as it was along a way in which the pattern cannot fit.
    GRX_FB_MATCH Within(const GRX_ROI& picture, GRX_FB_MATCH match) const {
        const Rotation turn{match.angle};
        const float right = m_greys.Width() - 1 - m_reference.x;
        const float top = m_greys.Height() - 1 - m_reference.y;
        std::array<float, 4> across{};
        std::array<float, 4> down{};
        std::size_t n = 0;
        for (const GRX_POINT corner :
             {GRX_POINT{-m_reference.x, -m_reference.y}, GRX_POINT{right, -m_reference.y},
              GRX_POINT{-m_reference.x, top}, GRX_POINT{right, top}}) {
            const GRX_POINT way = turn(corner.x, corner.y);
            across[n] = way.x;
            down[n++] = way.y;
        }
        const auto into = [](float at, const std::array<float, 4>& ways, int first, int last) {
            const auto [least, most] = std::ranges::minmax(ways);
            if (most - least > static_cast<float>(last - first))
                return at;
            while (Truncate(at + least) < first)
                ++at;
            while (Truncate(at + most) > last)
                --at;
            return at;
        };
        match.x = into(match.x, across, picture.left, picture.right);
        match.y = into(match.y, down, picture.bottom, picture.top);
        return match;
    }

    /// Over every pixel of the pattern, placed and turned as `match` says, with the greys of
    /// `image` inside `picture`. A place where the pattern hangs off the picture does not hold it,
    /// and greys that run against the pattern's, dark for its bright, are no likeness: both are 0.
    ///
    /// With `sample` above 1, of every `sample`th pixel of every `sample`th row alone.
    float Correlation(const Plane& image, const GRX_ROI& picture, const GRX_FB_MATCH& match,
                      int sample = 1) const {
        double patternSum = 0, imageSum = 0, products = 0, patternSquares = 0, imageSquares = 0;
        const auto add = [&](double pattern, double found) {
            patternSum += pattern;
            imageSum += found;
            products += pattern * found;
            patternSquares += pattern * pattern;
            imageSquares += found * found;
        };
        if (match.angle == 0) {
            // Unturned, each row of the pattern lies along one of the picture's.
            const int left = Truncate(match.x - m_reference.x);
            const int right = Truncate(match.x + (m_greys.Width() - 1 - m_reference.x));
            if (left < picture.left || right > picture.right)
                return 0;
            const int bottom = Truncate(match.y - m_reference.y);
            const int top = Truncate(match.y + (m_greys.Height() - 1 - m_reference.y));
            if (bottom < picture.bottom || top > picture.top)
                return 0;
            for (int n = 0; n < m_greys.Height(); n += sample) {
                const int y = Truncate(match.y + (n - m_reference.y));
                const float* pattern = m_greys[n];
                const float* found = image[y];
                for (int m = 0; m < m_greys.Width(); m += sample)
                    add(pattern[m], found[Truncate(match.x + (m - m_reference.x))]);
            }
        } else {
            const Rotation turn{match.angle};
            bool inside = true;
            for (int n = 0; n < m_greys.Height() && inside; n += sample) {
                for (int m = 0; m < m_greys.Width() && inside; m += sample) {
                    const GRX_POINT way = turn(m - m_reference.x, n - m_reference.y);
                    const int x = Truncate(match.x + way.x);
                    const int y = Truncate(match.y + way.y);
                    inside = Contains(picture, x, y);
                    if (inside)
                        add(m_greys[n][m], image[y][x]);
                }
            }
            if (!inside)
                return 0;
        }
        const auto taken = [&](int size) { return (size + sample - 1) / sample; };
        const double count = static_cast<double>(taken(m_greys.Width())) * taken(m_greys.Height());
        const double patternMean = sample == 1 ? m_mean : patternSum / count;
        const double imageMean = imageSum / count;
        const double product = products - imageMean * patternSum - patternMean * imageSum +
                               count * patternMean * imageMean;
        const double patternSpread =
            patternSquares - 2 * patternMean * patternSum + count * patternMean * patternMean;
        const double imageSpread = std::max(0.0, imageSquares - imageMean * imageSum);
        const double scale = std::sqrt(std::max(0.0, patternSpread) * imageSpread);
        return scale < kTiny ? 0 : static_cast<float>(std::clamp(product / scale, 0.0, 1.0));
    }

    /// The share of the pattern's strong edge pixels, placed and turned as `match` says, that meet
    /// an edge of the picture within a pixel, of a magnitude of at least `threshold` and of a
    /// direction within `tolerance` of theirs. Where the greys correlate only because the pattern
    /// and the place are both brighter on one side, their edges still part.
    double EdgesMet(const Plane& greys, const Plane& magnitudes, GRX_OPERATOR gradient,
                    float threshold, float tolerance, const GRX_FB_MATCH& match) const {
        const Rotation turn{match.angle};
        const GRX_ROI inner = Inset(magnitudes.Whole(), 1);
        const float round = m_halfTurn ? kPi : 2 * kPi;
        std::size_t met = 0;
        for (const Outline& edge : m_outline) {
            const GRX_POINT way = turn(edge.x, edge.y);
            const int x = Truncate(match.x + way.x);
            const int y = Truncate(match.y + way.y);
            bool meets = false;
            for (int dy = -1; dy <= 1 && !meets; ++dy) {
                for (int dx = -1; dx <= 1 && !meets; ++dx) {
                    if (!Contains(inner, x + dx, y + dy) || magnitudes[y + dy][x + dx] < threshold)
                        continue;
                    const float there = GradientAt(greys, gradient, x + dx, y + dy).Direction();
                    const float apart = std::remainder(there + match.angle - edge.direction, round);
                    meets = std::abs(apart) <= tolerance;
                }
            }
            met += meets;
        }
        return m_outline.empty() ? 0 : static_cast<double>(met) / m_outline.size();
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
    float m_threshold = 0;
    std::size_t m_edges = 0;
    double m_mean = 0;
    std::vector<std::vector<GRX_POINT>> m_ways;
    /// The strong edge pixels, from the reference point, with their directions.
    std::vector<Outline> m_outline;
    bool m_halfTurn = false;
};

struct Fb : Tool<Fb, &GRX_IMAGE::fb, GRX_NO_FB_STATE> {
    void Prepare(const GRX_IMAGE& image) {
        constexpr int kMostTrials = 1'000'000;
        RequireRoom(Roi(image), 5, 5);
        const int count = Truncate(std::ceil((range.second - range.first) / resolution + 1));
        Require(count <= kMostTrials, GRX_NO_MEMORY);
        trials = count;
    }

    /// An edge of the picture counts from the weaker of the pattern's weakest edge and the
    /// picture's own share of its strongest in `area`, so that the pattern's edges vote wherever
    /// it lies in a picture of stronger ones.
    float EdgeThreshold(const Plane& magnitudes, const GRX_ROI& area) const {
        return std::min(pattern->Threshold(), params.edgeFraction * Largest(magnitudes, area));
    }

    /// Every `edgePointStep`th edge pixel of the area, from its corner, or more where the pattern
    /// has so few edges that the place it lies would get too few votes to stand out.
    std::vector<EdgePixel> Voters(const Plane& greys, const Plane& magnitudes, const GRX_ROI& area,
                                  float threshold) const {
        constexpr std::size_t kLeastVotes = 256;
        const std::size_t step =
            std::clamp<std::size_t>(pattern->Edges() / kLeastVotes, 1, params.edgePointStep);
        std::vector<EdgePixel> voters =
            EdgePixels(greys, magnitudes, area, Operator(params.gradientOperator), threshold, step);
        for (EdgePixel& voter : voters) {
            voter.x -= area.left;
            voter.y -= area.bottom;
        }
        return voters;
    }

    /// How many shares of the voters to vote apart: one for every quarter of a million ways taken
    /// or so, over four cores at most, since each share counts into a grid of the region's size.
    int VoteShares(std::size_t voters) const {
        constexpr double kWaysAShare = 2.5e5;
        constexpr int kMostShares = 4;
        const double ways = static_cast<double>(voters) * static_cast<double>(pattern->Edges()) *
                            (2 * params.directionSpread + 1) /
                            (params.directionMode == 1 ? 180 : 360);
        return std::clamp(static_cast<int>(ways / kWaysAShare), 1,
                          std::min(kMostShares, BandThreads()));
    }

    struct Candidate {
        int votes = -1;
        int cell = 0;
        float angle = 0;
    };

    /// The peaks kept: every one with at least `kNearest` of the most votes, and at least the
    /// `kPeaks` with the most, up to `kMostPeaks`. Along a pattern's straight edge many places may
    /// get all its votes, where the picture repeats the pattern every repeat gets as many as the
    /// pattern's own place, and a frame dimmer or blurred than the pattern's own takes some
    /// votes from that place: only the correlation tells them apart.
    static constexpr std::size_t kPeaks = 16;
    static constexpr std::size_t kMostPeaks = 2048;
    static constexpr double kNearest = 0.75;
    /// The share of the pattern's strong edge pixels that must meet the picture's where it lies.
    /// Where a cut lies in its own picture nearly all are met whatever the blur and the noise;
    /// where its greys merely resemble a place's, two thirds at most.
    static constexpr double kEdgesMet = 0.75;

    /// Files each peak of the votes, a cell that no neighbour outvotes, most votes first. Of
    /// equal neighbours only the first in scan order is a peak.
    static void FilePeaks(const Grid<int>& votes, float angle, std::vector<Candidate>& best) {
        const int width = votes.Width();
        const int height = votes.Height();
        const auto cells = votes.Values();
        int least = Bar(best);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int here = cells[static_cast<std::size_t>(y) * width + x];
                if (here < least)
                    continue;
                bool peak = true;
                for (int dy = -1; dy <= 1 && peak; ++dy) {
                    for (int dx = -1; dx <= 1 && peak; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height)
                            continue;
                        const int there = cells[static_cast<std::size_t>(ny) * width + nx];
                        const bool before = dy < 0 || (dy == 0 && dx < 0);
                        peak = before ? there < here : there <= here;
                    }
                }
                if (!peak)
                    continue;
                best.push_back({here, y * width + x, angle});
                if (best.size() >= 2 * kMostPeaks) {
                    Trim(best);
                    least = Bar(best);
                }
            }
        }
        Trim(best);
    }

    /// The fewest votes that a peak needs to be kept beside `best`, as `Trim` leaves it.
    static int Bar(const std::vector<Candidate>& best) {
        if (best.size() < kPeaks)
            return 1;
        const int near = static_cast<int>(std::ceil(kNearest * best.front().votes));
        return std::max(1, std::min(near, best[kPeaks - 1].votes));
    }

    /// Sorts `best`, most votes first and of equal votes the first filed first, and drops the
    /// peaks that are not kept.
    static void Trim(std::vector<Candidate>& best) {
        std::ranges::stable_sort(best, std::greater{}, &Candidate::votes);
        if (best.empty())
            return;
        const double bar = kNearest * best.front().votes;
        std::size_t keep = std::min(best.size(), kPeaks);
        while (keep < best.size() && keep < kMostPeaks && best[keep].votes >= bar)
            ++keep;
        best.resize(keep);
    }

    // One angle's votes are counted at a time; all of them would take hundreds of megabytes. The
    // most voted place need not be the pattern's: where the picture is crowded with edges, chance
    // meetings can outvote it. So the few best peaks are each correlated with the pattern, and
    // the best correlation wins.
    GRX_FB_MATCH Search(const GRX_IMAGE& image) const {
        Require(pattern && trials > 0, GRX_NO_FB_STATE);
        const GRX_ROI area = Roi(image);
        RequireRoom(area, 5, 5);
        // The pattern is judged over all its pixels, which may reach past the region into the
        // rest of the picture: a region drawn round a part need leave no room for its turns.
        const GRX_ROI picture = Whole(image);
        const int reach = pattern->Reach();
        const GRX_ROI around =
            Clipped({area.left - reach, area.top + reach, area.right + reach, area.bottom - reach},
                    picture);
        Plane greys{image};
        ExtractChannelPlane(image, channel, around, greys);
        const GRX_OPERATOR gradient = Operator(params.gradientOperator);
        const Plane magnitudes = GradientMagnitudes(greys, gradient, around);
        const float threshold = EdgeThreshold(magnitudes, area);
        const std::vector<EdgePixel> voters = Voters(greys, magnitudes, area, threshold);

        Grid<int> votes{Width(area), Height(area)};
        const auto cells = votes.Values();
        // Shares of the voters vote over the cores, each share into a grid of its own; the grids
        // are then added up, a band of rows at a time, to the counts of one share.
        const int shares = VoteShares(voters.size());
        std::vector<Grid<int>> shared(static_cast<std::size_t>(shares - 1),
                                      Grid<int>{Width(area), Height(area)});
        std::vector<double> cast(static_cast<std::size_t>(shares));
        const int rows = votes.Height();
        const int rowBands = BandsFor(rows, 32);
        std::vector<Candidate> peaks;
        double total = 0;
        for (int trial = 0; trial < trials; ++trial) {
            const float angle = (range.first + trial * resolution) * kRadiansPerDegree;
            ForEachBand(shares, [&](int share) {
                Grid<int>& grid = share == 0 ? votes : shared[static_cast<std::size_t>(share - 1)];
                const BandRows these = RowsOfBand(static_cast<int>(voters.size()), shares, share);
                grid.Fill(0);
                cast[static_cast<std::size_t>(share)] = pattern->Vote(
                    std::span{voters}.subspan(static_cast<std::size_t>(these.first),
                                              static_cast<std::size_t>(these.end - these.first)),
                    angle, params.directionSpread, grid);
            });
            if (shares > 1) {
                ForEachBand(rowBands, [&](int band) {
                    const BandRows these = RowsOfBand(rows, rowBands, band);
                    const auto width = static_cast<std::size_t>(votes.Width());
                    for (const Grid<int>& grid : shared) {
                        for (int y = these.first; y < these.end; ++y) {
                            int* sum = votes[y];
                            const int* share = grid[y];
                            for (std::size_t x = 0; x < width; ++x)
                                sum[x] += share[x];
                        }
                    }
                });
            }
            total += std::accumulate(cast.begin(), cast.end(), 0.0);
            FilePeaks(votes, angle, peaks);
        }
        GRX_FB_MATCH best{};
        int bestVotes = 0;
        best.correlation = -1;
        std::vector<GRX_FB_MATCH> found;
        for (const Candidate& peak : peaks) {
            GRX_FB_MATCH match{static_cast<float>(area.left + peak.cell % Width(area)),
                               static_cast<float>(area.bottom + peak.cell / Width(area)),
                               peak.angle};
            // The votes of a place by the picture's border spread past it too, to places where
            // the pattern would hang off: such a peak stands for the nearest place it fits.
            const GRX_FB_MATCH within = pattern->Within(picture, match);
            if (Contains(area, Truncate(within.x), Truncate(within.y)))
                match = within;
            match.score = static_cast<float>(peak.votes);
            found.push_back(match);
        }
        // Many peaks are first judged by the correlation of a sample of the pattern's pixels, and
        // only the best of those by all of them.
        constexpr std::size_t kJudged = 16;
        if (found.size() > kJudged) {
            const int sample = pattern->SampleStep();
            for (GRX_FB_MATCH& match : found)
                match.correlation = pattern->Correlation(greys, picture, match, sample);
            std::ranges::stable_sort(found, std::greater{}, &GRX_FB_MATCH::correlation);
            found.resize(kJudged);
        }
        for (GRX_FB_MATCH& match : found)
            match.correlation = pattern->Correlation(greys, picture, match);
        // A place's votes are spread over its neighbours by the edges' blur and the turned ways'
        // rounding, and along a straight edge they barely change from place to place, so the
        // pattern may lie some pixels or a trial angle from its peak: the correlation is climbed
        // from the best few, over the places and the angles tried.
        constexpr std::size_t kClimbed = 4;
        const float step = resolution * kRadiansPerDegree;
        const float first = range.first * kRadiansPerDegree;
        const float last = first + (trials - 1) * step;
        std::ranges::sort(found, std::greater{}, &GRX_FB_MATCH::correlation);
        found.resize(std::min(found.size(), kClimbed));
        // Beside a place that correlates so well, another could only be the picture repeating it.
        constexpr float kSure = 0.98F;
        for (GRX_FB_MATCH& match : found) {
            if (best.correlation >= kSure)
                break;
            for (bool climbed = true; climbed;) {
                climbed = false;
                const GRX_FB_MATCH from = match;
                for (int turn = -1; turn <= 1; ++turn) {
                    const float angle = from.angle + turn * step;
                    if (angle < first - step / 2 || angle > last + step / 2)
                        continue;
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            GRX_FB_MATCH next{from.x + dx, from.y + dy, angle, from.score};
                            if ((dx == 0 && dy == 0 && turn == 0) ||
                                !Contains(area, Truncate(next.x), Truncate(next.y)))
                                continue;
                            next.correlation = pattern->Correlation(greys, picture, next);
                            if (next.correlation > match.correlation) {
                                match = next;
                                climbed = true;
                            }
                        }
                    }
                }
            }
            if (match.correlation > best.correlation)
                best = match;
        }
        // A place holds the pattern only where the pattern's edges meet the picture's: greys of
        // one bright side and one dark correlate with any place so lit, whatever its outline.
        std::ranges::sort(found, std::greater{}, &GRX_FB_MATCH::correlation);
        const float tolerance = std::max(params.directionSpread, 10) * kRadiansPerDegree;
        const auto held = std::ranges::find_if(found, [&](const GRX_FB_MATCH& match) {
            return match.correlation > 0 &&
                   pattern->EdgesMet(greys, magnitudes, gradient, threshold, tolerance, match) >=
                       kEdgesMet;
        });
        if (held != found.end()) {
            best = *held;
        } else if (best.correlation >= 0) {
            best.correlation = 0;
        }
        bestVotes = static_cast<int>(best.score);
        if (best.correlation < 0) {
            best = {static_cast<float>(area.left), static_cast<float>(area.bottom),
                    range.first * kRadiansPerDegree};
            best.correlation = pattern->Correlation(greys, picture, best);
        }
        best.score = total > 0 ? static_cast<float>(bestVotes / total * trials * cells.size()) : 0;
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

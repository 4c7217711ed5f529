/*
 * Slides a pattern over the image's region, scores the positions by correlation and keeps those
 * that reach a threshold as a numbered list. Loading stores the pattern's grey plane and preparing
 * fills the image's; the analysis takes its greys from these two planes, so both calls come before
 * it. The calls that count, report or draw matches read the list the last search left, so a new
 * threshold or step shows only after another search.
 */
#include "grx/api/patterns.h"
#include "grx/core/tool.h"
#include "grx/tools/correlation.h"

#include <cstring>

using namespace kep::grx;

namespace {

/// Whether any of the `count` values is at least `least`.
bool AnyAtLeast(const float* values, int count, float least) {
    using Lanes = float __attribute__((vector_size(16)));
    using Mask = int __attribute__((vector_size(16)));
    // With 10 values the vector loop takes 0 to 3 and 4 to 7, and the scalar loop takes 8 and 9;
    // with fewer than four the scalar loop does all the work.
    constexpr int kLanes = 4;
    Mask any{};
    int x = 0;
    for (; x + kLanes <= count; x += kLanes) {
        Lanes lanes;
        // Copied rather than cast, as `values + x` need not lie on the 16-byte boundary that
        // `Lanes` calls for.
        std::memcpy(&lanes, values + x, sizeof lanes);
        // The comparison sets a lane to -1 where it holds and to 0 elsewhere, so a lane of `any`
        // stays nonzero once one value in it has passed.
        any |= lanes >= least;
    }
    bool found = any[0] != 0 || any[1] != 0 || any[2] != 0 || any[3] != 0;
    for (; x < count; ++x)
        found = found || values[x] >= least;
    return found;
}

struct Ngc : Tool<Ngc, &GRX_IMAGE::ngc, GRX_NO_NGC_STATE> {
    // `x` and `y` are the lower left pixel of the window in the image, not in the area.
    struct Match {
        int x;
        int y;
        float score;
    };

    // Makes the plane on first use and hands back the same one afterwards; PrepareAnalysis writes
    // the greys into it.
    Plane& Greys(const GRX_IMAGE& image) {
        if (greys.Values().empty())
            greys = Plane{image};
        return greys;
    }

    void Search(const GRX_IMAGE& image) {
        Require(!pattern.Values().empty(), GRX_NO_PATTERN);
        const GRX_ROI area = Roi(image);
        RequireRoom(area, pattern.Width(), pattern.Height());
        // Listed column by column, each from the bottom: read by rows as each band of them is
        // scored, the bands in turn, then put in that order.
        std::vector<std::vector<Match>> found(
            static_cast<std::size_t>(Height(area) - pattern.Height() + 1));
        // Slot `first` belongs to the band whose lowest windows lie `first` rows above the area's
        // bottom. An area 100 rows high and a pattern of 20 give 81 rows of windows, hence 81
        // slots; those where no band begins stay empty.
        Correlate(Greys(image), area, pattern, step, [&](int first, const Plane& scores) {
            std::vector<Match>& these = found[static_cast<std::size_t>(first)];
            for (int y = 0; y < scores.Height(); ++y) {
                const float* row = scores[y];
                // Most rows hold no match: each is first judged whole, four windows at a time.
                if (!AnyAtLeast(row, scores.Width(), threshold))
                    continue;
                for (int x = 0; x < scores.Width(); ++x) {
                    if (row[x] >= threshold)
                        these.push_back({area.left + x, area.bottom + first + y, row[x]});
                }
            }
        });
        matches.clear();
        for (const std::vector<Match>& band : found)
            matches.insert(matches.end(), band.begin(), band.end());
        // Joined by rising `first`, the matches already run from the bottom up, and a stable sort
        // keeps that within a column: (5,2), (3,4), (5,7) become (3,4), (5,2), (5,7).
        std::ranges::stable_sort(matches, {}, &Match::x);
    }

    float threshold = 0.9F;
    int step = 3;
    Plane greys;
    Plane pattern;
    std::vector<Match> matches;
};

}  // namespace

GRX_DEFINE_TOOL(PatternMatchingNGC, Ngc)

int GRX_PatternMatchingNGCSetGrayscaleVar(GRX_IMAGE* image, int channel) {
    return Ngc::SetChannel(image, channel);
}

int GRX_PatternMatchingNGCGetGrayscaleVar(GRX_IMAGE* image) {
    return Ngc::GetChannel(image);
}

int GRX_PatternMatchingNGCSetCalculationParams(GRX_IMAGE* image, int step) {
    return Ngc::Do(image, [&](Ngc& s) {
        Require(step > 0, GRX_OUT_OF_RANGE);
        s.step = step;
    });
}

int GRX_PatternMatchingNGCGetCalculationParams(GRX_IMAGE* image, int* step) {
    return Ngc::Do(image, [&](Ngc& s) { Deref(step) = s.step; });
}

int GRX_PatternMatchingNGCSetMatchThreshold(GRX_IMAGE* image, float threshold) {
    return Ngc::Do(image, [&](Ngc& s) {
        // Written as what must hold, so that a NaN, which fails both comparisons, is refused too.
        Require(threshold >= 0 && threshold <= 1, GRX_BAD_MATCH_THRESHOLD);
        s.threshold = threshold;
    });
}

float GRX_PatternMatchingNGCGetMatchThreshold(GRX_IMAGE* image, int* error) {
    return Ngc::Get(image, error, &Ngc::threshold);
}

int GRX_PatternMatchingNGCLoadPattern(GRX_IMAGE* image, GRX_IMAGE* pattern) {
    return Ngc::Do(image, [&](Ngc& s) {
        // The plane is extracted in the channel set at this moment, so choose the channel before
        // loading.
        s.pattern = ExtractChannelPlane(Deref(pattern, GRX_NO_PATTERN), s.channel);
    });
}

int GRX_PatternMatchingNGCPrepareAnalysis(GRX_IMAGE* image) {
    return Ngc::Do(image, [&](Ngc& s) {
        // Only the region is extracted, so after a change to the region or the pixels this must
        // run again before the next search.
        ExtractChannelPlane(*image, s.channel, s.Roi(*image), s.Greys(*image));
    });
}

int GRX_PatternMatchingNGCCarryOutAnalysis(GRX_IMAGE* image) {
    return Ngc::Do(image, [&](Ngc& s) { s.Search(*image); });
}

int GRX_PatternMatchingNGCGetNumMatches(GRX_IMAGE* image, int* error) {
    return Ngc::Get(image, error, [](Ngc& s) { return static_cast<int>(s.matches.size()); });
}

int GRX_PatternMatchingNGCGetHighestScoreMatchNumber(GRX_IMAGE* image, int* error) {
    return Ngc::Get(image, error, [](Ngc& s) {
        Require(!s.matches.empty(), GRX_NO_MATCH);
        // Among equal scores the first in the list wins: the leftmost, then the lowest.
        return static_cast<int>(std::ranges::max_element(s.matches, {}, &Ngc::Match::score) -
                                s.matches.begin());
    });
}

GRX_POINT GRX_PatternMatchingNGCGetMatchCoords(GRX_IMAGE* image, int n, int* error) {
    return Ngc::Get(image, error, [&](Ngc& s) {
        const Ngc::Match& match = Numbered(s.matches, n);
        // Takes the smaller of the converted bottom and top rows, whichever way the caller's y
        // runs. If 100 rows are counted from the top, a match at row 10 with a pattern 20 high has
        // edges 89 and 70, and 70 is given.
        const int y =
            std::min(ConvertY(*image, match.y), ConvertY(*image, match.y + s.pattern.Height() - 1));
        return GRX_POINT{static_cast<float>(match.x), static_cast<float>(y)};
    });
}

float GRX_PatternMatchingNGCGetMatchScore(GRX_IMAGE* image, int n, int* error) {
    return Ngc::Get(image, error, [&](Ngc& s) { return Numbered(s.matches, n).score; });
}

int GRX_PatternMatchingNGCDrawMatchOutline(GRX_IMAGE* image, int n) {
    return GRX_PatternMatchingNGCDrawMatchOutlineIndirect(image, image, n, 0);
}

int GRX_PatternMatchingNGCDrawMatchOutlineIndirect(GRX_IMAGE* source, GRX_IMAGE* destination, int n,
                                                   int copy) {
    return Ngc::Do(source, [&](Ngc& s) {
        const auto [x, y, score] = Numbered(s.matches, n);
        Painter{Target(*source, destination, copy)}.Rectangle(
            {x, y + s.pattern.Height(), x + s.pattern.Width(), y});
    });
}

#include "support/analysis/analysis_vision.h"

#include "devbase/vision/dib.h"
#include "grx/grx.h"
#include "platform/threads/bands.h"
#include "support/picture/lead_image.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace kep {

bool CAnalysisVision::LeadCopyToGRXImage(int /*mode*/) {
    m_searched = false;
    return Copy(m_search, Source(), 0);
}

bool CAnalysisVision::NGCPMatchingInit(int /*mode*/) {
    m_searched = false;
    // The search copies the picture in as it starts; here the image only takes its size.
    return Fit(m_search, Source(), 0) && GRX_PatternMatchingNGCCreateStructure(m_search) == 0 &&
           GRX_PatternMatchingNGCSetGrayscaleVar(m_search, GRX_GREEN) == 0;
}

bool CAnalysisVision::NGCPMatchingSetPattern(const CDib* pattern) {
    m_searched = false;
    return pattern && !pattern->IsEmpty() && Copy(m_pattern, pattern->CreateBitmap(), 0) &&
           GRX_PatternMatchingNGCLoadPattern(m_search, m_pattern) == 0;
}

bool CAnalysisVision::NGCPMatchingProcess(int /*mode*/) {
    m_searched = false;
    // The picture may have changed since, even in size, which takes a new state.
    if (!m_search || !m_search->ngc || !m_pattern || !Copy(m_search, Source(), 0))
        return false;
    if (!m_search->ngc && (GRX_PatternMatchingNGCCreateStructure(m_search) != 0 ||
                           GRX_PatternMatchingNGCSetGrayscaleVar(m_search, GRX_GREEN) != 0))
        return false;
    if (GRX_PatternMatchingNGCLoadPattern(m_search, m_pattern) != 0)
        return false;
    if (m_searchRegion.left == m_searchRegion.right)
        GRX_PatternMatchingNGCClearROI(m_search);
    else if (GRX_PatternMatchingNGCSetROI(m_search, m_searchRegion.left, m_searchRegion.top,
                                          m_searchRegion.right, m_searchRegion.bottom) != 0)
        return false;
    if (GRX_PatternMatchingNGCPrepareAnalysis(m_search) != 0 ||
        GRX_PatternMatchingNGCCarryOutAnalysis(m_search) != 0)
        return false;
    m_searched = true;
    return NGCPMatchingGetNumberOfMatches() > 0;
}

int CAnalysisVision::NGCPMatchingGetNumberOfMatches() const {
    int error = 0;
    const int count = m_searched ? GRX_PatternMatchingNGCGetNumMatches(m_search, &error) : 0;
    return error == 0 ? count : 0;
}

int CAnalysisVision::NGCPMatchingHighestScoreMatchNumber() const {
    int error = 0;
    if (NGCPMatchingGetNumberOfMatches() == 0)
        return -1;
    const int n = GRX_PatternMatchingNGCGetHighestScoreMatchNumber(m_search, &error);
    return error == 0 ? n : -1;
}

bool CAnalysisVision::NGCPMatchingGetCoordinate(int index, double& x, double& y) const {
    x = y = 0;
    if (index < 0 || index >= NGCPMatchingGetNumberOfMatches())
        return false;
    int error = 0;
    const GRX_POINT corner = GRX_PatternMatchingNGCGetMatchCoords(m_search, index, &error);
    if (error != 0)
        return false;
    x = corner.x + m_pattern->width / 2.0;
    y = corner.y + m_pattern->height / 2.0;
    return true;
}

double CAnalysisVision::NGCPMatchingGetScore(int index) const {
    if (index < 0 || index >= NGCPMatchingGetNumberOfMatches())
        return 0;
    int error = 0;
    const float score = GRX_PatternMatchingNGCGetMatchScore(m_search, index, &error);
    return error == 0 ? score : 0;
}

void CAnalysisVision::NGCPMatchingClose() {
    m_searched = false;
    if (m_search && m_search->ngc)
        GRX_PatternMatchingNGCDestroyStructure(m_search);
}

bool CAnalysisVision::FBPMatchingInit(int /*mode*/) {
    m_found = false;
    return Copy(m_turned, Source(), 0) && GRX_FBPatternMatchingCreateStructure(m_turned) == 0 &&
           GRX_FBPatternMatchingSetGrayscaleVar(m_turned, GRX_GREEN) == 0;
}

bool CAnalysisVision::FBPMatchingSetPattern(const CDib* pattern) {
    m_found = false;
    return pattern && !pattern->IsEmpty() && Copy(m_turnedPattern, pattern->CreateBitmap(), 0);
}

namespace {

/// The found place's least correlation with the pattern.
constexpr float kFound = 0.8F;
/// The strongest noise of the next frame that a pattern must stand, in grey levels.
constexpr double kNextFrameNoise = 3;
/// The share of the strong edges' weight that must run across the rest for the pattern to be
/// placed along them.
constexpr double kLeastAcross = 0.01;
/// The faintest edge that the search takes, a step of so many grey levels, and the rise that the
/// gradient below gives across a step of one level.
constexpr float kLeastStep = 8;
constexpr float kSobelStep = 4;
/// How many times the rise that a quarter of a pattern's pixels stay under an edge must rise to
/// stand clear of the noise.
constexpr float kAboveNoise = 6;

/// The standard deviation of the greens of `pattern`.
double GreySpread(const Picture& pattern) {
    double sum = 0, squares = 0;
    for (int y = 0; y < pattern.Height(); ++y) {
        for (int x = 0; x < pattern.Width(); ++x) {
            const double grey = pattern.ColorAt(x, y).green;
            sum += grey;
            squares += grey * grey;
        }
    }
    const double count = static_cast<double>(pattern.Width()) * pattern.Height();
    return count > 0 ? std::sqrt(std::max(0.0, squares / count - (sum / count) * (sum / count)))
                     : 0;
}

/// The share of the weight of the edges of `pattern` that stand clear of its sensor's noise (each
/// weighted by its rise) that runs across the way most of them run: 0 where they all run along one
/// straight line, a half where they run every way alike. It is half of one less the length of the
/// mean of their directions doubled, so that the two sides of a line count alike.
double ShareAcross(const Picture& pattern) {
    const int w = pattern.Width();
    const int h = pattern.Height();
    const auto at = [&](int x, int y) { return static_cast<float>(pattern.ColorAt(x, y).green); };
    struct Rise {
        float across;
        float down;
        float size;
    };
    std::vector<Rise> rises;
    float largest = 0;
    for (int y = 1; y + 1 < h; ++y) {
        for (int x = 1; x + 1 < w; ++x) {
            const float across = at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1) -
                                 at(x - 1, y - 1) - 2 * at(x - 1, y) - at(x - 1, y + 1);
            const float down = at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1) -
                               at(x - 1, y - 1) - 2 * at(x, y - 1) - at(x + 1, y - 1);
            const float size = std::hypot(across, down);
            largest = std::max(largest, size);
            rises.push_back({across, down, size});
        }
    }
    if (rises.empty())
        return 0;
    // An edge stands clear of the noise where it rises a step of `kLeastStep` levels and six
    // times what a quarter of the pixels stay under, as the search gauges the noise; half the
    // strongest always does. A fainter edge across a strong one places the pattern along it.
    std::vector<float> sizes(rises.size());
    std::ranges::transform(rises, sizes.begin(), &Rise::size);
    const auto quarter = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 4);
    std::ranges::nth_element(sizes, quarter);
    const float clear =
        std::min(largest / 2, std::max(kLeastStep * kSobelStep, kAboveNoise * *quarter));
    // The noise turns an edge of rise r by some n / r, n the spread of the noise's rise across
    // it, which a quarter of the pixels stay under 0.7585 times; that spreads even one straight
    // edge's ways by n² / r² of its weight.
    const double noise = *quarter / 0.7585;
    double c = 0, s = 0, weight = 0, scatter = 0;
    for (const Rise& rise : rises) {
        if (rise.size <= 0 || rise.size < clear)
            continue;
        // The rise's size times the cosine and sine of twice its direction.
        c += (rise.across * rise.across - rise.down * rise.down) / rise.size;
        s += 2 * rise.across * rise.down / rise.size;
        weight += rise.size;
        scatter += noise * noise / rise.size;
    }
    return weight > 0 ? std::max(0.0, (1 - std::hypot(c, s) / weight) / 2 - scatter / weight) : 0;
}

}  // namespace

CAnalysisVision::PatternUse CAnalysisVision::FBPMatchingJudge(const CDib& pattern) {
    if (pattern.IsEmpty())
        return PatternUse::NoEdges;
    GRX_IMAGE* picture = nullptr;
    bool usable = Copy(picture, pattern.CreateBitmap(), 0);
    if (usable) {
        // A structure on the pattern itself, to load the pattern into.
        usable = GRX_FBPatternMatchingCreateStructure(picture) == 0 &&
                 GRX_FBPatternMatchingSetGrayscaleVar(picture, GRX_GREEN) == 0 &&
                 GRX_FBPatternMatchingLoadPattern(picture, picture, picture->width / 2.0F,
                                                  picture->height / 2.0F) == 0;
        if (picture->fb)
            GRX_FBPatternMatchingDestroyStructure(picture);
    }
    if (picture)
        GRX_DestroyImageBuffer(picture);
    if (!usable)
        return PatternUse::NoEdges;
    // In the next frame the pattern's own place correlates with it by its greys' spread against
    // that spread with the new noise added; below this spread, under the least that is found.
    const Picture greys = pattern.ToPicture();
    const double leastSpread = kNextFrameNoise * kFound / std::sqrt(1 - kFound * kFound);
    if (GreySpread(greys) < leastSpread)
        return PatternUse::TooFaint;
    if (ShareAcross(greys) < kLeastAcross)
        return PatternUse::OneWay;
    return PatternUse::Usable;
}

bool CAnalysisVision::FBPMatchingSetAngleRange(double start, double end, double step) {
    if (!(start <= end) || !(step > 0))
        return false;
    m_angles[0] = start;
    m_angles[1] = end;
    m_angles[2] = step;
    return true;
}

bool CAnalysisVision::FBPMatchingProcess(int /*mode*/) {
    m_found = false;
    m_foundX = m_foundY = m_foundAngle = 0;
    if (!m_turned || !m_turned->fb || !m_turnedPattern || !Copy(m_turned, Source(), 0))
        return false;
    GRX_IMAGE* image = m_turned;
    if (!image->fb && (GRX_FBPatternMatchingCreateStructure(image) != 0 ||
                       GRX_FBPatternMatchingSetGrayscaleVar(image, GRX_GREEN) != 0))
        return false;
    if (m_searchRegion.left == m_searchRegion.right)
        GRX_FBPatternMatchingClearROI(image);
    else if (GRX_FBPatternMatchingSetROI(image, m_searchRegion.left, m_searchRegion.top,
                                         m_searchRegion.right, m_searchRegion.bottom) != 0)
        return false;
    const auto f = [](double value) { return static_cast<float>(value); };
    if (GRX_FBPatternMatchingSetAngularSearchRange(image, f(m_angles[0]), f(m_angles[1])) != 0 ||
        GRX_FBPatternMatchingSetAngularResolution(image, f(m_angles[2])) != 0 ||
        GRX_FBPatternMatchingLoadPattern(image, m_turnedPattern, m_turnedPattern->width / 2.0F,
                                         m_turnedPattern->height / 2.0F) != 0 ||
        GRX_FBPatternMatchingPrepareAnalysis(image) != 0)
        return false;
    int error = 0;
    const GRX_FB_MATCH match = GRX_FBPatternMatchingCarryOutAnalysis(image, &error);
    if (error != 0 || match.correlation < kFound)
        return false;
    const GRX_POINT at = GRX_FBPatternMatchingGetMatchCoords(image, match, &error);
    const float angle = GRX_FBPatternMatchingGetMatchOrientation(match, &error);
    if (error != 0)
        return false;
    m_found = true;
    m_foundX = at.x;
    m_foundY = at.y;
    m_foundAngle = angle;
    return true;
}

bool CAnalysisVision::FBPMatchingGetCoordinate(double& x, double& y) const {
    x = m_foundX;
    y = m_foundY;
    return m_found;
}

double CAnalysisVision::FBPMatchingGetOrientation() const {
    return m_foundAngle;
}

void CAnalysisVision::FBPMatchingClose() {
    m_found = false;
    m_angles[0] = m_angles[1] = 0;
    m_angles[2] = 1;
    m_foundX = m_foundY = m_foundAngle = 0;
    if (m_turned && m_turned->fb)
        GRX_FBPatternMatchingDestroyStructure(m_turned);
}

}  // namespace kep

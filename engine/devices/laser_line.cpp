/*
 * Keeps a scan line in one of two vectors, chosen by the data type, and smooths, levels, measures
 * and stores it. Filtering, TiltRemoval and OffsetRemoval change the readings in place and in the
 * sensor's unit, so their order matters to whatever is measured afterwards. Measure leaves the
 * line alone: it takes a copy of the heights in inches and passes it to the free functions here,
 * most of which fit a line and work with distances from it. A missing reading is a NaN that keeps
 * its entry through all of this, because an entry's index times the spacing is its position.
 */
#include "engine/devices/laser_line.h"

#include "devbase/util/constants.h"
#include "devbase/util/filters.h"
#include "engine/geometry/line.h"
#include "engine/geometry/line3d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace kep {
namespace {

// Counted over readings that are present, not over places. It also guarantees Baseline the ten
// entries that it takes from the two ends.
constexpr int kFewestToMeasure = 20;
// BridgeGaps stops looking once gap 191 has opened. The 190 closed before it are still filled, and
// the rest of the line stays as it is.
constexpr int kMostGaps = 190;
// FillLeading takes a reading no farther from zero than this for an empty one.
constexpr double kNearZeroReading = 1e-10;
// The least size of a fitted line's b. The slope is -a / b, so a smaller b is refused before
// anything is divided by it.
constexpr double kFlatBaseline = 1e-5;
// A search for the lowest value starts high and one for the highest starts low, so that the first
// reading can replace either start.
constexpr double kLowStart = 1000.0;
constexpr double kHighStart = -1000.0;

enum LaserUnitCode : std::uint16_t { kMillimetres = 1, kMicrons = 2 };

/// The heights as points along the line; a place without a reading gives none.
std::vector<CDPoint> Trace(std::span<const double> heights, double spacing, int firstX) {
    std::vector<CDPoint> points;
    // The x comes from the index among all heights, so a missing reading leaves a hole and does
    // not pull later points closer. With a spacing of 0.01 and firstX 1, readings at indexes 0 and
    // 2 lie at 0.01 and 0.03.
    for (std::size_t i = 0; i < heights.size(); ++i)
        if (!std::isnan(heights[i]))
            points.emplace_back((static_cast<double>(i) + firstX) * spacing, heights[i], 0.0);
    return points;
}

/// Runs `filter` over each run of readings between places without one, so that no reading is
/// smoothed across an opening, and leaves those places as they were.
template <class T, class Filter>
void FilterReadings(std::vector<T>& readings, Filter filter) {
    std::size_t i = 0;
    while (i < readings.size()) {
        if (std::isnan(readings[i])) {
            ++i;
            continue;
        }
        // The run is [i, end). For {1, 2, NaN, 5} the filter is called with {1, 2} and then with
        // {5}, so it must cope with runs shorter than its window.
        std::size_t end = i;
        while (end < readings.size() && !std::isnan(readings[end]))
            ++end;
        // The filter must return as many readings as it was given, since the copy below writes the
        // whole result back from i on. Its result is a separate vector, so nothing is overwritten
        // while the filter still reads.
        const std::vector<T> filtered = filter(std::span<const T>{readings}.subspan(i, end - i));
        std::ranges::copy(filtered, readings.begin() + static_cast<std::ptrdiff_t>(i));
        i = end;
    }
}

}  // namespace

// A negative count is taken as 0. The unit, the spacing and the limits stay as they were, so a
// line that is used again needs them set anew if they differ.
bool CLaserLine::Create(int count, LaserData dataType) {
    Clear();
    m_dataType = dataType;
    m_capacity = std::max(count, 0);
    return true;
}

// Setting the capacity to 0 has opposite effects on the two types: Add then refuses values until
// the next Create, but takes points without a bound.
void CLaserLine::Clear() {
    m_points.clear();
    m_values.clear();
    m_capacity = 0;
}

int CLaserLine::GetSize() const {
    return static_cast<int>(m_dataType == LaserData::Values ? m_values.size() : m_points.size());
}

// The pointer leads into m_points, so an Add that makes the vector grow leaves it dangling.
const CPointObj4* CLaserLine::GetAt(int index) const {
    const bool inside = m_dataType != LaserData::Values && index >= 0 && index < GetSize();
    return inside ? &m_points[static_cast<std::size_t>(index)] : nullptr;
}

CPointObj4* CLaserLine::GetAt(int index) {
    return const_cast<CPointObj4*>(std::as_const(*this).GetAt(index));
}

double CLaserLine::GetAtf(int index) const {
    const bool inside = m_dataType == LaserData::Values && index >= 0 && index < GetSize();
    return inside ? m_values[static_cast<std::size_t>(index)] : 0.0;
}

// A refused value shows only in the size returned: after Create(3, LaserData::Values) a fourth Add
// returns 3 again.
int CLaserLine::Add(float value) {
    if (m_dataType == LaserData::Values && GetSize() < m_capacity)
        m_values.push_back(value);
    return GetSize();
}

int CLaserLine::Add(double x, double y, double z, double reading) {
    return Add(CPointObj4{x, y, z, reading});
}

// A line created for 100 points takes up to 110. On a line of values nothing is added, and the
// size comes back unchanged.
int CLaserLine::Add(const CPointObj4& point) {
    // A line made without Create has no bound.
    const bool room = m_capacity == 0 || GetSize() < m_capacity + kSpare;
    if (m_dataType != LaserData::Values && room)
        m_points.push_back(point);
    return GetSize();
}

// A divisor from readings to inches: with unit code 1, a reading of 25.4 is a height of 1 inch.
double CLaserLine::LaserFactor() const {
    switch (m_unit) {
    case kMillimetres: return kMmPerInch;
    case kMicrons: return kMicronsPerInch;
    default: return 1.0;
    }
}

// A multiplier, unlike LaserFactor: with unit code 2, a reading of 500 is 0.5 mm.
double CLaserLine::MillimetreFactor() const {
    switch (m_unit) {
    case kMillimetres: return 1.0;
    case kMicrons: return 0.001;
    default: return kMmPerInch;
    }
}

// An index outside the line gives 0 and not NaN, so HasReading is true there. Callers must keep to
// GetSize themselves.
double CLaserLine::ReadingAt(int index) const {
    if (m_dataType == LaserData::Values)
        return GetAtf(index);
    const CPointObj4* point = GetAt(index);
    return point ? point->value : 0.0;
}

// The index is not checked and must lie inside the line. On a line of points only the reading
// changes; the point's own coordinates, its z among them, stay as they were.
void CLaserLine::SetReading(int index, double reading) {
    if (m_dataType == LaserData::Values)
        m_values[static_cast<std::size_t>(index)] = static_cast<float>(reading);
    else
        m_points[static_cast<std::size_t>(index)].value = reading;
}

bool CLaserLine::HasAnyReading() const {
    for (int i = 0; i < GetSize(); ++i)
        if (HasReading(i))
            return true;
    return false;
}

// Dividing a NaN leaves a NaN, so the result has one entry for each place and its indexes still
// give positions.
std::vector<double> CLaserLine::Heights() const {
    std::vector<double> heights;
    for (int i = 0; i < GetSize(); ++i)
        heights.push_back(HeightAt(i));
    return heights;
}

void CLaserLine::Filtering(int window, LaserFilterMode mode) {
    const int size = GetSize();
    // FillLeading and BridgeGaps use the window for nothing but this check on the line's length.
    if (window < 2 || size < window)
        return;
    if (mode == LaserFilterMode::Median || mode == LaserFilterMode::Average) {
        const bool median = mode == LaserFilterMode::Median;
        if (m_dataType == LaserData::Values) {
            FilterReadings(m_values, [&](std::span<const float> values) {
                return median ? median_filter(values, window) : average_filter(values, window);
            });
            return;
        }
        std::vector<double> readings;
        for (const CPointObj4& point : m_points)
            readings.push_back(point.value);
        readings = median ? median_filter(readings, window) : average_filter(readings, window);
        for (std::size_t i = 0; i < m_points.size(); ++i)
            m_points[i].value = readings[i];
        return;
    }
    if (mode == LaserFilterMode::BridgeGaps) {
        // Both limits count as valid. A NaN fails both comparisons, so a missing reading is
        // bridged like one outside the band. SetLimits has to be called beforehand, as both limits
        // start at 0.
        const auto valid = [&](int i) {
            const double v = ReadingAt(i);
            return v >= m_lower && v <= m_upper;
        };
        std::vector<int> starts;
        std::vector<int> ends;
        bool open = false;
        bool anyValid = false;
        // Entry 0 is not tested, so each gap starts at 1 or later and has an entry before it to be
        // filled from.
        for (int i = 1; i < size; ++i) {
            if (std::ssize(starts) > kMostGaps || std::ssize(ends) > kMostGaps)
                break;
            const bool good = valid(i);
            anyValid |= good;
            if (!good && !open) {
                starts.push_back(i);
                open = true;
            } else if (good && open) {
                ends.push_back(i);
                open = false;
            }
        }
        // A gap still open at the end of the line has no entry in `ends` and is left unfilled.
        if (!anyValid || ends.empty())
            return;
        for (std::size_t gap = 0; gap < ends.size(); ++gap) {
            // With limits 0 and 10, the readings 3, 99, NaN, 5 give a gap from 1 up to 3, and
            // entries 1 and 2 both become 3.
            const double fill = ReadingAt(starts[gap] - 1);
            for (int i = starts[gap]; i < ends[gap]; ++i)
                SetReading(i, fill);
        }
        return;
    }
    if (mode == LaserFilterMode::FillLeading) {
        int first = 0;
        // Written as a negated comparison so that a NaN is passed over too; `<=` would stop at it
        // and make it the fill.
        while (first < size && !(std::abs(ReadingAt(first)) > kNearZeroReading))
            ++first;
        if (first == size || first == 0)
            return;
        const float fill = static_cast<float>(ReadingAt(first));
        // Missing places stay missing: {0, NaN, 0.5} becomes {0.5, NaN, 0.5}.
        for (int i = 0; i < first; ++i)
            if (HasReading(i))
                SetReading(i, fill);
    }
}

void CLaserLine::TiltRemoval(int) {
    constexpr int kFewestToLevel = 5;
    const int size = GetSize();
    if (size < kFewestToLevel)
        return;
    CDLine trend;
    const std::vector<double> heights = Heights();
    if (!trend.Fit(Trace(heights, m_spacing, 1), ProjectionPlane::XY) ||
        std::abs(trend.b) < kFlatBaseline)
        return;
    const double rise = std::sin(-trend.a / trend.b);
    // The trend was fitted in inches, so LaserFactor brings it back to the sensor's unit. The line
    // turns about entry 0, which keeps its reading. In millimetres, with a rise of 0.01 and a
    // spacing of 0.1, entry 10 loses 25.4 * 0.01 * 10 * 0.1 = 0.254.
    for (int i = 0; i < size; ++i)
        SetReading(i, ReadingAt(i) - LaserFactor() * rise * i * m_spacing);
}

void CLaserLine::OffsetRemoval(double& offset, int mode) {
    const int size = GetSize();
    // These modes leave both the readings and the caller's offset untouched.
    if (mode == 0 || mode > 2)
        return;
    if (mode > 0) {
        double low = kLowStart;
        double high = kHighStart;
        for (int i = 0; i < size; ++i) {
            // The order of the arguments matters: std::min and std::max return the first when the
            // comparison with a NaN fails, so missing readings are skipped. Swapped, a NaN would
            // take over the result.
            low = std::min(low, ReadingAt(i));
            high = std::max(high, ReadingAt(i));
        }
        // The offset is in the sensor's unit. Readings 2 and 6 give offset 2 in mode 1, leaving 0
        // and 4, and offset 4 in mode 2, leaving -2 and 2.
        offset = mode == 1 ? low : (low + high) / 2;
    }
    for (int i = 0; i < size; ++i)
        SetReading(i, ReadingAt(i) - offset);
}

bool CLaserLine::Outlier(int count, std::vector<bool>& keep) const {
    if (m_dataType == LaserData::Values || m_points.empty())
        return false;
    std::vector<CDPoint> positions;
    for (const CPointObj4& sample : m_points)
        positions.emplace_back(sample.x, sample.y, sample.z);
    CD3Line fitted;
    if (!fitted.FitLine3(positions))
        return false;

    std::vector<double> distances;
    for (const CDPoint& position : positions)
        distances.push_back(fitted.Distance(position));
    // The greatest distance that is still kept. With 10 points and a count of 2 it is the one at
    // sorted index 7, and the two beyond it are dropped. The clamp keeps the iterator inside the
    // vector for any count.
    const auto farthestKept = distances.end() - 1 - std::clamp(count, 0, GetSize() - 1);
    // This reorders `distances`, whose indexes then no longer match the points. The loop below
    // therefore works each distance out again from the position.
    std::ranges::nth_element(distances, farthestKept);
    // Flags are cleared here but not set, so `keep` must arrive filled in. Points beyond its end
    // are passed over.
    for (std::size_t i = 0; i < std::min(positions.size(), keep.size()); ++i)
        if (fitted.Distance(positions[i]) > *farthestKept)
            keep[i] = false;
    return true;
}

namespace {

/// Depth and width are taken against the line through the first five and the last five heights.
std::optional<CDLine> Baseline(std::span<const double> heights, double spacing) {
    const std::size_t n = heights.size();
    // first(5) needs at least five heights, which Measure has made sure of. Missing ones at the
    // ends are left out of the fit.
    std::vector<CDPoint> points = Trace(heights.first(5), spacing, 1);
    // The i + 1 matches the firstX of 1 above, so both ends lie on the same scale of x.
    for (std::size_t i = n - 5; i < n; ++i)
        if (!std::isnan(heights[i]))
            points.emplace_back(static_cast<double>(i + 1) * spacing, heights[i], 0.0);
    CDLine baseline;
    if (!baseline.Fit(points, ProjectionPlane::XY) || std::abs(baseline.b) < kFlatBaseline)
        return std::nullopt;
    return baseline;
}

double Deepest(const CDLine& baseline, std::span<const CDPoint> trace) {
    double deepest = 0;
    for (const CDPoint& point : trace)
        deepest = std::max(deepest, baseline.Distance(point));
    return deepest;
}

bool MeasureDepth(std::span<const double> heights, double spacing, double& result) {
    const std::optional<CDLine> baseline = Baseline(heights, spacing);
    if (!baseline)
        return false;
    // Traced from 1 like the baseline; another start would shift the points along a sloping line
    // and change their distances.
    result = Deepest(*baseline, Trace(heights, spacing, 1));
    return true;
}

/// Across the groove where it is half as deep as at its deepest.
bool MeasureWidth(std::span<const double> heights, double spacing, double& result) {
    const std::optional<CDLine> baseline = Baseline(heights, spacing);
    if (!baseline)
        return false;
    const std::vector<CDPoint> trace = Trace(heights, spacing, 1);
    const double half = Deepest(*baseline, trace) / 2;
    // Finds the first point beyond half depth, then the first one back below it. Distances 0, 1,
    // 4, 4, 1, 0 have a half depth of 2: the groove is entered at index 2 and left at index 4, two
    // spacings wide. Nothing is interpolated between points.
    std::size_t i = 0;
    while (i < trace.size() && baseline->Distance(trace[i]) <= half)
        ++i;
    if (i == trace.size())
        return false;
    const double x1 = trace[i].x;
    while (i < trace.size() && baseline->Distance(trace[i]) >= half)
        ++i;
    // The groove runs on to the end of the trace, so it has no second edge to measure to.
    if (i == trace.size())
        return false;
    result = std::abs(trace[i].x - x1);
    return true;
}

// Taken from the heights as they are, without a fitted line, so any tilt left in the line counts
// towards the result.
double PeakToValley(std::span<const double> heights) {
    double low = kLowStart;
    double high = kHighStart;
    for (const double height : heights) {
        low = std::min(low, height);
        high = std::max(high, height);
    }
    return high - low;
}

/// Which part of the heights a form figure is taken of: the heights themselves, what the
/// Gaussian filter takes out (roughness) or what it leaves (waviness).
enum class ProfilePart { Whole, Roughness, Waviness };

ProfilePart PartOf(LaserMeasure what) {
    switch (what) {
    case LaserMeasure::Ra:
    case LaserMeasure::Rq:
    case LaserMeasure::Rt:
    case LaserMeasure::Rmax: return ProfilePart::Roughness;
    case LaserMeasure::Wa:
    case LaserMeasure::Wq:
    case LaserMeasure::Wt: return ProfilePart::Waviness;
    default: return ProfilePart::Whole;
    }
}

/// A profile fitted with a line, and the filter window that the figures leave out at either end.
struct FittedProfile {
    std::vector<CDPoint> points;
    CDLine line;
    int window = 7;

    /// Each point but the window's at either end.
    void EachInside(auto each) const {
        const int n = static_cast<int>(points.size());
        // Runs over n - 2 * window points, the same number as InsideCount: 20 points and a window
        // of 7 give indexes 7 to 12, which is 6. With 14 points or fewer nothing is visited and
        // InsideCount is 0 or negative, so callers test it before dividing.
        for (int i = window; i <= n - window - 1; ++i)
            each(points[static_cast<std::size_t>(i)]);
    }
    int InsideCount() const { return static_cast<int>(points.size()) - 2 * window; }
};

/// The window is 7 points, or the cut-off length in millimetres over the spacing, odd and at
/// least 3; the Gaussian's half-width follows from it.
std::optional<FittedProfile> FitProfile(std::span<const double> heights, double spacing,
                                        const double* cutOff, ProfilePart part) {
    FittedProfile profile;
    int gauss = 3;
    if (cutOff) {
        // Without a spacing there is nothing to divide by, and the window stays at 7.
        if (spacing > 0)
            profile.window = static_cast<int>(*cutOff / spacing / kMmPerInch);
        // A cut-off of 0.8 mm at a spacing of 0.001 inch gives 31.5, cut down to 31, which is odd
        // already; 32 would become 33. For 31 the half-width is 31 * 0.2275 / 2 = 3.53, rounded to
        // 4.
        profile.window = std::max(profile.window, 3);
        profile.window += profile.window % 2 == 0 ? 1 : 0;
        gauss = static_cast<int>(std::lround(profile.window * 0.2275 / 2.0));
    }
    std::vector<double> values{heights.begin(), heights.end()};
    if (part != ProfilePart::Whole) {
        std::vector<double> smooth = values;
        FilterReadings(smooth, [&](std::span<const double> present) {
            return GaussianFilter(present, gauss);
        });
        if (part == ProfilePart::Waviness)
            values = smooth;
        else
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = heights[i] - smooth[i];
    }
    // Starting at 0 and not at 1 makes no difference here, as the line is fitted to these same
    // points.
    profile.points = Trace(values, spacing, 0);
    if (!profile.line.Fit(profile.points, ProjectionPlane::XY))
        return std::nullopt;
    return profile;
}

/// The mean distance from the line; 0 without points inside the windows.
double MeanDeviation(const FittedProfile& profile) {
    double sum = 0;
    profile.EachInside([&](const CDPoint& p) { sum += profile.line.Distance(p); });
    return profile.InsideCount() > 0 ? sum / profile.InsideCount() : 0.0;
}

double RootMeanSquare(const FittedProfile& profile) {
    double squares = 0;
    profile.EachInside([&](const CDPoint& p) { squares += std::pow(profile.line.Distance(p), 2); });
    return profile.InsideCount() > 0 ? std::sqrt(squares / profile.InsideCount()) : 0.0;
}

/// From the lowest point to the highest, as they lie across the line; 0 without points inside the
/// windows.
double PeakToValleyHeight(const FittedProfile& profile) {
    if (profile.InsideCount() <= 0)
        return 0.0;
    // Signed distances are needed because the fitted line runs between peaks and valleys: a point
    // 2 above it and one 3 below are 5 apart.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    profile.EachInside([&](const CDPoint& p) {
        low = std::min(low, profile.line.SignedDistance(p));
        high = std::max(high, profile.line.SignedDistance(p));
    });
    return high - low;
}

/// The largest spread of distances within one window-long segment.
std::optional<double> LargestSegmentSpread(const FittedProfile& profile) {
    const int n = static_cast<int>(profile.points.size());
    if (n / profile.window < 1)
        return std::nullopt;
    double largest = 0;
    // Points after the last whole segment are left out: 24 points with a window of 7 make three
    // segments, and the last three points are not looked at. Unlike EachInside, this takes in the
    // windows at both ends.
    for (int segment = 0; segment < n / profile.window; ++segment) {
        double top = 0;
        double bottom = kLowStart;
        for (int i = segment * profile.window; i < (segment + 1) * profile.window; ++i) {
            const double distance =
                profile.line.Distance(profile.points[static_cast<std::size_t>(i)]);
            top = std::max(top, distance);
            bottom = std::min(bottom, distance);
        }
        largest = std::max(largest, top - bottom);
    }
    return largest;
}

bool MeasureForm(LaserMeasure what, std::span<const double> heights, double spacing,
                 const double* cutOff, double& result) {
    const std::optional<FittedProfile> profile = FitProfile(heights, spacing, cutOff, PartOf(what));
    if (!profile)
        return false;
    switch (what) {
    case LaserMeasure::Straightness: {
        // The profile is const and Straightness stores its result in the line, so it works on a
        // copy.
        CDLine line = profile->line;
        line.Straightness(profile->points, ProjectionPlane::XY);
        result = line.straightness;
        return true;
    }
    case LaserMeasure::Ra: result = MeanDeviation(*profile); return true;
    case LaserMeasure::Wa: result = 2 * MeanDeviation(*profile); return true;
    case LaserMeasure::Rq: result = RootMeanSquare(*profile); return true;
    case LaserMeasure::Wq: result = 2 * RootMeanSquare(*profile); return true;
    case LaserMeasure::Rt:
    case LaserMeasure::Wt: result = PeakToValleyHeight(*profile); return true;
    case LaserMeasure::Rmax: {
        const std::optional<double> spread = LargestSegmentSpread(*profile);
        if (!spread)
            return false;
        result = *spread;
        return true;
    }
    default: return false;
    }
}

}  // namespace

// A null `cutOff` gives the default window of 7, and the measures below 10 ignore it. When false
// is returned, `result` has not been written.
bool CLaserLine::Measure(LaserMeasure what, const double* cutOff, double& result) const {
    const std::vector<double> heights = Heights();
    if (std::ranges::count_if(heights, [](double h) { return !std::isnan(h); }) < kFewestToMeasure)
        return false;
    switch (what) {
    case LaserMeasure::Depth: return MeasureDepth(heights, m_spacing, result);
    case LaserMeasure::Width: return MeasureWidth(heights, m_spacing, result);
    case LaserMeasure::PeakToValley: result = PeakToValley(heights); return true;
    case LaserMeasure::Straightness:
    case LaserMeasure::Ra:
    case LaserMeasure::Rq:
    case LaserMeasure::Rt:
    case LaserMeasure::Rmax:
    case LaserMeasure::Wa:
    case LaserMeasure::Wq:
    case LaserMeasure::Wt: return MeasureForm(what, heights, m_spacing, cutOff, result);
    }
    return false;
}

// One routine both stores and loads, so the order of the exchanges is the file's layout. The unit
// comes first among the fields because the conversion of the readings depends on it.
void CLaserLine::Serialize(Archive& ar) {
    const std::uint16_t version = ar.Exchange<std::uint16_t>(1);
    ar(m_unit);
    double spacing = ar.Exchange(m_spacing * kMmPerInch);
    std::uint32_t capacity = ar.Exchange(static_cast<std::uint32_t>(m_capacity));
    std::uint32_t size = ar.Exchange(static_cast<std::uint32_t>(GetSize()));
    LaserData dataType = m_dataType;
    // Data of version 0 has no type field; reading one would take the first bytes of the entries
    // for it.
    if (version > 0)
        ar(dataType);
    const double millimetres = MillimetreFactor();
    if (ar.IsStoring()) {
        if (dataType == LaserData::Values) {
            // A NaN stays NaN when multiplied, so places without a reading survive being stored
            // and loaded.
            for (const float value : m_values)
                ar.Exchange(static_cast<float>(value * millimetres));
            return;
        }
        // Taken by value, so that the conversion to millimetres does not touch the line itself.
        for (CPointObj4 point : m_points) {
            point.x *= kMmPerInch;
            point.y *= kMmPerInch;
            point.z *= kMmPerInch;
            point.value *= millimetres;
            point.Serialize(ar);
        }
        return;
    }

    if (version == 0)
        dataType = LaserData::Points;
    const std::size_t entry = dataType == LaserData::Values ? sizeof(float) : 5 * sizeof(double);
    // Checked before the loop relies on the size. With 100 bytes left, at most 25 values or 2
    // points are accepted. Dividing the bytes, and not multiplying the size, rules out an
    // overflow.
    Archive::Require(size <= ar.BytesLeft() / entry, "laser line cut short");
    Create(static_cast<int>(std::min<std::uint32_t>(capacity, 1U << 30)), dataType);
    // Replaces the capacity that Create has just set, raising it to the number of entries if the
    // stored one is smaller. The mask keeps it from turning negative as a signed number.
    m_capacity = static_cast<std::int32_t>(std::max(capacity, size) & 0x3FFFFFFF);
    m_spacing = spacing / kMmPerInch;
    // Worked out after the unit has been loaded. With unit code 2, a stored 0.5 mm becomes a
    // reading of 500. Version 0 entries are taken over as they stand.
    const double perReading = version == 0 ? 1.0 : MillimetreFactor();
    const double perCoordinate = version == 0 ? 1.0 : kMmPerInch;
    for (std::uint32_t i = 0; i < size; ++i) {
        if (dataType == LaserData::Values) {
            m_values.push_back(static_cast<float>(ar.Exchange(0.0F) / perReading));
            continue;
        }
        CPointObj4 point;
        point.Serialize(ar);
        point.x /= perCoordinate;
        point.y /= perCoordinate;
        point.z /= perCoordinate;
        point.value /= perReading;
        m_points.push_back(point);
    }
}

}  // namespace kep

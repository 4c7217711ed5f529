/*
 * Turns scanned laser lines, or a whole area of them, into measured values. Both features take
 * their mode from a number stored in the item, and that mode picks the title as well as the branch
 * in Measure. Measure fits a line or plane to gathered points, asks the line or area for a depth
 * or width, or searches for heights along a line. Multi Height leaves its list in m_heights, which
 * belongs to the feature and not to the item, so ShowResult and GetHeights see whatever was
 * measured last.
 */
#include "engine/devices/laser_measures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/records/item.h"
#include "engine/devices/laser_area.h"
#include "engine/devices/laser_line.h"
#include "engine/devices/laser_steps.h"
#include "engine/engine.h"
#include "engine/geometry/line.h"
#include "engine/geometry/plane.h"

namespace kep {
namespace {

constexpr MeasureKind kCurve{
    .kind = StepKind::MeasureCurve,
    .slot = NameSlot::Curve,
    .title = EngineText::Straightness,
    .gives = {KindBit::TrueFalse},
};

constexpr MeasureKind kProfile{
    .kind = StepKind::MeasureProfile,
    .slot = NameSlot::Profile,
    .title = EngineText::Flatness,
    .gives = {KindBit::TrueFalse},
    .listsOneResult = true,
};

// Stands for a place where no height was found; a height has to lie above it to count.
constexpr double kNoHeight = -10000.0;
constexpr std::size_t kMostHeights = 200;

EngineText TitleOf(CurveMode mode) {
    switch (mode) {
    case CurveMode::Height: return EngineText::Height;
    case CurveMode::Width: return EngineText::Width;
    case CurveMode::MultiHeight: return EngineText::MultiHeight;
    default: return EngineText::Straightness;
    }
}

EngineText TitleOf(ProfileMode mode) {
    switch (mode) {
    case ProfileMode::CoPlane: return EngineText::CoPlane;
    case ProfileMode::Height: return EngineText::Height;
    case ProfileMode::HoleDepth: return EngineText::HoleDepth;
    case ProfileMode::HoleWidth: return EngineText::HoleWidth;
    default: return EngineText::Flatness;
    }
}

// The stored number is clamped before the cast, so every later switch sees a declared mode: 7
// becomes MultiHeight and -1 becomes Straightness.
CurveMode CurveModeOf(const CItem& item) {
    return static_cast<CurveMode>(std::clamp(CurveMeasureStep{item}.ModeCode(), 0, 3));
}

// Reads through CurveMeasureStep because both kinds of step keep the mode in the same state; only
// the upper bound differs.
ProfileMode ProfileModeOf(const CItem& item) {
    return static_cast<ProfileMode>(std::clamp(CurveMeasureStep{item}.ModeCode(), 0, 4));
}

/// A point entry's height is its z, which the scan gives in inches already; a value's is its
/// reading in the line's unit.
double HeightOf(const CLaserLine& line, int index) {
    if (const CPointObj4* point = line.GetAt(index))
        return point->z;
    return line.HeightAt(index);
}

// Null when there is no source or the source is not a laser line, for example an edge tool.
// Callers use that null to choose another way or to give up.
const CLaserLine* LineOf(CEngine& engine, const CItem* source) {
    return source && source->Has(KindBit::LaserLine)
               ? engine.GetLaserLine(LaserScanStep{*source}.LaserLine())
               : nullptr;
}

}  // namespace

// Curve

CCurveMeasureFeature::CCurveMeasureFeature(CEngine& engine)
    : CDimensionBaseFeature(engine, kCurve) {}

// The span looks straight into m_heights, so it must not be kept across the next Multi Height
// measurement. After one with two lines, source 0 holds the differences and no longer the first
// line's own heights. Any index but 0 and 1 gives an empty span.
std::span<const double> CCurveMeasureFeature::GetHeights(int source) const {
    return source == 0 || source == 1 ? std::span<const double>{m_heights[source]}
                                      : std::span<const double>{};
}

// One source is enough, but a second may follow; with two the picking ends.
MeasurePickRule CCurveMeasureFeature::NextPick(const Picks& picks) const {
    const Next next = picks.Size() == 0   ? Next::Pick
                      : picks.Size() == 1 ? Next::PickOrFinish
                                          : Next::Finish;
    return {{KindBit::LaserLine, KindBit::EdgeTool}, next, " (== 1, 2"};
}

// Two sources only make sense as a comparison of heights, so they force Multi Height. With one
// source the mode stays as it was.
bool CCurveMeasureFeature::Classify(CItem& item, Origin) {
    if (item.m_arrName.size() >= 2)
        CurveMeasureStep{item}.SetMode(CurveMode::MultiHeight);
    MeasureStep{item}.SetPrint(PrintCondition::Failed);
    return true;
}

std::vector<ResultRow> CCurveMeasureFeature::ResultRows(const CItem& item, Origin) const {
    return {{GetTextEntry(TitleOf(CurveModeOf(item)))}};
}

std::optional<std::string> CCurveMeasureFeature::MainTitle(const CItem& item) const {
    return GetTextEntry(TitleOf(CurveModeOf(item)));
}

// The dereference holds because MainTitle returns a title for every mode.
std::string CCurveMeasureFeature::Detail(const CItem& item) const {
    return *MainTitle(item);
}

std::optional<Readings> CCurveMeasureFeature::Measure(CItem& item, bool showMessages) {
    CEngine& engine = Engine();
    const CItem* source = Source(item, 0);
    if (!source)
        return std::nullopt;
    const CLaserLine* line = LineOf(engine, source);
    const int count = CountPoints(*source);
    // This holds for all modes, since it comes before the mode is looked at. A missing source has
    // already returned without a message.
    if (count < 2)
        return NoReadings(EngineText::TooFewLinePoints, showMessages);

    switch (CurveModeOf(item)) {
    case CurveMode::Straightness: {
        std::vector<CDPoint> points;
        if (line) {
            for (int i = 0; i < line->GetSize() && std::ssize(points) < count; ++i) {
                const CPointObj4& entry = *line->GetAt(i);
                // Flattens the scan into a profile: the distance from the origin in X and Y
                // becomes the abscissa and the height the ordinate. An entry at (3, 4) with height
                // 0.2 becomes (5, 0.2, 0), which is why the fit below works in the XY plane.
                points.emplace_back(std::hypot(entry.x, entry.y), HeightOf(*line, i), 0.0);
            }
        } else {
            points = GatherPoints(*source);
        }
        CDLine fitted;
        if (!fitted.Fit(points, ProjectionPlane::XY))
            return NoReadings(EngineText::LineFitFailed, showMessages);
        // Has to run after the fit and before the return, which reads the straightness it leaves
        // in the fitted line.
        fitted.Straightness(points, ProjectionPlane::XY);
        fitted.SetLine(item);
        return Readings{fitted.straightness};
    }
    case CurveMode::Height:
    case CurveMode::Width: {
        // A source that is not a laser line has no profile to search, so the value already held in
        // the item is returned unchanged.
        if (!line)
            return Readings{item.m_dData1};
        double value = 0;
        const auto what =
            CurveModeOf(item) == CurveMode::Height ? LaserMeasure::Depth : LaserMeasure::Width;
        if (!line->Measure(what, nullptr, value))
            return std::nullopt;
        return Readings{value};
    }
    case CurveMode::MultiHeight: {
        const int wanted = CurveMeasureStep{item}.HeightCount();
        if (!FindHeights(item, 0, wanted))
            return std::nullopt;
        // With a second line the result is the first line's height less the second's, place by
        // place: 0.5 and 0.2 give 0.3. The differences overwrite the first list, so the second has
        // to be found before the loop starts.
        if (item.m_arrName.size() >= 2) {
            if (!FindHeights(item, 1, wanted))
                return std::nullopt;
            const std::size_t common = std::min(m_heights[0].size(), m_heights[1].size());
            m_heights[0].resize(common);
            for (std::size_t i = 0; i < common; ++i)
                m_heights[0][i] -= m_heights[1][i];
        }
        // Only the first height goes back as the reading; the others reach the results through
        // ShowResult.
        return Readings{m_heights[0].empty() ? 0.0 : m_heights[0].front()};
    }
    }
    return std::nullopt;
}

void CCurveMeasureFeature::ShowResult(CItem& item) {
    if (CurveModeOf(item) != CurveMode::MultiHeight)
        return CDimensionBaseFeature::ShowResult(item);
    // The title below is copied from the first result, so at least one must exist.
    if (!IsListed(item) || item.m_arrResult.empty())
        return;
    // Lists the heights of the latest measurement, so this must follow Measure for the same item,
    // before another item is measured.
    for (const double height : m_heights[0]) {
        CResult listed;
        listed.m_strName = item.m_strName;
        listed.m_strTitle = item.m_arrResult.front().m_strTitle;
        listed.m_dActual = height;
        Engine().AddResult(std::move(listed));
    }
}

// Divides the line into equal steps and searches a window of a quarter step to either side of each
// place. With 100 entries and 4 heights, step is 25 and reach 6. If the first height turns up at
// index 3, the next windows cover 22 to 33, 47 to 58 and 72 to 83. Fails without a laser line or
// with a count below 1, which also keeps the division by wanted from being one by zero.
bool CCurveMeasureFeature::FindHeights(const CItem& item, std::size_t source, int count) {
    const CLaserLine* line = LineOf(Engine(), Source(item, source));
    if (!line || count < 1)
        return false;
    const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(count), kMostHeights);
    std::vector<double> heights;
    for (int i = 0; i < line->GetSize(); ++i)
        heights.push_back(HeightOf(*line, i));
    const int size = static_cast<int>(heights.size());
    const int step = size / static_cast<int>(wanted);
    const int reach = step / 4;

    std::vector<double>& found = m_heights[source];
    found.assign(wanted, kNoHeight);
    int first = 0;
    // The first place takes the first height above the marker, not the highest. Its index then
    // shifts all later windows, so that empty entries at the start of the line do not put them out
    // of step.
    for (int i = 0; i < std::min(size, step + 2 * reach); ++i) {
        if (heights[static_cast<std::size_t>(i)] > kNoHeight) {
            found[0] = heights[static_cast<std::size_t>(i)];
            first = i;
            break;
        }
    }
    for (std::size_t j = 1; j < wanted; ++j) {
        // Both ends are held inside the line, as the shift by first can push the last windows past
        // its end. A window with nothing in it leaves the marker in place.
        const int from = std::max(first + static_cast<int>(j) * step - reach, 0);
        const int to = std::min(first + static_cast<int>(j) * step + reach, size);
        for (int i = from; i < to; ++i)
            found[j] = std::max(found[j], heights[static_cast<std::size_t>(i)]);
    }
    return true;
}

// Profile

CProfileMeasureFeature::CProfileMeasureFeature(CEngine& engine)
    : CDimensionBaseFeature(engine, kProfile) {}

MeasurePickRule CProfileMeasureFeature::NextPick(const Picks& picks) const {
    return {{KindBit::LaserArea}, picks.Size() == 1 ? Next::Finish : Next::Pick, " (== 1"};
}

std::vector<ResultRow> CProfileMeasureFeature::ResultRows(const CItem& item, Origin) const {
    return {{GetTextEntry(TitleOf(ProfileModeOf(item)))}};
}

std::optional<std::string> CProfileMeasureFeature::MainTitle(const CItem& item) const {
    return GetTextEntry(TitleOf(ProfileModeOf(item)));
}

std::string CProfileMeasureFeature::Detail(const CItem& item) const {
    return *MainTitle(item);
}

std::optional<Readings> CProfileMeasureFeature::Measure(CItem& item, bool showMessages) {
    CEngine& engine = Engine();
    if (item.m_arrName.empty() || engine.GetLaserLineTotal() < 2)
        return std::nullopt;
    const CItem* source = Source(item, 0);
    const int count = source ? CountPoints(*source) : 0;
    // A null source counts as zero points and returns here, so the code below may dereference
    // source.
    if (count < 2)
        return NoReadings(EngineText::TooFewLinePoints, showMessages);

    const ProfileMode mode = ProfileModeOf(item);
    CLaserArea& area = engine.GetLaserArea();
    // Hole depth and width come from the area as a whole and need no plane.
    if (mode == ProfileMode::HoleDepth || mode == ProfileMode::HoleWidth) {
        double value = 0;
        const auto what =
            mode == ProfileMode::HoleDepth ? LaserMeasure::Depth : LaserMeasure::Width;
        if (!area.Measure(what, nullptr, value))
            return std::nullopt;
        return Readings{value};
    }
    std::vector<CDPoint> points;
    if (source->Has(KindBit::LaserArea)) {
        for (int b = 0; b < engine.GetLaserLineTotal() && std::ssize(points) < count; ++b) {
            const CLaserLine& line = *engine.GetLaserLine(b);
            for (int k = 0; k < line.GetSize() && std::ssize(points) < count; ++k) {
                if (const CPointObj4* entry = line.GetAt(k))
                    points.emplace_back(entry->x, entry->y, entry->z);
                else if (line.HasReading(k))
                    points.emplace_back(k * line.GetSpacing(), b * area.GetGridY(),
                                        line.HeightAt(k));
            }
        }
    } else {
        points = GatherPoints(*source);
    }
    CDPlane plane;
    if (!plane.Fit(points))
        return NoReadings(EngineText::LineFitFailed, showMessages);
    if (mode == ProfileMode::Flatness)
        plane.Flatness(points);
    else
        plane.CoPlane(points, Coplanarity::Total);
    // Stores the fitted plane in the item, beside the reading that is returned.
    plane.SetPlane(item);
    return Readings{plane.flatness};
}

}  // namespace kep

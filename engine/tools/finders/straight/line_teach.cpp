// Sets a straight tool up from what the image shows under it.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "devbase/util/constants.h"
#include "engine/tools/finders/straight/line_edge_finder.h"

namespace kep {
namespace {

// Half-length below which DetectPolarity gives no answer: a shorter line leaves too few samples on
// either side of its middle to compare.
constexpr int kShortestHalfLength = 3;
constexpr int kLeastHalfWidth = 5;
constexpr int kHighestThreshold = 10;

constexpr int kExtentReach = 10;
constexpr int kExtentContrast = 5;
constexpr int kExtentHalfLength = 20;

/// A fitted normal may point either way. It is turned about when it all but opposes the tool.
double FacingLike(double normal, double direction) {
    // Directions count eighths of a turn, so 3.0 is 135 degrees. The difference is tested both
    // directly and across the wrap: direction 7.5 and normal 0.5 are 7 apart directly but only 1
    // by way of 8.5, so the normal stays. Direction 0.5 and normal 4.5 are 4 apart both ways, and
    // the normal becomes 0.5.
    constexpr double kOpposed = 3.0;
    const bool ahead = direction <= normal;
    const double wrapped = ahead ? normal - kFullTurn : normal + kFullTurn;
    if (std::abs(direction - normal) > kOpposed && std::abs(direction - wrapped) > kOpposed)
        normal += ahead ? -kHalfTurn : kHalfTurn;
    if (normal < 0.0)
        return normal + kFullTurn;
    return normal > kFullTurn ? normal - kFullTurn : normal;
}

double Reversed(double direction) {
    const double reversed = direction + kHalfTurn;
    return reversed > kFullTurn ? reversed - kFullTurn : reversed;
}

}  // namespace

double CLineEdgeFinder::FindBestDirection(Point at, int halfLength, bool checkPolarity) {
    const FramePin pin{*this};
    // Samples this far to either side of the line are compared: a fifth of its half-length, but at
    // least two pixels.
    const int reach = std::max(halfLength / 5, 2);
    int alongEdge = 0;
    double strongest = -1.0;
    for (int degrees = 0; degrees < kDegreesPerTurn; ++degrees) {
        const double contrast = GetLineContrast(at, halfLength, reach, WholeDegrees(degrees));
        // The strict comparison keeps the smallest angle among equally strong ones.
        if (contrast > strongest) {
            strongest = contrast;
            alongEdge = degrees;
        }
    }
    // The strongest contrast belongs to a line lying along the edge, and the scan has to cross it,
    // hence the quarter turn. The record must take the direction before DetectPolarity runs, which
    // samples along the record's direction.
    const double direction = alongEdge / kDegreesPerDirection + kQuarterTurn;
    m_tool.m_dDirection = direction;
    // Contrast that no edge search would take for an edge is the picture's noise.
    m_directionFound = strongest >= m_tool.m_wFixThreshold;

    const auto found = checkPolarity ? DetectPolarity() : std::nullopt;
    if (found && GetPolarity() == Polarity::Any)
        SetPolarity(*found);
    return found && *found != GetPolarity() ? Reversed(direction) : direction;
}

bool CLineEdgeFinder::SampleMiddleLine() {
    return SampleLine(m_tool.GetPos(), ScanAngle(), m_tool.m_wSizeX);
}

std::optional<Polarity> CLineEdgeFinder::DetectPolarity() {
    if (m_tool.m_wSizeX < kShortestHalfLength || !SampleMiddleLine())
        return std::nullopt;
    // With 7 samples, half is 3: samples 3 to 5 are summed against samples 0 to 2, and sample 6 is
    // left out. Equal sums count as falling.
    const int half = m_profile.Count() / 2;
    const auto middle = m_profile.Samples().begin() + half;
    return std::accumulate(middle, middle + half, 0) > std::accumulate(middle - half, middle, 0)
               ? Polarity::Rising
               : Polarity::Falling;
}

std::optional<Point> CLineEdgeFinder::FindStrongestPoint() {
    if (!SampleMiddleLine())
        return std::nullopt;
    CalcGradient();
    const GradientPeak peak = m_profile.FindPeak(Polarity::Any);
    // A peak of zero means the line is flat, so there is no strongest point to return.
    if (peak.value == 0.0)
        return std::nullopt;
    return TruncateToPixel(PositionOf(peak.index));
}

ScanArea CLineEdgeFinder::FindToolExtent() {
    const FramePin pin{*this};
    const Point at = m_tool.GetPos();
    // Distance to the nearest image border, which keeps the walk along the edge inside the picture
    // at any angle. At (100, 40) in a 640 by 480 image it is 40.
    const int room = std::min({at.x, ImageSize().width - at.x, at.y, ImageSize().height - at.y});
    const EdgeStruct alongEdge =
        Along(DirectionToRadians(m_tool.m_dDirection + kQuarterTurn), room);
    // The shorter of the two walks counts, because the tool spreads equally to both sides. Walks
    // of 40 and 24 samples give a half width of 12.
    const int reach = std::min(FollowEdge(-1.0 * alongEdge, room), FollowEdge(alongEdge, room));
    return {at, std::max(reach / 2, 1), kExtentHalfLength};
}

// How many of the samples from the tool's position to `towards` away from it lie on the edge.
int CLineEdgeFinder::FollowEdge(EdgeStruct towards, int samples) const {
    const double alongEdge = DirectionToRadians(m_tool.m_dDirection + kQuarterTurn);
    const Point across = WholePixelsAlong(alongEdge + kHalfPi, kExtentReach);
    // Dividing by one less than the number of samples puts the last one at the far end. The lower
    // bound of 1 prevents a division by zero when there is room for a single sample or none.
    const EdgeStruct step = towards / std::max(samples - 1, 1);
    for (int k = 0; k < samples; ++k) {
        const Point pixel = RoundToPixel(ToEdge(m_tool.GetPos()) + k * step);
        if (std::abs(CrossContrast(pixel, across)) < kExtentContrast)
            return k;
    }
    return samples;
}

CEdgeScanner::PolarityVote CLineEdgeFinder::SurveyPolarity() {
    const FramePin pin{*this};
    ScanLayout layout = LayOut(ToolArea());
    PolarityVote vote;
    for (int line = 0; line < layout.InnerLines(); ++line) {
        // A line that can't be sampled casts no vote, yet the layout has already moved on to the
        // next one. The profile keeps the last line sampled, which
        // CLinewidthEdgeFinder::SurveyStripe reads afterwards.
        if (SampleLine(layout.Next(), ScanAngle(), m_tool.m_wSizeX))
            vote.Add(*this);
    }
    return vote;
}

std::optional<EdgeContrast> CLineEdgeFinder::FindTeachContrast() {
    return SurveyPolarity().Winner();
}

void CLineEdgeFinder::Teach(const TeachSwitches& switches) {
    if (IfSimulated())
        return;
    const FramePin pin{*this};
    // The steps build on each other: the survey needs the tool on the edge, the angle search uses
    // the polarity and threshold taught before it, and the strongest point is sought along the
    // final direction.
    MoveOntoNearbyEdge();
    if (m_tool.m_wSizeY < kLeastHalfWidth)
        m_tool.m_wSizeY = kLeastHalfWidth;

    const auto edge = FindTeachContrast();
    if (edge && switches.polarity) {
        // A polarity that the operator chose stays, and the tool turns to meet the edge with it.
        if (GetPolarity() == Polarity::Any)
            SetPolarity(edge->polarity);
        else if (GetPolarity() != edge->polarity)
            m_tool.m_dDirection = Reversed(m_tool.m_dDirection);
    }
    if (edge && switches.threshold) {
        // With a contrast of 30 the cap gives 10; that is the threshold for the near-threshold
        // rank, and any other rank gets 5.
        const int contrast = std::min(edge->contrast, kHighestThreshold);
        SetFixThreshold(GetRank().low == kRankNearThreshold ? contrast : contrast / 2);
    }
    if (switches.direction) {
        if (const auto normal = GetLineAngle())
            m_tool.m_dDirection = FacingLike(*normal, m_tool.m_dDirection);
    }
    if (switches.position) {
        if (const auto strongest = FindStrongestPoint())
            m_tool.SetPos(*strongest);
    }
}

void CLineEdgeFinder::MoveOntoNearbyEdge() {
    const Polarity polarity = GetPolarity();
    // The search accepts edges of either polarity, and the record's own polarity is put back
    // before anything else uses it.
    SetPolarity(Polarity::Any);
    const bool found = FindEdges();
    SetPolarity(polarity);

    const double distance = Distance(ToEdge(m_tool.GetPos()), m_tool.GetCenter());
    // Only an edge close to the position attracts the tool. A half-length of 50 gives a limit of
    // 16, so a distance of 15.9 moves it and 16.2 does not; a half-length below 3 rules out a
    // move.
    if (found && TruncateToPixel(distance) < m_tool.m_wSizeX / 3)
        m_tool.SetPos(TruncateToPixel(m_tool.GetCenter()));
}

}  // namespace kep

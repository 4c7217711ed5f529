/*
 * Measures a round edge with a ring of radial scan lines, sets that ring up from the image and
 * draws it. Search runs FindCircle once for each averaged frame, passes each success on through
 * TakeResult, and then writes the means into m_Tool. DoWizard chooses a ring from the marked
 * positions and hands over to AutoTeach, which looks for the edge with FindRing and centres on it
 * with FitAnyEdge. These paths share m_finder, which is loaded again after the ring or the image
 * changes, and the camera, which FindRing snaps and its callers set grabbing again.
 */
#include "engine/toolkinds/round/circle_tool.h"

#include <algorithm>
#include <vector>

#include "engine/core/control.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

constexpr ToolTraits kTraits{.type = ToolType::Circle,
                             .name = EngineText::CircleTool,
                             .outline = OutlineShape::Ring,
                             .gives = CRoundToolBase::kGives,
                             .rotation = Rotation::Offered,
                             .wizard = WizardPoints{}};

constexpr ToolAngles kWholeCircle{0.0, kFullTurn};
constexpr RingContrast kAutoTeachContrast{.reach = 6, .weakest = 3.0};
constexpr int kWizardReach = 3;

/// Of the circles found in the frames of one measurement, in pixels.
struct CircleSums {
    // Frames that gave a circle, not frames taken; the means divide by it.
    int count = 0;
    EdgeStruct center;
    double radius = 0.0;
    double circularity = 0.0;
};

int InWholeDegrees(double direction) {
    return TruncateToPixel(kDegreesPerDirection * direction);
}

}  // namespace

CCircleTool::CCircleTool(CEngine& engine) : CCircleTool{engine, kTraits} {}

// FindRing is the one user of the band, so a derived tool's choice here shapes both the automatic
// teach and the wizard with a single position.
CCircleTool::CCircleTool(CEngine& engine, const ToolTraits& traits, RingBand band)
    : CFinderTool{engine, traits}, m_band{band} {}

void CCircleTool::Reset() {
    ResetPosition();
    // Inner and outer radius, in that order.
    SetSize({20, 100});
    SetPolarity(Polarity::Any);
    EnableMultipEdge(false);
    SetCircle(CircleFit::LeastSquares);
    SetInterval(2);
    SetNoiseFilter(NoiseFilter::Median3);
    SetFixThreshold(5);
    SetRelThreshold(40);
    SetPole(7);
    EnableOutlier(false);
    EnableExport(false);
    EnableFocus(true);
    SetRank({kRankDominant, 1});
    // Held as a percentage; FindCircle divides it by 100 for the finder.
    SetOutlier(DefaultOutlierShare(10.0));
    SetAngle(kWholeCircle);
    SetScanSign(false);
    ResetResult();
}

// Measuring

/// The circle must still be there in the last frame.
bool CCircleTool::Search() {
    const CONTROL_STRUCT& control = m_engine.GetControl();
    CircleSums sums;
    std::optional<FoundCircle> found;
    // An averaging count of 0 still measures once. The first pass uses the image and the finder as
    // they are on entry; only later passes snap and load again.
    for (int frame = 0; frame < std::max(control.averaging, 1); ++frame) {
        if (frame > 0) {
            Camera().Snap();
            ClearEdge();
            LoadFinder();
        }
        found = FindCircle();
        // A frame without a circle adds nothing to the sums, but it leaves `found` empty. Radii of
        // 50, none and 52 give a count of 2 and a mean of 51, and the search succeeds; had the
        // last frame been the empty one, it would return false.
        if (!found)
            continue;
        const EdgeCircle& circle = found->circle;
        ++sums.count;
        sums.center += circle.center;
        sums.radius += circle.radius;
        sums.circularity += found->circularity;

        CTool& record = m_finder.GetTool();
        CircleToolResult fit{record};
        fit.SetFitRadius(circle.radius);
        fit.SetFoundRadius(circle.radius);
        TakeResult(record);
    }
    if (sums.count == 0)
        return false;

    // Written after the last TakeResult, so that the means stand in m_Tool and not the values of
    // one frame.
    m_Tool.SetCenter(sums.center / sums.count);
    CircleToolResult result{m_Tool};
    result.SetDiameter(2 * sums.radius * control.pixelX / sums.count);
    result.SetCircularity(sums.circularity * control.pixelX / sums.count);
    m_engine.MapEdgePos(m_Tool);
    return found.has_value();
}

std::optional<FoundCircle> CCircleTool::FindCircle() {
    if (!m_finder.FindEdges())
        return std::nullopt;
    // Outliers go before the fit, so that they cannot pull the circle towards them.
    m_finder.RemoveOutliers(GetOutlier() / 100, kOutlierSampling);
    return m_finder.FitContour(GetCircle());
}

// Setting the tool up from the image

std::optional<ToolSize> CCircleTool::FindRing(Point center, RingContrast contrast) {
    // Leaves the camera on the snapped image; AutoTeach and DoWizard call Grab when they have
    // finished with it.
    Camera().Snap();
    LoadFinder();
    return FindRingAbout(center, m_finder, Camera().GetImageSize(), contrast, m_band);
}

/// The least-squares circle through all that the ring finds, of either polarity.
std::optional<EdgeCircle> CCircleTool::FitAnyEdge() {
    ClearEdge();
    LoadFinder();
    // Set on the finder and not on the tool, whose own polarity stays as it was chosen.
    m_finder.SetPolarity(Polarity::Any);
    const auto circle = m_finder.FindEdges() ? m_finder.FitCircle() : std::nullopt;
    m_finder.ClearTool();
    return circle;
}

bool CCircleTool::AutoTeach(AutoTeachMode mode) {
    const CTool* first = m_engine.GetToolWizard(0);
    if (!first)
        return false;
    const TeachSwitches take =
        mode == AutoTeachMode::KeepPlace ? TeachSwitches{} : m_engine.GetTeachSelection();

    // The search and the fit go all the way round, whatever sector was set before.
    SetAngle(kWholeCircle);
    const auto ring = FindRing(first->GetPos(), kAutoTeachContrast);
    if (ring) {
        if (take.position)
            SetPos(first->GetPos());
        if (take.size)
            SetSize(*ring);
        // The ring is placed first because the fit loads the finder from the tool. The fitted
        // centre and radius are recorded whatever the switches say; only the position of the ring
        // depends on them. If no circle fits, the ring stays where the search put it and the teach
        // still succeeds.
        if (const auto circle = FitAnyEdge()) {
            m_Tool.SetCenter(circle->center);
            CircleToolResult{m_Tool}.SetFitRadius(circle->radius);
            if (take.position)
                SetPos(TruncateToPixel(circle->center));
        }
    }
    // Reached with or without a ring, since FindRing has snapped in both cases.
    Camera().Grab();
    Show();
    return ring.has_value();
}

bool CCircleTool::DoWizard() {
    const std::vector<Point> points = m_engine.GetToolWizardPoints();
    SetAngle(kWholeCircle);

    std::optional<ToolPlacement> place;
    // Two or more positions define the ring by geometry alone. A single one needs a search of the
    // image, so only that branch has to set the camera grabbing again.
    if (points.size() > 1) {
        place = RingThrough(points);
    } else if (!points.empty()) {
        if (const auto ring = FindRing(points[0], {kWizardReach, double(GetFixThreshold())}))
            place = ToolPlacement{points[0], *ring};
        Camera().Grab();
    }
    if (!place)
        return false;

    // The ring moves only once a placement is known, so a failure leaves position and size alone,
    // though the angles are already those of a whole circle.
    SetPos(place->center);
    SetSize(place->size);
    AutoTeach(AutoTeachMode::KeepPlace);
    return true;
}

// Drawing

void CCircleTool::Draw(ToolPainter& painter) {
    const auto [start, end] = GetAngle();
    // Four arrows need a sector that covers at least 90 to 270 degrees. From 0 to 360 qualifies;
    // from 100 to 300 gets the single arrow along its middle.
    if (InWholeDegrees(start) <= 90 && InWholeDegrees(end) >= 270)
        DrawFourArrows(painter);
    else
        DrawSectorArrow(painter);
    DrawRing(painter);
    painter.DrawHandles();
    if (painter.ShowsResult())
        DrawResult(painter);
}

void CCircleTool::DrawRing(ToolPainter& painter) const {
    const Point center = painter.Pos();
    const auto [inner, outer] = painter.GetSize();
    const auto [start, end] = GetAngle();
    for (const double limit : {start, end})
        painter.DrawLine(painter.Towards(center, limit, inner),
                         painter.Towards(center, limit, outer));
    painter.DrawPixel(center);

    const int lines = painter.NeedsDoubleLinesAtRest() ? 2 : 1;
    // The second pass doubles both arcs one pixel further out.
    for (int wider = 0; wider < lines; ++wider) {
        for (const int radius : {inner, outer})
            painter.DrawArc(center, radius + wider, InWholeDegrees(start), InWholeDegrees(end));
    }
}

/// Along both axes to beyond the ring, with heads that point the way of the scan.
void CCircleTool::DrawFourArrows(ToolPainter& painter) const {
    constexpr int kGap = 5;
    constexpr int kOverhang = 10;
    const bool scaled = painter.IsScaled();
    const int head = scaled ? 10 : 6;
    const int reachX = painter.GetSize().y + kOverhang;
    // Divided by the ratio, as a vertical distance spans fewer pixels when they are taller: a
    // reach of 110 at a ratio of 1.1 becomes 100.
    const int reachY = TruncateToPixel(reachX / painter.Ratio());
    const bool doubled = painter.NeedsDoubleLines();
    const bool outwards = GetScanSign();
    const Point center = painter.Pos();

    for (const Point way : {Point{-1, 0}, Point{1, 0}, Point{0, -1}, Point{0, 1}}) {
        const bool horizontal = way.y == 0;
        const Point along = horizontal ? Point{1, 0} : Point{0, 1};
        const Point across{along.y, along.x};
        const auto at = [&](int out, int aside = 0) {
            return center + Point{out * way.x + aside * across.x, out * way.y + aside * across.y};
        };
        const int reach = horizontal ? reachX : reachY;
        painter.DrawLine(at(kGap), at(reach));
        if (doubled)
            painter.DrawLine(at(kGap, 1), at(reach, 1));

        // The barbs sit at the reach and the tip lies a head's length beyond or before it. With a
        // reach of 110 and a head of 6, the tip is at 116 for an outward scan and at 104 for an
        // inward one.
        const Point tip = at(outwards ? reach + head : reach - head);
        for (const Point barb : {at(reach, head), at(reach, -head)}) {
            painter.DrawLine(tip, barb);
            if (scaled)
                painter.DrawLine(tip + along, barb + along);
        }
    }
}

void CCircleTool::DrawSectorArrow(ToolPainter& painter) const {
    const double middle = (GetAngle().start + GetAngle().end) / 2;
    const Point center = painter.Pos();
    // For an outer radius of 100 the line runs 120 pixels from the centre, and the head sits
    // halfway, at 60, turned round when the scan runs inwards.
    const Point end = painter.Towards(center, middle, 1.2 * painter.GetSize().y);
    painter.DrawLine(center, end);
    painter.DrawArrow({(center.x + end.x) / 2, (center.y + end.y) / 2},
                      GetScanSign() ? middle : middle + kHalfTurn);
}

void CCircleTool::DrawResult(ToolPainter& painter) const {
    const CTool& result = painter.Result();
    if (result.m_pEdge.empty())
        return;
    painter.DrawFittedCircle(CircleToolResult{result}.FoundRadius());
    painter.DrawEdgePoints();
}

}  // namespace kep

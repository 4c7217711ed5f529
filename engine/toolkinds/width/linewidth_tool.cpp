/*
 * Measures the width of a stripe from the edge points on its two sides, first in pixels and then
 * in lengths. Search finds both point sets, corrects them for distortion if the map is in use, and
 * copies the finder's record to the tool before the points are scaled to lengths. The width
 * calculations also write to the finder's record, so their order decides which points and centre
 * the tool keeps. The wizard and the automatic teach place the tool from the operator's marks.
 */
#include "engine/toolkinds/width/linewidth_tool.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/control.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/finders/tool_results.h"
#include "platform/scope_exit.h"

namespace kep {
namespace {

constexpr ToolTraits kTraits{.type = ToolType::Linewidth,
                             .name = EngineText::LinewidthTool,
                             .outline = OutlineShape::ScanArea,
                             .gives = {KindBit::Point, KindBit::Linewidth},
                             .rotation = Rotation::ByHandle,
                             .wizard = WizardPoints{2, 2}};

/// Keeps the direction search this far from the far borders of the image.
constexpr int kFarBorderMargin = 10;

/// Half the distance to the nearer border, along either axis.
int ReachWithin(Point at, Size image) {
    // In an image 640 wide, x = 500 gives (640 - 500 - 10) / 2 = 65 on the far side and 250 on the
    // near side, so 65 is taken. The smaller result of the two axes is the reach.
    const auto half = [](int near, int size) {
        const int far = (size - near - kFarBorderMargin) / 2;
        return far < near / 2 ? far : near / 2;
    };
    return std::min(half(at.x, image.width), half(at.y, image.height));
}

}  // namespace

CLinewidthTool::CLinewidthTool(CEngine& engine) : CFinderTool{engine, kTraits} {}

void CLinewidthTool::Reset() {
    SetEdgeType(WidthStatistic::Mean);
    ResetPosition();
    SetSize({50, 50});
    SetPolarity(kDarkStripe);
    EnableMultipEdge(false);
    SetMultipLine(2);
    SetInterval(2);
    SetNoiseFilter(NoiseFilter::Median3);
    SetFixThreshold(5);
    SetRelThreshold(40);
    EnableOutlier(false);
    EnableFocus(true);
    SetOutlier(DefaultOutlierShare(0.0));
    SetAngle({0.0, 0.0});
    ResetResult();
}

// Measuring

bool CLinewidthTool::Search() {
    // Frees the point sets on every way out, and not before MeasureInLengths has used them.
    const ScopeExit release{[this] { m_finder.FreePointSets(); }};
    m_finder.FindEdges();
    // Success is judged by the two point sets themselves, as a width needs points on both sides.
    if (m_finder.GetEdges(StripeEdge::First).empty() ||
        m_finder.GetEdges(StripeEdge::Second).empty())
        return false;
    // Comes before any width is calculated, so that all of them use the corrected points.
    CorrectDistortion();

    // Copied before the first width calculation, so that WidthInPixels can put the record back.
    const CTool unmeasured = m_finder.GetTool();
    const auto mean = m_finder.CalcAverageWidth();
    if (!mean)
        return false;
    const double width = WidthInPixels(*mean, unmeasured);
    // Taken after the chosen width is calculated and before MeasureInLengths scales the points, so
    // the tool's own points stay in pixels.
    m_Tool = m_finder.GetTool();
    LineWidthToolResult{m_Tool}.SetPixelWidth(width);
    MeasureInLengths();
    return true;
}

/// Only with the distortion map in use; the record that is drawn keeps the points as they were
/// seen.
void CLinewidthTool::CorrectDistortion() {
    if (!m_engine.GetControl().mapPixel)
        return;
    m_DrawTool = m_finder.GetTool();
    for (const StripeEdge edge : {StripeEdge::First, StripeEdge::Second}) {
        // A reference, so the mapping below changes the finder's own points. The drawn record has
        // its copy by then.
        std::vector<EdgeStruct>& points = m_finder.GetEdges(edge);
        m_DrawTool.m_pEdge.insert(m_DrawTool.m_pEdge.end(), points.begin(), points.end());
        for (EdgeStruct& point : points)
            point = m_engine.MapEdgePos(point);
    }
}

/// Leaves in the finder's record the points and the centre that go with that width. With a single
/// point on an edge there is only one width, which is also the narrowest.
double CLinewidthTool::WidthInPixels(double mean, const CTool& unmeasured) {
    switch (GetEdgeType<WidthStatistic>()) {
    // Search has just calculated the mean, so the finder's record already matches it.
    case WidthStatistic::Mean: return mean;
    case WidthStatistic::Narrowest: return m_finder.CalcMinWidth().value_or(mean);
    case WidthStatistic::Widest: return m_finder.CalcMaxWidth().value_or(mean);
    }
    // An edge type outside the three statistics gives zero width and the record as it was before
    // measuring.
    m_finder.GetTool() = unmeasured;
    return 0.0;
}

void CLinewidthTool::MeasureInLengths() {
    const CONTROL_STRUCT& control = m_engine.GetControl();
    m_finder.SetPixelSize(control.pixelX, control.pixelY);
    m_finder.SetSign(control.signX, control.signY);
    // The points themselves are scaled and the widths calculated anew: where pixelX and pixelY
    // differ, no single factor would convert the width of a slanted stripe.
    m_finder.ScaleEdgePoints();
    const double mean = m_finder.CalcAverageWidth().value_or(0.0);
    LineWidthToolResult result{m_Tool};
    result.SetMeanWidth(mean);
    result.SetNarrowest(m_finder.CalcMinWidth().value_or(mean));
    result.SetWidest(m_finder.CalcMaxWidth().value_or(mean));
}

// Setting the tool up from the image

bool CLinewidthTool::Teach() {
    CFinderTool::Teach();
    m_finder.FreePointSets();
    return true;
}

bool CLinewidthTool::AutoTeach(AutoTeachMode) {
    const CTool* first = m_engine.GetToolWizard(0);
    if (!first)
        return false;
    // Switched off for this teach only; the guard switches it on again however the method ends.
    m_finder.SetStepMode(false);
    const ScopeExit wholePixels{[this] { m_finder.SetStepMode(true); }};

    const Point start = first->GetPos();
    SetPos(start);
    // The search reach is handed to the teach in the record's pixel width, so it must be set
    // before Teach and replaces any width measured earlier.
    LineWidthToolResult{m_Tool}.SetPixelWidth(ReachWithin(start, Camera().GetImageSize()));
    return Teach();
}

bool CLinewidthTool::DoWizard() {
    const std::vector<Point> points = m_engine.GetToolWizardPoints();
    if (points.empty())
        return false;
    Camera().Snap();
    BackupTool();
    // Only a pair of marks defines a placement across the stripe. Otherwise the size and direction
    // stay, unless the teach below changes them.
    if (points.size() != 2) {
        SetPos(points[0]);
        Camera().Grab();
        if (m_engine.IfToolAutoTeachPlus())
            Teach();
        else
            Show();
        return true;
    }

    const Point from = points[0];
    const Point to = points[1];
    const EdgeStruct way = ToEdge(to - from);
    // The whole distance serves as half the scan length, so the lines run past both edges. Marks
    // at (100,100) and (140,100) give a centre at x = 120 and lines from 80 to 160, 20 pixels
    // beyond each mark.
    const int length = TruncateToPixel(Distance({}, way));
    // Image y grows downwards, hence the minus sign. A second mark straight below the first gives
    // minus a quarter turn, which is brought to three quarters below.
    const double direction = RadiansToDirection(-std::atan2(way.y, way.x));
    SetPlacement({.center = {(from.x + to.x) / 2, (from.y + to.y) / 2},
                  .size = {length, length / 2},
                  .direction = direction < 0.0 ? direction + kFullTurn : direction});
    Camera().Grab();
    Changed();
    return true;
}

// Drawing

void CLinewidthTool::Draw(ToolPainter& painter) {
    painter.DrawScanArea();
    painter.DrawRotateHandle();
    painter.DrawHandles();
    painter.DrawGuideLine();
    if (painter.ShowsResult())
        painter.DrawEdgePoints();
    DrawScanAxis(painter);
}

/// Through the middle of the scan lines, with a head at each end of it.
void CLinewidthTool::DrawScanAxis(ToolPainter& painter) const {
    const Point center = painter.Pos();
    const int reach = painter.GetSize().x;
    painter.DrawArrow(center, GetDirection());
    // The stripe is scanned both ways, so a second arrow points the opposite way.
    painter.DrawArrow(center, GetDirection() + kHalfTurn);
    painter.DrawLine(painter.Towards(center, GetDirection(), -reach),
                     painter.Towards(center, GetDirection(), reach));
}

}  // namespace kep

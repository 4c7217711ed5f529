/*
 * Finds a ball about the tool's position, lays a ring over it and fits a circle and an ellipse to
 * its edge. Process can run the wizard first, which sets the ring and the position before the
 * inherited measurement starts. FitBall expects m_finder to be loaded already; it hands its
 * results to the tool's record through TakeResult, and DrawResult turns the stored diameter back
 * into pixels.
 */
#include "engine/toolkinds/ball/ball_tool_base.h"

#include <cmath>

#include "devbase/util/constants.h"
#include "engine/core/control.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

constexpr ToolAngles kWholeCircle{0.0, kFullTurn};
constexpr int kWizardReach = 3;
constexpr int kDegreesPerSample = 5;
/// The ring begins this close to the middle of a ball that the wizard has found.
constexpr int kWizardInnerRadius = 2;
/// The middle is looked for in a square of this half side about the tool's position.
constexpr int kRecentreReach = 10;
constexpr int kRecentreStep = 2;

}  // namespace

CBallToolBase::CBallToolBase(CEngine& engine, const ToolTraits& traits, const BallLayout& layout)
    : CCircleTool{engine, traits, layout.autoTeachBand}, m_layout{layout} {}

void CBallToolBase::Reset() {
    ResetPosition();
    SetSize({2, 20});
    SetPolarity(Polarity::Any);
    EnableMultipEdge(false);
    SetCircle(CircleFit::LeastSquares);
    SetInterval(m_layout.interval);
    SetNoiseFilter(NoiseFilter::Median3);
    SetFixThreshold(5);
    SetRelThreshold(40);
    EnableOutlier(false);
    EnableExport(true);
    EnableFocus(true);
    SetRank({kRankDominant, 1});
    SetOutlier(0.0);
    SetAngle(kWholeCircle);
    SetScanSign(false);
    ResetResult();
}

bool CBallToolBase::AutoTeach(AutoTeachMode mode) {
    if (!CCircleTool::AutoTeach(mode))
        return false;
    // Teaching waits for a successful automatic teach, because it takes up the edge that this has
    // just found.
    Teach();
    return true;
}

// Finding the ball

bool CBallToolBase::Process() {
    InitImage();
    // A failed wizard does not stop the measurement; its answer is only kept, and a kind that
    // needs the ball asks FoundBallFirst. For a kind that does not look first, DoWizard is not
    // called and the flag is false.
    m_foundBallFirst = m_layout.findsBallFirst && DoWizard();
    return CCircleTool::Process();
}

bool CBallToolBase::DoWizard() {
    SetAngle(kWholeCircle);
    Camera().Snap();
    LoadFinder();
    const auto radius = FindRadiusAbout(GetPos(), m_finder, Camera().GetImageSize(),
                                        {kWizardReach, double(GetFixThreshold())});
    if (!radius)
        return false;

    // The size is set only once a radius is known, so a failed search leaves the ring as it was.
    // For a radius of 12 the ring runs from 2 to 12 plus the band's half width there.
    SetSize({kWizardInnerRadius, *radius + m_layout.wizard.outside.HalfWidth(*radius)});
    if (m_layout.wizard.recentres)
        SetPos(CenterOn(*radius));
    Camera().Grab();
    if (m_layout.wizard.teachesAfter)
        AutoTeach(AutoTeachMode::KeepPlace);
    return true;
}

/// Where a circle of that radius stands out most, on a grid about the tool's position. Of equal
/// places the first counts.
Point CBallToolBase::CenterOn(int radius) {
    Point best = GetPos();
    double strongest = -1000.0;
    // The offsets on each axis are -10, -8 and so on up to 8, which makes 100 places; 10 itself is
    // left out, and 0 keeps the tool's own position among them.
    for (int dx = -kRecentreReach; dx < kRecentreReach; dx += kRecentreStep) {
        for (int dy = -kRecentreReach; dy < kRecentreReach; dy += kRecentreStep) {
            const Point at = GetPos() + Point{dx, dy};
            // The absolute value lets a ball darker than its ground and one brighter than it count
            // alike. It also puts the first place tried above the starting -1000.
            const double contrast =
                std::abs(m_finder.GetCircleIntensity(at, radius, kWizardReach, kDegreesPerSample));
            if (contrast > strongest) {
                strongest = contrast;
                best = at;
            }
        }
    }
    return best;
}

std::optional<CBallToolBase::Ball> CBallToolBase::FitBall() {
    if (!m_finder.FindEdges())
        return std::nullopt;
    // The outlier setting is a percentage, so 20 is passed as 0.2. Outliers go before both fits,
    // so that neither the circle nor the ellipse is pulled by them.
    m_finder.RemoveOutliers(GetOutlier() / 100, kOutlierSampling);
    const auto contour = m_finder.FitContour(CircleFit::LeastSquares);
    if (!contour)
        return std::nullopt;
    const EdgeCircle& circle = contour->circle;

    // The results are written to a copy of the finder's record and handed over at the end, so a
    // search or fit that fails returns before the tool takes anything.
    CTool found = m_finder.GetTool();
    BallToolResult ball{found};
    // Only the diameter is scaled to inches here. A radius of 12 at 0.001 inch a pixel gives
    // 0.024, while without an ellipse both half axes stay 12.
    ball.SetDiameter(2 * circle.radius * m_engine.GetControl().pixelX);
    const auto ellipse = m_finder.FitEllipse();
    ball.SetAxes(ellipse ? ellipse->major : circle.radius,
                 ellipse ? ellipse->minor : circle.radius);
    ball.SetAngle(ellipse ? ellipse->angle : 0.0);
    TakeResult(found);
    return Ball{circle.center, circle.radius};
}

// Drawing

void CBallToolBase::Draw(ToolPainter& painter) {
    if (painter.HasFreshResult())
        DrawResult(painter);
}

void CBallToolBase::DrawResult(ToolPainter& painter) const {
    const double pixelX = m_engine.GetControl().pixelX;
    // The scale is a divisor here, so with one near zero the circle is left out and the edge
    // points are still drawn.
    if (std::abs(pixelX) > kNearZero)
        painter.DrawFittedCircle(BallToolResult{painter.Result()}.Diameter() / (2 * pixelX));
    painter.DrawEdgePoints();
}

}  // namespace kep

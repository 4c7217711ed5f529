/*
 * Keeps the crosshair's position, size and direction, and turns the position into a result.
 * Process copies the position into the record's centre and draws, and then either hands over to
 * the user's tool or, where snapping applies, replaces the centre with a point on a nearby edge.
 * Move and Resize are reduced to their relative forms, where the style decides which field changes
 * and which limit holds. For the double cross, IfMove has to come before MoveRelative, because it
 * remembers which of the two crosses was grabbed. Show opens a painter and leaves the lines to a
 * Reticle built for that one pass.
 */
#include "engine/toolkinds/crosshair/crosshair_tool.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/geometry/line.h"
#include "engine/toolkinds/crosshair/reticle.h"
#include "engine/tools/base/round_tool_base.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/finders/tool_results.h"
#include "engine/tools/tool_display.h"
#include "platform/scope_exit.h"

namespace kep {
namespace {

constexpr ToolTraits kTraits{.type = ToolType::Crosshair,
                             .name = EngineText::CrosshairTool,
                             .gives = {KindBit::Point},
                             .wizard = WizardPoints{1, 1},
                             .followsOnOverlay = true};

constexpr ToolSize kDefaultSize{100, 80};
constexpr double kDefaultBand = 0.01;

// Both the gradient pass and the edge pass scan this far, so the threshold comes from the same
// surroundings in which the edges are then sought.
constexpr int kSnapReach = 15;

/// The edge snap's own value of pi decides which pixels its lines along the axes read.
constexpr double SnapAngle(int degrees) {
    return degrees * 3.14159 / 180;
}

OutlineShape OutlineOf(CrosshairStyle style) {
    switch (style) {
    case CrosshairStyle::Rect: return OutlineShape::RectangleAndRegion;
    case CrosshairStyle::Circle: return OutlineShape::Ring;
    case CrosshairStyle::Grid: return OutlineShape::Rectangle;
    case CrosshairStyle::Lines: return OutlineShape::TurningBand;
    case CrosshairStyle::Intersected: return OutlineShape::TurningCross;
    default: return OutlineShape::None;
    }
}

// Rests on the order of the enumeration: Lines (4) and the styles after it pass, Grid (3) and
// those before it do not. A style inserted there changes the answer.
bool CanTurn(CrosshairStyle style) {
    return style >= CrosshairStyle::Lines;
}

}  // namespace

CCrosshairTool::CCrosshairTool(CEngine& engine)
    : CImageToolFeature{engine, kTraits}, m_scanner{engine.GetFinderSource()} {
    SetOutlier(kDefaultBand);
    m_strPrompt = GetTextEntry(EngineText::AlignCrosshair);
}

bool CCrosshairTool::Edit(ToolType, int) {
    if (!m_engine.GetControl().persistentTools) {
        SetPos(m_engine.GetImageCenter());
        SetSize(kDefaultSize);
    }
    Show();
    return true;
}

void CCrosshairTool::Reset() {
    SetPos(m_engine.GetImageCenter());
    MarkPosition();
    // The region is given by half extents, so the default size of 100 by 80 reaches 50 pixels to
    // either side and 40 up and down.
    SetROI(Rect::Around(GetPos(), kDefaultSize.x / 2, kDefaultSize.y / 2));
    EnableConvolution(false);
    EnableOutlier(false);
    SetAngle({kQuarterTurn, 0.0});
    CImageToolFeature::Reset();
}

bool CCrosshairTool::DoWizard() {
    const CTool* mark = m_engine.GetToolWizard(0);
    if (!mark)
        return false;
    SetPos(mark->GetPos());
    MarkPosition();
    return true;
}

// Measuring

bool CCrosshairTool::Process() {
    // The centre has to be set before the snap: FindNearestEdgePoint drops its perpendicular from
    // it, and it remains the result when no edge is found.
    MarkPosition();
    ToolResultView{m_Tool}.SetMainMeasure(0.0);
    Show();
    if (Style() == CrosshairStyle::User)
        return ProcessUserTool();
    // Runs after Show, so a snap changes the result and leaves the reticle where the operator put
    // it.
    if (SnapsToEdge())
        m_Tool.SetCenter(FindNearestEdgePoint().value_or(m_Tool.GetCenter()));
    return true;
}

bool CCrosshairTool::SnapsToEdge() const {
    return IfExpected() && (m_engine.GetSystem() == 1 || m_engine.GetSystem() == 100);
}

// Reads every second degree. The sign is dropped, so a step from dark to light counts like its
// opposite, and a line without a reading counts as 0.
int CCrosshairTool::FindSteepestGradient() {
    int steepest = 0;
    for (int degrees = 0; degrees < kDegreesPerTurn; degrees += 2) {
        const auto gradient = m_scanner.GetMaxGradient(GetPos(), SnapAngle(degrees), kSnapReach);
        steepest = std::max(steepest, std::abs(gradient.value_or(0)));
    }
    return steepest;
}

/// Scans a star of lines through the cross, and drops the perpendicular onto the edge they meet.
std::optional<EdgeStruct> CCrosshairTool::FindNearestEdgePoint() {
    constexpr int kRegionReach = 20;
    constexpr std::size_t kFewestPoints = 5;
    constexpr std::size_t kMostPoints = 180;

    const auto [x, y] = GetPos();
    const Size image = Camera().GetImageSize();
    // The region reaches five pixels beyond the scan lines and is cut at the image border. With
    // the cross at x = 8 it runs from 0 to 28.
    Camera().SetROI({std::max(x - kRegionReach, 0), std::max(y - kRegionReach, 0),
                     std::min(x + kRegionReach, image.width - 1),
                     std::min(y + kRegionReach, image.height - 1)});
    Camera().Snap();

    SetPolarity(Polarity::Any);
    EnableMultipEdge(false);
    m_scanner.SetRatio(Ratio());
    m_scanner.SetTool(m_Tool);
    // Three quarters of the steepest step, multiplied first so that the integer division loses
    // less: 50 gives 150 / 4 = 37. The gradients must be read before this, and the scanner is
    // given the tool again before it looks for the first edge.
    SetFixThreshold(3 * FindSteepestGradient() / 4);
    m_scanner.SetTool(m_Tool);

    std::vector<CDPoint> points;
    // Each direction gives at most one point, and a line that cannot be sampled or shows no edge
    // gives none. The star ends early once 180 points are found.
    for (int degrees = 0; degrees < kDegreesPerTurn && points.size() < kMostPoints; ++degrees) {
        if (!m_scanner.SampleLine(GetPos(), SnapAngle(degrees), kSnapReach))
            continue;
        if (const auto edge = m_scanner.FindEdge())
            points.emplace_back(edge->x, edge->y, 0.0);
    }
    m_scanner.ClearTool();

    CDLine edge;
    CDPoint foot{m_Tool.m_dCenterX, m_Tool.m_dCenterY, 0.0};
    // Too few points, a failed fit or a failed projection all give no value. The order matters,
    // since the projection needs a fitted line.
    if (points.size() < kFewestPoints || !edge.Fit(points, ProjectionPlane::XY) ||
        !foot.Project(edge))
        return std::nullopt;
    return EdgeStruct{foot.x, foot.y};
}

// Placing

bool CCrosshairTool::IfInBound(const CTool& record) const {
    constexpr Point kMargin{5, 5};
    // Tests the cross together with the point five pixels to its left and above.
    return !IfOutOfBound(record.GetPos() - kMargin, record.GetPos(), 0.0, Camera().GetImageSize());
}

std::optional<Overshoot> CCrosshairTool::FindOvershoot(const ToolPlacement& place) const {
    const Size image = Camera().GetImageSize();
    switch (Style()) {
    case CrosshairStyle::Rect:
    case CrosshairStyle::Grid: return RectangleOvershoot(place, image);
    case CrosshairStyle::Circle: return RingOvershoot(place, image);
    // The parallel lines are never reported as overshooting. WithinReachOfMiddle holds them in
    // place instead.
    case CrosshairStyle::Lines: return std::nullopt;
    default: return IfOutOfBound(place.center, place.center, 0.0, image);
    }
}

bool CCrosshairTool::IfMove(Point pointer) const {
    constexpr int kGrip = 50;
    const Point center = GetPosScaled();
    const auto [x, y] = GetSizeScaled();
    const auto grips = [&](Point cross, int reach) {
        return Rect::Around(cross, reach, reach).Contains(pointer);
    };
    switch (Style()) {
    case CrosshairStyle::Rect:
    case CrosshairStyle::Grid: return Rect::Around(center, x, y).Contains(pointer);
    case CrosshairStyle::Circle: return Distance(ToEdge(pointer), ToEdge(center)) < std::max(x, y);
    case CrosshairStyle::DoubleCross:
        // The first cross wins where the two grips overlap. With crosses at (200, 200) and (230,
        // 230), a pointer at (210, 210) is within 25 of both and takes the first. The choice is
        // kept for MoveRelative.
        m_bOffsetGrabbed = !grips(center, kGrip / 2) && grips(center + Point{x, y}, kGrip / 2);
        return m_bOffsetGrabbed || grips(center, kGrip / 2);
    default: return grips(center, kGrip);
    }
}

void CCrosshairTool::Move(Point position) {
    MoveRelative(position - GetPos());
}

/// A move that would end far from the middle of the image is dropped, axis by axis.
Point CCrosshairTool::WithinReachOfMiddle(Point by) const {
    constexpr int kReach = 50;
    const Size image = Camera().GetImageSize();
    // Judges where the move would end. In a 640 by 480 image, a cross at (360, 240) moved by (20,
    // 5) would end 60 right of the middle, so x is dropped and the move becomes (0, 5).
    const Point fromMiddle = GetPos() + by - Point{image.width / 2, image.height / 2};
    return {std::abs(fromMiddle.x) > kReach ? 0 : by.x, std::abs(fromMiddle.y) > kReach ? 0 : by.y};
}

ImageBorder CCrosshairTool::MoveRelative(Point by) {
    constexpr int kSmallestOffset = 2;
    if (Style() == CrosshairStyle::Lines) {
        by = WithinReachOfMiddle(by);
    } else if (Style() == CrosshairStyle::DoubleCross && m_bOffsetGrabbed) {
        // Dragging the second cross changes only its offset, which is stored as the size, and the
        // first cross stays. The lower limit keeps the second one at least two pixels right of and
        // below the first.
        SetSize({std::max(GetSize().x + by.x, kSmallestOffset),
                 std::max(GetSize().y + by.y, kSmallestOffset)});
        by = {};
    }
    return CImageToolFeature::MoveRelative(by);
}

void CCrosshairTool::Resize(ToolSize size) {
    // Goes through the relative form so that both ways of sizing meet the same limits.
    SizeRelative({size.x - GetSize().x, size.y - GetSize().y});
}

void CCrosshairTool::SizeRelative(Point by) {
    constexpr int kSmallestBox = 10;
    const ToolSize wanted{GetSize().x + by.x, GetSize().y + by.y};
    if (Style() == CrosshairStyle::Circle)
        return SizeCircles(wanted);
    // A size that would leave the image is refused as a whole, not cut down to fit.
    if (RectangleOvershoot({GetPos(), wanted, GetDirection()}, Camera().GetImageSize()))
        return;

    // The box and the grid keep at least 10 each way. The parallel lines change only their
    // distance from the centre, down to 0, where they coincide. The remaining styles return
    // without reporting a change.
    if (Style() == CrosshairStyle::Rect || Style() == CrosshairStyle::Grid)
        SetSize({std::max(wanted.x, kSmallestBox), std::max(wanted.y, kSmallestBox)});
    else if (Style() == CrosshairStyle::Lines)
        SetSize({GetSize().x, std::max(wanted.y, 0)});
    else
        return;
    Changed();
}

void CCrosshairTool::SizeCircles(ToolSize wanted) {
    constexpr ToolSize kSmallest{10, 20};
    if (FindOvershoot({GetPos(), wanted}))
        return;
    SetSize(LimitRadii(wanted, kSmallest, GetPos(), Camera().GetImageSize()));
    Changed();
}

void CCrosshairTool::Direction(double direction) {
    if (!CanTurn(Style()))
        return;
    m_Tool.m_dDirection = RequestedDirection(direction);
    Changed();
}

// Drawing

void CCrosshairTool::Show() {
    if (Camera().IsSingleSnap() || !m_engine.GetToolDisplay().showTool)
        return;
    ToolPainter painter = OpenPainter();
    // Building the reticle already sets the camera's colour, so the handles below start out with
    // the crosshair's.
    Reticle reticle{m_engine, painter, m_Tool};
    if (m_engine.IfToolsFollowMouse())
        DrawHandles(painter);

    // The wizard's cursor takes the place of every style, the user's included, and the marks
    // collected so far follow in each case.
    if (m_engine.IfToolWizard())
        reticle.DrawWizardCursor();
    else if (Style() == CrosshairStyle::User)
        DrawUserTool(painter);
    else
        reticle.Draw();
    reticle.DrawWizardMarks();
    m_engine.ToolDrawOthers(0);
}

void CCrosshairTool::DrawHandles(ToolPainter& painter) {
    if (Style() == CrosshairStyle::User)
        return DrawUserToolHandles(painter);

    UseOutline(OutlineOf(Style()));
    if (Style() == CrosshairStyle::Lines || Style() == CrosshairStyle::Intersected) {
        // These lines cross the whole image, whatever size the record holds.
        const ScopedValue length{m_Tool.m_wSizeX,
                                 static_cast<std::uint16_t>(Camera().GetImageWidth())};
        // Must stay in this block, while `length` holds the image width in the record.
        painter.DrawHandles();
    } else {
        // The figures handled here stand upright. The direction is cleared in the record itself,
        // not just for this drawing.
        m_Tool.m_dDirection = 0.0;
        painter.DrawHandles();
    }
}

}  // namespace kep

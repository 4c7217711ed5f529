/*
 * Lays out the dialogs for fitted lines, constructed lines, intersections, planes and fitted
 * circles, and draws the live preview of a construction. The preview frames the sources in a world
 * box, builds one mapping from that box to pixels, outlines the sources in white and lays the
 * computed result over them in red. List positions are cast directly to engine enumerations, so
 * the order of the entries is part of what a step stores. The line and construction dialogs hold
 * plain members for their caller to fill and read, whereas the circle page works on its step
 * directly and refits it on apply.
 */
#include "app/stepdialogs/line_dialogs.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <ranges>

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/stepdialogs/frame_choice.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/engine.h"
#include "engine/features/constructed/construction_steps.h"
#include "engine/features/fitted/circle_step.h"
#include "platform/drawing/canvas.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr Size kPreviewArea{280, 220};
/// Around the preview's world, in pixels, and the cross that marks a crossing.
constexpr int kPreviewMargin = 10;
// Arm length in pixels, so the cross keeps its size whatever the scale.
constexpr int kCrossReach = 5;
/// The smallest radius drawn, so that a point still shows and the scale stays finite.
constexpr double kLeastRadius = 1e-6;
/// Of the world around the sources, in radii.
constexpr double kConnectMargin = 1.5;
// Wider than for a connection, since the line has to be seen running past the circle.
constexpr double kIntersectMargin = 2.0;
constexpr double kPercent = 100;

form::Entries PlaneEntries() {
    // The order is that of ProjectionPlane, to which the chosen index is compared and cast.
    return {"X-Y", "Y-Z", "Z-X"};
}

/// World box to device pixels, one scale for both axes, y upwards.
class PreviewMapping {
public:
    PreviewMapping(const CDPoint& low, const CDPoint& high, Size area)
        : m_centre{(low.x + high.x) / 2, (low.y + high.y) / 2, 0}, m_area{area} {
        // A box without width or height would otherwise give a scale of zero and a division by
        // zero when points are mapped.
        const double width = std::max(high.x - low.x, kLeastRadius);
        const double height = std::max(high.y - low.y, kLeastRadius);
        // The scale is in world units per pixel, and the larger one wins so that both sides fit.
        // For a box of 54 by 21 in an area of 280 by 220, the sides need 54/270 = 0.2 and 21/210 =
        // 0.1, so 0.2 is used and a radius of 5 becomes 25 pixels. The area must be larger than
        // the margin both ways.
        m_scale = std::max(width / (area.width - kPreviewMargin),
                           height / (area.height - kPreviewMargin));
    }

    Point operator()(const CDPoint& p) const {
        // The box's centre lands on the middle of the area, (140, 110) for 280 by 220. Subtracting
        // in the second coordinate turns the world's upward y into the device's downward one.
        return {m_area.width / 2 + static_cast<int>(std::lround((p.x - m_centre.x) / m_scale)),
                m_area.height / 2 - static_cast<int>(std::lround((p.y - m_centre.y) / m_scale))};
    }
    int Length(double world) const { return static_cast<int>(std::lround(world / m_scale)); }

private:
    CDPoint m_centre;
    Size m_area;
    double m_scale = 1;
};

CDCircle Drawable(CDCircle circle) {
    // Works on a copy, so the dialog's own sources keep their zero radius.
    circle.radius = std::max(circle.radius, kLeastRadius);
    return circle;
}

/// The box round both circles, widened by `margin` radii on every side.
void BoxAround(const CDCircle& a, const CDCircle& b, double margin, CDPoint& low, CDPoint& high) {
    // A circle of radius 2 at the origin with a margin of 1.5 spans -3 to 3, one unit beyond its
    // edge on each side.
    low = {std::min(a.centre.x - margin * a.radius, b.centre.x - margin * b.radius),
           std::min(a.centre.y - margin * a.radius, b.centre.y - margin * b.radius), 0};
    high = {std::max(a.centre.x + margin * a.radius, b.centre.x + margin * b.radius),
            std::max(a.centre.y + margin * a.radius, b.centre.y + margin * b.radius), 0};
}

/// The box round the points, widened on every side by half its larger side, so that it never
/// shrinks to a point.
void BoxAround(std::initializer_list<CDPoint> points, CDPoint& low, CDPoint& high) {
    // At least one point is needed, as minmax has no result for an empty range.
    const auto [left, right] = std::ranges::minmax(points | std::views::transform(&CDPoint::x));
    const auto [bottom, top] = std::ranges::minmax(points | std::views::transform(&CDPoint::y));
    // For (0, 0) and (4, 2) the larger side is 4 and the margin 2, giving -2 to 6 by -2 to 4.
    // Points that coincide get a margin of kLeastRadius.
    const double margin = std::max({right - left, top - bottom, 2 * kLeastRadius}) / 2;
    low = {left - margin, bottom - margin, 0};
    high = {right + margin, top + margin, 0};
}

void DrawCircle(Canvas& canvas, const PreviewMapping& map, const CDCircle& circle) {
    const Point centre = map(circle.centre);
    // At least one pixel, or a point among the sources would vanish.
    const int r = std::max(map.Length(circle.radius), 1);
    canvas.Ellipse({centre.x - r, centre.y - r, centre.x + r, centre.y + r});
}

/// The part of the line inside the preview's world.
void DrawClipped(Canvas& canvas, const PreviewMapping& map, const CDLine& line, CDPoint from,
                 CDPoint to) {
    // The corners come in and the ends of the visible part come out in the same two variables.
    // They are copies, so the caller can pass the same corners for a second line.
    if (line.Box(from, to))
        canvas.Line(map(from), map(to));
}

void DrawCross(Canvas& canvas, const PreviewMapping& map, const CDPoint& at) {
    const Point p = map(at);
    canvas.Line({p.x - kCrossReach, p.y}, {p.x + kCrossReach + 1, p.y});
    canvas.Line({p.x, p.y - kCrossReach}, {p.x, p.y + kCrossReach + 1});
}

constexpr Pen kOutline{kWhite, 1};
constexpr Pen kResult{kRed, 1};

}  // namespace

bool OffersPlanes() {
    return App().Settings().Machine().OffersPlanes();
}

CLineDlg::CLineDlg() : CStepDialog{EngineText::Line} {
    // Evaluated when the form asks, not here, so the rows follow m_type as it changes. While no
    // type is chosen, m_type is -1 and this is false.
    const form::Condition sitting{[this] { return IsSitting(); }};
    SetLayout(Column{
        Group{Id::Type,
              Row{
                  Radio(Id::BestFit, m_type, 0),
                  Radio(Id::Sitting, m_type, 1),
              }}
            .OnChange([this] {
                // The plane choice is disabled while sitting, so a plane picked earlier for a best
                // fit could no longer be corrected by hand.
                if (IsSitting())
                    m_plane = static_cast<int>(ProjectionPlane::XY);
            }),
        Row{
            Group{Id::Axis, Radios(m_axis, {"X", "Y"})}.EnabledIf(sitting),
            Group{Id::Direction, Radios(m_direction, {Id::Minus, Id::Plus})}.EnabledIf(sitting),
        },
        Form{
            Choice(Id::FrameName, m_frame, [this] { return m_frameNames; }).EnabledIf(sitting),
            Choice(TextId::Plane, m_plane, PlaneEntries())
                .EnabledIf([this] { return !IsSitting(); })
                .ShownIf(OffersPlanes),
        },
    });
}

void CLineDlg::OnInit() {
    // Emptied first, so that without an engine the list is empty and m_frame is left as the caller
    // set it.
    m_frameNames.clear();
    if (!m_engine)
        return;
    // The same count fills the list and bounds the stored frame, so the selection cannot point
    // past the names. The layout reads the names through a lambda because they arrive only now,
    // after the constructor.
    const int offered = FramesBeforeEditedLine(*m_engine);
    m_frameNames = FrameNames(*m_engine, offered);
    m_frame = ClampToList(m_frame, offered);
}

CConstructLineDlg::CConstructLineDlg(Construction construction)
    : FormDialog{construction == Construction::Connect ? EngineText::Line : EngineText::Intersect},
      m_construction{construction} {
    // The kind of connection or crossing can be chosen in XY only. Leaving XY therefore resets it
    // to the first entry, since the disabled list could not be changed afterwards.
    const auto inXY = [this] { return m_plane == static_cast<int>(ProjectionPlane::XY); };
    SetLayout(Row{
        Painted("Preview", kPreviewArea, [this](Canvas& canvas) { DrawPreview(canvas); }),
        Form{
            Choice(TextId::Connect, m_choice, [this] { return Choices(); }).EnabledIf(inXY),
            Choice(TextId::Plane, m_plane, PlaneEntries())
                .ShownIf(OffersPlanes)
                .OnChange([this, inXY] {
                    if (!inXY())
                        m_choice = 0;
                }),
        },
    });
}

// Built on demand, because the caller sets m_case only after construction. An empty list means
// that there is nothing to choose, as with two lines, which cross at one point at most.
std::vector<std::string> CConstructLineDlg::Choices() const {
    if (m_construction == Construction::Intersect) {
        const auto type = static_cast<IntersectType>(m_case);
        if (type != IntersectType::LineCircle && type != IntersectType::CircleCircle)
            return {};
        const std::string point = Tr(EngineText::Point);
        return {point + "1", point + "2"};
    }
    // The preview casts the chosen index to Contact, so these entries and those added below must
    // keep that order. A point and a circle have the first five; two circles have all nine.
    std::vector<TextId> texts{TextId::Centers, TextId::Nearest, TextId::Farthest, TextId::Tangent1,
                              TextId::Tangent2};
    const auto pair = static_cast<SourcePair>(m_case);
    if (pair == SourcePair::TwoCircles)
        texts.insert(texts.end(),
                     {TextId::Tangent12, TextId::Tangent21, TextId::NearFar, TextId::FarNear});
    else if (pair != SourcePair::PointCircle)
        return {};
    std::vector<std::string> entries;
    for (const TextId text : texts)
        entries.push_back(Tr(text));
    return entries;
}

void CConstructLineDlg::DrawPreview(Canvas& canvas) const {
    canvas.Fill({0, 0, canvas.DeviceSize().width, canvas.DeviceSize().height}, kBlack);
    // Without a brush the circles are drawn as outlines and do not cover each other.
    canvas.SetBrush(std::nullopt);
    if (m_construction == Construction::Connect)
        DrawConnectPreview(canvas);
    else
        DrawIntersectPreview(canvas);
}

void CConstructLineDlg::DrawConnectPreview(Canvas& canvas) const {
    const CDCircle a = Drawable(m_circleA);
    const CDCircle b = Drawable(m_circleB);
    CDPoint low, high;
    BoxAround(a, b, kConnectMargin, low, high);
    const PreviewMapping map{low, high, canvas.DeviceSize()};
    canvas.SetPen(kOutline);
    DrawCircle(canvas, map, a);
    DrawCircle(canvas, map, b);
    CDPoint onA, onB;
    // With nothing chosen, or where the connection does not exist, such as a tangent between
    // nested circles, the sources stand alone.
    if (m_choice >= 0 && onA.Connect(static_cast<Contact>(m_choice), a, b, onB)) {
        canvas.SetPen(kResult);
        canvas.Line(map(onA), map(onB));
    }
}

void CConstructLineDlg::DrawIntersectPreview(Canvas& canvas) const {
    const CDCircle a = Drawable(m_circleA);
    const CDCircle b = Drawable(m_circleB);
    const auto type = static_cast<IntersectType>(m_case);
    // An empty selection, -1, previews the first crossing just as 0 does.
    const auto crossing = m_choice == 1 ? Crossing::Second : Crossing::First;
    CDPoint low, high, found;
    bool crosses = false;
    if (type == IntersectType::LineCircle) {
        // The crossings lie on the circle, so its box alone contains them, however far the line
        // reaches.
        BoxAround(a, a, kIntersectMargin, low, high);
        crosses = found.Intersect(crossing, m_line, a);
    } else if (type == IntersectType::LineLine) {
        // A line's circle is its middle, with its angle where a size would be, so the world
        // spans the middles and the crossing.
        crosses = found.Intersect(m_line, m_lineB);
        // Without a crossing, as for parallel lines, found holds no usable point and must not
        // stretch the box.
        if (crosses)
            BoxAround({a.centre, b.centre, found}, low, high);
        else
            BoxAround({a.centre, b.centre}, low, high);
    } else {
        BoxAround(a, b, kConnectMargin, low, high);
        crosses = found.Intersect(crossing, a, b);
    }
    // Built only now, as each branch above has first to settle the corners.
    const PreviewMapping map{low, high, canvas.DeviceSize()};
    canvas.SetPen(kOutline);
    if (type == IntersectType::LineLine) {
        DrawClipped(canvas, map, m_line, low, high);
        DrawClipped(canvas, map, m_lineB, low, high);
    } else if (type == IntersectType::LineCircle) {
        DrawCircle(canvas, map, a);
        DrawClipped(canvas, map, m_line, low, high);
    } else {
        DrawCircle(canvas, map, a);
        DrawCircle(canvas, map, b);
    }
    // Drawn last so that the cross lies over the outlines.
    canvas.SetPen(kResult);
    if (crosses)
        DrawCross(canvas, map, found);
}

// On a machine that works in XY alone the only row is hidden, and m_plane comes back as the caller
// set it.
CPlaneDlg::CPlaneDlg() : FormDialog{TextId::Plane} {
    SetLayout(Form{
        Choice(TextId::Plane, m_plane, PlaneEntries()).ShownIf(OffersPlanes),
    });
}

// The page keeps references to the engine, the feature and the item, so all three must outlive it.
// The outlier fraction is shown as a percentage without decimals: 0.05 reads 5.
CFitCirclePage::CFitCirclePage(CEngine& engine, CFeature& feature, CItem& item)
    : FormPage{item.m_wKind == StepKind::Arc ? EngineText::ArcTool : EngineText::CircleTool},
      m_engine{engine},
      m_feature{feature},
      m_item{item},
      m_shownOutlier{CircleStep{item}.OutlierFraction(), kPercent, 0} {
    const CircleStep circle{item};
    m_fit = static_cast<int>(circle.Fit());
    m_outlier = m_shownOutlier.Text();
    m_points = circle.PointCount();
    ShowResults();
    SetLayout(Form{
        Choice(Id::Fit, m_fit, {TextId::Fit, TextId::Inner, TextId::Outer}),
        Field(Id::Outlier, m_outlier).Unit("%").Spin(0, 100).Accepts(Mask::Digits),
        Readout(Id::Points, [this] { return std::to_string(m_points); }),
        Readout(EngineText::Diameter, [this] { return m_diameter; }),
        Readout(EngineText::Circularity, [this] { return m_roundness; }),
    });
}

// Called by the constructor and again after each refit. The readouts fetch these strings through
// lambdas, so replacing the strings is enough. A diameter of 0.5 with a factor of 25.4 reads
// 12.700000.
void CFitCirclePage::ShowResults() {
    const double factor = m_engine.GetControl().unitFactor;
    const CircleStep circle{m_item};
    m_diameter = Printf("%.6f", circle.Diameter() * factor);
    m_roundness = Printf("%.6f", circle.Circularity() * factor);
}

// The order matters: the fit and the outlier fraction must be in the step before Calculation works
// on it, and the results can be read only afterwards.
bool CFitCirclePage::OnApply() {
    CircleStep circle{m_item};
    circle.SetFit(static_cast<CircleFit>(m_fit));
    circle.SetOutlierFraction(m_shownOutlier.ReadBack(m_outlier));
    m_feature.Calculation(m_item, true);
    ShowResults();
    return true;
}

}  // namespace kep

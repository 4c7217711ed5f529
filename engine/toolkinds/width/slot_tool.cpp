/*
 * Measures a slot or rectangular opening with four upright bands, one centred on each side of a
 * rectangle. Half of each band's depth lies outside that rectangle, so the search region, the
 * border check and the pointer test all add the pole to the size. Search takes the finder's result
 * in pixels and converts the width, height and area to lengths. After a fresh result the bands are
 * drawn around the centre that was found, while the scan arrows stay at the tool's own place.
 */
#include "engine/toolkinds/width/slot_tool.h"

#include <cmath>
#include <vector>

#include "engine/core/control.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

constexpr ToolTraits kTraits{.type = ToolType::Slot,
                             .name = EngineText::SlotTool,
                             .outline = OutlineShape::Slot,
                             .gives = {KindBit::Point, KindBit::Slot, KindBit::Area},
                             .rotation = Rotation::Offered,
                             .wizard = WizardPoints{4, 4}};

/// Across the edge at a single wizard position.
constexpr int kWizardBand = 3;
constexpr int kWizardReach = 3;
constexpr int kCrossArm = 20;
constexpr int kArrowHead = 6;

/// The outward way from the centre to each band: right, left, top and bottom.
constexpr Point kOutwards[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};

}  // namespace

CSlotTool::CSlotTool(CEngine& engine) : CFinderTool{engine, kTraits} {}

void CSlotTool::Reset() {
    ResetPosition();
    SetSize({60, 40});
    SetPolarity(Polarity::Any);
    SetMultipLine(2);
    SetInterval(2);
    SetNoiseFilter(NoiseFilter::Median3);
    SetFixThreshold(5);
    SetRelThreshold(40);
    EnableOutlier(false);
    EnableExpected(false);
    EnableMultipEdge(true);
    EnableFocus(true);
    SetRank({kRankDominant, 0});
    SetOutlier(DefaultOutlierShare(0.0));
    // Makes each band 20 pixels deep; with the size of 60 by 40 the tool reaches 70 by 50 from its
    // centre.
    SetPole(10);
    ResetResult();
}

// Placing

Rect CSlotTool::SearchRegion() const {
    return Rect::Around(GetPos(), GetSize().x + GetPole(), GetSize().y + GetPole());
}

std::optional<Overshoot> CSlotTool::FindOvershoot(const ToolPlacement& place) const {
    const ToolSize reach{place.size.x + GetPole(), place.size.y + GetPole()};
    // Checks the proposed place, not the current one, and passes a turn of zero because the bands
    // stay upright whatever the direction.
    return RectangleOvershoot({place.center, reach, 0.0}, Camera().GetImageSize());
}

bool CSlotTool::IfMove(Point pointer) const {
    // The pointer is in display pixels, so the pole is scaled just as the size is: a pole of 10 at
    // half scale adds 5.
    const int pole = RoundToPixel(m_engine.GetImageScale() * GetPole());
    const ToolSize size = GetSizeScaled();
    return Rect::Around(GetPosScaled(), size.x + pole, size.y + pole).Contains(pointer);
}

// Measuring

/// The record keeps its own direction: the finder leaves that of the band it scanned last.
bool CSlotTool::Search() {
    if (!m_finder.FindEdges())
        return false;
    // Must come before TakeResult, which hands this record to the tool.
    m_finder.GetTool().m_dDirection = GetDirection();
    TakeResult(m_finder.GetTool());

    const CONTROL_STRUCT& control = m_engine.GetControl();
    SlotToolResult slot{m_Tool};
    // Each result is read in pixels and written back as a length, so this may run only once per
    // search. With pixels of 0.001 by 0.002, 100 by 50 becomes 0.1 by 0.1, and the area of 5000
    // becomes 0.01.
    slot.SetWidth(slot.Width() * control.pixelX);
    slot.SetHeight(slot.Height() * control.pixelY);
    slot.SetArea(slot.Area() * (control.pixelX * control.pixelY));
    return true;
}

// Setting the tool up from the image

bool CSlotTool::DoWizard() {
    const std::vector<Point> points = m_engine.GetToolWizardPoints();
    if (points.empty())
        return false;
    Camera().Snap();
    if (points.size() == 1) {
        SetPos(points[0]);
        SetSize({GetSize().x, kWizardBand});
        // Loaded after the position and size are set, so that the direction search works with the
        // new placement.
        LoadFinder();
        m_Tool.m_dDirection = m_finder.FindBestDirection(points[0], kWizardReach, true);
    } else {
        const Point from = points[0];
        const Point to = points[1];
        const EdgeStruct way = ToEdge(to - from);
        SetPos({(from.x + to.x) / 2, (from.y + to.y) / 2});
        // The length along x is kept; only the width comes from the marks. Marks at (100,80) and
        // (100,140) give the centre (100,110), a half width of 30 and a direction of zero.
        SetSize({GetSize().x, TruncateToPixel(Distance({}, way) / 2)});
        m_Tool.m_dDirection = kQuarterTurn - RadiansToDirection(std::atan2(way.y, way.x));
    }
    Camera().Grab();
    Camera().ClearGraph(false);
    Show();
    return true;
}

// Drawing

void CSlotTool::Draw(ToolPainter& painter) {
    Point center = painter.Pos();
    if (painter.HasFreshResult()) {
        center = TruncateToPixel(painter.Scale() * painter.Result().GetCenter());
        painter.DrawPlus(center, kCrossArm);
    }
    DrawBands(painter, center, 0);
    // A second set of frames, one pixel further out, makes the lines double.
    if (painter.NeedsDoubleLines())
        DrawBands(painter, center, 1);
    DrawScanArrows(painter);
    painter.DrawHandles();
    if (painter.ShowsResult())
        painter.DrawEdgePoints();
}

/// `wider` moves each band outwards along its scan, and lengthens it at both ends.
void CSlotTool::DrawBands(ToolPainter& painter, Point center, int wider) const {
    const auto [a, b] = painter.GetSize();
    const int p = painter.ToDisplay(GetPole());
    for (const Point out : kOutwards) {
        const bool isEnd = out.y == 0;
        const Point middle = center + Point{out.x * (a + wider), out.y * (b + wider)};
        const int depth = p;
        // Shortened by the pole so that neighbouring bands meet at their corners without
        // overlapping. With size 60 by 40 and pole 10, the right band covers x 50 to 70 and y -30
        // to 30 from the centre, and the top band x -50 to 50 and y -50 to -30.
        const int side = (isEnd ? b : a) - p + wider;
        painter.DrawFrame(isEnd ? Rect::Around(middle, depth, side)
                                : Rect::Around(middle, side, depth));
    }
}

/// At the tool's own place, across the middle of each band, pointing the way it scans.
void CSlotTool::DrawScanArrows(ToolPainter& painter) const {
    const auto [a, b] = painter.GetSize();
    const int p = painter.ToDisplay(GetPole());
    // Positive is outwards in `at`, so the scan sign turns the arrow heads away from the centre.
    const int ahead = GetScanSign() ? kArrowHead : -kArrowHead;
    for (const Point out : kOutwards) {
        const Point middle = painter.Pos() + Point{out.x * a, out.y * b};
        // Swapping the coordinates gives a direction at right angles to the scan: (1,0) becomes
        // (0,1), and (0,-1) becomes (-1,0).
        const Point across{out.y, out.x};
        const auto at = [&](int outwards, int aside = 0) {
            return middle +
                   Point{outwards * out.x + aside * across.x, outwards * out.y + aside * across.y};
        };
        // The band reaches `p` to either side of its middle, so the line sticks out by another `p`
        // at both ends.
        painter.DrawLine(at(-2 * p), at(2 * p));
        for (const int aside : {kArrowHead, -kArrowHead})
            painter.DrawLine(at(ahead), at(0, aside));
    }
}

}  // namespace kep

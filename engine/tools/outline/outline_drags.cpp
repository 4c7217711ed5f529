// What dragging a handle does to a tool of each outline shape.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/outline/outline_shapes.h"
#include "engine/tools/outline/user_placement.h"
#include "userext/user_tool.h"

namespace kep {
namespace {

using enum HandleType;

constexpr int kSmallestHalfSide = 5;
constexpr int kNarrowestRing = 6;
constexpr int kSmallestDisc = 7;
constexpr int kNarrowestBand = 5;
constexpr double kShortestArc = 0.2;
// HandlesOf lists the four outer circle handles of a ring before the inner ones, so indices from 4
// on are inner. This must change with that order.
constexpr int kFirstInnerCircleHandle = 4;

/// The drag as seen from the tool's position, and the sizes that it may change.
struct Drag {
    // Everything is measured from the position the tool has before the drag changes it. Lengths
    // lose their signs, so an offset of (-30, 12) gives a reach of (30, 12), and a handle pulled
    // across the centre still gives a positive size.
    Drag(const HandleDrag& drag, const CTool& tool)
        : type{drag.handle.moveType},
          offset{drag.to - tool.GetPos()},
          reach{std::abs(offset.x), std::abs(offset.y)},
          along{std::abs(InToolFrame(offset, tool.m_dDirection).x)},
          across{std::abs(InToolFrame(offset, tool.m_dDirection).y)} {}

    bool OnSide() const { return type == Right || type == Left; }
    bool OnTopOrBottom() const { return type == Bottom || type == Top; }
    // Relies on the corner types standing together in HandleType, from BottomRight to TopLeft.
    bool OnCorner() const { return type >= BottomRight && type <= TopLeft; }
    bool OnInnerSide() const { return type == InnerRight || type == InnerLeft; }
    bool OnInnerTopOrBottom() const { return type == InnerBottom || type == InnerTop; }
    /// How far an upright shape's handle is taken along its own axis.
    int Radius() const { return OnSide() || OnInnerSide() ? reach.x : reach.y; }

    HandleType type;
    Point offset;
    Point reach;  ///< The offset without its signs.
    int along;
    int across;
};

void SetSizeX(CTool& tool, int size) {
    tool.SetSize(size, tool.m_wSizeY);
}

void SetSizeY(CTool& tool, int size) {
    tool.SetSize(tool.m_wSizeX, size);
}

/// Clockwise on the screen, in eighths of a turn.
double Bearing(Point offset) {
    // Image y grows downwards, which makes atan2 count clockwise. The result lies between -4 and
    // 4; an offset of (0, 10) gives 2.
    return RadiansToDirection(std::atan2(offset.y, offset.x));
}

int WholeLength(Point offset) {
    return TruncateToPixel(Distance({}, ToEdge(offset)));
}

// The position stays, so the opposite side moves as far as the dragged one.
void DragRectangle(const Drag& drag, CTool& tool) {
    if (drag.OnSide() || drag.OnCorner())
        SetSizeX(tool, drag.along);
    if (drag.OnTopOrBottom() || drag.OnCorner())
        SetSizeY(tool, drag.across);
}

/// The opposite side stays, so the centre goes half the way: only even changes are whole pixels.
void DragOneSide(const Drag& drag, CTool& tool) {
    // With a half width of 40 and the right handle taken to 50, growth is 10: the half width
    // becomes 45 and the centre moves by 5. The right side is then at 50 and the left one still at
    // -40.
    const int wanted = drag.OnSide() ? drag.along : drag.across;
    const int growth = wanted - (drag.OnSide() ? tool.m_wSizeX : tool.m_wSizeY);
    if (growth % 2 != 0 || wanted < kSmallestHalfSide)
        return;
    // RectangleHandles puts Top at plus m_wSizeY, so growth there moves the centre towards larger
    // y, and growth at Bottom towards smaller y.
    const int shift = drag.type == Right || drag.type == Top ? growth / 2 : -growth / 2;
    (drag.OnSide() ? SetSizeX : SetSizeY)(tool, wanted - growth / 2);
    tool.SetPos(tool.GetPos() + (drag.OnSide() ? Point{shift, 0} : Point{0, shift}));
}

void DragRectangleOrRegion(const Drag& drag, Point to, CTool& tool) {
    switch (drag.type) {
    case InnerRight: tool.m_rcROI.right = to.x; break;
    case InnerLeft: tool.m_rcROI.left = to.x; break;
    // RegionHandles puts InnerBottom at minus half the height, which is the region's top edge, and
    // InnerTop at the other. The region is set in image coordinates, whatever the tool's position.
    case InnerBottom: tool.m_rcROI.top = to.y; break;
    case InnerTop: tool.m_rcROI.bottom = to.y; break;
    default: DragOneSide(drag, tool);
    }
}

void DragTurning(const Drag& drag, CTool& tool) {
    if (drag.OnTopOrBottom()) {
        SetSizeY(tool, drag.across);
    } else {
        // Bearings run clockwise and directions counter-clockwise, hence the sign. A pointer
        // straight below the tool has bearing 2, which gives -2 and is wrapped to 6.
        const double direction = -Bearing(drag.offset);
        tool.m_dDirection = direction < 0.0 ? direction + kFullTurn : direction;
    }
}

void DragRing(const Drag& drag, bool isInner, CTool& tool) {
    // m_wSizeX is the inner radius and m_wSizeY the outer. A drag that would bring them closer
    // than the narrowest ring is dropped whole, not clamped: with an outer radius of 40, the inner
    // one can be taken to 34 but not to 35.
    const int inner = isInner ? drag.Radius() : tool.m_wSizeX;
    const int outer = isInner ? tool.m_wSizeY : drag.Radius();
    if (outer >= inner + kNarrowestRing)
        tool.SetSize(inner, outer);
}

void DragDisc(const Drag& drag, CTool& tool) {
    const int radius = std::max(drag.Radius(), kSmallestDisc);
    // The inner radius is kept at least 2 below the disc's: a drag to 3 gives a disc of 7 and an
    // inner radius of at most 5.
    tool.SetSize(std::min<int>(tool.m_wSizeX, radius - 2), radius);
}

/// Both ends move alike, so that the arc keeps its middle.
void DragArcEnd(const HandleDrag& drag, CTool& tool) {
    const HandleType type = drag.handle.moveType;
    const bool atStart = type == Bottom || type == BottomRight || type == BottomLeft;
    const Point center = ArcCenter(tool);
    // The remainder takes the shorter way round where bearings jump from 4 to -4: from 3.9 to -3.9
    // the difference is -7.8, which becomes 0.2.
    const double clockwise = std::remainder(
        Bearing(drag.to - center) - Bearing(drag.handle.position - center), kFullTurn);
    // Angles count counter-clockwise, so a clockwise move lowers the start and widens the arc, but
    // narrows it at the end.
    const double widening = atStart ? clockwise : -clockwise;
    const double start = tool.m_dStartAngle - widening;
    const double end = tool.m_dEndAngle + widening;
    // A refused change keeps both old angles, yet a corner handle still goes on to set the radius.
    if (end - start <= kFullTurn && end > start + kShortestArc) {
        tool.m_dStartAngle = start;
        tool.m_dEndAngle = end;
    }

    // These two handles sit on the middle radius and move only the ends. The corner handles lie on
    // the band's edges and set the radius too.
    if (type == Bottom || type == Top)
        return;
    // Takes the pointer from the band's edge back to its middle: an outer handle pulled to 60 from
    // the centre, with a half band of 10, gives a radius of 50.
    const Point halfBand =
        TurnedOffset(tool.m_wSizeX, 0, atStart ? tool.m_dStartAngle : tool.m_dEndAngle);
    const bool onOuterEdge = type == BottomRight || type == TopRight;
    SetSizeY(tool, WholeLength(drag.to - center + (onOuterEdge ? -halfBand : halfBand)));
}

void DragArcBand(const Drag& drag, CTool& tool) {
    // The position lies on the middle radius, and the handle on the inner edge beside it, so the
    // distance between them is half the band's width.
    const int innerRadius = tool.m_wSizeY - tool.m_wSizeX;
    SetSizeX(tool, std::min(std::max(WholeLength(drag.offset), kNarrowestBand), innerRadius));
}

/// The outer handles set the width of the band, the inner ones the rectangle.
void DragSlot(const Drag& drag, CTool& tool) {
    const int pole = tool.m_wPole;
    if (drag.OnInnerSide()) {
        // The inner edge lies one pole inside m_wSizeX. With a pole of 8, a drag to 30 gives 38,
        // and a drag to 3 gives 16, the least.
        SetSizeX(tool, std::max(drag.reach.x, pole) + pole);
    } else if (drag.OnInnerTopOrBottom()) {
        SetSizeY(tool, std::max(drag.reach.y, pole) + pole);
    } else {
        const int sign = drag.type == Right || drag.type == Bottom ? 1 : -1;
        // How far the pointer is from the rectangle's side: with a half width of 40, the right
        // handle at 52 gives a pole of 12, and so does the left one at -52. The smaller half side
        // caps it, so that the inner edge does not pass the centre.
        const int beyond = drag.OnSide() ? drag.offset.x - sign * tool.m_wSizeX
                                         : drag.offset.y - sign * tool.m_wSizeY;
        tool.m_wPole = static_cast<std::uint16_t>(std::min<int>(
            {std::max(std::abs(beyond), kNarrowestBand), tool.m_wSizeX, tool.m_wSizeY}));
    }
}

void DragRectTarget(const Drag& drag, CTool& tool) {
    const int pole = tool.m_wPole;
    // The corners lie one pole outside the size and the inner handles one pole inside, so the pole
    // is taken off or added. With a pole of 5, a corner pulled to (12, 60) counts as (20, 60) and
    // gives 15 by 55.
    const int x = std::max(drag.reach.x, 4 * pole);
    const int y = std::max(drag.reach.y, 4 * pole);
    if (drag.OnCorner())
        tool.SetSize(x - pole, y - pole);
    else if (drag.OnInnerSide())
        SetSizeX(tool, x + pole);
    else
        SetSizeY(tool, y + pole);
}

void DragCrossTarget(const Drag& drag, CTool& tool) {
    (drag.OnSide() || drag.OnInnerSide() ? SetSizeX : SetSizeY)(tool, drag.Radius());
    // Checked for both axes after the change, so the arm that was not dragged is lengthened too if
    // it is shorter than two poles.
    const int shortestArm = 2 * tool.m_wPole;
    tool.SetSize(std::max<int>(tool.m_wSizeX, shortestArm),
                 std::max<int>(tool.m_wSizeY, shortestArm));
}

void DragCircleTarget(const Drag& drag, CTool& tool) {
    // The size stays at three poles or more: with a pole of 5, a drag to 10 counts as 20 and gives
    // 15.
    SetSizeY(tool, std::max(drag.Radius(), 4 * tool.m_wPole) - tool.m_wPole);
}

void DragUserTool(const HandleDrag& drag, CTool& tool) {
    // The user tool's own code decides what the drag does. The handle type goes to it as a plain
    // number, so the values of HandleType matter there too.
    USERTOOL_STRUCT place = UserPlacementOf(tool);
    UserToolMoveSize(kUserTool, 0, static_cast<int>(drag.handle.moveType), place, drag.to.x,
                     drag.to.y);
    TakeUserPlacement(tool, place);
}

}  // namespace

void ApplyDrag(OutlineShape shape, const HandleDrag& handleDrag, CTool& tool) {
    using enum OutlineShape;
    const Drag drag{handleDrag, tool};
    switch (shape) {
    case ScanArea:
    case Rectangle: return DragRectangle(drag, tool);
    case RectangleAndRegion: return DragRectangleOrRegion(drag, handleDrag.to, tool);
    case TurningBand:
    case TurningCross: return DragTurning(drag, tool);
    // Both circles use the same four handle types, so only the index tells them apart.
    case Ring: return DragRing(drag, handleDrag.index >= kFirstInnerCircleHandle, tool);
    case Arc: return drag.type == Left ? DragArcBand(drag, tool) : DragArcEnd(handleDrag, tool);
    case Slot: return DragSlot(drag, tool);
    // The handles sit at half of m_wSizeX from the position, so one pulled to 25 gives a size of
    // 50.
    case ScanLine: return SetSizeX(tool, 2 * drag.along);
    case RectTarget: return DragRectTarget(drag, tool);
    case CrossTarget: return DragCrossTarget(drag, tool);
    case CircleTarget: return DragCircleTarget(drag, tool);
    case Disc: return DragDisc(drag, tool);
    case User: return DragUserTool(handleDrag, tool);
    case None: return;
    }
}

}  // namespace kep

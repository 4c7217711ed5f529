// Where the handles of each outline shape sit.

#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/outline/outline_shapes.h"

namespace kep {
namespace {

using enum HandleType;
using Handles = std::vector<CToolHandle>;

/// A tool's measures, and the ways from them to a point of the image.
struct Frame {
    // Borrows the record, which must outlive the frame.
    Frame(const CTool& record, double pixelRatio)
        : tool{record},
          ratio{pixelRatio},
          w{record.m_wSizeX},
          h{record.m_wSizeY},
          p{record.m_wPole} {}

    Point At(int dx, int dy) const { return tool.GetPos() + Point{dx, dy}; }
    // Vertical lengths are divided by the pixel ratio, so that a circle looks round: at a ratio of
    // 1.25, a length of 100 becomes 80 rows. A negative length goes upwards.
    Point Below(int length) const { return At(0, TruncateToPixel(length / ratio)); }
    Point Offset(double along, double across) const {
        return TurnedOffset(along, across, tool.m_dDirection, ratio);
    }
    Point Turned(double along, double across) const {
        return tool.GetPos() + Offset(along, across);
    }
    /// As if the pixels were square.
    Point TurnedSquare(double along, double across) const {
        return tool.GetPos() + TurnedOffset(along, across, tool.m_dDirection);
    }

    const CTool& tool;
    double ratio;
    int w;
    int h;
    int p;
};

// Keeps the first list's handles at the front. ApplyDrag depends on this for the ring, whose
// handles it tells apart by index.
Handles Joined(Handles first, const Handles& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Handles ScanAreaHandles(const Frame& f) {
    // Here plus m_wSizeY is called Bottom, while RectangleHandles calls it Top. DragRectangle,
    // which serves both shapes, uses lengths without signs and is not affected, but DragOneSide
    // relies on the rectangle's naming.
    return {{f.Turned(f.w, f.h), BottomRight},
            {f.Turned(0, f.h), Bottom},
            {f.Turned(0, -f.h), Top},
            {f.Turned(f.w, -f.h), TopRight},
            {f.Turned(f.w, 0), Right}};
}

Handles RectangleHandles(const Frame& f) {
    return {{f.Turned(f.w, 0), Right},
            {f.Turned(0, f.h), Top},
            {f.Turned(-f.w, 0), Left},
            {f.Turned(0, -f.h), Bottom}};
}

Handles RegionHandles(const Frame& f) {
    const Rect& region = f.tool.m_rcROI;
    // Halved as floating point, so that an odd width keeps its half: 41 gives 20.5. The handles
    // are set about the region's own centre, not the tool's position.
    const double a = region.Width() / 2.0;
    const double b = region.Height() / 2.0;
    return {{region.Center() + f.Offset(a, 0), InnerRight},
            {region.Center() + f.Offset(0, b), InnerTop},
            {region.Center() + f.Offset(-a, 0), InnerLeft},
            {region.Center() + f.Offset(0, -b), InnerBottom}};
}

Handles TurningBandHandles(const Frame& f) {
    // The turning handles sit a quarter of m_wSizeX from the position, at 20 for a size of 80.
    // DragTurning takes only the bearing from them, so their distance does not affect the result.
    return {{f.TurnedSquare(0, f.h), Bottom},
            {f.TurnedSquare(-f.w / 4.0, 0), TurnBehind},
            {f.TurnedSquare(0, -f.h), Top},
            {f.TurnedSquare(f.w / 4.0, 0), TurnAhead}};
}

Handles TurningCrossHandles(const Frame& f) {
    // Without Top and Bottom handles, a drag can turn this shape but not resize it.
    return {{f.TurnedSquare(-f.w / 4.0, 0), TurnBehind}, {f.TurnedSquare(f.w / 4.0, 0), TurnAhead}};
}

Handles OuterCircleHandles(const Frame& f) {
    // The outer radius is m_wSizeY, for the ring and the disc alike.
    return {
        {f.At(f.h, 0), Right}, {f.Below(f.h), Bottom}, {f.At(-f.h, 0), Left}, {f.Below(-f.h), Top}};
}

Handles InnerCircleHandles(const Frame& f) {
    // The types are mirrored against the outer circle: the handle on the right is Left. DragRing
    // only needs to know the axis, which is the same for both.
    return {
        {f.At(f.w, 0), Left}, {f.Below(f.w), Top}, {f.At(-f.w, 0), Right}, {f.Below(-f.w), Bottom}};
}

Handles ArcHandles(const Frame& f) {
    // Top types belong to the end of the arc and Bottom types to its start, wherever they are on
    // the screen; DragArcEnd chooses the end by them. With m_wSizeY 50 and m_wSizeX 10, the
    // handles lie at radius 40 on the inner edge, 50 in the middle and 60 on the outer edge.
    const double start = f.tool.m_dStartAngle;
    const double end = f.tool.m_dEndAngle;
    const auto at = [&](double direction, int radius) {
        return ArcCenter(f.tool) + TurnedOffset(radius, 0, direction, f.ratio);
    };
    return {{at((start + end) / 2, f.h - f.w), Left},
            {at(end, f.h - f.w), TopLeft},
            {at(start, f.h - f.w), BottomLeft},
            {at(end, f.h + f.w), TopRight},
            {at(start, f.h + f.w), BottomRight},
            {at(end, f.h), Top},
            {at(start, f.h), Bottom}};
}

Handles ScanLineHandles(const Frame& f) {
    // Half of m_wSizeX to each side, which ApplyDrag doubles again when a handle is dragged.
    return {{f.TurnedSquare(f.w / 2.0, 0), Right}, {f.TurnedSquare(-f.w / 2.0, 0), Left}};
}

/// On the outside of a rectangular band, a pole's length to either side of the rectangle.
Handles OuterSideHandles(const Frame& f) {
    // A half width of 40 with a pole of 8 puts these at 48, and the inner ones at 32. DragSlot and
    // DragRectTarget undo the same sums, so they must change together.
    const int x = f.w + f.p;
    const int y = f.h + f.p;
    return {{f.At(x, 0), Right}, {f.At(0, y), Bottom}, {f.At(-x, 0), Left}, {f.At(0, -y), Top}};
}

Handles OuterCornerHandles(const Frame& f) {
    const int x = f.w + f.p;
    const int y = f.h + f.p;
    return {{f.At(x, y), BottomRight},
            {f.At(-x, y), BottomLeft},
            {f.At(-x, -y), TopLeft},
            {f.At(x, -y), TopRight}};
}

Handles InnerSideHandles(const Frame& f) {
    const int x = f.w - f.p;
    const int y = f.h - f.p;
    return {{f.At(x, 0), InnerRight},
            {f.At(0, y), InnerBottom},
            {f.At(-x, 0), InnerLeft},
            {f.At(0, -y), InnerTop}};
}

Handles CrossTargetHandles(const Frame& f) {
    // Two handles at the end of each arm, one pole to either side of its axis. DragCrossTarget
    // treats both alike, as both lie at the arm's full length.
    return {{f.At(f.w, -f.p), Right}, {f.At(f.w, f.p), InnerRight},
            {f.At(f.p, f.h), Bottom}, {f.At(-f.p, f.h), InnerBottom},
            {f.At(-f.w, f.p), Left},  {f.At(-f.w, -f.p), InnerLeft},
            {f.At(-f.p, -f.h), Top},  {f.At(f.p, -f.h), InnerTop}};
}

Handles CircleTargetHandles(const Frame& f) {
    const int outer = f.h + f.p;
    const int inner = f.h - f.p;
    return {{f.At(outer, 0), Right},  {f.At(inner, 0), InnerRight},
            {f.Below(outer), Bottom}, {f.Below(inner), InnerBottom},
            {f.At(-outer, 0), Left},  {f.At(-inner, 0), InnerLeft},
            {f.Below(-inner), Top},   {f.Below(-outer), InnerTop}};
}

}  // namespace

Point ArcCenter(const CTool& tool) {
    // The position is the point halfway along the arc, so the centre lies one radius back from it.
    // Start 1 and end 3 give the middle 2; widening both ends alike leaves that, and so the
    // centre, where it was.
    const double middle = (tool.m_dStartAngle + tool.m_dEndAngle) / 2;
    return tool.GetPos() - TurnedOffset(tool.m_wSizeY, 0, middle);
}

// The order within each list is part of the result, since a drag names its handle by index as well
// as by type.
std::vector<CToolHandle> HandlesOf(OutlineShape shape, const CTool& tool, double ratio) {
    using enum OutlineShape;
    const Frame f{tool, ratio};
    switch (shape) {
    case ScanArea: return ScanAreaHandles(f);
    case Rectangle: return RectangleHandles(f);
    case RectangleAndRegion: return Joined(RectangleHandles(f), RegionHandles(f));
    case TurningBand: return TurningBandHandles(f);
    case TurningCross: return TurningCrossHandles(f);
    case Ring: return Joined(OuterCircleHandles(f), InnerCircleHandles(f));
    case Arc: return ArcHandles(f);
    case Slot: return Joined(OuterSideHandles(f), InnerSideHandles(f));
    case ScanLine: return ScanLineHandles(f);
    case RectTarget: return Joined(OuterCornerHandles(f), InnerSideHandles(f));
    case CrossTarget: return CrossTargetHandles(f);
    case CircleTarget: return CircleTargetHandles(f);
    case Disc: return OuterCircleHandles(f);
    case None:
    // Both give an empty list, though ApplyDrag does act on a drag of the User shape.
    case User: break;
    }
    return {};
}

}  // namespace kep

// The sample image tool "Balloon". It measures the horizontal distance between two edges, at the
// points where they cross two slanted guide lines, one through each of its anchors.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/tools/finders/straight/line_edge_finder.h"
#include "platform/drawing/canvas.h"
#include "userext/user_tool.h"

namespace kep {
namespace {

// Measures through one shared record that outlives each call. UserToolInit sets the anchors and
// the drawing, UserToolImage sets the frame, and UserToolProcess searches near both anchors,
// shifts the placement and stores the width that UserToolResult returns. Init and Image must
// therefore come before Process. Apart from the name lookup, the tool number has no effect.
constexpr int kMarkerReach = 100;
constexpr Point kGuideReach{60, 30};
// 60 / 30 gives 2.0: a guide moves two pixels along x for each pixel along y. The cast keeps the
// fraction if the reach is changed.
constexpr double kGuideRunPerRise = static_cast<double>(kGuideReach.x) / kGuideReach.y;

constexpr int kSearchDrop = 20;
constexpr int kSearchHalfLength = 80;
constexpr int kSearchHalfWidth = 15;
constexpr double kLeftDirection = 6.0;
constexpr double kRightDirection = 5.0;
constexpr double kFarthestFromGuide = 9999.0;

constexpr int kMarkReach = 2;

struct Balloon {
    FinderSource frame;
    Point leftAnchor;
    Point rightAnchor;
    std::vector<USERTOOL_STRUCT> drawing;
    std::vector<Point> found;
    double width = 0.0;
};

// Built on first use and then shared without a lock, which relies on calls coming from one thread
// at a time.
Balloon& TheBalloon() {
    static Balloon balloon;
    return balloon;
}

USERTOOL_STRUCT LineFrom(Point start, Point reach) {
    const Point end = start + reach;
    return {.type = kUserToolLine, .x1 = start.x, .y1 = start.y, .x2 = end.x, .y2 = end.y};
}

struct GuideCrossing {
    double x = 0.0;
    double inset = 0.0;  ///< From the guide line towards the tool's middle, along x.
};

/// The edge point nearest a guide line. `inwards` is +1 on the left and -1 on the right.
std::optional<GuideCrossing> FindCrossing(Point near, double direction, Point anchor, int inwards) {
    Balloon& balloon = TheBalloon();
    CLineEdgeFinder finder{balloon.frame};
    CTool& search = finder.GetTool();
    search.SetPos(near + Point{0, kSearchDrop});
    search.SetSize(kSearchHalfLength, kSearchHalfWidth);
    search.m_dDirection = direction;
    if (!finder.FindEdges())
        return std::nullopt;

    balloon.found.clear();
    std::optional<GuideCrossing> nearest;
    for (const EdgeStruct point : search.m_pEdge) {
        balloon.found.push_back(TruncateToPixel(point));
        // Zero means that the point lies on the guide. With a left anchor at (100, 100), the point
        // (110, 98) gives 10 - 4 = 6, since the guide passes x = 104 at that height. On the right
        // the sign of the x term flips because that guide slopes the other way.
        const double inset =
            inwards * (point.x - anchor.x) + kGuideRunPerRise * (point.y - anchor.y);
        // The strict comparison keeps the first of equally near points. Points 9999 or more away
        // never count, so the result can be empty even when edges were found.
        if (std::abs(inset) < (nearest ? std::abs(nearest->inset) : kFarthestFromGuide))
            nearest = {point.x, inset};
    }
    return nearest;
}

}  // namespace

int UserToolCount() {
    return 1;
}

std::string UserToolName(int tool) {
    return tool == 0 ? "Balloon" : "";
}

void UserToolInit(int, const USERTOOL_STRUCT& placement) {
    const Point left = TruncateToPixel({placement.x, placement.y});
    const Point right = left + Point{placement.x2, 0};
    const Point up{0, -kMarkerReach};
    const Point rising{kGuideReach.x, -kGuideReach.y};

    Balloon& balloon = TheBalloon();
    balloon.leftAnchor = left;
    balloon.rightAnchor = right;
    // Frame y grows downwards, so the left guide climbs to the right and the right guide falls to
    // the right, matching the signs used in FindCrossing.
    balloon.drawing = {
        LineFrom(left, up),      LineFrom(left, -up),          LineFrom(left, rising),
        LineFrom(left, -rising), LineFrom(left, right - left), LineFrom(right, up),
        LineFrom(right, -up),    LineFrom(right, kGuideReach), LineFrom(right, -kGuideReach),
    };
}

int UserToolDrawCount(int) {
    return static_cast<int>(TheBalloon().drawing.size());
}

void UserToolDraw(int tool, int index, USERTOOL_STRUCT& element) {
    const bool exists = index >= 0 && index < UserToolDrawCount(tool);
    // A bad index yields a zeroed element, whose type 0 is not kUserToolLine.
    element = exists ? TheBalloon().drawing[index] : USERTOOL_STRUCT{};
}

void UserToolDrawDC(Canvas& canvas) {
    Canvas red = canvas;
    red.SetPen(Pen{kRed});
    for (const Point point : TheBalloon().found) {
        // Two diagonals form a cross: (10, 20) gets (8, 18)-(12, 22) and (12, 18)-(8, 22).
        for (const Point stroke : {Point{kMarkReach, kMarkReach}, Point{-kMarkReach, kMarkReach}})
            red.Line(point - stroke, point + stroke);
    }
}

int UserToolMoveCount(int) {
    return 1;
}

int UserToolMoveType(int, int) {
    return 1;
}

void UserToolMovePos(int, int, int& x, int& y) {
    x = TheBalloon().rightAnchor.x;
    y = TheBalloon().rightAnchor.y;
}

void UserToolMoveSize(int, int, int, USERTOOL_STRUCT& placement, int x, int) {
    placement.x2 = x - placement.x1;
    // Until the next successful measurement, the result reports the dragged span.
    TheBalloon().width = placement.x2;
}

void UserToolImage(const std::uint8_t* pixels, int width, int height, int bitsPerPixel) {
    // Any depth other than 24 is read as 8 bits, which also sets the row stride to one byte a
    // pixel.
    const int bits = bitsPerPixel == 24 ? 24 : 8;
    const PictureView topDown{pixels, std::ptrdiff_t{width} * (bits / 8), {width, height}, bits};
    TheBalloon().frame = FinderSource{pixels ? FrameView{Picture{topDown, 8}} : FrameView{}};
}

bool UserToolProcess(int, USERTOOL_STRUCT& placement) {
    Balloon& balloon = TheBalloon();
    const Point at{placement.x1, placement.y1};
    const auto left = FindCrossing(at, kLeftDirection, balloon.leftAnchor, +1);
    if (!left)
        return false;
    const auto right =
        FindCrossing(at + Point{placement.x2, 0}, kRightDirection, balloon.rightAnchor, -1);
    if (!right)
        return false;

    // Both ends move by their insets: x1 = 100 and x2 = 200 with insets 6 and 4 become 106 and
    // 190, so the right end goes from 300 to 296. Nothing in the placement changes unless both
    // searches succeed.
    placement.x1 = std::max(TruncateToPixel(placement.x1 + left->inset), 0);
    placement.x2 = std::max(TruncateToPixel(placement.x2 - left->inset - right->inset), 0);
    balloon.width = right->x - left->x;
    return true;
}

int UserToolProcessType(int) {
    return 0;
}

int UserToolResultCount(int) {
    return 1;
}

std::string UserToolResultName(int, int) {
    return "BWL";
}

double UserToolResult(int, int) {
    return TheBalloon().width;
}

bool UserToolResultShow(int, int) {
    return true;
}

int UserToolResultType(int) {
    return 0;
}

void UserToolClear() {}

}  // namespace kep

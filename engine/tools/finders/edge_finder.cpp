/*
 * Gives searches a steady picture to read and turns the points they find into lengths. Pins are
 * counted: the outermost fetches the frame, inner ones share it, and the last to go releases frame
 * and plane together. A search built from several reads thus sees one picture throughout.
 */
#include "engine/tools/finders/edge_finder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kep {
namespace {

// Being static, this source outlives the finders that keep a pointer to it.
const FinderSource& NoPicture() {
    static const FinderSource source;
    return source;
}

}  // namespace

CEdgeFinder::CEdgeFinder() : CEdgeFinder(NoPicture()) {}

CEdgeFinder::CEdgeFinder(const FinderSource& source) : m_source(&source) {
    Init();
}

// Pixel size, axis signs and the backup record keep their values.
void CEdgeFinder::Init() {
    m_tool.SetPos({});
    m_tool.m_wSizeX = 80;
    m_tool.m_wSizeY = 100;
    m_tool.m_dDirection = 0.0;
    m_tool.SetCenter({});
    m_tool.m_wFixThreshold = 10;
    m_tool.m_wRelThreshold = 40;
    m_ratio = 1.0;
}

void CEdgeFinder::SetFixThreshold(int threshold) {
    m_tool.m_wFixThreshold = static_cast<std::uint16_t>(threshold);
}

int CEdgeFinder::GetCrossContrast(Point at, int reach, double angle) {
    const FramePin pin{*this};
    return CrossContrast(at, WholePixelsAlong(angle, reach));
}

// With a reach of 5 at column 3 the offset is cut to 3, so columns 6 and 0 are compared. The
// limits are made for a reach that points right and up.
int CEdgeFinder::CrossContrast(Point at, Point reach) const {
    // Near the top and left borders the pair closes up.
    const Point offset{std::min(reach.x, at.x), std::max(reach.y, -at.y)};
    return Grey(at + offset) - Grey(at - offset);
}

EdgeStruct CEdgeFinder::Along(double angle, double length) const {
    return Along({std::cos(angle), std::sin(angle)}, length);
}

// Rows count downwards, hence the minus. Ten pixel widths straight up at a ratio of 1.25 are 8
// rows.
EdgeStruct CEdgeFinder::Along(EdgeStruct heading, double length) const {
    return {length * heading.x, -length * heading.y / m_ratio};
}

Point CEdgeFinder::WholePixelsAlong(double angle, int length) {
    return TruncateToPixel({length * std::cos(angle), -length * std::sin(angle)});
}

// The points are overwritten, so a second call would scale them again.
void CEdgeFinder::ScaleEdgePoints() {
    ScaleToLengths(m_tool.m_pEdge);
    ScaleToLengths(m_tool.m_corners);
}

void CEdgeFinder::ScaleToLengths(std::span<EdgeStruct> points) const {
    const Point center = m_source->GetImageCenter();
    for (EdgeStruct& point : points) {
        point = {(point.x - center.x) * m_pixelSize.x * m_axisSign.x,
                 (point.y - center.y) * m_pixelSize.y * -m_axisSign.y};
    }
}

// The centre is set after `Clear`, and the false result lets a search return this call directly.
bool CEdgeFinder::FoundNothing() {
    m_tool.Clear();
    m_tool.SetCenter(ToEdge(m_tool.GetPos()));
    return false;
}

CEdgeFinder::FramePin::FramePin(CEdgeFinder& finder) : m_finder(finder) {
    if (finder.m_pins == 0) {
        finder.m_frame = finder.m_source->PinFrame();
        // Scan lines end with the frame: what lies beyond reads as black and would be an edge.
        const Size frame = finder.m_frame.GetSize();
        finder.m_imageSize = frame.IsEmpty() ? finder.m_source->GetImageSize() : frame;
    }
    ++finder.m_pins;
}

CEdgeFinder::FramePin::FramePin(CEdgeFinder& finder, const Rect& reads) : FramePin(finder) {
    // A count of 1 means this pin is the outermost; an inner pin's `reads` is ignored.
    if (finder.m_pins == 1)
        finder.m_plane = finder.m_source->PlaneFor(finder.m_frame, reads);
}

CEdgeFinder::FramePin::~FramePin() {
    if (--m_finder.m_pins == 0) {
        m_finder.m_frame = {};
        m_finder.m_plane.reset();
    }
}

}  // namespace kep

// Calibrating the distortion map from the crossings of a grid of lines in one picture. The
// crossings that are found become the targets of a regular grid about the middle one.
#include <cmath>
#include <vector>

#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/devices/video_map.h"
#include "engine/engine.h"
#include "engine/geometry/line.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {
namespace {

// A spacing or pixel size below this counts as not set. FindMapGridInView refuses it, because it
// divides by the pixel sizes.
constexpr double kNoSize = 1e-10;
constexpr double kAlongX = 0.0;
constexpr double kAlongY = 2.0;

/// The edge points that the active tool finds there, with each polarity in turn.
void CollectEdges(CEngine& engine, Point at, std::size_t room, std::vector<CDPoint>& rising,
                  std::vector<CDPoint>& falling) {
    // Points already in the lists stay there. ProcessGridNode calls this for two positions on
    // opposite sides of a crossing, and `room` limits the total of each list over both calls.
    engine.MoveTool(at);
    for (const Polarity polarity : {Polarity::Rising, Polarity::Falling}) {
        engine.SetToolPolarity(polarity);
        if (!engine.ProcessTool() || !engine.GetTool())
            continue;
        std::vector<CDPoint>& list = polarity == Polarity::Rising ? rising : falling;
        for (const EdgeStruct& edge : engine.GetTool()->m_pEdge)
            if (list.size() < room)
                list.emplace_back(edge.x, edge.y, 0.0);
    }
}

}  // namespace

// Finds one crossing near (x, y), in pixels, as the mean of four corners. Both lines have a rising
// and a falling edge, so four edge lines are fitted and intersected. With edges at 95 and 105 in
// both directions, the corners average to (100, 100), the middle of the crossing. When a fit or an
// intersection fails, the result is false and outX and outY stay untouched.
bool CVMap::ProcessGridNode(int x, int y, int pitchX, int pitchY, int lineWidth, double& outX,
                            double& outY) {
    CEngine& engine = *m_engine;
    const int across = lineWidth + pitchX / 2;
    const int depth = pitchY / 6;
    const std::size_t room = static_cast<std::size_t>(std::max(5 * depth, 0));
    engine.SizeTool(ToolSize{across / 2, depth});
    // Keeps the tool's position clear of the line that crosses. With lineWidth 10 and pitchY 60,
    // depth is 10 and the tool goes 20 pixels to either side of the expected crossing.
    const int apart = lineWidth / 2 + depth + 5;

    std::array<CDLine, 4> lines;
    // `fits` is the first of two slots: 0 and 1 take the rising and falling edges of one
    // direction, 2 and 3 those of the other. The intersections below rely on this split, since the
    // two edges of one line are nearly parallel.
    for (const auto& [direction, first, second, fits] :
         {std::tuple{kAlongX, Point{x, y + apart}, Point{x, y - apart}, 0},
          std::tuple{kAlongY, Point{x + apart, y}, Point{x - apart, y}, 2}}) {
        engine.RotateTool(direction);
        std::vector<CDPoint> rising;
        std::vector<CDPoint> falling;
        CollectEdges(engine, first, room, rising, falling);
        CollectEdges(engine, second, room, rising, falling);
        if (!lines[static_cast<std::size_t>(fits)].Fit(rising, ProjectionPlane::XY) ||
            !lines[static_cast<std::size_t>(fits) + 1].Fit(falling, ProjectionPlane::XY))
            return false;
    }
    CDPoint sum;
    for (std::size_t along = 0; along < 2; ++along) {
        for (std::size_t across = 2; across < 4; ++across) {
            CDPoint crossing;
            if (!crossing.Intersect(lines[along], lines[across]))
                return false;
            sum = sum + crossing;
        }
    }
    outX = sum.x / 4;
    outY = sum.y / 4;
    return true;
}

bool CVMap::FindMapGridInView() {
    CEngine& engine = *m_engine;
    const CTool* active = engine.GetTool();
    if (!active)
        return false;
    const int centreX = m_camera->GetCenterX();
    const int centreY = m_camera->GetImageHeight() / 2;
    // Centre plus shift is the active tool's position, so the middle node is searched where that
    // tool stands. The shifts are taken before EditTool and the search change the tool.
    const int shiftX = active->m_wX - centreX;
    const int shiftY = active->m_wY - centreY;
    const double pixelX = engine.GetControl().pixelX;
    const double pixelY = engine.GetControl().pixelY;
    if (m_spaceX < kNoSize || m_spaceY < kNoSize || pixelX < kNoSize || pixelY < kNoSize)
        return false;

    // Counts the lines on one side of the middle, without an outermost one that lies less than
    // half a pitch from the picture's edge. For centre 320 and pitch 100, 3 lines leave 20 pixels,
    // under 50, so the count is 2. For pitch 90 they leave 50, over 45, and all 3 stay.
    const auto half = [](int centre, int pitch) {
        int count = centre / pitch;
        if (centre - count * pitch < pitch / 2)
            --count;
        return count;
    };
    const int pitchX = static_cast<int>(m_spaceX / pixelX);
    const int pitchY = static_cast<int>(m_spaceY / pixelY);
    // A spacing smaller than one pixel truncates to 0, and `half` divides by the pitch.
    if (pitchX < 1 || pitchY < 1)
        return false;
    const int hx = half(centreX, pitchX);
    const int hy = half(centreY, pitchY);
    // The pitch measured at the end reads the neighbours on all four sides of the middle node, so
    // each side needs at least one.
    if (hx < 1 || hy < 1)
        return false;
    const int columns = 2 * hx + 1;
    const int rows = 2 * hy + 1;
    CreateMap(columns, rows);
    // The map's dotDiameter serves as the line width here.
    const int lineWidth = static_cast<int>(Active().dotDiameter / pixelX);

    engine.EditTool(ToolType::Edge);
    int y = centreY - hy * pitchY + shiftY;
    for (int row = 0; row < rows; ++row, y += pitchY) {
        int x = centreX - hx * pitchX + shiftX;
        for (int column = 0; column < columns; ++column, x += pitchX) {
            double foundX = 0;
            double foundY = 0;
            if (!ProcessGridNode(x, y, pitchX, pitchY, lineWidth, foundX, foundY))
                continue;
            CVNod& node = *GetNode(column, row);
            node.gridX = x;
            node.gridY = y;
            node.targetX = foundX;
            node.targetY = foundY;
        }
    }

    const CVNod middle = *GetNode(hx, hy);
    const CVNod& right = *GetNode(columns - 1, hy);
    // The tilt of the middle row, from the middle node to the rightmost. The loop below turns the
    // targets back by it about the middle: an offset of (4, 3) has cosine 0.8 and sine 0.6 and
    // becomes (5, 0).
    const double turn = std::atan2(right.targetY - middle.targetY, right.targetX - middle.targetX);
    for (CVLine& line : Active().rows) {
        for (CVNod& node : line) {
            const double dx = node.targetX - middle.targetX;
            const double dy = node.targetY - middle.targetY;
            node.targetX = middle.targetX + dx * std::cos(turn) + dy * std::sin(turn);
            node.targetY = middle.targetY - dx * std::sin(turn) + dy * std::cos(turn);
        }
    }
    const auto target = [&](int column, int row) { return *GetNode(column, row); };
    // Must follow the rotation, as it measures gaps along the axes. Horizontal gaps of 64.2 and
    // 63.8 and vertical ones of 64.4 and 64.0 average to 64.0 and 64.2, giving one pitch of 64.1
    // for both axes.
    const double pitch = ((std::abs(target(hx - 1, hy).targetX - middle.targetX) +
                           std::abs(target(hx + 1, hy).targetX - middle.targetX)) /
                              2 +
                          (std::abs(target(hx, hy - 1).targetY - middle.targetY) +
                           std::abs(target(hx, hy + 1).targetY - middle.targetY)) /
                              2) /
                         2;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            CVNod& node = *GetNode(column, row);
            // Replaces the predicted position with the regular one. Column hx falls exactly on the
            // middle target, so the middle node has no correction. With hx 3, pitch 64 and the
            // middle at 320, the columns run from 128 to 512.
            node.gridX = middle.targetX - hx * pitch + column * pitch;
            node.gridY = middle.targetY - hy * pitch + row * pitch;
        }
    }
    engine.ShowTool();
    return true;
}

}  // namespace kep

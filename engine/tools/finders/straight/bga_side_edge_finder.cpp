#include "engine/tools/finders/straight/bga_side_edge_finder.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kep {
namespace {

/// How far the search for a ball's width looks beyond the ends of its bright stretch.
constexpr int kSideMargin = 15;
/// How far to either side of a ball's middle its height and its width are measured, in pixels.
constexpr int kMiddleLines = 2;
/// The height of a ball whose top or foot is not found, in pixels.
constexpr double kUnknownHeight = -1.0;

}  // namespace

bool CBGASideEdgeFinder::Find() {
    const FramePin pin{*this};
    const ScanArea row = ToolArea();
    const Rect region = Rect::Around(row.center, row.halfLength, row.halfWidth);
    if (region.Height() == 0)
        return false;
    SampleColumnMeans(region);

    std::vector<EdgeStruct> ends;
    std::vector<EdgeStruct> sizes;
    BackupTool();
    for (const BrightBand ball : FindBands(1)) {
        const int left = region.left + ball.start;
        const int right = region.left + ball.end;
        ends.push_back(ToEdge({left, row.center.y}));
        ends.push_back(ToEdge({right, row.center.y}));
        sizes.push_back(MeasureBall(left, right, row));
    }
    const EdgeStruct lastCenter = m_tool.GetCenter();
    RestoreTool();

    m_tool.SetCenter(lastCenter);
    m_tool.m_pEdge = std::move(ends);
    m_tool.m_pPoint = std::move(sizes);
    return true;
}

void CBGASideEdgeFinder::SampleColumnMeans(const Rect& region) {
    const std::span<int> columns = m_profile.Resize(region.Width());
    std::ranges::fill(columns, 0);
    const Rect visible = region.Intersected(Rect::Of(ImageSize()));
    for (int y = visible.top; y < visible.bottom; ++y) {
        for (int x = visible.left; x < visible.right; ++x)
            columns[x - region.left] += Grey({x, y});
    }
    for (int& column : columns)
        column /= region.Height();
}

EdgeStruct CBGASideEdgeFinder::MeasureBall(int left, int right, const ScanArea& row) {
    const int length = right - left;
    const int reach = length / 2 + kSideMargin;
    // A stretch closes no sooner than its least length after it opens, so its middle lies off a
    // smaller ball's: the ball's sides along the row tell where its middle is.
    Point middle{(left + right) / 2, row.center.y};
    if (MeasureAcross({middle, kMiddleLines, reach}, 0.0))
        middle.x = TruncateToPixel(m_tool.GetCenter().x);
    // A ball is round: its lines away from its middle are shorter than it is high or wide, so
    // each is measured on the few lines about its middle.
    const std::optional<double> height =
        MeasureAcross({middle, kMiddleLines, row.halfWidth}, kQuarterTurn);
    // The width is taken about the middle of the height found; without one, along the row's
    // middle lines, where the stretch was seen.
    const Point center = height ? TruncateToPixel(m_tool.GetCenter()) : middle;
    const std::optional<double> width = MeasureAcross({center, kMiddleLines, reach}, 0.0);
    return {width.value_or(length), height.value_or(kUnknownHeight)};
}

std::optional<double> CBGASideEdgeFinder::MeasureAcross(const ScanArea& area, double direction) {
    m_tool.SetPos(area.center);
    m_tool.SetSize(area.halfLength, area.halfWidth);
    m_tool.m_dDirection = direction;
    FindEdges();
    return CalcAverageWidth();
}

}  // namespace kep

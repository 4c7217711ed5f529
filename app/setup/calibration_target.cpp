/*
 * Locates a target by its grey-level steps along the middle row and the middle column of a snapped
 * picture, then measures it with the engine's edge tool placed on its four sides in turn. Find
 * runs both stages: Locate leaves the centre and the half sizes in the members, and the measuring
 * methods place their tools around that centre, so a search has to come before them. The four
 * sides share the engine's active tool, which is why each result is copied out before the next
 * side is run. A guard object puts the former tool back whichever way the search ends.
 */
#include "app/setup/calibration_target.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/ui/language/phrase.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "engine/geometry/circle.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_results.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// No edge is looked for this close to the border, and the target must keep clear of it.
constexpr int kMargin = 50;
// In pixels, the least half width and half height that Locate accepts.
constexpr int kSmallestHalf = 10;
// Find rounds the tool offsets down to a multiple of this.
constexpr int kToolGrain = 4;
constexpr int kToolHalfWidth = 15;
/// Eighths of a turn: the tools look inwards from the left, the right, above and below.
constexpr double kFromLeft = 0, kFromRight = 4, kFromAbove = 6, kFromBelow = 2;

using Profile = std::vector<int>;

/// The strength of a step at `i`, from the two pixels on either side.
int StepAt(const Profile& grey, int i) {
    // Positive from dark to light and negative from light to dark, so callers compare the absolute
    // value. With 20, 20 before `i` and 200, 200 after it the result is 400 - 40 = 360; the pixel
    // at `i` itself does not count. `i` must keep two pixels clear of both ends, which kMargin
    // ensures for the callers here.
    return grey[i + 1] + grey[i + 2] - grey[i - 2] - grey[i - 1];
}

// Half the strongest step between the margins, so the limit follows the contrast of the picture: a
// strongest step of 360 gives 180. An even profile gives 0, and since OuterSteps asks for more
// than the threshold, it finds nothing there either.
int Threshold(const Profile& grey) {
    int strongest = 0;
    for (int i = kMargin; i < static_cast<int>(grey.size()) - kMargin; ++i)
        strongest = std::max(strongest, std::abs(StepAt(grey, i)));
    return strongest / 2;
}

/// The first step above the threshold on the way in from each end; only the first counts.
std::optional<std::pair<int, int>> OuterSteps(const Profile& grey, int threshold) {
    // The two scans stop short of the middle from either side, so low < middle < high holds for
    // every pair returned. Marks inside the target are not reached once its outer edge has
    // exceeded the threshold.
    const int length = static_cast<int>(grey.size());
    const int middle = length / 2;
    if (middle <= kMargin)
        return std::nullopt;
    std::optional<int> low, high;
    for (int i = kMargin; i < middle && !low; ++i)
        if (std::abs(StepAt(grey, i)) > threshold)
            low = i;
    for (int j = length - kMargin; j > middle && !high; --j)
        if (std::abs(StepAt(grey, j)) > threshold)
            high = j;
    if (!low || !high)
        return std::nullopt;
    return std::pair{*low, *high};
}

/// The low byte of each pixel, which is the grey level.
Profile Row(const CVision& camera, int y) {
    Profile grey(camera.GetImageWidth());
    for (int x = 0; x < static_cast<int>(grey.size()); ++x)
        grey[x] = camera.GetPixel(x, y) & 0xFF;
    return grey;
}

Profile Column(const CVision& camera, int x) {
    Profile grey(camera.GetImageHeight());
    for (int y = 0; y < static_cast<int>(grey.size()); ++y)
        grey[y] = camera.GetPixel(x, y) & 0xFF;
    return grey;
}

/// Runs the active tool there and keeps what it found, in image pixels.
std::optional<CTool> RunToolAt(CEngine& engine, Point center, int length, double direction) {
    // The order matters: the tool is processed where it was just placed. The result is a copy
    // because the next call moves and runs the same active tool, which would otherwise overwrite
    // the side measured before.
    if (!engine.PlaceTool({center, {kToolHalfWidth, length}, direction}) || !engine.ProcessTool())
        return std::nullopt;
    return *engine.GetTool();
}

std::vector<CDPoint> PointsOf(const CTool& first, const CTool& second) {
    // Opposite sides are pooled because a fit through both arcs spans the whole circle, while one
    // short arc would leave the radius poorly determined.
    std::vector<CDPoint> points;
    for (const CTool* tool : {&first, &second})
        for (const EdgeStruct edge : tool->m_pEdge)
            points.emplace_back(edge.x, edge.y, 0.0);
    return points;
}

/// The diameter of the circle through both tools' points; 0 when there is none.
double Diameter(const CTool& first, const CTool& second) {
    CDCircle circle;
    return circle.Fit(PointsOf(first, second)) ? 2 * circle.radius : 0.0;
}

/// The mean distance of one side's points from the line fitted to the other side.
double Separation(const CTool& side, const CTool& opposite) {
    // The line is a*x + b*y + c = 0, and dividing by the length of (a, b) turns the value at a
    // point into pixels. For the line x = 300, that is a = 1, b = 0, c = -300, points at x = 100
    // and x = 102 lie 200 and 198 away, and the result is 199. Without points or with a degenerate
    // line it is 0, which MeasureRectTarget takes as a failure.
    const auto [a, b, c] = LineToolResult{opposite}.Line();
    const double norm = std::hypot(a, b);
    if (side.m_pEdge.empty() || norm <= 1e-30)
        return 0.0;
    double sum = 0;
    for (const EdgeStruct edge : side.m_pEdge)
        sum += std::abs(a * edge.x + b * edge.y + c) / norm;
    return sum / static_cast<double>(side.m_pEdge.size());
}

void Tell(TextId text) {
    ShowMessage(Tr(text), Buttons::Ok, Severity::Warning);
}

/// Whatever the search did to the tools and the camera is undone on every way out.
class SearchScope {
public:
    // The type and the interval are read in the initialisers, before the body switches to the edge
    // tool.
    explicit SearchScope(CEngine& engine)
        : m_engine{engine}, m_type{engine.GetToolID()}, m_interval{engine.GetToolInterval()} {
        m_engine.EditTool(ToolType::Edge);
    }
    // Undoes the changes in reverse: the interval goes back while the edge tool is still active,
    // then the former tool type returns. The wait cursor is a member, so it lasts until this body
    // has finished.
    ~SearchScope() {
        CVision& camera = *m_engine.Vision();
        camera.Grab();
        camera.ClearGraph(false);
        m_engine.SetToolInterval(m_interval);
        m_engine.EditTool(m_type);
        m_engine.ShowTool();
    }
    // A copy would restore the tool a second time.
    SearchScope(const SearchScope&) = delete;
    SearchScope& operator=(const SearchScope&) = delete;

private:
    CEngine& m_engine;
    ToolType m_type;
    int m_interval;
    WaitCursor m_waiting;
};

}  // namespace

bool CalibrationTarget::FindCircleTarget(TargetSize& size) {
    return Find(Shape::Circle, size);
}

bool CalibrationTarget::FindRectTarget(TargetSize& size) {
    return Find(Shape::Rectangle, size);
}

bool CalibrationTarget::Find(Shape shape, TargetSize& size) {
    // Lives to the end of the method, so the failure messages below appear before the former tool
    // is back.
    const SearchScope scope{m_engine};
    m_engine.Vision()->Snap();
    if (!Locate(shape)) {
        Tell(TextId::FailToFindTheTarget);
        return false;
    }
    // Rounded down to a multiple of 4: a half width of 103 places the tools 100 pixels from the
    // centre. The measured size does not suffer, as it comes from the edges found and not from
    // where the tools stand.
    const int a = kToolGrain * (m_halfX / kToolGrain);
    const int b = kToolGrain * (m_halfY / kToolGrain);
    m_toolDepth = kToolHalfWidth;
    m_engine.SetToolPolarity(Polarity::Any);
    m_engine.SetToolEdgeType(0);
    m_engine.SetToolInterval(1);
    const bool measured =
        shape == Shape::Circle ? MeasureCircleTarget(a, b, size) : MeasureRectTarget(a, b, size);
    if (!measured) {
        Tell(TextId::CalibrationFails);
        return false;
    }
    return true;
}

bool CalibrationTarget::Locate(Shape shape) {
    const CVision& camera = *m_engine.Vision();
    const int width = camera.GetImageWidth();
    const int height = camera.GetImageHeight();
    if (width / 2 <= kMargin || height / 2 <= kMargin)
        return false;

    // The threshold comes from the row alone and serves the column too, so both directions are
    // judged by the same contrast.
    const Profile row = Row(camera, height / 2);
    const int threshold = Threshold(row);
    const auto across = OuterSteps(row, threshold);
    // Down the middle column, even when the target lies off centre.
    const auto down = OuterSteps(Column(camera, width / 2), threshold);
    if (!across || !down)
        return false;
    const auto [left, right] = *across;
    const auto [top, bottom] = *down;

    if (shape == Shape::Circle) {
        // Off centre, the middle row and column cut chords shorter than the diameter, so halving
        // them would be wrong. A circle of radius 100 around (300, 240) in a 640 by 480 picture is
        // cut at x = 200 and 400, but at about y = 142 and 338 on column 320; the fit through all
        // four points still gives the true centre and radius.
        const CDPoint edges[] = {{double(left), double(height / 2), 0.0},
                                 {double(right), double(height / 2), 0.0},
                                 {double(width / 2), double(top), 0.0},
                                 {double(width / 2), double(bottom), 0.0}};
        CDCircle circle;
        if (!circle.Fit(edges))
            return false;
        m_centerX = static_cast<int>(circle.centre.x);
        m_centerY = static_cast<int>(circle.centre.y);
        m_halfX = m_halfY = static_cast<int>(circle.radius);
    } else {
        m_centerX = (left + right) / 2;
        m_halfX = (right - left) / 2;
        m_centerY = (top + bottom) / 2;
        m_halfY = (bottom - top) / 2;
    }
    // The whole target must lie within the margins. In a picture 640 wide, a centre at 300 with a
    // half of 100 passes, as 250 >= 100 and 400 <= 590. The members are already set here, so they
    // count only when this returns true.
    return m_halfX >= kSmallestHalf && m_halfY >= kSmallestHalf && m_centerX - kMargin >= m_halfX &&
           m_centerX + m_halfX <= width - kMargin && m_centerY - kMargin >= m_halfY &&
           m_centerY + m_halfY <= height - kMargin;
}

bool CalibrationTarget::MeasureCircleTarget(int a, int b, TargetSize& size) {
    // The left and right tools stretch along the height, so their length follows `b`, and that of
    // the upper and lower ones follows `a`. With b = 100 it is 75 - 15 = 60.
    const int across = static_cast<int>(0.75 * b) - kToolHalfWidth;
    const auto left = RunToolAt(m_engine, {m_centerX - a, m_centerY}, across, kFromLeft);
    // Runs only when the left side succeeded, so testing `right` covers both.
    const auto right =
        left ? RunToolAt(m_engine, {m_centerX + a, m_centerY}, across, kFromRight) : std::nullopt;
    if (!right)
        return false;
    const int along = static_cast<int>(0.75 * a) - kToolHalfWidth;
    const auto top = RunToolAt(m_engine, {m_centerX, m_centerY - b}, along, kFromAbove);
    const auto bottom =
        top ? RunToolAt(m_engine, {m_centerX, m_centerY + b}, along, kFromBelow) : std::nullopt;
    if (!bottom)
        return false;
    // The two diameters stay separate because a pixel may differ in width and height.
    size = {Diameter(*left, *right), Diameter(*top, *bottom)};
    // A size of 0 would give an infinite pixel size.
    return size.x > 0 && size.y > 0;
}

bool CalibrationTarget::MeasureRectTarget(int a, int b, TargetSize& size) {
    const auto sideAt = [this](Point center, int length, double direction) {
        auto tool = RunToolAt(m_engine, center, length, direction);
        // The fit changes the engine's tool, not the copy, so the tool is copied again to bring
        // the line along.
        if (tool && m_engine.FitToolLine(false))
            tool = *m_engine.GetTool();
        return tool;
    };
    // Straight sides allow a longer tool than the round target: b = 100 gives 86 - 15 = 71.
    const int across = static_cast<int>(0.86 * b) - kToolHalfWidth;
    const auto left = sideAt({m_centerX - a, m_centerY}, across, kFromLeft);
    const auto right = left ? sideAt({m_centerX + a, m_centerY}, across, kFromRight) : std::nullopt;
    if (!right)
        return false;
    const int along = static_cast<int>(0.86 * a) - kToolHalfWidth;
    const auto top = sideAt({m_centerX, m_centerY - b}, along, kFromAbove);
    const auto bottom = top ? sideAt({m_centerX, m_centerY + b}, along, kFromBelow) : std::nullopt;
    if (!bottom)
        return false;
    // The points of the first side are measured against the line of the second.
    size = {Separation(*left, *right), Separation(*top, *bottom)};
    return size.x > 0 && size.y > 0;
}

}  // namespace kep

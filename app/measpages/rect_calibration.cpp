#include "app/measpages/rect_calibration.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/measpages/result_rows.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "app/ui/language/save_failure.h"
#include "devbase/vision/vision.h"
#include "devbase/zoom/lens.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/geometry/circle.h"
#include "engine/geometry/line.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_results.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/ui/desktop.h"

namespace kep {

namespace {

/// The searches keep this far from the picture's border, and so must the target.
constexpr int kBorder = 50;
constexpr int kLeastHalfSize = 10;
/// Half the length of each measuring tool along its scan.
constexpr int kToolWidth = 15;
/// Tool directions, in eighths of a turn.
constexpr double kRight = 0, kUp = 2, kLeft = 4, kDown = 6;
/// An ellipse tool turned by more than this, in radians, has its axes the other way round.
constexpr double kQuarterTurnHalf = 0.78539815;
constexpr int kMostLensWithOffset = 10;
/// What may be typed as a size or a pixel size, in display units.
constexpr double kLeastTyped = 1e-12;
constexpr double kMostTyped = 1e9;

/// The first place from `from` towards `to` (not reached) where the gradient exceeds `threshold`.
std::optional<int> FirstEdge(const std::vector<int>& gradient, int from, int to, int threshold) {
    const int step = from < to ? 1 : -1;
    for (int i = from; i != to; i += step) {
        if (std::abs(gradient[i]) > threshold)
            return i;
    }
    return std::nullopt;
}

/// Grey levels two pixels on, less two pixels back.
std::vector<int> Gradient(const std::vector<int>& grey) {
    std::vector<int> gradient(grey.size(), 0);
    for (std::size_t i = 2; i + 2 < grey.size(); ++i)
        gradient[i] = grey[i + 1] + grey[i + 2] - grey[i - 1] - grey[i - 2];
    return gradient;
}

/// What the edge tool found where it was put; empty when it failed. With `line`, the line fitted
/// through its points too.
struct ToolRun {
    std::vector<EdgeStruct> edges;
    CDLine line;
};

std::optional<ToolRun> RunEdgeTool(CEngine& engine, Point at, int across, double direction,
                                   bool fitLine) {
    engine.PlaceTool({.center = at, .size = {kToolWidth, across}, .direction = direction});
    if (!engine.ProcessTool())
        return std::nullopt;
    const CTool* tool = engine.GetTool();
    if (!tool || tool->m_pEdge.empty())
        return std::nullopt;
    ToolRun run{.edges = tool->m_pEdge};
    if (fitLine) {
        if (!engine.FitToolLine(false))
            return std::nullopt;
        const EdgeLine line = LineToolResult{*engine.GetTool()}.Line();
        run.line = {line.a, line.b, line.c};
    }
    return run;
}

/// Twice the radius of the circle through the edges of both tools.
std::optional<double> DiameterThrough(const ToolRun& first, const ToolRun& second) {
    std::vector<CDPoint> points;
    for (const ToolRun* run : {&first, &second}) {
        for (const EdgeStruct& edge : run->edges)
            points.emplace_back(edge.x, edge.y, 0.0);
    }
    CDCircle circle;
    if (!circle.Fit(points))
        return std::nullopt;
    return 2 * circle.radius;
}

/// The mean distance of the first tool's edges from the line through the second's.
double MeanDistance(const ToolRun& from, const ToolRun& to) {
    const double norm = std::hypot(to.line.a, to.line.b);
    if (norm <= 1e-30 || from.edges.empty())
        return 0;
    double sum = 0;
    for (const EdgeStruct& edge : from.edges)
        sum += std::abs(to.line.a * edge.x + to.line.b * edge.y + to.line.c) / norm;
    return sum / static_cast<double>(from.edges.size());
}

/// Both finders snap a picture and work with the edge tool; every way out gives the live
/// picture, the operator's tool and the cursor back.
class TargetSearch {
public:
    explicit TargetSearch(CEngine& engine)
        : m_engine{engine}, m_tool{engine.GetToolID()}, m_interval{engine.GetToolInterval()} {
        m_engine.EditTool(ToolType::Edge);
        m_engine.ToolCamera().Snap();
    }
    ~TargetSearch() {
        CVision& camera = m_engine.ToolCamera();
        camera.Grab();
        camera.ClearGraph(false);
        m_engine.SetToolInterval(m_interval);
        m_engine.EditTool(m_tool);
        m_engine.ShowTool();
    }
    TargetSearch(const TargetSearch&) = delete;
    TargetSearch& operator=(const TargetSearch&) = delete;

    /// The tools measure with single scan lines, either polarity, the first edge.
    void PrepareTools() {
        m_engine.SetToolPolarity(Polarity::Any);
        m_engine.SetToolEdgeType(0);
        m_engine.SetToolInterval(1);
    }

private:
    WaitCursor m_cursor;
    CEngine& m_engine;
    ToolType m_tool;
    int m_interval;
};

bool FitsInPicture(const TargetBox& box, const CVision& camera) {
    return box.halfX >= kLeastHalfSize && box.halfY >= kLeastHalfSize &&
           box.centerX - box.halfX >= kBorder &&
           box.centerX + box.halfX <= camera.GetImageWidth() - kBorder &&
           box.centerY - box.halfY >= kBorder &&
           box.centerY + box.halfY <= camera.GetImageHeight() - kBorder;
}

std::nullopt_t Fail(TextId text) {
    ShowMessage(Tr(text), Buttons::Ok, Severity::Warning);
    return std::nullopt;
}

/// Of a target measured by a pair of tools on either side of the centre, `a` across X and `b`
/// across Y; a circle is fitted through each pair, a rectangle's sides are measured apart.
std::optional<TargetSize> MeasureByTools(CEngine& engine, const TargetBox& box, bool round) {
    const int a = 4 * box.halfX;
    const int b = 4 * box.halfY;
    const double reach = round ? 0.75 : 0.86;
    const int acrossX = static_cast<int>(b * reach) - kToolWidth;
    const int acrossY = static_cast<int>(a * reach) - kToolWidth;
    const auto left = RunEdgeTool(engine, {box.centerX - a, box.centerY}, acrossX, kRight, !round);
    const auto right = RunEdgeTool(engine, {box.centerX + a, box.centerY}, acrossX, kLeft, !round);
    const auto top = RunEdgeTool(engine, {box.centerX, box.centerY - b}, acrossY, kDown, !round);
    const auto bottom = RunEdgeTool(engine, {box.centerX, box.centerY + b}, acrossY, kUp, !round);
    if (!left || !right || !top || !bottom)
        return std::nullopt;
    if (!round)
        return TargetSize{MeanDistance(*left, *right), MeanDistance(*top, *bottom)};
    const auto x = DiameterThrough(*left, *right);
    const auto y = DiameterThrough(*top, *bottom);
    if (!x || !y)
        return std::nullopt;
    return TargetSize{*x, *y};
}

}  // namespace

std::optional<TargetBox> FindTargetEdges(const CVision& camera) {
    const FrameView frame = camera.PinFrame();
    const int width = frame.Width();
    const int height = frame.Height();
    // Both searches start inside the border and end at the middle.
    if (width <= 2 * kBorder || height <= 2 * kBorder)
        return std::nullopt;
    std::vector<int> row(width), column(height);
    for (int x = 0; x < width; ++x)
        row[x] = frame.At(x, height / 2);
    for (int y = 0; y < height; ++y)
        column[y] = frame.At(width / 2, y);
    const std::vector<int> across = Gradient(row);
    const std::vector<int> down = Gradient(column);

    int steepest = 0;
    for (int i = kBorder; i <= width - kBorder - 1; ++i)
        steepest = std::max(steepest, std::abs(across[i]));
    const int threshold = steepest / 2;

    const auto left = FirstEdge(across, kBorder, width / 2, threshold);
    const auto right = FirstEdge(across, width - kBorder, width / 2, threshold);
    const auto top = FirstEdge(down, kBorder, height / 2, threshold);
    const auto bottom = FirstEdge(down, height - kBorder, height / 2, threshold);
    if (!left || !right || !top || !bottom)
        return std::nullopt;
    return TargetBox{.centerX = (*left + *right) / 2,
                     .centerY = (*top + *bottom) / 2,
                     .halfX = (*right - *left) / 2,
                     .halfY = (*bottom - *top) / 2};
}

bool PixelRatioExceedsLimit(const OpticsSettings& optics, double pixelX, double pixelY) {
    const double percent = std::abs(pixelX - pixelY) * 200 / (pixelX + pixelY);
    return optics.calRatioWarning && percent > optics.calRatio;
}

std::optional<TargetSize> MeasureTargetByTool(CEngine& engine) {
    if (!engine.ProcessTool() || !engine.GetTool())
        return std::nullopt;
    const CTool& tool = *engine.GetTool();
    if (engine.GetToolID() != ToolType::Ellipse)
        return TargetSize{2 * CircleToolResult{tool}.FitRadius(),
                          2 * CircleToolResult{tool}.FitRadius()};
    const EllipseToolResult ellipse{tool};
    const bool turned = std::abs(ellipse.Angle()) > kQuarterTurnHalf;
    const double first = turned ? ellipse.Minor() : ellipse.Major();
    const double second = turned ? ellipse.Major() : ellipse.Minor();
    // Both axes are lengths; the X pixel size turns them back into pixels.
    const double pixel = engine.GetControl().pixelX;
    return TargetSize{first / pixel, second / pixel};
}

CCalibrateRectPage::CCalibrateRectPage(CEngine& engine, CZoom& zoom, LensOffsetCalibration& lens)
    : FormPage{EngineText::Calibration}, m_engine{engine}, m_zoom{zoom}, m_lens{lens} {
    m_oldPixelX = m_newPixelX = engine.GetControl().pixelX;
    m_oldPixelY = m_newPixelY = engine.GetControl().pixelY;
    m_enableOffset = engine.GetControl().zoomOffset;
    m_calculateOffset = lens.calculate;
}

std::optional<TargetSize> CCalibrateRectPage::FindCircleTarget() {
    TargetSearch search{m_engine};
    const CVision& camera = m_engine.ToolCamera();
    const auto edges = FindTargetEdges(camera);
    if (!edges)
        return Fail(TextId::FailToFindTheTarget);
    const std::vector<CDPoint> points{
        {double(edges->centerX - edges->halfX), double(camera.GetImageHeight() / 2), 0},
        {double(edges->centerX + edges->halfX), double(camera.GetImageHeight() / 2), 0},
        {double(camera.GetImageWidth() / 2), double(edges->centerY - edges->halfY), 0},
        {double(camera.GetImageWidth() / 2), double(edges->centerY + edges->halfY), 0}};
    CDCircle circle;
    if (!circle.Fit(points))
        return Fail(TextId::FailToFindTheTarget);
    const int radius = static_cast<int>(circle.radius);
    m_box = {static_cast<int>(circle.centre.x), static_cast<int>(circle.centre.y), radius, radius};
    if (!FitsInPicture(m_box, camera))
        return Fail(TextId::FailToFindTheTarget);
    m_box.halfX = m_box.halfY = radius / 4;
    search.PrepareTools();
    const auto size = MeasureByTools(m_engine, m_box, true);
    return size ? size : Fail(TextId::CalibrationFails);
}

std::optional<TargetSize> CCalibrateRectPage::FindRectTarget() {
    TargetSearch search{m_engine};
    const auto edges = FindTargetEdges(m_engine.ToolCamera());
    if (!edges || !FitsInPicture(*edges, m_engine.ToolCamera()))
        return Fail(TextId::FailToFindTheTarget);
    m_box = {edges->centerX, edges->centerY, edges->halfX / 4, edges->halfY / 4};
    search.PrepareTools();
    const auto size = MeasureByTools(m_engine, m_box, false);
    return size ? size : Fail(TextId::CalibrationFails);
}

bool CCalibrateRectPage::AreaOption() const {
    const ToolType tool = m_engine.GetToolID();
    return (tool == ToolType::Circle || tool == ToolType::Ellipse) && m_type == kCircle;
}

bool CCalibrateRectPage::OnCalibrate() {
    m_status.clear();
    const bool byTool = m_type == kCircle && AreaOption() && m_withinArea;
    std::optional<TargetSize> measured;
    if (byTool)
        measured = MeasureTargetByTool(m_engine);
    else
        measured = m_type == kCircle ? FindCircleTarget() : FindRectTarget();
    // The finders have said why they failed; the operator's tool has not. A target of no size
    // would give an endless pixel size.
    if ((!measured && byTool) || (measured && !(measured->x > 0 && measured->y > 0))) {
        ShowMessage(Tr(TextId::CalibrationFails), Buttons::Ok, Severity::Warning);
        return false;
    }
    if (!measured)
        return false;
    const double pixelX = m_sizeX / measured->x;
    const double pixelY = (m_type == kRectangle ? m_sizeY : m_sizeX) / measured->y;
    // Sides that disagree mean the target is not the size typed, or not the one in view: the
    // calibration has failed its own check, and none of it is kept.
    if (PixelRatioExceedsLimit(App().Settings().optics, pixelX, pixelY)) {
        ShowMessage(Tr(TextId::PixelRatioExceedsLimit), Buttons::Ok, Severity::Warning);
        return false;
    }
    m_newPixelX = pixelX;
    m_newPixelY = pixelY;
    if (m_type == kCircle && m_calculateOffset)
        TakeLensOffset();
    m_status = Tr(TextId::CalibrationCompleted);
    return true;
}

void CCalibrateRectPage::TakeLensOffset() {
    CONTROL_STRUCT& control = m_engine.GetControl();
    const bool wasOn = control.zoomOffset;
    // The edge is taken where the stage sees it, without the offset being measured.
    control.zoomOffset = false;
    m_lens.offsets = {};
    if (App().Settings().optics.curLens != 0) {
        m_lens.offsets[0] = m_lens.reference[0] - m_engine.GetEdgePos(0);
        m_lens.offsets[1] = m_lens.reference[1] - m_engine.GetEdgePos(1);
    } else {
        for (int axis = 0; axis < 3; ++axis)
            m_lens.reference[axis] = m_engine.GetEdgePos(axis);
    }
    control.zoomOffset = wasOn;
    m_offset = {m_lens.offsets[0], m_lens.offsets[1]};
}

void CCalibrateRectPage::OnInit() {
    const int lens = App().Settings().optics.curLens;
    if (lens >= 0 && lens <= kMostLensWithOffset && m_zoom.GetLens(lens))
        m_offset = {m_zoom.GetOffset(lens, 0), m_zoom.GetOffset(lens, 1)};
    const double factor = LengthFactor(m_engine);
    const auto typed = [factor](Phrase caption, double& value, int digits) {
        return Field(std::move(caption), value).Scale(factor).Digits(digits);
    };
    // A size of 0 would make the pixel size endless, or nothing.
    const auto size = [typed](Phrase caption, double& value, int digits) {
        return typed(std::move(caption), value, digits).Range(kLeastTyped, kMostTyped);
    };
    const auto type = [this](int shown) { return [this, shown] { return m_type == shown; }; };
    SetLayout(Column{
        Row{
            Group{Id::Target,
                  Form{
                      Choice(Id::Type, m_type, {TextId::Square, EngineText::Circle, TextId::Rect}),
                      size(Id::Size, m_sizeX, 6).ShownIf(type(kSquare)),
                      size(EngineText::Diameter, m_sizeX, 6).ShownIf(type(kCircle)),
                      size(Id::SizeX, m_sizeX, 6).ShownIf(type(kRectangle)),
                      size(Id::SizeY, m_sizeY, 6).ShownIf(type(kRectangle)),
                      typed(Id::OffsetX, m_offset[0], 6),
                      typed(Id::OffsetY, m_offset[1], 6),
                  }},
            Column{
                Check(Id::EnableOffset, m_enableOffset),
                Check(Id::CalculateOffset, m_calculateOffset),
                Check(Id::CalibrateSelectedArea, m_withinArea).EnabledIf([this] {
                    return AreaOption();
                }),
                Button(TextId::Calibrate, [this] { OnCalibrate(); }),
                Stretch{},
            },
        },
        Group{
            Id::PixelSize,
            Grid{
                Row{Stretch{}, Label("X"), Label("Y")},
                Row{Label(Id::Old),
                    Readout(Id::Old, [this, factor] { return FixedText(m_oldPixelX * factor, 10); })
                        .Unlabelled(),
                    Readout(Id::Old, [this, factor] { return FixedText(m_oldPixelY * factor, 10); })
                        .Unlabelled()},
                Row{Label(Id::New), size(Id::New, m_newPixelX, 10).Unlabelled(),
                    size(Id::New, m_newPixelY, 10).Unlabelled()},
            }},
        Label([this] { return m_status; }),
    });
}

bool CCalibrateRectPage::OnApply() {
    m_lens.calculate = m_calculateOffset;
    const int lens = App().Settings().optics.curLens;
    if (lens >= 0 && lens <= kMostLensWithOffset) {
        if (m_zoom.GetLens(lens)) {
            m_zoom.SetOffset(lens, 0, m_offset[0]);
            m_zoom.SetOffset(lens, 1, m_offset[1]);
        }
        const OpticsSettings& optics = App().Settings().optics;
        if (optics.curObjective >= 0 && optics.curObjective < std::ssize(optics.objectives)) {
            const std::string& name = optics.objectives[optics.curObjective];
            if (!m_zoom.SaveCfg(name))
                TellSaveFailed(m_zoom.CfgPath(name), errno);
        }
    }
    m_engine.GetControl().zoomOffset = m_enableOffset;
    return true;
}

}  // namespace kep

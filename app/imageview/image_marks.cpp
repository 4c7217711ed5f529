// What the image view draws over the picture besides the active tool: the taught tools, the
// previews of measurements, the points that the tools found, and the grey profile of a crosshair.

#include "app/document/document.h"
#include "app/imageview/grid_overlay.h"
#include "app/imageview/image_view.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/util/numeric.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/modes.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "engine/geometry/circle.h"
#include "engine/toolkinds/ball/ball_grid.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_array.h"
#include "engine/tools/finders/tool_results.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"

namespace kep {
namespace {

constexpr int kCrossArm = 5;
constexpr int kPickCrossArm = 10;
constexpr int kEdgeCrossArm = 2;
/// In image pixels: the camera scales its marks with the picture.
constexpr int kBallCrossArm = 10;
constexpr int kMostCircleSources = 10;
constexpr double kLeastPixelSize = 1e-10;
constexpr Color kPreviewTools = kRed;
constexpr Color kPreviewLines = kBlue;
constexpr Color kProfile = kRed;
constexpr Color kFocusCurve = kGreen;
constexpr Color kFocusAxis = kRed;
constexpr int kFocusGraphMargin = 20;
constexpr int kFocusGraphHeight = 100;
constexpr int kFocusSampleWidth = 2;
constexpr double kLeastFocusScore = 0.001;

void Cross(Canvas& canvas, Point at, int arm) {
    canvas.Line(at - Point{arm, 0}, at + Point{arm + 1, 0});
    canvas.Line(at - Point{0, arm}, at + Point{0, arm + 1});
}

/// A pixel size of the calibration, never so small that it divides by nothing.
double Guarded(double size) {
    return std::abs(size) < kLeastPixelSize ? kLeastPixelSize : size;
}

}  // namespace

std::optional<Point> CImageView::GetToolCentre(const CItem& item) const {
    const CTool* tool = item.m_dwTool ? App().Engine().GetTool(item.m_dwTool) : nullptr;
    if (!tool)
        return std::nullopt;
    return ImageToClient(tool->GetPos());
}

Point CImageView::ImageToClient(Point image) const {
    return {ImageToClientX(image.x), ImageToClientY(image.y)};
}

/// Each step that has a tool: its centre is marked, and every taught tool is drawn as stored.
void CImageView::DrawAllTools() {
    CEngine& engine = App().Engine();
    for (const auto& [number, record] : engine.GetProgramTools())
        engine.DrawTool(number);
}

// They are the camera's marks, as the tools' are, so that the live picture carries them too. A ball
// in tolerance is crossed; any other shows its number among the failures.
void CImageView::DrawBallGrid() {
    CEngine& engine = App().Engine();
    if (engine.GetMode() != WorkMode::BallTool || engine.GetToolID() != ToolType::BallGrid ||
        engine.GetPointArraySize() == 0)
        return;
    CVision& camera = App().Camera();
    camera.SetColor(ToolColor::Red);
    for (int index = 0; index < engine.GetPointArraySize(); ++index) {
        const CResult& ball = *engine.GetPointArray(index);
        const Point at{round_to_int(ball.m_dPos[0]), round_to_int(ball.m_dPos[1])};
        if (ball.Passed())
            camera.DrawCross(at.x, at.y, 2 * kBallCrossArm, 2 * kBallCrossArm);
        else
            camera.DrawString(at.x, at.y, kRed, std::to_string(GridBall{ball}.FailureNumber()));
    }
    camera.Stop(CameraActivity::DrawTool);
}

void CImageView::DrawPickCrosses(Canvas& canvas) const {
    CEngine& engine = App().Engine();
    canvas.SetPen(Pen{kRed});
    for (int i = 0; i < engine.GetNameArraySize(); ++i) {
        if (const CItem* item = engine.GetItem(engine.GetNameString(i))) {
            if (const auto centre = GetToolCentre(*item))
                Cross(canvas, *centre, kPickCrossArm);
        }
    }
}

// The sources' tools are crossed in red, and the measurement drawn between them in blue.
void CImageView::DrawMeasurementPreviews(Canvas& canvas) const {
    CEngine& engine = App().Engine();
    for (int line = m_document.FirstStepOfPicture(); line < engine.GetTotal(); ++line) {
        const CItem& item = *engine.GetItem(line);
        std::vector<Point> centres;
        for (const std::string& name : item.m_arrName) {
            const CItem* source = engine.GetItem(name);
            if (const auto centre = source ? GetToolCentre(*source) : std::nullopt)
                centres.push_back(*centre);
        }
        canvas.SetPen(Pen{kPreviewTools});
        for (const Point centre : centres)
            Cross(canvas, centre, kCrossArm);
        canvas.SetPen(Pen{kPreviewLines});
        const auto n = centres.size();
        switch (item.m_wKind) {
        case StepKind::MeasureDistance:
            if (n >= 2)
                canvas.Line(centres[0], centres[1]);
            break;
        case StepKind::MeasureAngle:
            if (n >= 2)
                canvas.Line(centres[0], centres[1]);
            if (n == 4)
                canvas.Line(centres[2], centres[3]);
            else if (n == 3)
                canvas.Line(centres[1], centres[2]);
            break;
        case StepKind::MeasureCircle: DrawCircleThroughTools(canvas, centres); break;
        case StepKind::MeasureArea:
            if (n >= 3) {
                canvas.SetBrush(std::nullopt);
                canvas.Polygon(centres);
            }
            break;
        case StepKind::MeasureLinewidth:
            if (n >= 4) {
                canvas.Line(centres[0], centres[1]);
                canvas.Line(centres[n - 2], centres[n - 1]);
            }
            break;
        default: break;
        }
    }
}

void CImageView::DrawCircleThroughTools(Canvas& canvas, std::span<const Point> centres) const {
    if (centres.size() < 3)
        return;
    std::vector<CDPoint> points;
    for (const Point centre :
         centres.first(std::min<std::size_t>(centres.size(), kMostCircleSources)))
        points.emplace_back(centre.x, centre.y, 0.0);
    CDCircle circle;
    if (!circle.Fit(points) || !(circle.radius > 0))
        return;
    const Point middle{round_to_int(circle.centre.x), round_to_int(circle.centre.y)};
    const int radius = round_to_int(circle.radius);
    canvas.SetBrush(std::nullopt);
    canvas.Ellipse(
        Rect{middle.x - radius, middle.y - radius, middle.x + radius, middle.y + radius});
    Cross(canvas, middle, kCrossArm);
}

// Points are kept in machine units about the camera's centre; from model 100 on, relative to the
// tool's last point, as the tool stood where it was taught.
void CImageView::DrawEdgePoints(Canvas& canvas) const {
    const CSystemSettings& settings = App().Settings();
    CEngine& engine = App().Engine();
    const CVision& camera = App().Camera();
    const double pixelX = Guarded(engine.GetControl().pixelX);
    const double pixelY = Guarded(engine.GetControl().pixelY);
    const Color color = Color::FromStored(settings.vision.showEdgeColor);
    canvas.SetPen(Pen{color});
    const auto mark = [&](double x, double y) {
        const Point image{round_to_int(x / pixelX) + camera.GetCenterX(),
                          camera.GetCenterY() - round_to_int(y / pixelY)};
        const Point at = ImageToClient(image);
        if (settings.vision.showEdgeType == 1)
            Cross(canvas, at, kEdgeCrossArm);
        else
            canvas.SetPixel(at, color);
    };
    const auto drawPoints = [&](const CTool& tool, bool relative) {
        if (tool.m_pPoint.empty())
            return;
        const EdgeStruct origin = relative ? tool.m_pPoint.back() : EdgeStruct{};
        for (const EdgeStruct& p : tool.m_pPoint)
            mark(p.x - origin.x, p.y - origin.y);
    };
    if (!settings.Machine().HasStage()) {
        for (const auto& [number, tool] : engine.GetProgramTools())
            drawPoints(tool, false);
        return;
    }
    for (int line = 0; line < engine.GetTotal(); ++line) {
        const CItem& item = *engine.GetItem(line);
        if (const CTool* tool = item.m_dwTool ? engine.GetTool(item.m_dwTool) : nullptr)
            drawPoints(*tool, true);
    }
}

// The grey levels along the crosshair's row rise from the picture's foot, those along its column
// from its left edge, at half scale.
void CImageView::DrawProfile(Canvas& canvas, bool alongRow) const {
    const CVision& camera = App().Camera();
    const Point tool = App().Engine().GetToolPos();
    const Size image = camera.GetImageSize();
    const int count = alongRow ? image.width : image.height;
    if (count <= 0 || !Rect::Of(image).Contains(tool))
        return;
    std::vector<Point> profile;
    profile.reserve(static_cast<std::size_t>(count));
    const Point corner = m_layout.offset - GetViewOrigin();
    for (int i = 0; i < count; ++i) {
        const int value = alongRow ? camera.GetPixel(i, tool.y) : camera.GetPixel(tool.x, i);
        profile.push_back(alongRow ? corner + Point{i, image.height - value / 2}
                                   : corner + Point{value / 2, i});
    }
    canvas.SetPen(Pen{kProfile});
    canvas.Polyline(profile);
}

// The focus tool's scores along its last sweep, two pixels a sample, rising from an axis near the
// view's foot so that the largest is 100 pixels high; a mark stands at the sharpest sample.
void CImageView::DrawFocusGraph(Canvas& canvas) const {
    CEngine& engine = App().Engine();
    const CTool* tool = engine.GetTool();
    if (engine.GetToolID() != ToolType::Focus || !tool || !App().Settings().Machine().IsLarge() ||
        engine.GetAxes() <= 2)
        return;
    const std::vector<EdgeStruct>& curve = tool->m_pEdge;
    double largest = 0;
    for (const EdgeStruct& sample : curve)
        largest = std::max(largest, std::abs(sample.x));
    if (largest < kLeastFocusScore)
        return;
    const int samples = static_cast<int>(curve.size());
    const Point origin{kFocusGraphMargin, canvas.DeviceSize().height - kFocusGraphMargin};
    std::vector<Point> points;
    points.reserve(curve.size());
    for (int i = 0; i < samples; ++i)
        points.push_back(origin + Point{kFocusSampleWidth * i,
                                        -round_to_int(curve[i].x / largest * kFocusGraphHeight)});
    canvas.SetPen(Pen{kFocusAxis});
    canvas.Line(origin, origin + Point{kFocusSampleWidth * samples, 0});
    const int peak = round_to_int(FocusToolResult{*tool}.Peak());
    if (peak >= 0 && peak < samples) {
        const Point foot = origin + Point{kFocusSampleWidth * peak, 0};
        canvas.Line(foot, foot - Point{0, kFocusGraphHeight});
    }
    canvas.SetPen(Pen{kFocusCurve});
    canvas.Polyline(points);
}

void CImageView::DrawMarks(Surface& surface) {
    const CSystemSettings& settings = App().Settings();
    CEngine& engine = App().Engine();
    Canvas canvas{surface};
    if (settings.display.drawMeasure && !App().Camera().IsAlive())
        DrawMeasurementPreviews(canvas);
    if (IsQuickPickArmed(engine))
        DrawPickCrosses(canvas);
    if (m_document.IsShowEdges())
        DrawEdgePoints(canvas);
    if (engine.GetToolID() == ToolType::Crosshair) {
        const Polarity polarity = engine.GetToolPolarity();
        if (polarity != Polarity::Any)
            DrawProfile(canvas, polarity == Polarity::Rising);
    }
    DrawTemplateOverlay(canvas);
    DrawGridOverlay(canvas);
    DrawFocusGraph(canvas);
    DrawAnnotations(canvas);
}

void CImageView::DrawGridOverlay(Canvas& canvas) const {
    DisplaySettings& display = App().Settings().display;
    const CONTROL_STRUCT& control = App().Engine().GetControl();
    RulerSettings ruler{display.rulerType,   display.ruler,       display.rulerLine,
                        display.rulerXCount, display.rulerYCount, display.rulerInc,
                        display.rulerColor};
    const RulerScale scale{.pixelX = control.pixelX,
                           .pixelY = control.pixelY,
                           .zoom = m_layout.zoom,
                           .camera = App().Camera().GetImageSize(),
                           .unit = control.unit,
                           .digits = control.displayDigits};
    // The canvas is the client area, where the picture's corner already takes in the scrolling.
    kep::DrawGridOverlay(canvas, ruler, scale, {}, m_layout.offset - GetViewOrigin(),
                         static_cast<RulerMode>(ruler.mode));
    display.rulerInc = ruler.interval;
}

}  // namespace kep

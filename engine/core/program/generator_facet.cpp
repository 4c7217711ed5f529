#include "engine/core/program/generator_facet.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "devbase/entity.h"
#include "devbase/motion/motion.h"
#include "devbase/util/plane_geometry.h"
#include "devbase/vision/vision.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/name_slot.h"
#include "engine/core/records/item.h"
#include "engine/core/records/item_array.h"
#include "engine/core/records/point_objects.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "engine/geometry/point.h"
#include "engine/output/draw.h"
#include "engine/output/figure_values.h"
#include "engine/steps/flow/while_step.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/base/tool_parameters.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_array.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/rect.h"
#include "platform/scope_exit.h"

namespace kep {

/// What a drawing's figures leave for those after them: the lenses seen by the last drawing, and
/// the loops that its start marks opened.
namespace {
struct LoopMark {
    int line = 0;  ///< where the loop's Do step goes
    int number = 0;
};
}  // namespace

struct GeneratorFacet::State {
    double fieldOfView = 0.0;
    std::vector<double> lensPixels;
    std::vector<LoopMark> loops;
    bool converterRecords = false;  ///< the drawing being made came as the converters' records
};

GeneratorFacet::GeneratorFacet() = default;

namespace {

// Tool directions and arc angles are in eighths of a turn, as the image tools take them.
constexpr double kEighth = std::numbers::pi / 4.0;
constexpr double kFullTurn = 8.0;

constexpr int kFewestPixels = 10;  // smaller figures cannot be found reliably
constexpr int kPixelsPerEdgePoint = 10;
constexpr int kMostEdgePoints = 40;
constexpr int kRing = 25;  // pixels inside and outside a circle's edge
constexpr int kEdgeToolSide = 40;
constexpr double kFitsTheView = 0.7;  // of the radius, against half the view's height
constexpr double kArcEndInset = 0.2;  // eighths of a turn kept inside each end of an arc
constexpr int kMeasuredUpTo = 9;      // conversion modes from 10 make circles of edge tools

bool Admits(std::uint16_t kinds, std::uint16_t bits) {
    return (kinds & bits) == bits;
}

/// Walks the operator's way through one figure: tool, position, step, picks.
class StepMaker {
public:
    explicit StepMaker(CEngine& engine)
        : m_engine(engine), m_camera(engine.ToolCamera()), m_pixel(engine.GetControl().pixelX) {}

    double Pixel() const { return m_pixel; }
    double HalfView() const { return m_camera.GetCenterY() * m_pixel; }
    int Pixels(double length) const { return static_cast<int>(length / m_pixel); }

    /// The tool of that type, at the image's reference point, finding edges of either polarity.
    /// A tool of that type that is already active keeps its other settings.
    void Choose(ToolType type, bool edit = true) {
        if (edit)
            m_engine.EditTool(type);
        m_engine.SetToolPolarity(Polarity::Any);
        m_engine.MoveTool0(Point{0, 0});
    }

    /// Centres the active tool in the image, with the value that it takes as the centre's third.
    void Centre(double centreValue) {
        m_engine.SetToolCenter(DPOINT{static_cast<double>(m_camera.GetCenterX()),
                                      static_cast<double>(m_camera.GetCenterY()), centreValue});
    }

    /// A Tool step of the active tool with the stage commanded to the position; null when none
    /// was made, so that no older step takes what was meant for it.
    CItem* ToolStepAt(double x, double y, double z) {
        m_engine.SetCommandPos(0, x);
        m_engine.SetCommandPos(1, y);
        m_engine.SetCommandPos(2, z);
        const int before = m_engine.GetTotal();
        m_engine.Edit(StepKind::Tool, 0);
        if (m_engine.GetTotal() <= before)
            return nullptr;
        return m_engine.GetItem(m_engine.GetTotal() - 1);
    }

    /// Outside teaching, picking only records the name; the kind taught next reads the picks.
    void Pick(const CItem& step) { m_engine.AddActiveToTeach(step.m_strName); }

    bool PickedToolStepAt(double x, double y, double z) {
        CItem* step = ToolStepAt(x, y, z);
        if (step)
            Pick(*step);
        return step != nullptr;
    }

    bool Teach(StepKind kind) {
        CFeature* handler = m_engine.GetFeature(kind);
        return handler && handler->EndTeach(true);
    }

    void PickLast() {
        if (const CItem* last = m_engine.GetItem(m_engine.GetTotal() - 1))
            Pick(*last);
    }

private:
    CEngine& m_engine;
    CVision& m_camera;
    double m_pixel;
};

void GeneratePoint(StepMaker& make, const PointFigure& point, int mode) {
    make.Choose(ToolType::Crosshair);
    make.Centre(0.0);
    const FigurePoint at = point.At();
    if (make.PickedToolStepAt(at.x, at.y, at.z) && mode > 0)
        make.Teach(StepKind::MeasurePoint);
}

bool GenerateLine(CEngine& engine, StepMaker& make, const LineFigure& line, int mode) {
    const FigurePoint s = line.Start();
    const FigurePoint e = line.End();
    const double length = std::hypot(s.x - e.x, s.y - e.y);
    if (length / make.Pixel() < kFewestPixels)
        return false;
    // From the end towards the start, turned back a quarter, so that the tools cross the line.
    double direction = std::atan2(s.y - e.y, s.x - e.x) / kEighth - 2.0;
    if (direction < 0.0)
        direction += kFullTurn;
    const int points = std::clamp(static_cast<int>(length / (kPixelsPerEdgePoint * make.Pixel())),
                                  1, kMostEdgePoints);
    const int width = std::max(points / 2, kFewestPixels);

    make.Choose(ToolType::Edge);
    engine.RotateTool(direction);
    engine.SizeTool(ToolSize{width, points});
    make.Centre(0.0);
    if (!make.PickedToolStepAt((3 * s.x + e.x) / 4, (3 * s.y + e.y) / 4, (3 * s.z + e.z) / 4))
        return true;
    if (!make.PickedToolStepAt((s.x + 3 * e.x) / 4, (s.y + 3 * e.y) / 4, (s.z + 3 * e.z) / 4))
        return true;
    if (!make.Teach(StepKind::Line) || mode <= 0)
        return true;
    // The measurement is of the line, not of its tools.
    engine.ClearNameArray();
    make.PickLast();
    make.Teach(StepKind::MeasureLine);
    return true;
}

bool GenerateCircleByTool(CEngine& engine, StepMaker& make, const RoundFigure& circle, int mode,
                          std::optional<double> lensView) {
    const double r = circle.Radius();
    const FigurePoint c = circle.Centre();
    const int pixels = make.Pixels(r);
    if (pixels < kFewestPixels)
        return false;
    make.Choose(ToolType::Circle, engine.IsToolA() != ToolType::Circle);
    make.Centre(2 * r);
    engine.SizeTool(ToolSize{std::max(pixels - kRing, 2), pixels + kRing});
    CItem* step = make.ToolStepAt(c.x, c.y, c.z);
    if (!step)
        return true;
    ToolStep{*step}.SetDiameter(2 * r);
    if (lensView)
        step->m_dFOV = *lensView;
    if (mode > 0) {
        make.Pick(*step);
        make.Teach(StepKind::MeasureCircle);
    }
    return true;
}

void GenerateCircleByEdges(CEngine& engine, StepMaker& make, const RoundFigure& circle, int mode) {
    const double r = circle.Radius();
    const FigurePoint c = circle.Centre();
    make.Choose(ToolType::Edge);
    engine.SizeTool(ToolSize{kEdgeToolSide, kEdgeToolSide});
    make.Centre(0.0);
    engine.RotateTool(0.0);
    // Left, below, right and above the centre, each tool scanning outwards.
    const struct {
        double dx, dy, direction;
    } edges[] = {{-1, 0, 0}, {0, -1, 2}, {1, 0, 4}, {0, 1, 6}};
    for (const auto& edge : edges) {
        engine.RotateTool(edge.direction);
        if (!make.PickedToolStepAt(c.x + edge.dx * r, c.y + edge.dy * r, c.z))
            return;
    }
    // A circle measurement is of a circle, not of edge tools: the circle comes first.
    if (!make.Teach(StepKind::Circle))
        return;
    if (mode > 0 && mode <= kMeasuredUpTo) {
        engine.ClearNameArray();
        make.PickLast();
        make.Teach(StepKind::MeasureCircle);
    }
    make.PickLast();
}

bool GenerateArc(CEngine& engine, StepMaker& make, const ArcFigure& arc, int mode) {
    const double r = arc.Radius();
    const FigurePoint c = arc.Centre();
    const int pixels = make.Pixels(r);
    if (pixels < kFewestPixels)
        return false;
    double start = arc.StartAngle() / kEighth;
    double end = arc.EndAngle() / kEighth;
    if (end < start)
        end += kFullTurn;
    start += kArcEndInset;
    end -= kArcEndInset;

    make.Choose(ToolType::Arc);
    make.Centre(2 * r);
    engine.SizeTool(ToolSize{kFewestPixels, pixels});
    engine.SetToolAngle(ToolAngles{start, end});
    double middle = (start + end) / 2;
    if (middle > kFullTurn)
        middle -= kFullTurn;
    middle *= kEighth;

    CItem* step = make.ToolStepAt(c.x, c.y, c.z);
    if (!step)
        return true;
    ToolStep{*step}.SetDiameter(2 * r);
    // The step stands over the middle of the arc.
    engine.SetCommandPos(0, c.x + r * std::cos(middle));
    engine.SetCommandPos(1, c.y + r * std::sin(middle));
    engine.SetCommandPos(2, c.z);
    CDPoint stage;
    engine.GetFlyPos(stage);
    engine.GetFrame(engine.GetEditLine(), stage, 0);
    stage.SetScale(*step);

    make.Pick(*step);
    if (mode > 0)
        make.Teach(StepKind::MeasureCircle);
    make.PickLast();
    return true;
}

int LensCount(CEngine& engine) {
    if (const CMotion* motion = engine.Motion(); motion && motion->IfZoomEnabled())
        return motion->GetZoomLens();
    if (const CZoom* zoom = engine.Zoom(); zoom && zoom->GetType() > 0)
        return zoom->GetTotalLens();
    return 0;
}

/// The field of view of the widest lens in whose view the circle fits, as the last drawing saw
/// the lenses.
std::optional<double> FindLens(CEngine& engine, std::span<const double> pixels, double radius) {
    const int count = std::min(LensCount(engine), static_cast<int>(pixels.size()));
    if (count <= 0)
        return std::nullopt;
    const CVision& camera = engine.ToolCamera();
    std::optional<double> found;
    const bool growing = pixels[0] < pixels[static_cast<std::size_t>(count - 1)];
    for (int n = 0; n < count; ++n) {
        const double pixel = pixels[static_cast<std::size_t>(growing ? n : count - 1 - n)];
        if (camera.GetCenterY() * pixel >= kFitsTheView * radius)
            found = camera.GetImageWidth() * pixel;
    }
    return found;
}

/// Runs, or gives up, the loop that a start mark of the same number opened.
void CloseLoop(CEngine& engine, std::vector<LoopMark>& loops, const LoopMarkFigure& end) {
    const int number = static_cast<int>(end.Number());
    const auto match = std::ranges::find(loops, number, &LoopMark::number);
    if (match == loops.end())
        return;
    const int before = engine.GetTotal();
    engine.SetEditLine(match->line);
    engine.Edit(StepKind::Do, 0);
    if (engine.GetTotal() <= before)
        return;
    // The Do step pushed the later loops' lines down.
    for (auto later = match + 1; later != loops.end(); ++later)
        ++later->line;
    engine.Edit(StepKind::While, 0);
    if (engine.GetTotal() <= before + 1)
        return;
    CItem& loop = *engine.GetItem(engine.GetTotal() - 1);
    WhileStep step{loop};
    step.SetCount(static_cast<int>(end.Count()));
    const FigurePoint at = end.Position();
    step.SetStep({at.x, at.y, at.z});
}

}  // namespace

bool GeneratorFacet::GenerateItemFromDraw(const CDraw0& figure, int conversionMode,
                                          std::uint16_t kinds) {
    CEngine& engine = Engine();
    engine.ClearNameArray();
    engine.EnableShowTool(false);
    const ScopeExit showTools{[&engine] { engine.EnableShowTool(true); }};

    StepMaker make{engine};
    switch (figure.m_wType) {
    case EntityType::Point:
        if (Admits(kinds, kFilterPoints | kFilterVertices))
            GeneratePoint(make, PointFigure{figure}, conversionMode);
        return true;
    case EntityType::Line:
        return !Admits(kinds, kFilterLines) ||
               GenerateLine(engine, make, LineFigure{figure}, conversionMode);
    case EntityType::Circle: {
        if (!Admits(kinds, kFilterCircles))
            return true;
        const RoundFigure circle{figure};
        const bool measured = conversionMode <= kMeasuredUpTo;
        const double reach = kFitsTheView * circle.Radius();
        std::optional<double> lens;
        if (measured && make.HalfView() <= reach)
            lens = FindLens(engine, m_state->lensPixels, circle.Radius());
        if (lens || (make.HalfView() > reach && measured))
            return GenerateCircleByTool(engine, make, circle, conversionMode, lens);
        GenerateCircleByEdges(engine, make, circle, conversionMode);
        return true;
    }
    case EntityType::Arc:
        return !Admits(kinds, kFilterArcs) ||
               GenerateArc(engine, make, ArcFigure{figure}, conversionMode);
    case EntityType::LoopStart:
        m_state->loops.push_back(
            {engine.GetTotal(), static_cast<int>(LoopMarkFigure{figure}.Number())});
        return true;
    case EntityType::LoopEnd:
        CloseLoop(engine, m_state->loops, LoopMarkFigure{figure});
        return true;
    default: return true;
    }
}

}  // namespace kep

namespace kep {
namespace {

CDraw0 FigureOf(const CEntity& entity, int index) {
    CDraw0 figure;
    figure.m_wType = entity.m_wType;
    figure.m_strName = entity.m_strName;
    figure.m_nNumber = index + 1;
    figure.m_fValue = entity.m_fValue;
    return figure;
}

void MoveToEach(CEngine& engine, std::span<const CDraw0> figures) {
    for (const CDraw0& figure : figures) {
        const FigurePoint at = PointFigure{figure}.At();
        engine.SetCommandPos(0, at.x);
        engine.SetCommandPos(1, at.y);
        engine.SetCommandPos(2, at.z);
        const int before = engine.GetTotal();
        engine.Edit(StepKind::MoveTo, 1);
        if (engine.GetTotal() <= before)
            continue;
        const int line = engine.GetTotal() - 1;
        CItem& step = *engine.GetItem(line);
        // A name in use elsewhere is not given; the step keeps its own.
        engine.GetProgramItems().RenameItem(step.m_strName, figure.m_strName, line);
        ToolStep{step}.SetPrompt(figure.m_strText);
    }
}

}  // namespace

bool GeneratorFacet::GenerateItemsFromDraw(std::span<const CDraw0> figures, int alignment,
                                           int conversionMode, std::uint16_t kinds) {
    CEngine& engine = Engine();
    constexpr int kMoveToEach = 10;
    const bool converterRecords = std::exchange(m_state->converterRecords, false);
    if (conversionMode == kMoveToEach && !converterRecords) {
        engine.EnableShowTool(false);
        MoveToEach(engine, figures);
        engine.EnableShowTool(true);
        return true;
    }

    if (const CMotion* motion = engine.Motion(); motion && motion->IfZoomEnabled()) {
        m_state->fieldOfView = motion->GetZoomFov();
        m_state->lensPixels.clear();
        for (int lens = 0; lens < motion->GetZoomLens(); ++lens)
            m_state->lensPixels.push_back(
                motion->GetParameter(LensParameter(MotionParameter::LensPixelX, lens)));
    } else if (const CZoom* zoom = engine.Zoom(); zoom && zoom->GetType() > 0) {
        m_state->fieldOfView = zoom->GetCurFov();
        m_state->lensPixels.clear();
        for (int lens = 0; lens < zoom->GetTotalLens(); ++lens)
            m_state->lensPixels.push_back(zoom->GetPixelX(lens));
    }
    if (engine.GetControl().circleOnly) {
        m_state->converterRecords = converterRecords;
        return GenerateCircleItemsFromDraw(figures, alignment, conversionMode);
    }

    engine.EnableShowTool(false);
    const ScopeExit showTools{[&engine] { engine.EnableShowTool(true); }};
    m_state->loops.clear();
    const int total = std::max(static_cast<int>(figures.size()), 1);
    const int progressStep = total / 100;
    engine.ShowProgressDlg(true);
    engine.UpdateProgressDlg(0);
    const ScopeExit hideProgress{[&engine] { engine.ShowProgressDlg(false); }};

    // The datum is built on the steps that this drawing makes, after whatever the program held.
    const int first = engine.GetTotal();
    int handled = 0;
    int reported = 0;
    for (int k = 0; k < static_cast<int>(figures.size()); ++k) {
        const CDraw0& figure = figures[static_cast<std::size_t>(k)];
        if (alignment > 0 && k < 2) {
            if (!GenerateItemFromDraw(figure, 0, 0xFFFF))
                continue;
            StepMaker make{engine};
            if (k == 1) {
                engine.ClearNameArray();
                if (const CItem* origin = engine.GetItem(first))
                    make.Pick(*origin);
                if (const CItem* direction = engine.GetItem(first + 2))
                    make.Pick(*direction);
            }
            make.Teach(k == 0 ? StepKind::Zero : StepKind::Frame);
        } else {
            GenerateItemFromDraw(figure, conversionMode, kinds);
        }
        ++handled;
        if (handled > reported + progressStep) {
            reported = handled;
            engine.UpdateProgressDlg(handled * 100 / total);
        }
    }
    return true;
}

bool GeneratorFacet::GenerateItemsFromDraw(std::span<const CEntity> entities, int alignment,
                                           int conversionMode, std::uint16_t kinds) {
    std::vector<CDraw0> figures;
    figures.reserve(entities.size());
    for (std::size_t n = 0; n < entities.size(); ++n)
        figures.push_back(FigureOf(entities[n], static_cast<int>(n)));
    // The converters' records are figures to measure, whatever the mode.
    m_state->converterRecords = true;
    return GenerateItemsFromDraw(figures, alignment, conversionMode, kinds);
}

}  // namespace kep

namespace kep {
namespace {

constexpr int kEntityRing = 20;              // the ring of a circle from the converters' records
constexpr double kEllipseFitsTheView = 0.8;  // of the first radius, against half the view

/// A round tool with a ring `ring` pixels to either side of the radius, at the image centre. An
/// active tool of that type keeps its placement and size.
void SetUpRing(CEngine& engine, StepMaker& make, ToolType type, double radius, int ring) {
    if (engine.IsToolA() == type)
        return;
    const int pixels = make.Pixels(radius);
    make.Choose(type);
    make.Centre(2 * radius);
    engine.SizeTool(ToolSize{std::max(pixels - ring, 2), pixels + ring});
}

/// The first hole of a pattern, measured with a tool sized for it in the present view. False when
/// the hole does not fit that view or is too small to find; a figure that is not round makes
/// nothing and answers true.
bool GenerateCircleItemFromDraw(CEngine& engine, std::span<const double> lensPixels,
                                const CDraw0& figure, int ring) {
    engine.ClearNameArray();
    StepMaker make{engine};
    switch (figure.m_wType) {
    case EntityType::Circle: {
        const RoundFigure circle{figure};
        const double r = circle.Radius();
        const FigurePoint c = circle.Centre();
        const double reach = kFitsTheView * r;
        if (make.HalfView() < reach)
            return false;
        // A lens that would show the hole whole means that this view only just does.
        if (make.HalfView() <= reach && FindLens(engine, lensPixels, r))
            return false;
        const int pixels = make.Pixels(r);
        if (pixels < kFewestPixels)
            return false;
        SetUpRing(engine, make, ToolType::Circle, r, ring);
        if (CItem* step = make.ToolStepAt(c.x, c.y, c.z))
            ToolStep{*step}.SetDiameter(2 * r);
        return true;
    }
    case EntityType::Ellipse: {
        const EllipseFigure ellipse{figure};
        const double r1 = ellipse.SemiAxisY();
        const double r2 = ellipse.SemiAxisX();
        const FigurePoint c = ellipse.Centre();
        if (make.HalfView() < kEllipseFitsTheView * r1)
            return false;
        const int pixels = make.Pixels(r1);
        if (pixels < kFewestPixels)
            return false;
        SetUpRing(engine, make, ToolType::Ellipse, r1, kEntityRing);
        if (CItem* step = make.ToolStepAt(c.x, c.y, c.z))
            ToolStep{*step}.SetAxes(2 * std::max(r1, r2), 2 * std::min(r1, r2));
        return true;
    }
    default: return true;
    }
}

/// The step that the first hole added, or null when it added none.
CItem* NewStep(CEngine& engine, int before) {
    return engine.GetTotal() > before ? engine.GetItem(engine.GetTotal() - 1) : nullptr;
}

/// A name in use elsewhere is not given; the step keeps its own.
void NameStep(CEngine& engine, CItem& step, NameSlot slot, std::uint32_t number) {
    CItemArray& items = engine.GetProgramItems();
    const std::string name = engine.GetFeatureName(slot) + std::to_string(number);
    items.RenameItem(step.m_strName, name, items.FindItem(step.m_strName));
}

/// How the holes after the first become steps.
enum class HoleSteps { CopiesOfTheFirst, PositionGroup };

/// Makes the steps of a drawing's holes, one figure at a time: three holes that align the part if
/// asked, then the first hole measured with a tool of its own, then every other hole as a copy of
/// that step or as a position of a group that repeats it.
class HolePattern {
public:
    HolePattern(CEngine& engine, std::span<const double> lensPixels, int ring, HoleSteps steps,
                int total, double z0)
        : m_engine(engine),
          m_make(engine),
          m_lensPixels(lensPixels),
          m_ring(ring),
          m_steps(steps),
          m_total(total),
          m_z0(z0) {}

    /// The figures made into steps so far, those skipped while aligning included.
    int Placed() const { return m_placed; }

    /// The first is the datum's zero, the second its direction, the third what the other holes
    /// copy. A hole that makes no step is passed over, but the third must make one.
    bool Align(const CDraw0& figure) {
        CItem* step = MakeHoleStep(figure);
        if (!step && m_placed == 2)
            return false;
        if (!step) {
            ++m_placed;
            return true;
        }
        m_tool = step->m_dwTool;
        NameStep(m_engine, *step, NameSlot::Tool, m_tool);
        if (m_placed == 0) {
            m_origin = step;
            m_engine.ClearNameArray();
            m_make.Pick(*step);
            m_make.Teach(StepKind::Zero);
        } else if (m_placed == 1) {
            m_engine.ClearNameArray();
            if (m_origin)
                m_make.Pick(*m_origin);
            m_make.Pick(*step);
            m_make.Teach(StepKind::Frame);
        } else {
            m_reference = step;
        }
        ++m_placed;
        ++m_tool;
        return true;
    }

    /// Measured with its own tool; a position group is taught on it when the others become its
    /// positions.
    bool TeachFirst(const CDraw0& figure) {
        m_reference = MakeHoleStep(figure);
        if (!m_reference)
            return false;
        m_tool = m_reference->m_dwTool;
        NameStep(m_engine, *m_reference, m_reference->m_wNameIndex, m_tool);
        ++m_placed;
        ++m_tool;
        return m_steps != HoleSteps::PositionGroup || TeachGroup();
    }

    bool Add(const CDraw0& figure) {
        return m_steps == HoleSteps::PositionGroup ? AddPosition(figure) : AddCopy(figure);
    }

private:
    /// The step of a hole's own tool, or null when the figure made none.
    CItem* MakeHoleStep(const CDraw0& figure) {
        const int before = m_engine.GetTotal();
        if (!GenerateCircleItemFromDraw(m_engine, m_lensPixels, figure, m_ring))
            return nullptr;
        return NewStep(m_engine, before);
    }

    bool TeachGroup() {
        m_make.Pick(*m_reference);
        const int taught = m_engine.GetTotal();
        m_make.Teach(StepKind::Group);
        const CItem* groupStep = NewStep(m_engine, taught);
        if (!groupStep || groupStep->m_wKind != StepKind::Group)
            return false;
        m_group = groupStep->m_wGroup;
        if (!m_engine.InitPosObjGroup(m_group, m_total) || m_engine.GetPosObjGroup(m_group).empty())
            return false;
        m_tool = 0;
        return true;
    }

    /// The hole at the stage height of the start, with its place in the frame in force.
    bool AddPosition(const CDraw0& figure) {
        if (!m_reference || m_group < 0)
            return false;
        const std::span<CPosObj> positions = m_engine.GetPosObjGroup(m_group);
        if (m_tool >= positions.size())
            return false;
        const RoundFigure hole{figure};
        const FigurePoint c = hole.Centre();
        CPosObj& position = positions[m_tool];
        position.x = c.x;
        position.y = c.y;
        position.z = static_cast<float>(m_z0);
        CDPoint framed{c.x, c.y, m_z0};
        m_engine.GetFrame(-1, framed, 0);
        position.m_fFrameX = static_cast<float>(framed.x);
        position.m_fFrameY = static_cast<float>(framed.y);
        position.m_fFrameZ = static_cast<float>(framed.z);
        position.m_fSizeX = hole.Radius();
        ++m_placed;
        ++m_tool;
        m_engine.SetPosObjGroupSize(m_group, static_cast<int>(m_tool));
        return true;
    }

    /// A copy of the first hole's step and tool record, moved over the hole.
    bool AddCopy(const CDraw0& figure) {
        const CTool* referenceTool =
            m_reference ? m_engine.GetTool(m_reference->m_dwTool) : nullptr;
        if (!referenceTool)
            return false;
        // A number of its own, so that no record of an older step is overwritten.
        m_tool = m_engine.GetToolNumber();
        CTool record = *referenceTool;
        record.m_dwNumber = m_tool;
        m_engine.GetProgramTools().SetAt(m_tool, std::move(record));
        CItemArray& items = m_engine.GetProgramItems();
        CItem copy = *m_reference;
        copy.m_dwTool = m_tool;
        copy.m_strName =
            m_engine.GetFeatureName(m_reference->m_wNameIndex) + std::to_string(m_tool);
        if (items.IfItemExist(copy.m_strName))
            copy.m_strName = m_engine.AssignItemName(m_reference->m_wNameIndex);
        const RoundFigure hole{figure};
        const FigurePoint c = hole.Centre();
        ToolStep step{copy};
        CDPoint at = step.Position();
        at.x = c.x;
        at.y = c.y;
        step.SetPosition(at);
        RoundFigure drawn{copy.m_Draw};
        drawn.SetCentre({c.x, c.y, drawn.Centre().z});
        drawn.SetRadius(hole.Radius());
        CDPoint stage{c.x, c.y, m_z0};
        m_engine.GetFrame(-1, stage, 0);
        step.SetStagePosition(stage);
        items.AddItem(std::move(copy), false);
        ++m_placed;
        return true;
    }

    CEngine& m_engine;
    StepMaker m_make;
    std::span<const double> m_lensPixels;
    int m_ring;
    HoleSteps m_steps;
    int m_total;
    double m_z0;

    int m_placed = 0;
    /// The number that the next hole's name or position takes.
    std::uint32_t m_tool = 1;
    CItem* m_reference = nullptr;  // items keep their addresses while others are added
    CItem* m_origin = nullptr;
    int m_group = -1;
};

}  // namespace

bool GeneratorFacet::GenerateCircleItemsFromDraw(std::span<const CDraw0> figures, int alignment,
                                                 int conversionMode) {
    CEngine& engine = Engine();
    constexpr int kPositionGroup = 2;
    constexpr int kAligningHoles = 3;
    const int ring = std::exchange(m_state->converterRecords, false) ? kEntityRing : kRing;

    engine.EnableShowTool(false);
    const ScopeExit showTools{[&engine] { engine.EnableShowTool(true); }};
    m_state->loops.clear();
    const double z0 = engine.GetCurrentFlyPos(2);
    const int total = std::max(static_cast<int>(figures.size()), 1);
    const int progressStep = total / 100;
    engine.ShowProgressDlg(true);
    engine.UpdateProgressDlg(0);
    const ScopeExit hideProgress{[&engine] { engine.ShowProgressDlg(false); }};
    // The first hole sets its own tool up.
    engine.EditTool(ToolType::Crosshair);

    HolePattern holes{
        engine,
        m_state->lensPixels,
        ring,
        conversionMode == kPositionGroup ? HoleSteps::PositionGroup : HoleSteps::CopiesOfTheFirst,
        total,
        z0};
    int handled = 0;
    int reported = 0;
    for (const CDraw0& figure : figures) {
        if (alignment > 0 && holes.Placed() < kAligningHoles) {
            if (!holes.Align(figure))
                return false;
            continue;
        }
        if (holes.Placed() == 0) {
            if (!holes.TeachFirst(figure))
                return false;
            continue;
        }
        if (!holes.Add(figure))
            return false;
        ++handled;
        if (handled > reported + progressStep) {
            reported = handled;
            engine.UpdateProgressDlg(handled * 100 / total);
        }
    }
    return true;
}

}  // namespace kep

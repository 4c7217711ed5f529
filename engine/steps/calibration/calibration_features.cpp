/*
 * Turns a reference of known length into a pixel size, puts it in force in the engine's control,
 * and lets another step bring back the sizes stored for a lens. Teaching and running both note the
 * sizes in force first; Calculation then measures the picked items, and Apply scales the noted
 * size by nominal over measured. The number of picked items decides how the length is measured.
 * Each item keeps its own noted sizes and results, while the control holds the sizes that
 * currently apply.
 */
#include "engine/steps/calibration/calibration_features.h"

#include <cmath>

#include <fmt/format.h>

#include "devbase/motion/motion.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/geometry/line.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/finders/straight/linewidth_edge_finder.h"
#include "engine/tools/finders/tool.h"

namespace kep {
namespace {

// Apply does not divide by a measured length up to this; it keeps the current pixel size.
constexpr double kShortest = 1e-10;
// Two groups of four points, the first for X and the second for Y.
constexpr int kMostPoints = 8;
/// An edge tool needs more edge points than this to be measured edge to edge.
constexpr int kFewestEdgePoints = 10;
constexpr int kAxisOfX = 0;
constexpr int kAxisOfY = 1;

// The rule names points only, while Teach sets masks of its own that can also admit lines.
constexpr FunctionTraits Traits(NameSlot slot) {
    return {.slot = slot, .inserted = false, .picks = PickRule{" (=2", {KindBit::Point}, 1, 2}};
}

// Gives a reference, so that Apply can write the new size straight into the control. Any axis
// other than kAxisOfX counts as Y.
double& PixelSize(CONTROL_STRUCT& control, int axis) {
    return axis == kAxisOfX ? control.pixelX : control.pixelY;
}

// Accepts null, so a looked-up tool can be passed on unchecked. Ten edge points are too few,
// eleven are enough.
bool IsEdgeToolWithPoints(const CTool* tool) {
    return tool && tool->m_wType == ToolType::Edge && tool->GetEdgeTotal() > kFewestEdgePoints;
}

}  // namespace

// The label counts from 1 but the stored lens from 0: lens 0 is shown as "Cal1".
void SetCalibrationStep::SetLens(int lens) {
    Edit().m_dwState = static_cast<std::uint32_t>(lens);
    Edit().m_strText = fmt::format("Cal{}", lens + 1);
}

CCalibrateFeature::CCalibrateFeature(CEngine& engine, StepKind kind, NameSlot slot)
    : CFunctionFeature{engine, kind, Traits(slot)} {}

CCalibrateXFeature::CCalibrateXFeature(CEngine& engine)
    : CCalibrateFeature{engine, StepKind::CalibrateX, NameSlot::CalibrateX} {}

CCalibrateYFeature::CCalibrateYFeature(CEngine& engine)
    : CCalibrateFeature{engine, StepKind::CalibrateY, NameSlot::CalibrateY} {}

// Follows the variant being taught, not that of an existing item. GetString and Describe therefore
// also look at the variant stored in their item.
std::string CCalibrateXFeature::GetItemName() const {
    if (TeachVariant() != CalibrationVariant::Points)
        return CCalibrateFeature::GetItemName();
    return GetTextEntry(EngineText::Point) + " " + GetTextEntry(EngineText::Calibration);
}

TeachResult CCalibrateFeature::Teach(StepKind, int argument) {
    CEngine& engine = Engine();
    const int picked = engine.GetNameArraySize();
    // A refresh after a pick passes no argument, so taking every pick back starts anew.
    if (picked == 0)
        m_nSubKind = ForX() ? argument : 0;

    // What may be picked next depends on the picks so far, so the masks are built up from nothing
    // on each call.
    engine.ClearMaskArray();
    if (TeachVariant() == CalibrationVariant::Points) {
        engine.AddTeachMask(KindBit::Point);
        engine.EnableAddTeachItem(picked < kMostPoints);
        // These are the counts that Calculation can use: two points give one distance, four give a
        // line and two points across from it, and eight give one such group for each axis. After
        // three picks, for example, the user can add but not finish.
        engine.EnableFinishTeach(picked == 2 || picked == 4 || picked == kMostPoints);
        ShowTeachPrompt(" (=2, 4, 8", TeachCount::Picks);
        return TeachResult::Continuing;
    }

    // A linewidth brings its own width, so it completes the step alone; anything else needs a
    // partner.
    const CItem* first = picked == 1 ? engine.GetItem(engine.GetNameString(0)) : nullptr;
    const bool complete = picked >= 2 || (first && first->Has(KindBit::Linewidth));
    engine.AddTeachMask(KindBit::Point);
    // Two lines make no pair.
    if (!first || !first->Has(KindBit::Line))
        engine.AddTeachMask(KindBit::Line);
    engine.EnableAddTeachItem(!complete);
    engine.EnableFinishTeach(complete);
    ShowTeachPrompt(" (=2", TeachCount::Picks);
    return TeachResult::Continuing;
}

// Has to run before Calculation, which overwrites the sizes in the control. Calibrate X notes both
// axes because its point forms can change both; Calibrate Y notes its single size in slot 0.
void CCalibrateFeature::NoteBefore(CItem& item) const {
    CalibrationStep step{item};
    const CONTROL_STRUCT& control = Engine().GetControl();
    step.SetBefore(0, ForX() ? control.pixelX : control.pixelY);
    if (ForX())
        step.SetBefore(1, control.pixelY);
}

bool CCalibrateFeature::Prepare(CItem& item, Origin origin) {
    // A given item keeps the variant and the earlier sizes that it already carries.
    if (origin == Origin::Given)
        return true;
    SetSysFlag(item);
    if (ForX())
        CalibrationStep{item}.SetVariant(TeachVariant());
    NoteBefore(item);
    return true;
}

bool CCalibrateFeature::EndTeach(bool) {
    Engine().ClearTeachArray();
    CItem item = NewItem(ForX() ? NameSlot::CalibrateX : NameSlot::CalibrateY);
    item.m_arrName = Engine().GetPickedNames();
    // The order matters: Prepare notes the sizes that Calculation scales from. Calculation also
    // puts the new size in force, so a taught calibration applies without waiting for a run.
    if (!Prepare(item, Origin::Taught) || !Setup(item) || !Calculation(item, true))
        return Discard(item);
    // On such a machine the calibration is applied, and kept out of the program.
    if (Engine().IfTextResults()) {
        Discard(item);
        return true;
    }
    return AddToProgram(std::move(item)) != nullptr;
}

bool CCalibrateFeature::Run(CItem& item, RUN_STRUCT&) {
    item.SetValid(false);
    // Noted afresh, so each run scales from the size in force at that moment and not from the one
    // at teaching.
    NoteBefore(item);
    const bool done = Calculation(item, true);
    item.SetSucceeded(done);
    item.SetValid(done);
    return true;
}

std::string CCalibrateFeature::GetString(int form, const CItem& item) const {
    std::string title = GetItemName();
    if (ForX() && CalibrationStep{item}.Variant() == CalibrationVariant::Points)
        title = GetTextEntry(EngineText::Point) + " " + GetTextEntry(EngineText::Calibration);
    return CFeature::GetString(form, title, fmt::format("{:.6f}", CalibrationStep{item}.Nominal()),
                               item);
}

// Shows the size kept in the item, multiplied by unitFactor for display. The control may hold
// another size by then.
std::vector<std::string> CCalibrateFeature::Describe(const CItem& item) const {
    const CalibrationStep step{item};
    const EngineText size = ForX() ? EngineText::PixelSizeX : EngineText::PixelSizeY;
    std::string title = GetItemName();
    if (ForX() && step.Variant() == CalibrationVariant::Points)
        title = GetTextEntry(EngineText::Point) + " " + GetTextEntry(EngineText::Calibration);
    return {title, fmt::format("{} =  {:.10f}", GetTextEntry(size),
                               step.PixelSize() * Engine().GetControl().unitFactor)};
}

bool CCalibrateFeature::Apply(CItem& item, int axis, double measured, double nominal, double before,
                              bool secondPair) {
    CalibrationStep step{item};
    const auto store = [&](double value) {
        secondPair ? step.SetPixelSizeY(value) : step.SetPixelSize(value);
    };
    double& size = PixelSize(Engine().GetControl(), axis);
    // The item still receives a pixel size, namely the one that stays in force.
    if (std::abs(measured) <= kShortest) {
        store(size);
        return false;
    }
    store(nominal * before / measured);
    size = secondPair ? step.PixelSizeY() : step.PixelSize();
    return true;
}

// No value means that the edge points do not apply, and MeasurePair keeps its own distance. If the
// finder has no average, the result is 0 instead; that replaces the distance, and Apply then
// leaves the size alone.
std::optional<double> CCalibrateFeature::EdgeWidth(const CItem& first, const CItem& second) const {
    if (!first.Has(KindBit::ImageTool) || !second.Has(KindBit::ImageTool))
        return std::nullopt;
    const CTool* firstTool = Engine().GetTool(first.m_dwTool);
    const CTool* secondTool = Engine().GetTool(second.m_dwTool);
    if (!IsEdgeToolWithPoints(firstTool) || !IsEdgeToolWithPoints(secondTool))
        return std::nullopt;
    CLinewidthEdgeFinder finder;
    finder.SetEdgePoints(StripeEdge::First, firstTool->m_pEdge);
    finder.SetEdgePoints(StripeEdge::Second, secondTool->m_pEdge);
    return finder.CalcAverageWidth().value_or(0.0);
}

std::optional<double> CCalibrateFeature::MeasurePair(const CItem& item, const CItem& first,
                                                     const CItem& second) const {
    // A line from either item lands in the same variable, so the order of picking does not matter.
    // Two lines leave both points empty, and the pair is turned down below.
    std::optional<CDLine> line;
    std::optional<CDPoint> a;
    std::optional<CDPoint> b;
    if (first.Has(KindBit::Line))
        line = LineOf(first);
    else
        a = PointOf(first);
    if (second.Has(KindBit::Line))
        line = LineOf(second);
    else
        b = PointOf(second);

    // For points at (0, 0) and (3, 4), Calibrate Y measures 4, Calibrate X along X measures 3, and
    // the point variant measures 5.
    std::optional<double> measured;
    if (line) {
        const std::optional<CDPoint>& point = a ? a : b;
        if (!point || (a && b))
            return std::nullopt;
        measured = line->Distance(*point);
    } else if (!ForX()) {
        measured = std::abs(a->y - b->y);
    } else if (CalibrationStep{item}.Variant() == CalibrationVariant::AlongX) {
        measured = std::abs(a->x - b->x);
    } else {
        measured = std::hypot(a->x - b->x, a->y - b->y);
    }
    // The point variant keeps the distance between its points; the other forms prefer the mean
    // width between the edges when both tools supply one.
    const bool refines = !ForX() || CalibrationStep{item}.Variant() == CalibrationVariant::AlongX;
    if (const auto width = refines ? EdgeWidth(first, second) : std::nullopt)
        measured = width;
    return measured;
}

// Expects four names for each pair, which Calculation ensures by its count. A name without an item
// ends the work before any size is changed.
bool CCalibrateFeature::CalculatePairs(CItem& item, int pairs) {
    CalibrationStep step{item};
    std::vector<CDPoint> points;
    for (int n = 0; n < 4 * pairs; ++n) {
        const CItem* source = Engine().GetItem(item.m_arrName[n]);
        if (!source)
            return false;
        points.push_back(PointOf(*source));
    }
    // Each four points are a line through the first two and the two across from it.
    const auto across = [&](int first) -> std::optional<double> {
        CDLine line;
        if (!line.Fit(points[first], points[first + 1], ProjectionPlane::XY))
            return std::nullopt;
        // The mean evens out a slight slant: distances of 0.498 and 0.502 count as 0.5.
        return (line.Distance(points[first + 2]) + line.Distance(points[first + 3])) / 2;
    };
    const auto alongX = across(0);
    if (!alongX)
        return false;
    // Has to come before the Y result, because PixelSizeY is stored in the same slot. After eight
    // points the item no longer holds the measured X length.
    step.SetMeasured(*alongX);
    CONTROL_STRUCT& control = Engine().GetControl();
    const bool changed = Apply(item, kAxisOfX, *alongX, step.Nominal(), step.Before(0), false);
    // One group says nothing about Y, so Y takes over the X size, but only if X was really
    // rescaled.
    if (pairs == 1) {
        if (changed)
            control.pixelY = control.pixelX;
        return true;
    }
    const auto alongY = across(4);
    if (!alongY)
        return false;
    Apply(item, kAxisOfY, *alongY, step.NominalY(), step.Before(1), true);
    return true;
}

// For Calibrate X, four or eight sources go to CalculatePairs; otherwise one source must be a
// linewidth, and from two on the first two are measured as a pair. The result tells whether a
// length could be measured, not whether the pixel size changed.
bool CCalibrateFeature::Calculation(CItem& item, bool) {
    const std::size_t sources = item.m_arrName.size();
    const bool points = ForX() && CalibrationStep{item}.Variant() == CalibrationVariant::Points;
    if (ForX() && (sources == 4 || sources == 2 * 4))
        return CalculatePairs(item, static_cast<int>(sources / 4));
    if (sources == 0)
        return false;

    const CItem* first = Engine().GetItem(item.m_arrName[0]);
    if (!first)
        return false;
    const int axis = ForX() ? kAxisOfX : kAxisOfY;
    CalibrationStep step{item};
    if (sources == 1) {
        if (!first->Has(KindBit::Linewidth))
            return false;
        item.m_dPoint = first->m_dPoint;
        step.SetMeasured(ToolStep{*first}.Width());
        Apply(item, axis, step.Measured(), step.Nominal(), step.Before(0), false);
        return true;
    }

    const CItem* second = Engine().GetItem(item.m_arrName[1]);
    if (!second)
        return false;
    const auto measured = MeasurePair(item, *first, *second);
    if (!measured)
        return false;
    step.SetMeasured(*measured);
    // A length too short to scale by ends here, before the Y size or the lens is written.
    if (!Apply(item, axis, *measured, step.Nominal(), step.Before(0), false))
        return true;

    CONTROL_STRUCT& control = Engine().GetControl();
    // A distance between points may run in any direction, so its size serves both axes.
    if (points)
        control.pixelY = control.pixelX;
    CZoom* zoom = Engine().Zoom();
    // The current lens gets the new size too. Without a zoom or a current lens, only the control
    // holds it.
    if (CLens* lens = zoom ? zoom->GetCurLens() : nullptr) {
        if (ForX()) {
            lens->pixelX = step.PixelSize();
            if (points)
                lens->pixelY = step.PixelSize();
        } else {
            lens->pixelY = step.PixelSize();
        }
    }
    return true;
}

CSetCalibrationFeature::CSetCalibrationFeature(CEngine& engine)
    : CFunctionFeature{engine, StepKind::SetCalibration, {.slot = NameSlot::Calibration}} {}

std::string CSetCalibrationFeature::GetString(int, const CItem& item) const {
    return fmt::format("{} ({})", GetItemName(), SetCalibrationStep{item}.Label());
}

std::vector<std::string> CSetCalibrationFeature::Describe(const CItem& item) const {
    return {GetItemName(), SetCalibrationStep{item}.Label()};
}

// Makes the lens current as soon as the step is added. Run does not read its run data, so an empty
// structure will do.
void CSetCalibrationFeature::OnAdded(CItem& item) {
    RUN_STRUCT run;
    Run(item, run);
}

bool CSetCalibrationFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    const int lens = SetCalibrationStep{item}.Lens();
    // A lens that the table lacks leaves the calibration as it is.
    if (lens < 0 || lens >= kLensTableSize)
        return true;
    CONTROL_STRUCT& control = engine.GetControl();
    // Replaces whatever sizes an earlier calibration step put in force.
    control.pixelX = engine.GetLens(lens).pixelX;
    control.pixelY = engine.GetLens(lens).pixelY;
    engine.SetCurLens(lens);
    // Motion may be absent; the lens is then current in the engine alone.
    if (CMotion* motion = engine.Motion())
        motion->Outport(kLensPort, lens, 1);
    return true;
}

}  // namespace kep

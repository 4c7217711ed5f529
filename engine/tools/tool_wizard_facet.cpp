/*
 * Gathers copies of the active tool's record and builds a tool from their positions. The number of
 * positions picks the tool type unless the caller names one, and the tool group then selects that
 * tool and runs its wizard. A circle too large for the image goes another way: it is fitted in
 * pixels, turned into a drawing in stage coordinates and handed to the engine, which generates the
 * steps. DoToolWizardLargeCircle does not test the size itself, so IfToolWizardLargeCircle has to
 * be asked beforehand.
 */
#include "engine/tools/tool_wizard_facet.h"

#include <algorithm>

#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/lists/indexing.h"
#include "engine/engine.h"
#include "engine/geometry/circle.h"
#include "engine/output/draw.h"
#include "engine/output/figure_values.h"
#include "engine/tools/tool_group.h"
#include "platform/scope_exit.h"

namespace kep {
namespace {

/// What a circle tool needs around its circle, in pixels.
constexpr double kRoomForRing = 20;
/// How `GenerateItemFromDraw` is asked to measure a circle in pieces.
constexpr int kLargeCircleConversion = 10;

// No positions give no type, which makes DoToolWizard fail and IfToolWizardLargeCircle answer
// false.
std::optional<ToolType> TypeFor(int positions) {
    if (positions == 0)
        return std::nullopt;
    return positions <= 2 ? ToolType::Edge : positions == 3 ? ToolType::Arc : ToolType::Circle;
}

std::optional<CDCircle> CircleThrough(const std::vector<Point>& positions) {
    std::vector<CDPoint> points;
    for (const Point position : positions)
        points.emplace_back(position.x, position.y, 0.0);
    CDCircle circle;
    return circle.Fit(points) ? std::optional{circle} : std::nullopt;
}

/// It only guides the tools that will measure the circle, so the camera's angle is left out.
CDraw0 DrawingOf(const CDCircle& inImage, CEngine& engine) {
    const CONTROL_STRUCT& control = engine.GetControl();
    // Both distances are in pixels from the image centre, and become stage lengths only when
    // multiplied by the pixel size below.
    const double right = inImage.centre.x - engine.GetImageCenter().x;
    const double down = inImage.centre.y - engine.GetImageCenter().y;
    CDraw0 drawing;
    drawing.m_wType = EntityType::Circle;
    RoundFigure circle{drawing};
    // Down is subtracted where right is added. With the stage at (2, 3), pixels of 0.01 and both
    // signs 1, a centre 100 right and 50 down lies at (3, 2.5).
    circle.SetCentre({engine.GetFlyPos(kAxisX) + right * control.signX * control.pixelX,
                      engine.GetFlyPos(kAxisY) - down * control.signY * control.pixelY,
                      engine.GetFlyPos(kAxisZ)});
    // One pixel size serves for the radius, so the figure stays a circle even if pixelX and pixelY
    // differ.
    circle.SetOnlyRadius(inImage.radius * control.pixelX);
    return drawing;
}

}  // namespace

struct ToolWizardFacet::State {
    bool enabled = false;
    std::vector<CTool> collected;
};

ToolWizardFacet::ToolWizardFacet() = default;

void ToolWizardFacet::EnableToolWizard(bool on) {
    m_state->enabled = on;
}

bool ToolWizardFacet::IfToolWizard() const {
    return m_state->enabled;
}

void ToolWizardFacet::AddToolWizard() {
    if (const CTool* active = Engine().GetTool())
        m_state->collected.push_back(*active);
}

void ToolWizardFacet::RemoveToolWizard(int index) {
    std::vector<CTool>& collected = m_state->collected;
    // With three entries, index 1 removes the middle one, while -1 and 3 both remove the last. An
    // empty list stays as it is.
    if (ElementAt(collected, index))
        collected.erase(collected.begin() + index);
    else if (!collected.empty())
        collected.pop_back();
}

void ToolWizardFacet::ClearToolWizard() {
    m_state->collected.clear();
}

int ToolWizardFacet::GetToolWizardTotal() const {
    return CountOf(m_state->collected);
}

const CTool* ToolWizardFacet::GetToolWizard(int index) const {
    return ElementAt(m_state->collected, index);
}

std::vector<Point> ToolWizardFacet::GetToolWizardPoints() const {
    // Sized beforehand because transform writes over existing elements; the points keep the order
    // of collection.
    std::vector<Point> points(m_state->collected.size());
    std::ranges::transform(m_state->collected, points.begin(), &CTool::GetPos);
    return points;
}

bool ToolWizardFacet::CanDoWizardTool(ToolType type) const {
    const CImageToolFeature* tool = Engine().GetToolFeature(type);
    return tool && tool->CanDoWizard();
}

bool ToolWizardFacet::DoToolWizard(std::optional<ToolType> type) {
    const auto chosen = type ? type : TypeFor(GetToolWizardTotal());
    CToolGroup& group = Engine().GetToolGroup();
    // The order of the tests matters: Active() is used only after SelectTool has succeeded.
    return chosen && group.SelectTool(*chosen) && group.Active()->DoWizard();
}

bool ToolWizardFacet::IfToolWizardLargeCircle(std::optional<ToolType> type) const {
    // An empty optional also differs from Circle, so a call without type or positions ends here.
    if ((type ? type : TypeFor(GetToolWizardTotal())) != ToolType::Circle)
        return false;
    const auto circle = CircleThrough(GetToolWizardPoints());
    if (!circle)
        return false;
    const Size image = Engine().ToolCamera().GetImageSize();
    const CDPoint& at = circle->centre;
    const double toBorder = std::min({at.x, at.y, image.width - at.x, image.height - at.y});
    // In a 640 by 480 image, a circle at (320, 240) has 240 to the nearest border: radius 225
    // leaves 15 and counts as large, radius 220 leaves exactly 20 and does not. A centre outside
    // the image gives a negative distance and so counts as large.
    return toBorder - circle->radius < kRoomForRing;
}

bool ToolWizardFacet::DoToolWizardLargeCircle() {
    CEngine& engine = Engine();
    const auto circle = CircleThrough(GetToolWizardPoints());
    if (!circle)
        return false;
    // Made before the switch to offline, so the stage position is read in the mode the engine was
    // in.
    const CDraw0 drawing = DrawingOf(*circle, engine);

    // The captures save both modes at this point, so this must stand before the two calls that
    // change them. The modes come back after the return value has been worked out, whether
    // generation succeeds or not.
    const ScopeExit backToMachine{
        [&engine, offline = engine.IfOffline(), simulated = engine.IfToolSimulation()] {
            engine.EnableOffline(offline);
            engine.EnableToolSimulation(simulated);
        }};
    engine.EnableOffline(true);
    engine.EnableToolSimulation(true);
    return engine.GenerateItemFromDraw(drawing, kLargeCircleConversion, kFilterCircles);
}

}  // namespace kep

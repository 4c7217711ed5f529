/*
 * Manages an engine's image tools: it selects, teaches, shows and runs them, and places stored
 * records on the part. The group holds the tools and knows the active one, on which most calls
 * here act, and those calls do nothing or give an empty answer when there is none. Stored records
 * come from the engine by number, are copied and then transformed, so the program keeps them as
 * taught. InitToolGroup must run before the tools are used, since it registers them and selects
 * the crosshair.
 */
#include "engine/tools/tool_facet.h"

#include <utility>
#include <vector>

#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/geometry/line.h"
#include "engine/tools/finders/finder_source.h"
#include "engine/tools/finders/tool_results.h"
#include "engine/tools/tool_group.h"
#include "engine/tools/tool_settings.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

// Image pixels kept free along each side: a 640 by 480 picture leaves 10 to 630 across and 10 to
// 470 down.
constexpr int kImageBorder = 10;
/// What the auxiliary channel is given, where it feeds the focus laser, for all tools but focus.
constexpr int kBeamOutsideFocusing = 1000;

/// Small models keep the operator's tool on the screen while he browses the program. A step that
/// runs or is modified needs its own, though.
bool MayReplaceActiveTool(const CEngine& engine) {
    using enum WorkMode;
    const WorkMode mode = engine.GetMode();
    return engine.Machine().ShowsToolsAlways() || mode == BallTool || mode == Run ||
           mode == Modify || engine.GetToolID() == ToolType::Crosshair;
}

// Works on a copy, so that repeated runs start from the taught place and do not add one shift to
// another. Number 0 stands for no stored tool and gives nothing, as does a number without a
// record.
std::optional<CTool> PlacedOnPart(CEngine& engine, std::uint32_t number,
                                  std::span<const double> taughtAt) {
    const CTool* stored = number == 0 ? nullptr : engine.GetTool(number);
    if (!stored)
        return std::nullopt;
    CTool placed = *stored;
    engine.TransformTool(taughtAt, placed, ToolTransform::ToImage);
    return placed;
}

}  // namespace

// The empty camera takes the place of a missing one, so ToolCamera can return a reference in any
// case. It is declared first and therefore destroyed last, after the source that may point to it
// and the group of tools.
struct ToolFacet::State {
    mutable CVision noCamera;
    FinderSource source;
    CToolGroup group;
};

ToolFacet::ToolFacet() = default;

void ToolFacet::InitToolGroup() {
    // The source gets its camera first, so that it is already set when the crosshair becomes the
    // active tool.
    FollowActiveCamera();
    RegisterTools(Engine(), m_state->group);
    m_state->group.SelectTool(ToolType::Crosshair);
}

CToolGroup& ToolFacet::GetToolGroup() {
    return m_state->group;
}

CImageToolFeature* ToolFacet::GetToolFeature(ToolType type) const {
    return m_state->group.GetTool(type);
}

CImageToolFeature* ToolFacet::GetActiveTool() const {
    return m_state->group.Active();
}

// This is the active tool's own record and not a copy: changes made through it take effect in the
// tool, and another selection makes it the wrong one to hold.
CTool* ToolFacet::GetTool() const {
    return GetActiveTool() ? &GetActiveTool()->Get() : nullptr;
}

// No active tool also counts as the crosshair, which lets MayReplaceActiveTool put a stored tool
// on the screen in that state.
ToolType ToolFacet::GetToolID() const {
    return GetActiveTool() ? GetActiveTool()->IsA() : ToolType::Crosshair;
}

bool ToolFacet::IfRightTool() const {
    return GetActiveTool() && GetActiveTool()->IfRightKind();
}

CVision& ToolFacet::ToolCamera() const {
    CVision* camera = Engine().Vision();
    return camera ? *camera : m_state->noCamera;
}

Point ToolFacet::GetImageCenter() const {
    return {ToolCamera().GetCenterX(), ToolCamera().GetCenterY()};
}

Rect ToolFacet::GetInnerImageArea() const {
    return Rect::Of(ToolCamera().GetImageSize()).Inflated(-kImageBorder, -kImageBorder);
}

const FinderSource& ToolFacet::GetFinderSource() const {
    return m_state->source;
}

void ToolFacet::EnableToolSimulation(bool on) {
    m_state->source.EnableToolSimulation(on);
}

bool ToolFacet::IfToolSimulation() const {
    return m_state->source.IfToolSimulation();
}

// The source is handed the address of the camera in use at this moment, so this has to be called
// again when the engine turns to another camera.
void ToolFacet::FollowActiveCamera() {
    m_state->source.SetVision(&ToolCamera());
}

bool ToolFacet::EditTool(ToolType type) {
    CEngine& engine = Engine();
    // The magnifier goes with the crosshair, whose type is 0.
    if (CVision* live = engine.Vision(CameraSlot::Live))
        live->SetAdjustment(CameraAdjustment::MagnifierHidden, static_cast<int>(type));
    // Clearing acts on the active tool, so it must come before SelectTool, while that is still the
    // old one. When the ball tool is to be resumed, the old tool's points, drawing and count are
    // kept.
    if (engine.GetControl().resumeMode != WorkMode::BallTool) {
        ClearTool();
        ClearToolDraw();
        // The count is of the points that the last run found, and they are gone: the new tool has
        // found none until it runs.
        engine.GetControl().toolEdgeTotal = 0;
    }
    engine.SetTeachSelection(engine.GetToolTeach(TeachRow::Automatic));
    // The focus tool is left out, so that its choice does not overwrite the laser's setting.
    if (CMotion* motion = engine.Motion();
        motion && type != ToolType::Focus &&
        (motion->GetSetting(MotionSetting::LightOptions) & kAuxIsLaserBeam))
        motion->SetLightAux(kBeamOutsideFocusing);

    if (!engine.IfToolAutoTeach())
        return m_state->group.SelectTool(type);

    // The new tool teaches itself where the old one lies.
    engine.ClearToolWizard();
    // Has to happen before the selection, while the old tool is still the active one. The list is
    // emptied beforehand, so it holds nothing from an earlier teach.
    engine.AddToolWizard();
    // AutoTeach runs only if the selection succeeded. The result is kept in a variable so that the
    // list is emptied after a failure too.
    const bool taught =
        m_state->group.SelectTool(type) && GetActiveTool()->AutoTeach(AutoTeachMode::Free);
    engine.ClearToolWizard();
    return taught;
}

bool ToolFacet::SetTool(const CTool& record) {
    return m_state->group.SetTool(record);
}

bool ToolFacet::ProcessTool() {
    return GetActiveTool() && GetActiveTool()->Process();
}

bool ToolFacet::TeachTool() {
    // Teaching by hand takes its selection from the manual row, where EditTool takes the automatic
    // one, so it must be set again before the tool teaches.
    Engine().SetTeachSelection(Engine().GetToolTeach(TeachRow::Manual));
    return GetActiveTool() && GetActiveTool()->Teach();
}

void ToolFacet::ResetTool() {
    if (CImageToolFeature* tool = GetActiveTool()) {
        tool->Reset();
        tool->Show();
    }
}

bool ToolFacet::SetupTool() {
    return SetupActiveTool();
}

bool ToolFacet::SetupActiveTool() {
    return GetActiveTool() && GetActiveTool()->Setup();
}

// Fits a line through the active tool's edge points and stores its coefficients in the record.
// With `convert` the line is in machine coordinates, otherwise in the units the points already
// have.
bool ToolFacet::FitToolLine(bool convert) {
    CTool* tool = GetTool();
    if (!tool || tool->m_pEdge.empty())
        return false;
    // This overwrites the points, and they stay converted even if the fit fails. A second call for
    // the same points must therefore pass false.
    if (convert)
        Engine().ConvertEdgePoints(*tool);

    std::vector<CDPoint> points;
    // The points lie flat at height 0, which the projection onto XY leaves out of the fit.
    for (const EdgeStruct edge : tool->m_pEdge)
        points.emplace_back(edge.x, edge.y, 0.0);
    CDLine line;
    if (!line.Fit(points, ProjectionPlane::XY))
        return false;
    LineToolResult{*tool}.SetLine({line.a, line.b, line.c});
    return true;
}

int ToolFacet::GetToolEdgeTotal() const {
    return Engine().GetControl().toolEdgeTotal;
}

void ToolFacet::ClearTool() {
    ClearToolEdgePoints(EdgeClearing::Always);
}

void ToolFacet::ClearToolEdgePoints(EdgeClearing when) {
    if (CImageToolFeature* tool = GetActiveTool())
        tool->ClearEdge(when);
}

void ToolFacet::ClearToolDraw() {
    if (CImageToolFeature* tool = GetActiveTool())
        tool->ClearToolDraw();
}

void ToolFacet::ForgetToolResults() {
    // Goes by type number from 0, and skips the types for which the group has no tool.
    for (int type = 0; type < kToolTypeCount; ++type) {
        if (CImageToolFeature* tool = GetToolFeature(static_cast<ToolType>(type)))
            tool->ForgetResult();
    }
    Engine().GetControl().toolEdgeTotal = 0;
}

std::string ToolFacet::GetToolPromptString() const {
    return GetActiveTool() ? GetActiveTool()->m_strPrompt : std::string{};
}

void ToolFacet::SetToolPromptString(std::string prompt) {
    if (CImageToolFeature* tool = GetActiveTool())
        tool->m_strPrompt = std::move(prompt);
}

// Number 0 shows the active tool where it is. Any other number replaces the active tool's record
// first, even if `show` is false, and nothing is shown if that fails.
void ToolFacet::ShowTool(std::uint32_t number, std::span<const double> taughtAt, bool show) {
    if (!MayReplaceActiveTool(Engine()))
        return;
    // The overlay is off while the tool is replaced and drawn, and comes back on below whether or
    // not the placing succeeded. The early return above comes before this, so it leaves the
    // overlay alone.
    ToolCamera().SetAdjustment(CameraAdjustment::ShowOverlay, 0);
    const bool isReady = number == 0 || PlaceOnPart(number, taughtAt);
    if (show && isReady && GetActiveTool())
        GetActiveTool()->Show();
    ToolCamera().SetAdjustment(CameraAdjustment::ShowOverlay, 1);
}

// The stored record is copied once, into the tool that is to show it, and placed there.
bool ToolFacet::PlaceOnPart(std::uint32_t number, std::span<const double> taughtAt) {
    const CTool* stored = Engine().GetTool(number);
    if (!stored || !SetTool(*stored))
        return false;
    // After a successful SetTool the active tool holds the copy, so GetTool gives the record to
    // transform while the stored one stays as taught.
    Engine().TransformTool(taughtAt, *GetTool(), ToolTransform::ToImage);
    // The count goes with the centre that the panel shows: the one this record found, if any.
    Engine().GetControl().toolEdgeTotal = stored->m_seenFrom ? stored->m_seenFrom->points : 0;
    return true;
}

// False means either that there is no such record or that the search failed; only the failed
// search beeps.
bool ToolFacet::RunTool(std::uint32_t number, std::span<const double> taughtAt) {
    const auto placed = PlacedOnPart(Engine(), number, taughtAt);
    if (!placed)
        return false;
    const bool found = m_state->group.RunTool(*placed);
    if (!found)
        Desktop::Current().Beep();
    return found;
}

// Draws the record at its stored place, without the transformation that ShowTool and RunTool
// apply.
void ToolFacet::DrawTool(std::uint32_t number) {
    if (const CTool* stored = number == 0 ? nullptr : Engine().GetTool(number))
        m_state->group.DrawTool(*stored);
}

// The record only settles the type. The text comes from the group's tool of that type, and so
// tells of what that tool holds now, not of the stored record.
std::string ToolFacet::GetToolString(std::uint32_t number, int what) const {
    const CTool* stored = Engine().GetTool(number);
    const CImageToolFeature* tool = stored ? GetToolFeature(stored->m_wType) : nullptr;
    return tool ? tool->GetString(what) : std::string{};
}

void ToolFacet::DoFocus() {
    if (CImageToolFeature* focus = GetToolFeature(ToolType::Focus))
        focus->Process();
}

void ToolFacet::ResetTools() {
    for (CImageToolFeature* tool : m_state->group.Tools())
        tool->Reset();
}

void ToolFacet::ResetToolCenter() {
    // Placed for the picture now in use, so that following its size later moves nothing.
    Engine().ChangeImageSize();
    for (CImageToolFeature* tool : m_state->group.Tools())
        tool->SetPos(GetImageCenter());
}

// The copies are kept by the tools themselves, so RestoreTools should be given the same type as
// the backup it is to undo.
void ToolFacet::BackupTools(std::optional<ToolType> type) {
    for (CImageToolFeature* tool : m_state->group.Tools(type))
        tool->BackupTool();
}

void ToolFacet::RestoreTools(std::optional<ToolType> type) {
    for (CImageToolFeature* tool : m_state->group.Tools(type))
        tool->RestoreTool();
}

void ToolFacet::MoveTools(int dx, int dy, std::optional<ToolType> type) {
    for (CImageToolFeature* tool : m_state->group.Tools(type)) {
        if (type)
            tool->MoveRelative1({dx, dy});
        else
            tool->MoveRelative({dx, dy});
    }
}

// Reads from the same engine path to which SaveTools writes, so the two must change together.
bool ToolFacet::OpenTools() {
    return m_state->group.LoadToolPresets(Engine().GetPath());
}

bool ToolFacet::SaveTools() {
    return m_state->group.SaveToolPresets(Engine().GetPath());
}

}  // namespace kep

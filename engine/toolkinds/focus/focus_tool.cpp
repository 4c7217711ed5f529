/*
 * Brings the surface under the tool into focus and records the height found. Process deals with
 * the laser sensor itself and leaves the other ways to Search, which drives the zoom's focus,
 * scores the image where the stage stands, or hands over to FocusWithStage. There SearchFocus
 * picks between the laser beam and a contrast sweep. Heights and curves go into the tool's record,
 * while the focus axis, the focus position and the flag that keeps later tools at this height
 * belong to the engine.
 */
#include "engine/toolkinds/focus/focus_tool.h"

#include <array>
#include <cstdint>

#include "devbase/motion/motion.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/toolkinds/focus/contrast_focus.h"
#include "engine/toolkinds/focus/laser_focus.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

constexpr ToolTraits kTraits{.type = ToolType::Focus,
                             .name = EngineText::FocusTool,
                             .outline = OutlineShape::ScanArea,
                             .gives = {KindBit::Point},
                             .rotation = Rotation::ByHandle,
                             .searchDisplay = SearchDisplay::LeftToHost};

/// On smaller models a run always stops at a focus step.
constexpr int kFirstUnattendedModel = 1000;
// Stored as the peak when a sweep gave a curve but no height could be picked from it.
constexpr int kNoPeak = -1;

}  // namespace

CFocusTool::CFocusTool(CEngine& engine) : CFinderTool{engine, kTraits} {}

void CFocusTool::Reset() {
    ResetPosition();
    SetSize({30, 30});
    SetInterval(1);
    SetRelThreshold(10);
    EnableCentroid(true);
    EnableMultipEdge(false);
    SetFixThreshold(2);
    SetPolarity(Polarity::Any);
    SetFocusParam({.range = 0.01, .time = 2.0});
    SetFocusType(FocusType::Edge);
    // Keeps the rank's low byte and puts the engine's present focus axis into the high one, from
    // which Search takes it again.
    SetRank({GetRank().low, m_engine.GetControl().focusAxis});
    m_strPrompt = GetString();
    ResetResult();
}

// Focusing

bool CFocusTool::Process() {
    // Cleared before anything can fail, so that an unsuccessful focus does not leave the flag of
    // an earlier one standing.
    m_engine.EnableToolInFocus(false);
    m_Tool.SetCenter(ToEdge(GetPos()));
    if (GetFocusType() != FocusType::Laser || !m_engine.Laser())
        return CFinderTool::Process();

    // The controller is tested first because the probe moves an axis through it without a test of
    // its own.
    const bool found = m_engine.Motion() && FocusByLaserProbe(m_engine, GetFocusParam().range);
    m_engine.EnableToolInFocus(found && IfCentroid());
    return found;
}

bool CFocusTool::Search() {
    // A search that fails from here on leaves a height of 0 and not that of the run before.
    FocusToolResult{m_Tool}.SetHeight(0.0);
    if (m_engine.GetSystem() < kFirstUnattendedModel)
        EnablePause(true);
    // The rank is checked before it is stored, since the engine's focus axis is later used to
    // address the motion controller.
    if (GetRank().high >= kMaxAxes)
        return false;
    m_engine.GetControl().focusAxis = GetRank().high;

    CZoom* zoom = m_engine.Zoom();
    // A zoom with its own focus drive goes before the "expected" switch: with both, the drive is
    // still moved.
    const bool hasZoomDrive = zoom && zoom->GetFocus() != 0;
    if (!hasZoomDrive && !IfExpected())
        return FocusWithStage();

    // The stage stays, and a step must not take the height of some earlier focus for its own.
    const double height = m_engine.GetFlyPos(kAxisZ);
    m_engine.SetToolFocusPos(height);
    if (hasZoomDrive)
        FocusWithZoomDrive(*zoom);
    else
        m_Tool.m_pEdge = {{ScoreFrame(), height}};
    return true;
}

bool CFocusTool::FocusWithStage() {
    CMotion* motion = m_engine.Motion();
    if (!motion)
        return false;
    const int focusAxis = m_engine.GetControl().focusAxis;

    // The flag is up just for the search, and comes down before the height is tested, so a failed
    // search lowers it too.
    m_engine.SetFocusFlag(1);
    const auto height =
        SearchFocus(motion->GetSetting(MotionSetting::MotorisedFocus) > 0 ? kAxisZ : focusAxis);
    m_engine.SetFocusFlag(0);
    motion->RestoreSpeed(kAxisZ);
    if (!height)
        return false;

    FocusToolResult{m_Tool}.SetHeight(*height);
    if (m_engine.GetMode() == WorkMode::Run) {
        // Done in a run alone: the position is read back from the focus axis after the search has
        // let go of it.
        m_engine.SetToolFocusPos(m_engine.GetFlyPos(focusAxis));
        m_engine.EnableToolInFocus(IfCentroid());
    }
    return true;
}

/// The height that the axis has been taken to.
std::optional<double> CFocusTool::SearchFocus(int axis) {
    // FocusWithStage has already made sure of the controller. A Circle tool without the beam
    // option is focused by contrast like the rest.
    if (GetFocusType() == FocusType::Circle &&
        m_engine.Motion()->GetSetting(MotionSetting::LightOptions) & kAuxIsLaserBeam)
        return FocusByLaserBeam(m_engine, axis);

    const auto [height, curve, peak] = FocusByContrast(m_engine, *this, m_finder, axis);
    // The curve is kept even when no height came of it, so a failed sweep can still be looked at.
    for (int sample = 0; sample < curve.Samples(); ++sample)
        m_Tool.m_pEdge.push_back({curve.scores[sample], curve.positions[sample]});
    if (curve.Samples() > 0)
        FocusToolResult{m_Tool}.SetPeak(peak.value_or(kNoPeak));
    return height;
}

/// The drive's position is not read on the way: the frames are taken to be spread over its travel.
void CFocusTool::FocusWithZoomDrive(CZoom& zoom) {
    constexpr int kDrive = 1;
    constexpr int kFirstCount = 1;
    constexpr int kFrames = 30;

    zoom.MoveToCount(kDrive, kFirstCount);
    zoom.WaitMoveDone(kDrive);
    const int start = zoom.GetCount(kDrive).value_or(kFirstCount);
    const int travel = zoom.GetTotalCounts(kDrive);

    // There is no wait here: the frames are taken while the drive travels, and the wait after the
    // loop lets it finish before it is sent back.
    zoom.MoveToCount(kDrive, travel);
    std::array<double, kFrames> scores{};
    for (double& score : scores) {
        Camera().Snap();
        score = ScoreFrame();
    }
    zoom.WaitMoveDone(kDrive);

    // No peak and a peak in the first frame both come out as 0 and send the drive back to its
    // start. Otherwise, with a travel of 3000, frame 12 of 30 gives count 1200. The 64-bit index
    // keeps the product from overflowing.
    const std::int64_t peak = FindPeak(scores).value_or(0);
    zoom.MoveToCount(kDrive, peak > 0 ? static_cast<int>(travel * peak / kFrames) : start);
}

double CFocusTool::ScoreFrame() {
    // The score is left in the finder's record, so it has to be measured before it is read.
    m_finder.MeasureFocus();
    return FocusToolResult{m_finder.GetTool()}.FocusValue();
}

// Drawing

void CFocusTool::Draw(ToolPainter& painter) {
    // The outline is chosen anew at each drawing because it depends on the focus type. For a
    // circle the size's y is the radius.
    if (GetFocusType() == FocusType::Circle) {
        UseOutline(OutlineShape::Disc);
        painter.DrawArc(painter.Pos(), painter.GetSize().y);
    } else {
        UseOutline(OutlineShape::ScanArea);
        painter.DrawScanArea();
        painter.DrawRotateHandle();
    }
    painter.DrawHandles();
    DrawTypeMark(painter);
}

void CFocusTool::DrawTypeMark(ToolPainter& painter) const {
    constexpr int kAreaMarkRadius = 12;
    constexpr int kCrossArm = 10;
    // A negative reach gives the far end, so the line is centred on the tool.
    const auto drawThrough = [&](double direction, int reach) {
        painter.DrawLine(painter.Towards(painter.Pos(), direction, -reach),
                         painter.Towards(painter.Pos(), direction, reach));
    };
    if (GetFocusType() == FocusType::Edge) {
        drawThrough(GetDirection(), painter.GetSize().x);
    } else if (GetFocusType() == FocusType::Area) {
        painter.DrawArc(painter.Pos(), kAreaMarkRadius);
    } else if (GetFocusType() == FocusType::Laser || painter.IsScaled()) {
        // The cross marks a laser tool at any scale, and the types not named above when the
        // painter is scaled.
        drawThrough(GetDirection(), kCrossArm);
        drawThrough(GetDirection() + kQuarterTurn, kCrossArm);
    }
}

}  // namespace kep

/*
 * Keeps the image tools' shared state in one hidden State and passes it in and out, storing values
 * as given without checking their range. Three parts do more than store: showing the tools also
 * starts or stops the camera's drawing activity, the scaled image sizes are worked out from the
 * camera on request, and following the mouse is decided by the engine's video configuration. The
 * locks, auto-teach and the two teach rows sit together in ToolSettings; the other values lie
 * beside it and start from their defaults.
 */
#include "engine/tools/tool_settings_facet.h"

#include <atomic>

#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "engine/tools/tool_display.h"
#include "engine/tools/tool_settings.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

// Setter and getter both pick their field through this pointer to member, so they cannot disagree.
// A value that is neither Size nor X ends at lockY.
auto MemberOf(ToolLock lock) {
    if (lock == ToolLock::Size)
        return &ToolSettings::lockSize;
    return lock == ToolLock::X ? &ToolSettings::lockX : &ToolSettings::lockY;
}

// Anything but Manual gives the automatic row.
auto MemberOf(TeachRow row) {
    return row == TeachRow::Manual ? &ToolSettings::manualRow : &ToolSettings::autoRow;
}

}  // namespace

struct ToolSettingsFacet::State {
    ToolSettings settings;
    // A copy apart from the two rows, so choosing switches for one teach leaves the operator's
    // standing rows as they were.
    TeachSwitches teachSelection;
    bool autoTeachPlus = true;

    ToolDisplay display;
    // Independent of display.scale, which alone decides the scaled width and height.
    double imageRatio = 1.0;

    std::atomic<bool> repaintTool = false;  // The move thread sets it too.
    double focusPosition = 0.0;
    bool inFocus = false;
    int focusFlag = 0;
};

ToolSettingsFacet::ToolSettingsFacet() = default;

// Assigning a whole ToolSettings through this reference replaces the locks, auto-teach and both
// rows at once, but not the teach selection or the display.
ToolSettings& ToolSettingsFacet::GetToolSettings() {
    return m_state->settings;
}

const ToolSettings& ToolSettingsFacet::GetToolSettings() const {
    return m_state->settings;
}

void ToolSettingsFacet::EnableToolLock(ToolLock lock, bool on) {
    m_state->settings.*MemberOf(lock) = on;
}

bool ToolSettingsFacet::IfToolLock(ToolLock lock) const {
    return m_state->settings.*MemberOf(lock);
}

void ToolSettingsFacet::EnableToolAutoTeach(bool on) {
    m_state->settings.autoTeach = on;
}

bool ToolSettingsFacet::IfToolAutoTeach() const {
    return m_state->settings.autoTeach;
}

void ToolSettingsFacet::SetToolTeach(TeachRow row, const TeachSwitches& switches) {
    m_state->settings.*MemberOf(row) = switches;
}

// The reference points into the state, so a later SetToolTeach on the same row changes what the
// caller sees.
const TeachSwitches& ToolSettingsFacet::GetToolTeach(TeachRow row) const {
    return m_state->settings.*MemberOf(row);
}

void ToolSettingsFacet::SetTeachSelection(const TeachSwitches& switches) {
    m_state->teachSelection = switches;
}

const TeachSwitches& ToolSettingsFacet::GetTeachSelection() const {
    return m_state->teachSelection;
}

void ToolSettingsFacet::EnableToolAutoTeachPlus(bool on) {
    m_state->autoTeachPlus = on;
}

bool ToolSettingsFacet::IfToolAutoTeachPlus() const {
    return m_state->autoTeachPlus;
}

const ToolDisplay& ToolSettingsFacet::GetToolDisplay() const {
    return m_state->display;
}

bool ToolSettingsFacet::IfToolsFollowMouse() const {
    return Engine().GetVideoConfig() == 0;
}

// The camera is told on each call, even when showTool already has that value, and the flag changes
// only after the camera call has returned.
void ToolSettingsFacet::EnableShowTool(bool on) {
    if (on)
        Engine().ToolCamera().Start(CameraActivity::ToolDrawing);
    else
        Engine().ToolCamera().Stop(CameraActivity::ToolDrawing);
    m_state->display.showTool = on;
}

void ToolSettingsFacet::EnableShowToolDots(bool on) {
    m_state->display.showHandles = on;
}

void ToolSettingsFacet::SetDrawEdgeType(int type) {
    m_state->display.edgeType = type;
}

int ToolSettingsFacet::GetToolDrawEdgeType() const {
    return m_state->display.edgeType;
}

void ToolSettingsFacet::SetDrawEdgeColor(Color color) {
    m_state->display.edgeColor = color;
}

Color ToolSettingsFacet::GetToolDrawEdgeColor() const {
    return m_state->display.edgeColor;
}

void ToolSettingsFacet::SetImageScale(double scale) {
    m_state->display.scale = scale;
}

double ToolSettingsFacet::GetImageScale() const {
    return m_state->display.scale;
}

void ToolSettingsFacet::SetImageOffset(Point offset) {
    m_state->display.offset = offset;
}

int ToolSettingsFacet::GetImageOffsetX() const {
    return m_state->display.offset.x;
}

int ToolSettingsFacet::GetImageOffsetY() const {
    return m_state->display.offset.y;
}

void ToolSettingsFacet::SetImageRatio(double ratio) {
    m_state->imageRatio = ratio;
}

double ToolSettingsFacet::GetImageRatio() const {
    return m_state->imageRatio;
}

// The product is cut, not rounded: a width of 641 at scale 0.5 gives 320.5, hence 320.
int ToolSettingsFacet::GetImageWidthScaled() const {
    return Truncate(Engine().ToolCamera().GetImageWidth() * GetImageScale());
}

int ToolSettingsFacet::GetImageHeightScaled() const {
    return Truncate(Engine().ToolCamera().GetImageHeight() * GetImageScale());
}

void ToolSettingsFacet::EnableRepaintTool(bool on) {
    m_state->repaintTool = on;
}

// Reading does not clear the signal; it stays on until EnableRepaintTool(false).
bool ToolSettingsFacet::IfRepaintTool() const {
    return m_state->repaintTool;
}

// Storing a height does not raise the in-focus flag; EnableToolInFocus must be called for that.
void ToolSettingsFacet::SetToolFocusPos(double z) {
    m_state->focusPosition = z;
}

double ToolSettingsFacet::GetToolFocusPos() const {
    return m_state->focusPosition;
}

void ToolSettingsFacet::EnableToolInFocus(bool on) {
    m_state->inFocus = on;
}

bool ToolSettingsFacet::IfToolInFocus() const {
    return m_state->inFocus;
}

void ToolSettingsFacet::SetFocusFlag(int flag) {
    m_state->focusFlag = flag;
}

int ToolSettingsFacet::GetFocusFlag() const {
    return m_state->focusFlag;
}

}  // namespace kep

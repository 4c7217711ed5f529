/*
 * Forwards each setting to the active tool by handing a CToolParameters member to OnActiveTool,
 * and keeps no value of its own. What a getter returns therefore changes as soon as another tool
 * becomes active. Angle and region are set through ReshapeActiveTool instead, the path that
 * ToolPlacingFacet takes for moving and sizing. Zero, false or null may be a real setting or mean
 * that no tool is active; a caller who must tell them apart asks GetActiveTool first.
 */
#include "engine/tools/tool_parameter_facet.h"

#include "devbase/vision/vision.h"
#include "engine/tools/active_tool.h"

namespace kep {
namespace {

using Tool = CToolParameters;

}  // namespace

// Does not turn to the camera as the setter does: a colour set without an active tool goes to the
// camera, and this still answers 0.
int ToolParameterFacet::GetToolColor() const {
    return OnActiveTool(Engine(), &Tool::GetColor);
}

void ToolParameterFacet::SetToolColor(int color) {
    // Written out instead of using OnActiveTool, since the call has somewhere else to go when
    // there is no tool. ToolCamera gives a reference in any case, so it needs no check.
    if (Tool* tool = Engine().GetActiveTool())
        tool->SetColor(color);
    else
        Engine().ToolCamera().SetColor(color);
}

// Null has two causes, an index without a point and no active tool, so it does not prove that the
// index was too large.
const EdgeStruct* ToolParameterFacet::GetToolEdge(int index) const {
    return OnActiveTool(Engine(), &Tool::GetEdge, index);
}

ToolAngles ToolParameterFacet::GetToolAngle() const {
    return OnActiveTool(Engine(), &Tool::GetAngle);
}

// Both angles travel in one value. To change one, read the pair with GetToolAngle, alter it and
// hand it back.
void ToolParameterFacet::SetToolAngle(ToolAngles angles) {
    ReshapeActiveTool(Engine(), &Tool::SetAngle, angles);
}

Rect ToolParameterFacet::GetToolROI() const {
    return OnActiveTool(Engine(), &Tool::GetROI);
}

// Takes the same path as the angles, not that of the plain settings below.
void ToolParameterFacet::SetToolROI(const Rect& region) {
    ReshapeActiveTool(Engine(), &Tool::SetROI, region);
}

int ToolParameterFacet::GetToolPole() const {
    return OnActiveTool(Engine(), &Tool::GetPole);
}

void ToolParameterFacet::SetToolPole(int pole) {
    OnActiveTool(Engine(), &Tool::SetPole, pole);
}

Polarity ToolParameterFacet::GetToolPolarity() const {
    return OnActiveTool(Engine(), &Tool::GetPolarity);
}

void ToolParameterFacet::SetToolPolarity(Polarity polarity) {
    OnActiveTool(Engine(), &Tool::SetPolarity, polarity);
}

// The member is a template over the enum type. Asking for int gives the bare number, so one method
// serves kinds of tool that keep different enums there.
int ToolParameterFacet::GetToolEdgeType() const {
    return OnActiveTool(Engine(), &Tool::GetEdgeType<int>);
}

// The number is passed on without a look at the tool's kind. The caller must choose it from the
// enum of the tool now active; the same number can mean something else after another tool is
// selected.
void ToolParameterFacet::SetToolEdgeType(int type) {
    OnActiveTool(Engine(), &Tool::SetEdgeType<int>, type);
}

CircleFit ToolParameterFacet::GetToolCircle() const {
    return OnActiveTool(Engine(), &Tool::GetCircle);
}

void ToolParameterFacet::SetToolCircle(CircleFit fit) {
    OnActiveTool(Engine(), &Tool::SetCircle, fit);
}

NoiseFilter ToolParameterFacet::GetToolNoiseFilter() const {
    return OnActiveTool(Engine(), &Tool::GetNoiseFilter);
}

void ToolParameterFacet::SetToolNoiseFilter(NoiseFilter filter) {
    OnActiveTool(Engine(), &Tool::SetNoiseFilter, filter);
}

int ToolParameterFacet::GetToolMultipLine() const {
    return OnActiveTool(Engine(), &Tool::GetMultipLine);
}

// A number of lines, and a setting apart from the on/off switch in EnableToolMultipEdge, despite
// the similar names.
void ToolParameterFacet::SetToolMultipLine(int lines) {
    OnActiveTool(Engine(), &Tool::SetMultipLine, lines);
}

int ToolParameterFacet::GetToolInterval() const {
    return OnActiveTool(Engine(), &Tool::GetInterval);
}

void ToolParameterFacet::SetToolInterval(int interval) {
    OnActiveTool(Engine(), &Tool::SetInterval, interval);
}

int ToolParameterFacet::GetToolFixThreshold() const {
    return OnActiveTool(Engine(), &Tool::GetFixThreshold);
}

// The fixed, the relative and the plain threshold are three settings with a member each. Setting
// one here calls no setter of the others.
void ToolParameterFacet::SetToolFixThreshold(int threshold) {
    OnActiveTool(Engine(), &Tool::SetFixThreshold, threshold);
}

int ToolParameterFacet::GetToolRelThreshold() const {
    return OnActiveTool(Engine(), &Tool::GetRelThreshold);
}

// A whole number of percent: a quarter is 25, whereas 0.25 would be cut to 0 on its way into the
// int.
void ToolParameterFacet::SetToolRelThreshold(int percent) {
    OnActiveTool(Engine(), &Tool::SetRelThreshold, percent);
}

double ToolParameterFacet::GetToolThreshold() const {
    return OnActiveTool(Engine(), &Tool::GetThreshold);
}

void ToolParameterFacet::SetToolThreshold(double threshold) {
    OnActiveTool(Engine(), &Tool::SetThreshold, threshold);
}

double ToolParameterFacet::GetToolOutlier() const {
    return OnActiveTool(Engine(), &Tool::GetOutlier);
}

// Hands over the percentage only. Switching the outlier setting on or off is a call of its own,
// EnableToolOutlier.
void ToolParameterFacet::SetToolOutlier(double percent) {
    OnActiveTool(Engine(), &Tool::SetOutlier, percent);
}

BytePair ToolParameterFacet::GetToolRank() const {
    return OnActiveTool(Engine(), &Tool::GetRank);
}

// Replaces both bytes at once; to keep one of them, start from what GetToolRank returns.
void ToolParameterFacet::SetToolRank(BytePair rank) {
    OnActiveTool(Engine(), &Tool::SetRank, rank);
}

BytePair ToolParameterFacet::GetToolContrast() const {
    return OnActiveTool(Engine(), &Tool::GetContrast);
}

// Works on the whole pair, like the rank.
void ToolParameterFacet::SetToolContrast(BytePair contrast) {
    OnActiveTool(Engine(), &Tool::SetContrast, contrast);
}

bool ToolParameterFacet::GetToolScanSign() const {
    return OnActiveTool(Engine(), &Tool::GetScanSign);
}

void ToolParameterFacet::SetToolScanSign(bool outwards) {
    OnActiveTool(Engine(), &Tool::SetScanSign, outwards);
}

FocusType ToolParameterFacet::GetToolFocusType() const {
    return OnActiveTool(Engine(), &Tool::GetFocusType);
}

// Type, sweep and the switch in EnableToolFocus are handed over by three separate calls, none of
// which makes another.
void ToolParameterFacet::SetToolFocusType(FocusType type) {
    OnActiveTool(Engine(), &Tool::SetFocusType, type);
}

FocusParam ToolParameterFacet::GetToolFocusParam() const {
    return OnActiveTool(Engine(), &Tool::GetFocusParam);
}

void ToolParameterFacet::SetToolFocusParam(FocusParam sweep) {
    OnActiveTool(Engine(), &Tool::SetFocusParam, sweep);
}

DPOINT ToolParameterFacet::GetToolCenter() const {
    return OnActiveTool(Engine(), &Tool::GetCenter);
}

// Calls SetCenter on the tool, not Move; shifting the tool in the image is the work of
// ToolPlacingFacet::MoveTool.
void ToolParameterFacet::SetToolCenter(const DPOINT& center) {
    OnActiveTool(Engine(), &Tool::SetCenter, center);
}

Point ToolParameterFacet::GetToolTemplateOffset() const {
    return OnActiveTool(Engine(), &Tool::GetTemplateOffset);
}

void ToolParameterFacet::SetToolTemplateOffset(Point offset) {
    OnActiveTool(Engine(), &Tool::SetTemplateOffset, offset);
}

// For this and the switches below, false means either off or no active tool.
bool ToolParameterFacet::IfToolCentroid() const {
    return OnActiveTool(Engine(), &Tool::IfCentroid);
}

void ToolParameterFacet::EnableToolCentroid(bool on) {
    OnActiveTool(Engine(), &Tool::EnableCentroid, on);
}

bool ToolParameterFacet::IfToolConvolution() const {
    return OnActiveTool(Engine(), &Tool::IfConvolution);
}

void ToolParameterFacet::EnableToolConvolution(bool on) {
    OnActiveTool(Engine(), &Tool::EnableConvolution, on);
}

bool ToolParameterFacet::IfToolExpected() const {
    return OnActiveTool(Engine(), &Tool::IfExpected);
}

void ToolParameterFacet::EnableToolExpected(bool on) {
    OnActiveTool(Engine(), &Tool::EnableExpected, on);
}

bool ToolParameterFacet::IfToolExport() const {
    return OnActiveTool(Engine(), &Tool::IfExported);
}

void ToolParameterFacet::EnableToolExport(bool on) {
    OnActiveTool(Engine(), &Tool::EnableExport, on);
}

bool ToolParameterFacet::IfToolFocus() const {
    return OnActiveTool(Engine(), &Tool::IfFocus);
}

void ToolParameterFacet::EnableToolFocus(bool on) {
    OnActiveTool(Engine(), &Tool::EnableFocus, on);
}

bool ToolParameterFacet::IfToolInView() const {
    return OnActiveTool(Engine(), &Tool::IfInView);
}

void ToolParameterFacet::EnableToolInView(bool on) {
    OnActiveTool(Engine(), &Tool::EnableInView, on);
}

bool ToolParameterFacet::IfToolPause() const {
    return OnActiveTool(Engine(), &Tool::IfPause);
}

void ToolParameterFacet::EnableToolPause(bool on) {
    OnActiveTool(Engine(), &Tool::EnablePause, on);
}

bool ToolParameterFacet::IfToolMultipEdge() const {
    return OnActiveTool(Engine(), &Tool::IfMultipEdge);
}

void ToolParameterFacet::EnableToolMultipEdge(bool on) {
    OnActiveTool(Engine(), &Tool::EnableMultipEdge, on);
}

bool ToolParameterFacet::IfToolOutlier() const {
    return OnActiveTool(Engine(), &Tool::IfOutlier);
}

// Without an active tool the request is dropped, not kept for the next one, as with the other
// switches.
void ToolParameterFacet::EnableToolOutlier(bool on) {
    OnActiveTool(Engine(), &Tool::EnableOutlier, on);
}

}  // namespace kep

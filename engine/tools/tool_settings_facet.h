// What holds for all image tools: the operator's choices, how the tools are displayed, and the
// signals that the tools, the steps and the views leave each other.
#pragma once

#include "engine/core/facet.h"

namespace kep {

struct Color;
struct Point;
struct TeachSwitches;
struct ToolDisplay;
struct ToolSettings;

enum class ToolLock { X = 0, Y = 1, Size = 2 };
enum class TeachRow { Manual = 0, Automatic = 1 };

class ToolSettingsFacet : public Facet<ToolSettingsFacet> {
public:
    ToolSettingsFacet();

    // Kept in the profile
    ToolSettings& GetToolSettings();
    const ToolSettings& GetToolSettings() const;
    void EnableToolLock(ToolLock lock, bool on);
    bool IfToolLock(ToolLock lock) const;
    void EnableToolAutoTeach(bool on);
    bool IfToolAutoTeach() const;
    void SetToolTeach(TeachRow row, const TeachSwitches& switches);
    const TeachSwitches& GetToolTeach(TeachRow row) const;

    /// The row that holds for the teach in progress.
    void SetTeachSelection(const TeachSwitches& switches);
    const TeachSwitches& GetTeachSelection() const;
    /// A tool that the wizard has placed goes on to teach itself.
    void EnableToolAutoTeachPlus(bool on);
    bool IfToolAutoTeachPlus() const;

    // Display
    const ToolDisplay& GetToolDisplay() const;
    /// Whether tools have handles and redraw themselves as they are placed; the host decides.
    bool IfToolsFollowMouse() const;
    void EnableShowTool(bool on);
    /// The handles.
    void EnableShowToolDots(bool on);
    void SetDrawEdgeType(int type);
    int GetToolDrawEdgeType() const;
    void SetDrawEdgeColor(Color color);
    Color GetToolDrawEdgeColor() const;
    void SetImageScale(double scale);
    double GetImageScale() const;
    void SetImageOffset(Point offset);
    int GetImageOffsetX() const;
    int GetImageOffsetY() const;
    void SetImageRatio(double ratio);
    double GetImageRatio() const;
    int GetImageWidthScaled() const;
    int GetImageHeightScaled() const;

    // Signals
    void EnableRepaintTool(bool on);
    bool IfRepaintTool() const;
    /// The height at which a tool last focused, and whether tool steps may go by it.
    void SetToolFocusPos(double z);
    double GetToolFocusPos() const;
    void EnableToolInFocus(bool on);
    bool IfToolInFocus() const;
    /// From the focus tool to the views.
    void SetFocusFlag(int flag);
    int GetFocusFlag() const;

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep

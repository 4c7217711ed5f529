// The image tools, one of each type, and the one among them that is active: choosing, teaching,
// running and showing it. Without an active tool nothing happens, and the answer is false or empty.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/facet.h"

namespace kep {

class CImageToolFeature;
class CTool;
class CToolGroup;
class CVision;
class FinderSource;
struct Point;
struct Rect;
enum class EdgeClearing;
enum class ToolType : std::uint16_t;

class ToolFacet : public Facet<ToolFacet> {
public:
    ToolFacet();

    CToolGroup& GetToolGroup();
    /// Null when there is no tool of that type.
    CImageToolFeature* GetToolFeature(ToolType type) const;
    CImageToolFeature* GetActiveTool() const;
    /// The active tool's record; null when no tool is active.
    CTool* GetTool() const;
    /// Crosshair when no tool is active.
    ToolType GetToolID() const;
    ToolType IsToolA() const { return GetToolID(); }
    /// Whether the step being taught takes what the active tool gives.
    bool IfRightTool() const;

    // What the tools look at

    /// The active camera, or one without a picture when the machine has none.
    CVision& ToolCamera() const;
    Point GetImageCenter() const;
    /// The image without the border that tools are not taken into.
    Rect GetInnerImageArea() const;
    /// What the tools' finders are made on.
    const FinderSource& GetFinderSource() const;
    /// For work without a part: every scan line then has an edge in its middle.
    void EnableToolSimulation(bool on);
    bool IfToolSimulation() const;
    /// To be called whenever another camera becomes the active one, or the active one goes.
    void FollowActiveCamera();

    // The active tool

    /// Makes the tool of that type the active one, ready for teaching.
    bool EditTool(ToolType type);
    /// The tool of the record's type takes the record and becomes the active one.
    bool SetTool(const CTool& record);
    /// The record's results count only when this returns true.
    bool ProcessTool();
    /// Adapts the tool to the image, as far as the manual teach row allows.
    bool TeachTool();
    void ResetTool();
    /// The active tool's own set-up. The host overrides it, so the engine calls SetupActiveTool.
    virtual bool SetupTool();
    bool SetupActiveTool();
    /// Fits the line through the tool's points into its three results. With `convert`, the points
    /// are first turned into machine coordinates, and stay so.
    bool FitToolLine(bool convert);
    /// How many points the tool that ran last found.
    int GetToolEdgeTotal() const;
    /// These three drop points: of the record, and of the copy that is drawn.
    void ClearTool();
    void ClearToolEdgePoints(EdgeClearing when = {});
    void ClearToolDraw();
    /// Every tool stays where it is, set as it is, and forgets what its last search found.
    void ForgetToolResults();
    std::string GetToolPromptString() const;
    void SetToolPromptString(std::string prompt);

    // Stored tools, by number. `taughtAt` is the stage's X and Y when the tool was taught.

    /// Makes the stored tool, if a number is given, the active one as it lies on this part; then
    /// draws the active tool. On a small model the operator's own tool is left alone meanwhile.
    void ShowTool(std::uint32_t number = 0, std::span<const double> taughtAt = {},
                  bool show = true);
    /// Makes it the active one likewise and measures with it. A failure sounds the beep.
    bool RunTool(std::uint32_t number, std::span<const double> taughtAt = {});
    /// Draws it as it is stored. The active tool stays so.
    void DrawTool(std::uint32_t number);
    /// The name of its kind.
    std::string GetToolString(std::uint32_t number, int what = 0) const;

    // All tools, or the one of a type

    void DoFocus();
    void ResetTools();
    void ResetToolCenter();
    void BackupTools(std::optional<ToolType> type = {});
    void RestoreTools(std::optional<ToolType> type = {});
    /// By so many pixels. Only when all are moved do they stop at the image's borders.
    void MoveTools(int dx, int dy, std::optional<ToolType> type);

    /// The tools' settings in "tool.pst".
    bool OpenTools();
    bool SaveTools();

protected:
    /// Makes the tools, and the crosshair the active one.
    void InitToolGroup();

private:
    /// Makes the stored tool the active one, placed on this part. False without such a tool.
    bool PlaceOnPart(std::uint32_t number, std::span<const double> taughtAt);

    struct State;
    Hidden<State> m_state;
};

}  // namespace kep

// Placing and looking at image tools on a workstation.
//
//     Workstation ws{Part{}.Edge({5_mm, 2_mm}, 90_deg)};
//     ws.StandAt(4.5_mm, 2_mm);
//     PlaceEdgeTool(ws, {5_mm, 2_mm}, 0_deg);
//     ASSERT_TRUE(ws.engine.ProcessTool());
#pragma once

#include <string_view>
#include <vector>

#include "engine/tools/base/image_tool.h"
#include "platform/drawing/view_window.h"
#include "tests/kit/engine/workstation.h"
#include "tests/kit/platform/real_cameras.h"

namespace kep {

/// Where the simulated camera sees a machine position from where the stage stands now.
EdgeStruct SeenAt(Workstation& ws, PartPoint position);
/// The reverse.
PartPoint SeenThere(Workstation& ws, EdgeStruct pixel);

/// The mean grey of a picture that the camera takes now.
double MeanGrey(Workstation& ws);

/// Keeps the camera's pixels and puts this lens and sensor in front of them.
void UseCamera(Workstation& ws, LensAndSensor camera);

/// Chooses the tool of a type and puts it in the image. Throws when the engine has no such tool.
CImageToolFeature& PlaceTool(Workstation& ws, ToolType type, const ToolPlacement& place);
/// The same over a machine position, scanning at an angle (radians) from the machine's X axis.
CImageToolFeature& PlaceToolOver(Workstation& ws, ToolType type, PartPoint position, ToolSize size,
                                 double scanAngle = 0.0);
CImageToolFeature& PlaceEdgeTool(Workstation& ws, PartPoint position, double scanAngle);

/// Stands the stage over a machine position and lays a tool of the type there: a Circle tool over
/// the round edge about it, others at their present size. Throws when the engine has no such tool.
void AimToolAt(CEngine& engine, SimStage& stage, CSimCamera& camera, ToolType type,
               PartPoint position, double scanAngle = 0.0);

/// Collects image positions for the tool wizard, as the operator's clicks do.
void MarkForWizard(Workstation& ws, const std::vector<Point>& positions);

/// Puts what the camera sees now on a screen, as the image view shows a still picture at a scale.
/// While it lives, the tools measure in that picture and draw on that screen.
class ToolScreen {
public:
    explicit ToolScreen(Workstation& ws, double scale = 1.0);
    ~ToolScreen();

    /// Paints the picture over whatever has been drawn.
    void Wipe();
    /// Whether a tool has drawn within `reach` pixels of a point of the screen.
    bool IsMarked(Point at, int reach = 0);
    /// Every pixel of the screen that shows `color`, row by row.
    std::vector<Point> PixelsOf(Color color);
    /// For a developer's eyes: writes `<name>.png` into $KEP_TEST_PICTURES, when that is set.
    void Keep(std::string_view name);

private:
    Workstation& m_ws;
    Picture m_picture;
    ViewWindow m_window;
};

}  // namespace kep

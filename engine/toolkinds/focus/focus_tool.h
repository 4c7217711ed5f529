// The Focus tool: it brings the surface under it into focus, and so measures its height.
//
// The focus type and the devices decide how: by the laser sensor, by a slanted laser beam, by the
// zoom's own focus drive, or else by contrast. With the "expected" switch it only scores the image.
// The rank's high byte is the axis, the multiple-edge switch asks for a fine pass, and with the
// centroid switch the tools that follow in a run stay at the height found.
//
// It leaves its own position as the centre, and the height as the engine's tool focus position and
// as the centre's z. A contrast search adds its curve as the edge points (score, height), and the
// index of the peak as result 2.
#pragma once

#include <optional>

#include "engine/tools/base/finder_tool.h"
#include "engine/tools/finders/straight/line_edge_finder.h"

namespace kep {

class CZoom;

class CFocusTool : public CFinderTool<CLineEdgeFinder> {
public:
    explicit CFocusTool(CEngine& engine);

    void Reset() override;
    /// Returns when the machine has come to rest.
    bool Process() override;
    bool Teach() override { return true; }

protected:
    bool Search() override;
    void Draw(ToolPainter& painter) override;

private:
    bool FocusWithStage();
    std::optional<double> SearchFocus(int axis);
    void FocusWithZoomDrive(CZoom& zoom);
    double ScoreFrame();
    void DrawTypeMark(ToolPainter& painter) const;
};

}  // namespace kep

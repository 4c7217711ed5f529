// The single ball tool: one solder ball of a ball grid array, darker than its surroundings, found
// about the tool's position. It measures the ball and how much of it its voids take.
//
// It leaves the ball's edge points and then its void pixels, the fitted centre in image pixels,
// the diameter in inches as the centre's z, the ellipse's half axes in inches as results 1 and 2,
// the share of the ball that the voids take as result 3, the number of void pixels as the
// threshold and the radius in pixels as the work value. It draws only what it found, for as long
// as that stands.
#pragma once

#include "engine/toolkinds/ball/ball_tool_base.h"

namespace kep {

class CSingleBallTool : public CBallToolBase {
public:
    /// Marks a record that is measured without being drawn.
    static constexpr std::uint16_t kUndrawn = 99;

    explicit CSingleBallTool(CEngine& engine);

    /// While voids are being removed the points stay.
    bool Edit(ToolType type, int argument) override;
    void Show() override;
    int FillHistogramArea(std::span<std::uint8_t>, Size, const Rect&, int, int) override {
        return 0;
    }

protected:
    bool Search() override;
    void DrawResult(ToolPainter& painter) const override;

private:
    void MeasureVoids(const Ball& ball);
    double VoidArea(double voidPixels) const;
};

}  // namespace kep

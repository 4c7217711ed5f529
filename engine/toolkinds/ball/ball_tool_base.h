// The base of the tools that measure solder balls, and the ball by which a camera is calibrated.
//
// They are round tools that find the ball by themselves about their position: the radius of the
// strongest round edge there sizes the ring, and the tool may then move onto the ball's middle. A
// kind gives the ring that its wizard and its automatic teach lay over the ball, and its own
// measurement.
#pragma once

#include <optional>

#include "engine/toolkinds/round/circle_tool.h"

namespace kep {

/// What a ball tool's wizard does once it has found the ball's radius about the tool's position.
struct BallWizard {
    RingBand outside;  ///< Beyond the radius; the ring begins close to the tool's position.
    bool recentres = true;
    bool teachesAfter = false;  ///< Then the automatic teach runs without moving the tool.
};

/// The differences of a kind of ball tool.
struct BallLayout {
    RingBand autoTeachBand;
    BallWizard wizard;
    int interval = 2;
    bool findsBallFirst = true;  ///< Each measurement begins as the wizard does.
};

class CBallToolBase : public CCircleTool {
public:
    /// The settings of the single ball tool, which the others share.
    void Reset() override;
    /// As the Circle tool's, and then it teaches itself the edge that it has found.
    bool AutoTeach(AutoTeachMode mode) override;
    /// Looks for the ball about the tool's own position. False, and no change, when there is none.
    bool DoWizard() override;
    bool Process() override;

protected:
    /// The ball as it was found, in pixels.
    struct Ball {
        EdgeStruct center;
        double radius = 0.0;
    };

    CBallToolBase(CEngine& engine, const ToolTraits& traits, const BallLayout& layout);

    /// Whether the measurement under way found its ball about the tool's position first, for the
    /// kinds that look for it.
    bool FoundBallFirst() const { return m_foundBallFirst; }

    /// Searches the ring, drops outliers and fits a circle and an ellipse. The record takes the
    /// points, the circle's centre and, as the centre's z, its diameter in inches; results 1 and 2
    /// are the ellipse's half axes in pixel widths, and result 3 its angle. With too few points
    /// for an ellipse, both half axes are the circle's radius. None without a circle.
    std::optional<Ball> FitBall();

    /// Only what was found, and once unless the kind keeps it on show.
    void Draw(ToolPainter& painter) override;
    /// The ball's circle and its edge points.
    void DrawResult(ToolPainter& painter) const override;

private:
    Point CenterOn(int radius);

    BallLayout m_layout;
    bool m_foundBallFirst = false;
};

}  // namespace kep

// The ball grid tool: every solder ball of a ball grid array in the image, each measured as the
// single ball tool measures one, and judged against the nominal ball diameter.
//
// The balls go to the engine's point array: a result for each, at the target's centre in image
// pixels, with its diameter in inches, its share of voids as the base nominal, whether it passed,
// and as its unit the number of the failures in order. The tool's own record keeps no points; it
// sizes the targets by the ball that it finds about its position.
#pragma once

#include "engine/toolkinds/ball/ball_tool_base.h"
#include "engine/tools/finders/region/target_finder.h"

namespace kep {

class CBallGridTool : public CBallToolBase {
public:
    explicit CBallGridTool(CEngine& engine);

    void Reset() override;

protected:
    /// Fails, and lists nothing, when no ball stands where the tool does or none is in the image.
    bool Search() override;
    /// The balls are the host's to show.
    void Draw(ToolPainter&) override {}

private:
    CRoundTargetFinder m_targets;
};

}  // namespace kep

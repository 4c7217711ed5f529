/*
 * Ball results become placed texts and, for a single ball, a scaled outline. MakeBallReadout
 * chooses the layout by the engine's mode and tool and draws nothing itself; DrawBallReadout then
 * paints the finished readout without asking the engine. In another mode or with another tool the
 * readout is empty, and so no line or text appears.
 */
#include "app/views/ball_readout.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/ui/language/phrase.h"
#include "devbase/util/numeric.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/machine/machine_model.h"
#include "engine/core/modes.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/toolkinds/ball/ball_grid.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_results.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/pen.h"

namespace kep {
namespace {

/// The major axis spans 0.8 of the view's width: its half axis is width / 2.5.
constexpr double kWidthsPerHalfAxis = 2.5;
constexpr int kCaptionX = 15;
constexpr int kValueX = 25;

/// The edge points, scaled about the ball's centre to stand at (width / 2, middle).
std::vector<Point> BallProfile(const CTool& tool, int width, int middle, double pixelSize) {
    const BallToolResult ball{tool};
    // Written as a negation so that NaN is turned away along with zero and negative sizes, before
    // the division below.
    if (!(ball.Major() > 0.0))
        return {};
    // Edge points are in image pixels, while Major() is a half axis in length units. With a width
    // of 200, a pixel size of 0.001 and a half axis of 0.02, the scale is 0.2 / 0.05 = 4: the axis
    // end, 20 image pixels from the centre, lands 80 view pixels away, which is 200 / 2.5.
    const double scale = width * pixelSize / (kWidthsPerHalfAxis * ball.Major());
    // An infinite pixel size or an overflowing quotient gives no profile, since its points could
    // not be rounded to coordinates.
    if (!std::isfinite(scale))
        return {};
    const Point centre{round_to_int(tool.m_dCenterX), round_to_int(tool.m_dCenterY)};
    std::vector<Point> profile;
    const std::size_t edges = ball.EdgePointCount();
    profile.reserve(edges);
    for (std::size_t i = 0; i < edges; ++i) {
        const EdgeStruct& point = tool.m_pEdge[i];
        profile.push_back({round_to_int((point.x - centre.x) * scale) + width / 2,
                           round_to_int((point.y - centre.y) * scale) + middle});
    }
    return profile;
}

BallReadout SingleBallReadout(const CEngine& engine, const MachineModel& machine, int width,
                              Size letter) {
    const CTool* tool = engine.GetTool();
    if (!tool || tool->m_pEdge.empty())
        return {};
    const CONTROL_STRUCT& control = engine.GetControl();
    BallReadout readout;

    const BallToolResult ball{*tool};
    // The digits argument fills the asterisk in the format. With 2 digits and a factor of 25.4,
    // 0.02 inches reads "0.51".
    const auto length = [&](double inches) {
        return fmt::sprintf("%.*f", control.resultDigits, control.unitFactor * inches);
    };
    // Each caption with its value on the next line, and a blank line before the next caption.
    int y = machine.ListsBallSizesBelowProfile() ? static_cast<int>(1.5 * width) + letter.height
                                                 : 2 * letter.height;
    // Each call moves the shared y on by three lines. With letters 16 high and a start at 32, the
    // first caption is at 32, its value at 48 and the next caption at 80. Sizes listed below the
    // profile start past 1.5 widths, clear of an upright major axis, which ends at 1.4 widths.
    const auto add = [&](std::string caption, std::string value) {
        readout.texts.push_back({{kCaptionX, y}, std::move(caption)});
        readout.texts.push_back({{kValueX, y + letter.height}, std::move(value)});
        y += 3 * letter.height;
    };
    add(GetTextEntry(EngineText::Diameter), length(ball.Diameter()));
    // Major() and Minor() are half axes, so they are doubled to show full lengths.
    add(GetTextEntry(EngineText::Major), length(2 * ball.Major()));
    add(GetTextEntry(EngineText::Minor), length(2 * ball.Minor()));
    if (control.voidPercentageType > 0)
        add(Tr(TextId::VoidPercentage), fmt::sprintf("%.2f", 100 * ball.VoidRatio()));

    // The profile stands at one width down; in a narrow view whose sizes are listed above it, it
    // moves down until its major axis clears them by a line.
    int middle = width;
    // With a width of 200, letters 16 high and four sizes, the last value starts at 192 and ends
    // at 208. The middle becomes 208 + 16 + 80 = 304, so an upright major axis begins at 224, one
    // line below the sizes.
    if (!machine.ListsBallSizesBelowProfile()) {
        const int sizesEnd = readout.texts.back().corner.y + letter.height;
        middle = std::max(middle, sizesEnd + letter.height +
                                      static_cast<int>(std::ceil(width / kWidthsPerHalfAxis)));
    }
    readout.profile = BallProfile(*tool, width, middle, control.pixelX);
    return readout;
}

/// The number is padded so that the colons of numbers up to 999 line up.
std::string GridBallLine(const CONTROL_STRUCT& control, const GridBall& ball) {
    const int number = ball.FailureNumber();
    const char* const format = number <= 9 ? "%d  : %s" : number <= 99 ? "%d : %s" : "%d: %s";
    if (!ball.Found())
        return fmt::sprintf(format, number, "not found");
    std::string line = fmt::sprintf(
        format, number,
        fmt::sprintf("%.*f", control.resultDigits, control.unitFactor * ball.Diameter()));
    // The ratio is shown as a percentage: 0.125 adds " (12.50)". A ball that was not found has
    // returned before this.
    if (control.voidPercentageType > 0)
        line += fmt::sprintf(" (%.2f)", 100 * ball.VoidRatio());
    return line;
}

BallReadout BallGridReadout(CEngine& engine, Size letter) {
    BallReadout readout;
    int y = 2 * letter.height;
    for (int index = 0; index < engine.GetPointArraySize(); ++index) {
        const CResult& result = *engine.GetPointArray(index);
        const GridBall ball{result};
        // Passed balls are skipped before y moves, so the listed ones follow each other without
        // gaps; if all passed, the readout is empty.
        if (ball.Passed())
            continue;
        readout.texts.push_back({{2 * letter.width, y}, GridBallLine(engine.GetControl(), ball)});
        y += letter.height;
    }
    return readout;
}

}  // namespace

BallReadout MakeBallReadout(CEngine& engine, const MachineModel& machine, int width, Size letter) {
    if (engine.GetMode() != WorkMode::BallTool)
        return {};
    switch (engine.GetToolID()) {
    case ToolType::SingleBall: return SingleBallReadout(engine, machine, width, letter);
    case ToolType::BallGrid: return BallGridReadout(engine, letter);
    default: return {};
    }
}

void DrawBallReadout(Canvas& canvas, const BallReadout& readout) {
    canvas.SetPen(Pen{kBlack});
    // A line needs two points. The grid leaves the profile empty, and a single ball may too, yet
    // the texts are still drawn.
    if (readout.profile.size() > 1)
        canvas.Polyline(readout.profile);
    canvas.SetTextColor(kBlack);
    for (const ReadoutText& text : readout.texts)
        canvas.Text(text.corner, text.text);
}

}  // namespace kep

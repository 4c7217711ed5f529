// Calibrating the distortion map by moving what is measured over the view: one dot carried by the
// stage, whose known moves give the ideal positions, or a calibration program whose tools are
// moved.
#include <array>
#include <cmath>
#include <numbers>

#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/message_box.h"
#include "engine/core/records/item.h"
#include "engine/core/run_struct.h"
#include "engine/devices/video_map.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

constexpr double kLargestShift = 30.0;  ///< Pixels; a dot that seems to move further is lost.
// Three runs are averaged so that the noise of a single picture weighs less in the values on which
// the whole map rests.
constexpr int kRunsToAverage = 3;
// Pixels by which the Circle tool may reach beyond half the dot's diameter.
constexpr int kRingReach = 27;

/// The mean of the tool's fitted centre over a few runs.
std::optional<EdgeStruct> MeanCentre(CEngine& engine) {
    // One failed run gives up the whole mean, so the divisor is the number of runs that were
    // really summed.
    EdgeStruct sum;
    for (int run = 0; run < kRunsToAverage; ++run) {
        if (!engine.ProcessTool())
            return std::nullopt;
        sum += engine.GetTool()->GetCenter();
    }
    return EdgeStruct{sum.x / kRunsToAverage, sum.y / kRunsToAverage};
}

/// The mean of the machine position of what the tool found.
std::optional<EdgeStruct> MeanEdgePos(CEngine& engine) {
    EdgeStruct sum;
    for (int run = 0; run < kRunsToAverage; ++run) {
        if (!engine.ProcessTool())
            return std::nullopt;
        sum += {engine.GetEdgePos(kAxisX), engine.GetEdgePos(kAxisY)};
    }
    return EdgeStruct{sum.x / kRunsToAverage, sum.y / kRunsToAverage};
}

// Returns false so that a calibration can show the message and leave in one statement.
bool FailToRun() {
    EngineMessageBox("Fail to run tool");
    return false;
}

}  // namespace

// Both counts are odd for every width, so the grid has a middle node that falls on the place where
// the operator put the dot. A width of 1024 gives 11 by 9, with the middle at column 5 and row 4.
std::pair<int, int> CVMap::StageGridSize(int imageWidth) {
    if (imageWidth <= 768)
        return {7, 5};
    if (imageWidth <= 1280)
        return {11, 9};
    if (imageWidth <= 1600)
        return {13, 11};
    return {19, 15};
}

// Either axis alone is enough to reject the dot, and a shift of exactly 30 pixels still passes.
bool CVMap::IsStageShiftTooLarge(double dx, double dy) {
    return std::abs(dx) > kLargestShift || std::abs(dy) > kLargestShift;
}

// Works in three passes: the dot is measured at home and half a grid away to get the camera's
// angle, then at home again for the reference position, and then at every node. Stage and tool
// move together, so an ideal lens would give the same machine position each time, and what differs
// is the distortion.
bool CVMap::FindMapCircleStage() {
    CEngine& engine = *m_engine;
    CMotion* motion = engine.Motion();
    if (engine.GetToolID() != ToolType::Circle) {
        EngineMessageBox("Please use Circle Tool");
        return false;
    }
    if (!motion || !engine.ProcessTool())
        return FailToRun();

    Active().angle = 0;
    const int width = m_camera->GetImageWidth();
    const int height = m_camera->GetImageHeight();
    const auto [columns, rows] = StageGridSize(width);
    const double pixelX = engine.GetControl().pixelX;
    const double pixelY = engine.GetControl().pixelY;
    // The diameter and the pixel size share one unit, so their quotient is the dot's diameter in
    // pixels.
    const int dot = static_cast<int>(Active().dotDiameter / pixelX);
    // Keeps the outermost dots whole within the picture. With a width of 1024, a dot of 64 pixels
    // and 11 columns the step is (1024 - 64 - 60) / 10 = 90, so a dot carried 450 pixels from the
    // middle of the picture still has 30 pixels between its rim and the edge.
    const int stepX = (width - dot - 60) / (columns - 1);
    const int stepY = (height - dot - 60) / (rows - 1);
    // The tool is only ever narrowed: for a dot of 64 pixels a size above 32 + 27 = 59 becomes 59,
    // and a smaller one stays as the operator set it.
    if (CTool* tool = engine.GetTool(); tool && tool->m_wSizeX > dot / 2 + kRingReach)
        tool->m_wSizeX = static_cast<std::uint16_t>(dot / 2 + kRingReach);

    engine.EnableReadCurrentPos(false);
    // All later stage and tool places are offsets from these, so they must be read before the
    // first move.
    const double homeX = engine.GetFlyPos(kAxisX);
    const double homeY = engine.GetFlyPos(kAxisY);
    const Point toolHome = engine.GetTool()->GetPos();
    // Moves in x and y only, since z is read anew for each move, and waits for the settle delay so
    // that the stage's vibration does not get into the picture.
    const auto moveStage = [&](double x, double y) {
        motion->WaitAbsPos(std::array{x, y, engine.GetFlyPos(kAxisZ)});
        if (m_settleDelay > 0)
            Sleep(Milliseconds{m_settleDelay});
    };

    const auto first = MeanCentre(engine);
    if (!first)
        return FailToRun();
    engine.ShowTool();
    // The stage goes towards smaller x while the tool goes right by the same number of pixels,
    // because the dot crosses the picture against the stage's x.
    moveStage(homeX - ((stepX * (columns - 1)) / 2) * pixelX, homeY);
    engine.MoveTool(Point{toolHome.x + ((columns - 1) * stepX) / 2, height / 2});
    // The outcome of this run is not looked at; the runs averaged below decide whether the dot was
    // found.
    engine.ProcessTool();
    engine.EnableReadCurrentPos(false);
    const auto second = MeanCentre(engine);
    if (!second)
        return FailToRun();
    // The slope of the line between the two centres, negated because image y grows downwards. A
    // dot seen 4.5 pixels lower after 450 pixels to the right gives about -0.01 radians.
    const double angle = -std::atan2(second->y - first->y, second->x - first->x);
    Active().angle = angle;

    engine.ShowTool();
    moveStage(homeX, homeY);
    engine.MoveTool(toolHome);
    engine.EnableReadCurrentPos(false);
    // Taken only after the angle has been stored, so that the reference and the nodes are measured
    // under the same angle.
    const auto reference = MeanEdgePos(engine);
    if (!reference)
        return FailToRun();

    // From here on the old grid is gone, and a failure leaves a partly filled one; FindMap puts
    // the former map back.
    CreateMap(columns, rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Counted from the middle node, so 11 columns run from -5 to 5 and the middle one
            // repeats the home position.
            const int dc = column - columns / 2;
            const int dr = row - rows / 2;
            moveStage(homeX - dc * stepX * pixelX, homeY + dr * stepY * pixelY);
            const Point place{toolHome.x + dc * stepX, toolHome.y + dr * stepY};
            engine.MoveTool(place);
            engine.EnableReadCurrentPos(false);
            if (!engine.ProcessTool())
                return FailToRun();
            // The change of the machine position against home, turned into pixels: this is how far
            // the lens displaces the dot at this node.
            const double dx = (engine.GetEdgePos(kAxisX) - reference->x) / pixelX;
            const double dy = (engine.GetEdgePos(kAxisY) - reference->y) / pixelY;
            engine.ShowTool();
            if (IsStageShiftTooLarge(dx, dy)) {
                EngineMessageBox("Mapping error!");
                return false;
            }
            CVNod& node = *GetNode(column, row);
            node.gridX = place.x;
            node.gridY = place.y;
            // The displacement is taken off again. A dot that appears 2 pixels too far along x
            // gets a target 2 pixels left of its node; y has the other sign because machine y and
            // image y run in opposite directions.
            node.targetX = node.gridX - dx;
            node.targetY = node.gridY + dy;
        }
    }
    // The middle node must end with no offset, so its own is taken off all nodes. It is a copy
    // because the loop changes that node too; through a reference, the nodes after it would be
    // shifted by nothing.
    const CVNod centre = *GetNode(columns / 2, rows / 2);
    for (CVLine& line : Active().rows) {
        for (CVNod& node : line) {
            node.targetX -= centre.targetX - centre.gridX;
            node.targetY -= centre.targetY - centre.gridY;
        }
    }
    engine.MoveTool(toolHome);
    Active().angle = angle;
    m_enabled = true;
    return true;
}

// Puts every tool of the program on one node after another, runs the whole program there and takes
// the feature of the last line as the dot seen at that node. The raw positions are then centred,
// turned level and mirrored into corrections, in that order.
bool CVMap::FindMapPrgInView() {
    CEngine& engine = *m_engine;
    if (engine.GetMode() != WorkMode::Idle)
        return false;
    // A feature fitted again from the hits it keeps would give every node the same dot.
    const auto measuresInView = [&] {
        // One line taught with an image tool is enough to accept the program.
        for (int line = 0; line < engine.GetTotal(); ++line) {
            if (const CItem* item = engine.GetItem(line); item && item->Has(KindBit::ImageTool))
                return true;
        }
        return false;
    };
    if (engine.GetToolTotal() < 1 || !measuresInView()) {
        EngineMessageBox("Please create a calibration program!");
        return false;
    }
    constexpr double kSmallestSpacing = 0.0001;
    // Only the x pitch is tested here; a y pitch that is too small is caught by the test of the
    // steps below.
    if (m_spaceX < kSmallestSpacing)
        return false;
    const double stepX = m_spaceX / engine.GetControl().pixelX;
    const double stepY = m_spaceY / engine.GetControl().pixelY;
    // The steps are cut to whole pixels below and used as divisors, so a step under one pixel
    // would divide by zero.
    if (stepX < 1.0 || stepY < 1.0)
        return false;

    const int width = m_camera->GetImageWidth();
    const int height = m_camera->GetImageHeight();
    const int wholeX = static_cast<int>(stepX);
    const int wholeY = static_cast<int>(stepY);
    // Counts the nodes on each side of the middle, leaving at least about half a step to the
    // picture's edge. A width of 1280 and a step of 100 give (640 - 50) / 100 = 5, hence 11
    // columns, the last at 1140. A step wider than the picture leaves a single column.
    const int hx = (width / 2 - wholeX / 2) / wholeX;
    const int hy = (height / 2 - wholeY / 2) / wholeY;
    const int columns = 2 * hx + 1;
    const int rows = 2 * hy + 1;
    CreateMap(columns, rows);

    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Point place{width / 2 + static_cast<int>((column - hx) * stepX),
                              height / 2 + static_cast<int>((row - hy) * stepY)};
            // Tool numbers begin at 1, while program lines begin at 0.
            for (int number = 1; number <= engine.GetToolTotal(); ++number) {
                if (CTool* tool = engine.GetTool(static_cast<std::uint32_t>(number)))
                    tool->SetPos(place);
            }
            for (int line = 0; line < engine.GetTotal(); ++line) {
                RUN_STRUCT run{.m_bMove = true,
                               .m_bProcess = true,
                               .m_nLine = line,
                               .m_nSubIndex = RUN_STRUCT::kWholeLine};
                engine.StepRun(run);
                engine.ShowTool();
            }
            // The last line must hold the measured feature; lines before it may build up to it.
            const CItem* measured = engine.GetItem(engine.GetTotal() - 1);
            if (!measured)
                return false;
            // The feature's position as seen from the stage.
            const CDPoint found = PointOf(*measured);
            const double seenX = found.x - engine.GetFlyPos(kAxisX);
            const double seenY = found.y - engine.GetFlyPos(kAxisY);
            CVNod& node = *GetNode(column, row);
            // The node keeps the fractions that the tools' whole-pixel places lose: with a step of
            // 100.4, the third column from the middle has its tools at 301 and its grid x at 301.2
            // from the middle.
            node.gridX = (column - hx) * stepX + width / 2;
            node.gridY = (row - hy) * stepY + height / 2;
            node.targetX = seenX / engine.GetControl().pixelX + width / 2;
            // Subtracted because stage y grows upwards in the picture.
            node.targetY = height / 2 - seenY / engine.GetControl().pixelY;
        }
    }

    // Removes the constant distance between the stage position and the middle of the picture,
    // which would otherwise appear as an offset in every node.
    const CVNod centre = *GetNode(hx, hy);
    for (CVLine& line : Active().rows) {
        for (CVNod& node : line) {
            node.targetX -= centre.targetX - centre.gridX;
            node.targetY -= centre.targetY - centre.gridY;
        }
    }
    const CVNod& left = *GetNode(0, rows / 2);
    const CVNod& right = *GetNode(columns - 1, rows / 2);
    // The slope of the middle row, negated. If its right end lies 10 pixels lower over a length of
    // 1000, the turn is about -0.01, and the rotation below brings that end back to the height of
    // the left one.
    const double turn = -std::atan2(right.targetY - left.targetY, right.targetX - left.targetX);
    const CVNod pivot = *GetNode(hx, hy);
    for (CVLine& line : Active().rows) {
        for (CVNod& node : line) {
            const double du = node.targetX - pivot.targetX;
            const double dv = node.targetY - pivot.targetY;
            node.targetX = du * std::cos(turn) - dv * std::sin(turn) + pivot.targetX;
            node.targetY = dv * std::cos(turn) + du * std::sin(turn) + pivot.targetY;
        }
    }
    // The targets hold where the lens shows each dot of the regular grid; a point seen there is
    // moved back by as much.
    for (CVLine& line : Active().rows) {
        for (CVNod& node : line) {
            // Mirrors the target about the node: a dot of grid x 500 seen at 503 gets the target
            // 497.
            node.targetX = 2 * node.gridX - node.targetX;
            node.targetY = 2 * node.gridY - node.targetY;
        }
    }
    m_enabled = true;
    return true;
}

// Needs a grid of at least two columns and two rows made beforehand. The first program step stands
// for the node at column 0 and row 0, the second for the last column and last row, and all nodes
// between are interpolated. Nothing is stored when a check fails.
bool CVMap::InitFind(int) {
    CEngine& engine = *m_engine;
    const int columns = GetColumnCount();
    const int rows = GetRowCount();
    const CItem* first = engine.GetItem(0);
    const CItem* second = engine.GetItem(1);
    const auto taughtWithRoundTool = [](const CItem* item) {
        return item && item->Has(KindBit::Circle) && item->Has(KindBit::ImageTool);
    };
    if (columns < 2 || rows < 2 || !taughtWithRoundTool(first) || !taughtWithRoundTool(second))
        return false;
    const CTool* tool0 = engine.GetTool(first->m_dwTool);
    const CTool* tool1 = engine.GetTool(second->m_dwTool);
    if (!tool0 || !tool1)
        return false;
    m_reference.imageX = tool0->m_wX;
    m_reference.imageY = tool0->m_wY;
    // With 11 columns and tools at x 100 and 1100 the step is 100 pixels per column.
    m_reference.imageStepX = (tool1->m_wX - tool0->m_wX) / static_cast<double>(columns - 1);
    m_reference.imageStepY = (tool1->m_wY - tool0->m_wY) / static_cast<double>(rows - 1);
    // The steps keep where the stage stood in the frame of their line; the stage moves on the
    // machine.
    const auto onMachine = [&](int line, const CItem& item) {
        CDPoint stage = ToolStep{item}.StagePosition();
        engine.GetReverseFrame(stage, engine.FindFrameBefore(line));
        return stage;
    };
    const CDPoint from = onMachine(0, *first);
    const CDPoint to = onMachine(1, *second);
    m_reference.stage = {from.x, from.y, from.z};
    m_reference.stageStepX = (to.x - from.x) / (columns - 1);
    m_reference.stageStepY = (to.y - from.y) / (rows - 1);
    constexpr double kLeastMove = 0.001;
    // Below this distance both steps count as taught at one stage position, and CalculateMap then
    // moves the tool alone.
    m_reference.moves = std::hypot(to.x - from.x, to.y - from.y) >= kLeastMove;
    return true;
}

// Uses what InitFind stored, so that must have succeeded first. Brings stage and tool to the node
// and runs the tool; the grid is not touched.
bool CVMap::CalculateMap(int column, int row) {
    CEngine& engine = *m_engine;
    if (CMotion* motion = engine.Motion(); motion && m_reference.moves) {
        motion->WaitAbsPos(std::array{m_reference.stage[0] + column * m_reference.stageStepX,
                                      m_reference.stage[1] + row * m_reference.stageStepY,
                                      m_reference.stage[2]});
    }
    // The product is truncated, not the step, so the error does not add up: a step of 33.4 puts
    // column 10 at 334, not at 330.
    engine.MoveTool(Point{m_reference.imageX + static_cast<int>(column * m_reference.imageStepX),
                          m_reference.imageY + static_cast<int>(row * m_reference.imageStepY)});
    engine.ProcessTool();
    return true;
}

}  // namespace kep

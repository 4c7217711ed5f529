/*
 * Turns an image tool's record into what its step shows and hands on: a found point, a drawn
 * shape, a setup list and a line of text. The item holds only the tool's number, so the record is
 * looked up in the engine on each use, and a step without one falls back to a plain point or to no
 * setup. A new item gets its record from AdoptWithActiveTool, which has to run before anything
 * that reads the tool through the item. Stage positions are kept in the frame that precedes the
 * step's line, and Shift converts them to machine coordinates and back.
 */
#include "engine/toolkinds/steps/tool_base_feature.h"

#include <fmt/format.h>

#include <array>
#include <optional>

#include "engine/core/control.h"
#include "engine/core/handlers/setup_list.h"
#include "engine/devices/step_lights.h"
#include "engine/engine.h"
#include "engine/output/figure_values.h"
#include "engine/toolkinds/steps/tool_machine.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/finders/tool.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

// A type that is not listed gives nullopt, and GetSetup then returns false. A new tool type
// therefore needs a case here before its setup counts as available.
std::optional<EngineText> SetupTitleOf(ToolType type) {
    switch (type) {
    case ToolType::Crosshair: return EngineText::CrosshairTool;
    case ToolType::Edge: return EngineText::EdgeTool;
    case ToolType::Circle: return EngineText::CircleTool;
    case ToolType::Arc: return EngineText::ArcTool;
    case ToolType::Linewidth: return EngineText::LinewidthTool;
    case ToolType::Area: return EngineText::AreaTool;
    case ToolType::Slot: return EngineText::SlotTool;
    case ToolType::Focus: return EngineText::FocusTool;
    case ToolType::CrossTarget: return EngineText::CrossTargetTool;
    case ToolType::RectTarget: return EngineText::RectTargetTool;
    case ToolType::CircleTarget: return EngineText::CircleTargetTool;
    case ToolType::Ellipse: return EngineText::EllipseTool;
    case ToolType::Scan: return EngineText::LineTitle;
    case ToolType::Ball: return EngineText::XDistance;
    default: return std::nullopt;
    }
}

// The first kind bit that matches decides the layout, so the order matters if an item carries
// several: with both Line and Area set, it is described as a line. An item with none of these bits
// is described as a point.
bool DescribeShape(SetupList list, std::string_view title, const CItem& item) {
    if (item.Has(KindBit::Line))
        return list.GetPointLineSetup(title, item);
    if (item.Has(KindBit::Circle))
        return list.GetCircleSetup(title, item);
    if (item.Has(KindBit::Ball))
        return list.GetBallSetup(title, item);
    if (item.Has(KindBit::Linewidth))
        return list.GetLinewidthSetup(title, item);
    if (item.Has(KindBit::Slot))
        return list.GetSlotSetup(title, item);
    if (item.Has(KindBit::Ellipse))
        return list.GetEllipseSetup(title, item);
    if (item.Has(KindBit::Area))
        return list.GetAreaSetup(title, item);
    return list.GetPointSetup(title, item);
}

void DrawEdge(CDraw& figure, const CTool& tool, double z) {
    // With fewer than three edge points the figure stays the point that Draw has already made of
    // it.
    if (tool.GetEdgeTotal() < 3)
        return;
    const EdgeStruct first = tool.m_pEdge.front();
    const EdgeStruct last = tool.m_pEdge.back();
    figure.m_wType = EntityType::Line;
    LineFigure{figure}.SetEnds({first.x, first.y, z}, {last.x, last.y, z});
    // The size is half the length: ends at (0, 0) and (3, 4) are 5 apart and give 2.5.
    figure.m_dSize = Distance(first, last) / 2;
}

void DrawSlot(CDraw& figure, const CTool& tool, double z) {
    constexpr std::size_t kCorners = 4;
    // Both counts are checked before the figure's type changes, so a refused slot stays a point.
    // The second check also keeps the loop below within m_corners.
    if (tool.m_pEdge.size() <= kCorners || tool.m_corners.size() != kCorners)
        return;
    figure.m_wType = EntityType::Slot;
    std::array<CDPoint, kCorners> corners;
    for (std::size_t n = 0; n < kCorners; ++n)
        corners[n] = {tool.m_corners[n].x, tool.m_corners[n].y, z};
    OutlineFigure{figure}.SetCorners(corners);
}

void DrawRound(CDraw& figure, const CTool& tool, double radius) {
    // Only a start below 1e-10 together with an end above 7.999 makes a full circle; a tool that
    // runs from 0 to 6 is drawn as an arc. An Arc tool stays an arc even if its angles cover the
    // whole range.
    const bool isWhole =
        tool.m_wType != ToolType::Arc && tool.m_dStartAngle < 1e-10 && tool.m_dEndAngle > 7.999;
    figure.m_wType = isWhole ? EntityType::Circle : EntityType::Arc;
    ArcFigure round{figure};
    if (isWhole) {
        round.SetOnlyRadius(radius);
    } else {
        round.SetRadius(radius);
        round.SetAngles(DirectionToRadians(tool.m_dStartAngle),
                        DirectionToRadians(tool.m_dEndAngle));
    }
}

}  // namespace

bool CToolBaseFeature::Calculation(CItem& item, bool) {
    CEngine& engine = Engine();
    ToolStep step{item};
    const bool stored = StoreActiveTool(engine, item);
    // Switched off before the result is looked at, so that it is off on both ways out and the edge
    // points below are not converted at a captured position.
    engine.EnableReadCurrentPos(false);
    if (!stored)
        return true;
    // The record can be dereferenced unchecked, because StoreActiveTool succeeds only if the step
    // has one.
    engine.ConvertEdgePoints(*engine.GetTool(step.ToolNumber()));
    if (step.Found())
        step.SetPosition(FoundPoint(engine));
    return true;
}

void CToolBaseFeature::Draw(CItem& item) {
    const ToolStep step{item};
    const CDPoint point = step.Position();
    CDraw& figure = item.m_Draw;
    // Every figure starts as a named point at the found position. The cases below replace that
    // with a shape only if the record exists and has enough data, so an early return still leaves
    // something valid to draw.
    figure.m_wType = EntityType::Point;
    figure.m_strName = item.m_strName;
    PointFigure{figure}.SetAt(point);

    const CTool* tool = Engine().GetTool(step.ToolNumber());
    if (!tool)
        return;
    switch (tool->m_wType) {
    case ToolType::Edge:
        // An edge tool may have been taught as something other than a line, and its step then
        // stays a point.
        if (item.Has(KindBit::Line))
            DrawEdge(figure, *tool, point.z);
        break;
    case ToolType::Slot: DrawSlot(figure, *tool, point.z); break;
    case ToolType::Circle:
    case ToolType::Arc:
    case ToolType::Ball: DrawRound(figure, *tool, step.Diameter() / 2); break;
    case ToolType::Ellipse:
        figure.SetEllipse(step.MajorAxis(), step.MinorAxis(), step.AxisAngle());
        break;
    default: break;
    }
}

bool CToolBaseFeature::GetSetup(CItem& item, int) {
    const CTool* tool = Engine().GetTool(item.m_dwTool);
    if (!tool)
        return false;
    const auto name = SetupTitleOf(tool->m_wType);
    DescribeShape(SetupList{Engine()},
                  GetTextEntry(EngineText::ToolTitle) + ": " + (name ? GetTextEntry(*name) : ""),
                  item);
    // The result tells whether the tool type has a title, not whether DescribeShape succeeded. The
    // list is filled in either case.
    return name.has_value();
}

bool CToolBaseFeature::Shift(CItem& item, const CDPoint& offset, int mode) {
    CEngine& engine = Engine();
    CTool* tool = engine.GetTool(item.m_dwTool);
    if (tool && (mode == 1 || mode == 11)) {
        ToolStep step{item};
        const CONTROL_STRUCT& control = engine.GetControl();
        CDPoint stage = step.StagePosition();
        // The taught stage position is brought to machine coordinates, since the pixel sizes below
        // relate to the machine's axes and not to the part's.
        engine.GetReverseFrame(stage, engine.FindFrameBefore(engine.GetRunLine()));
        // The stage's distance from home becomes a move in the image, cut to whole pixels. With
        // pixels of 0.001, a stage at (0.5, 0.2) moves the tool by (500, -200); y changes sign
        // because image rows count downwards.
        tool->SetPos(tool->GetPos() +
                     TruncateToPixel({stage.x / control.pixelX, -stage.y / control.pixelY}));
        tool->UpdateOffsets(engine.GetCameraImageSize());

        // Machine zero, expressed in the step's frame, becomes the new stage position. A second
        // shift under the same frame then finds no distance left and does not move the tool again.
        CDPoint home;
        engine.GetFrame(home, engine.FindFrameBefore(engine.GetRunLine()));
        step.SetStagePosition(home);
    }
    return ShiftPoint(item, offset);
}

std::string CToolBaseFeature::DescribeTool(int index, const CItem& item,
                                           std::string_view reference) const {
    const std::string tool =
        fmt::format("{}, {})", Engine().GetToolString(item.m_dwTool), item.m_dwTool);
    if (index < 0)
        return fmt::format("{} : {} ({}{}{}", item.m_strName, GetItemName(), reference,
                           reference.empty() ? "" : ", ", tool);
    // The number has at least two digits below 100 and three from there on, and starts over at
    // 1000: 7 gives "07", 123 gives "123" and 1005 gives "005".
    return fmt::format("{:0{}} {}, {}", index % 1000, index < 100 ? 2 : 3, GetItemName(), tool);
}

void CToolBaseFeature::AdoptWithActiveTool(CItem& item) {
    Adopt(item, item.m_wNameIndex);
    SetSysFlag(item);
    item.Set(ItemFlag::Enabled);
    item.Set(ItemFlag::Taught);
    item.SetSucceeded(true);
    item.SetValid(true);
    // AddTool makes a new record, which now belongs to this item. If the program then refuses the
    // item, the caller has to delete the record, as Add and Create in CToolFeature do.
    item.m_dwTool = Engine().AddTool();
}

void CToolBaseFeature::StoreMachineSettings(CItem& item) {
    ReleaseJoystick(Engine());
    StoreLights(Engine(), item);
    ToolStep{item}.SetFieldOfView(Engine().GetFOV());
}

bool CToolBaseFeature::ReportToolFailure() {
    Desktop::Current().Beep();
    return Fail(EngineText::ToolFailed);
}

}  // namespace kep

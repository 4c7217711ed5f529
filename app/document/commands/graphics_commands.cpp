// Commands that set how the part graphics look.
#include <fmt/format.h>

#include <array>
#include <string>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/view_roles.h"
#include "app/graphics/graphics_dialogs.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

// The bits of the setting "DrawFeature" that the 3-D graph dialog switches.
constexpr int kDrawCoordinate = 1;
constexpr int kDrawFeature = 2;
constexpr int kDrawMeasurement = 4;
constexpr int kDrawEdgePoint = 8;

void EditGraphicsPreference(CKEDoc& doc) {
    DisplaySettings& display = doc.Settings().display;
    CGraphicsPrefDlg dialog;
    dialog.m_colors = {display.partBkColor, display.partNormalColor, display.partHighLightColor,
                       display.partMoveOverColor, display.partLinkColor};
    dialog.m_fontSize = display.partFontSize;
    if (!dialog.DoModal())
        return;
    display.partBkColor = dialog.m_colors[CGraphicsPrefDlg::kBackground];
    display.partNormalColor = dialog.m_colors[CGraphicsPrefDlg::kNormal];
    display.partHighLightColor = dialog.m_colors[CGraphicsPrefDlg::kHighlight];
    display.partMoveOverColor = dialog.m_colors[CGraphicsPrefDlg::kMoveOver];
    display.partLinkColor = dialog.m_colors[CGraphicsPrefDlg::kLink];
    display.partFontSize = dialog.m_fontSize;
    doc.SendViewMessage(&PartGraphicsRole::TakeColors);
    doc.UpdateAllViews(Hint::Display);
}

void EditGraph3D(CKEDoc& doc) {
    CSystemSettings& settings = doc.Settings();
    CONTROL_STRUCT& control = doc.Engine().GetControl();
    auto& angles = doc.GetGraphViewport(0).angles;
    C3DGraphDlg dialog{settings};
    const std::array<std::string, 3> shown{fmt::format("{:.0f}", angles[0]),
                                           fmt::format("{:.0f}", angles[1]),
                                           fmt::format("{:.0f}", angles[2])};
    dialog.m_mainA = shown[0];
    dialog.m_mainB = shown[1];
    dialog.m_mainC = shown[2];
    dialog.m_alignment = control.partGraph;
    const int draw = settings.display.drawFeature;
    dialog.m_drawCoordinate = (draw & kDrawCoordinate) != 0;
    dialog.m_drawFeature = (draw & kDrawFeature) != 0;
    dialog.m_drawMeasurement = (draw & kDrawMeasurement) != 0;
    dialog.m_drawEdgePoint = (draw & kDrawEdgePoint) != 0;
    dialog.m_showGraphics = settings.windows.showGraphics;
    if (!dialog.DoModal()) {
        doc.UpdateAllViews(Hint::Overlay);
        return;
    }
    settings.windows.showGraphics = dialog.m_showGraphics;
    // An angle shown rounded and left as it was keeps its exact value.
    const std::array<const std::string*, 3> typed{&dialog.m_mainA, &dialog.m_mainB,
                                                  &dialog.m_mainC};
    for (int axis = 0; axis < 3; ++axis)
        if (*typed[axis] != shown[axis])
            angles[axis] = ParseDouble(*typed[axis]).value_or(0);
    const bool realigned = control.partGraph != dialog.m_alignment;
    control.partGraph = dialog.m_alignment;
    settings.display.drawFeature = (dialog.m_drawCoordinate ? kDrawCoordinate : 0) |
                                   (dialog.m_drawFeature ? kDrawFeature : 0) |
                                   (dialog.m_drawMeasurement ? kDrawMeasurement : 0) |
                                   (dialog.m_drawEdgePoint ? kDrawEdgePoint : 0);
    if (realigned) {
        doc.SetGraphZoomMode(GraphZoom::All);
        doc.SetZoomWindow(false);
    }
    doc.UpdateAllViews(Hint::Display);
}

}  // namespace

void AddGraphicsCommands(CKEDoc& doc) {
    doc.AddCommands({
        {CommandId::GraphicsPreference, [&doc] { EditGraphicsPreference(doc); }},
        {CommandId::Graph3D, [&doc] { EditGraph3D(doc); }},
    });
}

}  // namespace kep

// Commands that set what the part graphics show and how they look: zooming, the earlier views,
// panning and turning with the mouse, fitting, and the colours.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/view_roles.h"
#include "app/graphics/graphics_dialogs.h"
#include "app/graphics/part_view.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/qt_desktop.h"
#include "devbase/vision/vision.h"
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

constexpr double kZoomInStep = 1.5;
constexpr double kZoomOutStep = 2.0 / 3.0;
/// A camera whose picture the program does not show, so that the graphics stand in for it.
constexpr int kWindowlessCamera = 100;
/// The pages on which the part graphics are shown.
constexpr std::array kGraphicsPages = {Page::Measure, Page::Result, Page::Graphics, Page::Probe};

bool MayZoom(const CKEDoc& doc) {
    if (doc.IsImageModeActive() || doc.Engine().GetTotal() == 0)
        return false;
    const CSystemSettings& settings = doc.Settings();
    if (settings.IsLiveSource() && App().Camera().GetType() >= kWindowlessCamera)
        return true;
    return std::ranges::count(kGraphicsPages, settings.system.page) > 0;
}

/// Not while a zoom window is waiting for its rectangle.
bool MayZoomIn(const CKEDoc& doc) {
    return MayZoom(doc) && !doc.IsZoomWindow() && !doc.IsZoomDragging();
}

/// Every zoom can be taken back by Zoom Previous: the view is saved before `change` alters it.
template <class Change>
void Zoom(CKEDoc& doc, GraphZoom zoom, Change change) {
    doc.SaveGraphView();
    change(doc.GetGraphViewport(0));
    doc.SetGraphZoomMode(zoom);
    doc.SetZoomWindow(false);
    doc.InvalidateView<CKEView>();
}

void ZoomAll(CKEDoc& doc) {
    // The view fits the program from here as it paints.
    Zoom(doc, GraphZoom::All, [](VIEWPORT_STRUCT& view) {
        view.scale = 1;
        view.offset = {};
    });
}

/// The offsets place the drawing about the middle of the view, which therefore stays put.
void ZoomBy(CKEDoc& doc, double factor, GraphZoom zoom) {
    Zoom(doc, zoom, [factor](VIEWPORT_STRUCT& view) { view.scale *= factor; });
}

void ZoomView(CKEDoc& doc) {
    Zoom(doc, GraphZoom::View, [](VIEWPORT_STRUCT&) {});
}

void ShowModeCursor(CKEDoc& doc) {
    if (CKEView* view = doc.FindView<CKEView>())
        view->ShowModeCursor();
}

/// The view takes the rectangle that the operator drags next.
void ArmZoomWindow(CKEDoc& doc) {
    doc.SaveGraphView();
    doc.SetZoomWindow(true);
    doc.SetGraphZoomMode(GraphZoom::Window);
    ShowModeCursor(doc);
}

void ZoomPrevious(CKEDoc& doc) {
    if (!doc.HasSavedGraphView())
        return;
    doc.RestoreGraphView();
    doc.UpdateAllViews(Hint::Display);
}

/// Panning and turning both belong to the left button, so one puts the other down.
void TogglePan(CKEDoc& doc) {
    doc.SetPanMode(!doc.IsPanMode());
    if (doc.IsPanMode())
        doc.SetRotateMode(false);
    ShowModeCursor(doc);
}

void ToggleRotate(CKEDoc& doc) {
    doc.SetRotateMode(!doc.IsRotateMode());
    if (doc.IsRotateMode())
        doc.SetPanMode(false);
    ShowModeCursor(doc);
}

void ToggleAutoFit(CKEDoc& doc) {
    bool& fit = doc.Settings().system.graphAutoFit;
    fit = !fit;
    doc.UpdateAllViews(Hint::Display);
}

std::uint8_t ByteOf(float fraction) {
    return static_cast<std::uint8_t>(std::clamp(fraction, 0.0F, 1.0F) * 255);
}

void ChooseBackground(CKEDoc& doc) {
    const CKEView* view = doc.FindView<CKEView>();
    if (!view)
        return;
    const GlColour& shown = view->Background();
    const auto chosen = ChooseColor({ByteOf(shown.r), ByteOf(shown.g), ByteOf(shown.b)});
    if (!chosen)
        return;
    doc.Settings().display.partBkColor = chosen->Stored();
    doc.SendViewMessage(&PartGraphicsRole::TakeColors);
    doc.UpdateAllViews(Hint::Display);
}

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
    const auto mayZoom = [&doc] { return MayZoom(doc); };
    const auto mayZoomIn = [&doc] { return MayZoomIn(doc); };
    const auto hasSteps = [&doc] { return doc.Engine().GetTotal() > 0; };
    doc.AddCommands({
        {CommandId::ZoomAll, [&doc] { ZoomAll(doc); }, mayZoom},
        {CommandId::ZoomIn, [&doc] { ZoomBy(doc, kZoomInStep, GraphZoom::In); }, mayZoomIn},
        {CommandId::ZoomOut, [&doc] { ZoomBy(doc, kZoomOutStep, GraphZoom::Out); }, mayZoom},
        {CommandId::ZoomView, [&doc] { ZoomView(doc); }, mayZoom},
        {CommandId::ZoomWindow, [&doc] { ArmZoomWindow(doc); }, mayZoomIn},
        {CommandId::ZoomPrevious, [&doc] { ZoomPrevious(doc); },
         [&doc] { return doc.HasSavedGraphView(); }},
        {CommandId::PanView, [&doc] { TogglePan(doc); }, hasSteps,
         [&doc] { return doc.IsPanMode(); }},
        {CommandId::RotateView, [&doc] { ToggleRotate(doc); }, hasSteps,
         [&doc] { return doc.IsRotateMode(); }},
        {CommandId::AutoFit,
         [&doc] { ToggleAutoFit(doc); },
         {},
         [&doc] { return doc.Settings().system.graphAutoFit; }},
        {CommandId::BackgroundColor, [&doc] { ChooseBackground(doc); }},
        {CommandId::GraphicsPreference, [&doc] { EditGraphicsPreference(doc); }},
        {CommandId::Graph3D, [&doc] { EditGraph3D(doc); }},
    });
}

}  // namespace kep

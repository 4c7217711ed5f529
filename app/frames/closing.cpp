// What the main window puts away when it closes.
#include <QCloseEvent>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/frames/panes/child_frame.h"
#include "app/frames/window_placement.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/application.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "platform/files/installation.h"

namespace kep {
namespace {

/// A capture device that holds on to the window until it is told to let go.
constexpr int kHoldingKind = 11;

struct PlacementKey {
    Pane pane;
    std::string_view key;
};

// Shared by the table and RestoreToolViewPlacement, so that the placement is looked up under the
// key it was saved under.
constexpr std::string_view kToolPanelKey = "Tool";
// The keys are names in the stored settings and need not match the pane: Measure is kept as
// "Step". Renaming one loses the placement saved under it.
constexpr PlacementKey kPlacementKeys[] = {
    {Pane::ToolPanel, kToolPanelKey}, {Pane::Image, "Image"},     {Pane::Laser, "Laser"},
    {Pane::Graphics, "Part"},         {Pane::Results, "Result"},  {Pane::ReadOut, "DRO"},
    {Pane::Program, "Program"},       {Pane::Control, "Feature"}, {Pane::Measure, "Step"},
};

// For a pane, the flags tell of the main window around it, while the show state and the rectangle
// are its own.
WindowPlacement PlacementOf(const QWidget& window) {
    const QRect r = window.geometry();
    return {
        .flags = window.window()->isMaximized() ? WindowPlacement::kRestoreToMaximized : 0,
        .show =
            window.isMaximized() ? WindowPlacement::kShowMaximized : WindowPlacement::kShowNormal,
        .normal = Rect::At({r.x(), r.y()}, {r.width(), r.height()}),
    };
}

}  // namespace

// The event is refused at the start, so that each early return leaves the window open; only the
// last line lets it close. In collection mode a close merely leaves the collection.
void CMainFrame::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (Application::Instance().IsWaiting())
        return;
    m_homingTimer.stop();
    if (m_document && m_document->IsCollectionMode())
        return LeaveCollection();
    if (!App().CanExit())
        return;

    // The watch thread ends first, as it may be copying frames from the camera that is released
    // next.
    StopWatchThread();
    ReleaseCamera();
    HideToolWindows();
    SaveWindowState();
    event->accept();
}

void CMainFrame::LeaveCollection() {
    // The mode is off and the collection empty before the panes are arranged again. The collection
    // is then refilled from the comparison folder, if one is set.
    m_document->SetCollectionMode(false);
    m_document->ClearCollection();
    ShowImageLibrary(false);
    UpdateMenuBar();

    const std::string& folder = App().Settings().vision.imageComparePath;
    if (!folder.empty()) {
        m_document->LoadCollection(folder);
        m_document->InvalidateView(Pane::SecondImage);
    }
}

// The video settings are read before the live picture stops, and the camera hears last that the
// program ends.
void CMainFrame::ReleaseCamera() {
    CVision& camera = App().LiveCamera();
    ReadVideoSettings(camera, App().Engine().GetVideo());
    camera.Live(false);
    if (camera.GetClearType() == kHoldingKind) {
        camera.Grab();
        camera.SizeChanged({});
        camera.Initialization(false, 0);
    }
    camera.SetAdjustment(CameraAdjustment::ProgramEnds, 1);
}

void CMainFrame::SaveWindowState() {
    Profile& profile = Installation::Current().Settings();
    if (App().Settings().IsEditionCode1()) {
        profile.WriteInt("Windows", "MainBar", m_mainBarWanted);
        profile.WriteInt("Windows", "DrawBar", m_drawBarWanted);
        profile.WriteInt("Windows", "FeatureBar", m_featureBarWanted);
    }
    // saveState() gives binary data, which base64 turns into text that a string entry can hold.
    profile.WriteString("ToolBar", "State", saveState().toBase64().toStdString());

    SaveWindowPlacement(profile, "MainWindow", PlacementOf(*this));
    for (const auto& [pane, key] : kPlacementKeys) {
        // A pane without a frame is skipped, and what was stored for it earlier stays.
        if (const CChildFrame* frame = GetFrame(pane))
            SaveWindowPlacement(profile, key, PlacementOf(*frame));
    }
}

// Uses the saved rectangle alone, not the flags or show state. With nothing saved the pane stays
// where it is.
void CMainFrame::RestoreToolViewPlacement() {
    if (const auto saved = LoadWindowPlacement(Installation::Current().Settings(), kToolPanelKey))
        GetFrame(Pane::ToolPanel)->Place(saved->normal);
}

}  // namespace kep

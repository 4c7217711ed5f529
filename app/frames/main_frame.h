// The one top-level window: menus, toolbars, and the panes that hold the document's views.
#pragma once

#include <QMainWindow>

#include "app/ui/commands/command_target.h"

namespace kep {

class CKEDoc;

class CMainFrame : public QMainWindow, public CommandTarget {
public:
    /// Made once the engine has started, before there is a document.
    CMainFrame();
    ~CMainFrame() override;

    /// Gives each of the document's panes (view_table.h) its frame, around the view if it has one.
    void CreateFrames(CKEDoc& document);
    /// The first arrangement, once every frame exists.
    void InitScreen();
    void ArrangeWindows();

    /// With `move` the optics go to the lens of the settings; otherwise the settings follow them.
    void SyncLens(bool move);
    /// Measures with the pixel sizes that the program was taught with.
    void SelectProgramLens(double pixelX, double pixelY);

    void StartWatchThread();
    void EnableLiveImage(bool on);
    void RestartLive(bool asked);

    void ShowWaitDialog(bool show);
    void UpdateWaitDialog(int percent);

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace kep

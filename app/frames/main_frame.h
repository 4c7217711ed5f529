// The one top-level window: menus, toolbars, and the panes that hold the document's views. What it
// does for the stage, the lenses, the image and the tool windows is declared by its base classes.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <map>
#include <memory>

#include "app/frames/image_area.h"
#include "app/frames/machine/lens_control.h"
#include "app/frames/machine/machine_watch.h"
#include "app/frames/machine/stage_control.h"
#include "app/frames/view_modes.h"
#include "app/frames/windows/tool_windows.h"
#include "app/ui/commands/command_target.h"
#include "platform/drawing/rect.h"

namespace kep {

class CChildFrame;
class CKEDoc;
class CommandBar;
class View;
struct Arrangement;
struct Situation;

class CMainFrame : public QMainWindow,
                   public CommandTarget,
                   public StageControl,
                   public MachineWatch,
                   public LensControl,
                   public ImageArea,
                   public ToolWindows {
public:
    /// Made once the engine has started, before there is a document.
    CMainFrame();
    ~CMainFrame() override;

    /// Gives each of the document's panes (view_table.h) its frame, around the view if it has one.
    void CreateFrames(CKEDoc& document);
    /// The first arrangement, once every frame exists.
    void InitScreen();

    // Panes
    /// Null until the frames are made.
    CKEDoc* GetActiveDoc() const { return m_document; }
    /// Null for a pane that this model does not have.
    CChildFrame* GetFrame(Pane pane) const { return m_frames[static_cast<int>(pane)]; }
    /// Hands the view to the document, and shows it in place of the one that the pane had.
    View& SetPaneView(Pane pane, std::unique_ptr<View> view);
    void ShowViewFrame(Pane pane, bool show);
    bool IsViewFrameShown(Pane pane) const;
    /// Brings the bars of the pane's frame in line with the settings and the program.
    void RefreshFrame(Pane pane);
    /// Where results go while a text program sends them elsewhere than the settings do; empty
    /// otherwise. The title says it too, and the status line.
    std::string ResultsElsewhere() const;
    void ShowWhereResultsGo();

    // Arranging
    /// Places every pane afresh. Whatever changes what the operator should see ends with it.
    void ArrangeWindows();
    void ShowPage(Page page);
    bool IsGraphMaximized() const { return m_graphicsMaximized; }
    void SetGraphMaximized(bool on) { m_graphicsMaximized = on; }
    void ToggleGraphMaximize();
    /// Whether the layout of the page shown keeps the graphics maximised once they are.
    bool MayMaximizeGraphics() const;
    /// Gives the whole window to the second image view, or takes it back.
    void ShowImageLibrary(bool show);
    /// Back from the image library to the image view, with the stored collection folder's
    /// pictures loaded again.
    void LeaveCollection();
    Size GetScreenSize() const;

    // Bars
    /// After a change of mode, image source or language.
    void UpdateMenuBar();
    void OnRetranslate();
    /// A toolbar that the profile switches off stays hidden.
    void ShowMainToolBar(bool show);
    void HideMainToolBar(bool hide) { ShowMainToolBar(!hide); }
    bool IsMainToolBarShown() const;
    void OnToggleMainBar();
    /// Makes the room for the panes follow the toolbars at once.
    void RecalcLayoutNow();

    void RestartLive(bool asked);
    void SetToolSetupMode(bool on) { m_toolSetupMode = on; }
    bool IsToolSetupMode() const { return m_toolSetupMode; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateToolBars();
    void RouteCommandsTo(QWidget* focus);
    /// `typing` is the widget that had the keyboard before the page was turned.
    void RouteCommandsToShownPane(const QWidget* typing = nullptr);
    CChildFrame* PaneToWorkIn(Page page) const;
    void RouteCommandsToFrame(CChildFrame* frame);
    void OfferHoming();
    bool FilterKey(QEvent& event);

    void ArrangePanes();
    Situation DescribeSituation() const;
    void PlacePanes(const Arrangement& arrangement);
    void TellOfArrangement(const Arrangement& arrangement);
    void PlaceImageLibrary();
    void FollowResize();

    void ReleaseCamera();
    void RestoreToolViewPlacement();
    void SaveWindowState();

    CKEDoc* m_document = nullptr;
    std::array<CChildFrame*, kPaneCount> m_frames{};
    CommandBar* m_mainBar = nullptr;
    CommandBar* m_lensBar = nullptr;
    QTimer m_homingTimer;
    QMetaObject::Connection m_focusWatch;
    /// Where the view and frame commands go, and the page it was chosen on.
    QPointer<CChildFrame> m_commandFrame;
    Page m_commandPage = Page::Measure;
    /// The pane that the operator last worked in on each page.
    std::map<Page, Pane> m_workedIn;
    /// What the last arrangement left, for the next.
    Rect m_imageArea;
    Rect m_readOutArea;

    // Only the inspection edition keeps these in its profile.
    bool m_mainBarWanted = true;
    bool m_drawBarWanted = false;
    bool m_featureBarWanted = false;

    bool m_graphicsMaximized = false;
    bool m_screenInitialized = false;
    bool m_arranging = false;
    bool m_showingLibrary = false;
    bool m_toolSetupMode = false;
};

}  // namespace kep

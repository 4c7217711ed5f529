// What the document, the engine's hooks and the main window ask of particular views. A view derives
// from its role, so that those who send to it (CDocument::SendViewMessage) need not know its class.
#pragma once

#include <string>

namespace kep {

/// The teach and run strip.
class ControlStripRole {
public:
    /// The document has prepared a run: the strip starts it, and steps it until it ends.
    virtual void OnRunStart() = 0;
    virtual void ShowTeachControls() = 0;
    virtual void ShowModifyControls() = 0;
    virtual void ShowWizardControls() = 0;
    /// A step that is being modified needs the operator to move the stage first.
    virtual void AwaitManualMove() = 0;
    /// A teach has ended.
    virtual void ShowIdleControls() = 0;
    /// Also gives up the line selection and the tool wizard, and makes the engine idle.
    virtual void ResetToIdle() = 0;
    /// Continues a paused run, or pauses a running one.
    virtual void ToggleRun() = 0;
    /// The language has changed.
    virtual void RetranslateTexts() = 0;
    /// The selected lines are to be copied where the operator puts the stage.
    virtual void ShowDuplicateControls() = 0;
    virtual void EndDuplicate() = 0;
    /// The measuring wizard collects picked items.
    virtual void ShowPickControls() = 0;
    virtual void EndPick() = 0;
    /// A ball tool is edited on the image.
    virtual void ShowBallToolControls() = 0;
    virtual void EndBallTool() = 0;
    /// Tells the operator on the status line of something that was refused or went wrong
    /// without a dialog, until a run or a teach begins.
    virtual void ShowNotice(std::string text) = 0;

protected:
    ~ControlStripRole() = default;
};

/// The position read-out.
class ReadOutRole {
public:
    /// The program's datum frames are other ones now.
    virtual void FramesChanged() = 0;
    /// The operator has chosen an entry of the frame selector.
    virtual void SelectFrame(int number) = 0;
    /// Makes the present position that row's zero point.
    virtual void ZeroRow(int row) = 0;
    /// The same for X, Y and Z.
    virtual void ZeroAllRows() = 0;
    /// The watch thread has read the axes again.
    virtual void PositionsRead() = 0;
    /// Where there is no watch thread, the read-out's timer looks for probe hits.
    virtual void WatchProbe(bool on) = 0;
    /// Adds the present position, and the active tool's sizes, to the list of readings.
    virtual void AddReading() = 0;

protected:
    ~ReadOutRole() = default;
};

/// The live image.
class ImageViewRole {
public:
    virtual void RepaintToolOverlay(bool withTool) = 0;
    /// Its place on the screen, or the zoom, has changed.
    virtual void OnRefreshLayout() = 0;
    /// The pixel size has changed under the CAD overlay.
    virtual void RedrawCadOverlay() = 0;
    /// The measuring template, through the engine's tool-drawing hooks.
    virtual void DrawMeasuringTemplate(int what) = 0;
    /// Files what the measuring template shows as a result.
    virtual void OnAddTemplateResult() = 0;
    /// Drops the corners of a polygon or curve that was begun and not closed.
    virtual void ForgetDrawnShape() = 0;
    /// Alternates the comparison picture with the camera's, at the document's blink interval.
    virtual void StartBlink() = 0;
    virtual void StopBlink() = 0;

protected:
    ~ImageViewRole() = default;
};

/// The part graphics.
class PartGraphicsRole {
public:
    /// Forgets every cached drawer, so that the picture is rebuilt from the program.
    virtual void DeleteDrawers() = 0;
    /// Shows the still image as a relief.
    virtual void RenderStillImage() = 0;
    /// The stage may have moved: the mark of its position follows.
    virtual void FollowStage() = 0;
    /// Takes the part graphics' colours from the settings again.
    virtual void TakeColors() = 0;

protected:
    ~PartGraphicsRole() = default;
};

}  // namespace kep

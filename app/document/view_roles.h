// What the document, the engine's hooks and the main window ask of particular views. A view derives
// from its role, so that those who send to it (CDocument::SendViewMessage) need not know its class.
#pragma once

namespace kep {

/// The teach and run strip.
class ControlStripRole {
public:
    virtual void ShowTeachControls() = 0;
    virtual void ShowModifyControls() = 0;
    virtual void ShowWizardControls() = 0;
    /// A step that is being modified needs the operator to move the stage first.
    virtual void AwaitManualMove() = 0;
    /// A teach has ended.
    virtual void ShowIdleControls() = 0;
    /// Also gives up the line selection and the tool wizard, and makes the engine idle.
    virtual void ResetToIdle() = 0;

protected:
    ~ControlStripRole() = default;
};

/// The position read-out.
class ReadOutRole {
public:
    /// The program's datum frames are other ones now.
    virtual void FramesChanged() = 0;

protected:
    ~ReadOutRole() = default;
};

/// The live image.
class ImageViewRole {
public:
    virtual void RepaintToolOverlay(bool withTool) = 0;

protected:
    ~ImageViewRole() = default;
};

/// The part graphics.
class PartGraphicsRole {
public:
    /// Forgets every cached drawer, so that the picture is rebuilt from the program.
    virtual void DeleteDrawers() = 0;

protected:
    ~PartGraphicsRole() = default;
};

}  // namespace kep

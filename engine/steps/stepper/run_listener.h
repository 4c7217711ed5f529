// What a RunStepper asks of the window. With no window around it, nothing needs an answer.
#pragma once

#include <optional>
#include <string>

#include "platform/threads/clock.h"

namespace kep {

/// The buttons of the control strip. Cancel is enabled whenever it is shown.
struct RunControls {
    enum class Group {
        None,
        Run,         ///< Go, Pause, Previous, Next and Cancel
        ManualMove,  ///< Cancel and Finish Move
        Modify,      ///< Those of the modify mode stay, with Previous and Next as given.
    };

    Group group = Group::None;
    bool go = false;
    bool pause = false;
    bool previous = false;
    bool next = false;

    bool operator==(const RunControls&) const = default;
};

/// The values are the document's hint codes.
enum class RunUpdate { Everything = 0, Display = 12, Tool = 13, Line = 17, Program = 20 };

/// The run line has gone from one line to another.
struct LineChange {
    int from = 0;
    int to = 0;
};

enum class WindowRequest {
    RepaintStatus,  ///< of the control strip
    RepaintProgramList,
    ShowToolPanel,
    RefreshCompareImage,
    RefreshLights,
    SyncLens,
    HoldToolRepaint,  ///< by the watch thread
    ResumeToolRepaint,
    SaveAxisPositions,
    ResumeModify,  ///< The stage is in place: show the buttons of the modify mode again.
    FinishRun,
    RefreshTitles,
    AlignStageMap,  ///< if the matrix that has just ended was built from the stage map
};

/// The settings of the program around the engine that bear on a run.
struct RunOptions {
    /// System type 1 only takes the operator from place to place, and dwells at each.
    bool inspection = false;
    Milliseconds dwell{0};
    /// Whether a turbo run on a model without a stage may use the run thread.
    bool allowRunThread = false;
    /// In an endless run, results are no longer kept after so many repeats. 0: they are kept.
    int clearAt = 0;
    /// While paused, Enter means Go instead of Next.
    bool enterGoes = false;
    /// Set while a matrix run measures the stage map: the step that finds each node.
    std::optional<std::string> stageMapStep;
};

class RunListener {
public:
    virtual ~RunListener() = default;

    virtual RunOptions Options() const { return {}; }
    /// Call RunStepper::OnTimer at this period from now on; without one, no longer.
    virtual void SetTimer(std::optional<Milliseconds> /*period*/) {}
    virtual void ShowControls(const RunControls&) {}
    virtual void UpdateViews(RunUpdate, std::optional<LineChange>) {}
    virtual void Request(WindowRequest) {}
    /// The picture of an Imaging step.
    virtual void ShowStepImage(int /*line*/) {}
    /// Draws the tools straight onto the live picture. False when the views must repaint instead.
    virtual bool RedrawOverlay() { return false; }
    /// Asks whether the operator really wants to stop the run.
    virtual bool ConfirmCancel() { return true; }
};

}  // namespace kep

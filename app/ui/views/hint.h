// How the document tells its views what has changed.
#pragma once

namespace kep {

enum class Hint {
    Everything = 0,
    ProgramChanged = 2,
    LineEdited = 3,
    LineModified = 5,
    ToolWizardChanged = 6,
    DrawingsChanged = 10,
    ToolChanged = 11,
    Overlay = 12,  ///< the tools, what is drawn over the image, and the panels
    ToolTested = 13,
    TeachPointRemoved = 14,
    StepTested = 16,
    ActiveLineMoved = 17,
    Graphics = 18,
    LinesInserted = 19,
    Display = 20,  ///< the image's source, size or mode, or how measurements are shown
    Reloaded = 25,
    ToolProcessed = 26,
};

/// Goes with some hints, to say which program lines are concerned.
struct CHint {
    Hint kind = Hint::Everything;
    int firstLine = -1;
    int lastLine = -1;
};

}  // namespace kep

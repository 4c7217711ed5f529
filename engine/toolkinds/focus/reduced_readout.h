// Has the camera deliver smaller frames for a while, and so more of them, where it can: a window
// about the focus tool, or else an input mode that still holds it. The tool stays on its feature.
#pragma once

#include <optional>

#include "platform/drawing/rect.h"

namespace kep {

class CEngine;
class CImageToolFeature;

class ReducedReadout {
public:
    ReducedReadout(CEngine& engine, CImageToolFeature& tool);
    /// Drops the active tool's points, as every change of the image size does.
    ~ReducedReadout();
    ReducedReadout(const ReducedReadout&) = delete;
    ReducedReadout& operator=(const ReducedReadout&) = delete;

private:
    Size ToolExtent() const;
    Size SizeOfMode(int mode) const;
    std::optional<int> FirstModeLargerThan(Size needed) const;
    void OpenWindow();
    void ShrinkAboutMiddle();

    CEngine& m_engine;
    CImageToolFeature& m_tool;
    int m_fullInput;
    Point m_fullPosition;
    bool m_isReduced = false;
};

}  // namespace kep

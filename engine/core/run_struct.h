// The run position: where a run stands, and what the step at that place is asked to do.
#pragma once

#include <array>

namespace kep {

struct RUN_STRUCT {
    static constexpr int kWholeLine = -1;

    bool m_bMove = false;     ///< A tool step may move the stage.
    bool m_bPause = false;    ///< A tool step waits for the operator before it measures.
    bool m_bProcess = false;  ///< Tools measure afresh; otherwise a feature is only recalculated.
    bool m_bToolLoaded = false;  ///< The step's tool is the active tool already.
    int m_nDirection = 0;        ///< Of stepping: +1 forward, -1 back, 0 stay.
    int m_nLine = 0;
    int m_nSubIndex = 0;                ///< The source of the line that is running, or kWholeLine.
    std::array<double, 3> m_dOffset{};  ///< By which the open loops shift X, Y and Z; inches.

    bool operator==(const RUN_STRUCT&) const = default;
};

}  // namespace kep

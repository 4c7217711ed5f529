// The BGA window: runs the active BGA side tool and lists each ball's distance and height against
// the limits typed here, which it keeps in its settings file when it closes.
#pragma once

#include <string>
#include <vector>

#include "app/bga/bga_limits.h"
#include "app/frames/windows/tool_window.h"

namespace kep {

class CEngine;
class CKEDoc;

class CBGADlg : public ToolWindow {
public:
    CBGADlg();

    void Measure();
    /// Keeps the limits and hides the window.
    void Close();

    // The limits as typed, in the shown unit.
    std::string m_spacing, m_distance, m_distancePlus, m_distanceMinus;
    std::string m_height, m_heightUpper, m_heightLower;

    const std::vector<BallRow>& Rows() const { return m_rows; }

private:
    bool OnCancel() override;
    BgaLimits TypedLimits() const;
    std::string Shown(double inches) const;
    std::string Cell(int row, int column) const;

    CEngine& m_engine;
    CKEDoc& m_doc;
    std::vector<BallRow> m_rows;
};

}  // namespace kep

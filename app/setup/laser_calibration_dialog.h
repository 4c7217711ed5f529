// Refines the laser spot's offset from the camera: the laser is scanned across an edge whose
// position the camera has measured, and the offset is corrected by how far from the scan's centre
// the edge shows in the height profile, with finer scans each pass.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CEngine;

/// The steepest point of a height profile, in points from its centre; nothing on a flat profile
/// or one too short to take a slope.
std::optional<int> FindProfileEdge(std::span<const double> profile);

class CLaserCalibrateDlg : public FormDialog {
public:
    explicit CLaserCalibrateDlg(CEngine& engine);

    /// The laser's offset, in inches.
    double m_offsetX = 0;
    double m_offsetY = 0;
    double m_offsetZ = 0;
    int m_axis = 0;  ///< 0 X, 1 Y: calibrated when the program gives no references

private:
    void OnInit() override;
    void Calibrate();
    /// The passes of one axis; false when a scan shows no edge.
    bool CalibrateAxis(int axis);
    /// The edge of the newest laser line, in points from its centre.
    std::optional<int> FindLaserEdge() const;
    void ReferenceFromItem(int line);

    CEngine& m_engine;
    std::array<double, 3> m_reference{};
};

}  // namespace kep

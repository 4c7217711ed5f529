// The choices of the drawing commands: what a program export writes to a drawing file, and which
// figures of an imported drawing are taken, and how.
#pragma once

#include <cstdint>
#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CCadExportDlg : public FormDialog {
public:
    /// `showsZ`: the machine has a third axis. `offersEdgePoints`: tools' edge points can be
    /// written.
    CCadExportDlg(bool showsZ, bool offersEdgePoints);

    std::string m_fileName = "part1.dxf";
    bool m_edgePoints = false;
    bool m_features = true;
    bool m_tolerances = true;
    int m_format = 0;  ///< 0 DXF, the only one
    /// In the display unit, as typed.
    std::string m_shiftX = "0.00";
    std::string m_shiftY = "0.00";
    std::string m_shiftZ = "0.00";
    bool m_offsetToSelection = false;
    bool m_laserLines = false;

private:
    void Browse();
};

class CCadImportDlg : public FormDialog {
public:
    enum class Mode { Conversion = 1, Overlay = 2 };

    /// `offersGroups`: the engine converts circles alone, and may group them.
    CCadImportDlg(Mode mode, bool offersGroups);

    /// The import filter of the converters: one bit for each kind that is checked.
    std::uint16_t KindMask() const;

    int m_alignment = 0;  ///< none, circle, point, vertex
    bool m_arc = false;
    bool m_circle = true;
    bool m_line = false;
    bool m_point = false;
    bool m_solid = false;
    bool m_vertex = false;
    int m_conversion = 0;  ///< feature, measurement, group
    /// The opener decides the kinds, which are then shown but cannot be changed.
    bool m_kindsLocked = false;
    int m_unit = 0;  ///< of the drawing: inches, millimetres

private:
    Mode m_mode;
};

}  // namespace kep

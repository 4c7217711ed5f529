// The laser's display choices and the engine's laser values on one page, opened from the laser
// view in a sheet of its own.
#pragma once

#include <string>

#include "app/ui/form/form_sheet.h"

namespace kep {

class CEngine;

class CLaserGraphicsPage : public FormPage {
public:
    explicit CLaserGraphicsPage(CEngine& engine);

    int m_lineGraphics = 0;  ///< dots, curve
    bool m_tiltRemoval = false;
    bool m_showGrid = false;
    bool m_keepScalingOnZoom = false;
    int m_areaGraphics = 0;  ///< image, lines, surface
    bool m_invertProfile = false;
    bool m_invertHeight = false;
    int m_measurement = 0;  ///< width and height, two segments, three segments
    int m_fileFormat = 0;   ///< height only, height and XY, point cloud
    bool m_colour = false;
    int m_offset = 0;  ///< none, the lowest reading, the middle of the range
    bool m_laserMapping = false;
    bool m_limitEnable = false;
    std::string m_upperLimit;
    std::string m_lowerLimit;
};

/// True after OK, when the choices have been taken.
bool SetupLaserGraphics(CEngine& engine, int& saveFormat);

}  // namespace kep

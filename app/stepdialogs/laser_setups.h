// The set-ups of the steps that drive the laser, the stage's speeds and the profiling sweep.
#pragma once

#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CEngine;
class CFeature;
struct CItem;

class CLaserSettingDlg : public FormDialog {
public:
    /// `lengthFactor`: display units per inch.
    explicit CLaserSettingDlg(double lengthFactor);

    int m_pointType = 0;
    int m_speed = 0;  ///< move or scan
    int m_average = 0, m_power = 0, m_frequency = 0, m_delay = 0;
    double m_offsetZ = 0;  ///< inches
};

/// A Laser Line scan, or with `area` a Laser Area scan.
class CLaserScanDlg : public FormDialog {
public:
    CLaserScanDlg(bool area, double lengthFactor, int digits);

    int m_reference = 0;
    double m_direction = 0;  ///< radians
    /// Along the line, or along X; the area's lines along Y.
    int m_samples = 0, m_samplesY = 0;
    double m_interval = 0, m_intervalY = 0;  ///< inches
};

class CSetMotionDlg : public FormDialog {
public:
    explicit CSetMotionDlg(double lengthFactor);

    double m_speed[3] = {};
    double m_acceleration[3] = {};
};

class C3DProfilingDlg : public FormDialog {
public:
    C3DProfilingDlg();

    int m_position = 0;
    int m_plane = 0;
    double m_resolution = 0;
};

bool SetupLaserSettingStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupLaserLineStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupLaserAreaStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupSetMotionStep(CEngine& engine, CFeature& feature, CItem& item);
bool Setup3DProfilingStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep

// The stage's axes: travel, speeds and slopes of a motion controller, or resolution, dead band and
// sign of a scale read-out, with the linear calibration of each axis. Both pages edit copies of
// the axis records and hand them to the motion controller on OK, which stores and applies them.
#pragma once

#include <array>

#include "app/setup/system/setup_page.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/axis_config.h"

namespace kep {

/// The page's copy of one axis.
struct StageAxisValues {
    AXIS_CONFIG config;
    double scanSpeed = 0;
    double scanAccel = 0;
    LinearMap linear{};

    bool operator==(const StageAxisValues& other) const {
        return config == other.config && scanSpeed == other.scanSpeed &&
               scanAccel == other.scanAccel && linear.nominal == other.linear.nominal &&
               linear.actual == other.linear.actual;
    }
};

class CStageAxesPage : public CSetupPage {
public:
    /// The axis shown is edited in `m_shown`.
    StageAxisValues m_shown;
    int m_axis = 0;

protected:
    explicit CStageAxesPage(const SetupContext& context, int mostAxes);

    form::Item AxisChoice();
    /// The nominal and actual length of the axis shown.
    form::Item LinearCalibration();
    /// Every axis as the operator left it.
    std::array<StageAxisValues, kMaxAxes> Axes() const;
    /// Calibration pairs go back to the settings, and the ratio of a pair of positive lengths to
    /// the axis.
    void StoreAxes(SetupContext& context) const;
    void LoadAxes(const SetupContext& context);
    /// Whether the operator changed any axis.
    bool AxesEdited() const { return Axes() != m_loaded; }

    int m_axisCount;
    std::array<StageAxisValues, kMaxAxes> m_axes{};
    std::array<StageAxisValues, kMaxAxes> m_loaded{};

private:
    void ShowAxis();
    int m_shownAxis = 0;
};

class CSysStagePage1000 : public CStageAxesPage {
public:
    explicit CSysStagePage1000(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    bool m_reverseX = false;
    bool m_reverseY = false;
    int m_moveOnImage = 0;
    bool m_positiveZ = false;

private:
    bool m_loadedPositiveZ = false;
};

class CSysStagePage : public CStageAxesPage {
public:
    explicit CSysStagePage(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    int m_footSwitch = 0;
    int m_footSwitchPort = 0;
    int m_interfacePort = 0;
    int m_useIndex = 0;
    // The Z axis's drive, shown whatever axis is chosen.
    double m_zPitch = 0;
    double m_zLowSpeed = 0;  ///< inches a second
    double m_zHighSpeed = 0;
    int m_zPolarity = 0;

private:
    /// The controller is written to only when something of it was changed.
    bool ControllerEdited(const CMotion& motion) const;
};

}  // namespace kep

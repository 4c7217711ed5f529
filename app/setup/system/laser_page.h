// The laser sensor: the lens and the further settings that the sensor offers, scale and bias, the
// output power of a sensor that has one, and how laser scans sample, filter, move and report.
#pragma once

#include <array>

#include "app/setup/system/setup_page.h"
#include "engine/devices/laser_settings.h"

namespace kep {

class CEngine;
class CLaser;

class CSysLaserPage : public CSetupPage {
public:
    static constexpr int kSettingLists = 5;  ///< the lens, then four more

    explicit CSysLaserPage(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    std::array<int, kSettingLists> m_selects{};
    double m_scale = 0;
    double m_bias = 0;
    int m_power = 0;
    int m_finePower = 0;
    int m_frequency = 0;
    LASER_STRUCT m_laser;
    int m_signIndex = 0;  ///< 0: +1, 1: -1
    int m_delay = 0;
    int m_scanFormat = 0;
    bool m_heightOnly = false;
    bool m_useOffset = false;

private:
    /// The refined offset replaces the typed one when the calibration ends with OK.
    void CalibrateOffset();

    CEngine& m_engine;
    CLaser& m_sensor;
    bool m_powered;
};

}  // namespace kep

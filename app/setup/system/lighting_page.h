// The light controller: its kind and port, which lights are fitted and what they are called, the
// settle delay, the scaling of levels, how levels are controlled and which brightness the light
// dialogs show.
#pragma once

#include <array>
#include <string>

#include "app/setup/system/setup_page.h"

namespace kep {

class CSysLightingPage : public CSetupPage {
public:
    explicit CSysLightingPage(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    int m_type = 0;
    int m_port = 0;                  ///< 0 is COM1.
    std::array<bool, 3> m_fitted{};  ///< top, bottom, auxiliary
    std::array<std::string, 3> m_names;
    int m_delay = 0;    ///< ms
    int m_scale = 100;  ///< percent
    int m_mode = 0;     ///< 0 per program, 1 global, 2 by zoom
    double m_slope = 1;
    double m_offset = 0;
    int m_meter = 0;

private:
    bool m_changed = false;  ///< The controller's kind, port or fitted lights.
};

}  // namespace kep

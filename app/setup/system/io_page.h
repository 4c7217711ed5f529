// The push buttons wired to the stage's digital inputs, each with the command it gives, and the
// conversion of a force sensor's voltage.
#pragma once

#include <array>

#include "app/setup/system/setup_page.h"

namespace kep {

class CSysIOControlPage : public CSetupPage {
public:
    static constexpr int kButtons = 6;

    explicit CSysIOControlPage(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    std::array<int, kButtons> m_commands{};
    int m_conversionType = 0;
    double m_conversionValue = 1;  ///< grams a volt
};

}  // namespace kep

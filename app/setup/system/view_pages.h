// The pages of the system set-up sheet that say how results, points and edge points are shown:
// the view page of most models, the short one of series 1, and the small models' measure page.
#pragma once

#include <cstdint>

#include "app/setup/system/setup_context.h"
#include "app/setup/system/setup_page.h"

namespace kep {

class CSysMeasurePage1 : public CSetupPage {
public:
    explicit CSysMeasurePage1(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    int m_sound = 0;
    bool m_autoComplete = false;
    int m_autoAddText = 0;
    bool m_colorCursor = false;
    bool m_valueOnly = false;
    int m_resultView = 0;
    bool m_resultSelection = false;
    int m_voidType = 0;
    int m_voidThreshold = 0;

private:
    bool m_voidShown;  ///< Systems that measure voids.
};

/// The edge points' drawing, which both view pages set.
struct EdgePointStyle {
    int type = 0;
    std::uint32_t color = 0;  ///< stored form
};

class CSysViewPage : public CSetupPage {
public:
    explicit CSysViewPage(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    int m_digits = 4;
    bool m_dynamicTolerancing = false;
    double m_plus = 0;  ///< inches
    double m_minus = 0;
    int m_pointType = 0;
    int m_textPosition = 0;
    EdgePointStyle m_edges;
    int m_autoAddText = 0;
};

class CSysViewPage1 : public CSetupPage {
public:
    CSysViewPage1();

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    int m_digits = 4;
    EdgePointStyle m_edges;
    /// Each measurement's figure is written on the picture beside what it measured.
    int m_autoAddText = 0;

private:
    int m_shownDigits = 4;  ///< The system page shows the same digits: only a change is written.
};

}  // namespace kep

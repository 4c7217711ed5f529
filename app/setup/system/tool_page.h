// The image tools' global behaviour: following the part, failing, confirming updates, what a
// taught or self-taught tool takes from the image, delays, averaging, axis signs and the offset of
// the video overlay.
#pragma once

#include "app/setup/system/setup_context.h"
#include "app/setup/system/setup_page.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {

class CSysToolPage : public CSetupPage {
public:
    CSysToolPage();

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    CONTROL_STRUCT m_control;
    ToolDisplaySettings m_tool{};
    Point m_overlayOffset{};
    bool m_autoTeach = false;
    int m_signX = 0;  ///< 0: +1, 1: -1
    int m_signY = 0;
    TeachSwitches m_teach;
    TeachSwitches m_autoTeachRow;
};

}  // namespace kep

// The floating windows that set the light levels, one slider a channel. A move goes to the light
// controller at once, so that the operator sees it in the live image; the windows keep no levels of
// their own and read the controller again after every change and whenever it is changed elsewhere.
#pragma once

#include <array>

#include "app/frames/windows/tool_window.h"

namespace kep {

/// The top, bottom and auxiliary light. A light that is not fitted shows its level but cannot be
/// moved.
class CLightingDlg : public ToolWindow {
public:
    CLightingDlg();
    void Reload() override;

private:
    std::array<int, 3> m_levels{};
};

/// The three plain lights and up to five segment lights, a row for each segment that the
/// controller has.
class CMultiLightDlg : public ToolWindow {
public:
    static constexpr int kSegments = 5;

    CMultiLightDlg();
    void Reload() override;

private:
    std::array<int, 3 + kSegments> m_levels{};
};

}  // namespace kep

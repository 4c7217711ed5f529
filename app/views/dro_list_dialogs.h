// The list of readings that the position read-out collects, and the options of the read-out and
// of that list.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/ui/dialogs/step_dialog.h"

namespace kep {

class CEngine;
class CResult;
class CSystemSettings;

/// One reading as a line of the list: the chosen axes, then the chosen sizes.
std::string DroListLine(const CEngine& engine, const CSystemSettings& settings,
                        const CResult& reading);

/// Shows the readings, and prints, saves or sends them.
class CDroDlg : public CStepDialog {
public:
    CDroDlg(const CSystemSettings& settings, std::span<const CResult> readings);

    void OnPrint();
    void OnSave();
    void OnSend();

private:
    void OnInit() override;
    std::vector<std::string> Lines() const;

    const CSystemSettings& m_settings;
    std::span<const CResult> m_readings;
    std::vector<std::string> m_lines;
    int m_line = -1;
};

/// What the read-out and its list show, its colours, and what a right click sends.
class CDroOptionsDlg : public FormDialog {
public:
    CDroOptionsDlg(int axes, const CSystemSettings& settings);

    void Load(const CSystemSettings& settings);
    void Store(CSystemSettings& settings) const;

    bool m_x = false, m_y = false, m_z = false;
    bool m_stageOnly = false, m_rotation = false, m_size1 = false, m_size2 = false;
    bool m_dataFile = false, m_dde = false, m_comPort = false;
    std::uint32_t m_absColor = 0, m_incColor = 0, m_backColor = 0;

private:
    int m_axes;
};

}  // namespace kep

// The pages of the system set-up sheet that say how part programs run and how new steps are named.
// Each holds copies of the records it shows and hands back only the values that it shows.
#pragma once

#include <array>
#include <string>

#include "app/setup/system/setup_context.h"
#include "app/setup/system/setup_page.h"
#include "app/shell/right_button.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"

namespace kep {

class CSetupProgramPage : public CSetupPage {
public:
    explicit CSetupProgramPage(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    CONTROL_STRUCT m_control;
    ProgramSettings m_program{};
    int m_rightButton = 0;
    int m_runCounter = 1;
};

class CSysProgramPage1000 : public CSetupPage {
public:
    static constexpr int kOffsets = 10;

    explicit CSysProgramPage1000(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    double m_pauseTime = 0;  ///< seconds
    bool m_autoBackup = false;
    int m_backupTime = 1;
    double m_scanSpeed = 0;  ///< inches a second
    int m_rightButton = 0;
    bool m_saveWithImage = false;
    bool m_moveZ = true;
    int m_offset = 0;
    std::string m_offsetName;
    double m_offsetX = 0;  ///< inches
    double m_offsetY = 0;

private:
    void ShowOffset(int entry);

    double m_factor;
    /// Ten named offsets, kept in the upper entries of the lens table.
    std::array<LensCalibration, kOffsets> m_offsets{};
    int m_shownOffset = 0;
};

class CSysFeaturePage : public CSetupPage {
public:
    static constexpr int kPrefixes = 17;

    explicit CSysFeaturePage(CEngine& engine);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    bool m_autoName = true;
    int m_numbering = 0;
    bool m_countEdgePoints = false;
    int m_indexing = 0;
    int m_entry = 0;
    std::string m_prefix;

private:
    void ShowEntry(int entry);

    std::array<std::string, kPrefixes> m_prefixes;
    int m_shownEntry = 0;
};

}  // namespace kep

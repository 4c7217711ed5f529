// The touch probes of the engine's rack: their names, and the names, positions and diameters of
// their tips. The page edits a copy of the rack, which OK gives to the engine and Save also writes
// to the probe file.
#pragma once

#include <string>

#include "app/setup/system/setup_page.h"
#include "engine/devices/probe_rack.h"

namespace kep {

class CSysProbePage : public CSetupPage {
public:
    explicit CSysProbePage(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    int m_probe = 0;
    int m_tip = 0;
    std::array<double, 3> m_position{};  ///< inches
    double m_diameter = 0;

    const CRack& Rack() const { return m_rack; }

private:
    void KeepTip();
    void ShowTip();
    void ShowProbe();
    void ShowTipValues();
    CProbe* Probe();
    void AddTip();
    void RenameProbe();
    void RenameTip();
    void DeleteTip();
    void Save();
    std::vector<std::string> ProbeNames() const;
    std::vector<std::string> TipNames() const;

    CEngine& m_engine;
    CRack m_rack;
    int m_shownProbe = 0;
    int m_shownTip = 0;
};

}  // namespace kep

// The camera's distortion map and the lighting correction, as one page of the system set-up: the
// calibration target, the map's files, a calibration run, its nodes, and whether either map is
// applied. Save, Open, Map, Data and Correct act at once; the typed values reach the map through
// Map and OK.
#pragma once

#include <memory>
#include <string>

#include "app/setup/system/setup_page.h"
#include "app/ui/form/form_sheet.h"
#include "engine/core/machine/machine_model.h"

namespace kep {

class CEngine;
class CKEDoc;
class CSystemSettings;

class CSysVideoMapPage : public CSetupPage {
public:
    CSysVideoMapPage(CEngine& engine, const MachineModel& machine);

    /// Map on a model that calibrates by hand: the opener runs the manual mapping after the sheet.
    bool AsksForManualMapping() const { return m_manualMapping; }

private:
    void OnInit() override;
    bool OnApply() override;

    /// The map's values as the page shows them.
    struct Texts {
        std::string diameter, spaceX, spaceY, pixelX, pixelY, angle, delay;
    };
    Texts MapTexts() const;

    double Factor() const;
    void ShowMap();
    void StoreMap();
    void ChooseModel();
    void Save();
    void Open();
    void Map();
    void EditNodes();
    void CorrectLighting();

    CEngine& m_engine;
    MachineModel m_machine;
    bool m_manualMapping = false;

    int m_mapModel = 0;  ///< 0 one map for every lens, 1 one for each zoom index
    int m_target = 0;    ///< 0 one circle carried over the view by the stage, 1 a grid
    std::string m_diameter;
    std::string m_spaceX;
    std::string m_spaceY;
    std::string m_pixelX;
    std::string m_pixelY;
    std::string m_angle;  ///< degrees
    std::string m_delay;
    bool m_mapPixel = false;
    bool m_mapLight = false;
};

/// Whether the system set-up offers the page on this machine.
bool OffersCameraMappingPage(const CSystemSettings& settings, const CEngine& engine);

/// Adds the page to the system set-up sheet, which borrows it: keep it until the sheet has closed,
/// then hand it to FinishCameraMapping.
std::unique_ptr<CSysVideoMapPage> AddCameraMappingPage(CKESheet& sheet, CEngine& engine,
                                                       const MachineModel& machine);
/// The manual mapping that the page's Map asked for, once the sheet has closed.
void FinishCameraMapping(const CSysVideoMapPage& page, CKEDoc& doc);

}  // namespace kep

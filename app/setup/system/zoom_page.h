// The zoom lens, driven by the program itself or by the stage's controller: its make, drive and
// port, the lens steps with their names and calibrated pixel sizes, the travel, what the lens
// selector shows, and the objective whose zoom file is in use. The steps are edited as copies; the
// zoom changes on Save, at once, and on OK when something of it was edited since. On OK a fitted
// zoom that was not running is started and homed, and the chosen objective's file is read.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/setup/system/setup_page.h"

namespace kep {

class CSysZoomPage : public CSetupPage {
public:
    /// The objectives offered, of the nine that the settings keep.
    static constexpr int kObjectives = 5;

    explicit CSysZoomPage(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    int m_type = 0;
    int m_drive = 0;
    int m_port = 0;
    int m_display = 0;
    int m_range = 0;
    int m_step = 0;
    std::string m_name;
    double m_pixelX = 0;  ///< inches a pixel
    double m_pixelY = 0;
    bool m_autoLighting = false;
    /// A zoom that the program drives homes before it moves; not offered from model 1000 on.
    bool m_homing = false;
    int m_objective = 0;
    std::string m_fileName;

private:
    struct Step {
        std::string name;
        double pixelX = 0;
        double pixelY = 0;
    };

    /// Writes the zoom's settings and its default file now, and stays on the page.
    void Save();
    /// The make, drive, port, display, homing, lens steps and travel, into the zoom itself.
    void WriteZoom(CZoom& zoom) const;
    int FocusBits() const;

    void ShowStep();
    void ShowObjective();
    std::vector<Step> Steps() const;
    static std::vector<Step> ControllerSteps(CMotion& motion);
    /// A zoom that the stage's controller drives keeps its lenses there.
    void WriteController(CMotion& motion) const;
    void StoreInController(CMotion& motion, const std::string& file) const;
    void StoreInZoom(CZoom& zoom, const std::string& file) const;

    SetupContext m_context;
    bool m_drivesItself;  ///< Not the stage's controller.
    int m_focus = 0;      ///< The zoom's focus bits as it was opened with.
    std::vector<Step> m_steps;
    std::array<std::string, kObjectives> m_files;
    int m_shownStep = 0;
    int m_shownObjective = 0;
    bool m_changed = false;            ///< The make, drive, port, travel or a step.
    bool m_controllerZoomOff = false;  ///< At opening.
};

}  // namespace kep

// The zoom lens, driven by the program itself or by the stage's controller: its make, drive and
// port, the lens steps with their names and calibrated pixel sizes, the travel, what the lens
// selector shows, and the objective whose zoom file is in use. The steps are edited as copies; the
// zoom changes only on OK, and only when something of it was edited.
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
    int m_objective = 0;
    std::string m_fileName;

private:
    struct Step {
        std::string name;
        double pixelX = 0;
        double pixelY = 0;
    };

    void ShowStep();
    void ShowObjective();
    std::vector<Step> Steps() const;
    static std::vector<Step> ControllerSteps(CMotion& motion);
    /// A zoom that the stage's controller drives keeps its lenses there.
    void StoreInController(CMotion& motion) const;

    bool m_drivesItself;  ///< Not the stage's controller.
    std::vector<Step> m_steps;
    std::array<std::string, kObjectives> m_files;
    int m_shownStep = 0;
    int m_shownObjective = 0;
    bool m_changed = false;  ///< The make, drive, port, travel or a step.
};

}  // namespace kep

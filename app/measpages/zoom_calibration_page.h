// The page that calibrates each step of a motorised zoom lens on a standard of known size: the
// standard is found in the live picture and its size in pixels gives the step's pixel size. It
// can also take how far the standard's centre moves between steps, and on the larger models run
// every step in one automatic pass.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/measpages/zoom_steps.h"
#include "app/setup/calibration_target.h"
#include "app/ui/form/form_sheet.h"

namespace kep {

class CEngine;
class CMotion;
struct LensOffsetCalibration;

class CCalibrateZoomPage : public FormPage {
public:
    enum Standard { kSquare = 0, kCircle = 1, kRectangle = 2 };
    enum Reference { kFromFirst = 0, kFromLast = 1 };
    /// The step whose position the offsets of the others are taken from, for each reference.
    static constexpr int kReferenceStep[] = {0, 10};

    /// Shows `steps` from the step where the settings say the zoom stands. The offset choices
    /// are shared with the fixed-optics page and outlive the page.
    CCalibrateZoomPage(CEngine& engine, CMotion& motion, ZoomSteps& steps,
                       LensOffsetCalibration& lens);

    /// The Calibrate button: measures the standard of the shown step and keeps its pixel size.
    /// False, with nothing changed, when the standard was not measured.
    bool OnCalibrate();
    /// Starts the automatic pass over every step, from where the stage stands.
    void OnAuto();
    /// Writes the shown step and the zoom file.
    void OnSave();
    /// Keeps what is typed for the step shown until now, and shows `m_step`.
    void OnStepChange();
    /// Whether the operator's round tool may give the standard's size.
    bool CanUseSelectedArea() const;
    bool IsAutoRunning() const { return m_autoStep.has_value(); }

    // The page's state; lengths in inches.
    int m_step = 0;
    ZoomStep m_values;
    double m_newPixelX = 0;
    double m_newPixelY = 0;
    bool m_withinArea = true;
    bool m_calculateOffset = false;
    int m_reference = kFromFirst;
    int m_lightSlot = 0;
    int m_lightLevel = 0;
    std::string m_status;
    bool m_modified = false;

private:
    void OnInit() override;
    bool OnApply() override;
    void OnCancel() override;

    void Show(int step);
    void TakeLightLevel();
    /// What is typed for the shown step goes into the table, in memory.
    void KeepShownStep();
    void OnLightingChange();
    void OnGetLight();
    void TakeOffset();
    /// Of the standard of type `standard`, in pixels, in the live picture. Empty after a message.
    std::optional<TargetSize> Measure(int standard);
    void AutoTick();
    void AskToSave();

    CEngine& m_engine;
    CMotion& m_motion;
    ZoomSteps& m_steps;
    LensOffsetCalibration& m_lens;
    int m_shownStep = 0;
    int m_shownSlot = 0;
    std::optional<int> m_autoStep;  ///< The step that the automatic pass measures next.
    /// A step's stored offsets show every digit; offsets just measured show six, and keep the rest.
    static constexpr int kStoredDigits = 10;
    static constexpr int kMeasuredDigits = 6;
    int m_offsetDigits = kStoredDigits;
    std::array<double, 3> m_autoStart{};
};

}  // namespace kep

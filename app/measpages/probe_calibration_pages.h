// The pages that calibrate the touch probes of the rack: a tip's effective position and radius
// from touches on the rack's reference ball, and the probe's offset from the camera from touches
// in a bore that the program measured with the camera. The engine collects the touches while a
// calibration is going on; the pages start and end it and ask the engine to compute.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/measpages/result_rows.h"
#include "app/ui/form/form_sheet.h"

namespace kep {

class CEngine;
class CProbe;
class CTip;

/// What both pages share: the choice of probe, the count of touches and the collection.
class ProbeCalibrationPage : public FormPage {
public:
    /// The collection of touches ends with the page.
    ~ProbeCalibrationPage() override;

    /// Collecting touches, from Start until Done, Stop or Save.
    bool IsCollecting() const;
    int TouchCount() const;

    int m_probe = 0;

    virtual void OnStart() = 0;
    /// Asks the engine to compute from the touches.
    virtual void OnDone() = 0;
    virtual void OnStop() = 0;
    virtual void OnSave() = 0;

protected:
    ProbeCalibrationPage(Phrase title, CEngine& engine);

    CProbe* SelectedProbe() const;
    std::vector<std::string> ProbeNames() const;
    /// Takes touches for the probe's tip `tip`.
    void StartCollecting(int tip);
    void EndCollecting();
    /// Start, Finish, Stop and Save; Finish once there are `leastTouches`.
    form::Item Actions(int leastTouches, std::function<bool()> mayStart);

    CEngine& m_engine;
};

class CProbeTipCalPage : public ProbeCalibrationPage {
public:
    enum Standard { kCircle = 0, kSphere = 1 };

    explicit CProbeTipCalPage(CEngine& engine);
    /// A collection that is still going on ends here, and the tip gets its radius back.
    ~CProbeTipCalPage() override;

    void OnStart() override;
    /// Fits the touches and gives the tip its position and radius.
    void OnDone() override;
    void OnStop() override;
    /// Keeps what is typed for the tip and writes the probe file.
    void OnSave() override;
    /// Keeps what is typed for the tip shown until now, and shows `m_tip`.
    void OnTipChange();

    // Lengths in inches.
    int m_tip = 0;
    std::array<double, 3> m_position{};
    double m_diameter = 0;
    double m_ballDiameter = 0;
    int m_standard = kSphere;

private:
    void OnInit() override;
    CTip* SelectedTip() const;
    /// Shows the selected tip, with the tip index held within the probe's tips.
    void FillTip();
    void KeepTip(CTip& tip) const;
    void TakeBallDiameter();
    /// Gives the tip whose touches were being collected the radius it had before, unless a fit
    /// has given it a new one.
    void RestoreRadius();

    /// The tip acts without a radius while its touches are collected.
    struct Uncalibrated {
        int probe = 0;
        int tip = 0;
        double radius = 0;
    };
    std::optional<Uncalibrated> m_collected;
    int m_shownProbe = 0;
    int m_shownTip = 0;
};

class CProbeOffsetCalPage : public ProbeCalibrationPage {
public:
    explicit CProbeOffsetCalPage(CEngine& engine);

    void OnStart() override;
    /// Takes the probe's offset from the touches and the camera's feature.
    void OnDone() override;
    void OnStop() override;
    void OnSave() override;

    /// The program's round features and their lines, in program order.
    RoundSteps m_round;
    int m_video = 0;

private:
    void OnInit() override;
    /// Of the selected probe's first tip, in inches; zero without one.
    std::array<double, 3> Offset() const;
};

}  // namespace kep

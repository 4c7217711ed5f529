// The Probe step: one touch of the probe, taught from the latest trigger and repeated on every run
// by driving the stage towards the taught ball centre until the probe triggers.
#pragma once

#include "engine/core/handlers/feature.h"
#include "engine/core/records/step_view.h"

namespace kep {

class ProbeStep : public StepView {
public:
    using StepView::StepView;

    /// The number of the probe calibration point that teaching the step added.
    int CalibrationPoint() const { return Item().m_wLight[kCalibrationWord]; }
    void SetCalibrationPoint(int number) {
        Edit().m_wLight[kCalibrationWord] = static_cast<std::uint16_t>(number);
    }

private:
    static constexpr std::size_t kCalibrationWord = 3;
};

class CProbeFeature : public CFeature {
public:
    explicit CProbeFeature(CEngine& engine) : CFeature(engine, StepKind::Probe) {}

    StepCategory IsKind() const override { return StepCategory::Probe; }
    std::string GetItemName() const override;
    bool CanSetup(const CItem&) const override { return false; }
    bool Update(CItem&) override { return false; }
    std::string GetString(int form, const CItem& item) const override;
    bool GetSetup(CItem& item, int layout) override;

    /// While teaching the touch becomes a pick of the step being taught; otherwise a step.
    TeachResult Teach(StepKind kind, int argument) override;
    /// Makes a step of the latest touch.
    bool Edit(StepKind kind, int argument) override;
    bool Create(CItem) override { return true; }
    bool Calculation(CItem&, bool) override { return true; }
    /// Touches again, and fails when the probe does not trigger. The move thread, which cannot
    /// touch, is paused meanwhile.
    bool Run(CItem& item, RUN_STRUCT& run) override;
    void Draw(CItem& item) override;

private:
    bool m_teaching = false;
};

}  // namespace kep

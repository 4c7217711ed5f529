// Steps that move the stage to another item's position, or set how the stage moves.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"

namespace kep {

/// The speeds and accelerations of X, Y and Z, in the controller's units.
class SetMotionStep : public StepView {
public:
    using StepView::StepView;

    static constexpr int kAxes = 3;

    double Speed(int axis) const { return Item().m_dPoint[axis]; }
    void SetSpeed(int axis, double speed) { Edit().m_dPoint[axis] = speed; }
    double Acceleration(int axis) const { return Item().m_dScale[axis]; }
    void SetAcceleration(int axis, double accel) { Edit().m_dScale[axis] = accel; }
};

/// Moves to the point of the item that was picked for it.
/// Triggers one of the operations that the motion controller offers by name.
class ControlStep : public StepView {
public:
    using StepView::StepView;

    /// From 0, in the controller's list.
    int Operation() const { return Item().m_wLight[kOperationWord]; }
    void SetOperation(int operation) {
        Edit().m_wLight[kOperationWord] = static_cast<std::uint16_t>(operation);
    }

private:
    static constexpr int kOperationWord = 0;
};

class CMoveToStepFeature : public CFunctionFeature {
public:
    explicit CMoveToStepFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    bool GetSetup(CItem& item, int layout) override;
    /// Waits until the stage is there. One whose item is gone goes where that item last was.
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Complete(CItem& item, Origin origin) override;

private:
    void TakeTarget(CItem& item) const;
};

class CSetMotionFeature : public CFunctionFeature {
public:
    explicit CSetMotionFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    /// Accepted values take effect at once.
    bool Setup(CItem& item) override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;

private:
    void Apply(const CItem& item);
};

class CControlFeature : public CFunctionFeature {
public:
    explicit CControlFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    /// An accepted choice is triggered at once.
    bool Setup(CItem& item) override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;

private:
    std::string OperationName(const CItem& item) const;
    void Trigger(const CItem& item);
};

}  // namespace kep

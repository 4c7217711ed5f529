#include "engine/steps/motion/motion_features.h"

#include <fmt/format.h>

#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/handlers/setup_list.h"
#include "engine/core/machine/travel_check.h"
#include "engine/engine.h"

namespace kep {

namespace {

constexpr std::string_view kAxisNames[SetMotionStep::kAxes] = {"X", "Y", "Z"};

}  // namespace

CMoveToStepFeature::CMoveToStepFeature(CEngine& engine)
    : CFunctionFeature{engine,
                       StepKind::MoveToStep,
                       {.inserted = false,
                        .picks = PickRule{" (= 1", {KindBit::Point}, 1, 1},
                        .hasSetup = false}} {}

void CMoveToStepFeature::TakeTarget(CItem& item) const {
    if (item.m_arrName.empty())
        return;
    if (const CItem* target = Engine().GetItem(item.m_arrName[0]))
        item.m_dPoint = target->m_dPoint;
}

bool CMoveToStepFeature::Complete(CItem& item, Origin origin) {
    if (origin == Origin::Given) {
        SetSysFlag(item);
        item.Set(ItemFlag::Enabled, true);
        item.Set(ItemFlag::Taught, true);
        item.Set(KindBit::Point, true);
    } else {
        TakeTarget(item);
    }
    return true;
}

std::string CMoveToStepFeature::GetString(int, const CItem& item) const {
    return fmt::format("{} ({})", GetItemName(), item.m_arrName.empty() ? "" : item.m_arrName[0]);
}

bool CMoveToStepFeature::GetSetup(CItem& item, int) {
    return SetupList{Engine()}.GetPointSetup(GetItemName(), item);
}

bool CMoveToStepFeature::Run(CItem& item, RUN_STRUCT&) {
    TakeTarget(item);
    CMotion* motion = Engine().Motion();
    if (!motion)
        return true;
    const std::span<const double> target = std::span{item.m_dPoint}.first(Engine().GetAxes());
    if (!CheckTravel(*motion, target))
        return false;
    motion->WaitAbsPos(target);
    return true;
}

CSetMotionFeature::CSetMotionFeature(CEngine& engine)
    : CFunctionFeature{engine, StepKind::SetMotion} {}

bool CSetMotionFeature::Prepare(CItem& item, Origin) {
    item.m_arrName = Engine().GetPickedNames();
    SetMotionStep step{item};
    if (const CMotion* motion = Engine().Motion()) {
        for (int axis = 0; axis < SetMotionStep::kAxes; ++axis) {
            step.SetSpeed(axis, motion->GetAxisConfig(axis).speed);
            step.SetAcceleration(axis, motion->GetAxisConfig(axis).accel);
        }
    }
    return true;
}

std::string CSetMotionFeature::GetString(int form, const CItem& item) const {
    if (!Engine().GetControl().lineDetail)
        return GetItemName();
    return CFunctionFeature::GetString(form, GetItemName(), item.m_strName, item);
}

std::vector<std::string> CSetMotionFeature::Describe(const CItem& item) const {
    const double factor = Engine().GetControl().unitFactor;
    const SetMotionStep step{item};
    std::vector<std::string> lines{GetItemName(), ""};
    for (int axis = 0; axis < SetMotionStep::kAxes; ++axis) {
        lines.push_back(fmt::format("   {}:   {:.2f}     {:.2f}", kAxisNames[axis],
                                    step.Speed(axis) * factor, step.Acceleration(axis) * factor));
    }
    return lines;
}

bool CSetMotionFeature::Setup(CItem& item) {
    if (!CFunctionFeature::Setup(item))
        return false;
    Apply(item);
    return true;
}

bool CSetMotionFeature::Run(CItem& item, RUN_STRUCT&) {
    Apply(item);
    return true;
}

void CSetMotionFeature::Apply(const CItem& item) {
    CMotion* motion = Engine().Motion();
    if (!motion)
        return;
    const SetMotionStep step{item};
    for (int axis = 0; axis < SetMotionStep::kAxes; ++axis) {
        motion->SetSpeed(axis, step.Speed(axis));
        motion->SetAccel(axis, step.Acceleration(axis));
    }
}

CControlFeature::CControlFeature(CEngine& engine) : CFunctionFeature{engine, StepKind::Control} {}

bool CControlFeature::Prepare(CItem& item, Origin origin) {
    item.m_arrName = Engine().GetPickedNames();
    if (origin != Origin::Given)
        ControlStep{item}.SetOperation(0);
    return true;
}

std::string CControlFeature::OperationName(const CItem& item) const {
    const CMotion* motion = Engine().Motion();
    return motion ? motion->GetString(ControlName(ControlStep{item}.Operation())) : std::string{};
}

std::string CControlFeature::GetString(int, const CItem& item) const {
    return fmt::format("{} ({})", GetItemName(), OperationName(item));
}

std::vector<std::string> CControlFeature::Describe(const CItem& item) const {
    return {GetItemName(), "", OperationName(item)};
}

bool CControlFeature::Setup(CItem& item) {
    if (!CFunctionFeature::Setup(item))
        return false;
    Trigger(item);
    return true;
}

bool CControlFeature::Run(CItem& item, RUN_STRUCT&) {
    Trigger(item);
    return true;
}

void CControlFeature::Trigger(const CItem& item) {
    if (CMotion* motion = Engine().Motion())
        motion->SetSetting(ControlSetting(ControlStep{item}.Operation()), 1);
}

}  // namespace kep

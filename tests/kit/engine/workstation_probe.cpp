// What the operator of a workstation does with the touch probe.

#include <array>
#include <stdexcept>

#include "engine/core/handlers/feature.h"
#include "engine/devices/probe_rack.h"
#include "tests/kit/engine/workstation.h"

namespace kep {

void Workstation::FitProbe(double tipRadius) {
    m_stage->FitProbe({.tipRadius = tipRadius, .part = [this] { return m_camera->GetPart(); }});
    Control().probeRack = true;
    CRack& rack = engine.GetProbeRack();
    rack.Clear();
    CProbe probe;
    probe.SetName("Probe");
    probe.Add(CTip{.m_strName = "Master"});
    rack.Add(probe);
}

bool TouchWithProbe(CEngine& engine, SimStage& stage, const CDPoint& from, const CDPoint& towards) {
    stage.WaitAbsPos(std::array{from.x, from.y, from.z});
    stage.SetSetting(MotionSetting::AcknowledgeTrigger, 1);
    // The approach starts where the probe stands, however few places a busy machine samples on
    // the way.
    engine.ClearProbePathList();
    engine.AddProbePathList(from);
    stage.SetAbsPos(std::array{towards.x, towards.y, towards.z});
    const bool touched = WaitUntil(
        [&] {
            stage.SetSetting(MotionSetting::Trigger, 1);
            if (stage.GetSetting(MotionSetting::Trigger) == 1)
                return true;
            const StagePosition at = *stage.FlyPos();
            engine.AddProbePathList({at[0], at[1], at[2]});
            return false;
        },
        10s, 1ms);
    stage.Stop();
    if (touched) {
        engine.SetTriggerPos(0, stage.GetParameter(MotionParameter::TriggerX));
        engine.SetTriggerPos(1, stage.GetParameter(MotionParameter::TriggerY));
        engine.SetTriggerPos(2, stage.GetParameter(MotionParameter::TriggerZ));
        engine.AddProbePathList({stage.GetParameter(MotionParameter::TriggerX),
                                 stage.GetParameter(MotionParameter::TriggerY),
                                 stage.GetParameter(MotionParameter::TriggerZ)});
        engine.CalculateProbePos();
    }
    stage.SetSetting(MotionSetting::AcknowledgeTrigger, 1);
    stage.WaitAbsPos(std::array{from.x, from.y, from.z});
    return touched;
}

bool Workstation::Touch(const CDPoint& from, const CDPoint& towards) {
    return TouchWithProbe(engine, *m_stage, from, towards);
}

CItem& Workstation::TeachTouch(const CDPoint& from, const CDPoint& towards) {
    const int before = engine.GetTotal();
    if (!Touch(from, towards) || !engine.GetFeature(StepKind::Probe)->Edit(StepKind::Probe, 0) ||
        engine.GetTotal() != before + 1)
        throw std::runtime_error{"No touch was taught"};
    return *engine.GetItem(engine.GetTotal() - 1);
}

}  // namespace kep

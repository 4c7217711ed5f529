// How a folder gives the engine the handlers of its step kinds.
//
//     void RegisterFeatureSteps(StepRegistry& registry) {
//         registry.Add<CPointFeature, CLineFeature, CCircleFeature>();
//     }
#pragma once

#include <memory>

#include "engine/engine.h"

namespace kep {

class StepRegistry {
public:
    explicit StepRegistry(CEngine& engine) : m_engine{engine} {}

    /// Each handler is made from the engine, and says itself which kind it serves.
    template <class... Handlers>
    void Add() {
        (m_engine.RegisterFeature(std::make_unique<Handlers>(m_engine)), ...);
    }

private:
    CEngine& m_engine;
};

// Each is defined in its folder's register_steps.cpp, and called when the engine starts.
void RegisterToolSteps(StepRegistry& registry);         // toolkinds
void RegisterFeatureSteps(StepRegistry& registry);      // features
void RegisterMeasureSteps(StepRegistry& registry);      // measure
void RegisterFormMeasureSteps(StepRegistry& registry);  // formmeasure
void RegisterProgramSteps(StepRegistry& registry);      // steps
void RegisterVariableSteps(StepRegistry& registry);     // textprog
void RegisterDeviceSteps(StepRegistry& registry);       // devices

}  // namespace kep

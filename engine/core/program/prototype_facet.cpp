/*
 * Keeps the step handlers in an array indexed by the number of their kind, and answers lookups by
 * kind, item or program line from it. InitFeatureGroup fills the array through a StepRegistry,
 * which hands each new handler back to RegisterFeature. The active handler is remembered as a
 * kind, not as a pointer, so GetActiveFeature looks it up afresh and yields null once
 * ClearFeatureGroup has emptied the array.
 */
#include "engine/core/program/prototype_facet.h"

#include <array>
#include <utility>

#include "engine/core/handlers/feature.h"
#include "engine/core/program/step_registry.h"
#include "engine/core/records/item.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"

namespace kep {
namespace {

StepCategory CategoryOfHandler(const CFeature* handler) {
    return handler ? handler->IsKind() : StepCategory::Definition;
}

}  // namespace

struct PrototypeFacet::State {
    std::array<std::unique_ptr<CFeature>, kStepKindLimit> byKind;
    StepKind active = StepKind::None;
};

PrototypeFacet::PrototypeFacet() = default;

void PrototypeFacet::InitFeatureGroup() {
    StepRegistry registry{Engine()};
    RegisterToolSteps(registry);
    RegisterFeatureSteps(registry);
    RegisterMeasureSteps(registry);
    RegisterFormMeasureSteps(registry);
    RegisterProgramSteps(registry);
    RegisterVariableSteps(registry);
    RegisterDeviceSteps(registry);
}

void PrototypeFacet::ClearFeatureGroup() {
    m_state->byKind = {};
}

void PrototypeFacet::RegisterFeature(std::unique_ptr<CFeature> handler) {
    const auto index = static_cast<std::size_t>(handler->IsA());
    // at() throws for a kind beyond the table, whereas GetFeature answers null for one. A handler
    // already filed under the kind is destroyed here, so pointers to it must not be kept.
    m_state->byKind.at(index) = std::move(handler);
}

CFeature* PrototypeFacet::GetFeature(StepKind kind) const {
    const auto index = static_cast<std::size_t>(kind);
    return index < m_state->byKind.size() ? m_state->byKind[index].get() : nullptr;
}

CFeature* PrototypeFacet::GetFeature(const CItem& item) const {
    return GetFeature(item.m_wKind);
}

CFeature* PrototypeFacet::GetActiveFeature() const {
    return GetFeature(m_state->active);
}

void PrototypeFacet::SetActiveFeature(CFeature* handler) {
    m_state->active = handler ? handler->IsA() : StepKind::None;
}

StepCategory PrototypeFacet::IsKindofFeature() const {
    return CategoryOfHandler(GetActiveFeature());
}

StepCategory PrototypeFacet::IsKindofFeature(int line) const {
    const CItem* item = Engine().GetItem(line);
    return CategoryOfHandler(item ? GetFeature(*item) : nullptr);
}

}  // namespace kep

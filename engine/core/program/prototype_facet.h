// The handlers of the step kinds. One handler serves every item of its kind.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/facet.h"

namespace kep {

class CFeature;
struct CItem;
enum class StepCategory : std::uint16_t;
enum class StepKind : std::uint16_t;

class PrototypeFacet : public Facet<PrototypeFacet> {
public:
    PrototypeFacet();

    /// Null for a number that is no kind, and for every kind before Start.
    CFeature* GetFeature(StepKind kind) const;
    /// The handler of the item's kind.
    CFeature* GetFeature(const CItem& item) const;

    /// Files a handler under the kind that it reports, in place of any other.
    void RegisterFeature(std::unique_ptr<CFeature> handler);

    /// The handler that was last asked to edit, modify or run a step.
    CFeature* GetActiveFeature() const;
    void SetActiveFeature(CFeature* handler);

    /// The category of the active handler, or of a line's; that of buffers when there is none.
    StepCategory IsKindofFeature() const;
    StepCategory IsKindofFeature(int line) const;

protected:
    void InitFeatureGroup();
    void ClearFeatureGroup();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep

// Copies of the program's measurement steps, listed by kind, so that one page can edit many at
// once. The steps themselves change only when the copies are written back.
#pragma once

#include "engine/core/facet.h"

#include <cstdint>
#include <span>

namespace kep {

class CItem;
enum class StepKind : std::uint16_t;

class MeasurementListFacet : public Facet<MeasurementListFacet> {
public:
    MeasurementListFacet();

    /// Adds every distance, circle, angle and line width of the program to what is listed.
    void ListAllMeas();
    /// Adds the selected distances and circles.
    void ListSelectedMeas();
    void ClearListMeas();

    std::span<CItem> GetListMeas(StepKind kind);
    /// Null outside the list.
    CItem* GetListMeas(StepKind kind, int index);
    int GetListMeasCount(StepKind kind) const;

    /// Writes each copy over the step of its name, if there still is one.
    void UpdateListMeas();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep

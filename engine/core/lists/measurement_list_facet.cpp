/*
 * Holds copies of measurement steps in one list per kind, for editing apart from the program. The
 * List calls append to what is there, so a fresh start needs ClearListMeas first. Edits made
 * through GetListMeas reach the steps only in UpdateListMeas, which leaves the copies listed.
 */
#include "engine/core/lists/measurement_list_facet.h"

#include "engine/core/lists/indexing.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <vector>

namespace kep {

struct MeasurementListFacet::State {
    std::map<StepKind, std::vector<CItem>> copies;

    // Steps of other kinds, and a null step, are passed over.
    void ListIfOf(std::initializer_list<StepKind> kinds, const CItem* step) {
        if (step && std::ranges::find(kinds, step->m_wKind) != kinds.end())
            copies[step->m_wKind].push_back(*step);
    }
};

MeasurementListFacet::MeasurementListFacet() = default;

void MeasurementListFacet::ListAllMeas() {
    using enum StepKind;
    for (int line = 0; const CItem* step = Engine().GetItem(line); ++line)
        m_state->ListIfOf(
            {MeasureDistance, MeasureCircle, MeasurePosition, MeasureAngle, MeasureLinewidth},
            step);
}

void MeasurementListFacet::ListSelectedMeas() {
    using enum StepKind;
    for (const int line : Engine().GetSelectedLines())
        m_state->ListIfOf({MeasureDistance, MeasureCircle}, Engine().GetItem(line));
}

void MeasurementListFacet::ClearListMeas() {
    m_state->copies.clear();
}

// Asking for a kind that has no list yet creates an empty one. The span holds only until more
// steps are listed or the lists are cleared.
std::span<CItem> MeasurementListFacet::GetListMeas(StepKind kind) {
    return m_state->copies[kind];
}

CItem* MeasurementListFacet::GetListMeas(StepKind kind, int index) {
    return ElementAt(m_state->copies[kind], index);
}

int MeasurementListFacet::GetListMeasCount(StepKind kind) const {
    const auto list = m_state->copies.find(kind);
    return list == m_state->copies.end() ? 0 : CountOf(list->second);
}

// Steps are found by name and not by line, so they may have moved since they were copied. If a
// step was listed twice, its later copy wins.
void MeasurementListFacet::UpdateListMeas() {
    for (const auto& [kind, list] : m_state->copies) {
        for (const CItem& copy : list) {
            if (CItem* step = Engine().GetItem(copy.m_strName))
                step->CopyFrom(copy);
        }
    }
}

}  // namespace kep

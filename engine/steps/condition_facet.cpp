/*
 * Keeps the open If blocks of a running program as a stack, on which the branch steps record the
 * lines they pass and whether a branch was taken. AddCondition pushes a block, and the setters and
 * flag getters work on the last one.
 */
#include "engine/steps/condition_facet.h"

#include <algorithm>
#include <vector>

#include "engine/core/lists/indexing.h"
#include "engine/core/records/run_records.h"

namespace kep {

struct ConditionFacet::State {
    std::vector<CCondition> open;
};

ConditionFacet::ConditionFacet() = default;

int ConditionFacet::AddCondition(const CCondition& condition) {
    std::vector<CCondition>& open = m_state->open;
    open.erase(std::ranges::find(open, condition.m_nIfLine, &CCondition::m_nIfLine), open.end());
    open.push_back(condition);
    return GetConditionTotal() - 1;
}

void ConditionFacet::RemoveLastCondition() {
    // Popping an empty vector is undefined, so a surplus close has to be caught here.
    if (!m_state->open.empty())
        m_state->open.pop_back();
}

void ConditionFacet::ClearCondition() {
    m_state->open.clear();
}

int ConditionFacet::GetConditionTotal() const {
    return CountOf(m_state->open);
}

CCondition* ConditionFacet::GetCondition(int index) {
    return ElementAt(m_state->open, index);
}

CCondition* ConditionFacet::GetLastCondition() {
    return GetCondition(GetConditionTotal() - 1);
}

// Reading true without a block makes a stray Elseif skip ahead instead of testing its condition.
bool ConditionFacet::GetConditionIfFlag() const {
    return m_state->open.empty() || m_state->open.back().m_bIf;
}

bool ConditionFacet::GetConditionElseifFlag() const {
    return m_state->open.empty() || m_state->open.back().m_bElseif;
}

void ConditionFacet::SetConditionIfFlag(bool taken) {
    if (CCondition* block = GetLastCondition())
        block->m_bIf = taken;
}

void ConditionFacet::SetConditionElseifFlag(bool taken) {
    if (CCondition* block = GetLastCondition())
        block->m_bElseif = taken;
}

void ConditionFacet::SetConditionIf(int line) {
    if (CCondition* block = GetLastCondition())
        block->m_nIfLine = line;
}

void ConditionFacet::SetConditionElseif(int line) {
    if (CCondition* block = GetLastCondition())
        block->m_nElseifLine = line;
}

void ConditionFacet::SetConditionElse(int line) {
    if (CCondition* block = GetLastCondition())
        block->m_nElseLine = line;
}

}  // namespace kep

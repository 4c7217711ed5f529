/*
 * Keeps program lines in a vector whose back is the top of the stack, and one active line beside
 * it that only its setter changes. Lines enter through a scan of the program or one at a time, and
 * leave from the back or all at once.
 */
#include "engine/core/lists/section_facet.h"

#include "engine/core/lists/indexing.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"

#include <algorithm>
#include <vector>

namespace kep {

struct SectionFacet::State {
    std::vector<int> lines;
    int active = kNoLine;
};

SectionFacet::SectionFacet() = default;

void SectionFacet::FindAllSections() {
    // The scan stops at the first line without an item. It appends without the duplicate test of
    // PushSection, so a second scan with no clearing between lists the sections twice.
    for (int line = 0; const CItem* item = Engine().GetItem(line); ++line) {
        if (item->m_wKind == StepKind::Section)
            m_state->lines.push_back(line);
    }
}

void SectionFacet::PushSection(int line) {
    if (std::ranges::find(m_state->lines, line) == m_state->lines.end())
        m_state->lines.push_back(line);
}

int SectionFacet::PopSection() {
    if (m_state->lines.empty())
        return kNoLine;
    const int line = m_state->lines.back();
    m_state->lines.pop_back();
    return line;
}

int SectionFacet::GetSection(int index) const {
    return ValueAt(m_state->lines, index, kNoLine);
}

int SectionFacet::GetSectionArraySize() const {
    return CountOf(m_state->lines);
}

void SectionFacet::ClearSectionArray() {
    m_state->lines.clear();
}

int SectionFacet::GetActiveSection() const {
    return m_state->active;
}

void SectionFacet::SetActiveSection(int section) {
    m_state->active = section;
}

}  // namespace kep

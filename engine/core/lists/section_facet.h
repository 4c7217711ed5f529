// A stack of program lines through which a run finds its way between Section steps.
#pragma once

#include "engine/core/facet.h"

namespace kep {

class SectionFacet : public Facet<SectionFacet> {
public:
    SectionFacet();

    /// Appends the line of every Section step.
    void FindAllSections();
    /// A line that is on the stack already is not pushed again.
    void PushSection(int line);
    /// These two give -1 where there is no entry.
    int PopSection();
    int GetSection(int index) const;
    int GetSectionArraySize() const;
    void ClearSectionArray();

    int GetActiveSection() const;
    void SetActiveSection(int section);

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep

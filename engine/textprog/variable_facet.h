// The engine's one table of program variables, which a called program shares with its caller.
#pragma once

#include "engine/core/facet.h"

namespace kep {

class CVariableArray;

class VariableFacet : public Facet<VariableFacet> {
public:
    VariableFacet();

    CVariableArray& GetVariables();
    const CVariableArray& GetVariables() const;

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep

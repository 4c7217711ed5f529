/*
 * Owns the variable table inside the facet's hidden state and hands out references to it, so all
 * callers work on the same table.
 */
#include "engine/textprog/variable_facet.h"

#include "engine/textprog/variable_array.h"

namespace kep {

struct VariableFacet::State {
    CVariableArray variables;
};

VariableFacet::VariableFacet() = default;

CVariableArray& VariableFacet::GetVariables() {
    return m_state->variables;
}

const CVariableArray& VariableFacet::GetVariables() const {
    return m_state->variables;
}

}  // namespace kep

// The If blocks that are open in a running program, innermost last.
#pragma once

#include "engine/core/facet.h"

namespace kep {

class CCondition;

class ConditionFacet : public Facet<ConditionFacet> {
public:
    ConditionFacet();

    /// Opens a block and returns its index. If the block of that If line is open already, the run
    /// has jumped out of it: it starts afresh, and the blocks inside it are closed.
    int AddCondition(const CCondition& condition);
    void RemoveLastCondition();
    void ClearCondition();
    int GetConditionTotal() const;
    /// Null outside the stack.
    CCondition* GetCondition(int index);
    CCondition* GetLastCondition();

    // Of the innermost block. Without one the flags read true, and nothing is set.
    bool GetConditionIfFlag() const;
    bool GetConditionElseifFlag() const;
    void SetConditionIfFlag(bool taken);
    void SetConditionElseifFlag(bool taken);
    void SetConditionIf(int line);
    void SetConditionElseif(int line);
    void SetConditionElse(int line);

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep

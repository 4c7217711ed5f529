// The variables of a text program that the operator may change between runs, each with the label
// that the modifier dialog shows beside it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/textprog/variable.h"

namespace kep {

class CModifier {
public:
    VariableKind type = VariableKind::None;
    std::string name;
    std::string feature;  ///< the label
    int index = 0;        ///< the text-program line that assigns the variable; -1 for none
    double value = 0.0;   ///< of a double
    int flag = 0;         ///< of an integer or a logical
};

/// Positions count from 0; outside the list, reads give the fallback and writes do nothing.
class CModifierArray {
public:
    void Add(std::unique_ptr<CModifier> modifier) { m_modifiers.push_back(std::move(modifier)); }
    int GetSize() const { return static_cast<int>(m_modifiers.size()); }
    void Clear() { m_modifiers.clear(); }

    CModifier* GetModifier(int n) const;
    int GetType(int n) const;
    std::string GetName(int n) const;
    std::string GetFeature(int n) const;
    int GetIndex(int n) const;
    double GetValue(int n) const;
    int GetFlag(int n) const;
    void SetType(int n, VariableKind type);
    void SetName(int n, std::string name);
    void SetFeature(int n, std::string feature);
    void SetIndex(int n, int index);
    void SetValue(int n, double value);
    void SetFlag(int n, int flag);

    int GetIntCount() const { return CountOf(VariableKind::Integer); }
    int GetDoubleCount() const { return CountOf(VariableKind::Double); }
    int GetBoolCount() const { return CountOf(VariableKind::Logical); }
    /// The n-th of that type, in list order; null when there are not so many.
    CModifier* GetIntModifier(int n) const { return NthOf(VariableKind::Integer, n); }
    CModifier* GetDoubleModifier(int n) const { return NthOf(VariableKind::Double, n); }
    CModifier* GetBoolModifier(int n) const { return NthOf(VariableKind::Logical, n); }

private:
    int CountOf(VariableKind type) const;
    CModifier* NthOf(VariableKind type, int n) const;

    std::vector<std::unique_ptr<CModifier>> m_modifiers;
};

}  // namespace kep

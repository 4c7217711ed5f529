/*
 * Gives access to modifiers by position, or by position among those of one type. Every positional
 * read and write goes through GetModifier, so the range check sits in one place and the others
 * only test for null. CountOf and NthOf walk the list themselves and serve the per-type functions
 * of the header.
 */
#include "engine/textprog/modifier.h"

#include "engine/core/lists/indexing.h"

namespace kep {

// The pointer is not const although the method is, because the setters change the entry through
// it. The array still owns the entry, so the pointer is dead after Clear.
CModifier* CModifierArray::GetModifier(int n) const {
    const auto* slot = ElementAt(m_modifiers, n);
    return slot ? slot->get() : nullptr;
}

int CModifierArray::GetType(int n) const {
    const CModifier* modifier = GetModifier(n);
    return modifier ? static_cast<int>(modifier->type) : -1;
}

std::string CModifierArray::GetName(int n) const {
    const CModifier* modifier = GetModifier(n);
    return modifier ? modifier->name : std::string{};
}

std::string CModifierArray::GetFeature(int n) const {
    const CModifier* modifier = GetModifier(n);
    return modifier ? modifier->feature : std::string{};
}

int CModifierArray::GetIndex(int n) const {
    const CModifier* modifier = GetModifier(n);
    return modifier ? modifier->index : -1;
}

double CModifierArray::GetValue(int n) const {
    const CModifier* modifier = GetModifier(n);
    return modifier ? modifier->value : -1.0;
}

int CModifierArray::GetFlag(int n) const {
    const CModifier* modifier = GetModifier(n);
    return modifier ? modifier->flag : 0;
}

void CModifierArray::SetType(int n, VariableKind type) {
    if (CModifier* modifier = GetModifier(n))
        modifier->type = type;
}

void CModifierArray::SetName(int n, std::string name) {
    if (CModifier* modifier = GetModifier(n))
        modifier->name = std::move(name);
}

void CModifierArray::SetFeature(int n, std::string feature) {
    if (CModifier* modifier = GetModifier(n))
        modifier->feature = std::move(feature);
}

void CModifierArray::SetIndex(int n, int index) {
    if (CModifier* modifier = GetModifier(n))
        modifier->index = index;
}

void CModifierArray::SetValue(int n, double value) {
    if (CModifier* modifier = GetModifier(n))
        modifier->value = value;
}

void CModifierArray::SetFlag(int n, int flag) {
    if (CModifier* modifier = GetModifier(n))
        modifier->flag = flag;
}

int CModifierArray::CountOf(VariableKind type) const {
    int count = 0;
    for (const auto& modifier : m_modifiers)
        count += modifier->type == type;
    return count;
}

// The && skips count++ at entries of another type. In a list Integer, Double, Integer, asking for
// Integer with n = 1 passes the first entry at count 0 and returns the third at count 1.
CModifier* CModifierArray::NthOf(VariableKind type, int n) const {
    int count = 0;
    for (const auto& modifier : m_modifiers) {
        if (modifier->type == type && count++ == n)
            return modifier.get();
    }
    return nullptr;
}

}  // namespace kep

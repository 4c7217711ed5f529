/*
 * Stores a variable in an archive, with its text only where the archive's version has string
 * variables.
 */
#include "engine/textprog/variable.h"

#include "platform/text/text.h"

namespace kep {

CVariable::CVariable(std::string_view name, VariableKind kind) : m_name{Trim(name)}, m_kind{kind} {}

void CVariable::Serialize(Archive& ar) {
    const bool hasText = SerializeVariableVersion(ar);
    ar(m_name, m_kind, integer, x, y, z);
    if (hasText)
        ar(text);
}

bool SerializeVariableVersion(Archive& ar) {
    constexpr std::uint16_t kVersionWithStrings = 5;
    // A missing file version counts as 5. Loading version 4 returns here without reading a word,
    // since none was stored; saving always writes the word.
    if (ar.IsLoading() && ar.FileVersion().value_or(kVersionWithStrings) < kVersionWithStrings)
        return false;
    ar.Exchange(kVersionWithStrings);
    return true;
}

}  // namespace kep

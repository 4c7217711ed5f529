// One named, typed variable of a part program.
#pragma once

#include "platform/archive/archive.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kep {

enum class VariableKind : std::uint16_t {
    None = 0,
    Integer = 1,
    Double = 2,
    Logical = 3,
    Point = 4,
    String = 5,
};

/// Only the value that belongs to the kind has a meaning.
class CVariable {
public:
    static constexpr ArchiveClass kArchiveClass{"CVariable", 1};

    std::int32_t integer = 0;  ///< Of an integer or a logical variable.
    double x = 0;              ///< Of a double variable; with y and z, of a point.
    double y = 0;
    double z = 0;
    std::string text;
    int lineIndex = -1;  ///< The line of the text program that last assigned it. Not stored.

    CVariable() = default;
    /// The name is kept without the blanks around it.
    CVariable(std::string_view name, VariableKind kind);

    const std::string& GetName() const { return m_name; }
    VariableKind GetKind() const { return m_kind; }

    void Serialize(Archive& ar);

private:
    std::string m_name;
    VariableKind m_kind = VariableKind::None;
};

/// Part programs have had string variables since version 5. Transfers the version word that the
/// table and every variable have carried since then, and returns whether the archive is that new.
bool SerializeVariableVersion(Archive& ar);

}  // namespace kep

// A password as it is kept: a salted one-way hash, or else clear text left by an earlier version.
#pragma once

#include <string>
#include <string_view>

namespace kep {

/// The whole entry, letter for letter. Nothing matches an empty verifier, and an empty entry
/// matches nothing.
bool PasswordMatches(const std::string& verifier, std::string_view entry);

/// Blind to letter case.
struct StoredPassword {
    bool IsSet() const { return !verifier.empty(); }
    bool Matches(std::string_view entry) const;
    /// An empty text removes the password. False, and no change, when memory is too short to hash.
    [[nodiscard]] bool Set(std::string_view text);
    /// Replaces clear text by its hash.
    void Upgrade();

    std::string verifier;
};

}  // namespace kep

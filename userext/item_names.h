// Helps a library to serve both forms of its name functions.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace kep {

/// Empty for an item that does not exist.
inline std::string NameOf(int item, std::initializer_list<std::string_view> names) {
    if (item < 0 || item >= std::ssize(names))
        return {};
    return std::string{names.begin()[item]};
}

/// Cut to fit. An empty name leaves the buffer alone.
inline void WriteName(std::string_view name, std::span<char> buffer) {
    if (!name.empty() && !buffer.empty())
        buffer[name.copy(buffer.data(), buffer.size() - 1)] = '\0';
}

}  // namespace kep

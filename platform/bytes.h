// Data that is not text: the content of a binary file, or what travels on a wire.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace kep {

using Bytes = std::vector<std::uint8_t>;

/// Takes bytes in pieces, in order, for a file or a wire; false once it can take no more.
using ByteSink = std::function<bool(std::span<const std::uint8_t>)>;
/// Fills what it is given with the next bytes of a file or a wire; false when it cannot.
using ByteSource = std::function<bool(std::span<std::uint8_t>)>;

inline std::span<const std::uint8_t> AsBytes(std::string_view characters) {
    return {reinterpret_cast<const std::uint8_t*>(characters.data()), characters.size()};
}

inline std::string_view AsCharacters(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace kep

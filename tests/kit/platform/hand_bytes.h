// File contents assembled by hand, independently of the code that reads and writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bytes.h"

namespace kep {

// Each method appends to `bytes` and returns the same object, so a chain of calls reads in the
// order of the file.
struct HandBytes {
    HandBytes& U8(std::uint8_t value) { return Number(value); }
    HandBytes& U16(std::uint16_t value) { return Number(value); }
    HandBytes& U32(std::uint32_t value) { return Number(value); }
    HandBytes& I32(std::int32_t value) { return Number(value); }
    HandBytes& U64(std::uint64_t value) { return Number(value); }
    HandBytes& F32(float value) { return Number(value); }
    HandBytes& F64(double value) { return Number(value); }
    HandBytes& Zeros(std::size_t count) { return Raw(std::string(count, '\0')); }
    HandBytes& Raw(std::string_view raw) {
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    /// A string shorter than 255 characters.
    HandBytes& Str(std::string_view text) { return U8(text.size()).Raw(text); }
    // On a little-endian machine, NewClass("CItem", 1) gives FF FF, 01 00, 05 00 and then the five
    // letters, without a terminating zero.
    HandBytes& NewClass(std::string_view name, std::uint16_t schema) {
        return U16(0xFFFF).U16(schema).U16(name.size()).Raw(name);
    }
    // Index 3 is written as 0x8003. The index must stay below 0x8000 to keep the top bit set.
    HandBytes& KnownClass(std::uint16_t index) { return U16(0x8000 + index); }

    template <class T>
    HandBytes& Number(T value) {
        // Copies the value's memory, so the bytes follow the machine's order: 0x1234 becomes 34 12
        // on a little-endian one.
        return Raw({reinterpret_cast<const char*>(&value), sizeof value});
    }

    Bytes bytes;
};

}  // namespace kep

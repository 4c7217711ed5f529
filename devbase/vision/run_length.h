// The run-length codes of 4- and 8-bit BMP files.
#pragma once

#include "platform/bytes.h"
#include "platform/drawing/rect.h"

#include <cstdint>
#include <optional>
#include <span>

namespace kep {

struct RowLayout {
    Size size;
    int bits = 8;
    int rowSize = 0;  ///< In bytes, with the padding.
};

/// In a row of 1, 4 or 8 bits a pixel; the leftmost pixel has a byte's highest bits.
std::uint8_t ColorIndexAt(std::span<const std::uint8_t> row, int x, int bits);

Bytes EncodeRuns(std::span<const std::uint8_t> rows, const RowLayout& layout);
/// Whether the codes reach their end mark.
bool AreWholeRuns(std::span<const std::uint8_t> codes, int bits);
/// Pixels that the codes pass over are 0, and those they put outside the picture are dropped.
std::optional<Bytes> DecodeRuns(std::span<const std::uint8_t> codes, const RowLayout& layout);

}  // namespace kep

/*
 * Packs picture rows into runs of equal pixels and unpacks them again. Encoding writes counted
 * runs and end marks alone, while reading goes through one walk that also takes jumps and uncoded
 * stretches. Checking and decoding share that walk, so they accept the same codes.
 */
#include "devbase/vision/run_length.h"

namespace kep {
namespace {

// A pair of bytes is a count and a value; a count of 0 makes the value one of these, or else the
// number of pixels that follow uncoded.
enum Escape : std::uint8_t { kEndOfRow = 0, kEndOfPicture = 1, kJump = 2 };

constexpr int kLongestRun = 255;

/// Calls `put(x, y, index)` for each pixel; false when the codes end before their end mark.
template <class Put>
bool WalkRuns(std::span<const std::uint8_t> codes, int bits, Put put) {
    std::int64_t x = 0;
    std::int64_t y = 0;
    while (codes.size() >= 2) {
        const int count = codes[0];
        const std::uint8_t value = codes[1];
        codes = codes.subspan(2);
        if (count > 0) {
            // A 4-bit run alternates the two halves of its value: count 3 with value 0x12 gives 1,
            // 2, 1.
            for (int i = 0; i < count; ++i)
                put(x++, y, ColorIndexAt({&value, 1}, i % (8 / bits), bits));
        } else if (value == kEndOfPicture) {
            return true;
        } else if (value == kEndOfRow) {
            x = 0;
            ++y;
        } else {
            // Uncoded pixels fill whole 16-bit words: 3 pixels at 8 bits take 4 bytes, the last of
            // them padding.
            const std::size_t length = value == kJump ? 2 : (value * bits + 15) / 16 * 2;
            if (codes.size() < length)
                return false;
            if (value == kJump) {
                x += codes[0];
                y += codes[1];
            } else {
                for (int i = 0; i < value; ++i)
                    put(x++, y, ColorIndexAt(codes, i, bits));
            }
            codes = codes.subspan(length);
        }
    }
    return false;
}

// At 4 bits, pixel 0 is shifted by 4 and pixel 1 by 0.
int ShiftOf(std::int64_t x, int bits) {
    return 8 - bits - static_cast<int>(x * bits % 8);
}

}  // namespace

std::uint8_t ColorIndexAt(std::span<const std::uint8_t> row, int x, int bits) {
    return static_cast<std::uint8_t>(row[x * bits / 8] >> ShiftOf(x, bits) & ((1 << bits) - 1));
}

Bytes EncodeRuns(std::span<const std::uint8_t> rows, const RowLayout& layout) {
    Bytes codes;
    for (int y = 0; y < layout.size.height; ++y) {
        const auto row = rows.subspan(y * layout.rowSize, layout.rowSize);
        for (int x = 0; x < layout.size.width;) {
            const std::uint8_t index = ColorIndexAt(row, x, layout.bits);
            std::uint8_t count = 0;
            // The count must fit a byte, so 300 equal pixels become runs of 255 and 45.
            for (; x < layout.size.width && count < kLongestRun &&
                   ColorIndexAt(row, x, layout.bits) == index;
                 ++x)
                ++count;
            codes.push_back(count);
            // Both halves carry the index, so the alternation in `WalkRuns` repeats one colour.
            codes.push_back(layout.bits == 4 ? index << 4 | index : index);
        }
        codes.push_back(0);
        codes.push_back(y + 1 < layout.size.height ? kEndOfRow : kEndOfPicture);
    }
    return codes;
}

bool AreWholeRuns(std::span<const std::uint8_t> codes, int bits) {
    return WalkRuns(codes, bits, [](std::int64_t, std::int64_t, std::uint8_t) {});
}

std::optional<Bytes> DecodeRuns(std::span<const std::uint8_t> codes, const RowLayout& layout) {
    Bytes rows(static_cast<std::size_t>(layout.rowSize * layout.size.height));
    const auto put = [&](std::int64_t x, std::int64_t y, std::uint8_t index) {
        // The codes move only right and down, so the upper bounds suffice. No pixel comes twice,
        // since x goes back only when y advances, and the OR never mixes two indexes.
        if (x < layout.size.width && y < layout.size.height)
            rows[y * layout.rowSize + x * layout.bits / 8] |= index << ShiftOf(x, layout.bits);
    };
    if (!WalkRuns(codes, layout.bits, put))
        return std::nullopt;
    return rows;
}

}  // namespace kep

// A stored word of flags whose bits are named by an enum.
#pragma once

#include <concepts>
#include <initializer_list>
#include <limits>

namespace kep {

/// The values of `Bit` are bit numbers. Bits without a name are kept, and a number beyond the word
/// is never set.
template <class Bit, std::unsigned_integral Word>
struct BitSet {
    constexpr BitSet() = default;
    constexpr BitSet(std::initializer_list<Bit> bits) {
        for (const Bit bit : bits)
            Set(bit);
    }

    constexpr bool Has(Bit bit) const { return (word & Mask(bit)) != 0; }
    constexpr bool HasAny(BitSet bits) const { return (word & bits.word) != 0; }
    constexpr bool IsEmpty() const { return word == 0; }

    constexpr void Set(Bit bit, bool on = true) {
        word = static_cast<Word>(on ? word | Mask(bit) : word & ~Mask(bit));
    }
    constexpr void Add(BitSet bits) { word |= bits.word; }

    bool operator==(const BitSet&) const = default;

    Word word = 0;

private:
    static constexpr Word Mask(Bit bit) {
        const auto number = static_cast<unsigned>(bit);
        return static_cast<Word>(number < std::numeric_limits<Word>::digits ? Word{1} << number
                                                                            : 0);
    }
};

}  // namespace kep

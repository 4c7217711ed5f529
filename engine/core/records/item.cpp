/*
 * Packs and unpacks the small settings of a program step, copies steps and moves them to and from
 * an archive. States share one 32-bit word and light settings share arrays of 16-bit words;
 * helpers turn a setting's number into a word and a bit field, and a number outside the range
 * gives an empty field that reads as 0 and ignores writes. Serialize handles both directions with
 * one sequence of fields, in which the schema decides which later additions are present and how
 * wide tool and line numbers are.
 */
#include "engine/core/records/item.h"

#include <cstddef>
#include <span>
#include <utility>

namespace kep {
namespace {

// The schemas with which the stored record grew.
constexpr std::uint16_t kSchemaWithGroup = 2;
constexpr std::uint16_t kSchemaWithAllLights = 3;
constexpr std::uint16_t kSchemaWithImage = 4;
constexpr std::uint16_t kSchemaWithWideNumbers = 5;

/// A run of bits within a word.
struct BitField {
    // The shift binds tighter than the mask: the field is moved down first, then cut to its width.
    std::uint32_t Get(std::uint32_t word) const { return word >> shift & mask; }
    std::uint32_t With(std::uint32_t word, std::uint32_t value) const {
        return (word & ~(mask << shift)) | (value & mask) << shift;
    }

    unsigned shift = 0;
    std::uint32_t mask = 0;  ///< 0: no such field; it reads as 0 and cannot be set
};

constexpr int kFirstStateBit = 16;

// State 2 is the four bits from bit 8; state 20 is bit 20 alone. Negative numbers, 8 to 15, and 32
// or more give the empty field.
BitField StateField(int n) {
    constexpr int kWordBits = 32;
    const bool singleBit = n >= kFirstStateBit;
    const int shift = singleBit ? n : 4 * n;
    if (shift < 0 || shift >= kWordBits)
        return {};
    return {static_cast<unsigned>(shift), singleBit ? 1U : 0xFU};
}

/// Byte-wide settings fill the low bytes of all words first, then the high bytes.
std::pair<std::size_t, BitField> ByteField(std::size_t wordCount, int n) {
    // A negative number becomes a huge index and so fails the same range test as one that is too
    // large.
    const auto index = static_cast<std::size_t>(n);
    if (index >= 2 * wordCount)
        return {};
    // With four words, setting 1 is the low byte of word 1 and setting 5 its high byte.
    return {index % wordCount, {index < wordCount ? 0U : 8U, 0xFFU}};
}

int GetByte(std::span<const std::uint16_t> words, int n) {
    const auto [word, field] = ByteField(words.size(), n);
    return static_cast<int>(field.Get(words[word]));
}

void SetByte(std::span<std::uint16_t> words, int n, int value) {
    // An out-of-range setting yields word 0 with an empty mask, so word 0 is written back
    // unchanged.
    const auto [word, field] = ByteField(words.size(), n);
    words[word] =
        static_cast<std::uint16_t>(field.With(words[word], static_cast<std::uint32_t>(value)));
}

/// Tool and line numbers outgrew 16 bits.
template <class Number>
void TransferNumber(Archive& archive, std::uint16_t schema, Number& number) {
    // Older records hold these numbers in 16 bits; reading them wider would misplace every field
    // after them.
    if (schema >= kSchemaWithWideNumbers)
        archive(number);
    else
        archive.As<std::uint16_t>(number);
}

}  // namespace

int CItem::GetState(int n) const {
    return static_cast<int>(StateField(n).Get(m_dwState));
}

void CItem::SetState(int n, int value) {
    // A single bit keeps only the lowest bit of the value, so 2 would be stored as 0 unless it
    // became 1 first. The four-bit states are cut to their low bits: 17 is stored as 1.
    const int stored = n >= kFirstStateBit ? value != 0 : value;
    m_dwState = StateField(n).With(m_dwState, static_cast<std::uint32_t>(stored));
}

int CItem::GetLight(int n) const {
    return GetByte(m_wLight, n);
}

void CItem::SetLight(int n, int value) {
    SetByte(m_wLight, n, value);
}

int CItem::GetLight1(int n) const {
    return GetByte(m_wLight1, n);
}

void CItem::SetLight1(int n, int value) {
    SetByte(m_wLight1, n, value);
}

void CItem::Clear() {
    m_arrName.clear();
    m_arrResult.clear();
    m_arrLine.clear();
    m_arrLine1.clear();
}

void CItem::CopyFrom(const CItem& other) {
    // The kept members are put into a full copy, so a field added to the class is copied without a
    // change here.
    CItem copy = other;
    copy.m_pFeature = m_pFeature;
    copy.m_wImage = m_wImage;
    copy.m_wMark = m_wMark;
    *this = std::move(copy);
}

void CItem::Serialize(Archive& archive) {
    // Storing always writes the current schema; loading follows the one the record was written
    // with.
    const std::uint16_t schema = archive.IsStoring() ? kArchiveClass.schema : archive.Schema();
    const auto number = [&](auto& value) { TransferNumber(archive, schema, value); };

    archive(m_strName, m_strTitle, m_strRefName, m_strText, m_wKind);
    number(m_dwTool);
    archive(m_wSubKind, m_wNameIndex, m_wStatus, m_dwKind.word, m_dwState, m_dwFlag.word);
    archive(m_dFOV, m_dData1, m_dData2, m_wLight, m_dPoint, m_dScale, m_dValue, m_dData);
    archive(m_dA, m_dB, m_dC, m_dD);
    if (schema >= kSchemaWithGroup) {
        archive(m_wIndex, m_wGroup);
        // Schema 2 stored only the first four of the eight words, schema 3 and later all of them.
        // Going word by word lets the same loop serve both.
        const std::size_t words = m_wLight1.size() / (schema >= kSchemaWithAllLights ? 1 : 2);
        for (std::uint16_t& word : std::span{m_wLight1}.first(words))
            archive(word);
    }
    if (schema >= kSchemaWithImage)
        archive(m_wImage);
    archive(m_arrName);
    archive.Objects(m_arrResult);
    archive.Sequence(m_arrLine, number);
    archive.Sequence(m_arrLine1, number);
}

}  // namespace kep

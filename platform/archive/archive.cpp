/*
 * Stores and loads typed fields through one object that runs in either direction. Loading draws
 * all its bytes through Take, which calls Refill when a source is behind the buffer; storing
 * appends to m_output, which goes to the sink a piece at a time. Classes and objects share one
 * running number, which ReadHeader and WriteHeader must advance in step, or later class references
 * would name the wrong entry. With a sink, Finish must be called last, since a tail shorter than a
 * piece stays in the buffer until then.
 */
#include "platform/archive/archive.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/text/code_page.h"

namespace kep {
namespace {

static_assert(std::endian::native == std::endian::little,
              "numbers are stored as they lie in memory");

// A length or a count that does not fit its field writes all ones there and goes on in a wider one.
constexpr std::uint8_t kByteEscape = 0xFF;
constexpr std::uint16_t kWordEscape = 0xFFFF;
constexpr std::uint16_t kWideStringMark = 0xFFFE;

constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassBit = 0x8000;
// Class indexes from here up take the 32-bit form. In the short form 0x7FFF with the class bit
// would be 0xFFFF, which announces a new class.
constexpr std::uint16_t kBigIndexTag = 0x7FFF;
constexpr std::uint32_t kBigClassBit = 0x8000'0000;

/// What a file is written and read in, through one buffer: small enough to stay in the processor's
/// cache.
constexpr std::size_t kPieceBytes = std::size_t{256} << 10;

}  // namespace

Archive Archive::ForStoring() {
    return {};
}

Archive Archive::ForStoring(ByteSink sink) {
    Archive ar;
    ar.m_sink = std::move(sink);
    ar.m_output.reserve(kPieceBytes);
    return ar;
}

Archive Archive::ForLoading(std::span<const std::uint8_t> bytes) {
    Archive ar;
    ar.m_loading = true;
    ar.m_input = bytes;
    return ar;
}

Archive Archive::ForLoading(std::size_t size, ByteSource source) {
    Archive ar;
    ar.m_loading = true;
    ar.m_source = std::move(source);
    ar.m_unread = size;
    return ar;
}

void Archive::Require(bool condition, const char* damage) {
    if (!condition)
        throw ArchiveError{damage};
}

std::span<const std::uint8_t> Archive::Take(std::size_t size) {
    if (size > m_input.size()) {
        // An archive over plain bytes has nothing unread, so it stops here and never reaches
        // Refill, which would call an empty source.
        Require(size <= BytesLeft(), "unexpected end of file");
        Refill(size);
    }
    const auto taken = m_input.first(size);
    m_input = m_input.subspan(size);
    return taken;
}

// What is left moves to the front of the buffer, and as much follows as a piece holds, or as the
// bytes wanted need.
void Archive::Refill(std::size_t wanted) {
    const std::size_t kept = m_input.size();
    // Take calls this only when wanted exceeds what is kept, so the subtraction cannot wrap. With
    // 100 bytes kept and 400 wanted, up to 262044 more are read, which fills one piece.
    const std::size_t added = std::min(m_unread, std::max(wanted, kPieceBytes) - kept);
    // The kept bytes must move before the resize, which may reallocate the buffer that m_input
    // points into. The two ranges can overlap, hence memmove.
    if (kept > 0)
        std::memmove(m_buffer.data(), m_input.data(), kept);
    if (m_buffer.size() < kept + added)
        m_buffer.resize(kept + added);
    Require(m_source(std::span{m_buffer}.subspan(kept, added)), "the file cannot be read");
    m_unread -= added;
    m_input = std::span{m_buffer}.first(kept + added);
}

void Archive::Put(std::span<const std::uint8_t> bytes) {
    m_output.insert(m_output.end(), bytes.begin(), bytes.end());
    HandOverIfFull();
}

void Archive::HandOverIfFull() {
    if (m_sink && m_output.size() >= kPieceBytes)
        Finish();
}

void Archive::Finish() {
    // Without a sink the output stays where it is, for Stored().
    if (!m_sink || m_output.empty())
        return;
    Require(m_sink(m_output), "cannot be written");
    m_output.clear();
}

void Archive::Raw(std::span<std::uint8_t> bytes) {
    if (IsLoading())
        std::ranges::copy(Take(bytes.size()), bytes.begin());
    else
        Put(bytes);
}

void Archive::Skip(std::size_t size) {
    if (IsLoading()) {
        Take(size);
        return;
    }
    // The bytes that resize adds are zeros.
    m_output.resize(m_output.size() + size);
    HandOverIfFull();
}

std::size_t Archive::Count(std::size_t count) {
    // A count of 70000 is stored as FF FF, then 70 11 01 00. The value 65535 itself also takes the
    // long form, because its word is the escape.
    const auto word = Exchange<std::uint16_t>(std::min<std::size_t>(count, kWordEscape));
    count = word == kWordEscape ? Exchange<std::uint32_t>(count) : word;
    // An element is taken to need at least one byte, so a larger count is refused before anything
    // is built.
    Require(IsStoring() || count <= BytesLeft(), "count beyond the end of the file");
    return count;
}

std::size_t Archive::StringLength(std::size_t length) {
    const auto byte = Exchange<std::uint8_t>(std::min<std::size_t>(length, kByteEscape));
    if (byte != kByteEscape)
        return byte;
    // 254 takes one byte, 300 is stored as FF 2C 01, and 65534 already takes the 32-bit form
    // because its word would read as the wide string mark.
    const auto word = Exchange<std::uint16_t>(length < kWideStringMark ? length : kWordEscape);
    Require(word != kWideStringMark, "wide string");
    return word == kWordEscape ? Exchange<std::uint32_t>(length) : word;
}

void Archive::Field(std::string& text) {
    if (IsLoading()) {
        text = Decode(AsCharacters(Take(StringLength(0))));
        return;
    }
    const std::string bytes = Encode(text);
    // The length counts encoded bytes, not the characters of the text in memory.
    StringLength(bytes.size());
    Put(AsBytes(bytes));
}

std::optional<std::size_t> Archive::WriteHeader(std::span<const ArchiveClass> types,
                                                std::optional<std::size_t> stored) {
    if (!stored) {
        Exchange(kNullTag);
        return std::nullopt;
    }
    const ArchiveClass& type = types[*stored];
    // The first object of a class writes the name and schema, later ones only the index. Two
    // objects of one class and then one of another give class 1, objects 2 and 3, class 4, object
    // 5; the second object is stored with the tag 0x8001.
    const auto known = std::ranges::find(m_classes, type.name, &KnownClass::name);
    if (known == m_classes.end()) {
        Exchange(kNewClassTag);
        Exchange(type.schema);
        Exchange<std::uint16_t>(type.name.size());
        Put(AsBytes(type.name));
        m_classes.push_back({m_nextIndex++, std::string{type.name}, type.schema});
    } else if (known->index < kBigIndexTag) {
        Exchange<std::uint16_t>(kClassBit | known->index);
    } else {
        Exchange(kBigIndexTag);
        Exchange(kBigClassBit | known->index);
    }
    // The object takes its number before its body is transferred, so objects nested in it get
    // higher ones.
    ++m_nextIndex;
    m_schema = type.schema;
    return stored;
}

std::optional<std::size_t> Archive::ReadHeader(std::span<const ArchiveClass> types) {
    const auto tag = Exchange<std::uint16_t>(0);
    if (tag == kNullTag)
        return std::nullopt;

    const KnownClass* known = nullptr;
    if (tag == kNewClassTag) {
        known = &ReadNewClass();
    } else {
        const bool big = tag == kBigIndexTag;
        const std::uint32_t reference = big ? Exchange<std::uint32_t>(0) : tag;
        const std::uint32_t classBit = big ? kBigClassBit : kClassBit;
        // Without the bit it names an object read before, but every record has a single owner.
        Require(reference & classBit, "object stored in two places");
        known = &ClassAt(reference & ~classBit);
    }

    // Classes are matched by name, and the result is a position in the caller's list, which OneOf
    // passes to the body.
    const auto type = std::ranges::find(types, known->name, &ArchiveClass::name);
    Require(type != types.end(), "unexpected class");
    Require(type->versionable || type->schema == known->schema, "unknown schema");
    ++m_nextIndex;
    // Serialize must see the schema of the file, which for a versionable class may differ from the
    // one in the list.
    m_schema = known->schema;
    return type - types.begin();
}

const Archive::KnownClass& Archive::ReadNewClass() {
    const auto schema = Exchange<std::uint16_t>(0);
    // The name is a view into the input buffer, so it is copied into the entry before the next
    // Take can move those bytes.
    const std::string_view name = AsCharacters(Take(Exchange<std::uint16_t>(0)));
    return m_classes.emplace_back(KnownClass{m_nextIndex++, std::string{name}, schema});
}

const Archive::KnownClass& Archive::ClassAt(std::uint32_t index) const {
    // Classes are added with rising indexes, so the list is sorted. Objects leave gaps in it: with
    // classes 1 and 4, a search for 2 lands on 4 and is refused.
    const auto known = std::ranges::lower_bound(m_classes, index, {}, &KnownClass::index);
    Require(known != m_classes.end() && known->index == index, "unknown class index");
    return *known;
}

}  // namespace kep

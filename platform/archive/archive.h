// The binary format of part programs and settings files. One object reads or writes, so that a
// record names its fields once:
//
//     struct CNode {
//         static constexpr ArchiveClass kArchiveClass{"CNode", 1};
//         void Serialize(Archive& ar) { ar(m_x, m_y, m_name); }
//     };
//
// Numbers are little-endian and as wide as their type. Damaged input throws ArchiveError, which
// LoadArchive (archive_file.h) catches.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/bytes.h"

namespace kep {

class Archive;

class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// How a class is named in a file. A file may name only the classes that the field being read
/// expects.
struct ArchiveClass {
    std::string_view name;
    std::uint16_t schema = 0;  ///< the one that is written
    bool versionable = false;  ///< any schema loads; Serialize asks Archive::Schema which it is
};

/// Collections that are themselves elements of a collection carry these headers.
inline constexpr ArchiveClass kObjectArrayClass{"CObArray", 0, true};
inline constexpr ArchiveClass kObjectListClass{"CObList", 0, true};

template <class T>
concept ArchiveNumber = (std::is_arithmetic_v<T> && !std::same_as<T, bool>) || std::is_enum_v<T>;

template <class T>
concept ArchiveRecord = requires(T record, Archive& ar) {
    record.Serialize(ar);
};

class Archive {
public:
    /// Keeps what is stored, for Stored().
    static Archive ForStoring();
    /// Hands what is stored to `sink` a piece at a time, through one small buffer, so that a long
    /// file needs no memory of its length; Finish() hands the rest. A sink that fails throws
    /// ArchiveError.
    static Archive ForStoring(ByteSink sink);
    /// The bytes must outlive the archive.
    static Archive ForLoading(std::span<const std::uint8_t> bytes);
    /// Reads `size` bytes from `source` a piece at a time, through one small buffer, so that a long
    /// file needs no memory of its length. A source that fails throws ArchiveError.
    static Archive ForLoading(std::size_t size, ByteSource source);

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }

    /// Reads or writes fields in order: numbers, enums, strings, fixed arrays (no count), vectors
    /// (count first), pairs (a vector of them is a map) and records (inline, no class header).
    template <class... Fields>
    void operator()(Fields&... fields) {
        (Field(fields), ...);
    }

    /// Fields whose stored type differs from their own: `ar.As<std::int32_t>(m_enabled)`.
    template <ArchiveNumber Stored, class... Fields>
    void As(Fields&... fields) {
        ((fields = static_cast<Fields>(Exchange(static_cast<Stored>(fields)))), ...);
    }

    /// Writes `value` and returns it, or returns what is read: for tags, versions and fillers.
    template <class T>
    T Exchange(T value) {
        Field(value);
        return value;
    }

    void Raw(std::span<std::uint8_t> bytes);
    /// Passes over bytes when loading; writes zeros when storing.
    void Skip(std::size_t size);

    /// Writes `count`, or reads one and checks that so many elements can still follow.
    std::size_t Count(std::size_t count);

    /// A count, then `transfer(element)` for each. Loading grows the container an element at a
    /// time, so a hostile count cannot allocate more than the file really describes.
    template <class Container, class Transfer>
    void Sequence(Container& elements, Transfer&& transfer) {
        const std::size_t count = Count(elements.size());
        if (IsStoring()) {
            for (auto& element : elements)
                transfer(element);
            return;
        }
        elements.clear();
        for (std::size_t i = 0; i < count; ++i)
            transfer(elements.emplace_back());
    }

    /// A class header, then whatever `body()` transfers. A null reference is an error.
    template <std::invocable Body>
    void Object(const ArchiveClass& type, Body&& body) {
        Require(OneOf({type}, 0, [&](std::size_t) { body(); }), "missing object");
    }

    /// A record with its class header, `T::kArchiveClass`.
    template <ArchiveRecord T>
    void Object(T& record) {
        Object(T::kArchiveClass, [&] { record.Serialize(*this); });
    }

    /// The same where the reference may be null.
    template <ArchiveRecord T>
    void Object(std::unique_ptr<T>& record) {
        const auto stored = record ? std::optional<std::size_t>{0} : std::nullopt;
        if (IsLoading())
            record.reset();
        OneOf({T::kArchiveClass}, stored, [&](std::size_t) {
            if (IsLoading())
                record = std::make_unique<T>();
            record->Serialize(*this);
        });
    }

    /// An object array or list: a count, then each record with its class header.
    template <class Container>
    void Objects(Container& records) {
        Sequence(records, [this](auto& record) { Object(record); });
    }

    /// An object of one of several classes, or none. Storing writes `types[*stored]`. Calls
    /// `body(index into types)` and returns true, unless the reference is null.
    template <std::invocable<std::size_t> Body>
    bool OneOf(std::initializer_list<ArchiveClass> types, std::optional<std::size_t> stored,
               Body&& body) {
        const std::uint16_t outerSchema = m_schema;
        const auto type = IsLoading() ? ReadHeader(types) : WriteHeader(types, stored);
        if (type)
            body(*type);
        m_schema = outerSchema;
        return type.has_value();
    }

    /// The schema of the innermost object being transferred.
    std::uint16_t Schema() const { return m_schema; }

    /// The version that the file's own header gave, for records whose layout depends on it.
    std::optional<int> FileVersion() const { return m_fileVersion; }
    void SetFileVersion(int version) { m_fileVersion = version; }

    /// Throws ArchiveError unless `condition` holds.
    static void Require(bool condition, const char* damage);

    std::size_t BytesLeft() const { return m_input.size() + m_unread; }
    const Bytes& Stored() const { return m_output; }
    /// Hands the sink what it has not had yet.
    void Finish();

private:
    struct KnownClass {
        std::uint32_t index;
        std::string name;
        std::uint16_t schema;
    };

    Archive() = default;

    template <ArchiveNumber T>
    void Field(T& number) {
        Raw({reinterpret_cast<std::uint8_t*>(&number), sizeof number});
    }
    template <ArchiveRecord T>
    void Field(T& record) {
        record.Serialize(*this);
    }
    template <class T, std::size_t N>
    void Field(T (&fields)[N]) {
        for (T& field : fields)
            Field(field);
    }
    template <class T, std::size_t N>
    void Field(std::array<T, N>& fields) {
        for (T& field : fields)
            Field(field);
    }
    template <class T>
    void Field(std::vector<T>& fields) {
        Sequence(fields, [this](T& field) { Field(field); });
    }
    template <class Key, class Value>
    void Field(std::pair<Key, Value>& entry) {
        (*this)(entry.first, entry.second);
    }
    void Field(std::string& text);

    /// What it gives lasts until the next Take.
    std::span<const std::uint8_t> Take(std::size_t size);
    void Refill(std::size_t wanted);
    void Put(std::span<const std::uint8_t> bytes);
    void HandOverIfFull();
    std::size_t StringLength(std::size_t length);
    std::optional<std::size_t> ReadHeader(std::span<const ArchiveClass> types);
    std::optional<std::size_t> WriteHeader(std::span<const ArchiveClass> types,
                                           std::optional<std::size_t> stored);
    const KnownClass& ReadNewClass();
    const KnownClass& ClassAt(std::uint32_t index) const;

    bool m_loading = false;
    std::span<const std::uint8_t> m_input;
    ByteSource m_source;
    Bytes m_buffer;            ///< what m_input lies in, when reading from a source
    std::size_t m_unread = 0;  ///< what the source still holds
    Bytes m_output;
    ByteSink m_sink;
    std::vector<KnownClass> m_classes;
    std::uint32_t m_nextIndex = 1;  ///< classes and objects are numbered in one sequence
    std::uint16_t m_schema = 0;
    std::optional<int> m_fileVersion;
};

}  // namespace kep

// Little-endian numbers in picture files. Reading beyond the end fails with the given code.
#pragma once

#include <cstring>
#include <filesystem>
#include <span>
#include <utility>

#include "grx/core/image.h"
#include "platform/files/files.h"

namespace kep::grx {

// Loads the whole file at once. The spans it gives out point into `m_bytes`, so they last no
// longer than the reader.
class FileReader {
public:
    explicit FileReader(const char* file, GRX_ERROR whenMissing = GRX_CANNOT_OPEN) {
        auto bytes = ReadFile(file ? file : "");
        m_bytes = std::move(Deref(bytes ? &*bytes : nullptr, whenMissing));
    }

    std::span<const std::uint8_t> All() const { return m_bytes; }

    std::span<const std::uint8_t> At(std::uint64_t offset, std::uint64_t size,
                                     GRX_ERROR whenShort) const {
        Require(offset + size <= m_bytes.size(), whenShort);
        return All().subspan(offset, size);
    }

    template <class Number>
    Number Get(std::uint64_t offset, GRX_ERROR whenShort) const {
        Number number;
        // Copied because a number may lie at an odd address, where a cast pointer must not be
        // read.
        std::memcpy(&number, At(offset, sizeof number, whenShort).data(), sizeof number);
        return number;
    }

private:
    Bytes m_bytes;
};

struct FileWriter {
    template <class Number, class... Values>
    void Put(Values... values) {
        // `Number` alone sets the width, whatever the arguments' types: `Put<std::uint16_t>(8, 8,
        // 8)` adds 6 bytes.
        for (const Number number : {static_cast<Number>(values)...}) {
            const auto* first = reinterpret_cast<const std::uint8_t*>(&number);
            bytes.insert(bytes.end(), first, first + sizeof number);
        }
    }

    void Save(const char* file) const {
        std::error_code error;
        // A bare file name has an empty parent path; made absolute, it gets the current folder. A
        // missing folder thus has its own code, apart from a failed write.
        const auto folder = std::filesystem::absolute(file ? file : "", error).parent_path();
        Require(std::filesystem::is_directory(folder, error), GRX_CANNOT_OPEN);
        Require(SaveFile(file, bytes), GRX_CANNOT_WRITE);
    }

    // Open to the writers, which also resize it and add pixels directly.
    Bytes bytes;
};

OwnedImage ReadBitmap(const char* file);
void WriteBitmap(const GRX_IMAGE& image, const char* file);

}  // namespace kep::grx

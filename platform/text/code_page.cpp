/*
 * Converts between UTF-8 and 8-bit pages through tables that iconv fills, one table for each page.
 * Decode, Encode and UpperInCodePage answer pure ASCII text without touching a table and take
 * other text through the page's PageTable one character at a time. Tables are built on first use
 * and kept for the process. The active page is a single atomic that supplies the default argument
 * of the three conversions.
 */
#include "platform/text/code_page.h"

#include <fmt/format.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <clocale>
#include <cwctype>
#include <map>
#include <mutex>
#include <optional>

#include "platform/text/text.h"

namespace kep {
namespace {

constexpr char32_t kAsciiEnd = 0x80;
constexpr char32_t kLatinLettersStart = 0xA0;
constexpr char32_t kPrivateUseStart = 0xE000;

std::atomic<CodePage> g_active = CodePage::Western;

bool IsAscii(std::string_view text) {
    return std::ranges::all_of(text, [](unsigned char byte) { return byte < kAsciiEnd; });
}

// Success is judged by the output alone: exactly four bytes written means one character. A byte
// that iconv refuses writes nothing, leaves outLeft at 4 and gives nullopt.
std::optional<char32_t> Convert(iconv_t converter, char byte) {
    char32_t character = 0;
    char* in = &byte;
    auto* out = reinterpret_cast<char*>(&character);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof character;
    iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv(converter, nullptr, nullptr, &out,
          &outLeft);  // some pages hold a letter back for accents
    return outLeft == 0 ? std::optional{character} : std::nullopt;
}

class PageTable {
public:
    static const PageTable& Of(CodePage page) {
        static std::mutex mutex;
        static std::map<CodePage, PageTable> tables;
        const std::lock_guard guard{mutex};
        // Map nodes never move and no table changes once built, so the reference stays good after
        // the lock is released.
        return tables.try_emplace(page, page).first->second;
    }

    explicit PageTable(CodePage page) {
        // Naming the byte order keeps iconv from writing a byte order mark, which would take the
        // four bytes meant for the character.
        iconv_t converter =
            iconv_open("UTF-32LE", fmt::format("CP{}", static_cast<int>(page)).c_str());
        const bool known = converter != reinterpret_cast<iconv_t>(-1);
        // An undefined byte 0x81 becomes U+0081, and 0xD2 becomes U+E0D2: from 0xA0 up the byte's
        // own number could be a letter that another byte of the page already stands for. A page
        // unknown to iconv is filled with such spares throughout.
        for (char32_t code = 0; code < m_characters.size(); ++code) {
            // A byte that the page leaves undefined gets a character that no defined one has.
            const char32_t spare = code < kLatinLettersStart ? code : kPrivateUseStart + code;
            const auto byte = static_cast<char>(code);
            m_characters[code] = known ? Convert(converter, byte).value_or(spare) : spare;
            // Should two bytes share a character, emplace keeps the first, so the lower byte is
            // the one written back.
            m_bytes.emplace(m_characters[code], byte);
        }
        if (known)
            iconv_close(converter);
    }

    char32_t Character(unsigned char byte) const { return m_characters[byte]; }

    std::optional<char> Byte(char32_t character) const {
        const auto found = m_bytes.find(character);
        return found == m_bytes.end() ? std::nullopt : std::optional{found->second};
    }

private:
    std::array<char32_t, 256> m_characters{};
    std::map<char32_t, char> m_bytes;
};

}  // namespace

CodePage ActiveCodePage() {
    return g_active;
}

void SetActiveCodePage(CodePage page) {
    g_active = page;
}

std::string Decode(std::string_view bytes, CodePage page) {
    if (IsAscii(bytes))
        return std::string{bytes};
    const PageTable& table = PageTable::Of(page);
    std::string text;
    // Passing the char as an unsigned char turns a negative value into an index from 128 up.
    for (const char byte : bytes)
        AppendCharacter(text, table.Character(byte));
    return text;
}

std::string Encode(std::string_view text, CodePage page) {
    if (IsAscii(text))
        return std::string{text};
    const PageTable& table = PageTable::Of(page);
    std::string bytes;
    while (!text.empty())
        bytes += table.Byte(TakeCharacter(text)).value_or('?');
    return bytes;
}

std::string UpperInCodePage(std::string_view text, CodePage page) {
    if (IsAscii(text))
        return Upper(text);
    // Made once and kept, so that capitals do not depend on the locale set for the process.
    static const locale_t kUnicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    const PageTable& table = PageTable::Of(page);
    std::string upper;
    while (!text.empty()) {
        const char32_t character = TakeCharacter(text);
        const char32_t capital = towupper_l(character, kUnicode);
        // In the Western page µ has the capital U+039C, which the page lacks, so the character
        // itself is kept and the result can still be encoded.
        AppendCharacter(upper, table.Byte(capital) ? capital : character);
    }
    return upper;
}

}  // namespace kep

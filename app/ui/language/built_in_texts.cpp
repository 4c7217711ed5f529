/*
 * Turns the .inc lists into constant tables of ids, names and English texts, and finds rows in
 * them by id. The macro that expands a list is defined just before the include and undefined after
 * it, so the same list can also make the enums of ids.h. The build stops if two rows of a table
 * share a number. Callers get spans and pointers into static data, which stay valid for the whole
 * run.
 */
#include "app/ui/language/built_in_texts.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kep {
namespace {

constexpr BuiltInText<TextId> kTexts[] = {
#define KEP_TEXT(name, number, english) {TextId::name, #name, english},
#include "app/ui/language/texts.inc"
#undef KEP_TEXT
};

// The two lists may share numbers, as ids.h sets kControlTableBit in the ids of the control texts:
// 5 becomes 0x10005 there.
constexpr BuiltInText<Id> kFormTexts[] = {
#define KEP_TEXT(name, number, english) {Id::name, #name, english},
#include "app/ui/language/control_texts.inc"
#include "app/ui/language/dialog_texts.inc"
#undef KEP_TEXT
};

constexpr BuiltInText<MenuTitle> kMenuTitles[] = {
#define KEP_TEXT(name, number, english) {MenuTitle::name, #name, english},
#include "app/ui/language/menu_titles.inc"
#undef KEP_TEXT
};

// The last two values are textListed and tipListed. A plain command lists its text only if it has
// one; the other two kinds never do, but their text stays in the row for lookups.
constexpr BuiltInCommand kCommands[] = {
#define KEP_COMMAND(name, number, text, tip, keys) \
    {CommandId::name, #name, text, tip, keys, text != nullptr, true},
#define KEP_UNLISTED_COMMAND(name, number, text, keys) \
    {CommandId::name, #name, text, nullptr, keys, false, false},
#define KEP_TIPPED_COMMAND(name, number, text, tip, keys) \
    {CommandId::name, #name, text, tip, keys, false, true},
#include "app/ui/language/commands.inc"
#undef KEP_TIPPED_COMMAND
#undef KEP_UNLISTED_COMMAND
#undef KEP_COMMAND
};

// A number is the key of a language file's entry, so two rows with one number would show one
// text in the place of the other.
template <class Row, std::size_t N>
constexpr bool NumbersDiffer(const Row (&rows)[N]) {
    std::array<std::uint32_t, N> numbers{};
    std::ranges::transform(rows, numbers.begin(),
                           [](const Row& row) { return static_cast<std::uint32_t>(row.id); });
    // Sorting brings equal numbers together, where adjacent_find sees them: 7, 3, 7 becomes 3, 7,
    // 7.
    std::ranges::sort(numbers);
    return std::ranges::adjacent_find(numbers) == numbers.end();
}
static_assert(NumbersDiffer(kTexts), "two texts have one number");
static_assert(NumbersDiffer(kFormTexts), "two texts of forms have one number");
static_assert(NumbersDiffer(kMenuTitles), "two menu titles have one number");
static_assert(NumbersDiffer(kCommands), "two commands have one number");

template <class Row, std::size_t N>
const Row* Find(const Row (&rows)[N], decltype(Row::id) id) {
    const Row* row = std::ranges::find(rows, id, &Row::id);
    return row == std::end(rows) ? nullptr : row;
}

}  // namespace

std::span<const BuiltInText<TextId>> BuiltInTexts() {
    return kTexts;
}
std::span<const BuiltInText<Id>> BuiltInFormTexts() {
    return kFormTexts;
}
std::span<const BuiltInText<MenuTitle>> BuiltInMenuTitles() {
    return kMenuTitles;
}
std::span<const BuiltInCommand> BuiltInCommands() {
    return kCommands;
}

const BuiltInText<TextId>* FindBuiltIn(TextId id) {
    return Find(kTexts, id);
}
const BuiltInText<Id>* FindBuiltIn(Id id) {
    return Find(kFormTexts, id);
}
const BuiltInText<MenuTitle>* FindBuiltIn(MenuTitle id) {
    return Find(kMenuTitles, id);
}
const BuiltInCommand* FindBuiltIn(CommandId id) {
    return Find(kCommands, id);
}

}  // namespace kep

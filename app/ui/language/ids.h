// Every text and command by name. The numbers are the keys of language files, so they are fixed.
// To find the name for a number or an English text, search the *.inc files of this folder.
#pragma once

#include <cstdint>

namespace kep {

/// Words, list entries and messages.
enum class TextId : std::uint16_t {
#define KEP_TEXT(name, number, english) name = number,
#include "app/ui/language/texts.inc"
#undef KEP_TEXT
};

/// The dialog and control tables use some of the same numbers; this bit of an Id tells them apart.
inline constexpr std::uint32_t kControlTableBit = 0x10000;

/// Titles, labels and controls of forms.
enum class Id : std::uint32_t {
#define KEP_TEXT(name, number, english) name = number,
#include "app/ui/language/dialog_texts.inc"
#undef KEP_TEXT
#define KEP_TEXT(name, number, english) name = kControlTableBit | number,
#include "app/ui/language/control_texts.inc"
#undef KEP_TEXT
};

enum class MenuTitle : std::uint16_t {
#define KEP_TEXT(name, number, english) name = number,
#include "app/ui/language/menu_titles.inc"
#undef KEP_TEXT
};

enum class CommandId : std::uint16_t {
#define KEP_COMMAND(name, number, text, tip, keys) name = number,
#define KEP_UNLISTED_COMMAND(name, number, text, keys) name = number,
#define KEP_TIPPED_COMMAND(name, number, text, tip, keys) name = number,
#include "app/ui/language/commands.inc"
#undef KEP_TIPPED_COMMAND
#undef KEP_UNLISTED_COMMAND
#undef KEP_COMMAND
};

/// The engine's own texts, of which the feature table holds the translation.
enum class EngineText : int;

}  // namespace kep

// The English that kep carries inside itself.
#pragma once

#include <span>
#include <string_view>

#include "app/ui/language/ids.h"

namespace kep {

template <class Key>
struct BuiltInText {
    Key id;
    std::string_view name;
    std::string_view english;
};

struct BuiltInCommand {
    CommandId id;
    std::string_view name;
    const char* text;  ///< null for a command that is only a toolbar button
    const char* tip;   ///< null for one that is only a menu entry
    std::string_view keys;
    bool textListed;  ///< whether the default menu table holds its text
    bool tipListed;   ///< whether the default tip table holds its tip
};

std::span<const BuiltInText<TextId>> BuiltInTexts();
std::span<const BuiltInText<Id>> BuiltInFormTexts();
std::span<const BuiltInText<MenuTitle>> BuiltInMenuTitles();
std::span<const BuiltInCommand> BuiltInCommands();

/// Null for a number that has no name.
const BuiltInText<TextId>* FindBuiltIn(TextId id);
const BuiltInText<Id>* FindBuiltIn(Id id);
const BuiltInText<MenuTitle>* FindBuiltIn(MenuTitle id);
const BuiltInCommand* FindBuiltIn(CommandId id);

}  // namespace kep

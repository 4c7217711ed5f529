/*
 * Each constructor pairs a fixed name with a function that asks Lang() again at every Text() call;
 * a literal holds its own text instead.
 */
#include "app/ui/language/phrase.h"

#include "app/ui/language/built_in_texts.h"
#include "app/ui/language/lang_text.h"

namespace kep {
namespace {

template <class Enum>
std::string NameOf(Enum id) {
    // An id without a built-in row is named by its number, so the name is never empty.
    const auto* row = FindBuiltIn(id);
    return row ? std::string{row->name} : std::to_string(static_cast<int>(id));
}

std::string PlainMenuText(CommandId id) {
    std::string text = Lang().GetMenuText(id);
    // Without a tab, find gives npos and the whole text stays; "&Open\tCtrl+O" becomes "Open".
    text = text.substr(0, text.find('\t'));
    std::erase(text, '&');
    return text;
}

}  // namespace

Phrase::Phrase(Id id) : m_name{NameOf(id)}, m_text{[id] { return Lang().GetFormText(id); }} {}

Phrase::Phrase(TextId id) : m_name{NameOf(id)}, m_text{[id] { return Lang().GetText(id); }} {}

Phrase::Phrase(EngineText id)
    : m_name{"EngineText" + std::to_string(static_cast<int>(id))}, m_text{[id] {
          return Lang().GetFeatureText(id);
      }} {}

Phrase::Phrase(MenuTitle id)
    : m_name{NameOf(id)}, m_text{[id] { return Lang().GetMenuText(id); }} {}

Phrase::Phrase(CommandId id) : m_name{NameOf(id)}, m_text{[id] { return PlainMenuText(id); }} {}

Phrase::Phrase(std::string text) : m_name{text}, m_text{[text] { return text; }} {}

Phrase::Phrase(const char* text) : Phrase{std::string{text}} {}

Phrase operator+(const Phrase& first, const Phrase& second) {
    // Both phrases are captured by value, so the sum outlives its operands. This constructor
    // leaves the name empty, hence the next line.
    Phrase joined{[first, second] { return first.Text() + second.Text(); }};
    joined.m_name = first.m_name + second.m_name;
    return joined;
}

}  // namespace kep

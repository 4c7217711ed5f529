// Something that the window says. A phrase is looked up each time it is shown, so whatever holds
// one follows a change of language.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <utility>

#include "app/ui/language/ids.h"

namespace kep {

class Phrase {
public:
    Phrase() = default;
    Phrase(Id id);
    Phrase(TextId id);
    Phrase(EngineText id);
    Phrase(MenuTitle id);
    /// The menu text without mnemonic marker and key hint.
    Phrase(CommandId id);
    /// The same in every language.
    Phrase(std::string text);
    Phrase(const char* text);
    /// A text that changes: `[this] { return m_status; }`.
    template <class Source>
    requires std::is_invocable_r_v<std::string, const Source&> Phrase(Source source)
        : m_text{std::move(source)} {}

    std::string Text() const { return m_text ? m_text() : std::string{}; }
    /// Independent of the language: the enumerator, or the literal text. It names a control.
    const std::string& Name() const { return m_name; }
    explicit operator bool() const { return static_cast<bool>(m_text); }

    /// `Phrase(Id::Top) + "-" + Id::Left`
    friend Phrase operator+(const Phrase& first, const Phrase& second);

private:
    std::string m_name;
    std::function<std::string()> m_text;
};

/// The text in the present language: `ShowMessage(Tr(TextId::FailToSave))`.
inline std::string Tr(const Phrase& phrase) {
    return phrase.Text();
}

}  // namespace kep

/*
 * Three separate lists of strings share one state, and each is filled, counted, read and emptied
 * by its own methods. Only the setup list can also be changed in the middle, by insertion or
 * replacement. Reading returns a copy and leaves the list as it was, so entries stay until the
 * matching clear.
 */
#include "engine/core/lists/text_list_facet.h"

#include "engine/core/lists/indexing.h"

#include <utility>
#include <vector>

namespace kep {

struct TextListFacet::State {
    std::vector<std::string> setup;
    std::vector<std::string> teach;
    std::vector<std::string> clipboard;
};

TextListFacet::TextListFacet() = default;

void TextListFacet::AddSetupString(std::string text) {
    m_state->setup.push_back(std::move(text));
}

void TextListFacet::ClearSetupArray() {
    m_state->setup.clear();
}

int TextListFacet::GetSetupArraySize() const {
    return CountOf(m_state->setup);
}

std::string TextListFacet::GetSetupString(int index) const {
    return ValueAt(m_state->setup, index);
}

void TextListFacet::InsertSetupString(int index, std::string text) {
    std::vector<std::string>& lines = m_state->setup;
    // A negative index must leave here, as the iterator below would otherwise point before the
    // beginning.
    if (index < 0)
        return;
    if (index > CountOf(lines))
        lines.resize(index);
    lines.insert(lines.begin() + index, std::move(text));
}

void TextListFacet::ChangeSetupString(int index, std::string text) {
    // Replaces an existing line only; unlike insertion, it does not lengthen the list.
    if (std::string* line = ElementAt(m_state->setup, index))
        *line = std::move(text);
}

void TextListFacet::AddTeachString(std::string text) {
    m_state->teach.push_back(std::move(text));
}

void TextListFacet::ClearTeachArray() {
    m_state->teach.clear();
}

int TextListFacet::GetTeachArraySize() const {
    return CountOf(m_state->teach);
}

std::string TextListFacet::GetTeachString(int index) const {
    return ValueAt(m_state->teach, index);
}

void TextListFacet::AddClipboardString(std::string text) {
    m_state->clipboard.push_back(std::move(text));
}

void TextListFacet::ClearClipboardArray() {
    m_state->clipboard.clear();
}

int TextListFacet::GetClipboardArraySize() const {
    return CountOf(m_state->clipboard);
}

std::string TextListFacet::GetClipboardString(int index) const {
    return ValueAt(m_state->clipboard, index);
}

}  // namespace kep

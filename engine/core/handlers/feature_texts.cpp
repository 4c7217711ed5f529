// How a step reads in the program list, and the prompts shown while it is taught.
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/engine.h"

#include <fmt/format.h>

#include <algorithm>

namespace kep {
namespace {

// The separator is written only between two entries that have text, so an empty detail or
// reference leaves no stray comma.
void AppendToList(std::string& list, std::string_view entry) {
    if (!list.empty() && !entry.empty())
        list += ", ";
    list += entry;
}

/// Internal items have no name that the operator knows, so they are only counted.
std::string SourceList(const CItem& item) {
    // The count leads the list wherever the internal sources stand: Point1, an internal item and
    // Point2 give "[1], Point1, Point2".
    const auto internal = std::ranges::count_if(item.m_arrName, is_internal_item);
    std::string list = internal > 0 ? fmt::format("[{}]", internal) : "";
    for (const std::string& name : item.m_arrName)
        if (!is_internal_item(name))
            AppendToList(list, name);
    return list;
}

}  // namespace

std::string CFeature::GetString(int form, const CItem& item) const {
    return GetString(form, GetItemName(), "", item);
}

std::string CFeature::GetString(int form, std::string_view title, std::string_view detail,
                                const CItem& item) const {
    // Without lineDetail the form, title and sources are not used: a step with a name slot shows
    // its name alone, and one without shows the detail.
    if (!m_engine.GetControl().lineDetail)
        return item.m_wNameIndex != NameSlot::None ? item.m_strName : std::string{detail};

    std::string arguments{detail};
    AppendToList(arguments, item.m_strRefName);
    AppendToList(arguments, SourceList(item));
    const std::string name = form == kWithoutName ? "" : item.m_strName + " : ";
    // The parentheses are written even when nothing goes between them, as in "Circle2 : Circle
    // ()".
    return fmt::format("{}{} ({})", name, title, arguments);
}

std::string CFeature::GetSubString(int form, const CItem& item) const {
    return form == kWithoutName ? SourceList(item) : "";
}

// The closing parenthesis is written here, so the title must bring the opening one: a bare
// "Circle" with two picks would read "Circle : 2) : ".
std::string CFeature::GetTeachTitle(std::string_view title, TeachCount count) const {
    return fmt::format(
        "{} : {}) : ", title,
        count == TeachCount::Points ? CountTeachPoints() : m_engine.GetValidNameArraySize());
}

std::string CFeature::GetTeachList() const {
    std::string list;
    // Internal picks are left out without a count, unlike in SourceList. GetTeachTitle includes
    // them when it counts picks, so its number can be higher than the names listed here.
    for (int i = 0, total = m_engine.GetValidNameArraySize(); i < total; ++i)
        if (const std::string name = m_engine.GetValidNameString(i); !is_internal_item(name))
            AppendToList(list, name);
    return list;
}

std::string CFeature::GetTeachString(std::string_view title, TeachCount count) const {
    return GetTeachTitle(title, count) + GetTeachList();
}

void CFeature::ShowTeachPrompt(std::string_view hint, TeachCount count) const {
    // Title and picks go to the engine as two separate strings. Both come from virtual methods, so
    // a kind that overrides their wording changes this prompt too.
    m_engine.SetFeatureString(GetTeachTitle(GetItemName().append(hint), count),
                              FeatureString::Title);
    m_engine.SetFeatureString(GetTeachList(), FeatureString::Picks);
}

}  // namespace kep

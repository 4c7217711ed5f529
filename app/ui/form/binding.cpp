/*
 * Reduces whatever a control edits to a pair of functions, one that reads and one that writes, on
 * either a text or a double. The derived classes only fill in these functions and add no data, so
 * they can be copied as a plain `Binding`.
 */
#include "app/ui/form/binding.h"

#include <fmt/format.h>

#include <utility>

#include "platform/text/numbers.h"

namespace kep::form {

Binding::Binding(std::string& member)
    : m_kind{Kind::Text},
      m_getText{[&member] { return member; }},
      m_setText{[&member](const std::string& text) { member = text; }} {}

Binding::Binding(Kind kind, void* member, double (*load)(const void*), void (*store)(void*, double))
    : m_kind{kind}, m_get{[=] { return load(member); }}, m_set{[=](double value) {
          store(member, value);
      }} {}

double Binding::Get() const {
    return IsText() ? ToDouble(GetText()) : m_get();
}

int Binding::GetInt() const {
    return Truncate(Get());
}

void Binding::Set(double value) const {
    if (IsText())
        SetText(fmt::format("{}", value));
    else
        m_set(value);
}

// The value is read now, not when the action runs, so this must be called before the edit. The
// action holds its own copy of the setter and can outlive this binding, but not the member.
Action Binding::Undoer() const {
    if (m_live)
        return {};
    if (IsText())
        return [set = m_setText, text = GetText()] { set(text); };
    return [set = m_set, value = Get()] { set(value); };
}

Bit::Bit(const Binding& word, std::uint32_t mask) {
    const auto bits = [word] { return static_cast<std::int64_t>(word.Get()); };
    m_live = word.m_live;
    m_get = [=] { return (bits() & mask) != 0; };
    m_set = [=](double on) {
        // The word is read afresh, so bits changed meanwhile by other controls survive: with mask
        // 4, clearing turns 5 into 1. The mask is widened before it is inverted, to keep the bits
        // above 32.
        word.Set(static_cast<double>(on != 0 ? bits() | mask : bits() & ~std::int64_t{mask}));
    };
}

LiveInt::LiveInt(std::function<int()> get, std::function<void(int)> set) {
    m_live = true;
    m_get = std::move(get);
    m_set = [set = std::move(set)](double value) { set(Truncate(value)); };
}

LiveReal::LiveReal(std::function<double()> get, std::function<void(double)> set) {
    m_kind = Kind::Real;
    m_live = true;
    m_get = std::move(get);
    m_set = std::move(set);
}

LiveText::LiveText(std::function<std::string()> get, std::function<void(const std::string&)> set) {
    m_kind = Kind::Text;
    m_live = true;
    m_getText = std::move(get);
    m_setText = std::move(set);
}

int Amount::GetInt() const {
    return Truncate(Get());
}

}  // namespace kep::form

// Undoes something on every way out of a scope.
#pragma once

#include <utility>

namespace kep {

/// `const ScopeExit resume{[&] { ResumeMoveThread(); }};`
template <class Undo>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Undo undo) : m_undo{std::move(undo)} {}
    ~ScopeExit() { m_undo(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Undo m_undo;
};

/// Gives a variable another value for a scope: `const ScopedValue quiet{m_showMessages, false};`
template <class T>
class [[nodiscard]] ScopedValue {
public:
    template <class Value>
    ScopedValue(T& variable, Value&& value)
        : m_variable{variable}, m_saved{std::exchange(variable, std::forward<Value>(value))} {}
    ~ScopedValue() { m_variable = std::move(m_saved); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& m_variable;
    T m_saved;
};

}  // namespace kep

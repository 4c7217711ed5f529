// What a control edits. Usually that is a member, named as it is: a string, a number of any
// width, a bool or an enum. The member must outlive the form's window.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>

#include "app/ui/callbacks.h"

namespace kep::form {

template <class T>
concept Scalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

class Binding {
public:
    enum class Kind { Text, Whole, Real };

    Binding() = default;
    Binding(std::string& member);
    template <Scalar T>
    Binding(T& member)
        : Binding{std::is_floating_point_v<T> ? Kind::Real : Kind::Whole, &member, Load<T>,
                  Store<T>} {}

    explicit operator bool() const { return m_get || m_getText; }
    Kind GetKind() const { return m_kind; }
    bool IsText() const { return m_kind == Kind::Text; }

    /// A text reads as the number at its start.
    double Get() const;
    int GetInt() const;
    void Set(double value) const;
    std::string GetText() const { return m_getText(); }
    void SetText(const std::string& text) const { m_setText(text); }

    /// An action that puts the present value back; none for a live value.
    Action Undoer() const;

private:
    friend class Bit;
    friend class LiveInt;
    friend class LiveReal;
    friend class LiveText;

    Binding(Kind kind, void* member, double (*load)(const void*), void (*store)(void*, double));

    template <class T>
    static double Load(const void* member) {
        return static_cast<double>(*static_cast<const T*>(member));
    }

    /// A number that the member cannot hold becomes the nearest that it can.
    template <class T>
    static void Store(void* member, double value) {
        using Number = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                   std::type_identity<T>>::type;
        constexpr Number kLeast = std::numeric_limits<Number>::lowest();
        constexpr Number kMost = std::numeric_limits<Number>::max();
        *static_cast<T*>(member) =
            static_cast<T>(value <= static_cast<double>(kLeast)  ? kLeast
                           : value >= static_cast<double>(kMost) ? kMost
                                                                 : static_cast<Number>(value));
    }

    Kind m_kind = Kind::Whole;
    bool m_live = false;
    std::function<double()> m_get;
    std::function<void(double)> m_set;
    std::function<std::string()> m_getText;
    std::function<void(const std::string&)> m_setText;
};

/// The bits `mask` of a word, as yes or no: `Check(Id::Flip, Bit(m_remember, kFlip))`.
class Bit : public Binding {
public:
    Bit(const Binding& word, std::uint32_t mask);
};

/// Live values belong to a device or the engine. Each edit reaches them at once, and Cancel does
/// not take it back. LiveInt also serves checks, radios and lists.
class LiveInt : public Binding {
public:
    LiveInt(std::function<int()> get, std::function<void(int)> set);
};

class LiveReal : public Binding {
public:
    LiveReal(std::function<double()> get, std::function<void(double)> set);
};

class LiveText : public Binding {
public:
    LiveText(std::function<std::string()> get, std::function<void(const std::string&)> set);
};

/// A number that shapes a control, such as a limit or a count of digits: a constant, an
/// enumerator, or a function when it changes while the form is open.
class Amount {
public:
    template <Scalar T>
    Amount(T constant) : m_constant{static_cast<double>(constant)} {}
    template <class Source>
    requires std::is_invocable_r_v<double, const Source&> Amount(Source source)
        : m_source{std::move(source)} {}

    double Get() const { return m_source ? m_source() : m_constant; }
    int GetInt() const;

private:
    double m_constant = 0;
    std::function<double()> m_source;
};

}  // namespace kep::form

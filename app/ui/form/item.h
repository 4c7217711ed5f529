// What every control and container of a form has in common.
#pragma once

#include <memory>
#include <string>

#include "app/ui/callbacks.h"
#include "app/ui/form/binding.h"
#include "app/ui/language/phrase.h"

namespace kep::form {

class Node;

/// When a control is enabled or shown: a rule, the address of a member, or a constant.
class Condition {
public:
    template <class Source>
    requires std::is_invocable_r_v<bool, const Source&> Condition(Source rule)
        : m_rule{std::move(rule)} {}
    /// Holds while the member is not zero.
    template <Scalar T>
    Condition(const T* member) : m_rule{[member] { return *member != T{}; }} {}
    Condition(const bool& constant);
    /// A variable would be read only once. Pass its address, or make it const.
    template <Scalar T>
    Condition(T& variable) = delete;

    bool Holds() const { return m_rule(); }

private:
    Rule m_rule;
};

/// A control's own modifiers come first and these last: `Field(...).Unit("ms").EnabledIf(&m_on)`.
/// On a container they hold for everything inside.
class Item {
public:
    /// Asked again after every edit. Several conditions must all hold.
    Item& EnabledIf(Condition condition);
    Item& ShownIf(Condition condition);

    /// Runs when the operator has changed the value, which the member already holds.
    Item& OnChange(Action action);

    /// A control is named after its caption. This is for one whose caption is computed.
    Item& Named(const Phrase& name);
    /// Keeps the caption as the name but shows no label, as in a cell under a column heading.
    Item& Unlabelled();
    /// Room for so many digits.
    Item& Width(int digits);
    /// Covers several columns of a Grid.
    Item& Span(int columns);
    /// Works while the program waits for the machine, as Pause and Stop must.
    Item& WhileWaiting();

    const std::shared_ptr<Node>& GetNode() const { return m_node; }

protected:
    explicit Item(std::shared_ptr<Node> node);

    template <class Kind>
    Kind& As() const {
        return static_cast<Kind&>(*m_node);
    }

private:
    std::shared_ptr<Node> m_node;
};

}  // namespace kep::form

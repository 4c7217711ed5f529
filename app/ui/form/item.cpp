#include "app/ui/form/item.h"

#include <utility>

#include "app/ui/form/nodes/node.h"

namespace kep::form {

Condition::Condition(const bool& constant) : m_rule{[constant] { return constant; }} {}

Item::Item(std::shared_ptr<Node> node) : m_node{std::move(node)} {}

Item& Item::EnabledIf(Condition condition) {
    m_node->enabledIf.push_back(std::move(condition));
    return *this;
}

Item& Item::ShownIf(Condition condition) {
    m_node->shownIf.push_back(std::move(condition));
    return *this;
}

Item& Item::OnChange(Action action) {
    m_node->onChange.push_back(std::move(action));
    return *this;
}

Item& Item::Named(const Phrase& name) {
    m_node->name = name.Name();
    return *this;
}

Item& Item::Unlabelled() {
    m_node->labelPlace = Node::LabelPlace::None;
    return *this;
}

Item& Item::Width(int digits) {
    m_node->width = digits;
    return *this;
}

Item& Item::Span(int columns) {
    m_node->span = columns;
    return *this;
}

Item& Item::WhileWaiting() {
    m_node->whileWaiting = true;
    return *this;
}

}  // namespace kep::form

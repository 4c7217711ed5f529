// Indexes reach the engine as signed numbers from steps, files and peers; these look them up
// safely.
#pragma once

#include <iterator>
#include <type_traits>
#include <utility>

namespace kep {

template <class Container>
int CountOf(const Container& container) {
    return static_cast<int>(std::size(container));
}

/// The element at `index`, or null when there is none.
template <class Container>
auto* ElementAt(Container& container, int index) {
    const bool inside = index >= 0 && index < CountOf(container);
    return inside ? &container[static_cast<std::size_t>(index)] : nullptr;
}

/// A copy of the element at `index`, or `fallback` when there is none.
template <class Container, class Value = typename Container::value_type>
Value ValueAt(const Container& container, int index, std::type_identity_t<Value> fallback = {}) {
    const auto* element = ElementAt(container, index);
    return element ? *element : std::move(fallback);
}

}  // namespace kep

// The least, the greatest and the mean of a series of values.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>

namespace kep {

/// An empty series has none of the three.
class Spread {
public:
    void Add(double value) {
        m_least = std::min(m_least.value_or(value), value);
        m_greatest = std::max(m_greatest.value_or(value), value);
        m_sum += value;
        ++m_count;
    }

    std::optional<double> Least() const { return m_least; }
    std::optional<double> Greatest() const { return m_greatest; }
    /// The greatest less the least: the width of a zone. 0 for an empty series.
    double Range() const { return m_count > 0 ? *m_greatest - *m_least : 0; }
    std::optional<double> Mean() const {
        return m_count > 0 ? std::optional{m_sum / static_cast<double>(m_count)} : std::nullopt;
    }

private:
    std::optional<double> m_least;
    std::optional<double> m_greatest;
    double m_sum = 0;
    std::size_t m_count = 0;
};

}  // namespace kep

// A stored number as a dialog shows it in text. Reading it back keeps the stored value exact
// unless the operator changed the text, so that a bare OK never rounds a step's settings.
#pragma once

#include <string>

namespace kep {

class ShownNumber {
public:
    /// `value` times `factor`, with `digits` decimals.
    ShownNumber(double value, double factor, int digits);

    const std::string& Text() const { return m_text; }
    /// The stored value for `typed`: the typed number divided by the factor, or the old value.
    /// Text that is no number reads as 0.
    double ReadBack(const std::string& typed) const;

private:
    double m_value;
    double m_factor;
    std::string m_text;
};

}  // namespace kep

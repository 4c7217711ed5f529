/*
 * Formats a stored value once, then compares the typed text with that text to choose between the
 * stored value and a conversion.
 */
#include "app/stepdialogs/shown_number.h"

#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {

ShownNumber::ShownNumber(double value, double factor, int digits)
    : m_value{value}, m_factor{factor}, m_text{Printf("%.*f", digits, value * factor)} {}

double ShownNumber::ReadBack(const std::string& typed) const {
    return typed == m_text ? m_value : ToDouble(typed) / m_factor;
}

}  // namespace kep

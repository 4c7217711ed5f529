// The pass and fail of a Check Count step: one comparison of the number of objects, or up to six
// size ranges, each with the objects it allows.
#pragma once

#include <array>
#include <string>

#include "app/ui/form/form_sheet.h"

namespace kep {

class CBlobPFPage : public FormPage {
public:
    static constexpr int kRows = 6;

    CBlobPFPage();

    /// Index into "1" to "6"; 0 is the single comparison instead of ranges.
    int m_number = 0;
    std::string m_reference;
    /// "<", "<=", "==", ">=", ">".
    int m_comparison = 0;
    std::string m_count;
    std::array<std::string, kRows> m_range, m_allow, m_found;
    std::array<bool, kRows> m_review{};
    /// Size or area.
    int m_type = 0;
    /// All objects, or those of the failed ranges only.
    int m_keep = 0;
};

}  // namespace kep

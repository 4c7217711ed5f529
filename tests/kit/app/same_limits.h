// What a set-up that was only looked at must leave of a measurement: its limits, to the bit.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/records/item.h"

namespace kep {

/// The basic angle and every result's nominal, limits and digits.
inline void ExpectSameLimits(const CItem& before, const CItem& after) {
    EXPECT_EQ(after.m_dScale[0], before.m_dScale[0]);
    ASSERT_EQ(after.m_arrResult.size(), before.m_arrResult.size());
    for (std::size_t index = 0; index < before.m_arrResult.size(); ++index) {
        const CResult& was = before.m_arrResult[index];
        const CResult& is = after.m_arrResult[index];
        SCOPED_TRACE(was.m_strTitle);
        EXPECT_EQ(is.m_dNominal, was.m_dNominal);
        EXPECT_EQ(is.m_dPlus, was.m_dPlus);
        EXPECT_EQ(is.m_dMinus, was.m_dMinus);
        EXPECT_EQ(is.GetDigit(), was.GetDigit());
    }
}

}  // namespace kep

// The fields of a step that is computed by the user extension library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/features/outline/feature_step.h"
#include "userext/user_records.h"

namespace kep {

class UserStep : public FeatureStep {
public:
    using FeatureStep::FeatureStep;

    /// Its number in the library, from 0.
    int Function() const { return Item().m_wSubKind; }
    void SetFunction(int number) { Edit().m_wSubKind = static_cast<std::uint16_t>(number); }

    /// The extension's fourth parameter word, which also gives the unit of a step's value.
    std::uint16_t UnitWord() const { return Item().m_wLight[kUnitWord]; }
    void SetUnitWord(std::uint16_t word) { Edit().m_wLight[kUnitWord] = word; }

    /// Kept for the library, which alone knows what they mean.
    CPara Parameters() const {
        return {.text1 = Item().m_strTitle,
                .text2 = Item().m_strText,
                .word = Item().m_wLight,
                .value = Item().m_dScale};
    }
    void SetParameters(const CPara& parameters) {
        Edit().m_strTitle = parameters.text1;
        Edit().m_strText = parameters.text2;
        Edit().m_wLight = parameters.word;
        Edit().m_dScale = parameters.value;
    }

private:
    static constexpr std::size_t kUnitWord = 2;
};

}  // namespace kep

// The columns of a measurement's line or cells, as the result was judged at the digits shown.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "devbase/util/numeric.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/pass_fail.h"
#include "engine/core/records/format.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/result_layout.h"

namespace kep {

/// Whether the result is an angle shown in degrees, minutes and seconds.
inline bool InSeconds(const CEngine& engine, const CResult& result) {
    return result.m_wUnit == ResultUnit::Angle &&
           engine.GetControl().angleUnit == AngleUnit::DegreesMinutesSeconds;
}

/// The result with its deviation and its excess over the limits worked out from the figures shown:
/// what every output of a result writes. A zone keeps the judgement it was measured with, as a
/// position's zone may be widened by its size. Anything else is judged against plus and minus;
/// degrees, minutes and seconds to the second: rounded to the decimals of a degree first,
/// 30°15'30" would be written as 30°15'29".
inline CResult JudgedAsShown(const CEngine& engine, const CResult& result) {
    constexpr double kSecondsPerDegree = 3600;
    const Resolution shown = engine.GetResolution(result);
    CResult judged = result;
    if (result.m_wType == ResultType::Zone)
        return judged;
    JudgePlusMinus(
        judged, InSeconds(engine, result) ? Resolution{shown.factor * kSecondsPerDegree, 0} : shown,
        SignRuleOf(result));
    return judged;
}

/// The columns that hold a tolerance or what was judged by it.
inline bool Judges(OutputColumn column) {
    switch (column) {
    case OutputColumn::Nominal:
    case OutputColumn::Plus:
    case OutputColumn::Minus:
    case OutputColumn::Deviation:
    case OutputColumn::OutOfTolerance:
    case OutputColumn::PassFail: return true;
    default: return false;
    }
}

/// The columns of a measurement's line.
class MeasurementColumns {
public:
    MeasurementColumns(const CEngine& engine, const CFormat& format, const CResult& result)
        : m_engine(engine),
          m_format(format),
          m_result(result),
          m_shown(engine.GetResolution(result)),
          m_inSeconds(InSeconds(engine, result)),
          m_sign(SignRuleOf(result)),
          m_judged(JudgedAsShown(engine, result)) {}

    /// The name and the actual, under a feature's name and its first size.
    std::vector<std::string> Leading() const {
        std::vector<std::string> columns(FeatureTitles(m_engine).size(), Padded(m_format, {}));
        columns.front() = Padded(m_format, m_result.m_strName);
        columns[columns.size() - 2] = Number(m_result.m_dActual);
        return columns;
    }

    std::string Text(OutputColumn column) const {
        // A result that no tolerance judges has no nominal, deviation or verdict to write.
        if (m_result.m_wType == ResultType::None && Judges(column))
            return Padded(m_format, {});
        switch (column) {
        case OutputColumn::Name: return Padded(m_format, m_result.m_strName);
        case OutputColumn::Type: return Padded(m_format, m_result.m_strTitle);
        case OutputColumn::Unit: return Padded(m_format, UnitText());
        case OutputColumn::Actual:
            return Rounded(m_sign == SignRule::Always ? m_result.m_dActual
                                                      : std::abs(m_result.m_dActual));
        case OutputColumn::Nominal: return Rounded(m_result.m_dNominal);
        case OutputColumn::Plus: return Rounded(m_result.m_dPlus);
        case OutputColumn::Minus: return Rounded(m_result.m_dMinus);
        case OutputColumn::Deviation: return Rounded(m_judged.m_dDeviation);
        case OutputColumn::OutOfTolerance: return Rounded(m_judged.m_dOutTol);
        case OutputColumn::PassFail:
            return Padded(m_format,
                          GetTextEntry(m_result.Passed() ? EngineText::Pass : EngineText::Fail));
        }
        return {};
    }

private:
    bool IsAngle() const { return m_result.m_wUnit == ResultUnit::Angle; }

    /// A result of no known unit type is counted in the length unit.
    std::string UnitText() const {
        return m_result.m_wUnit <= ResultUnit::Volume ? m_engine.GetUnitText(m_result)
                                                      : m_engine.GetControl().unitText;
    }

    std::string Column(double shown) const {
        return m_engine.GetStepString(shown, m_shown.digits, ColumnWidth(m_format), IsAngle());
    }
    std::string Number(double value) const { return Column(value * m_shown.factor); }
    std::string Rounded(double value) const {
        if (m_inSeconds)
            return Column(std::round(value * m_shown.factor * kSecondsPerDegree) /
                          kSecondsPerDegree);
        return Column(round(value * m_shown.factor, m_shown.digits));
    }

    static constexpr double kSecondsPerDegree = 3600;

    const CEngine& m_engine;
    const CFormat& m_format;
    const CResult& m_result;
    Resolution m_shown;
    bool m_inSeconds;  ///< an angle shown in degrees, minutes and seconds
    SignRule m_sign;
    CResult m_judged;  ///< Against plus and minus at the shown digits, whatever its type.
};

}  // namespace kep

/*
 * Turns a result's internal figures, in inches and radians, into the units, digits and labelled
 * text that the current settings ask for, and judges whether it passes. GetUnit and GetResultDigit
 * read the engine's control settings and the other queries build on them, so a changed setting
 * shows at the next call. GetResultString gathers the factor, the digits and the angle style for a
 * short-lived ResultWriter, which lays out the line from those alone. CalTolerance may change the
 * actual as well as the verdict, so it has to run before the lines that show them.
 */
#include "engine/output/result_value_facet.h"

#include "devbase/util/constants.h"
#include "devbase/util/numeric.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "platform/text/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kep {
namespace {

/// Further than this from its nominal, an angle has wrapped round.
constexpr double kWrappedAngle = 3 * kHalfPi;

/// A result with fewer digits of its own is judged at the display digits.
constexpr int kFewestJudgedDigits = 2;

// Two is added to the length of the name, so names of up to 13 characters share this width. A name
// of 20 characters moves the values to column 22.
constexpr std::size_t kLeastLabelWidth = 15;
/// A second label and its value stand this far beyond the first value.
constexpr std::size_t kSecondLabelOffset = 10;
constexpr std::size_t kSecondValueOffset = 18;

// Length is stored in inches, so its factor applies once for each dimension: at 25.4 per inch, one
// square inch becomes 645.16. The angle case relies on the order of AngleUnit, where whatever
// comes before Radians is shown in degrees.
double FactorOf(ResultUnit dimension, double perInch, AngleUnit angleUnit) {
    switch (dimension) {
    case ResultUnit::Length: return perInch;
    case ResultUnit::Angle: return angleUnit < AngleUnit::Radians ? kDegreesPerRadian : 1;
    case ResultUnit::Area: return perInch * perInch;
    case ResultUnit::Volume: return perInch * perInch * perInch;
    }
    return 1;
}

std::string Label(EngineText text) {
    return GetTextEntry(text) + ":";
}

// Lays out a line as a label padded to m_width, followed by its value. The lines with two parts
// mostly take their first part from Write itself, so it reads the same alone and combined.
class ResultWriter {
public:
    ResultWriter(const CResult& result, Resolution shown, bool degMinSec)
        : m_result(result),
          m_shown(shown),
          m_degMinSec(degMinSec),
          m_width(std::max(Length(result.m_strName) + 2, kLeastLabelWidth)) {}

    std::string Write(ResultLine line) const {
        switch (line) {
        case ResultLine::Actual:
            return Pair(m_result.m_strTitle + ":",
                        Value(m_shown.Rounded(m_result.m_dActual), m_result.m_dActual));
        case ResultLine::Nominal:
            return Pair(Label(EngineText::Nominal),
                        Value(m_shown.Rounded(m_result.m_dNominal), m_result.m_dNominal));
        // At the least width of 15, the plus value starts after 15 columns, the minus label after
        // 25 and the minus value after 33.
        case ResultLine::Tolerances:
            return Then(Write(ResultLine::Plus), Label(EngineText::MinusTolerance),
                        Tolerance(m_result.m_dMinus));
        case ResultLine::DeviationAndVerdict:
            return Then(Write(ResultLine::Deviation), GetTextEntry(EngineText::PassFail),
                        Verdict());
        // A zone result carries its zone in the plus tolerance and its bonus in the minus
        // tolerance, while Total is read from the nominal.
        case ResultLine::Zone: return Pair(Label(EngineText::Zone), Fixed(m_result.m_dPlus));
        case ResultLine::Total:
            return Pair(Label(EngineText::Total), Fixed(m_shown.Rounded(m_result.m_dNominal)));
        case ResultLine::ZoneAndBonus:
            return PadRight(Write(ResultLine::Zone), m_width + kSecondLabelOffset) +
                   Label(EngineText::Bonus) + Fixed(m_result.m_dMinus);
        case ResultLine::Plus:
            return Pair(Label(EngineText::PlusTolerance), Tolerance(m_result.m_dPlus));
        case ResultLine::Minus:
            return Pair(Label(EngineText::MinusTolerance), Tolerance(m_result.m_dMinus));
        // For a length at a factor of 1 and two digits, an actual of 1.016 and a nominal of 1.004
        // show as 1.02 and 1.00. The deviation then reads 0.02, where the raw difference of 0.012
        // would read 0.01.
        case ResultLine::Deviation:
            // A zone's deviation is the distance that it judged, as the result list shows it;
            // anything else departs from its nominal by the figures shown.
            return Pair(
                Label(EngineText::Deviation),
                m_result.m_wType == ResultType::Zone
                    ? Fixed(m_shown.Rounded(m_result.m_dDeviation))
                    : Value(m_shown.Rounded(JudgedActual()) - m_shown.Rounded(m_result.m_dNominal),
                            m_result.m_dDeviation));
        case ResultLine::Verdict: return Pair(GetTextEntry(EngineText::PassFail), Verdict());
        case ResultLine::Bonus: return Pair(Label(EngineText::Bonus), Tolerance(m_result.m_dMinus));
        }
        return {};
    }

private:
    std::string Pair(std::string_view label, const std::string& value) const {
        return PadRight(label, m_width) + value;
    }

    std::string Then(std::string_view first, const std::string& label,
                     const std::string& value) const {
        const std::string labelled = PadRight(first, m_width + kSecondLabelOffset) + label;
        return PadRight(labelled, m_width + kSecondValueOffset) + value;
    }

    // Negative digits become 0, because fmt throws on a negative precision.
    std::string Fixed(double value) const {
        return fmt::format("{:.{}f}", value * m_shown.factor, std::max(m_shown.digits, 0));
    }

    // Both arguments are in internal units and the factor is applied here, once. Degrees, minutes
    // and seconds take the unrounded value, since a number of decimals means nothing to that text.
    std::string Value(double asDecimal, double asAngle) const {
        return m_degMinSec ? CompactAngleText(asAngle * m_shown.factor) : Fixed(asDecimal);
    }

    std::string Tolerance(double value) const { return Value(value, value); }

    /// The actual as the verdict beside it took it: a distance of -5 meets a nominal of 5.
    double JudgedActual() const {
        return SignRuleOf(m_result) == SignRule::Always ? m_result.m_dActual
                                                        : std::abs(m_result.m_dActual);
    }

    std::string Verdict() const {
        return GetTextEntry(m_result.Passed() ? EngineText::Pass : EngineText::Fail);
    }

    // Held by reference, so the result has to outlive the writer.
    const CResult& m_result;
    Resolution m_shown;
    bool m_degMinSec;
    std::size_t m_width;
};

}  // namespace

std::string CompactAngleText(double degrees) {
    const DegMinSec angle = degree_to_second(degrees);
    return fmt::format("{}°{}'{}\"", angle.DegreesText(), angle.minutes, angle.seconds);
}

// A given unit replaces the length factor only; angles still follow the angle setting, and a count
// stays as it is in any unit.
double ResultValueFacet::GetUnit(const CResult& result, std::optional<LengthUnit> unit) const {
    if (result.m_wType == ResultType::Count)
        return 1;
    const CONTROL_STRUCT& control = Engine().GetControl();
    return FactorOf(result.m_wUnit, unit ? UnitsPerInch(*unit) : control.unitFactor,
                    control.angleUnit);
}

std::string ResultValueFacet::GetUnitText(const CResult& result,
                                          std::optional<LengthUnit> unit) const {
    const std::string length = unit ? std::string{UnitText(*unit)} : Engine().GetControl().unitText;
    switch (result.m_wUnit) {
    case ResultUnit::Length: return length;
    case ResultUnit::Angle: return unit ? "\"" : GetTextEntry(EngineText::Degree);
    case ResultUnit::Area: return length + "2";
    case ResultUnit::Volume: return length + "3";
    }
    return {};
}

int ResultValueFacet::GetResultDigit(const CResult& result) const {
    const CONTROL_STRUCT& control = Engine().GetControl();
    return control.perResultDigits ? result.GetDigit() : control.displayDigits;
}

Resolution ResultValueFacet::GetResolution(const CResult& result) const {
    return {GetUnit(result), GetResultDigit(result)};
}

bool ResultValueFacet::CalTolerance(CResult& result, SignRule sign) const {
    const double offNominal = result.m_dActual - result.m_dNominal;
    // With a nominal of 0 and an actual of 359 degrees, the difference exceeds 270 and -1 is
    // stored as the actual. With a nominal of 359 and an actual of 1, the difference is -358 and
    // the actual becomes 361. One turn at most is taken off or added.
    if (result.m_wUnit == ResultUnit::Angle && std::abs(offNominal) > kWrappedAngle) {
        result.m_dActual -= std::copysign(kTwoPi, offNominal);
        sign = SignRule::Always;  // 359 degrees has become -1, which is not 1.
    }
    const int digits = GetResultDigit(result);
    JudgePlusMinus(result,
                   {GetUnit(result),
                    digits < kFewestJudgedDigits ? Engine().GetControl().displayDigits : digits},
                   sign);
    return result.Passed();
}

std::string ResultValueFacet::GetResultString(ResultLine line, const CResult& result,
                                              std::optional<LengthUnit> unit) const {
    const CONTROL_STRUCT& control = Engine().GetControl();
    const Resolution shown{GetUnit(result, control.overUnit ? std::nullopt : unit),
                           GetResultDigit(result)};
    // Value passes the angle times the factor on as degrees, so DegreesMinutesSeconds has to stay
    // before Radians in AngleUnit for FactorOf to give degrees.
    const bool degMinSec = result.m_wUnit == ResultUnit::Angle &&
                           control.angleUnit == AngleUnit::DegreesMinutesSeconds;
    return ResultWriter{result, shown, degMinSec}.Write(line);
}

}  // namespace kep

/*
 * Turns stored results into the texts of a tolerance page, and typed texts back into stored
 * numbers. Load converts a result with its RowUnits and must come before the other calls on a row,
 * since Refresh and Save reuse those units and texts. Refresh only judges a copy, so the result
 * changes first in Save or SaveLimits, and there only where a text differs from the one shown. The
 * cells read the row's members through captured pointers, so a new Refresh reaches them without a
 * new layout.
 */
#include "app/measpages/result_rows.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "devbase/util/numeric.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/pass_fail.h"
#include "engine/core/item_bits.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"

namespace kep {

using namespace form;

namespace {
// The ceiling of DigitsToShow, which also sets the width of the limit fields: "-9.1234567890"
// fills the 13 characters.
constexpr int kMostDigits = 10;
/// Wide enough for a limit below 10 shown to all the decimals a kept value may need.
constexpr int kLimitDigits = kMostDigits + 3;  // sign, units and point
}  // namespace

// The buffer holds 63 characters and the terminator; snprintf cuts a longer number instead of
// writing past it.
std::string FixedText(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// Minutes and seconds are not padded with zeros: 45 degrees, 5 minutes and 3 seconds read 45°5'
// 3".
std::string DegreesMinutesSeconds(double degrees) {
    const DegMinSec angle = degree_to_second(degrees);
    return fmt::format("{}°{}' {}\"", angle.DegreesText(), angle.minutes, angle.seconds);
}

// The two lists run in parallel: the choice at index i of names is the program line lines[i].
// Empty lines and other kinds of step are skipped, so an index into names is not itself a line
// number.
RoundSteps FindRoundSteps(const CEngine& engine) {
    RoundSteps steps;
    for (int line = 0; line < engine.GetTotal(); ++line) {
        const CItem* item = engine.GetItem(line);
        if (item && item->Has(KindBit::Circle)) {
            steps.names.push_back(item->m_strName);
            steps.lines.push_back(line);
        }
    }
    return steps;
}

// Asks through a blank result of unit Length, so that plain lengths get the same factor as the
// results in the rows.
double LengthFactor(const CEngine& engine) {
    CResult length;
    length.m_wUnit = ResultUnit::Length;
    return engine.GetUnit(length);
}

// Tries one decimal more at a time until rounding no longer changes the value. With 0.125 and 2
// digits, two decimals give 0.13, which is off by 0.005, and three give 0.125, so the answer is 3.
int DigitsToShow(double value, int digits) {
    for (int shown = std::max(digits, 0); shown < kMostDigits; ++shown) {
        const double step = std::pow(10.0, shown);
        // The margin absorbs the last-bit error of a unit conversion, so that 0.1 * 25.4 counts as
        // 2.54 and does not run on to ten decimals. It grows with values above 1.
        if (std::abs(std::round(value * step) / step - value) <=
            1e-12 * std::max(1.0, std::abs(value)))
            return shown;
    }
    return kMostDigits;
}

void TypedNumber::Show(double value, int digits, int most) {
    const int needed = DigitsToShow(value, digits);
    // A limit from `most` never goes below `digits`. With 0.123456, 3 digits and a most of 4, six
    // decimals are needed and four are shown: 0.1235. As text and shown are set alike, the cut is
    // no edit and the exact value stays in the result.
    text = shown = FixedText(value, most < 0 ? needed : std::min(needed, std::max(most, digits)));
    m_value = value;
    m_digits = digits;
    m_kept = false;
}

void TypedNumber::Keep() {
    shown = text;
    m_kept = true;
}

// An untouched 0.1234 loaded with 2 digits is displayed in full but counts here as "0.12". A
// number never shown, as in a one-sided row, gives its empty text.
std::string TypedNumber::DigitText() const {
    return Edited() || m_kept || shown.empty() ? text : FixedText(m_value, m_digits);
}

int TypedDigits(const TypedNumber& nominal, const TypedNumber& plus, const TypedNumber& minus) {
    return get_dynamic_digit(nominal.DigitText(), plus.DigitText(), minus.DigitText());
}

double TypedNumber::Number() const {
    return std::atof(text.c_str());
}

// For all but typed degrees `stored` stays zero, and Store divides by the display factor. Typed
// degrees take the factor below: 90 is stored as 1.5707963.
RowUnits ToleranceRow::UnitsOf(const CEngine& engine, const CResult& result) {
    RowUnits units{.shown = engine.GetUnit(result)};
    // Typed degrees are stored with pi taken as 3.1415926; radians are stored as typed.
    if (result.m_wUnit == ResultUnit::Angle && units.shown != 1.0)
        units.stored = 3.1415926 / 180.0;
    return units;
}

RowUnits ToleranceRow::ListedUnitsOf(const CEngine& engine, const CResult& result) {
    const CONTROL_STRUCT& control = engine.GetControl();
    RowUnits units = UnitsOf(engine, result);
    // The -1 also makes Refresh take the path of ShowJudged.
    units.listed = control.perResultDigits ? -1 : control.displayDigits;
    return units;
}

int ToleranceRow::ListedDigits(const CEngine& engine, int digits) {
    const CONTROL_STRUCT& control = engine.GetControl();
    return control.perResultDigits ? digits : control.displayDigits;
}

void ToleranceRow::Load(const CResult& result, RowUnits units, int digits, bool allLimits,
                        int most) {
    m_units = units;
    if (digits < 0)
        digits = result.GetDigit();
    caption = result.m_strTitle;
    output = result.GetOutput(OutputFlag::Shown);
    twoSided = allLimits || result.m_wType == ResultType::PlusMinus;
    actual = FixedText(result.m_dActual * units.shown, digits);
    plus.Show(result.m_dPlus * units.shown, digits, most);
    if (twoSided) {
        nominal.Show(result.m_dNominal * units.shown, digits, most);
        minus.Show(result.m_dMinus * units.shown, digits, most);
    } else {
        // Clears what an earlier Load left, so that the hidden fields cannot count as edited or
        // add digits.
        nominal = minus = {};
    }
}

// The output tick is written even when no limit was edited. The texts stay marked as edited
// afterwards, so a second Save writes the same limits again.
void ToleranceRow::Save(CResult& result) const {
    result.SetOutput(OutputFlag::Shown, output);
    if (!Edited())
        return;
    SaveLimits(result);
    result.SetDigit(TypedDigits(nominal, plus, minus));
}

void ToleranceRow::SaveLimits(CResult& result) const {
    if (nominal.Edited())
        result.m_dNominal = m_units.Store(nominal.Number());
    if (plus.Edited())
        result.m_dPlus = m_units.Store(plus.Number());
    if (minus.Edited())
        result.m_dMinus = m_units.Store(minus.Number());
}

void ToleranceRow::Refresh(const CResult& result, bool toleranced) {
    const int typed = TypedDigits(nominal, plus, minus);
    if (m_units.listed < 0) {
        ShowJudged(result, toleranced, typed);
        return;
    }
    // As the list will judge it once the typed limits are kept, at the decimals it shows.
    const int digits = m_units.listed;
    const SignRule sign = SignRuleOf(result);
    // The typed limits go into this copy alone, which lets the page judge them at each edit while
    // the step keeps its own until they are saved.
    CResult judged = result;
    if (judged.m_wType == ResultType::PlusMinus) {
        SaveLimits(judged);
        JudgePlusMinus(judged, {m_units.shown, digits}, sign);
    }
    // The sign of the actual is dropped unless the rule is Always: -0.5 is then listed as 0.5.
    const double measured =
        sign == SignRule::Always ? result.m_dActual : std::abs(result.m_dActual);
    // Converts to display units before rounding, because the decimals are those of the displayed
    // figure.
    const auto listed = [&](double value) {
        return FixedText(round(value * m_units.shown, digits), digits);
    };
    actual = listed(measured);
    passed = judged.Passed();
    // The texts are emptied, not left alone, or the figures of a tolerance mode just switched off
    // would stay on the page.
    if (!toleranced) {
        deviation = out = verdict = {};
        return;
    }
    deviation = listed(judged.m_dDeviation);
    out = listed(judged.m_dOutTol);
    verdict = Tr(passed ? EngineText::Pass : EngineText::Fail);
}

// `result` still holds the stored limits here, so a limit being typed changes only the decimals
// shown until it is saved.
void ToleranceRow::ShowJudged(const CResult& result, bool toleranced, int digits) {
    actual = FixedText(result.m_dActual * m_units.shown, digits);
    // A program file keeps no deviation, so a step read from one is judged here against its kept
    // limits, at its own decimals, as its calculation judges it.
    CResult judged = result;
    Judge(ResultType{judged.m_wType}, judged, {m_units.shown, result.GetDigit()},
          SignRuleOf(result));
    passed = judged.Passed();
    if (!toleranced) {
        deviation = out = verdict = {};
        return;
    }
    deviation = FixedText(judged.m_dDeviation * m_units.shown, digits);
    out = FixedText(judged.m_dOutTol * m_units.shown, digits);
    verdict = Tr(passed ? EngineText::Pass : EngineText::Fail);
}

// The cells hold `this` and the addresses of members, so the row must stay where it is for as long
// as the form uses them.
Item ToleranceRow::Cells(const Condition& editable) {
    const bool* twoSidedRow = &twoSided;
    return Row{
        Check(caption, output),
        Readout(Id::Actual, [this] { return actual; }).Unlabelled().Width(14),
        Field(Id::Nominal, nominal.text)
            .Accepts(Mask::Decimal)
            .Unlabelled()
            .Width(14)
            .EnabledIf(editable)
            .ShownIf(twoSidedRow),
        Field(Id::PlusTolerance, plus.text)
            .Accepts(Mask::Decimal)
            .Unlabelled()
            .Width(kLimitDigits)
            .EnabledIf(editable),
        Field(Id::MinusTolerance, minus.text)
            .Accepts(Mask::Decimal)
            .Unlabelled()
            .Width(kLimitDigits)
            .EnabledIf(editable)
            .ShownIf(twoSidedRow),
        Readout(Id::Deviation, [this] { return deviation; }).Unlabelled().Width(10),
        Readout(EngineText::Out, [this] { return out; }).Unlabelled().Width(10),
        Label([this] { return verdict; }).Toned([this] {
            return passed ? Tone::Pass : Tone::Fail;
        }),
    };
}

Item ToleranceRow::JudgedCells() {
    return Each{{
        Readout(Id::Deviation, [this] { return deviation; }).Unlabelled().Width(kFigureDigits),
        Readout(EngineText::Out, [this] { return out; }).Unlabelled().Width(kFigureDigits),
    }};
}

// The order must match that of Cells, column by column; the stretch stands above the caption's
// check box.
Item ToleranceHeadings() {
    return Row{Stretch{},
               Label(Id::Actual),
               Label(Id::Nominal),
               Label(Id::PlusTolerance),
               Label(Id::MinusTolerance),
               Label(Id::Deviation),
               Label(EngineText::Out),
               Label(Id::PassFail)};
}

}  // namespace kep

// One result of a measurement as a row of a tolerance page: whether it is output, its nominal and
// tolerances as the operator types them, and what was measured against them.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_host.h"
#include "engine/core/records/result.h"

namespace kep {

class CEngine;

/// Room, in digits, for a figure that a tolerance page shows or takes: nine digits, with the sign
/// and the point.
inline constexpr int kFigureDigits = 11;

/// The decimals that show `value` exactly, up to ten, but at least `digits`: a stored number
/// shown for editing is shown as it is kept.
int DigitsToShow(double value, int digits);

/// A number as the operator sees it. It stays text, since the decimals typed set the result's
/// digits, and it is stored only when the text differs from what was shown.
struct TypedNumber {
    std::string text;
    std::string shown;

    /// With the decimals that the value needs, at least `digits` and at most `most` (or ten).
    void Show(double value, int digits, int most = -1);
    bool Edited() const { return text != shown; }
    double Number() const;
    /// What counts for the digits: the text typed, or, untouched, the value at the digits it was
    /// shown with, so that the decimals a stored value needs do not become the result's digits.
    std::string DigitText() const;
    /// The text stored: it is now what is shown, and counts for the digits as typed.
    void Keep();

private:
    double m_value = 0.0;
    int m_digits = 0;
    bool m_kept = false;
};

/// The digits of a row, from its three texts.
int TypedDigits(const TypedNumber& nominal, const TypedNumber& plus, const TypedNumber& minus);

/// How a page converts between what is stored and what it shows.
struct RowUnits {
    /// Displayed per stored unit.
    double shown = 1.0;
    /// Stored per typed unit. Zero stands for 1 / `shown`.
    double stored = 0.0;
    /// The decimals at which the result list shows the result, whatever is typed, for a page that
    /// shows its figures as the list does; -1 where the decimals typed set them.
    int listed = -1;

    double Store(double typed) const { return stored != 0.0 ? typed * stored : typed / shown; }
};

class ToleranceRow {
public:
    /// The display factor that the engine gives the result, in which angles follow the angle unit.
    static RowUnits UnitsOf(const CEngine& engine, const CResult& result);
    /// The same, with the figures shown at the decimals of the result list: the display digits,
    /// unless each result is shown at its own, which the decimals typed set.
    static RowUnits ListedUnitsOf(const CEngine& engine, const CResult& result);
    /// The decimals at which the result list shows a result of these digits: the display digits,
    /// unless each result is shown at its own.
    static int ListedDigits(const CEngine& engine, int digits);

    /// Shows the result with its own digits, or with those given. Only a two-sided tolerance shows
    /// a nominal and a minus tolerance, unless `allLimits` asks for them whatever the type. A kept
    /// limit shows the decimals it needs, up to `most` where that is not -1.
    void Load(const CResult& result, RowUnits units, int digits = -1, bool allLimits = false,
              int most = -1);
    /// Writes the limits that the operator edited, and then takes the digits from all three texts.
    /// Untouched limits keep their exact values and the result its digits.
    void Save(CResult& result) const;
    /// The edited limits alone, as an apply writes them.
    void SaveLimits(CResult& result) const;
    bool Edited() const { return nominal.Edited() || plus.Edited() || minus.Edited(); }

    /// The measured values again: where the units follow the list, judged against the limits now
    /// typed at the list's decimals; elsewhere as judged, at the decimals now typed. Without a
    /// tolerance mode there is nothing to judge, and only the actual is shown.
    void Refresh(const CResult& result, bool toleranced);

    /// The cells of the row, under column headings of the page's own.
    form::Item Cells(const form::Condition& editable);
    /// Its deviation and how far it is out of tolerance, unlabelled, as cells of a row.
    form::Item JudgedCells();

    std::string caption;
    bool output = false;
    bool twoSided = true;
    TypedNumber nominal, plus, minus;
    std::string actual, deviation, out, verdict;
    bool passed = false;

private:
    /// The result's own judgement, at the decimals given.
    void ShowJudged(const CResult& result, bool toleranced, int digits);

    RowUnits m_units;
};

/// The column headings of `ToleranceRow::Cells`.
form::Item ToleranceHeadings();

/// "%.*f".
std::string FixedText(double value, int digits);

/// An angle in degrees as whole degrees, minutes and seconds: 45°30' 15".
std::string DegreesMinutesSeconds(double degrees);

/// Display units per inch.
double LengthFactor(const CEngine& engine);

/// The program's round steps, whose centres a calibration can take, in program order.
struct RoundSteps {
    std::vector<std::string> names;
    std::vector<int> lines;
};
RoundSteps FindRoundSteps(const CEngine& engine);

}  // namespace kep

// A result as the operator sees it: in which unit, to how many digits, and whether it passes.
#pragma once

#include "engine/core/facet.h"
#include "engine/core/handlers/pass_fail.h"
#include "engine/core/units.h"

#include <optional>
#include <string>

namespace kep {

/// The labelled lines that describe a result.
enum class ResultLine {
    Actual = 1,
    Nominal = 2,
    Tolerances = 3,
    DeviationAndVerdict = 4,
    Zone = 5,
    Total = 6,  ///< A position's zone together with its bonus.
    ZoneAndBonus = 7,
    Plus = 10,
    Minus = 11,
    Deviation = 12,
    Verdict = 13,
    Bonus = 15,
};

/// 12°30'15" for 12.5042.
std::string CompactAngleText(double degrees);

class ResultValueFacet : public Facet<ResultValueFacet> {
public:
    /// Output units per internal unit, and their name. Without a unit, the current one.
    double GetUnit(const CResult& result, std::optional<LengthUnit> unit = {}) const;
    std::string GetUnitText(const CResult& result, std::optional<LengthUnit> unit = {}) const;
    /// The result's own digits where each result has its own, otherwise the display digits.
    int GetResultDigit(const CResult& result) const;
    /// Both, in the current unit.
    Resolution GetResolution(const CResult& result) const;

    /// Judges a result that is about to be listed, and returns whether it passed. An angle is first
    /// brought to the same turn as its nominal.
    virtual bool CalTolerance(CResult& result, SignRule sign = SignRule::FollowNominal) const;

    /// `unit` counts only while the current unit does not hold for every step.
    virtual std::string GetResultString(ResultLine line, const CResult& result,
                                        std::optional<LengthUnit> unit = {}) const;
};

}  // namespace kep

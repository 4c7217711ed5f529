/*
 * Turns a gauged stone into filed results, a verdict and one lit output. MeasureStone clears the
 * outputs, builds a result row for each dimension of the shape, lets the gauge fill the values,
 * then judges them. Round stones are graded by the band their rounded size falls in, their own or
 * a neighbour's; other shapes pass or fail on their checked rows. The slot number ties everything
 * together: the same index picks the measured value, the result and the check flag.
 */
#include "engine/geometry/stones/stone_grading.h"

#include <cmath>

#include "devbase/util/numeric.h"
#include "engine/core/control.h"
#include "engine/devices/digital_io.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {
namespace {

// Links a slot of the measured values to its title and to the nominal it is judged against. With
// `angle` set, the row takes the angle unit and the angle tolerances.
struct ResultRow {
    int slot;
    const char* title;
    StoneValue nominal;
    bool angle;
};

constexpr ResultRow kFancyRows[] = {{0, "A", StoneValue::A, false}, {1, "B", StoneValue::B, false}};

std::vector<ResultRow> RowsOf(StoneShape shape) {
    using enum StoneValue;
    // Shapes other than round start from A and B and append their own rows, so an unknown shape
    // still yields these two.
    std::vector<ResultRow> rows(std::begin(kFancyRows), std::end(kFancyRows));
    switch (shape) {
    // Both diameters share nominal B. Slot 2, the least-squares diameter, gets no row and serves
    // only for grading.
    case StoneShape::Round: return {{0, "Min", B, false}, {1, "Max", B, false}};
    case StoneShape::Pear: rows.push_back({2, "C", C, false}); break;
    case StoneShape::Marquise:
        rows.push_back({2, "C1", C, false});
        rows.push_back({3, "C2", C, false});
        break;
    case StoneShape::Heart:
        rows.insert(
            rows.end(),
            {{2, "C", C, false}, {3, "D", D, false}, {4, "E", E, false}, {5, "F", F, true}});
        break;
    case StoneShape::EmeraldCut:
        rows.insert(rows.end(), {{2, "C", C, false}, {3, "D", D, true}});
        break;
    case StoneShape::Cushion:
        rows.insert(rows.end(), {{2, "C", C, false}, {3, "D", D, false}});
        break;
    case StoneShape::Trillion:
        rows.insert(
            rows.end(),
            {{2, "C", C, false}, {3, "D", D, false}, {4, "E", E, false}, {5, "F", F, false}});
        break;
    case StoneShape::Square:
    case StoneShape::Oval: break;
    }
    return rows;
}

/// Far below the last shown digit, and far above the error of scaling a limit to the shown unit.
double Slack(int digits) {
    return 1e-6 * std::pow(10.0, -digits);
}

bool InBand(double value, const CStone* stone, double unitFactor, int digits) {
    if (!stone)
        return false;
    // Each candidate brings its own nominal and its own tolerances, so a neighbour's band may be
    // wider or narrower than the chosen stone's.
    const double b = stone->Value(StoneValue::B);
    return value >= (b - stone->m_minus) * unitFactor - Slack(digits) &&
           value <= (b + stone->m_plus) * unitFactor + Slack(digits);
}

/// Compared as shown: sizes at the shown decimals, a limit that they are shown on passes.
StoneGrade RoundGradeOf(const StoneValues& values, const StoneChoice& choice, double unitFactor,
                        int digits) {
    // Rounding comes before any comparison. With B 0.250, plus 0.002, three digits and a factor of
    // 1, a size of 0.2524 becomes 0.252 and passes, while 0.2526 becomes 0.253 and misses the
    // band.
    const CStone& record = *choice.record;
    const double inner = round(unitFactor * values[0], digits);
    const double outer = round(unitFactor * values[1], digits);
    // The diameters may differ by the whole width of the band: plus 0.002 and minus 0.001 allow
    // 0.003. This comes first, so an out-of-round stone fails even when its mean size fits.
    if (std::abs(inner - outer) > (record.m_plus + record.m_minus) * unitFactor + Slack(digits))
        return StoneGrade::Fail;
    const double size = round(unitFactor * values[2], digits);
    if (InBand(size, &record, unitFactor, digits))
        return StoneGrade::Within;
    // The side of the nominal decides which neighbours are tried. Above it, the nearer one wins
    // where the bands of the next two overlap.
    if (size < record.Value(StoneValue::B) * unitFactor)
        return InBand(size, choice.previous, unitFactor, digits) ? StoneGrade::Previous
                                                                 : StoneGrade::Fail;
    if (InBand(size, choice.next, unitFactor, digits))
        return StoneGrade::Next;
    return InBand(size, choice.nextButOne, unitFactor, digits) ? StoneGrade::NextButOne
                                                               : StoneGrade::Fail;
}

}  // namespace

RoundVerdict GradeRound(const StoneValues& values, const StoneChoice& choice, double unitFactor,
                        int digits) {
    const StoneGrade grade = RoundGradeOf(values, choice, unitFactor, digits);
    return {grade, grade != StoneGrade::Fail};
}

std::vector<std::optional<CResult>> StoneResults(const CStone& record, const std::string& name,
                                                 int digits) {
    // One entry for each slot of the values; those without a row stay empty, and callers must test
    // for that.
    std::vector<std::optional<CResult>> results(std::tuple_size_v<StoneValues>);
    for (const ResultRow& row : RowsOf(static_cast<StoneShape>(record.m_shape))) {
        const double plus = row.angle ? record.m_plusAngle : record.m_plus;
        const double minus = row.angle ? record.m_minusAngle : record.m_minus;
        CResult result{ResultType::PlusMinus,
                       row.angle ? ResultUnit::Angle : ResultUnit::Length,
                       0,
                       0.0,
                       record.Value(row.nominal),
                       plus,
                       minus};
        result.SetDigit(digits);
        result.m_strName = name;
        result.m_strTitle = row.title;
        results[static_cast<std::size_t>(row.slot)] = std::move(result);
    }
    return results;
}

void SetGradeOutputs(CEngine& engine, StoneGrade grade) {
    CDigitalIO& io = engine.GetDigitalIO();
    // None is -1 and equals no n, so it turns all the outputs off.
    for (int n = 0; n < kGradeOutputs; ++n)
        io.WriteOutput(n, n == static_cast<int>(grade) ? 1 : 0);
}

// The record is changed for a marquise: the copied check flag stays in the caller's object
// afterwards.
StoneVerdict MeasureStone(CEngine& engine, StoneCamera& camera, CStone& record,
                          const StoneChoice& neighbours, const std::string& name,
                          StoneValues& values) {
    // Clears the last stone's grade, so it doesn't show while this one is measured or after a
    // failed measurement.
    SetGradeOutputs(engine, StoneGrade::None);
    const auto shape = static_cast<StoneShape>(record.m_shape);
    // The second tip of a marquise is judged as the first one is.
    if (shape == StoneShape::Marquise)
        record.m_check[3] = record.m_check[2];
    const CONTROL_STRUCT& control = engine.GetControl();
    auto results = StoneResults(record, name, control.resultDigits);
    StoneVerdict verdict;
    // Must precede the gauge, whose runs share this frame.
    camera.Snap();
    StoneGauge gauge{camera};
    verdict.measured = gauge.Measure(record, values);
    if (verdict.measured && shape == StoneShape::Round) {
        // The copy is pointed at the record being measured, so whatever `neighbours.record` holds
        // is ignored.
        StoneChoice choice = neighbours;
        choice.record = &record;
        const RoundVerdict round =
            GradeRound(values, choice, control.unitFactor, control.resultDigits);
        verdict.grade = round.grade;
        verdict.pass = round.pass;
        // Each diameter is judged against the size chosen, so that its row says what its figure
        // says; the stone's grade is the size's band, above.
        for (std::size_t slot = 0; slot < 2; ++slot) {
            // Slots 0 and 1 are filled for a round stone, so no test for an empty entry is needed.
            results[slot]->m_dActual = values[slot];
            engine.CalTolerance(*results[slot]);
            engine.AddResult(std::move(*results[slot]));
        }
    } else if (verdict.measured) {
        verdict.pass = true;
        for (std::size_t slot = 0; slot < results.size(); ++slot) {
            if (!results[slot])
                continue;
            CResult& result = *results[slot];
            result.m_dActual = values[slot];
            // Every row is judged and filed, but a miss fails the stone only where its check flag
            // is set.
            const bool passed = engine.CalTolerance(result);
            engine.AddResult(result);
            if (!passed && record.m_check[slot] != 0)
                verdict.pass = false;
        }
        // Neighbouring sizes play no part here, so these shapes grade either Within or Fail.
        verdict.grade = verdict.pass ? StoneGrade::Within : StoneGrade::Fail;
    }
    // After a failed measurement no results are filed, the outputs stay off and the verdict keeps
    // its defaults.
    if (verdict.measured)
        SetGradeOutputs(engine, verdict.grade);
    (void)camera.Run(CircleFit::LeastSquares);
    return verdict;
}

}  // namespace kep

// Grading a stone: its measured dimensions judged against the nominal stone chosen for the run,
// filed as results, and the grade shown on the five grade outputs.
#pragma once

#include <string>
#include <vector>

#include "engine/core/records/result.h"
#include "engine/geometry/stones/stone_gauge.h"

namespace kep {

class CEngine;

/// The grades, one output each. The neighbours' grades occur for round stones only: a stone that
/// misses its own band but fits the one of the size before or after it.
enum class StoneGrade : int {
    None = -1,
    Previous = 0,
    Within = 1,
    Next = 2,
    NextButOne = 3,
    Fail = 4,
};

inline constexpr int kGradeOutputs = 5;

/// The nominal stone measured against and its neighbours in the list; null where there is none.
struct StoneChoice {
    const CStone* record = nullptr;
    const CStone* previous = nullptr;
    const CStone* next = nullptr;
    const CStone* nextButOne = nullptr;
};

/// The round stone's grade from its inner, outer and least-squares diameters, compared in the
/// shown unit at the shown decimals. A stone out of round, or of a size that neither its own
/// band nor a neighbouring one takes, grades 4 and fails.
struct RoundVerdict {
    StoneGrade grade = StoneGrade::None;
    bool pass = false;
};
RoundVerdict GradeRound(const StoneValues& values, const StoneChoice& choice, double unitFactor,
                        int digits);

/// The results that a stone of the record's shape gives, named `name`, with their nominals and
/// tolerances and no actual values yet; one a slot, empty where the shape has none.
std::vector<std::optional<CResult>> StoneResults(const CStone& record, const std::string& name,
                                                 int digits);

struct StoneVerdict {
    bool measured = false;
    bool pass = false;
    StoneGrade grade = StoneGrade::None;
};

/// Measures the stone under the camera as a stone of the chosen record, files its results, and
/// lights the output of its grade. `name` names the results. The tool is left with a fresh
/// least-squares run, whatever happened.
StoneVerdict MeasureStone(CEngine& engine, StoneCamera& camera, CStone& record,
                          const StoneChoice& neighbours, const std::string& name,
                          StoneValues& values);

/// Output n is on for grade n, and every other one off.
void SetGradeOutputs(CEngine& engine, StoneGrade grade);

}  // namespace kep

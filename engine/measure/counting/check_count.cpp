/*
 * Judges a source step's objects either by their number or by how many land in each size range.
 * Calculation resets the verdicts, finds the optional circle and then calls CheckNumber, or one of
 * the two sorters for each range in turn. Objects come from a count group when the source is an
 * Add Count step, and from the engine's last analysis otherwise. The ranges share one Sorting, so
 * an object placed by an earlier range is not seen by a later one. Run calculates first and then
 * files copies of the results.
 */
#include "engine/measure/counting/check_count.h"

#include "engine/core/control.h"
#include "engine/core/records/point_objects.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"
#include "engine/geometry/circle.h"
#include "engine/measure/counting/blob_picture.h"
#include "engine/measure/counting/count_steps.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace kep {
namespace {

constexpr CountingKind kCheckCount{.kind = StepKind::CheckCount,
                                   .slot = NameSlot::Check,
                                   .marks = KindBit::Measurement,
                                   .results = 10,
                                   .reports = true};

/// The results of a range: its least size is the nominal and the objects it allows the plus
/// tolerance; the largest object it examined is kept in the first two positions.
CResult& RangeResult(CItem& item, int range) {
    // Slot 0 belongs to the overall count, so range 0 uses slot 1 and range 5 slot 6. There is no
    // bounds check here: Calculation makes sure beforehand that the array is long enough.
    return item.m_arrResult[static_cast<std::size_t>(range) + 1];
}

/// A range records its objects unless its output word is 0.
bool Records(const CResult& range) {
    return range.m_wOutput.word != 0;
}

// The order must match the values of CountOperator, because GetSetup uses the operator as the
// index. The inner braces take the number of decimals.
constexpr const char* kComparisons[] = {"{} < {:.{}f}", "{} <= {:.{}f}", "{} == {:.{}f}",
                                        "{} >= {:.{}f}", "{} > {:.{}f}"};

}  // namespace

/// One check's progress over the source's objects: each falls in the first range it reaches.
struct CCheckCountMeasureFeature::Sorting {
    // One flag per source object, set once a range has counted it or the circle has ruled it out.
    std::vector<bool> placed;
    std::optional<CDCircle> within;
    double pixelX = 0, pixelY = 0;

    // An object exactly on the circle's edge still counts as inside, and without a circle nothing
    // is outside.
    bool Outside(double x, double y) const { return within && within->DistanceOffCircle(x, y) > 0; }
    /// The diagonal of the object's extent, in inches.
    double Size(double width, double height) const {
        // Width and height are scaled separately, as pixels need not be square: 30 by 40 pixels at
        // 0.001 inch each give 0.03 and 0.04, so a size of 0.05.
        return std::hypot(width * pixelX, height * pixelY);
    }
};

CCheckCountMeasureFeature::CCheckCountMeasureFeature(CEngine& engine)
    : CCountingFeature(engine, kCheckCount) {}

// The counting step is required and comes first; the circle is optional and ends the picking. An
// Add Count step marks itself with the Count kind too, so it can be the source.
MeasurePickRule CCheckCountMeasureFeature::NextPick(int picked) const {
    if (picked == 0)
        return {{KindBit::Count}, Next::Pick, " (= 1"};
    if (picked == 1)
        return {{KindBit::Circle}, Next::PickOrFinish, " (= 1"};
    return {{}, Next::Finish, " (= 1"};
}

void CCheckCountMeasureFeature::Prepare(CItem& item) {
    // Slot 0 is left alone because it is not a range. A plus tolerance of 0 means that a new range
    // allows no objects until it is set up.
    for (std::size_t i = 1; i < item.m_arrResult.size(); ++i)
        item.m_arrResult[i].m_dPlus = item.m_arrResult[i].m_dMinus = 0;
    MeasureStep{item}.SetToleranceMode(MeasureStep::kPlusMinus);
}

void CCheckCountMeasureFeature::CheckNumber(CItem& item, int found) const {
    CResult& result = item.m_arrResult.front();
    const CheckCountStep step{item};
    const double n = found, limit = step.Limit();
    result.m_dActual = item.m_dData1 = n;
    bool passes = true;
    double beyond = 0;
    // The excess is how far the number is from the nearest whole number that passes, for a whole
    // limit. The strict comparisons therefore add 1: 7 objects against "< 5" give 7 - 5 + 1 = 3,
    // as 4 would pass. For Equal it is signed: 3 objects against 5 give -2.
    switch (step.Operator()) {
    case CountOperator::Less: passes = n < limit, beyond = n - limit + 1; break;
    case CountOperator::LessOrEqual: passes = n <= limit, beyond = n - limit; break;
    case CountOperator::Equal: passes = n == limit, beyond = n - limit; break;
    case CountOperator::GreaterOrEqual: passes = n >= limit, beyond = limit - n; break;
    case CountOperator::Greater: passes = n > limit, beyond = limit - n + 1; break;
    // An unknown operator leaves the result with the pass state that Calculation set.
    default: return;
    }
    result.SetPassed(passes);
    result.m_dOutTol = passes ? 0 : beyond;
}

void CCheckCountMeasureFeature::SortCollected(CItem& item, const CItem& source, Sorting& sorting,
                                              int range) {
    CEngine& engine = Engine();
    CResult& result = RangeResult(item, range);
    const int group = AddCountStep{source}.Group();
    // Remembers where this range's records start in the record group, so that they alone can be
    // removed below.
    const int recordedBefore = engine.GetCountTotal(kRecordGroup);
    double largest = 0;
    result.m_dActual = 0;
    // The objects that were there when the check began; those it records join later.
    for (std::size_t i = 0; i < sorting.placed.size(); ++i) {
        const CPosObj* object = engine.GetCount(group, static_cast<int>(i));
        if (!object || sorting.placed[i])
            continue;
        // Marked as placed although no range counts it, which spares the later ranges the same
        // test.
        if (sorting.Outside(object->x, object->y)) {
            sorting.placed[i] = true;
            continue;
        }
        const double size = sorting.Size(object->m_fSizeX, object->m_fSizeY);
        // A range has only a lower bound; its upper bound comes from the ranges before it. With
        // least sizes of 0.05 and then 0.02, an object of 0.06 goes to the first and one of 0.03
        // to the second. In the reverse order the first range would take both.
        if (size >= result.m_dNominal) {
            sorting.placed[i] = true;
            result.m_dActual += 1;
            if (Records(result)) {
                auto record = std::make_unique<CPosObj>();
                record->x = object->x;
                record->y = object->y;
                record->m_fSizeX = object->m_fSizeX;
                record->m_fSizeY = object->m_fSizeY;
                // In these records the area field carries the diagonal in inches, the value the
                // range was judged by.
                record->m_fArea = static_cast<float>(size);
                // Looks ahead to Run, which files the ranges in order after this: with 12 results
                // already filed, the objects of range 2 get the number 14.
                record->m_nNumber = engine.GetResultTotal() + range;
                if (engine.GetRunType() == RunType::Matrix)
                    record->m_strName = engine.GetActiveRunMatrixPart().value_or("");
                engine.AddCount(kRecordGroup, std::move(record));
            }
        }
        // Objects too small for the range take part as well, so the position can be that of an
        // object the range did not count.
        if (size > largest) {
            largest = size;
            result.m_dPos[0] = object->x;
            result.m_dPos[1] = object->y;
        }
    }
    // The allowance itself passes: with a plus tolerance of 2, two objects pass and three fail. A
    // failed range returns here and so keeps its records.
    if (result.m_dActual > result.m_dPlus) {
        result.SetPassed(false);
        CountingStep{item}.SetPassed(false);
        return;
    }
    result.SetPassed(true);
    if (CheckCountStep{item}.KeepsFailedOnly()) {
        // Deletes from the end, so that the indices still to be visited do not shift.
        for (int i = engine.GetCountTotal(kRecordGroup) - 1; i >= recordedBefore; --i)
            engine.DeleteCount(kRecordGroup, i);
    }
}

// Sorts by the same rules as SortCollected, but reads the analysis directly and neither records
// objects nor keeps the largest one's position.
void CCheckCountMeasureFeature::SortAnalysed(CItem& item, Sorting& sorting, int range) {
    CEngine& engine = Engine();
    const CAnalysisVision& analysis = engine.GetAnalysisImage().GetAnalysis();
    CResult& result = RangeResult(item, range);
    int inRange = 0;
    for (std::size_t i = 0; i < sorting.placed.size(); ++i) {
        if (sorting.placed[i])
            continue;
        const int index = static_cast<int>(i);
        // The circle is in machine coordinates, so the centroid is converted before the test,
        // while the size is worked out from the pixel extents.
        const CDPoint at = ObjectPosition(engine, analysis, index);
        if (sorting.Outside(at.x, at.y)) {
            sorting.placed[i] = true;
            continue;
        }
        const double size = sorting.Size(analysis.BlobAnalysisObjectXAxisProjection(index),
                                         analysis.BlobAnalysisObjectYAxisProjection(index));
        if (size >= result.m_dNominal) {
            sorting.placed[i] = true;
            ++inRange;
        }
    }
    result.m_dActual = inRange;
    // Only whole objects are allowed, so the tolerance loses its fraction: 2.9 lets 2 objects
    // through and fails 3.
    const bool passes = inRange <= std::trunc(result.m_dPlus);
    result.SetPassed(passes);
    if (!passes)
        CountingStep{item}.SetPassed(false);
}

bool CCheckCountMeasureFeature::Calculation(CItem& item, bool) {
    CEngine& engine = Engine();
    const CheckCountStep step{item};
    const CItem* source = Source(item, 0);
    // One slot is needed for the overall count besides one for each range: 3 ranges need 4
    // results.
    if (!source || item.m_arrResult.size() < static_cast<std::size_t>(step.Ranges()) + 1) {
        item.SetValid(false);
        return false;
    }
    Sorting sorting{.pixelX = engine.GetControl().pixelX, .pixelY = engine.GetControl().pixelY};
    // When no circle is named, or the name finds no item, the limit by position is left off and
    // objects anywhere can be counted.
    if (const CItem* circle = step.Circle().empty() ? nullptr : engine.GetItem(step.Circle())) {
        sorting.within.emplace();
        sorting.within->GetCircle(*circle);
    }
    // Unused range slots are reset too, so no verdict from an earlier set-up with more ranges
    // remains.
    for (std::size_t i = 0; i < item.m_arrResult.size() && i <= CheckCountStep::kMostRanges; ++i) {
        CResult& result = item.m_arrResult[i];
        result.m_dActual = 0;
        result.SetPassed(true);
        result.m_wType = ResultType::Count;
    }
    // Must come before the sorting, since the sorters only ever turn the step's state to failed.
    CountingStep{item}.SetPassed(true);
    CResult& count = item.m_arrResult.front();
    count.m_strTitle = GetTextEntry(EngineText::Count);
    count.m_dNominal = step.Limit();
    item.SetValid(true);

    const bool collected = source->m_wKind == StepKind::AddCount;
    const int found = CountingStep{*source}.Found();
    // An Add Count source is read as its group stands now, while other sources give the number
    // they stored when they ran.
    const int total = collected ? engine.GetCountTotal(AddCountStep{*source}.Group()) : found;
    if (step.Ranges() == 0) {
        CheckNumber(item, total);
        return true;
    }
    // With nothing found, each range keeps the zero and the pass set above, and the analysis need
    // not be open.
    if (found == 0) {
        count.m_dOutTol = 0;
        return true;
    }
    // Collected objects are the group's own records, so only a source read straight from the
    // analysis depends on it still holding them.
    if (!collected && !HoldsObjects(engine.GetAnalysisImage().GetAnalysis(), found)) {
        CountingStep{item}.SetPassed(false);
        item.SetValid(false);
        return false;
    }
    // Sized once, before the first range, and shared by all of them; this is what keeps an object
    // from being counted twice.
    sorting.placed.assign(static_cast<std::size_t>(total), false);
    for (int range = 0; range < step.Ranges(); ++range) {
        if (collected)
            SortCollected(item, *source, sorting, range);
        else
            SortAnalysed(item, sorting, range);
    }
    return true;
}

bool CCheckCountMeasureFeature::Run(CItem& item, RUN_STRUCT& run) {
    if (!Calculation(item, true))
        return false;
    CEngine& engine = Engine();
    // In a run over a matrix of parts, the results are the part's.
    const std::string name = engine.GetRunType() == RunType::Matrix
                                 ? engine.GetActiveRunMatrixPart().value_or("")
                                 : engine.GetRunTimeName(item.m_strName);
    const auto file = [&](const CResult& result) {
        // Works on a copy, so the title, name and line given for filing do not overwrite those in
        // the item's own results.
        CResult copy = result;
        copy.m_strName = name;
        copy.m_strTitle = GetItemName();
        copy.m_wType = ResultType::Count;
        copy.m_nLine = run.m_nLine;
        engine.AddResult(copy);
        return copy.Passed();
    };
    const CheckCountStep step{item};
    item.m_arrResult.front().m_strName = name;
    if (step.Ranges() == 0) {
        // CheckNumber writes its verdict to the result alone; the step takes it over here.
        CountingStep{item}.SetPassed(file(item.m_arrResult.front()));
        return true;
    }
    bool passed = true;
    // The call to file stands first on purpose: with the operands swapped, && would skip filing
    // each range after the first failure.
    for (int range = 0; range < step.Ranges(); ++range)
        passed = file(RangeResult(item, range)) && passed;
    CountingStep{item}.SetPassed(passed);
    return true;
}

bool CCheckCountMeasureFeature::Setup(CItem& item) {
    // The dialog works on the item itself, so a full copy is kept to undo its changes when it is
    // cancelled.
    const CItem before = item;
    const bool confirmed = AskSetup(item);
    if (!confirmed)
        item = before;
    else
        SetSysFlag(item);
    Calculation(item, true);
    return confirmed;
}

bool CCheckCountMeasureFeature::GetSetup(CItem& item, int) {
    CEngine& engine = Engine();
    const CheckCountStep step{item};
    const int digits = engine.GetControl().displayDigits;
    // A value outside the table, including a negative one that wraps to a large index, leaves the
    // check line empty instead of reading past the end.
    const auto op = static_cast<std::size_t>(step.Operator());
    std::string check;
    if (step.Ranges() > 0)
        check = fmt::format("{} = {:.{}f}", item.m_strName, step.Limit(), digits);
    else if (op < std::size(kComparisons))
        check = fmt::format(fmt::runtime(kComparisons[op]), item.m_strName, step.Limit(), digits);
    engine.ClearSetupArray();
    engine.AddSetupString(GetItemName());
    engine.AddSetupString(check);
    engine.AddSetupString(
        GetTextEntry(CountingStep{item}.Passed() ? EngineText::Pass : EngineText::Fail));
    return true;
}

}  // namespace kep

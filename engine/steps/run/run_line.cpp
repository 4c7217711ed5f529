// Running one line of the program, whole or a part at a time.
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "devbase/motion/axis_config.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/message_box.h"
#include "engine/core/program/step.h"
#include "engine/core/records/item_array.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

// The code below counts on this value lying one before index 0: kWholeLine + 1 starts a search at
// the first source, and a backward search that finds nothing falls to the same value.
constexpr int kWholeLine = RUN_STRUCT::kWholeLine;
constexpr int kDeadBandPixels = 10;

/// The index of the first internal source from `first` on, or the number of sources.
int FindInternal(const CItem& item, int first) {
    const int count = CountOf(item.m_arrName);
    // Callers pass the index after the last one they handled, which may lie past the end, so it is
    // clamped. With four sources of which 1 and 3 are internal, a start of 0 gives 1, 2 gives 3,
    // and 4 gives 4, the count, meaning none is left.
    int index = std::clamp(first, 0, count);
    while (index < count && !is_internal_item(item.m_arrName[index]))
        ++index;
    return index;
}

/// The index of the last internal source before `end`, or kWholeLine.
int FindInternalBefore(const CItem& item, int end) {
    // `end` itself is excluded. An `end` of 0 gives -1 at once, so the loop is skipped and the
    // caller reads it as kWholeLine.
    int index = std::min(end, CountOf(item.m_arrName)) - 1;
    while (index >= 0 && !is_internal_item(item.m_arrName[index]))
        --index;
    return index;
}

// An empty result means that there is no step to run for this source. Run and RunManual pass over
// such a source, and RunPartOfLine counts it as done.
std::optional<Step> SourceStep(const CEngine& engine, const CItem& item, int index) {
    const std::string* name = ElementAt(item.m_arrName, index);
    return StepOf(engine, name ? engine.GetItem(*name) : nullptr);
}

// A line outside the program is reported to the operator here. StepRun and StepRunManual call
// StepAt directly instead, because stepping onto the end of the program is an ordinary outcome for
// them.
std::optional<Step> StepToRun(const CEngine& engine, int line) {
    if (line < 0 || line >= engine.GetProgramItems().GetCount()) {
        EngineMessageBox(GetTextEntry(EngineText::InternalError));
        return std::nullopt;
    }
    return StepAt(engine, line);
}

bool RunStep(const Step& step, RUN_STRUCT& position) {
    // The feature is made active and the step noted before the handler runs, so a step that fails
    // or returns early still counts as run in this run.
    step.handler.Engine().SetActiveFeature(&step.handler);
    step.handler.Engine().NoteRunInThisRun(step.item);
    return step.handler.Run(step.item, position);
}

bool IsToolStep(const CItem& item) {
    return item.m_wKind == StepKind::Tool || item.m_wKind == StepKind::RelativeTool;
}

/// What both forms of stepping have in common.
bool RunPartOfLine(CEngine& engine, const Step& step, RUN_STRUCT& position) {
    engine.SetActiveFeature(&step.handler);
    const int index = position.m_nSubIndex;
    const int sources = CountOf(step.item.m_arrName);
    // With no source chosen, a step that is not a tool is only calculated from its sources and not
    // run by its handler. Setting m_bProcess, or a tool kind, sends it on to RunStep instead.
    if (index < 0 && !position.m_bProcess && !IsToolStep(step.item)) {
        engine.NoteRunInThisRun(step.item);
        step.handler.Calculation(step.item, true);
        return true;
    }
    // The index one past the last source stands for the step itself. With three sources, 0 to 2
    // run a source and 3 runs the line's own step.
    if (index < 0 || index == sources)
        return RunStep(step, position);
    const std::optional<Step> source = SourceStep(engine, step.item, index);
    return !source || RunStep(*source, position);
}

/// The sub-index at which stepping stops next within this line; kWholeLine to leave the line.
int NextStop(const CEngine& engine, const CItem& item, const RUN_STRUCT& position) {
    // These lines have no stops inside them: tools, functions, lines without sources, and lines
    // whose first source is not an item that the engine knows.
    const bool stepsAsOne = item.m_wKind == StepKind::Tool ||
                            CategoryOf(item.m_wKind) == StepCategory::Function ||
                            item.m_arrName.empty() || !engine.GetItem(item.m_arrName.front());
    if (stepsAsOne)
        return kWholeLine;
    const int sources = CountOf(item.m_arrName);
    const int index = position.m_nSubIndex;
    // Going back from the whole line starts behind the last source. With internal sources 0 and 2
    // the stops are 2, then 0, then kWholeLine, which leaves the line.
    if (position.m_nDirection < 0)
        return FindInternalBefore(item, index < 0 ? sources : index);

    const bool forward = position.m_nDirection > 0;
    const int next = FindInternal(item, forward ? index + 1 : 0);
    // The step itself becomes a stop of its own only after one of its sources. With three sources,
    // 0 and 2 internal, going forward from kWholeLine gives 0, 2, 3 and then kWholeLine. If none
    // is internal, the first search already gives 3 with no source before it, so the line is left
    // at once.
    const bool stepItselfIsNext = forward && index >= 0 && index < sources;
    return next < sources || stepItselfIsNext ? next : kWholeLine;
}

}  // namespace

bool RunFacet::Run(RUN_STRUCT& position) {
    CEngine& engine = Engine();
    if (engine.GetMoveType() == MoveType::Manual)
        return RunManual(position);
    const std::optional<Step> step = StepToRun(engine, position.m_nLine);
    if (!step)
        return false;
    const CItem& item = step->item;

    // A tool source that waits for its move is taken up again at the same sub-index, ahead of the
    // search below, which would begin at the source after it.
    if (IfInToolProcess()) {
        if (const std::optional<Step> pending = SourceStep(engine, item, position.m_nSubIndex))
            return RunStep(*pending, position);
    }
    // Searching from the sub-index plus one lets a repeated call go on where the last one
    // returned: after an early return on source 1 the next call looks from 2. A fresh position
    // holds kWholeLine and so begins at 0.
    for (int index = FindInternal(item, position.m_nSubIndex + 1); index < CountOf(item.m_arrName);
         index = FindInternal(item, index + 1)) {
        // Stored before the source runs, since both early returns below leave it as the mark of
        // how far the line has got.
        position.m_nSubIndex = index;
        const std::optional<Step> hit = SourceStep(engine, item, index);
        if (!hit)
            continue;
        if (!hit->Is(StepCategory::Tool))
            SetToolProcessFlag(false);
        engine.RepaintTool();
        if (!RunStep(*hit, position))
            return false;
        // On the move thread the next source must wait for the stage, so the call ends here with
        // success while a move or a tool process is pending. Elsewhere the loop runs straight on
        // to the next source.
        if (engine.IfInMoveThread() && (!engine.IfMoveThreadDone() || IfInToolProcess()))
            return true;
    }
    // A sub-index that is still negative means that no internal source was reached, so a flag left
    // by an earlier line is dropped. Otherwise the flag stays as the sources left it.
    if (!step->Is(StepCategory::Tool) && position.m_nSubIndex < 0)
        SetToolProcessFlag(false);
    // The handler of the line's own step is given the whole line, not the last source. A further
    // call with this position would begin again at the first source.
    position.m_nSubIndex = kWholeLine;
    return RunStep(*step, position);
}

// Unlike Run, this goes through all the internal sources in one call: it neither returns early for
// a move nor touches the tool process flag.
bool RunFacet::RunManual(RUN_STRUCT& position) {
    const std::optional<Step> step = StepToRun(Engine(), position.m_nLine);
    if (!step)
        return false;
    const CItem& item = step->item;
    for (int index = FindInternal(item, position.m_nSubIndex + 1); index < CountOf(item.m_arrName);
         index = FindInternal(item, index + 1)) {
        position.m_nSubIndex = index;
        const std::optional<Step> hit = SourceStep(Engine(), item, index);
        if (hit && !RunStep(*hit, position))
            return false;
    }
    position.m_nSubIndex = kWholeLine;
    return RunStep(*step, position);
}

bool RunFacet::Run(int line) {
    // The position is local, so the caller learns the result but not the sub-index at which the
    // line ended.
    RUN_STRUCT position{.m_nLine = line, .m_nSubIndex = kWholeLine};
    return Run(position);
}

bool RunFacet::Run(std::string_view) {
    return true;
}

bool RunFacet::RunProduction(RUN_STRUCT&) {
    return true;
}

bool RunFacet::StepRun(RUN_STRUCT& position) {
    CEngine& engine = Engine();
    if (engine.GetMoveType() == MoveType::Manual)
        return StepRunManual(position);
    const std::optional<Step> step = StepAt(engine, position.m_nLine);
    // Standing at or past the end is success, as there is nothing left to step. A missing step on
    // an earlier line is a failure.
    if (!step)
        return position.m_nLine >= engine.GetTotal();

    // A group's sub-index counts its positions, not its sources.
    if (step->item.m_wKind == StepKind::Group && position.m_nSubIndex >= 0)
        return RunStep(*step, position);
    // With a single source, sub-index 1 is the step itself. If that source is a tool, it is run
    // first with m_bProcess set, and RunPartOfLine then runs the step, because 1 equals the number
    // of sources.
    if (position.m_nSubIndex == 1 && step->item.m_arrName.size() == 1) {
        const std::optional<Step> source = SourceStep(engine, step->item, 0);
        if (source && source->item.m_wKind == StepKind::Tool) {
            position.m_bProcess = true;
            RunStep(*source, position);
        }
    }
    return RunPartOfLine(engine, *step, position);
}

bool RunFacet::StepRunManual(RUN_STRUCT& position) {
    const std::optional<Step> step = StepAt(Engine(), position.m_nLine);
    return step ? RunPartOfLine(Engine(), *step, position)
                : position.m_nLine >= Engine().GetTotal();
}

bool RunFacet::IndexStep(RUN_STRUCT& position) {
    CEngine& engine = Engine();
    // In an empty program the upper bound is -1, and the outer max still gives 0. std::clamp would
    // not do here, because it requires its bounds to be in order.
    position.m_nLine = std::max(0, std::min(position.m_nLine, engine.GetTotal() - 1));
    const CItem* item = engine.GetItem(position.m_nLine);
    if (!item)
        return false;

    if (item->m_wKind == StepKind::Group) {
        // The group's index is already one beyond the position on show.
        const int back = position.m_nDirection < 0 ? 2 : 0;
        // With the index at 5, the position on show is 4: going forward keeps 5 and going back
        // gives 3. Going back from 1 stops at 0. The result is also written back as the group's
        // index, and the line stays the same.
        position.m_nSubIndex = std::max(0, engine.GetPosObjGroupIndex(item->m_wGroup) - back);
        engine.SetPosObjGroupIndex(item->m_wGroup, position.m_nSubIndex);
        return true;
    }

    position.m_nSubIndex = NextStop(engine, *item, position);
    // A direction of 0 leaves the line as it is. Going forward from the last line gives the total,
    // which is why the item reached below may be null.
    if (position.m_nSubIndex == kWholeLine)
        position.m_nLine += position.m_nDirection;
    CheckStepFlag(position);
    const CItem* reached = engine.GetItem(position.m_nLine);
    if (item->m_arrName.empty() && reached && reached->m_wKind == StepKind::PopResult)
        position.m_nLine = std::max(0, position.m_nLine - 1);
    return true;
}

int RunFacet::NextIndex(const RUN_STRUCT& position) const {
    const CItem* item = Engine().GetItem(position.m_nLine);
    if (!item || item->m_arrName.empty())
        return kWholeLine;
    // This is the search with which Run begins, so outside a pending tool process it foretells the
    // source that Run would take next.
    return FindInternal(*item, position.m_nSubIndex + 1);
}

bool RunFacet::ReturnToCaller(RUN_STRUCT& position) {
    CEngine& engine = Engine();
    int call = engine.GetCallLine();
    // A call line of 0 or more means that a called program is active. The main program must be
    // back before SetRunLine below, which compares the line with the total of the active program.
    // Clearing the call line keeps the next end of program from being taken for another return.
    if (call >= 0) {
        engine.RestoreProgram(kMainProgramSlot);
        engine.SetCallLine(kNoLine);
    } else {
        call = engine.PopSection();
    }
    if (call < 0)
        return false;
    position.m_nLine = call + 1;
    SetRunLine(position.m_nLine);
    return true;
}

bool RunFacet::IfInDeadbank(std::span<const double> target) {
    CEngine& engine = Engine();
    // Only axes that both the stage and `target` have are compared. With none in common the
    // distance stays 0, which counts as within the band if the pixel size is not 0.
    const int axes = std::min(engine.GetAxes(), CountOf(target));
    StagePosition here{};
    engine.ReadFlyPos(std::span{here}.first(std::clamp(axes, 0, kMaxAxes)));
    double furthest = 0;
    for (int axis = 0; axis < axes; ++axis)
        furthest = std::max(furthest, std::abs(target[axis] - ValueAt(here, axis)));
    const double pixel = engine.GetControl().pixelX;
    // A pixel size of 0 answers false and avoids the division. The fraction is dropped before
    // comparing: with a pixel of 0.002, a distance of 0.0199 is 9 whole pixels and within, while
    // 0.021 is 10 and outside. The X pixel size serves for every axis.
    return pixel != 0 && Truncate(furthest / pixel) < kDeadBandPixels;
}

}  // namespace kep

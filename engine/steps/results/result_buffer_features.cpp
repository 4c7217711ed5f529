/*
 * Creates, fills and empties numbered buffers of measured values as a program runs. The Create
 * step owns a buffer's number, and the Add and Clear steps keep only that step's name as their
 * source, from which BufferOf finds the current number at each use. Deleting a Create step can
 * therefore renumber the later buffers by correcting the Create steps alone. Add and Clear steps
 * are made from the operator's picks and run once on being added, so the buffer reflects them
 * before the next run.
 */
#include "engine/steps/results/result_buffer_features.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <utility>

#include "engine/core/control.h"
#include "engine/core/program/step.h"
#include "engine/core/records/buffer_entries.h"
#include "engine/engine.h"
#include "engine/features/collecting/steps_of_kind.h"

namespace kep {
namespace {

std::vector<ResultBufferStep> CreateSteps(const CEngine& engine) {
    return StepsOfKind<ResultBufferStep>(engine, StepKind::CreateResultBuffer);
}

/// The steps of a program that was just opened may hold numbers whose buffers do not exist yet.
/// They are made first, so that the new buffer cannot get one of those numbers.
int CreateUnclaimedBuffer(CEngine& engine) {
    // The entries are not wanted here: asking for them is what makes a missing buffer.
    for (const ResultBufferStep& step : CreateSteps(engine))
        engine.GetMeasBufferEntries(step.Buffer());
    return engine.CreateMeasBuffer();
}

// The entry is a snapshot: a later run of the measurement changes the item but not what was filed.
// The name is kept because DeleteMeasBuffer is given it to remove entries, and the statistics step
// uses it to find the tolerances.
CBufferMeas EntryOf(const CItem& measured) {
    CBufferMeas entry;
    entry.m_wKind = measured.m_wKind;
    entry.m_strName = measured.m_strName;
    entry.m_strText = measured.m_strTitle;
    entry.m_dValue = measured.m_dData1;
    entry.m_dwStatus = measured.m_wStatus;
    return entry;
}

}  // namespace

bool CCreateResultBufferFeature::Edit(StepKind, int) {
    const int buffer = CreateUnclaimedBuffer(Engine());
    if (buffer < 0)
        return Fail(EngineText::CreateResultBufferFailed);
    CItem item = NewItem(NameSlot::ResultBuffer);
    item.Set(KindBit::ResultBuffer);
    item.SetValid(true);
    ResultBufferStep{item}.SetBuffer(buffer);
    if (AddToProgram(std::move(item)))
        return true;
    // The buffer was made before the step, so it must be removed again when the step is not
    // accepted, or it would stay without an owner.
    Engine().ClearMeasBuffer(true, buffer);
    return false;
}

bool CCreateResultBufferFeature::Delete(CItem& item) {
    const int buffer = ResultBufferStep{item}.Buffer();
    // Deleting buffer 1 of 0 to 3 turns 2 into 1 and 3 into 2, matching the numbers the remaining
    // buffers get. The step being deleted keeps its number, since only greater ones change.
    for (ResultBufferStep& step : CreateSteps(Engine()))
        if (step.Buffer() > buffer)
            step.SetBuffer(step.Buffer() - 1);
    Engine().ClearMeasBuffer(true, buffer);
    return true;
}

bool CCreateResultBufferFeature::Run(CItem& item, RUN_STRUCT&) {
    Engine().ClearMeasBuffer(false, ResultBufferStep{item}.Buffer());
    item.SetValid(true);
    return true;
}

bool CCreateResultBufferFeature::GetSetup(CItem& item, int) {
    CEngine& engine = Engine();
    engine.ClearSetupArray();
    engine.AddSetupString(item.m_strName);
    engine.AddSetupString("");
    engine.AddSetupString(fmt::format("{} = {}", GetTextEntry(EngineText::Count),
                                      engine.GetMeasBufferSize(ResultBufferStep{item}.Buffer())));
    return true;
}

bool CResultBufferUserFeature::MakeFromPicks() {
    CEngine& engine = Engine();
    engine.ClearTeachArray();
    CItem item;
    item.m_arrName = engine.GetPickedNames();
    Adopt(item, NameSlot::None);
    item.m_strName = engine.AssignItemName(NameSlot::None);
    // Later runs look the number up again through the Create step, so they do not depend on this
    // copy.
    if (const auto buffer = BufferOf(ResultBufferStep{item}.BufferName()))
        ResultBufferStep{item}.SetBuffer(*buffer);
    CItem* added = AddToProgram(std::move(item));
    if (!added)
        return false;
    // The added item is run, not the local one, which has been moved from. The step stays in the
    // program whatever this first run returns.
    RUN_STRUCT unused;
    Run(*added, unused);
    return true;
}

// Gives nothing for an empty name, a missing item or an item that is not a result buffer; callers
// then skip their work and still succeed.
std::optional<int> CResultBufferUserFeature::BufferOf(const std::string& createStep) const {
    const CItem* step = createStep.empty() ? nullptr : Engine().GetItem(createStep);
    if (!step || !step->Has(KindBit::ResultBuffer))
        return std::nullopt;
    return ResultBufferStep{*step}.Buffer();
}

std::string CResultBufferUserFeature::GetString(int, const CItem& item) const {
    if (!Engine().GetControl().lineDetail)
        return GetItemName();
    return fmt::format("{} ({})", GetItemName(), fmt::join(item.m_arrName, ", "));
}

PickTerms CAddResultBufferFeature::NextPick() const {
    if (PickCount() == 0)
        return {.accepts = {KindBit::ResultBuffer}, .hint = " (> 1"};
    // The buffer is pick one, so two picks are the least that name something to append.
    return {.accepts = {KindBit::Measurement, KindBit::UserMeasurement},
            .hint = " (> 1",
            .canFinish = PickCount() >= 2};
}

bool CAddResultBufferFeature::Delete(CItem& item) {
    const ResultBufferStep step{item};
    if (const auto buffer = BufferOf(step.BufferName()))
        for (const std::string& name : step.MeasuredNames())
            Engine().DeleteMeasBuffer(name, *buffer);
    return true;
}

bool CAddResultBufferFeature::Run(CItem& item, RUN_STRUCT&) {
    const ResultBufferStep step{item};
    const auto buffer = BufferOf(step.BufferName());
    if (!buffer)
        return true;
    // Entries accumulate over the runs: two measurements in a loop of five passes leave ten
    // entries, unless a Create or Clear step empties the buffer in between. A measurement that no
    // longer exists is passed over.
    for (const std::string& name : step.MeasuredNames())
        if (const CItem* measured = Engine().GetItem(name))
            Engine().AddMeasBuffer(EntryOf(*measured), *buffer, false);
    return true;
}

bool CAddResultBufferFeature::GetSetup(CItem& item, int) {
    CEngine& engine = Engine();
    const ResultBufferStep step{item};
    engine.ClearSetupArray();
    engine.AddSetupString(GetItemName());
    engine.AddSetupString("");
    engine.AddSetupString(
        fmt::format("{}: {}", GetTextEntry(EngineText::Buffer), step.BufferName()));
    engine.AddSetupString(fmt::format("{}", fmt::join(step.MeasuredNames(), ", ")));
    return true;
}

bool CClearResultBufferFeature::Run(CItem& item, RUN_STRUCT&) {
    for (const std::string& name : item.m_arrName)
        if (const auto buffer = BufferOf(name))
            Engine().ClearMeasBuffer(false, *buffer);
    return true;
}

bool CClearResultBufferFeature::GetSetup(CItem&, int) {
    Engine().ClearSetupArray();
    Engine().AddSetupString(GetItemName());
    return true;
}

}  // namespace kep

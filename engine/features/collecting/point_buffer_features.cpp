/*
 * Keeps point buffers in step with the program steps that make, fill and empty them. The Create
 * step owns the buffer's number, while Add and Clear steps name that step as their first source
 * and look the number up through it at each use. Adding a point whose source is not valid makes
 * the Create step invalid, and emptying the buffer makes it valid again. Teaching an Add or a
 * Clear step acts on the buffer at once, and running the step does the same again.
 */
#include "engine/features/collecting/point_buffer_features.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/lists/buffer_set.h"
#include "engine/core/program/step.h"
#include "engine/engine.h"
#include "engine/features/collecting/point_buffer_step.h"
#include "engine/features/collecting/steps_of_kind.h"
#include "engine/geometry/item_geometry.h"

namespace kep {
namespace {

std::vector<PointBufferStep> CreateSteps(const CEngine& engine) {
    return StepsOfKind<PointBufferStep>(engine, StepKind::CreatePointBuffer);
}

/// The steps of a program that was just opened hold numbers whose buffers do not exist yet. They
/// are made first, so that the new buffer cannot get one of those numbers.
int CreateUnclaimedBuffer(CEngine& engine) {
    for (const PointBufferStep& step : CreateSteps(engine))
        engine.GetPointBufferEntries(step.Buffer());
    return engine.CreatePointBuffer();
}

// The buffer keeps its number here, unlike in Delete, where the steps with higher numbers are
// moved down. An empty buffer lacks no point, so the Create step becomes valid again.
void EmptyBuffer(CEngine& engine, CItem& createStep) {
    engine.ClearPointBuffer(false, PointBufferStep{createStep}.Buffer());
    createStep.SetValid(true);
}

}  // namespace

bool CCreatePointBufferFeature::Edit(StepKind, int) {
    return Create(NewItem(NameSlot::PointBuffer));
}

bool CCreatePointBufferFeature::Create(CItem item) {
    const int buffer = CreateUnclaimedBuffer(Engine());
    Adopt(item, NameSlot::PointBuffer);
    item.Set(KindBit::PointBuffer);
    PointBufferStep{item}.SetBuffer(buffer);

    // The engine can hand out a number that is too high, so the range is checked afterwards:
    // `kMaxBuffers` itself is already refused.
    const bool numbered = buffer < PointBuffers::kMaxBuffers;
    if (numbered && AddToProgram(std::move(item)))
        return true;
    // The buffer exists by now whichever of the two checks failed, and without a step nothing
    // would refer to it.
    Engine().ClearPointBuffer(true, buffer);
    return Fail(EngineText::CreatePointBufferFailed, !numbered);
}

bool CCreatePointBufferFeature::Delete(CItem& item) {
    const int buffer = PointBufferStep{item}.Buffer();
    // Removing a buffer moves the later ones down by one, and their Create steps must follow. If
    // buffer 1 of 0 to 3 goes, the steps that hold 2 and 3 get 1 and 2. The copies in Add steps
    // are not updated, which is why this code takes the number from the Create step when it uses a
    // buffer.
    for (PointBufferStep& step : CreateSteps(Engine()))
        if (step.Buffer() > buffer)
            step.SetBuffer(step.Buffer() - 1);
    Engine().ClearPointBuffer(true, buffer);
    return true;
}

bool CCreatePointBufferFeature::Run(CItem& item, RUN_STRUCT&) {
    EmptyBuffer(Engine(), item);
    return true;
}

bool CCreatePointBufferFeature::GetSetup(CItem& item, int) {
    CEngine& engine = Engine();
    engine.ClearSetupArray();
    engine.AddSetupString(item.m_strName);
    engine.AddSetupString("");
    engine.AddSetupString(fmt::format("{} {} = {}", GetTextEntry(EngineText::Point),
                                      GetTextEntry(EngineText::Count),
                                      engine.GetPointBufferSize(PointBufferStep{item}.Buffer())));
    return true;
}

CItem CBufferUserFeature::ItemOfPicks() {
    Engine().ClearTeachArray();
    CItem item;
    item.m_arrName = Engine().GetPickedNames();
    return item;
}

// The name is assigned after Adopt, so it replaces whatever the item brought along. The result is
// the program's own item, which callers need for work that follows the adding, or null if it was
// refused.
CItem* CBufferUserFeature::AddNumbered(CItem item) {
    Adopt(item, NameSlot::None);
    item.m_strName = Engine().AssignItemName(NameSlot::None);
    return AddToProgram(std::move(item));
}

CItem* CBufferUserFeature::BufferStepOf(const CItem& item) const {
    CItem* source = Source(item, 0);
    // The source is found by name, so its kind is checked before anything reads a buffer number
    // from it.
    return source && source->Has(KindBit::PointBuffer) ? source : nullptr;
}

std::string CBufferUserFeature::GetString(int, const CItem& item) const {
    if (!Engine().GetControl().lineDetail || item.m_arrName.empty())
        return GetItemName();
    return fmt::format("{} ({})", GetItemName(), GetSubString(kWithoutName, item));
}

bool CBufferUserFeature::GetSetup(CItem& item, int) {
    CEngine& engine = Engine();
    engine.ClearSetupArray();
    engine.AddSetupString(GetItemName());
    engine.AddSetupString("");
    engine.AddSetupString(fmt::format("{}: {}", GetTextEntry(EngineText::Buffer),
                                      PointBufferStep{item}.BufferName()));
    return true;
}

// The order of the picks matters: the first must be the buffer, as BufferStepOf reads source 0,
// and the later ones are points.
PickTerms CAddPointBufferFeature::NextPick() const {
    return {.accepts = {PickCount() == 0 ? KindBit::PointBuffer : KindBit::Point},
            .hint = " (> 2",
            .canFinish = PickCount() >= 2};
}

bool CAddPointBufferFeature::Create(CItem item) {
    PointBufferStep step{item};
    // PointNames leaves out the first name, so an item that names only a buffer is refused as
    // well.
    if (step.PointNames().empty())
        return false;
    if (const CItem* bufferStep = BufferStepOf(item))
        step.SetBuffer(PointBufferStep{*bufferStep}.Buffer());

    const CItem* added = AddNumbered(std::move(item));
    // The item was moved from, so the points are read from the added one. They enter the buffer
    // during teaching, without waiting for a run.
    if (added)
        AppendPoints(*added);
    return added != nullptr;
}

void CAddPointBufferFeature::AppendPoints(const CItem& item) {
    CItem* bufferStep = BufferStepOf(item);
    if (!bufferStep)
        return;
    const PointBufferStep step{item};
    for (const std::string& name : step.PointNames()) {
        const CItem* source = Engine().GetItem(name);
        // A source that is gone is passed over and leaves the Create step's validity alone,
        // whereas one that is not valid clears it. With three names of which one is not valid, two
        // points are added and the Create step becomes invalid.
        if (!source)
            continue;
        if (!source->IsValid()) {
            bufferStep->SetValid(false);
            continue;
        }
        CBufferPoint entry;
        entry.m_wKind = source->m_wKind;
        entry.m_strName = name;
        // The entry receives the position as it is at this moment, so each pass of a loop can
        // contribute its own.
        PointOf(*source).SetPoint(entry);
        Engine().AddPointBuffer(std::move(entry), PointBufferStep{*bufferStep}.Buffer(), false);
    }
}

bool CAddPointBufferFeature::Delete(CItem& item) {
    const PointBufferStep step{item};
    if (const CItem* bufferStep = BufferStepOf(item))
        for (const std::string& name : step.PointNames())
            Engine().DeletePointBuffer(name, PointBufferStep{*bufferStep}.Buffer());
    return true;
}

// Adds no points, so that recalculating the program does not fill the buffer a second time. That
// is left to Run.
bool CAddPointBufferFeature::Calculation(CItem& item, bool) {
    item.SetValid(true);
    return true;
}

bool CAddPointBufferFeature::Run(CItem& item, RUN_STRUCT&) {
    AppendPoints(item);
    return true;
}

bool CAddPointBufferFeature::GetSetup(CItem& item, int layout) {
    // This must come first, because it clears the setup array before writing its own lines.
    CBufferUserFeature::GetSetup(item, layout);
    const PointBufferStep step{item};
    // A scratch item holds the point names alone, so that the buffer, already listed by the base
    // class, is not shown among them.
    CItem points;
    points.m_arrName.assign(step.PointNames().begin(), step.PointNames().end());
    Engine().AddSetupString(GetSubString(kWithoutName, points));
    return true;
}

bool CClearPointBufferFeature::EndTeach(bool) {
    const CItem* added = AddNumbered(ItemOfPicks());
    if (CItem* bufferStep = added ? BufferStepOf(*added) : nullptr)
        EmptyBuffer(Engine(), *bufferStep);
    return added != nullptr;
}

// Only adds the step. The buffer keeps its points until Run, whereas EndTeach empties it right
// after adding.
bool CClearPointBufferFeature::Create(CItem item) {
    return AddNumbered(std::move(item)) != nullptr;
}

bool CClearPointBufferFeature::Run(CItem& item, RUN_STRUCT&) {
    if (CItem* bufferStep = BufferStepOf(item))
        EmptyBuffer(Engine(), *bufferStep);
    return true;
}

}  // namespace kep

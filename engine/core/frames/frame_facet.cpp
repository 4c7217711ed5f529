/*
 * Finds the frame in force at a program line or under a name, and converts points between machine
 * coordinates and that frame. The frames sit in one FrameTable, each stored relative to the one
 * before it, so moving one moves the later ones too. AddFrame takes in a newly taught frame: at an
 * edit line it goes through InsertAtEditLine and InsertFrame to UpdateFrame, which reruns the
 * frame steps; at the program's end it only appends to the table. The edit line, the run line and
 * the active frame number belong to the engine, not to this facet.
 */
#include "engine/core/frames/frame_facet.h"

#include "engine/core/control.h"
#include "engine/core/frames/frame_table.h"
#include "engine/core/frames/stored_positions.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/records/item.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"

#include <algorithm>
#include <utility>

namespace kep {
namespace {

constexpr int kNoFrame = -1;
constexpr std::string_view kNoFrameName = "None";

// Expects the frame's own step to stand at the edit line already. Positions after it go out to
// machine coordinates through the old chain of frames and come back through the new one, so both
// carries must start at the same line and enclose the insertion.
void InsertAtEditLine(CEngine& engine, CFrame frame) {
    const int editLine = engine.GetEditLine();
    // The new step has pushed the later frame steps down by a line.
    engine.RescanFrameLine(editLine + 1);

    // To the program's end, because a later frame that builds on its predecessor moves too.
    CarryStoredPositions(engine, editLine + 1, Carry::ToMachine);
    frame.line = editLine;
    engine.InsertFrame(std::move(frame));
    CarryStoredPositions(engine, editLine + 1, Carry::IntoFrame);

    // InsertFrame reads the edit line to find the frame's place in the table, so it can be cleared
    // only now.
    engine.SetEditLine(kNoLine);
}

// Runs the frame steps before `endLine` in line order and leaves all other steps alone. Lines
// without an item or a handler are passed over.
void RunFrameSteps(CEngine& engine, int endLine) {
    for (int line = 0; line < endLine; ++line) {
        CItem* item = engine.GetItem(line);
        CFeature* handler = item && item->Has(KindBit::Frame) ? engine.GetFeature(*item) : nullptr;
        if (!handler)
            continue;
        engine.SetRunLine(line);
        RUN_STRUCT run{.m_nLine = line};
        handler->Run(*item, run);
    }
}

// Keeps "none" out of the sum: with one extra frame, -1 would otherwise become 0, the base frame.
int FrameAlongChain(int inForce, int extra) {
    return inForce == kNoFrame ? kNoFrame : inForce + extra;
}

}  // namespace

struct FrameFacet::State {
    FrameTable table;
};

FrameFacet::FrameFacet() = default;

FrameTable& FrameFacet::GetFrameTable() {
    return m_state->table;
}

const FrameTable& FrameFacet::GetFrameTable() const {
    return m_state->table;
}

int FrameFacet::GetFrameTotal() const {
    return m_state->table.Size();
}

CFrame* FrameFacet::GetFrameStruct(int number) {
    return m_state->table.At(number);
}

int FrameFacet::GetFrameLine(int number) const {
    const CFrame* frame = m_state->table.At(number);
    return frame ? frame->line : kNoLine;
}

int FrameFacet::FindFrame(int line) {
    const FrameTable& table = m_state->table;
    if (table.IsEmpty() || line < 0)
        return table.Last();

    // A line that holds no step, such as one past the program's end, has no frame in force.
    const CItem* item = Engine().GetItem(line);
    const CFeature* handler = item ? Engine().GetFeature(*item) : nullptr;
    if (!handler)
        return kNoFrame;
    // A frame step at line 0 shares its line with the base frame, in which a run begins.
    if (line == 0)
        return handler->IsKind() == StepCategory::Frame && Engine().GetMode() != WorkMode::Run;
    // The table's lines need not rise, so a later frame may carry a smaller line than the base
    // frame. The check on frame 0 keeps such a frame from being found before the base frame's
    // line.
    return line < GetFrameLine(0) ? kNoFrame : table.LastUpToLine(line);
}

int FrameFacet::FindFrameBefore(int line) const {
    const FrameTable& table = m_state->table;
    return table.IsEmpty() || line < 0 ? table.Last() : std::max(table.LastUpToLine(line - 1), 0);
}

// The base name means frame 0 whatever name is stored in it; in an empty table it is looked up
// like any other.
int FrameFacet::FindFrame(std::string_view name) const {
    const FrameTable& table = m_state->table;
    return name == kBaseFrameName && !table.IsEmpty() ? 0 : table.Find(name);
}

int FrameFacet::FindFrameLine(std::string_view name) {
    return name == kBaseFrameName ? 0 : Engine().FindItem(name);
}

std::string FrameFacet::GetFrameName(int line) const {
    const FrameTable& table = m_state->table;
    if (line == 0 && !table.IsEmpty())
        return std::string{kBaseFrameName};
    const CFrame* frame = table.At(line < 0 ? table.Last() : table.LastUpToLine(line));
    return frame ? frame->name : std::string{kNoFrameName};
}

std::string FrameFacet::GetEditFrameName() const {
    const CFrame* frame = m_state->table.At(FindFrameBefore(Engine().GetEditLine()));
    return frame ? frame->name : std::string{kNoFrameName};
}

int FrameFacet::GetValidFrameTotal(int line) {
    const int lastLine = line >= 0 ? line : Engine().GetEditLine() - 1;
    return std::min(FindFrame(lastLine) + 1, GetFrameTotal());
}

int FrameFacet::GetActiveFrameNumber() const {
    return Engine().GetControl().activeFrame;
}

void FrameFacet::SetActiveFrameNumber(int number) {
    // The upper limit is applied last, so that an empty table gives -1 and not 0.
    Engine().GetControl().activeFrame = std::min(std::max(number, 0), m_state->table.Last());
}

void FrameFacet::GetFrame(CDPoint& point, int number) const {
    m_state->table.CarryInto(point, number);
}

void FrameFacet::GetFrame(int line, CDPoint& point, int extra) {
    GetFrame(point, FrameAlongChain(FindFrame(line), extra));
}

void FrameFacet::GetFrame(int line, CFrame& frame) {
    m_state->table.CarryInto(frame, FindFrame(line));
}

void FrameFacet::GetFrame(std::string_view name, CDPoint& point) {
    if (name.empty())
        return;
    // The base name and names that no frame has go by line instead, so a point can also be carried
    // into the frame in force at an ordinary step.
    const int number = name == kBaseFrameName ? kNoFrame : FindFrame(name);
    if (number == kNoFrame)
        GetFrame(FindFrameLine(name), point);
    else
        GetFrame(point, number);
}

void FrameFacet::GetReverseFrame(CDPoint& point, int number) const {
    m_state->table.CarryBack(point, number);
}

void FrameFacet::GetReverseFrame(int line, CDPoint& point, int extra) {
    GetReverseFrame(point, FrameAlongChain(FindFrame(line), extra));
}

void FrameFacet::GetReverseFrame(int line, CFrame& frame) {
    m_state->table.CarryBack(frame, FindFrame(line));
}

// With extra frames, the count starts from the frame in force at the step's line. For the base
// name `extra` is dropped.
void FrameFacet::GetReverseFrame(std::string_view name, CDPoint& point, int extra) {
    if (name.empty())
        return;
    // Not by its line: in a run, line 0 means the base frame even if a frame step stands there.
    if (const int number = FindFrame(name); number > 0 && extra == 0)
        GetReverseFrame(point, number);
    else
        GetReverseFrame(FindFrameLine(name), point, name == kBaseFrameName ? 0 : extra);
}

void FrameFacet::GetDrawFrame(int number, CDPoint& point, bool force) const {
    if (number > 0 && (force || Engine().GetControl().partGraph != 0))
        GetFrame(point, number);
}

int FrameFacet::AddFrame(CFrame frame) {
    // Copied first, because the frame is moved away before its name is needed again.
    const std::string name = frame.name;
    if (Engine().GetEditLine() >= 0) {
        InsertAtEditLine(Engine(), std::move(frame));
    } else {
        frame.line = std::max(Engine().GetTotal() - 1, 0);
        m_state->table.InsertAfter(m_state->table.Last(), std::move(frame));
    }
    // An insertion at an edit line can land anywhere in the table, so the number is looked up by
    // name.
    SetActiveFrameNumber(FindFrame(name));
    return GetFrameTotal();
}

// The table converts the frame out of machine coordinates; the frame steps are then rerun so that
// the frames behind it fit the new chain.
void FrameFacet::InsertFrame(CFrame frame) {
    FrameTable& table = m_state->table;
    const int editLine = Engine().GetEditLine();
    table.InsertAfter(editLine < 0 ? table.Last() : table.LastUpToLine(editLine), std::move(frame));
    UpdateFrame();
}

void FrameFacet::ModifyFrame(int line, CFrame& frame) {
    FrameTable& table = m_state->table;
    const int number = table.Find(frame.name);
    CFrame* stored = table.At(number);
    if (!stored)
        return;
    // The base frame has number 0 and so is carried into frame -1, which leaves it in machine
    // coordinates. When no frame has the name, `frame` is not converted at all.
    table.CarryInto(frame, number - 1);
    // What an alignment has noted in the stored frame outlives the frame's recalculation.
    const auto referencePoints = stored->referencePoints;
    *stored = frame;
    stored->referencePoints = referencePoints;
    stored->line = line;
}

int FrameFacet::DeleteFrame(std::string_view name) {
    const int number = m_state->table.Find(name);
    if (number == kNoFrame)
        return kNoFrame;
    m_state->table.Erase(number);
    const int active = GetActiveFrameNumber();
    // The total is already the reduced one. Deleting frame 3 of four while it is active leaves
    // three, so 2 becomes active; deleting an active frame with a successor keeps the number,
    // which now means that successor.
    if (active > number || (active == number && number == GetFrameTotal()))
        SetActiveFrameNumber(number - 1);
    return number;
}

void FrameFacet::RemoveLastFrame() {
    m_state->table.Erase(m_state->table.Last());
}

void FrameFacet::RemoveFrame(std::string_view) {}

void FrameFacet::OffsetFrame(double x, double y, double z) {
    // Asking for the frame to change it also drops the table's cached paths from frame 0 on, so
    // the next conversion uses the new origin.
    if (CFrame* base = GetFrameStruct(0))
        base->origin.MoveTo({x, y, z});
}

void FrameFacet::ClearFrame() {
    m_state->table.Clear();
}

void FrameFacet::UpdateFrame() {
    constexpr int kFirstPassLines = 1000;
    if (m_state->table.IsEmpty())
        return;
    // The first pass brings the frames' lines up to date, by which the second finds their parents.
    RunFrameSteps(Engine(), std::min(Engine().GetTotal(), kFirstPassLines));
    RunFrameSteps(Engine(), Engine().GetTotal());
}

// Steps are matched to frames by name, so this works while the stored lines are out of date. A
// frame step whose frame is not made yet is passed over.
void FrameFacet::RescanFrameLine(int from) {
    for (int line = std::max(from, 0); const CItem* item = Engine().GetItem(line); ++line) {
        if (!item->Has(KindBit::Frame))
            continue;
        if (CFrame* frame = GetFrameStruct(FindFrame(item->m_strName)))
            frame->line = line;
    }
}

}  // namespace kep

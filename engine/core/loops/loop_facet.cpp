/*
 * Wraps a LoopStack with the operations that loop steps need, and adds a list of file points
 * shared by the open loops. A loop is opened first, completed by one of the two end methods, then
 * advanced pass by pass and finally removed. A counted or pattern loop advances through the stack,
 * whereas a file loop takes its offset from the point list. When an inner loop needs that list,
 * the outer contents wait in a map until the inner loop is removed.
 */
#include "engine/core/loops/loop_facet.h"

#include "engine/core/lists/indexing.h"
#include "engine/core/loops/loop_stack.h"

#include <map>
#include <utility>
#include <vector>

namespace kep {
namespace {

void SetStep(CLoopPoint& loop, const LoopOffset& step) {
    loop.x = step[0];
    loop.y = step[1];
    loop.z = step[2];
}

}  // namespace

struct LoopFacet::State {
    LoopStack loops;
    std::vector<LoopOffset> filePoints;
    std::map<int, std::vector<LoopOffset>> putAside;  ///< by the depth of the loop that did it
};

LoopFacet::LoopFacet() = default;

int LoopFacet::AddStartLoop(int line, const LoopOffset& origin) {
    m_state->loops.Open(line);
    m_state->loops.Innermost()->m_dOrigin = origin;
    return GetLoopTotal() - 1;
}

LoopOffset LoopFacet::GetLoopOrigin() const {
    const CLoopPoint* loop = m_state->loops.Innermost();
    return loop ? loop->m_dOrigin : LoopOffset{};
}

bool LoopFacet::AddEndLoop(int endLine, int count, const LoopOffset& step) {
    CLoopPoint* loop = m_state->loops.Innermost();
    if (!loop)
        return false;
    loop->m_nEndLine = endLine;
    // Passes count from 0, so a count of 3 stores 2 as the last pass. A count of 0 stores -1,
    // which IfLastLoopDone never accepts as finished.
    if (count >= 0)
        loop->m_nLastPass = count - 1;
    // The pass just run is number 0; the next advance makes it 1.
    loop->m_nPass = 0;
    SetStep(*loop, step);
    return true;
}

bool LoopFacet::AddPatternEndLoop(LoopPattern pattern, int endLine, int columns, int rows,
                                  double diameter, const LoopOffset& step) {
    CLoopPoint* loop = m_state->loops.Innermost();
    if (!loop)
        return false;
    loop->m_nKind = LoopKind::Pattern;
    loop->m_nPattern = pattern;
    loop->m_nEndLine = endLine;
    // Columns are counted by the pass and rows separately: 4 columns and 3 rows store 3 and 2.
    loop->m_nLastPass = columns - 1;
    loop->m_nLastRow = rows - 1;
    loop->m_dDiameter = diameter;
    SetStep(*loop, step);
    return true;
}

bool LoopFacet::GetLoopFlag() const {
    const CLoopPoint* loop = m_state->loops.Innermost();
    return loop && loop->m_nFlag != 0;
}

void LoopFacet::SetLoopFlag(bool completed) {
    if (CLoopPoint* loop = m_state->loops.Innermost())
        loop->m_nFlag = completed;
}

std::optional<LoopPass> LoopFacet::GetLoopOffset() {
    return m_state->loops.Advance();
}

bool LoopFacet::IfLastLoopDone() const {
    const CLoopPoint* loop = m_state->loops.Innermost();
    // Both the column and the row must have reached their last value. With last pass 3 and last
    // row 2, pass 3 in row 1 is not the end.
    return loop && loop->m_nLastPass >= 0 && loop->m_nPass >= loop->m_nLastPass &&
           loop->m_nRow >= loop->m_nLastRow;
}

LoopNumber LoopFacet::GetLoopNumber() const {
    const CLoopPoint* loop = m_state->loops.Innermost();
    if (!loop)
        return {};
    // A negative last pass is handed on as the count; otherwise last pass 2 gives a count of 3.
    return {.count = loop->m_nLastPass < 0 ? loop->m_nLastPass : loop->m_nLastPass + 1,
            .current = loop->m_nPass + 1};
}

void LoopFacet::RemoveLastLoop() {
    // The key is the depth before closing, so the points must be taken back before the loop is
    // popped.
    if (auto outer = m_state->putAside.extract(GetLoopTotal()))
        m_state->filePoints = std::move(outer.mapped());
    m_state->loops.Close();
}

void LoopFacet::ClearLoop() {
    // The current file points survive this; only the loops and the lists put aside go.
    m_state->loops.Clear();
    m_state->putAside.clear();
}

int LoopFacet::GetLoopTotal() const {
    return m_state->loops.Size();
}

bool LoopFacet::IfInLoop() const {
    return GetLoopTotal() > 0;
}

std::string LoopFacet::GetLoopString() const {
    return m_state->loops.PassText();
}

std::vector<int> LoopFacet::GetLoopPasses() const {
    return m_state->loops.Passes();
}

void LoopFacet::AddFileLoopPoint(const LoopOffset& point) {
    m_state->filePoints.push_back(point);
}

void LoopFacet::ChangeFileLoopPoint(int index, const LoopOffset& point) {
    if (LoopOffset* stored = ElementAt(m_state->filePoints, index))
        *stored = point;
}

std::optional<LoopPass> LoopFacet::GetFileLoopPoint(int index) {
    // The point is looked up first, so that a bad index leaves the pass counter alone.
    const LoopOffset* point = ElementAt(m_state->filePoints, index);
    if (!point)
        return std::nullopt;
    // The offset is the point alone; unlike GetLoopOffset, nothing from outer loops is added.
    LoopPass next{.offset = *point};
    if (CLoopPoint* loop = m_state->loops.Innermost()) {
        next.line = loop->m_nStartLine;
        ++loop->m_nPass;
    }
    return next;
}

int LoopFacet::GetFileLoopPointTotal() const {
    return CountOf(m_state->filePoints);
}

void LoopFacet::ClearFileLoop() {
    // With two loops open the list is stored under 2, where RemoveLastLoop finds it. If that depth
    // already has a list, try_emplace keeps the first, so clearing again in the same loop does not
    // overwrite the outer points.
    if (GetLoopTotal() > 1)
        m_state->putAside.try_emplace(GetLoopTotal(), std::move(m_state->filePoints));
    m_state->filePoints.clear();
}

}  // namespace kep

/*
 * Keeps the open loops in a vector and works out where the next pass lies. Advance moves only the
 * innermost loop, by a rule that depends on its kind, then adds up what each open loop
 * contributes. Pattern loops use m_nPass as the column and m_nRow as the row, while counted loops
 * use m_nPass alone.
 */
#include "engine/core/loops/loop_stack.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kep {
namespace {

LoopOffset CellOffset(const CLoopPoint& loop) {
    return {loop.m_nPass * loop.x, loop.m_nRow * loop.y, 0};
}

// A circular pattern shifts only its own passes, not those of the loops inside it.
LoopOffset Contribution(const CLoopPoint& loop, bool innermost) {
    if (loop.m_nKind == LoopKind::Counted)
        return {loop.m_nPass * loop.x, loop.m_nPass * loop.y, loop.m_nPass * loop.z};
    if (loop.m_nPattern == LoopPattern::Rectangle || innermost)
        return CellOffset(loop);
    return {};
}

// A row ends after its last column has been visited.
void WrapAtEndOfRow(CLoopPoint& loop) {
    // With last column 2 and last row 1, pass 3 in row 0 becomes pass 0 in row 1. The last row
    // does not wrap, so its pass can exceed the last column, which AdvanceInCircle takes as the
    // end.
    if (loop.m_nRow < loop.m_nLastRow && loop.m_nPass > loop.m_nLastPass) {
        loop.m_nPass = 0;
        ++loop.m_nRow;
    }
}

// The circle is inscribed in the square from (0, 0) to (diameter, diameter).
bool CellHasCornerInCircle(const CLoopPoint& loop) {
    const double radius = loop.m_dDiameter / 2;
    const auto nearestCorner = [radius](int index, double pitch) {
        // Gives the distance from the centre to the nearer edge of the cell on one axis. For
        // diameter 4 and pitch 0.5, cell 0 gives 1.5 on both axes; the corner is then about 2.12
        // away, beyond radius 2, and the cell is skipped.
        return std::min(std::abs(index * pitch - radius), std::abs((index + 1) * pitch - radius));
    };
    return std::hypot(nearestCorner(loop.m_nPass, loop.x), nearestCorner(loop.m_nRow, loop.y)) <
           radius;
}

bool AdvanceInCircle(CLoopPoint& loop) {
    do {
        ++loop.m_nPass;
        WrapAtEndOfRow(loop);
        // Tested before the circle check, so the search ends when the cells left in the last row
        // all lie outside.
        if (loop.m_nPass > loop.m_nLastPass)
            return false;
    } while (!CellHasCornerInCircle(loop));
    return true;
}

bool AdvanceOnePass(CLoopPoint& loop) {
    if (loop.m_nKind == LoopKind::Pattern && loop.m_nPattern == LoopPattern::Circle)
        return AdvanceInCircle(loop);
    ++loop.m_nPass;
    if (loop.m_nKind == LoopKind::Pattern)
        WrapAtEndOfRow(loop);
    // Counted and rectangular loops advance without limit here; their end has to be detected from
    // the last pass and row.
    return true;
}

}  // namespace

void LoopStack::Open(int line) {
    m_loops.emplace_back().m_nStartLine = line;
}

void LoopStack::Close() {
    if (!m_loops.empty())
        m_loops.pop_back();
}

std::optional<LoopPass> LoopStack::Advance() {
    CLoopPoint* innermost = Innermost();
    if (!innermost || !AdvanceOnePass(*innermost))
        return std::nullopt;

    LoopPass next{.line = innermost->m_nStartLine};
    for (const CLoopPoint& loop : m_loops) {
        // The address identifies the innermost loop, so the iteration must use references, not
        // copies. An outer counted loop at pass 1 with x 10 and an inner one at pass 2 with x 3
        // give 16.
        const LoopOffset part = Contribution(loop, &loop == innermost);
        for (std::size_t axis = 0; axis < part.size(); ++axis)
            next.offset[axis] += part[axis];
    }
    return next;
}

std::string LoopStack::PassText() const {
    std::string text;
    for (const int pass : Passes()) {
        text += text.empty() ? " (" : ", ";
        text += std::to_string(pass);
    }
    return text.empty() ? text : text + ")";
}

std::vector<int> LoopStack::Passes() const {
    std::vector<int> passes;
    passes.reserve(m_loops.size());
    for (const CLoopPoint& loop : m_loops)
        passes.push_back(loop.m_nPass + 1);
    return passes;
}

}  // namespace kep

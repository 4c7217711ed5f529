// The loops that are open in a running program, innermost last, and the arithmetic of their passes.
#pragma once

#include "engine/core/loops/loop_pass.h"
#include "engine/core/records/run_records.h"

#include <optional>
#include <string>
#include <vector>

namespace kep {

class LoopStack {
public:
    int Size() const { return static_cast<int>(m_loops.size()); }
    CLoopPoint* Innermost() { return m_loops.empty() ? nullptr : &m_loops.back(); }
    const CLoopPoint* Innermost() const { return m_loops.empty() ? nullptr : &m_loops.back(); }

    void Open(int line);
    void Close();
    void Clear() { m_loops.clear(); }

    /// Moves the innermost loop on and sums the offsets of all open loops. There is no pass when
    /// no loop is open or a circular pattern has run out of cells.
    std::optional<LoopPass> Advance();

    /// The pass numbers, outermost first, as in " (2, 3)"; empty outside loops.
    std::string PassText() const;
    /// The same numbers, counted from 1.
    std::vector<int> Passes() const;

private:
    std::vector<CLoopPoint> m_loops;
};

}  // namespace kep

// The engine's side of the Do and While steps: the open loops, and the list of positions that a
// file or pattern loop visits. All operations on "the loop" mean the innermost one.
#pragma once

#include "engine/core/facet.h"
#include "engine/core/loops/loop_pass.h"

#include <optional>
#include <string>
#include <vector>

namespace kep {

enum class LoopPattern;

class LoopFacet : public Facet<LoopFacet> {
public:
    LoopFacet();

    /// Opens a loop at the line of a Do step and returns its depth, from 0.
    int AddStartLoop(int line, const LoopOffset& origin = {});
    /// The run's offset when the loop was opened.
    LoopOffset GetLoopOrigin() const;

    /// Complete the loop when its While step is first reached; false when no loop is open.
    /// A count of 0 never reports its last pass, and a negative one leaves the count as it is.
    bool AddEndLoop(int endLine, int count, const LoopOffset& step);
    bool AddPatternEndLoop(LoopPattern pattern, int endLine, int columns, int rows, double diameter,
                           const LoopOffset& step);

    /// Whether the While step has completed the loop.
    bool GetLoopFlag() const;
    void SetLoopFlag(bool completed);

    /// Advances the loop by one pass. The offset is the sum over all open loops.
    std::optional<LoopPass> GetLoopOffset();
    bool IfLastLoopDone() const;
    LoopNumber GetLoopNumber() const;
    void RemoveLastLoop();

    void ClearLoop();
    int GetLoopTotal() const;
    bool IfInLoop() const;
    /// The pass numbers, outermost first, as in " (2, 3)"; empty outside loops.
    std::string GetLoopString() const;
    /// The pass numbers, outermost first, counted from 1; empty outside loops.
    std::vector<int> GetLoopPasses() const;

    void AddFileLoopPoint(const LoopOffset& point);
    void ChangeFileLoopPoint(int index, const LoopOffset& point);
    /// Advances the loop by one pass, whose offset is that point; its line is -1 outside loops.
    /// An index outside the list gives no pass and changes nothing.
    std::optional<LoopPass> GetFileLoopPoint(int index);
    int GetFileLoopPointTotal() const;
    /// Within an inner loop, the list is only put aside until that loop is removed.
    void ClearFileLoop();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep

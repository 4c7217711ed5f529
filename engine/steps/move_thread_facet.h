// The move thread, which works through a queue of stage moves and samples the position meanwhile.
#pragma once

#include "engine/core/facet.h"

namespace kep {

class MoveThreadFacet : public Facet<MoveThreadFacet> {
public:
    /// `priority` runs from 0, the lowest, to 4.
    virtual void StartMoveThread(int priority);
    virtual void StopMoveThread();

    /// A paused thread takes no task and does not read the stage.
    void PauseMoveThread(bool pause);
    /// Whether there is a move thread.
    bool IfInMoveThread() const;
    /// True when it is idle with nothing queued, or when there is none.
    bool IfMoveThreadDone() const;
    /// The position of an axis as the thread last read it.
    double FlyMoveThreadPos(int axis) const;

protected:
    /// On models from 1000, finds the measurement by which a repeated part is adjusted.
    void CheckAdjustDataZero();
};

}  // namespace kep

#include "engine/steps/move_thread_facet.h"
#include "engine/steps/run_facet.h"
#include "platform/not_built.h"

namespace kep {

bool RunFacet::Run(RUN_STRUCT&) {
    return NotBuilt("running a program line");
}

void RunFacet::StartRunThread() {
    NotBuilt("run thread");
}

void MoveThreadFacet::StartMoveThread(int) {
    NotBuilt("move thread");
}

void MoveThreadFacet::CheckAdjustDataZero() {
    NotBuilt("adjustment record");
}

// Until the threads can be started, these answer as they do when there is no thread.

void RunFacet::StopRunThread() {}

void MoveThreadFacet::StopMoveThread() {}

bool MoveThreadFacet::IfInMoveThread() const {
    return false;
}

bool MoveThreadFacet::IfMoveThreadDone() const {
    return true;
}

double MoveThreadFacet::FlyMoveThreadPos(int) const {
    return 0.0;
}

}  // namespace kep

/*
 * Answers a true-position set-up with NotBuilt's result and leaves the step untouched.
 */
#include "app/measpages/pending.h"

#include "platform/not_built.h"

namespace kep {

bool SetupTruePositionStep(CEngine&, CFeature&, CItem&) {
    return NotBuilt("the true position page");
}

}  // namespace kep

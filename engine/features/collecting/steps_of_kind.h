// The program's steps of one kind, each seen through its view.
#pragma once

#include <vector>

#include "engine/core/program/step.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"

namespace kep {

template <class View>
std::vector<View> StepsOfKind(const CEngine& engine, StepKind kind) {
    std::vector<View> steps;
    for (const int line : LinesFrom(engine, 0))
        if (CItem* item = engine.GetItem(line); item && item->m_wKind == kind)
            steps.emplace_back(*item);
    return steps;
}

}  // namespace kep

// Steps without a calculation, for tests of what the program does with whole programs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/document/document.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"

namespace kep {

/// Appends it, and marks the program changed.
inline CItem& AddPlainStep(std::string name, KindBit shape = KindBit::Point,
                           std::vector<std::string> sources = {}) {
    CItem item;
    item.m_wKind = StepKind::Point;
    item.m_strName = std::move(name);
    item.m_arrName = std::move(sources);
    item.Set(shape);
    App().Document().MarkProgramChanged();
    return *App().Engine().GetItem(App().Engine().AddItem(std::move(item)));
}

}  // namespace kep

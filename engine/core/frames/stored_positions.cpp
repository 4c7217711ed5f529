/*
 * Walks the program from a given line until GetItem finds no step, and converts the stage
 * positions of teach hits, Tool steps and groups between frame and machine coordinates. Each is
 * converted through the frame that FindFrameBefore or the group call takes for its line, so the
 * frames must not change during a pass.
 */
#include "engine/core/frames/stored_positions.h"

#include <string>
#include <unordered_set>

#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/geometry/point.h"

namespace kep {
namespace {

void CarryItem(CEngine& engine, CItem& item, int line, Carry carry) {
    CDPoint position;
    position.GetScale(item);
    if (carry == Carry::ToMachine)
        engine.GetReverseFrame(position, engine.FindFrameBefore(line));
    else
        engine.GetFrame(position, engine.FindFrameBefore(line));
    position.SetScale(item);
}

void CarryGroup(CEngine& engine, int group, int line, Carry carry) {
    if (carry == Carry::ToMachine)
        engine.ReverseFramePosObjGroup(group, line);
    else
        engine.FramePosObjGroup(group, line);
}

}  // namespace

void CarryStoredPositions(CEngine& engine, int firstLine, Carry carry) {
    // Steps may share a tool hit or a group, which must be carried only once.
    std::unordered_set<const CItem*> hits;
    std::unordered_set<int> groups;

    for (int line = firstLine; CItem* item = engine.GetItem(line); ++line) {
        // A shared hit is converted at the first line that names it. Both passes must therefore
        // start at the same line, or the hit could leave through one frame and come back through
        // another.
        for (const std::string& source : item->m_arrName) {
            if (CItem* hit = engine.GetTeachItem(source); hit && hits.insert(hit).second)
                CarryItem(engine, *hit, line, carry);
        }
        if (item->m_wKind == StepKind::Tool)
            CarryItem(engine, *item, line, carry);
        else if (item->m_wKind == StepKind::Group && groups.insert(item->m_wGroup).second)
            CarryGroup(engine, item->m_wGroup, line, carry);
    }
}

}  // namespace kep

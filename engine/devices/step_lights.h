// The lighting that a step is taught under, kept in its item and put back when it runs.
//
// An item has room for the top, bottom and auxiliary light, and for four ring segments in percent
// or eight as words. Further segments are left as they are.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/records/step_view.h"

namespace kep {

class CEngine;

/// The light levels kept in an item: the main lights by their channel, and the ring's segments.
class LitStep : public StepView {
public:
    using StepView::StepView;

    /// Of the top, bottom or auxiliary light, or of a ring segment kept in a byte.
    int Level(int channel) const { return Light(channel); }
    void SetLevel(int channel, int level) { SetLight(channel, level); }
    /// Of a ring segment kept in a word.
    int SegmentWord(int segment) const { return Item().m_wLight1.at(Index(segment)); }
    void SetSegmentWord(int segment, int level) {
        Edit().m_wLight1.at(Index(segment)) = static_cast<std::uint16_t>(level);
    }

private:
    static std::size_t Index(int segment) { return static_cast<std::size_t>(segment); }
};

void StoreLights(CEngine& engine, CItem& item);
/// Returns whether any light has changed.
bool SendLights(CEngine& engine, const CItem& item);
/// The same, and waits for lamps that have changed to settle.
void RestoreLights(CEngine& engine, const CItem& item);

}  // namespace kep

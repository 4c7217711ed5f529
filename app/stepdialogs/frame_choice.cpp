/*
 * Converts between the frame names that steps store and the frame numbers that lists show, and
 * limits which numbers a list may offer. The machine's frame 0 is the fallback both ways: an
 * unknown name gives 0, and a missing or unnamed frame gives the base name.
 */
#include "app/stepdialogs/frame_choice.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/geometry/frame.h"

namespace kep {

int FrameIndexOf(CEngine& engine, const std::string& name) {
    for (int index = 1; index < engine.GetFrameTotal(); ++index) {
        if (const CFrame* frame = engine.GetFrameStruct(index); frame && frame->name == name)
            return index;
    }
    return 0;
}

std::string FrameNameAt(CEngine& engine, int index) {
    const CFrame* frame = index >= 0 ? engine.GetFrameStruct(index) : nullptr;
    return frame && !frame->name.empty() ? frame->name : std::string{kBaseFrameName};
}

std::vector<std::string> FrameNames(CEngine& engine, int count) {
    std::vector<std::string> names;
    for (int index = 0; index < count; ++index)
        names.push_back(FrameNameAt(engine, index));
    return names;
}

int FramesBeforeEditedLine(CEngine& engine) {
    const int edited = engine.GetEditLine();
    const int line = edited == kNoLine ? engine.GetItemLine() : edited - 1;
    // The machine's frame is always there to choose.
    return std::max(1, std::min(engine.FindFrame(line) + 1, engine.GetFrameTotal()));
}

int ClampToList(int index, int count) {
    return count > 0 && index >= count ? count - 1 : index;
}

}  // namespace kep

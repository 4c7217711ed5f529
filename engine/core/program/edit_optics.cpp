// Fitting the machine to the program before a run, and the program to the camera.
#include <algorithm>
#include <optional>

#include "engine/core/program/edit_facet.h"
#include "engine/core/program/step.h"
#include "engine/devices/step_lights.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_array.h"
#include "platform/drawing/rect.h"

namespace kep {
namespace {

// Run preparation finds the first step with an image tool and sends that step's lights and field
// of view. The three resizing methods share one routine, differing only in direction and tool
// type, which compares the recorded image size with the camera's, shifts the tools and then
// records the new size.
const CItem* FirstToolStep(const CEngine& engine) {
    for (const int line : LinesFrom(engine, 0)) {
        if (const CItem* item = engine.GetItem(line); item && item->Has(KindBit::ImageTool))
            return item;
    }
    return nullptr;
}

void FollowImageSize(CEngine& engine, int direction, std::optional<ToolType> onlyType) {
    const Size placedFor = engine.GetImageSize();
    const Size size = engine.GetCameraImageSize();
    if (size.IsEmpty() || size == placedFor)
        return;

    // With no size recorded yet, the stored positions are updated even when a single type was
    // asked for, and no tools in hand move.
    if (!onlyType || placedFor.IsEmpty())
        engine.GetProgramTools().UpdatePositions(size.width, size.height);
    if (!placedFor.IsEmpty()) {
        // The centre shifts by half the growth: from 640 to 800 wide, x moves by 80, or by -80
        // when direction is -1.
        engine.MoveTools(direction * (size.width - placedFor.width) / 2,
                         direction * (size.height - placedFor.height) / 2, onlyType);
        engine.ClearToolEdgePoints();
    }
    engine.SetImageSize(size);
}

}  // namespace

void EditFacet::RunFirstToolItemSetting(FirstToolSettings settings) {
    const CItem* item = FirstToolStep(Engine());
    if (!item)
        return;
    if (settings.lights)
        SendLights(Engine(), *item);
    if (settings.fieldOfView)
        Engine().SetFOV(item->m_dFOV);
}

void EditFacet::ChangeImageSize() {
    FollowImageSize(Engine(), 1, std::nullopt);
}

void EditFacet::ChangeImageSizeBack() {
    FollowImageSize(Engine(), -1, std::nullopt);
}

void EditFacet::ChangeImageSize(ToolType type) {
    FollowImageSize(Engine(), 1, type);
}

}  // namespace kep

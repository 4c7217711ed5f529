#include "app/imageview/tool_following.h"

#include "devbase/util/numeric.h"
#include "engine/engine.h"

namespace kep {
namespace {

/// The distance in the display's pixels that the engine takes for `image` pixels of the picture,
/// or the nearest one that it can take where the picture is shown smaller than it is.
Point DisplayDistance(const CEngine& engine, Point image) {
    if (!engine.IfScaleImage())
        return image;
    const double scale = engine.GetImageScale();
    const auto along = [scale](int pixels) {
        const int display = round_to_int(pixels * scale);
        for (const int tried : {display, display + 1, display - 1})
            if (round_to_int(tried / scale) == pixels)
                return tried;
        return display;
    };
    return {along(image.x), along(image.y)};
}

}  // namespace

Point FollowPointer(CEngine& engine, Point last, Point now) {
    const Point wanted = now - last;
    if (wanted == Point{})
        return last;
    const Point before = engine.GetToolPos();
    engine.MoveToolRelativeScaled(DisplayDistance(engine, wanted));
    const Point moved = engine.GetToolPos() - before;
    return {moved.x == 0 ? now.x : last.x + moved.x, moved.y == 0 ? now.y : last.y + moved.y};
}

}  // namespace kep

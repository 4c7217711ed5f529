/*
 * LayoutImage settles the zoom first and derives size, margin and extent from it; OutputRect then
 * shifts that layout by the scroll position and clips it to the client.
 */
#include "app/imageview/image_layout.h"

#include <algorithm>

#include "platform/text/numbers.h"

namespace kep {
namespace {

constexpr int kOutputGrain = 8;

/// Half the room that is left over, or 0 where there is none.
int CentringMargin(int room, int used) {
    return std::max(room - used, 0) / 2;
}

}  // namespace

ImageLayout LayoutImage(Size client, Size image, double zoom, bool fit) {
    ImageLayout layout;
    if (image.width <= 0 || image.height <= 0) {
        layout.extent = client;
        return layout;
    }
    // The smaller ratio lets both sides fit: a 1600 by 1000 picture in an 800 by 600 client gives
    // 0.5 and 0.6, so 0.5, leaving margins of 50 above and below.
    if (fit && client.width > 0 && client.height > 0)
        zoom = std::min(1.0 * client.width / image.width, 1.0 * client.height / image.height);
    layout.zoom = zoom > 0 ? zoom : 1.0;
    layout.shown = {Truncate(image.width * layout.zoom), Truncate(image.height * layout.zoom)};
    layout.offset = {CentringMargin(client.width, layout.shown.width),
                     CentringMargin(client.height, layout.shown.height)};
    layout.extent = {std::max(client.width, layout.shown.width),
                     std::max(client.height, layout.shown.height)};
    return layout;
}

Rect OutputRect(const ImageLayout& layout, Point viewOrigin, Size client) {
    const Rect shown =
        Rect::At(layout.offset - viewOrigin, layout.shown).Intersected(Rect::Of(client));
    // The corner stays put, so the cut falls on the right and bottom: 803 becomes 800, and a side
    // under 8 becomes 0.
    return Rect::At(shown.TopLeft(), {shown.Width() - shown.Width() % kOutputGrain,
                                      shown.Height() - shown.Height() % kOutputGrain});
}

}  // namespace kep

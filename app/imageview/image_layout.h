// Where the picture lies in the image view: the zoom, the margin that centres a picture smaller
// than the view, and how far the view can scroll. Kept apart from the widget so that it can be
// worked out, and tested, without a window.
#pragma once

#include "platform/drawing/rect.h"

namespace kep {

struct ImageLayout {
    double zoom = 1.0;
    /// Added to a zoomed image position to give its place in the scrolled content.
    Point offset;
    /// The zoomed picture.
    Size shown;
    /// What the view scrolls over; never smaller than the client.
    Size extent;
};

/// With `fit` the whole picture is shown, keeping its aspect, and `zoom` is not used. A picture
/// without a size is taken at zoom 1.
ImageLayout LayoutImage(Size client, Size image, double zoom, bool fit);

/// What a copy or a save of the view takes: the part of the client that the picture covers at
/// the scroll position `viewOrigin`, each side cut down to a whole multiple of 8 pixels.
Rect OutputRect(const ImageLayout& layout, Point viewOrigin, Size client);

}  // namespace kep

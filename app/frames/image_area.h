// The zoom steps of a stored picture, and what the main window reads from the image. The image view
// does its own scrolling.
#pragma once

namespace kep {

/// Where `GetImageBrightness` looks. Any other value means the centre pixel.
enum class BrightnessSample { Off = 0, AtTool = 1, AroundCenter = 2, Quarters = 3 };

class ImageArea {
public:
    /// What the image takes at the present zoom, but at least 640 x 480.
    int GetImageAreaWidth() const;
    int GetImageAreaHeight() const;

    void OnZoom11();
    void OnZoomFit();
    void OnZoomIn();
    void OnZoomOut();
    /// Gives the still image to the graphics view, on the page that renders it.
    void OnRender3D();

    /// The grey level of a fresh frame.
    int GetImageBrightness(BrightnessSample sample) const;
};

}  // namespace kep

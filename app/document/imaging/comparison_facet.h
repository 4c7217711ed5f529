// The comparison picture held against the camera's: where it comes from, the difference of the
// subtract mode, and how the modes that lay it over the camera's picture begin and end.
#pragma once

#include "app/document/document_facet.h"

namespace kep {

enum class ImageMode;

class ComparisonFacet : public DocumentFacet<ComparisonFacet> {
public:
    /// The operator says where the picture comes from, a file or the camera, with its density
    /// and, for a subtraction, how the difference is shown. False when refused.
    bool SelectCompareImage(bool subtract);
    /// The camera's frame less the comparison picture, shifted by the offset of the settings.
    /// False, with a message, when the depths differ.
    bool CaptureReferenceImage();
    /// In the subtract mode the difference is taken again from a fresh frame.
    void RefreshSubtractImage();

    /// The overlay or the subtract mode begins with the comparison picture already in place.
    void StartOverlayMode(ImageMode mode);
    /// Back to the camera's picture alone from the overlay, subtract or blink mode.
    void EndOverlayMode();
    /// The camera's picture above the comparison picture, each at full size; or, with `on` false,
    /// the usual arrangement again.
    void ShowCompareMode(bool on);
    /// Ends whichever comparison mode is on, as its own command would.
    void EndImageComparison();
};

}  // namespace kep

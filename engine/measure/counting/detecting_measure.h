// Finds objects in the camera's picture like Count, but with the detection of the blob analysis:
// a threshold band of a chosen type, limits on the differences between the colours, a size window,
// a keep size and a ratio, on a frame that the lighting correction has evened out. In a run over a
// matrix of parts, it can save the picture of a part whose first object is large enough.
#pragma once

#include "engine/measure/counting/counting_feature.h"

namespace kep {

class CDetectingMeasureFeature : public CCountingFeature {
public:
    explicit CDetectingMeasureFeature(CEngine& engine);

    /// False when the detection fails.
    bool Calculation(CItem& item, bool showMessages) override;
    bool Run(CItem& item, RUN_STRUCT& run) override;
    /// A Detecting step files no result.
    void ShowResult(CItem&) override {}
    /// Not calculated afresh when confirmed.
    bool Setup(CItem& item) override;
    bool GetSetup(CItem& item, int layout) override;

private:
    MeasurePickRule NextPick(int picked) const override;
    void Prepare(CItem& item) override;
    /// The picture is saved under the part's name.
    void SavePartImage();
};

/// A part name as a file name: without separators or drive colons.
std::string ImageNameOfPart(std::string part);

}  // namespace kep

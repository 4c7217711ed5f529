// The one still picture of a workstation: the engine analyses it, the program shows and edits it,
// and camera 0 reads it.
#pragma once

#include "devbase/vision/dib.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/lead_image.h"

namespace kep {

class CDibImage {
public:
    CLeadImage& GetImage() { return m_image; }
    const CLeadImage& GetImage() const { return m_image; }
    /// Works on the picture.
    CAnalysisVision& GetAnalysis() { return m_analysis; }

    /// The bitmap is a copy, as of the last `CopyToDib`.
    bool CopyToDib() { return m_dib.CreateFromBitmap(m_image.GetPicture().View()); }
    const CDib& GetDib() const { return m_dib; }

private:
    CLeadImage m_image;
    CDib m_dib;
    CAnalysisVision m_analysis{m_image};
};

}  // namespace kep

// Colour blob detection of the still image or of fresh camera frames: the grey band, the colour
// differences that also make a pixel part of an object, and a Find that shows how many there are.
#pragma once

#include <string>

#include "app/blobpages/blob_page.h"

namespace kep {

class CEngine;
class CKEDoc;

class CBlobDetectPage : public CBlobPage {
public:
    CBlobDetectPage(CEngine& engine, CKEDoc* doc, bool stepMode = false);

    void Find();

    std::string m_count = "0";
    std::string m_low = "0";
    std::string m_high = "215";
    std::string m_extra;
    std::string m_minBin;
    std::string m_maxBin;
    int m_background = 0;
    int m_filter = 0;
    int m_type = 0;
    std::string m_redGreen, m_greenBlue, m_blueRed;
    int m_thresholdType = 0;
    bool m_local = false;
    bool m_keepBlack = false;
    /// In the shown length unit.
    std::string m_keepSize;
    std::string m_ratio;
    bool m_saveImage = false;

private:
};

}  // namespace kep

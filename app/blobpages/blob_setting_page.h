// Grey-level blob analysis of the still image or of fresh camera frames: its thresholds, sizes and
// filters, and a Find that shows how many objects they give.
#pragma once

#include <string>

#include "app/blobpages/blob_page.h"

namespace kep {

class Archive;
class CAnalysisVision;
class CDibImage;
class CEngine;
class CKEDoc;

class CBlobSettingPage : public CBlobPage {
public:
    CBlobSettingPage(CEngine& engine, CKEDoc* doc, bool stepMode = false);

    void Serialize(Archive& ar);

    std::string m_count = "0";
    std::string m_low = "0";
    std::string m_high = "215";
    std::string m_minBin;
    std::string m_maxBin;
    bool m_left = false, m_right = false, m_top = false, m_bottom = false;
    int m_background = 0;
    int m_filter = 0;

    void Find();

private:
};

/// Where the analysis of a blob page works: the active area tool's rectangle or circle, or else the
/// whole picture, rows counted from the top.
void SetBlobRegion(CEngine& engine, CAnalysisVision& analysis);
/// The analysis image takes the camera's present frame, at no more than 24 bits.
void CopyCameraFrame(CEngine& engine);

/// The whole number that a text field starts with; 0 when it starts with none.
int BlobNumber(const std::string& text);

}  // namespace kep

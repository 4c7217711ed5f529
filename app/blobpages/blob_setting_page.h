// Grey-level blob analysis of the still image or of fresh camera frames: its thresholds, sizes and
// filters, and a Find that shows how many objects they give.
#pragma once

#include <string>

#include "app/ui/form/form_sheet.h"
#include "app/ui/views/hint.h"

namespace kep {

class Archive;
class CAnalysisVision;
class CDibImage;
class CEngine;
class CKEDoc;

class CBlobSettingPage : public FormPage {
public:
    /// `doc` may be null; then the page refreshes no views and offers no Capture and Live.
    CBlobSettingPage(CEngine& engine, CKEDoc* doc, bool stepMode = false);
    ~CBlobSettingPage() override;

    void Serialize(Archive& ar);

    std::string m_count = "0";
    std::string m_low = "0";
    std::string m_high = "215";
    std::string m_minBin;
    std::string m_maxBin;
    bool m_left = false, m_right = false, m_top = false, m_bottom = false;
    bool m_keepProcessed = false;
    bool m_failOnFound = false;
    int m_background = 0;
    int m_filter = 0;
    /// Each Find takes a fresh camera frame instead of the kept still image.
    bool m_live = false;
    /// Finds since the page opened or Capture was pressed.
    int m_finds = 0;

    void Find();

private:
    void OnInit() override;
    void OnActivate() override;
    bool OnApply() override;
    void OnCancel() override;
    void Live();
    void Capture();
    void Redraw(Hint hint);

    CEngine& m_engine;
    CKEDoc* m_doc;
    bool m_stepMode;
};

/// Where the analysis of a blob page works: the active area tool's rectangle or circle, or else the
/// whole picture, rows counted from the top.
void SetBlobRegion(CEngine& engine, CAnalysisVision& analysis);
/// The analysis image takes the camera's present frame, at no more than 24 bits.
void CopyCameraFrame(CEngine& engine);

/// The whole number that a text field starts with; 0 when it starts with none.
int BlobNumber(const std::string& text);

}  // namespace kep

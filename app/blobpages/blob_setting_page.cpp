/*
 * Runs a grey-level blob search with the settings typed on the page and shows how many objects it
 * gives. The number fields stay text until Find or Serialize turns them into whole numbers through
 * BlobNumber, so an empty or unreadable field counts as 0. Find works on the engine's one analysis
 * image, which CopyCameraFrame refills first in live mode. SetBlobRegion is a separate step that
 * gives an analysis the area of the active tool.
 */
#include "app/blobpages/blob_setting_page.h"

#include <algorithm>
#include <charconv>

#include "app/document/document.h"
#include "app/document/imaging/image_capture_facet.h"
#include "app/shell/main_app.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/archive/archive.h"
#include "platform/text/text.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"

namespace kep {
namespace {

constexpr std::uint16_t kVersion = 2;
constexpr int kMostBits = 24;

}  // namespace

// from_chars accepts a minus but no plus, hence the skip over a leading plus. Reading stops at the
// first character that is no digit: " +12.7" gives 12 and "-3" gives -3. A number too large for an
// int gives 0, not the nearest limit.
int BlobNumber(const std::string& text) {
    const std::string trimmed = Trim(text);
    int value = 0;
    const char* first = trimmed.data();
    if (!trimmed.empty() && trimmed.front() == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, trimmed.data() + trimmed.size(), value);
    return error == std::errc{} ? value : 0;
}

void SetBlobRegion(CEngine& engine, CAnalysisVision& analysis) {
    const ToolType type = engine.IsToolA();
    const int edge = engine.GetToolEdgeType();
    const Point center = engine.GetToolPos();
    const ToolSize half = engine.GetToolSize();
    if ((type == ToolType::Area && edge == 0) || (type == ToolType::Crosshair && edge == 1)) {
        analysis.BlobAnalysisSetAreaType(1);
        analysis.BlobAnalysisSetROI(Rect::Around(center, half.x, half.y));
    } else if (type == ToolType::Area && edge == 1) {
        analysis.BlobAnalysisSetAreaType(2);
        // The vertical half size serves in both directions, so the region is a square around the
        // circle and half.x plays no part.
        analysis.BlobAnalysisSetROI(Rect::Around(center, half.y, half.y));
    } else {
        // The area is reset explicitly, so that a region set for an earlier tool does not stay in
        // force.
        analysis.BlobAnalysisSetAreaType(0);
        analysis.BlobAnalysisSetROI({});
    }
}

// Without a camera, or with an invalid image size, the analysis image stays as it was and the
// caller is not told. A live Find then goes on with the picture already there.
void CopyCameraFrame(CEngine& engine) {
    CVision* camera = engine.Vision();
    if (!camera || !Picture::IsValidSize(camera->GetImageSize()))
        return;
    CLeadImage& picture = engine.GetAnalysisImage().GetImage();
    GrabFrame(*camera, picture, std::min(camera->GetBits(), kMostBits));
}

// The background and filter numbers are places in the lists below, from 0 for none. Find passes
// them on and Serialize stores them unchanged, so reordering a list would change what saved files
// mean.
CBlobSettingPage::CBlobSettingPage(CEngine& engine, CKEDoc* doc, bool stepMode)
    : CBlobPage{engine, doc, stepMode} {
    const auto withSize = [](TextId word, const char* size) { return Phrase(word) + size; };
    SetLayout(Column{
        Form{
            Readout(Id::Count, [this] { return m_count; }),
            Field(Id::LowThreshold, m_low).Accepts(Mask::Digits),
            Field(Id::HighThreshold, m_high).Accepts(Mask::Digits),
            Field(Id::MinBinSize, m_minBin).Accepts(Mask::Digits),
            Field(Id::MaxBinSize, m_maxBin).Accepts(Mask::Digits),
            Choice(Id::CheckBackground, m_background, {TextId::None, TextId::Dark, TextId::Bright}),
            Choice(Id::Filter, m_filter,
                   {TextId::None, withSize(TextId::Average, " 3"), withSize(TextId::Average, " 5"),
                    withSize(TextId::Medium, " 3"), withSize(TextId::Medium, " 5")}),
        },
        Group{Id::RemoveBorderObjects, Row{Check(Id::Left, m_left), Check(Id::Top, m_top),
                                           Check(Id::Right, m_right), Check(Id::Bottom, m_bottom)}},
        KeepOrFail(),
        FindButtons([this] { Find(); }),
    });
}

void CBlobSettingPage::Serialize(Archive& ar) {
    const std::uint16_t version = ar.Exchange(kVersion);
    // Filled from the texts in both directions; on loading the archive replaces the values, and
    // the texts are rewritten from them below.
    std::int32_t numbers[] = {BlobNumber(m_low), BlobNumber(m_high), BlobNumber(m_minBin),
                              BlobNumber(m_maxBin)};
    ar(numbers);
    std::int32_t options = 0;
    // The place in this array is the bit in the file, so the order must stay: left 1, top 2, right
    // 4, bottom 8, keep processed 16. Left and bottom together are stored as 9.
    bool* const flags[] = {&m_left, &m_top, &m_right, &m_bottom, &m_keepProcessed};
    for (std::size_t bit = 0; bit < std::size(flags); ++bit)
        options |= *flags[bit] ? std::int32_t{1} << bit : 0;
    ar(options);
    if (ar.IsLoading()) {
        // Same order as the numbers above. A field saved empty comes back as "0", since only its
        // number is stored.
        std::string* const texts[] = {&m_low, &m_high, &m_minBin, &m_maxBin};
        for (std::size_t i = 0; i < std::size(texts); ++i)
            *texts[i] = std::to_string(numbers[i]);
        for (std::size_t bit = 0; bit < std::size(flags); ++bit)
            *flags[bit] = (options >> bit & 1) != 0;
    }
    // Files before the second version end before the two choices.
    if (version > 1)
        ar.As<std::int32_t>(m_background, m_filter);
}

void CBlobSettingPage::Find() {
    CAnalysisVision& analysis = m_engine.GetAnalysisImage().GetAnalysis();
    // A live Find starts from a new frame. On a still image, each Find after the first restores
    // the picture before searching, so that it does not work on what the last one left in it.
    if (m_live)
        CopyCameraFrame(m_engine);
    else if (m_finds > 0)
        analysis.BlobAnalysisRestoreImage();
    ++m_finds;
    // Starting the analysis forgets its settings, so they are passed after it.
    analysis.BlobAnalysisInit(0);
    const int high = BlobNumber(m_high);
    // The high threshold is passed twice, for the second and the third value; this page has no
    // field for a third.
    analysis.BlobAnalysisSetThreshold(BlobNumber(m_low), high, high);
    analysis.BlobAnalysisSetBinZize(BlobNumber(m_minBin), BlobNumber(m_maxBin));
    // The order here is left, right, top, bottom, unlike the left, top, right, bottom of the page
    // and the file.
    analysis.BlobAnalysisSetBorderObjectFlags(m_left, m_right, m_top, m_bottom);
    analysis.BlobAnalysisSetSetting(0, m_background);
    analysis.BlobAnalysisSetSetting(1, m_filter);
    analysis.BlobAnalysisFindObjects(m_live ? 0 : 1);
    analysis.BlobAnalysisDrawAll();
    // The count must be stored before Refresh, because the readout takes its text from m_count.
    m_count = std::to_string(analysis.BlobAnalysisObjectsFound());
    Refresh();
    Redraw(Hint::Display);
}

}  // namespace kep

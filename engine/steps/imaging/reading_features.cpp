/*
 * Reads characters under an area tool, or asks for a bar code, and leaves the text in the step's
 * record. OCR reads through Calculation both when it is taught and when it runs, so the operator
 * sees at teach time what a run would do. ReadingRegion is shared with the pattern searches and
 * turns a tool's rectangle into rows counted from the bottom.
 */
#include "engine/steps/imaging/reading_features.h"

#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool.h"

namespace kep {
namespace {

/// The item name alone, or with the list's details when the engine shows them.
std::string ListText(const CFeature& feature, const CItem& item, std::string_view detail,
                     const CEngine& engine) {
    if (!engine.GetControl().lineDetail)
        return feature.GetItemName();
    return feature.GetString(CFeature::kWithoutName, feature.GetItemName(), detail, item);
}

}  // namespace

// The tool's sizes reach out from its centre to each side, so the region is twice as wide and
// high. A tool at (100, 80) with sizes 30 and 20 in a picture of 480 rows gives left 70, top 420,
// right 130 and bottom 380.
Rect ReadingRegion(const CTool& tool, int height) {
    const int x = static_cast<int>(tool.m_dCenterX);
    const int y = static_cast<int>(tool.m_dCenterY);
    return {x - tool.m_wSizeX, height - (y - tool.m_wSizeY), x + tool.m_wSizeX,
            height - (y + tool.m_wSizeY)};
}

COCRFeature::COCRFeature(CEngine& engine)
    : CFunctionFeature{engine,
                       StepKind::Ocr,
                       {.inserted = false, .picks = PickRule{" (= 1", {KindBit::AreaTool}, 1, 1}}} {
}

std::string COCRFeature::GetString(int, const CItem& item) const {
    return ListText(*this, item, "", Engine());
}

std::vector<std::string> COCRFeature::Describe(const CItem& item) const {
    return {GetItemName(), ReadingStep{item}.Read()};
}

// A given step keeps its record as it is. Otherwise the reading is tried once, and its result does
// not stop the step from being added.
bool COCRFeature::Prepare(CItem& item, Origin origin) {
    if (origin == Origin::Given)
        return true;
    // The step passes or fails as its area tool does.
    if (const CItem* area =
            item.m_arrName.empty() ? nullptr : Engine().GetItem(item.m_arrName[0])) {
        item.m_dwFlag = area->m_dwFlag;
        item.m_wStatus = area->m_wStatus;
    }
    ReadingStep{item}.ClearTaughtValues();
    Calculation(item, true);  // the operator sees what is read before setting up the match
    return true;
}

bool COCRFeature::Calculation(CItem& item, bool) {
    CEngine& engine = Engine();
    ReadingStep step{item};
    const CItem* area = item.m_arrName.empty() ? nullptr : engine.GetItem(item.m_arrName[0]);
    const CTool* tool = area && area->m_dwTool != 0 ? engine.GetTool(area->m_dwTool) : nullptr;
    const CVision* camera = engine.Vision();
    // The old text is emptied too, so that a later step or report does not take it for a fresh
    // reading.
    if (!tool || !camera) {
        step.SetRead({});
        item.SetValid(false);
        return false;
    }
    engine.IPSetROI(ReadingRegion(*tool, camera->GetImageHeight()));
    engine.IPCaptureImage();
    engine.IPOCRInit(0);
    std::string text;
    const bool read = engine.IPOCRProcess(0, text);
    engine.IPOCRClose();
    // A failed reading stores an empty text, whatever the call may have left in the string.
    step.SetRead(read ? text : std::string{});
    // A match text set up for the step is what the print must say; the text read stays for the
    // operator to see either way.
    const bool matches = step.Title().empty() || text == step.Title();
    // Both must hold: with no match text any successful reading passes, and with one the
    // comparison is exact, so a text read as "A12" fails against "a12".
    item.SetValid(read && matches);
    return read && matches;
}

bool COCRFeature::Run(CItem& item, RUN_STRUCT&) {
    ClearPause();
    return Calculation(item, true);
}

CReadBarcodeFeature::CReadBarcodeFeature(CEngine& engine)
    : CFunctionFeature{engine, StepKind::ReadBarcode, {.picks = PickRule{" (= 0", {}, 0, 0}}} {}

std::string CReadBarcodeFeature::GetString(int, const CItem& item) const {
    return ListText(*this, item, ReadingStep{item}.Title(), Engine());
}

std::vector<std::string> CReadBarcodeFeature::Describe(const CItem& item) const {
    const ReadingStep step{item};
    return {GetItemName(), step.Title() + " = " + step.Read()};
}

// The code is asked for during the run itself, and what DoSetup returns decides whether the step
// passes.
bool CReadBarcodeFeature::Run(CItem& item, RUN_STRUCT&) {
    ClearPause();
    return Engine().DoSetup(SetupScope::OneStep, *this, item);
}

}  // namespace kep

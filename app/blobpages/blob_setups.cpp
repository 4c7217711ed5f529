/*
 * Lets the operator edit the counting steps of a program in modal sheets. Each function wraps the
 * item in a step object, copies its values to the page's fields, and writes them back only when
 * the sheet is accepted; a cancelled sheet returns false before any setter runs. Whole numbers
 * come back through BlobNumber. Values shown rounded or in the display unit pass through
 * ShownNumber, so that opening and accepting a sheet does not wear down their decimals.
 */
#include "app/blobpages/blob_setups.h"

#include <string>
#include <utility>
#include <vector>

#include "app/blobpages/blob_detect_page.h"
#include "app/blobpages/blob_pf_page.h"
#include "app/blobpages/blob_result_pages.h"
#include "app/blobpages/blob_setting_page.h"
#include "app/shell/main_app.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/measure/counting/count_steps.h"
#include "platform/text/numbers.h"

#include <fmt/format.h>
#include <fmt/printf.h>

namespace kep {
namespace {

// Null when no document is open; the pages are then built without one.
CKEDoc* ProgramDocument() {
    return App().HasDocument() ? &App().Document() : nullptr;
}

/// A number shown rounded keeps its stored value unless the operator changed its text.
class ShownNumber {
public:
    ShownNumber(double stored, std::string shown) : m_stored{stored}, m_shown{std::move(shown)} {}
    const std::string& Text() const { return m_shown; }
    // Compares the text, not the number. A stored 12.7 shown as "12" stays 12.7 if the field still
    // reads "12", while "13" gives 13. The scale undoes the factor used for showing: with 25.4, a
    // typed "50.8" is stored as 2. The shown text must therefore have been made with the same
    // factor.
    double Typed(const std::string& text, double scale = 1) const {
        return text == m_shown ? m_stored : ToDouble(text) / scale;
    }

private:
    double m_stored;
    std::string m_shown;
};

}  // namespace

// The second page shows one found object and has nothing to write back. The pages are declared
// before the sheet, so they outlive it.
bool SetupCountStep(CEngine& engine, CFeature& /*feature*/, CItem& item) {
    CountStep step{item};
    CBlobSettingPage page{engine, ProgramDocument(), true};
    page.m_failOnFound = step.FailsOnFound();
    page.m_low = std::to_string(step.LowThreshold());
    page.m_high = std::to_string(step.HighThreshold());
    page.m_minBin = std::to_string(step.MinimumSize());
    page.m_maxBin = std::to_string(step.MaximumSize());
    page.m_background = step.BackgroundCheck();
    page.m_filter = step.Filter();
    page.m_left = step.DropsAt(ImageSide::Left);
    page.m_top = step.DropsAt(ImageSide::Top);
    page.m_right = step.DropsAt(ImageSide::Right);
    page.m_bottom = step.DropsAt(ImageSide::Bottom);
    CBlobObjectPage object{engine, ProgramDocument()};
    CKESheet sheet{TextId::BlobAnalysis};
    sheet.AddPage(page);
    sheet.AddPage(object);
    if (!sheet.DoModal())
        return false;
    step.SetFailsOnFound(page.m_failOnFound);
    // The texts are converted only now, so a field left empty sets 0.
    step.SetThresholds(BlobNumber(page.m_low), BlobNumber(page.m_high));
    step.SetSizes(BlobNumber(page.m_minBin), BlobNumber(page.m_maxBin));
    step.SetBackgroundCheck(page.m_background);
    step.SetFilter(page.m_filter);
    // The other flags of the step are its own, and stay.
    step.SetDropsAt(ImageSide::Left, page.m_left);
    step.SetDropsAt(ImageSide::Top, page.m_top);
    step.SetDropsAt(ImageSide::Right, page.m_right);
    step.SetDropsAt(ImageSide::Bottom, page.m_bottom);
    return true;
}

bool SetupDetectingStep(CEngine& engine, CFeature& /*feature*/, CItem& item) {
    DetectingStep step{item};
    // Stored lengths times this factor give the display unit. It is read once, so that showing and
    // reading back use the same value.
    const double factor = engine.GetControl().unitFactor;
    // Shows only the whole part of a threshold but remembers the full value.
    const auto whole = [](double value) {
        return ShownNumber{value, std::to_string(Truncate(value))};
    };
    const ShownNumber low = whole(step.LowThreshold()), high = whole(step.HighThreshold()),
                      extra = whole(step.ExtraThreshold());
    // Only the keep size is a length and takes the factor; the ratio is shown as stored. Six
    // decimals may round either of them, which ShownNumber makes harmless for a field left alone.
    const ShownNumber keep{step.KeepSize(), fmt::sprintf("%f", step.KeepSize() * factor)};
    const ShownNumber ratio{step.Ratio(), fmt::sprintf("%f", step.Ratio())};
    CBlobDetectPage page{engine, ProgramDocument(), true};
    page.m_failOnFound = step.FailsOnFound();
    page.m_saveImage = step.SavesImage();
    page.m_low = low.Text();
    page.m_high = high.Text();
    page.m_extra = extra.Text();
    page.m_minBin = std::to_string(step.MinimumSize());
    page.m_maxBin = std::to_string(step.MaximumSize());
    page.m_background = step.BackgroundCheck();
    page.m_filter = step.Filter();
    page.m_keepBlack = step.Keeps();
    page.m_keepSize = keep.Text();
    page.m_ratio = ratio.Text();
    page.m_thresholdType = step.ThresholdType();
    page.m_redGreen = std::to_string(step.ColourLimit(0));
    page.m_greenBlue = std::to_string(step.ColourLimit(1));
    page.m_blueRed = std::to_string(step.ColourLimit(2));
    page.m_local = step.LocalThreshold();
    CBlobObjectPage object{engine, ProgramDocument()};
    CKESheet sheet{TextId::BlobAnalysis};
    sheet.AddPage(page);
    sheet.AddPage(object);
    if (!sheet.DoModal())
        return false;
    step.SetFailsOnFound(page.m_failOnFound);
    step.SetSavesImage(page.m_saveImage);
    // The thresholds keep the decimals typed; the analysis takes their whole part.
    step.SetThresholds(low.Typed(page.m_low), high.Typed(page.m_high), extra.Typed(page.m_extra));
    // Sizes and colour limits are whole numbers in the step, so they need no ShownNumber; decimals
    // typed here are cut off.
    step.SetSizes(BlobNumber(page.m_minBin), BlobNumber(page.m_maxBin));
    step.SetBackgroundCheck(page.m_background);
    step.SetFilter(page.m_filter);
    step.SetThresholdType(page.m_thresholdType);
    step.SetColourLimit(0, BlobNumber(page.m_redGreen));
    step.SetColourLimit(1, BlobNumber(page.m_greenBlue));
    step.SetColourLimit(2, BlobNumber(page.m_blueRed));
    step.SetSwitches(page.m_keepBlack, page.m_local);
    // The keep size is divided by the factor it was shown with, the ratio by 1.
    step.SetKeep(keep.Typed(page.m_keepSize, factor), ratio.Typed(page.m_ratio));
    return true;
}

bool SetupCheckCountStep(CEngine& engine, CFeature& /*feature*/, CItem& item) {
    CheckCountStep step{item};
    const double factor = engine.GetControl().unitFactor;
    CBlobPFPage page;
    // Choice 0 means no ranges, and a choice n from 1 up means n + 1 ranges. Three ranges show as
    // choice 2 and are written back as 3.
    page.m_number = step.Ranges() == 0 ? 0 : step.Ranges() - 1;
    page.m_comparison = static_cast<int>(step.Operator());
    page.m_keep = step.KeepsFailedOnly() ? 1 : 0;
    page.m_type = page.m_keep;
    page.m_reference = step.Source();
    const ShownNumber limit{step.Limit(), std::to_string(Truncate(step.Limit()))};
    page.m_count = limit.Text();
    // The ranges are the results after the count's own.
    const auto range = [&item](int r) -> CResult* {
        // Row 0 is result 1, because result 0 belongs to the count itself. A row past the end of
        // the array gives null, and each call looks the result up anew.
        const auto at = static_cast<std::size_t>(r) + 1;
        return at < item.m_arrResult.size() ? &item.m_arrResult[at] : nullptr;
    };
    // One entry is added for every row, even one without a result, so that index r means the same
    // row here and on the page. A missing row holds 0 with an empty text.
    std::vector<ShownNumber> least, allowed;
    for (int r = 0; r < CBlobPFPage::kRows; ++r) {
        const CResult* result = range(r);
        // The nominal is a length and is shown in the display unit; the allowed number is a count,
        // cut to its whole part and never scaled.
        least.emplace_back(result ? result->m_dNominal : 0,
                           result ? fmt::sprintf("%f", result->m_dNominal * factor) : "");
        allowed.emplace_back(result ? result->m_dPlus : 0,
                             result ? std::to_string(Truncate(result->m_dPlus)) : "");
        page.m_range[r] = least.back().Text();
        page.m_allow[r] = allowed.back().Text();
        if (result) {
            page.m_found[r] = std::to_string(Truncate(result->m_dActual));
            page.m_review[r] = result->m_wOutput.word != 0;
        }
    }
    CKESheet sheet{"Check Count"};
    sheet.AddPage(page);
    if (!sheet.DoModal())
        return false;
    // Set before the rows are written, so that the lookups below see the results as they stand
    // after the change.
    step.SetRanges(page.m_number == 0 ? 0 : page.m_number + 1);
    step.SetOperator(static_cast<CountOperator>(page.m_comparison));
    step.SetKeepsFailedOnly(page.m_keep == 1);
    step.SetLimit(limit.Typed(page.m_count));
    for (int r = 0; r < CBlobPFPage::kRows; ++r) {
        CResult* result = range(r);
        if (!result)
            continue;
        // A row that had no result when the sheet opened and was left empty gives 0 for both
        // values.
        result->m_dNominal = least[r].Typed(page.m_range[r], factor);
        // Below, the word changes only when the tick does. A word of 4 whose row stays ticked
        // remains 4 and is not flattened to 1.
        result->m_dPlus = allowed[r].Typed(page.m_allow[r]);
        // The range records its objects while its output word is not 0.
        if ((result->m_wOutput.word != 0) != page.m_review[r])
            result->m_wOutput.word = page.m_review[r] ? 1 : 0;
    }
    return true;
}

}  // namespace kep

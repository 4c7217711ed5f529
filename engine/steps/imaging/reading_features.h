// Steps that leave a text in the program for later steps and reports: the characters read in the
// picture under an area tool, and a bar code that a scanner types in. The reading itself and the
// dialog are the program's, behind the engine's hooks.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"
#include "platform/drawing/rect.h"

namespace kep {

struct CTool;

/// How the OCR set-up turns the characters before they are read.
enum class OcrRotation : std::uint16_t { By90 = 0, By180 = 1, By270 = 2 };

/// An OCR step, or a Read Barcode step.
class ReadingStep : public StepView {
public:
    using StepView::StepView;

    /// OCR: the text to match, from the set-up. Read Barcode: the title the code is asked by.
    const std::string& Title() const { return Item().m_strTitle; }
    void SetTitle(std::string title) { Edit().m_strTitle = std::move(title); }
    /// What the last run read; empty after a failed reading.
    const std::string& Read() const { return Item().m_strText; }
    void SetRead(std::string text) { Edit().m_strText = std::move(text); }
    OcrRotation Rotation() const { return static_cast<OcrRotation>(Item().m_wGroup); }
    void SetRotation(OcrRotation rotation) {
        Edit().m_wGroup = static_cast<std::uint16_t>(rotation);
    }
    /// Teaching starts from an empty first value and a cleared state 1, which no run reads.
    void ClearTaughtValues() {
        Edit().m_dValue[0] = 0.0;
        SetState(1, 0);
    }
};

/// The region that characters are read in and patterns searched in: the tool's rectangle with its
/// rows counted from the bottom of a picture `height` rows high, top first, so that top is the
/// larger.
Rect ReadingRegion(const CTool& tool, int height);

class COCRFeature : public CFunctionFeature {
public:
    explicit COCRFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    /// Reads the characters in the picked area tool's rectangle into the step.
    bool Calculation(CItem& item, bool showMessages) override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;
};

class CReadBarcodeFeature : public CFunctionFeature {
public:
    explicit CReadBarcodeFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    /// Asks for the code; fails when the operator cancels, and keeps the last code then.
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    std::vector<std::string> Describe(const CItem& item) const override;
};

}  // namespace kep

/*
 * Shows the line widths as a column of samples and keeps the index of the one pressed. Sample
 * alone decides where each one lies; the size of the form's area, the hit test and the painting
 * all ask it, so they agree.
 */
#include "app/imaging/line_width_dialog.h"

#include <algorithm>

#include "app/ui/language/phrase.h"
#include "engine/core/engine_text.h"
#include "platform/drawing/canvas.h"

namespace kep {
namespace {

constexpr int kLeft = 15;
constexpr int kRight = 55;
constexpr int kFirstTop = 10;
constexpr int kFirstHeight = 11;
/// The lines of a sample start this far below its top.
constexpr int kLineInset = 5;
/// The selection's backing reaches this far beyond the sample on either side.
constexpr int kSelectionMargin = 5;
constexpr Color kSelection{0, 0, 128};

}  // namespace

// An index out of range is moved to the nearest sample, so one is marked from the start.
CLineWidthDlg::CLineWidthDlg(int selected)
    : FormDialog{EngineText::Width}, m_selected{std::clamp(selected, 0, kWidths - 1)} {
    const Rect last = Sample(kWidths - 1);
    const Size area{last.right + kLeft, last.bottom + kFirstTop};
    SetLayout(Column{
        Painted("Widths", area, [this](Canvas& canvas) { Paint(canvas); })
            .OnPress([this](Point at, Size) {
                // A press outside the samples leaves the choice as it was.
                if (const auto picked = SampleAt(at))
                    m_selected = *picked;
            }),
    });
}

// Adds up the heights of the samples before k, so neighbours touch without a gap. Sample k is 11 +
// k high: sample 2 runs from 33 to 46, and sample 9 ends at 165.
Rect CLineWidthDlg::Sample(int k) {
    int top = kFirstTop;
    int height = kFirstHeight;
    for (int i = 0; i < k; ++i) {
        top += height;
        height = kFirstHeight + i + 1;
    }
    return {kLeft, top, kRight, top + height};
}

std::optional<int> CLineWidthDlg::SampleAt(Point at) {
    for (int k = 0; k < kWidths; ++k) {
        if (Sample(k).Contains(at))
            return k;
    }
    return std::nullopt;
}

void CLineWidthDlg::Paint(Canvas& canvas) const {
    for (int k = 0; k < kWidths; ++k) {
        const Rect sample = Sample(k);
        const bool selected = k == m_selected;
        // The backing goes first, or it would cover the lines.
        if (selected)
            canvas.Fill({sample.left - kSelectionMargin, sample.top,
                         sample.right + kSelectionMargin, sample.bottom},
                        kSelection);
        const Color ink = selected ? kWhite : kBlack;
        for (int line = 0; line <= k; ++line) {
            const int y = sample.top + kLineInset + line;
            for (int x = sample.left; x < sample.right; ++x)
                canvas.SetPixel({x, y}, ink);
        }
    }
}

}  // namespace kep

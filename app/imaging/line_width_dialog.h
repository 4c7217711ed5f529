// Picks the width of the lines that new annotations are drawn with, from ten samples.
#pragma once

#include <optional>

#include "app/ui/form/form_dialog.h"
#include "platform/drawing/rect.h"

namespace kep {

class Canvas;

class CLineWidthDlg : public FormDialog {
public:
    static constexpr int kWidths = 10;

    /// `selected` is the width less one, 0 to 9.
    explicit CLineWidthDlg(int selected);

    /// Sample k shows k + 1 lines; each is one pixel higher than the one above it.
    static Rect Sample(int k);
    /// The sample under `at`, nothing between and beyond them.
    static std::optional<int> SampleAt(Point at);

    int m_selected = 0;

private:
    void Paint(Canvas& canvas) const;
};

}  // namespace kep

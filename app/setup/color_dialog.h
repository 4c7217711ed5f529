// A few named colours, picked one at a time, with a preview of text in them: the first is the
// background and the second the text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CColorDlg : public FormDialog {
public:
    static constexpr int kMostEntries = 10;
    /// Mode 0 shows exactly the background and the text colour.
    enum class Mode { TwoColors = 0, Listed = 1 };

    explicit CColorDlg(Mode mode = Mode::TwoColors);

    /// Filled by the opener. The colours are stored values, 0x00BBGGRR.
    int m_count = 0;
    std::array<std::uint32_t, kMostEntries> m_colors{};
    std::array<std::string, kMostEntries> m_names;

private:
    void OnInit() override;
    void PickColor();
    void PaintPreview(Canvas& canvas) const;

    Mode m_mode;
    int m_selected = 0;
};

}  // namespace kep

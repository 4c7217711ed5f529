#include "app/document/imaging/colour_dialogs.h"

#include <fmt/format.h>

#include "app/shell/main_app.h"
#include "devbase/vision/vision.h"
#include "engine/core/engine_text.h"
#include "platform/drawing/canvas.h"

namespace kep {
namespace {

constexpr int kSwatchSide = 20;
constexpr int kSwatchGap = 20;

/// A swatch for each channel, in that channel's value alone.
void PaintSwatches(Canvas& canvas, const std::array<int, 3>& values) {
    for (int channel = 0; channel < 3; ++channel) {
        const auto value = static_cast<std::uint8_t>(values[channel]);
        const Color colour = channel == 0   ? Color{value, 0, 0}
                             : channel == 1 ? Color{0, value, 0}
                                            : Color{0, 0, value};
        const int top = channel * (kSwatchSide + kSwatchGap);
        canvas.Fill({0, top, kSwatchSide + 10, top + kSwatchSide}, colour);
    }
}

}  // namespace

CColorCorrectionDlg::CColorCorrectionDlg() : FormDialog{Id::ColorCorrection} {
    const auto slider = [this](Phrase caption, int channel) {
        return Slider(caption, m_values[channel], 0, 255).Shows([this, channel] {
            return fmt::format("{}", Offset(channel));
        });
    };
    const int swatches = 3 * kSwatchSide + 2 * kSwatchGap;
    SetLayout(Row{
        Form{
            slider(TextId::Red, 0).Named("Red"),
            slider(TextId::Green, 1).Named("Green"),
            slider(TextId::Blue, 2).Named("Blue"),
        },
        Painted("Swatches", {kSwatchSide + 10, swatches},
                [this](Canvas& canvas) { PaintSwatches(canvas, m_values); }),
    });
}

CImagePropertiesDlg::CImagePropertiesDlg() : FormDialog{Id::VideoProperties, DialogButtons::Ok} {
    SetLayout(Form{
        Readout(Id::Width, [this] { return m_width; }),
        Readout(EngineText::Height, [this] { return m_height; }),
        Readout(Id::ColorBits, [this] { return m_bits; }),
    });
}

void ShowImageProperties() {
    CVision& camera = App().Camera();
    CImagePropertiesDlg dialog;
    dialog.m_width = fmt::format("{}", camera.GetImageWidth());
    dialog.m_height = fmt::format("{}", camera.GetImageHeight());
    dialog.m_bits = fmt::format("{}", camera.GetBits());
    dialog.DoModal();
}

}  // namespace kep

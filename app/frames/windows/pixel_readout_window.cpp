/*
 * Shows one pixel reading as a row of texts and a colour swatch. A new reading replaces the texts
 * and refreshes the window; the fields and the swatch both draw on those same texts.
 */
#include "app/frames/windows/pixel_readout_window.h"

#include <algorithm>
#include <cstdlib>

#include "platform/drawing/canvas.h"

namespace kep {
namespace {

std::uint8_t Level(const std::string& text) {
    // Clamped before narrowing, so 300 becomes 255 and does not wrap to 44. Text without a leading
    // number gives 0.
    return static_cast<std::uint8_t>(std::clamp(std::atoi(text.c_str()), 0, 255));
}

}  // namespace

CPixelReadoutDlg::CPixelReadoutDlg() : ToolWindow{Id::Pixel, DialogButtons::Close} {
    const auto value = [](Phrase caption, const std::string& text) {
        // The reference is kept beyond this call, so it must name a member of m_texts, never a
        // temporary.
        return Readout(std::move(caption), [&text] { return text; }).Width(5);
    };
    SetLayout(Row{
        Form{
            value("X", m_texts.x),
            value("Y", m_texts.y),
            value(TextId::Red, m_texts.red),
            value(TextId::Green, m_texts.green),
            value(TextId::Blue, m_texts.blue),
            value(Id::Luminance, m_texts.luminance),
            value(Id::Intensity, m_texts.intensity),
        },
        Column{
            Painted("Swatch", {32, 40},
                    [this](Canvas& canvas) {
                        canvas.Fill(Rect::Of(canvas.DeviceSize()), SwatchColor());
                    }),
            Stretch{},
        },
    });
}

void CPixelReadoutDlg::ShowPixel(const std::optional<PixelReading>& pixel) {
    // Assigned in place, which keeps the fields' references valid.
    m_texts = PixelTexts::Of(pixel);
    Refresh();
}

Color CPixelReadoutDlg::SwatchColor() const {
    return {Level(m_texts.red), Level(m_texts.green), Level(m_texts.blue)};
}

}  // namespace kep

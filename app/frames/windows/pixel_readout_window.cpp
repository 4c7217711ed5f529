#include "app/frames/windows/pixel_readout_window.h"

#include <algorithm>
#include <cstdlib>

#include "platform/drawing/canvas.h"

namespace kep {
namespace {

std::uint8_t Level(const std::string& text) {
    return static_cast<std::uint8_t>(std::clamp(std::atoi(text.c_str()), 0, 255));
}

}  // namespace

CPixelReadoutDlg::CPixelReadoutDlg() : ToolWindow{Id::Pixel, DialogButtons::Close} {
    const auto value = [](Phrase caption, const std::string& text) {
        return Readout(std::move(caption), [&text] { return text; }).Width(5);
    };
    SetLayout(Row{
        Form{
            value("X", m_x),
            value("Y", m_y),
            value(TextId::Red, m_red),
            value(TextId::Green, m_green),
            value(TextId::Blue, m_blue),
            value(Id::Luminance, m_luminance),
            value(Id::Intensity, m_intensity),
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
    const auto text = [&pixel](int value) { return pixel ? std::to_string(value) : std::string{}; };
    m_x = text(pixel ? pixel->at.x : 0);
    m_y = text(pixel ? pixel->at.y : 0);
    m_red = text(pixel ? pixel->red : 0);
    m_green = text(pixel ? pixel->green : 0);
    m_blue = text(pixel ? pixel->blue : 0);
    m_luminance = text(pixel ? pixel->luminance : 0);
    m_intensity = text(pixel ? pixel->Intensity() : 0);
    Refresh();
}

Color CPixelReadoutDlg::SwatchColor() const {
    return {Level(m_red), Level(m_green), Level(m_blue)};
}

}  // namespace kep

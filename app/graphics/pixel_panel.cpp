#include "app/graphics/pixel_panel.h"

#include <algorithm>

#include "app/document/document.h"
#include "app/shell/system_settings.h"

namespace kep {
namespace {

constexpr int kLastAverage = 8;

}  // namespace

CPanelPixel::CPanelPixel(CKEDoc& document) : m_document{document} {
    const auto value = [](const char* name, const std::string& text) {
        return Readout(name, [&text] { return text; }).Width(5);
    };
    SetLayout(Column{
        Form{
            Choice(TextId::Average, m_average,
                   Entries::Texts{"1", "2", "4", "8", "16", "32", "64", "128", "256"})
                .OnChange([this] { m_document.Settings().vision.averageNumber = m_average; }),
            value("X", m_x),
            value("Y", m_y),
            value("R", m_red),
            value("G", m_green),
            value("B", m_blue),
        },
        Stretch(),
    });
}

void CPanelPixel::Load() {
    int& stored = m_document.Settings().vision.averageNumber;
    stored = std::clamp(stored, 0, kLastAverage);
    m_average = stored;
}

void CPanelPixel::ShowPixel(const std::optional<PixelReading>& pixel) {
    const auto text = [&pixel](int value) { return pixel ? std::to_string(value) : std::string{}; };
    m_x = text(pixel ? pixel->at.x : 0);
    m_y = text(pixel ? pixel->at.y : 0);
    m_red = text(pixel ? pixel->red : 0);
    m_green = text(pixel ? pixel->green : 0);
    m_blue = text(pixel ? pixel->blue : 0);
    Refresh();
}

}  // namespace kep

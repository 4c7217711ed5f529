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
            value("X", m_texts.x),
            value("Y", m_texts.y),
            value("R", m_texts.red),
            value("G", m_texts.green),
            value("B", m_texts.blue),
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
    m_texts = PixelTexts::Of(pixel);
    Refresh();
}

}  // namespace kep

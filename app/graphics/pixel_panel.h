// The pixel read-out of the image-only edition on its image page: where the pointer is on the
// live image and the colour there, with the choice of how many frames the camera averages.
#pragma once

#include <optional>
#include <string>

#include "app/frames/windows/tool_window.h"
#include "app/ui/views/form_view.h"

namespace kep {

class CKEDoc;

class CPanelPixel : public FormView, public PixelReadoutRole {
public:
    explicit CPanelPixel(CKEDoc& document);

    /// Empties the read-out outside the image.
    void ShowPixel(const std::optional<PixelReading>& pixel) override;

private:
    void Load() override;

    CKEDoc& m_document;
    int m_average = 0;
    PixelTexts m_texts;
};

}  // namespace kep

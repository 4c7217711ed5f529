// Follows the pointer over the image: where it is, and the colour, luminance and intensity there.
#pragma once

#include <optional>
#include <string>

#include "app/frames/windows/tool_window.h"

namespace kep {

class CPixelReadoutDlg : public ToolWindow, public PixelReadoutRole {
public:
    CPixelReadoutDlg();

    /// Empties every field outside the image.
    void ShowPixel(const std::optional<PixelReading>& pixel) override;

    /// Of the colour fields; black where they are empty.
    Color SwatchColor() const;

private:
    PixelTexts m_texts;
};

}  // namespace kep

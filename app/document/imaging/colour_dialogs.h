// Small dialogs on the image: the colour offsets to add to the still image, and the size and depth
// of the camera's picture.
#pragma once

#include <array>
#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

/// Red, green and blue offsets of -128 to 127, picked on sliders of 0 to 255.
class CColorCorrectionDlg : public FormDialog {
public:
    CColorCorrectionDlg();

    int Offset(int channel) const { return m_values.at(channel) - kMiddle; }

    static constexpr int kMiddle = 128;
    /// Red, green, blue.
    std::array<int, 3> m_values{kMiddle, kMiddle, kMiddle};
};

class CImagePropertiesDlg : public FormDialog {
public:
    CImagePropertiesDlg();

    std::string m_width;
    std::string m_height;
    std::string m_bits;
};

void ShowImageProperties();

}  // namespace kep

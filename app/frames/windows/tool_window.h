// The small windows that float over the image. A new one derives from ToolWindow, and joins with
// one row in tool_window_table.cpp.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/frames/windows/tool_windows.h"
#include "app/ui/form/form_dialog.h"
#include "platform/drawing/rect.h"

namespace kep {

class ToolWindow : public FormDialog {
public:
    using FormDialog::FormDialog;

    /// Reads what it shows again: when it is shown, and when that has been changed from elsewhere.
    virtual void Reload() { Refresh(); }

protected:
    /// Takes the height that the controls shown need, as after folding the window, once the
    /// present edit is done.
    void FitHeight();
};

/// Null for a window that kep does not have.
std::unique_ptr<ToolWindow> MakeToolWindow(ToolWindowKind kind);

using GreyCounts = std::array<int, 256>;

class HistogramRole {
public:
    virtual void ShowHistogram(const GreyCounts& counts) = 0;
    /// The document has counted the thresholded area again.
    virtual void ShowThresholdArea() = 0;

protected:
    ~HistogramRole() = default;
};

struct PixelReading {
    int Intensity() const { return (red + green + blue) / 3; }

    Point at;
    int red = 0;
    int green = 0;
    int blue = 0;
    int luminance = 0;
};

/// A reading as the read-outs show it: every text empty outside the image.
struct PixelTexts {
    static PixelTexts Of(const std::optional<PixelReading>& pixel) {
        if (!pixel)
            return {};
        const auto text = [](int value) { return std::to_string(value); };
        return {text(pixel->at.x),       text(pixel->at.y), text(pixel->red),
                text(pixel->green),      text(pixel->blue), text(pixel->luminance),
                text(pixel->Intensity())};
    }

    std::string x, y, red, green, blue, luminance, intensity;
};

/// The pixel window, and the pixel panel of the image-only edition.
class PixelReadoutRole {
public:
    /// Nothing outside the image.
    virtual void ShowPixel(const std::optional<PixelReading>& pixel) = 0;

protected:
    ~PixelReadoutRole() = default;
};

}  // namespace kep

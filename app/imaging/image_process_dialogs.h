// The dialogs of the commands that change the still picture. The opener sets the members, and reads
// them back only when `DoModal` returns true.
#pragma once

#include "app/ui/form/form_dialog.h"
#include "platform/drawing/rect.h"

namespace kep {

class CLeadImage;

/// The new size of the still image, in pixels.
class DlgSize : public FormDialog {
public:
    DlgSize(Phrase caption, Size size);

    Size GetSize() const { return {m_width, m_height}; }

private:
    int m_width;
    int m_height;
};

/// Turning (mode 0) or leaning (mode 1) the still image.
class DlgAngle : public FormDialog {
public:
    static constexpr int kRotate = 0, kShear = 1;
    explicit DlgAngle(int mode);

    /// Degrees, clockwise for a turn.
    double m_degrees = 0;
    /// A turned picture grows to keep its corners.
    bool m_grow = true;
    /// A leaning picture leans sideways: 0, or up and down: 1.
    int m_direction = 0;
};

/// The one number of a filter, by the filter's dialog number: 0 median, 1 average, 2 posterize,
/// 3 sharpen, 4 brightness, 5 contrast, 6 histogram contrast, 7 hue, 8 saturation, 9 mosaic,
/// 10 solarize.
class DlgChange : public FormDialog {
public:
    static constexpr int kDialogs = 11;
    DlgChange(int dialog, int value);

    int m_value;
};

class DlgGamma : public FormDialog {
public:
    explicit DlgGamma(double gamma);

    double m_gamma;
};

/// How much noise, and in which bytes of a colour picture.
class DlgNoise : public FormDialog {
public:
    DlgNoise(bool colour, int amount, int channel);

    int m_amount;
    int m_channel;

private:
    bool m_colour;
};

/// The direction of the light, in eighths of a turn clockwise from up, and the depth.
class DlgEmboss : public FormDialog {
public:
    DlgEmboss(int direction, int depth);

    int m_direction;
    int m_depth;
};

/// A band of grey values, 0 to 255.
class DlgDualRange : public FormDialog {
public:
    DlgDualRange(Phrase caption, int low, int high);

    int m_low;
    int m_high;
};

/// The special filters, in the order of their commands' numbers.
enum class FilterFamily {
    Gradient = 0,
    Laplacian = 1,
    LineSegment = 2,
    Prewitt = 3,
    ShiftAndDifference = 4,
    Sobel = 5,
};

/// Asks which of the family's filters to apply, and applies it; false after Cancel.
bool SpatialFilter(CLeadImage& image, FilterFamily family);

}  // namespace kep

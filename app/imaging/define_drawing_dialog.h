// Lines and circles added to the annotations from typed coordinates, measured from a point of the
// picture in the program's length unit.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/ui/form/form_dialog.h"
#include "platform/drawing/color.h"
#include "platform/drawing/rect.h"

namespace kep {

class CDrawTextList;

/// Where the typed coordinates start and what one of them is worth in image pixels.
struct DrawingScale {
    Point origin{320, 240};  ///< image pixels; Y is typed upward from it
    double unitFactor = 1.0;
    double pixelX = 1.0, pixelY = 1.0;  ///< inches per image pixel
};

class CDefineDrawingDlg : public FormDialog {
public:
    enum Shape { kLine = 0, kCircle = 1 };
    static constexpr int kColors = 27;
    static constexpr int kRedIndex = 18;

    /// Each of red, green and blue at 0, 127 or 254; red changes slowest.
    static Color TableColor(int index);

    /// Create adds to `annotations` and then runs `changed`; without a list it adds nothing.
    CDefineDrawingDlg(CDrawTextList* annotations, DrawingScale scale,
                      std::function<void()> changed);

    int m_shape = kLine;
    std::array<std::string, 2> m_first{"0", "0"};
    std::array<std::string, 2> m_second{"0", "0"};
    int m_color = kRedIndex;

private:
    void Create();
    void RemoveLast();
    Point ToImage(const std::string& x, const std::string& y) const;
    int PixelsAcross(const std::string& length) const;

    CDrawTextList* m_annotations;
    DrawingScale m_scale;
    std::function<void()> m_changed;
};

}  // namespace kep

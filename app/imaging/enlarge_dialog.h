// The magnifier: a window of its own that shows, enlarged, the part of the camera's picture under
// the magnifier's frame in the image view.
#pragma once

#include <functional>

#include "app/ui/form/form_dialog.h"
#include "platform/drawing/picture.h"

namespace kep {

class CEnlargeDlg : public FormDialog {
public:
    /// What the magnifier takes of the picture, in image pixels.
    static constexpr Size kImageSize{100, 75};

    /// `closed` runs when the operator closes the window, which then hides.
    explicit CEnlargeDlg(std::function<void()> closed);

    /// Filled by the image view; shown stretched over the window.
    Picture& Image() { return m_image; }

private:
    bool OnCancel() override;

    Picture m_image{kImageSize, 24};
    std::function<void()> m_closed;
};

}  // namespace kep

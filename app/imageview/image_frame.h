// The pane around the live image. Systems that teach on the picture get a bar of image tools on its
// left and one of drawing on the image along its foot; which of them shows follows the page.
#pragma once

#include "app/frames/panes/child_frame.h"

namespace kep {

class CSystemSettings;

/// Which bars a system has, and which of them show now.
struct ImageFrameBars {
    bool tools = false;
    bool drawing = false;
};

ImageFrameBars ImageFrameBarsOf(const CSystemSettings& settings);
ImageFrameBars ShownImageFrameBars(const CSystemSettings& settings);

class CImageFrame : public CChildFrame {
public:
    CImageFrame(CKEDoc& document, Pane pane);

    void Refresh() override;

protected:
    /// The picture's place on the screen has changed with the pane's.
    void moveEvent(QMoveEvent* event) override;

private:
    QWidget* m_toolBar = nullptr;
    QWidget* m_drawingBar = nullptr;
};

}  // namespace kep

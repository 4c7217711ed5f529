// The window in which a second camera that paints its own picture shows it: at one screen pixel
// per image pixel, with scroll bars, or fitted into the window. The camera draws; the view only
// tells it where.
#pragma once

#include <QWidget>

#include "app/ui/views/view.h"
#include "platform/drawing/rect.h"

class QScrollBar;

namespace kep {

class CKEDoc;
class CVision;
class SurfaceWidget;

/// Where a picture of that size is shown in the client area: whole, less the scroll position, or
/// as large as fits with its proportions kept, in the middle.
Rect ShowRect(Size client, Size image, bool fit, Point scroll);

class CShowView : public QWidget, public View {
public:
    explicit CShowView(CKEDoc& document);
    ~CShowView() override;

    QWidget& Widget() override { return *this; }
    void Invalidate() override;

    bool IsFitted() const;
    /// What the scroll bars cover.
    Size GetExtent() const { return m_extent; }
    QScrollBar& HorizontalBar() const { return *m_horizontal; }
    QScrollBar& VerticalBar() const { return *m_vertical; }

private:
    void ShowFullSize();
    void FitWindow();
    void SetPreviewType(int type);
    /// Hands the window to the camera, and starts it where it shows its own live picture.
    void AttachCamera();
    void Draw();
    void SetExtent(Size extent);

    void resizeEvent(QResizeEvent* event) override;
    void OnScrolled();

    CKEDoc& m_document;
    SurfaceWidget* m_client;
    QScrollBar* m_horizontal;
    QScrollBar* m_vertical;
    Size m_imageSize{100, 100};
    Size m_extent{100, 100};
};

}  // namespace kep

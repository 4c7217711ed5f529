// The magnifier's frame over the picture, and the window that shows what lies inside it.
#include "app/document/document.h"
#include "app/imageview/image_view.h"
#include "app/imaging/enlarge_dialog.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/vision/vision.h"
#include "platform/drawing/canvas.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"

namespace kep {

Rect CImageView::MagnifierFrame() const {
    Point corner = m_magnifier;
    if (corner.x % 2 != 0)
        ++corner.x;
    return Rect::At(corner, CEnlargeDlg::kImageSize);
}

CEnlargeDlg& CImageView::Magnifier() {
    if (!m_enlarge) {
        m_enlarge = std::make_unique<CEnlargeDlg>([this] {
            m_document.SetEnlargeMode(false);
            m_document.UpdateAllViews(Hint::Overlay);
        });
    }
    return *m_enlarge;
}

void CImageView::ShowMagnifier() {
    const bool on = m_document.IsEnlargeMode();
    if (on || m_enlarge)
        Magnifier().Show(on);
}

void CImageView::DrawMagnifier(Canvas& canvas) {
    const Point corner = m_layout.offset - GetViewOrigin();
    const Picture& enlarged = m_document.GetEnlargeImage().GetPicture();
    if (!enlarged.IsEmpty())
        canvas.Blit(enlarged.View(), Rect::At(corner, enlarged.GetSize()));

    // The camera's picture under the frame, as the camera gives it now.
    CVision& camera = App().Camera();
    const Picture* frame = m_liveFrame.get();
    Picture fetched;
    if (!App().Settings().IsLiveSource()) {
        frame = &App().StillImage().GetImage().GetPicture();
    } else if (!frame || frame->GetSize() != camera.GetImageSize()) {
        fetched = Picture{camera.GetImageSize(), 24};
        if (!fetched.IsEmpty() &&
            camera.FillBitmap(fetched.Bytes(), Rect::Of(fetched.GetSize()), 24))
            frame = &fetched;
        else
            frame = nullptr;
    }
    const Rect area = MagnifierFrame();
    Picture& magnified = Magnifier().Image();
    if (frame) {
        const PictureView pixels = frame->View();
        for (int y = 0; y < magnified.Height(); ++y)
            for (int x = 0; x < magnified.Width(); ++x)
                magnified.SetColor(x, y, pixels.ColorAt(area.left + x, area.top + y));
    }
    Magnifier().Refresh();

    canvas.SetPen(Pen{kRed});
    canvas.SetBrush(std::nullopt);
    const double zoom = m_layout.zoom;
    canvas.Rectangle({corner.x + static_cast<int>(area.left * zoom),
                      corner.y + static_cast<int>(area.top * zoom),
                      corner.x + static_cast<int>(area.right * zoom),
                      corner.y + static_cast<int>(area.bottom * zoom)});
}

bool CImageView::IsOverMagnifier(Point image) const {
    return m_document.IsEnlargeMode() && MagnifierFrame().Contains(image);
}

// A step that would take the frame beyond the picture is left out, and the frame stays.
void CImageView::DragMagnifier(Point image) {
    const Point by = image - m_magnifierGrab;
    const Rect moved = Rect::At(m_magnifier + by, CEnlargeDlg::kImageSize);
    const Size picture = App().Camera().GetImageSize();
    const auto inside = [&picture](Point p) {
        return p.x >= 0 && p.y >= 0 && p.x < picture.width && p.y < picture.height;
    };
    if (!inside(moved.TopLeft()) || !inside({moved.right, moved.bottom}))
        return;
    m_magnifier = moved.TopLeft();
    m_magnifierGrab = image;
    Invalidate();
}

}  // namespace kep

/*
 * Lends a Qt widget to the camera in the Live slot and keeps two scroll bars in step with the
 * picture. The constructor builds the widgets, attaches the camera and then sets the first extent
 * and the preview type. Afterwards a paint leads to Draw, a scroll asks for a paint, and a resize
 * or a preview command sets the extent anew. These paths share m_extent, m_imageSize and the
 * preview type in the settings. The Live camera is configured and asked for its image size, while
 * the application's current camera decides by its codes whether Draw shows anything.
 */
#include "app/toolpanels/show_view.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>
#include <functional>
#include <utility>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/views/surface_widget.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/engine.h"

namespace kep {
namespace {

// What the show view knows of the camera layer's codes.
constexpr int kFirstWindowedKind = 30;  ///< From here to the last, a camera paints a window.
constexpr int kLastWindowedKind = 99;
// Equal to kFirstWindowedKind but a narrower question: kinds 30 to 99 paint a window, and 30 alone
// is given a rectangle.
constexpr int kSizedKind = 30;       ///< It is told the rectangle to paint in.
constexpr int kOwnLiveFormat = 100;  ///< It runs its own live picture.
// Compared with GetFormat, not GetClearType, so it has nothing to do with the kinds that are also
// 30.
constexpr int kClosedWithWindowFormat = 30;
constexpr int kCaptureCardType = 22;
constexpr int kFullSize = 0;
constexpr int kFitWindow = 1;
// A stand-by extent, small enough that a window of at least 100 by 100 pixels shows no scroll
// bars.
constexpr Size kUnknownImage{100, 100};

/// The window that the camera is lent. It is drawn only when it is painted, so only while shown.
class ShowClient : public SurfaceWidget {
public:
    explicit ShowClient(std::function<void()> draw) : m_draw{std::move(draw)} {}

private:
    // The surface goes unused because the camera paints into the window by itself.
    void OnDraw(Surface&) override { m_draw(); }

    std::function<void()> m_draw;
};

bool PaintsWindow(const CVision& camera) {
    const int kind = camera.GetClearType();
    return kind >= kFirstWindowedKind && kind <= kLastWindowedKind;
}

/// The client area by its own proportion, 1.0 for an empty one.
double Proportion(int across, int down) {
    return across > 0 ? static_cast<double>(down) / across : 1.0;
}

}  // namespace

// When fitted, the side that runs out first sets the scale. A 640 by 480 image has proportion
// 0.75; in an 800 by 400 client (0.5) the height limits it, giving 533 by 400 at x 133. In a 400
// by 400 client (1.0) the width limits it, giving 400 by 300 at y 50. The division is reached only
// with a picture proportion above that of the window, so not with zero.
Rect ShowRect(Size client, Size image, bool fit, Point scroll) {
    // Scrolling moves the picture the other way: a position of 50, 20 puts its corner at -50, -20.
    if (!fit)
        return Rect::At(-scroll, image);
    const double window = Proportion(client.width, client.height);
    const double picture = Proportion(image.width, image.height);
    if (picture > window) {
        const int width = static_cast<int>(client.height / picture);
        return Rect::At({(client.width - width) / 2, 0}, {width, client.height});
    }
    const int height = static_cast<int>(client.width * picture);
    return Rect::At({0, (client.height - height) / 2}, {client.width, height});
}

CShowView::CShowView(CKEDoc& document)
    : m_document{document},
      m_client{new ShowClient{[this] { Draw(); }}},
      m_horizontal{new QScrollBar{Qt::Horizontal}},
      m_vertical{new QScrollBar{Qt::Vertical}} {
    // Widgets added to this layout become children of the view, so Qt deletes them with it and the
    // raw pointers need no delete.
    auto* layout = new QGridLayout{this};
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_client, 0, 0);
    layout->addWidget(m_vertical, 0, 1);
    layout->addWidget(m_horizontal, 1, 0);
    for (QScrollBar* bar : {m_horizontal, m_vertical})
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this] { OnScrolled(); });
    AddCommands({
        {CommandId::PreviewFullSize,
         [this] { ShowFullSize(); },
         {},
         [this] { return !IsFitted(); }},
        {CommandId::PreviewFitWindow, [this] { FitWindow(); }, {}, [this] { return IsFitted(); }},
    });
    AttachCamera();
    SetExtent(kUnknownImage);
    // Sent to any camera in the Live slot, even one that AttachCamera passed over because it
    // paints no window.
    if (CVision* second = document.Engine().Vision(CameraSlot::Live))
        second->SetAdjustment(CameraAdjustment::PreviewType,
                              document.Settings().display.previewType);
}

// The body runs before QWidget deletes its children, so the lent window still exists while the
// camera closes.
CShowView::~CShowView() {
    CVision* second = m_document.Engine().Vision(CameraSlot::Live);
    if (second && second->GetFormat() == kClosedWithWindowFormat)
        second->Close();
}

bool CShowView::IsFitted() const {
    return m_document.Settings().display.previewType == kFitWindow;
}

void CShowView::AttachCamera() {
    CEngine& engine = m_document.Engine();
    CVision* second = engine.Vision(CameraSlot::Live);
    if (!second || !PaintsWindow(*second))
        return;
    // The flag brackets SetWnd, so the camera knows during that call that a window is being
    // attached; it must be cleared again afterwards.
    second->SetAdjustment(CameraAdjustment::AttachingWindow, 1);
    second->SetWnd(&m_client->Window());
    second->SetAdjustment(CameraAdjustment::AttachingWindow, 0);
    if (second->GetType() == kCaptureCardType) {
        const VIDEO_STRUCT& video = engine.GetVideo();
        second->ChangeInput(video.input);
        second->SetFormat(video.camera);
        second->SetStandard(video.standard);
    }
    if (second->GetFormat() != kOwnLiveFormat)
        return;
    second->Initialization(true, 0);
    second->Live(true);
    // The camera's own scale replaces the pixel sizes once it is running. CentreRows multiplies by
    // these, so its read-outs follow, and the lens list is filled again after the change.
    CONTROL_STRUCT& control = engine.GetControl();
    control.pixelX = second->GetScale();
    control.pixelY = second->GetRatio();
    m_document.MainFrame().FillLensList();
}

void CShowView::ShowFullSize() {
    SetPreviewType(kFullSize);
    if (App().Camera().GetFormat() == kOwnLiveFormat)
        SetExtent(m_imageSize);
}

// The small extent brings both bar ranges to zero in a window of ordinary size, since a fitted
// picture has nothing to scroll.
void CShowView::FitWindow() {
    SetPreviewType(kFitWindow);
    if (App().Camera().GetFormat() == kOwnLiveFormat)
        SetExtent(kUnknownImage);
}

void CShowView::SetPreviewType(int type) {
    App().Settings().display.previewType = type;
    if (CVision* second = m_document.Engine().Vision(CameraSlot::Live))
        second->SetAdjustment(CameraAdjustment::PreviewType, type);
    Invalidate();
}

// The range is what the window cannot show: an extent of 1280 in a page of 800 scrolls from 0 to
// 480. Qt pulls a value beyond a shortened range back into it, which reaches OnScrolled through
// valueChanged. The extent is kept so that resizeEvent can repeat this for a new page size.
void CShowView::SetExtent(Size extent) {
    m_extent = extent;
    const QSize page = m_client->size();
    m_horizontal->setRange(0, std::max(extent.width - page.width(), 0));
    m_vertical->setRange(0, std::max(extent.height - page.height(), 0));
    m_horizontal->setPageStep(page.width());
    m_vertical->setPageStep(page.height());
    // As a scrolling window shows its bars: only where the extent is larger than the window.
    m_horizontal->setVisible(m_horizontal->maximum() > 0);
    m_vertical->setVisible(m_vertical->maximum() > 0);
}

void CShowView::Invalidate() {
    m_client->Window().Invalidate();
}

void CShowView::Draw() {
    CVision& current = App().Camera();
    if (current.GetClearType() < kFirstWindowedKind)
        return;
    if (CVision* second = m_document.Engine().Vision(CameraSlot::Live)) {
        // The image size can change while the camera runs, so it is compared at each paint. It is
        // noted even when fitted, because ShowFullSize needs it later; the bars follow at once
        // only at full size.
        if (second->GetImageSize() != m_imageSize) {
            m_imageSize = second->GetImageSize();
            if (!IsFitted() && current.GetFormat() == kOwnLiveFormat)
                SetExtent(m_imageSize);
        }
    }
    if (current.GetFormat() != kOwnLiveFormat)
        return;
    const QSize client = m_client->size();
    const Point scroll{m_horizontal->value(), m_vertical->value()};
    const Rect shown = ShowRect({client.width(), client.height()}, m_imageSize, IsFitted(), scroll);
    // The rectangle must be told before DisplayImage, or the picture would be drawn at its former
    // place.
    if (current.GetClearType() == kSizedKind)
        current.SizeChanged(shown);
    current.DisplayImage();
}

void CShowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SetExtent(m_extent);
    CVision& current = App().Camera();
    // Gives the whole area of the view for now; for a camera with its own live picture, the next
    // Draw replaces it with the rectangle from ShowRect.
    if (current.GetClearType() == kSizedKind)
        current.SizeChanged(Rect::Of({event->size().width(), event->size().height()}));
}

void CShowView::OnScrolled() {
    // The bar has moved already, so the picture follows at once.
    if (App().Camera().GetFormat() == kOwnLiveFormat && !IsFitted())
        Invalidate();
}

}  // namespace kep

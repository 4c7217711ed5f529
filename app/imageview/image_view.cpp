#include "app/imageview/image_view.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "app/document/commands/cad_commands.h"
#include "app/document/document.h"
#include "app/frames/cameras.h"
#include "app/frames/main_frame.h"
#include "app/imaging/enlarge_dialog.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "app/ui/views/surface_widget.h"
#include "devbase/util/numeric.h"
#include "devbase/vision/camera_codes.h"
#include "devbase/vision/vision.h"
#include "engine/core/machine/device_facet.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "platform/drawing/view_window.h"
#include "platform/scope_exit.h"
#include "platform/threads/clock.h"
#include "support/annotation/draw_text.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

constexpr CameraSlot kViewedSlots[] = {CameraSlot::Still, CameraSlot::Live, CameraSlot::Simulation};

/// A camera kind that has no display rectangle to be told of.
constexpr int kNoDisplayRect = 30;

constexpr std::string_view kOpenImageHintSmall =
    "Select File / Open Image function to load an image.";

/// What shows round a picture that is smaller than the view.
constexpr Color kMargin = kWhite;

bool FitsImage() {
    return App().Settings().imageZoomIndex == kZoomToFit;
}

// The comparison page's box is sized by the screen rather than by the picture, so there a picture
// that the chosen zoom would make larger than the box is shown whole.
bool FitsImageIn(Size client, Size image) {
    const CSystemSettings& settings = App().Settings();
    if (FitsImage())
        return true;
    if (settings.system.page != Page::Comparison)
        return false;
    const ImageLayout chosen = LayoutImage(client, image, settings.imageZoom, false);
    return chosen.shown.width > client.width || chosen.shown.height > client.height;
}

// While the histogram window is open the picture shows which of its pixels lie between the two
// thresholds, counted afresh for each paint. False when none could be counted.
bool DrawThresholdImage(CKEDoc& document, Canvas& canvas, const Rect& target) {
    if (!App().MainFrame().IsHistogramVisible())
        return false;
    const VisionSettings& vision = App().Settings().vision;
    document.ComputeThresholdArea(true, vision.lowThreshold, vision.highThreshold);
    const Picture& counted = document.GetThresholdImage().GetPicture();
    if (counted.IsEmpty())
        return false;
    canvas.Blit(counted.View(), target);
    return true;
}

}  // namespace

/// The visible area. It hands the mouse to the view, and draws what the view draws.
class ImageClient : public SurfaceWidget {
public:
    explicit ImageClient(CImageView& view) : SurfaceWidget{&view}, m_view{view} {
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void OnDraw(Surface& surface) override { m_view.Draw(surface); }
    /// A run places its tools faster than the screen shows pictures.
    bool PacesDraws() const override { return App().Engine().GetMode() == WorkMode::Run; }

    void resizeEvent(QResizeEvent* event) override {
        SurfaceWidget::resizeEvent(event);
        m_view.RecalcLayout();
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_view.OnLButtonDown(At(event));
    }
    void mouseMoveEvent(QMouseEvent* event) override { m_view.OnMouseMove(At(event)); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_view.OnLButtonUp(At(event));
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_view.OnLButtonDblClk(At(event));
        else if (event->button() == Qt::MiddleButton)
            m_view.OnMButtonDblClk();
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        m_view.OnContextMenu({event->pos().x(), event->pos().y()},
                             {event->globalPos().x(), event->globalPos().y()});
    }
    void wheelEvent(QWheelEvent* event) override {
        m_view.OnMouseWheel(event->angleDelta().y());
        event->accept();
    }

private:
    static Point At(const QMouseEvent* event) {
        const QPoint at = event->position().toPoint();
        return {at.x(), at.y()};
    }

    CImageView& m_view;
};

CImageView::CImageView(CKEDoc& document)
    : m_document{document},
      m_client{new ImageClient{*this}},
      m_horizontal{new QScrollBar{Qt::Horizontal, this}},
      m_vertical{new QScrollBar{Qt::Vertical, this}},
      m_drawing{std::make_unique<CDrawText>()},
      m_blinkTimer{new QTimer{this}} {
    setObjectName("ImageView");
    connect(m_blinkTimer, &QTimer::timeout, this, [this] { OnBlinkTick(); });
    auto* grid = new QGridLayout{this};
    grid->setContentsMargins({});
    grid->setSpacing(0);
    grid->addWidget(m_client, 0, 0);
    grid->addWidget(m_vertical, 0, 1);
    grid->addWidget(m_horizontal, 1, 0);
    for (QScrollBar* bar : {m_horizontal, m_vertical}) {
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            Window().SetScrollPosition({m_horizontal->value(), m_vertical->value()});
            RecalcLayout();
            Invalidate();
        });
    }
    AttachCameras(&Window());
    m_template.SetEngine(&App().Engine());
    AddCadOverlayCommands();
}

CImageView::~CImageView() {
    AttachCameras(nullptr);
}

void CImageView::AttachCameras(ViewWindow* window) {
    CEngine& engine = App().Engine();
    for (const CameraSlot slot : kViewedSlots) {
        CVision* camera = engine.Vision(slot);
        if (!camera)
            continue;
        // Another view may have taken a camera meanwhile; that one keeps it.
        if (window || camera->GetWnd() == &Window())
            camera->SetWnd(window);
    }
}

ViewWindow& CImageView::Window() {
    return m_client->Window();
}

void CImageView::DrawIfAsked() {
    m_client->DrawIfAsked();
}

QWidget& CImageView::Client() {
    return *m_client;
}

Point CImageView::GetViewOrigin() const {
    return {m_horizontal->value(), m_vertical->value()};
}

void CImageView::ScrollImageTo(Point viewOrigin) {
    m_horizontal->setValue(viewOrigin.x);
    m_vertical->setValue(viewOrigin.y);
}

int CImageView::ImageToClientX(int x) const {
    return round_to_int(x * m_layout.zoom) + m_layout.offset.x - GetViewOrigin().x;
}

int CImageView::ImageToClientY(int y) const {
    return round_to_int(y * m_layout.zoom) + m_layout.offset.y - GetViewOrigin().y;
}

Rect CImageView::OutputRect() const {
    return kep::OutputRect(m_layout, GetViewOrigin(), {m_client->width(), m_client->height()});
}

void CImageView::OnRefreshLayout() {
    RecalcLayout();
    Invalidate();
}

// Showing or hiding a bar resizes the client, whose resize lays the picture out again. That
// layout waits until this one is done: run inside a bar's show, it would hide the bar half way
// through, which leaves the bar shown and yet out of the grid, at its old place, and its room
// counted in the pane. A bar's change that asks for another layout is answered by the next turn.
void CImageView::RecalcLayout() {
    if (m_laying) {
        m_layAgain = true;
        return;
    }
    const ScopedValue laying{m_laying, true};
    // Bars decided on the whole pane settle in a second turn; a third ends any to and fro.
    for (int turn = 0; turn < 3; ++turn) {
        m_layAgain = false;
        LayOutPicture();
        if (!m_layAgain)
            break;
    }
}

void CImageView::LayOutPicture() {
    CSystemSettings& settings = App().Settings();
    CEngine& engine = App().Engine();
    CVision& camera = App().Camera();
    const Size client{m_client->width(), m_client->height()};
    const Size image{camera.GetImageWidth(), camera.GetImageHeight()};
    const ImageLayout before = m_layout;
    // A change of zoom keeps the picture's point in the middle of the view where it was.
    const Point half{client.width / 2, client.height / 2};
    const Point view = GetViewOrigin() + half - before.offset;
    const double middleX = view.x / before.zoom;
    const double middleY = view.y / before.zoom;
    // Whether the bars are needed is asked of the whole pane, so that bars shown for a smaller
    // pane do not keep themselves by the room that they take.
    const Size room{client.width + (m_vertical->isVisible() ? m_vertical->width() : 0),
                    client.height + (m_horizontal->isVisible() ? m_horizontal->height() : 0)};
    const ImageLayout whole =
        LayoutImage(room, image, settings.imageZoom, FitsImageIn(room, image));
    const Size laidIn = whole.extent == room ? room : client;
    m_layout = LayoutImage(laidIn, image, settings.imageZoom, FitsImageIn(laidIn, image));
    const bool rezoomed = m_laidOut && m_layout.zoom != before.zoom;
    m_laidOut = true;
    if (FitsImage())
        settings.imageZoom = m_layout.zoom;

    // The bars only say how far the content reaches; the client keeps its size.
    const QSignalBlocker horizontalQuiet{m_horizontal};
    const QSignalBlocker verticalQuiet{m_vertical};
    m_horizontal->setRange(0, m_layout.extent.width - laidIn.width);
    m_horizontal->setPageStep(std::max(laidIn.width, 1));
    m_horizontal->setVisible(m_horizontal->maximum() > 0);
    m_vertical->setRange(0, m_layout.extent.height - laidIn.height);
    m_vertical->setPageStep(std::max(laidIn.height, 1));
    m_vertical->setVisible(m_vertical->maximum() > 0);
    if (rezoomed) {
        const Point middle{round_to_int(middleX * m_layout.zoom),
                           round_to_int(middleY * m_layout.zoom)};
        m_horizontal->setValue(middle.x + m_layout.offset.x - half.x);
        m_vertical->setValue(middle.y + m_layout.offset.y - half.y);
    }
    const Point origin = GetViewOrigin();
    Window().SetScrollPosition(origin);

    const Point shift = m_layout.offset + settings.vision.offset;
    engine.SetImageScale(m_layout.zoom);
    engine.SetImageOffset(shift);
    const Rect display = Rect::At(m_layout.offset - origin, m_layout.shown);
    for (const CameraSlot slot : kViewedSlots) {
        if (CVision* each = engine.Vision(slot)) {
            each->SetOffset(shift.x, shift.y);
            if (each->GetClearType() != kNoDisplayRect)
                each->SizeChanged(display);
        }
    }
    m_document.SetImageRoi(display.Intersected(Rect::Of(client)));
}

void CImageView::Invalidate() {
    Window().Invalidate();
}

// Frames that come sooner than the refresh interval after the last one shown are dropped.
void CImageView::ShowFrame(std::shared_ptr<const Picture> frame) {
    const auto interval = std::chrono::duration<double>(App().Settings().vision.refreshInterval);
    if (m_liveFrame && Now() - m_lastFrame < interval)
        return;
    m_lastFrame = Now();
    m_liveFrame = std::move(frame);
    Invalidate();
}

void CImageView::RepaintToolOverlay(bool) {
    Invalidate();
}

void CImageView::OnUpdate(Hint hint, const std::optional<CHint>&) {
    if (m_document.GetImageMode() != ImageMode::CadOverlay)
        m_cadAngle = 0;
    if (hint == Hint::Display)
        RecalcLayout();
    ShowMagnifier();
    KeepToolInView();
    Invalidate();
}

bool CImageView::IsToolVisible() const {
    const Point tool = App().Engine().GetToolPos();
    const Point at{ImageToClientX(tool.x), ImageToClientY(tool.y)};
    return Rect::Of({m_client->width(), m_client->height()}).Contains(at);
}

// While editing the tool comes to the middle of the view; during a run the view goes to the tool.
void CImageView::KeepToolInView() {
    const ToolDisplaySettings& settings = App().Settings().tool;
    CEngine& engine = App().Engine();
    const WorkMode mode = engine.GetMode();
    const bool editing = mode == WorkMode::Idle && settings.visualToolAtEdit;
    const bool running = mode == WorkMode::Run && settings.visualToolAtRun;
    if (!(editing || running) || !engine.GetActiveTool() || IsToolVisible())
        return;
    const Point half{m_client->width() / 2, m_client->height() / 2};
    if (editing) {
        const Point middle = GetViewOrigin() + half - m_layout.offset;
        const Point image{round_to_int(middle.x / m_layout.zoom),
                          round_to_int(middle.y / m_layout.zoom)};
        engine.MoveToolRelative(image - engine.GetToolPos());
        UpdateOtherViews(Hint::Overlay);
    } else {
        const Point tool = engine.GetToolPos();
        ScrollImageTo(
            Point{round_to_int(tool.x * m_layout.zoom), round_to_int(tool.y * m_layout.zoom)} -
            half);
    }
}

void CImageView::Draw(Surface& surface) {
    if (!m_laidOut)
        RecalcLayout();
    surface.Clear(kMargin);
    DrawImage(surface);
    if (m_document.IsEnlargeMode()) {
        Canvas canvas{surface};
        DrawMagnifier(canvas);
    }
    DrawTools();
    DrawOverlayGraphics(surface);
    DrawMarks(surface);
    // For the hit tests, whether or not a tool drew the template.
    if (ShowsTemplate())
        SetUpTemplate();
    ForgetEdgePoints();
}

// A tool that shows its points between runs keeps them; so does a run, and a camera that draws
// them itself.
void CImageView::ForgetEdgePoints() {
    CEngine& engine = App().Engine();
    const ToolType tool = engine.GetToolID();
    const int camera = App().Camera().GetType();
    if (tool == ToolType::Focus || tool == ToolType::SingleBall || camera == 10 || camera == 20 ||
        engine.GetMode() == WorkMode::Run)
        return;
    engine.ClearToolEdgePoints();
}

Surface& CImageView::OverlayGraphics() {
    if (!m_overlayGraphics)
        m_overlayGraphics = std::make_unique<Surface>(App().Camera().GetImageSize(), kBlack);
    return *m_overlayGraphics;
}

void CImageView::SetOverlayLayer(int layer, bool shown) {
    m_overlayLayers = shown ? m_overlayLayers | layer : m_overlayLayers & ~layer;
    Invalidate();
}

// Only over the live video: a still picture shows a drawing through the CAD view or in itself.
void CImageView::DrawOverlayGraphics(Surface& surface) {
    const CSystemSettings& settings = App().Settings();
    if (!m_overlayGraphics || (m_overlayLayers & kGraphicsLayer) == 0 ||
        !settings.videoOverlayInUse || !settings.IsLiveSource())
        return;
    Canvas canvas{surface};
    const Rect target = Rect::At(m_layout.offset - GetViewOrigin(), m_layout.shown);
    m_overlayGraphics->Read([&](const PictureView& layer) { canvas.Blit(layer, target, kBlack); });
}

void CImageView::RedrawCadOverlay() {
    const CSystemSettings& settings = App().Settings();
    const double x = std::round(settings.display.cadOverlayOffsetX);
    const double y = std::round(settings.display.cadOverlayOffsetY);
    if (m_document.GetImageMode() == ImageMode::CadOverlay) {
        if (settings.videoOverlayInUse)
            DrawOverlaySurfaceGraphics(m_document, &m_document.GetDrawList(), x, y, m_cadAngle);
        else if (App().Camera().GetClearType() >= CameraKind::DrawsItself)
            DrawCadOverlay(m_document, x, y, m_cadAngle);
    }
    Invalidate();
}

void CImageView::DrawImage(Surface& surface) {
    const CSystemSettings& settings = App().Settings();
    CVision& camera = App().Camera();
    const ImageMode mode = m_document.GetImageMode();
    const bool still = !settings.IsLiveSource();
    if (!still && DrawsItself(camera))
        return;  // its frames reach the window by themselves
    if (still && mode != ImageMode::None && mode != ImageMode::OverlayImage &&
        mode != ImageMode::Compare && mode != ImageMode::Blink && mode != ImageMode::Subtract)
        return;

    Canvas canvas{surface};
    const Rect target = Rect::At(m_layout.offset - GetViewOrigin(), m_layout.shown);
    if (mode == ImageMode::Blink && m_blinkPhase == 1)
        return DrawBlinkImage(canvas, target);
    if (mode == ImageMode::OverlayImage) {
        if (!DrawThresholdImage(m_document, canvas, target))
            DrawCameraImage(canvas, target, still);
        return DrawOverlayImage(canvas, target);
    }
    if (const Picture& difference = m_document.GetDifferenceImage().GetPicture();
        mode == ImageMode::Subtract && !difference.IsEmpty()) {
        canvas.Blit(difference.View(), target);
        return;
    }
    if ((mode == ImageMode::None || mode == ImageMode::Compare) &&
        DrawThresholdImage(m_document, canvas, target))
        return;
    DrawCameraImage(canvas, target, still);
}

void CImageView::DrawCameraImage(Canvas& canvas, const Rect& target, bool still) {
    CVision& camera = App().Camera();
    if (still) {
        const Picture& picture = App().StillImage().GetImage().GetPicture();
        canvas.Blit(picture.View(), target);
        return;
    }
    // The watch thread copies the frames where it runs; otherwise they are asked for here.
    if (m_liveFrame && m_liveFrame->GetSize() == camera.GetImageSize()) {
        canvas.Blit(m_liveFrame->View(), target);
        return;
    }
    // The key colour shows where a camera that is asked for its frames has none, and a machine
    // without a camera says where a picture comes from.
    if (camera.GetType() == CameraType::StillPicture) {
        canvas.Fill(target, kMagenta);
        return DrawNoCameraHint(canvas);
    }
    Picture frame{camera.GetImageSize(), 24};
    if (frame.IsEmpty() || !camera.FillBitmap(frame.Bytes(), Rect::Of(frame.GetSize()), 24))
        canvas.Fill(target, kMagenta);
    else
        canvas.Blit(frame.View(), target);
}

// Without a camera, the operator is told where a picture comes from.
void CImageView::DrawNoCameraHint(Canvas& canvas) {
    const CSystemSettings& settings = App().Settings();
    const std::string hint = settings.IsSmallModel() || settings.IsModelSeries1()
                                 ? std::string{kOpenImageHintSmall}
                                 : Tr(TextId::OpenImageHint);
    canvas.SetTextColor(kBlack);
    canvas.SetTextBackground(std::nullopt);
    const Point corner = m_layout.offset - GetViewOrigin();
    canvas.Text(corner + Point{10, App().Camera().GetImageHeight() / 2}, hint);
}

void CImageView::DrawTools() {
    const CSystemSettings& settings = App().Settings();
    CEngine& engine = App().Engine();
    const bool plain =
        m_document.GetDrawMode() == DrawMode::None && m_document.GetImageMode() == ImageMode::None;
    const bool collecting =
        engine.GetMode() == WorkMode::ToolWizard && engine.GetPointArraySize() > 0;
    const bool ballCalibration = engine.GetMode() == WorkMode::BallTool;
    const bool showAll = m_document.IsShowAllTools() && !m_document.IsImageMaximized();
    // A camera that keeps the marks over its video wipes them before each tool it draws; all the
    // tools are drawn after one wipe, and their marks stay until Show All is switched off, or the
    // picture is maximised and shows the active tool alone. A drawing laid over the video keeps
    // its marks in the same way, and they are not wiped here.
    const bool allOverVideo =
        m_document.IsShowAllTools() && m_document.GetImageMode() == ImageMode::None;
    const bool keepsMarks = showAll && allOverVideo;
    CVision& camera = engine.ToolCamera();
    if (keepsMarks)
        camera.Start(CameraActivity::DrawAllTools);
    else if (allOverVideo)
        camera.Stop(CameraActivity::ResetMarks);
    if ((plain || collecting) && (!settings.tool.hide || ballCalibration))
        engine.ShowTool();
    DrawBallGrid();
    if (showAll)
        DrawAllTools();
    if (keepsMarks)
        camera.Stop(CameraActivity::DrawAllTools);
}

}  // namespace kep

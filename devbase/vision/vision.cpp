/*
 * Gives cameras their default behaviour. Pixel reads come from the raw image that `ReadImageFile`
 * loads, unless a derived class overrides them. Each mark gets a new canvas from `MarkCanvas`,
 * which combines the window, its scrolling, the offset, the colour and the line type; without a
 * window nothing is drawn. Map calls pass on to the distortion map, and the two conversions skip
 * it while the mapping type is 0.
 */
#include "devbase/vision/vision.h"

#include "devbase/util/constants.h"
#include "devbase/util/numeric.h"
#include "devbase/vision/distortion_map.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/view_window.h"
#include "platform/files/files.h"
#include "platform/ui/desktop.h"

#include <cmath>

namespace kep {
namespace {

Color ColorOfIndex(int index) {
    switch (index) {
    case ToolColor::Red: return kRed;
    case ToolColor::Green: return kGreen;
    case ToolColor::Blue: return kBlue;
    case ToolColor::Black: return kBlack;
    case ToolColor::Cyan: return kCyan;
    default: return kWhite;
    }
}

PenStyle StyleOf(LineType type) {
    switch (type) {
    case LineType::Dotted: return PenStyle::Dotted;
    case LineType::Dashed: return PenStyle::Dashed;
    default: return PenStyle::Solid;
    }
}

}  // namespace

// The map is made here and never replaced, so the map methods use it without a null check.
CVision::CVision() : m_map(std::make_unique<DistortionMap>()) {}

// Defined here because the header only declares `DistortionMap`, and deleting it needs the whole
// type.
CVision::~CVision() = default;

int CVision::Initialization(bool enable, int mode) {
    m_enabled = enable;
    m_mode = mode;
    return kInitializedStill;
}

void CVision::StartSingleSnap() {
    // Lowered first, because a `Snap` that honours the hold would otherwise do nothing when a
    // second single snap is asked for.
    m_singleSnap = false;
    Snap();
    m_singleSnap = true;
}

void CVision::StopSingleSnap() {
    m_singleSnap = false;
    Grab();
}

// Through `GetPixel`, so that a camera which only overrides that can still be measured with.
FrameView CVision::PinFrame() const {
    Picture copy{GetImageSize(), 8};
    for (int y = 0; y < copy.Height(); ++y) {
        int x = 0;
        // One virtual call for each pixel, 307200 for a 640 x 480 image; a camera that has its
        // frame at hand does better to override this.
        for (std::uint8_t& pixel : copy.Row(y))
            pixel = GetPixel(x++, y);
    }
    return FrameView{std::move(copy)};
}

std::uint8_t CVision::GetPixel(int x, int y) const {
    return m_rawImage.At(x, y);
}

std::uint8_t CVision::GetPixel(int x, int y, std::uint8_t& first, std::uint8_t& second,
                               std::uint8_t& third) const {
    return first = second = third = m_rawImage.At(x, y);
}

bool CVision::ReadImageFile(const std::filesystem::path& path) {
    // Dropped before reading, so that after a failure the pixel reads give 0 and not the previous
    // picture.
    m_rawImage = {};
    auto bytes = ReadFile(path);
    if (!bytes) {
        ShowMessage("Fail to open image file: " + path.string() + ": " +
                    OpenFailureCause(path, "the file cannot be read"));
        return false;
    }
    // A longer file is cut and a shorter one filled up to 307200 bytes, so the picture built below
    // never reads past the buffer. The camera's image size setting is left as it was.
    bytes->resize(kDefaultImageSize.width * kDefaultImageSize.height);
    m_rawImage =
        FrameView{Picture{{bytes->data(), kDefaultImageSize.width, kDefaultImageSize, 8}, 8}};
    return true;
}

void CVision::ClearGraph(bool repaint) {
    // Marks lie on the window itself, so only a redraw removes them; without `repaint` they stay.
    if (repaint && m_window)
        m_window->Invalidate();
}

bool CVision::MarksAreWipedUnseen() const {
    return m_window && m_window->IsRedrawAsked();
}

void CVision::DrawMark() {
    // Does nothing in the base, but clears the marks of a camera that keeps them in a layer.
    ClearGraph(false);
    DrawCross(255, 240, 20, 20);
}

void CVision::DrawCross(int x, int y, int width, int height) {
    // Halves are whole numbers: width 20 at x 255 runs from 245 to 265, and width 5 reaches 2 to
    // either side. Drawing through `DrawLine` lets a camera that overrides only that show crosses
    // too.
    DrawLine(x - width / 2, y, x + width / 2, y);
    DrawLine(x, y - height / 2, x, y + height / 2);
}

void CVision::DrawLine(int x1, int y1, int x2, int y2) {
    if (auto canvas = MarkCanvas(m_lineType))
        canvas->Line({x1, y1}, {x2, y2});
}

Point CVision::ArcEnd(Point center, int radiusX, int radiusY, double degrees) {
    // Rows count downwards, so the sine is subtracted: centre (100, 100), radii 50 and 90 degrees
    // give (100, 50), the top.
    return {center.x + round_to_int(radiusX * std::cos(degrees * kRadiansPerDegree)),
            center.y - round_to_int(radiusY * std::sin(degrees * kRadiansPerDegree))};
}

void CVision::DrawCircle(int x, int y, int radiusX, int radiusY, double start, double end) {
    if (auto canvas = MarkCanvas(m_lineType))
        canvas->Arc(Rect::Around({x, y}, radiusX, radiusY), ArcEnd({x, y}, radiusX, radiusY, start),
                    ArcEnd({x, y}, radiusX, radiusY, end));
}

void CVision::DrawOval(int x, int y, int /*flatStep*/, int /*steepStep*/, int radiusX, int radiusY,
                       double /*angle*/, double /*aspect*/) {
    const Rect box = Rect::Around({x, y}, radiusX, radiusY);
    if (auto canvas = MarkCanvas(LineType::Solid))
        canvas->Arc(box, box.TopLeft(), box.BottomRight());
}

void CVision::DrawPixel(int x, int y) {
    auto canvas = MarkCanvas(LineType::Solid);
    if (!canvas)
        return;
    // A pixel that would land in the window's first column or row, or before it, is skipped.
    if (const Point shown = canvas->ToDevice({x, y}); shown.x > 0 && shown.y > 0)
        canvas->SetPixel({x, y}, m_drawColor);
}

void CVision::DrawPixels(std::span<const Point> points) {
    if (auto canvas = MarkCanvas(LineType::Solid))
        canvas->SetPixels(points, m_drawColor);
}

void CVision::DrawString(int x, int y, Color /*color*/, const std::string& text) {
    if (auto canvas = MarkCanvas(LineType::Solid)) {
        canvas->SetTextColor(kYellow);
        canvas->Text({x, y}, text);
    }
}

void CVision::SetColor(int index) {
    m_colorIndex = index;
    m_drawColor = ColorOfIndex(index);
}

std::optional<Canvas> CVision::MarkCanvas(LineType lineType) const {
    if (!m_window)
        return std::nullopt;
    Canvas canvas{m_window->Client()};
    // With offset (10, 0) and the view scrolled by (0, 100), image point (50, 120) appears at (60,
    // 20).
    canvas.SetOrigin(m_drawOffset - m_window->ScrollPosition());
    canvas.SetPen(Pen{m_drawColor, 1, StyleOf(lineType)});
    return canvas;
}

void CVision::SetAdjustment(CameraAdjustment what, int value) {
    if (what == CameraAdjustment::ImageWidth)
        m_imageSize.width = value;
    else if (what == CameraAdjustment::ImageHeight)
        m_imageSize.height = value;
}

int CVision::GetBitLength(int index) const {
    // `SetBitLength` stores its index unchecked, so `GetBitLengthCur` relies on this test. The
    // initial table gives 8 for index 0 and 0 for index 1.
    return index >= 0 && index < std::ssize(m_bitLengths) ? m_bitLengths[index] : 0;
}

void CVision::ClearMap() {
    m_map->Clear();
}

void CVision::CreateMap(int columns, int rows, double spacingX, double spacingY) {
    m_map->Create(columns, rows, spacingX, spacingY);
}

int CVision::GetMapXCount() const {
    return m_map->XCount();
}

int CVision::GetMapYCount() const {
    return m_map->YCount();
}

CNode* CVision::GetMapNode(int column, int row) {
    return m_map->Node(column, row);
}

void CVision::SetMapNode(int column, int row, const CNode& node) {
    // A node outside the map is dropped silently.
    if (CNode* stored = GetMapNode(column, row))
        *stored = node;
}

bool CVision::MapToCorrection(double& x, double& y) const {
    // With type 0 the coordinates stay as they are and the call succeeds, even for a point outside
    // the map.
    return m_mappingType == 0 || m_map->ToActual(x, y);
}

bool CVision::MapToOriginal(double& x, double& y) const {
    return m_mappingType == 0 || m_map->ToNominal(x, y);
}

}  // namespace kep

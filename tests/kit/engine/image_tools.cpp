/*
 * Converts between machine positions and camera pixels, and lays image tools on the picture with
 * the result. Both conversions read the stage position and optics at the time of the call, so a
 * pixel worked out before a stage move no longer fits after it. PlaceEdgeTool goes through
 * PlaceToolOver, which ends in PlaceTool. ToolScreen puts a frozen picture in the camera's place
 * until its destructor runs, so the workstation must outlive it.
 */
#include "tests/kit/engine/image_tools.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "devbase/vision/frame_vision.h"
#include "platform/drawing/canvas.h"
#include "support/picture/picture_file.h"

namespace kep {
namespace {

// Holds its own copy of the picture, so each frame is the same however the stage moves afterwards.
class StillCamera : public CFrameVision {
public:
    explicit StillCamera(const Picture& picture) : m_picture{std::make_shared<Picture>(picture)} {}

protected:
    std::shared_ptr<const Picture> Frame() const override { return m_picture; }

private:
    std::shared_ptr<const Picture> m_picture;
};

PartPoint StagePlace(Workstation& ws) {
    const auto position = ws.Stage().TruePosition();
    return {position[kAxisX], position[kAxisY]};
}

EdgeStruct CenterOf(const Optics& optics) {
    return ToEdge(Rect::Of(optics.imageSize).Center());
}

Picture Photograph(Workstation& ws) {
    Picture picture{ws.Camera().GetImageSize(), 8};
    ws.Camera().FillBitmap(picture.Bytes(), Rect::Of(picture.GetSize()), picture.Bits());
    return picture;
}

Size Scaled(Size size, double scale) {
    return {RoundToPixel(size.width * scale), RoundToPixel(size.height * scale)};
}

}  // namespace

void UseCamera(Workstation& ws, LensAndSensor camera) {
    Optics optics = ws.Camera().GetOptics();
    optics.blurInFocus = camera.blur;
    optics.noise = camera.noise;
    ws.Camera().SetOptics(optics);
}

// The offset from the stage is turned into the camera's axes, then divided by the pixel size. With
// no camera angle and pixels 0.01 wide, a position 0.5 to the right of the stage lies 50 pixels
// right of the centre. Y changes sign because image rows count downwards.
EdgeStruct SeenAt(Workstation& ws, PartPoint position) {
    const Optics optics = ws.Camera().GetOptics();
    const PartPoint seen = (position - StagePlace(ws)).Turned(optics.cameraAngle);
    return CenterOf(optics) + EdgeStruct{seen.x / optics.pixelWidth, -seen.y / optics.pixelHeight};
}

PartPoint SeenThere(Workstation& ws, EdgeStruct pixel) {
    const Optics optics = ws.Camera().GetOptics();
    const EdgeStruct offset = pixel - CenterOf(optics);
    // Undoes SeenAt in reverse order: pixel width and height belong to the camera's axes, so
    // scaling has to come before the turn back.
    const PartPoint seen{offset.x * optics.pixelWidth, -offset.y * optics.pixelHeight};
    return StagePlace(ws) + seen.Turned(-optics.cameraAngle);
}

double MeanGrey(Workstation& ws) {
    CSimCamera& camera = ws.Camera();
    camera.Snap();
    double sum = 0.0;
    for (int y = 0; y < camera.GetImageHeight(); ++y)
        for (int x = 0; x < camera.GetImageWidth(); ++x)
            sum += camera.GetPixel(x, y);
    return sum / (camera.GetImageWidth() * camera.GetImageHeight());
}

CImageToolFeature& PlaceTool(Workstation& ws, ToolType type, const ToolPlacement& place) {
    // Placement is tried only after the type was accepted; a failure of either throws the same
    // error.
    if (!ws.engine.EditTool(type) || !ws.engine.PlaceTool(place))
        throw std::out_of_range{fmt::format("No tool of type {}", static_cast<int>(type))};
    return *ws.engine.GetActiveTool();
}

CImageToolFeature& PlaceToolOver(Workstation& ws, ToolType type, PartPoint position, ToolSize size,
                                 double scanAngle) {
    return PlaceTool(ws, type,
                     {RoundToPixel(SeenAt(ws, position)), size, RadiansToDirection(scanAngle)});
}

CImageToolFeature& PlaceEdgeTool(Workstation& ws, PartPoint position, double scanAngle) {
    return PlaceToolOver(ws, ToolType::Edge, position, {60, 40}, scanAngle);
}

void MarkForWizard(Workstation& ws, const std::vector<Point>& positions) {
    if (!ws.engine.GetActiveTool())
        ws.engine.EditTool(ToolType::Edge);
    ws.engine.ClearToolWizard();
    for (const Point position : positions) {
        // The position is set before each add, and the tool stays at the last one.
        ws.engine.GetActiveTool()->SetPos(position);
        ws.engine.AddToolWizard();
    }
}

// The picture must be declared before the window, whose size is derived from it: 640 by 480 at
// scale 0.5 gives 320 by 240. It is also taken before the still camera is assigned.
ToolScreen::ToolScreen(Workstation& ws, double scale)
    : m_ws{ws}, m_picture{Photograph(ws)}, m_window{Scaled(m_picture.GetSize(), scale)} {
    ws.engine.AssignVision(CameraSlot::Still, std::make_unique<StillCamera>(m_picture));
    ws.engine.Vision()->SetWnd(&m_window);
    ws.engine.SetImageScale(scale);
    ws.engine.ScaleImage(scale != 1.0);
    Wipe();
}

ToolScreen::~ToolScreen() {
    // The live camera is selected before the still slot is emptied. The window outlives this body,
    // so it still exists while the camera that was given its address goes. The scale returns to
    // 1.0, whatever it was before.
    m_ws.engine.ChangeVision(CameraSlot::Live);
    m_ws.engine.AssignVision(CameraSlot::Still, nullptr);
    m_ws.engine.SetImageScale(1.0);
    m_ws.engine.ScaleImage(false);
}

void ToolScreen::Wipe() {
    Canvas{m_window.Client()}.Blit(m_picture.View(), m_window.ClientRect());
}

// The picture is grey, and the tools draw in colour.
bool ToolScreen::IsMarked(Point at, int reach) {
    for (int y = at.y - reach; y <= at.y + reach; ++y) {
        for (int x = at.x - reach; x <= at.x + reach; ++x) {
            // A pixel counts as grey when it equals the grey made from its green part: 90, 90, 90
            // passes, while 90, 200, 90 is compared with grey 200 and counts as drawn.
            if (const Color color = m_window.Client().GetPixel({x, y});
                color != Color::Grey(color.green))
                return true;
        }
    }
    return false;
}

std::vector<Point> ToolScreen::PixelsOf(Color color) {
    std::vector<Point> pixels;
    const Size size = m_window.Client().GetSize();
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            if (m_window.Client().GetPixel({x, y}) == color)
                pixels.push_back({x, y});
        }
    }
    return pixels;
}

void ToolScreen::Keep(std::string_view name) {
    const char* folder = std::getenv("KEP_TEST_PICTURES");
    if (!folder)
        return;
    if (const auto png = EncodePicture(m_window.Client().ToPicture(), PictureFormat::Png)) {
        // Binary mode keeps the PNG bytes free of newline translation.
        std::ofstream file{std::filesystem::path{folder} / fmt::format("{}.png", name),
                           std::ios::binary};
        std::ranges::copy(*png, std::ostreambuf_iterator{file});
    }
}

}  // namespace kep

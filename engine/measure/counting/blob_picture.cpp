/*
 * Feeds the counting steps' blob analysis and translates its answers. StartBlobAnalysis copies or
 * shares the camera's picture into the engine's analysis image, sets the region and starts the
 * analysis, which the caller then configures and runs. HoldsObjects and ObjectPosition read that
 * same analysis later, so their answers hold only until it is closed or started again.
 */
#include "engine/measure/counting/blob_picture.h"

#include "devbase/vision/camera_codes.h"
#include "devbase/vision/frame_vision.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/devices/light_map.h"
#include "engine/engine.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/edge_struct.h"
#include "engine/tools/finders/tool_types.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"

#include <algorithm>

namespace kep {
namespace {

// Deeper pictures are reduced to this depth: a 32-bit camera is copied at 24 bits, an 8-bit one
// stays at 8.
constexpr int kMostBits = 24;

/// A picture of another size or depth than the camera's is made anew, so that no frame overruns it.
/// A still frame in colour is shown as it lies, not copied.
void CopyFrame(CEngine& engine, CVision& camera, CLeadImage& picture, bool live,
               bool correctLight) {
    const Size size = camera.GetImageSize();
    const int bits = std::min(camera.GetBits(), kMostBits);
    if (const auto* frames = dynamic_cast<const CFrameVision*>(&camera); frames && !live) {
        // Sharing needs the frame to match in size and both sides to be 24-bit; otherwise the
        // pixels are converted by the copy below.
        if (auto frame = frames->Frame();
            frame->GetSize() == size && frame->Bits() == kMostBits && bits == kMostBits) {
            picture.SharePicture(std::move(frame));
            return;
        }
    }
    if (picture.GetSize() != size || picture.GetBits() != bits)
        picture.Create(size, bits);
    // A live camera has to take its picture before FillBitmap reads it; a still one already has
    // its frame.
    if (live)
        camera.Snap();
    const auto pixels = picture.AccessBitmap();
    // The correction works in place on the copied pixels, so it runs only after a successful fill.
    // The bitmap is released whether or not the fill succeeded.
    if (camera.FillBitmap(pixels, Rect::Of(size), bits) && live && correctLight &&
        engine.GetControl().mapLight)
        engine.GetLightMap().Map(size.width, size.height, bits, pixels);
    picture.ReleaseBitmap();
}

}  // namespace

bool HasLiveCamera(const CEngine& engine) {
    const CVision* camera = engine.Vision();
    // Relies on the order of CameraType: each type after Bitmap counts as live. With no camera the
    // answer is false.
    return camera && camera->GetType() > CameraType::Bitmap;
}

CAnalysisVision& StartBlobAnalysis(CEngine& engine, int mode, bool correctLight) {
    CDibImage& image = engine.GetAnalysisImage();
    CAnalysisVision& analysis = image.GetAnalysis();
    // Without a camera, or with an invalid image size, the analysis works on whatever picture the
    // image already holds.
    if (CVision* camera = engine.Vision(); camera && Picture::IsValidSize(camera->GetImageSize()))
        CopyFrame(engine, *camera, image.GetImage(), HasLiveCamera(engine), correctLight);

    if (engine.GetToolID() == ToolType::Area) {
        const Point center = engine.GetToolPos();
        const ToolSize half = engine.GetToolSize();
        analysis.BlobAnalysisSetAreaType(1);
        analysis.BlobAnalysisSetROI(Rect::Around(center, half.x, half.y));
    } else {
        analysis.BlobAnalysisSetROI({});  // The whole picture, not the last tool's region.
    }
    analysis.BlobAnalysisInit(mode);
    return analysis;
}

bool HoldsObjects(const CAnalysisVision& analysis, int found) {
    // A count of 0 is met even by an empty analysis; a step that counted 5 is refused when only 3
    // remain.
    return analysis.BlobAnalysisObjectsFound() >= found;
}

CDPoint ObjectPosition(CEngine& engine, const CAnalysisVision& analysis, int index) {
    EdgeStruct pixel;
    analysis.BlobAnalysisObjectCentroid(index, pixel.x, pixel.y);
    // The analysis gives the centroid in pixels, and the engine converts it to machine
    // coordinates. Height plays no part, so z is 0.
    const EdgeStruct machine = engine.ConvertEdgePoint(pixel);
    return {machine.x, machine.y, 0.0};
}

}  // namespace kep

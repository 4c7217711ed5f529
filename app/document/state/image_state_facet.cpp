/*
 * Holds the pictures, drawings and annotations that the image view and its commands share, and
 * answers questions that depend on several modes at once. The heavy objects live in Pictures,
 * which the header only declares, so its users need not include their types. The mode queries
 * combine the facet's own flags with the settings, the camera and the engine, and are worked out
 * afresh at each call.
 */
#include "app/document/state/image_state_facet.h"

#include <algorithm>

#include "app/shell/system_settings.h"
#include "devbase/vision/vision.h"
#include "engine/core/records/image_records.h"
#include "engine/engine.h"
#include "engine/output/draw_list.h"
#include "support/annotation/draw_text.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

constexpr int kCaptureGrain = 8;
constexpr int kOverlayGrabberType = 2;

// 645 becomes 640 and 5 becomes 0; zero and negative sizes pass through unchanged.
int RoundDownToGrain(int pixels) {
    return pixels > 0 ? pixels - pixels % kCaptureGrain : pixels;
}

}  // namespace

struct ImageStateFacet::Pictures {
    CLeadImage comparison;
    CLeadImage reference;
    CLeadImage difference;
    CLeadImage enlarge;
    CLeadImage histogram;
    CLeadImage working;
    CDrawList drawings;
    CDrawText textTemplate{.kind = AnnotationKind::Text};
    CDrawTextList annotations;
    std::vector<CLeadImage> collection;
    CDataBaseI database;
};

// Defined here because Pictures is an incomplete type in the header.
ImageStateFacet::ImageStateFacet() = default;

Size ImageStateFacet::GetRoiImageSize(const std::optional<Rect>& room) const {
    const CVision& camera = App().Camera();
    const bool wholeFrame = Settings().IsLiveSource() && !camera.IsScaled();
    Size size = wholeFrame ? camera.GetImageSize() : m_region.GetSize();
    // The limit is applied before the rounding, so the result still fits the room: a region of 645
    // by 483 in a room of 600 by 500 gives 600 by 483, then 600 by 480.
    if (room)
        size = {std::min(size.width, room->Width()), std::min(size.height, room->Height())};
    return {RoundDownToGrain(size.width), RoundDownToGrain(size.height)};
}

bool ImageStateFacet::IsToolEditAllowed() const {
    if (Engine().GetMode() == WorkMode::Run)
        return false;
    // CadOverlay is the one comparison mode that leaves the tools editable, and only while the
    // video overlay is in use.
    return m_imageMode == ImageMode::None ||
           (m_imageMode == ImageMode::CadOverlay && Settings().videoOverlayInUse);
}

bool ImageStateFacet::IsImageModeActive() const {
    const CVision& camera = App().LiveCamera();
    const bool overlaidLive = Settings().IsLiveSource() && m_maximized &&
                              (camera.GetType() == kOverlayGrabberType ||
                               camera.GetAdjustment(CameraAdjustment::KeepsFourByThree) > 0);
    // With the video overlay in use no image mode counts as hiding the tools, which is wider than
    // the CadOverlay case that IsToolEditAllowed accepts.
    const bool hidesTools = m_imageMode != ImageMode::None && !Settings().videoOverlayInUse;
    return overlaidLive || m_drawMode != DrawMode::None || m_enlarge || m_showAllTools ||
           hidesTools || Engine().IfToolWizard();
}

// Like the accessors below, this returns a reference to the shared object, so a change made by one
// caller is seen by the others.
CLeadImage& ImageStateFacet::GetComparisonImage() {
    return m_pictures->comparison;
}

CLeadImage& ImageStateFacet::GetReferenceImage() {
    return m_pictures->reference;
}

CLeadImage& ImageStateFacet::GetDifferenceImage() {
    return m_pictures->difference;
}

CLeadImage& ImageStateFacet::GetEnlargeImage() {
    return m_pictures->enlarge;
}

CLeadImage& ImageStateFacet::GetHistogramImage() {
    return m_pictures->histogram;
}

CLeadImage& ImageStateFacet::GetWorkingImage() {
    return m_pictures->working;
}

CDrawList& ImageStateFacet::GetDrawList() {
    return m_pictures->drawings;
}

std::vector<CLeadImage>& ImageStateFacet::GetCollectionImages() {
    return m_pictures->collection;
}

CDataBaseI& ImageStateFacet::GetImageDatabase() {
    return m_pictures->database;
}

CDrawText& ImageStateFacet::GetTextTemplate() {
    return m_pictures->textTemplate;
}

CDrawTextList& ImageStateFacet::GetAnnotations() {
    return m_pictures->annotations;
}

const CDrawTextList& ImageStateFacet::GetAnnotations() const {
    return m_pictures->annotations;
}

// The new text goes to the end of the list, so the annotations before it keep their order.
void ImageStateFacet::AddDrawText(const Rect& rect, std::string text) {
    CDrawText annotation{.kind = AnnotationKind::Text, .text = std::move(text), .drawn = true};
    annotation.SetStart({rect.left, rect.top});
    annotation.SetEnd({rect.right, rect.bottom});
    m_pictures->annotations.AddTail(std::move(annotation));
}

}  // namespace kep

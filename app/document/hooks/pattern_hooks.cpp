// The patterns of the program's steps, and the searches for them in the camera's picture. The
// searches work on the engine's analysis picture, which the capture fills from the camera.
#include <algorithm>
#include <vector>

#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/document/imaging/image_capture_facet.h"
#include "devbase/vision/vision.h"
#include "engine/core/images/feature_image.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

constexpr int kMostBits = 24;

/// The entry of that index, made when the list is too short; index 0 is given the next new one.
CFImage* PatternEntry(CEngine& engine, std::uint16_t& index) {
    CFImageArray& patterns = engine.GetImageArray();
    if (patterns.GetSize() == 0)
        patterns.Add();  // entry 0 is no step's
    if (index == 0)
        index = static_cast<std::uint16_t>(patterns.Add());
    while (patterns.GetSize() <= index)
        patterns.Add();
    return patterns.GetAt(index);
}

CAnalysisVision& Analysis(CEngine& engine) {
    return engine.GetAnalysisImage().GetAnalysis();
}

}  // namespace

bool CAppEngine::LoadPattern(std::uint16_t& index, const std::string& file) {
    CFImage* entry = PatternEntry(*this, index);
    if (entry->loaded)
        return true;
    CLeadImage picture;
    if (file.empty() || !picture.Open(file, kMostBits) ||
        !entry->picture.CreateFromBitmap(picture.GetPicture().View()))
        return false;
    entry->name = file;
    entry->loaded = true;
    return true;
}

bool CAppEngine::CapturePattern(std::uint16_t& index, Rect area) {
    CFImage* entry = PatternEntry(*this, index);
    CVision* camera = Vision();
    const Size size{area.Width(), area.Height()};
    if (!camera || !Picture::IsValidSize(size))
        return false;
    // The camera writes unpadded rows, which the pattern's rows need not be.
    const int bits = std::min(camera->GetBits(), kMostBits);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.width) * size.height * bits / 8);
    if (!camera->FillBitmap(pixels, area, bits))
        return false;
    return entry->picture.CreateFromBitmap(PictureView::BottomUp(pixels, size, bits));
}

bool CAppEngine::SavePattern(std::uint16_t index, const std::string& file) {
    const CFImage* entry = GetFeatureImage(index);
    if (!entry || entry->picture.IsEmpty() || file.empty())
        return false;
    return CLeadImage{entry->picture.ToPicture()}.Save(file);
}

void CAppEngine::IPCaptureImage() {
    CLeadImage& picture = GetAnalysisImage().GetImage();
    CVision* camera = Vision();
    const Size size = camera ? camera->GetImageSize() : Size{};
    const int bits = camera ? std::min(camera->GetBits(), kMostBits) : 0;
    if (!camera || !Picture::IsValidSize(size)) {
        picture.Kill();  // nothing old is searched
        return;
    }
    // The whole picture is searched, whatever part of it the view shows, and the view is given
    // back its part after.
    const bool wasZoomed = ShowWholePictureForAGrab(*camera);
    if (!GrabFrame(*camera, picture, bits))
        picture.Kill();
    if (wasZoomed)
        OnDocument([camera](CKEDoc& doc) { camera->SizeChanged(doc.GetImageRoi()); });
}

void CAppEngine::IPSetROI(Rect region) {
    Analysis(*this).SetROI(region.left, region.top, region.right, region.bottom);
}

Rect CAppEngine::IPGetROI() {
    return Analysis(*this).GetROI();
}

void CAppEngine::IPOCRInit(int mode) {
    Analysis(*this).OCRInit(mode);
}

bool CAppEngine::IPOCRProcess(int mode, std::string& text) {
    return Analysis(*this).OCRProcess(mode, 0, 0.0, text);
}

void CAppEngine::IPOCRClose() {
    Analysis(*this).OCRClose();
}

bool CAppEngine::IPFBPMatchInit(int mode) {
    return Analysis(*this).FBPMatchingInit(mode);
}

bool CAppEngine::IPFBPMatchSetPattern(const CDib& pattern) {
    return Analysis(*this).FBPMatchingSetPattern(&pattern);
}

void CAppEngine::IPFBPMatchSetAngle(double stepDegrees, double fromDegrees, double toDegrees) {
    Analysis(*this).FBPMatchingSetAngleRange(fromDegrees, toDegrees, stepDegrees);
}

bool CAppEngine::IPFBPMatchProcess(int mode) {
    return Analysis(*this).FBPMatchingProcess(mode);
}

bool CAppEngine::IPFBPMatchGetCoordinate(double& x, double& y) {
    return Analysis(*this).FBPMatchingGetCoordinate(x, y);
}

bool CAppEngine::IPFBPMatchGetOrientation(double& angle) {
    angle = Analysis(*this).FBPMatchingGetOrientation();
    return true;
}

void CAppEngine::IPFBPMatchClose() {
    Analysis(*this).FBPMatchingClose();
}

bool CAppEngine::IPNGCPMatchInit(int mode) {
    return Analysis(*this).NGCPMatchingInit(mode);
}

bool CAppEngine::IPNGCPMatchSetPattern(const CDib& pattern) {
    Analysis(*this).NGCPMatchingSetPattern(&pattern);
    return true;
}

bool CAppEngine::IPNGCPMatchProcess(int mode) {
    return Analysis(*this).NGCPMatchingProcess(mode);
}

int CAppEngine::IPNGCPMatchNumbers() {
    return Analysis(*this).NGCPMatchingGetNumberOfMatches();
}

int CAppEngine::IPNGCPMatchHighestScoreNumbers() {
    return Analysis(*this).NGCPMatchingHighestScoreMatchNumber();
}

bool CAppEngine::IPNGCPMatchGetCoordinate(int match, double& x, double& y) {
    return Analysis(*this).NGCPMatchingGetCoordinate(match, x, y);
}

double CAppEngine::IPNGCPMatchScare(int match) {
    return Analysis(*this).NGCPMatchingGetScore(match);
}

void CAppEngine::IPNGCPMatchClose() {
    Analysis(*this).NGCPMatchingClose();
}

}  // namespace kep

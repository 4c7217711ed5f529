// The working image that the image steps build from camera pictures, and the pictures that they
// save.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>

#include <fmt/format.h>

#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/document/imaging/image_capture_facet.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

constexpr int kWorkingBits = 24;
constexpr int kMostNumbers = 100000;

/// Where a camera picture of that name goes; nothing when no name is free.
std::optional<std::filesystem::path> CameraPictureFile(const CEngine& engine,
                                                       const std::string& name,
                                                       SaveImageMode mode) {
    if (mode == SaveImageMode::NamedCamera)
        return std::filesystem::path{engine.GetControl().imageFolder} / name;
    const std::filesystem::path folder = App().Settings().vision.imageFilePath;
    for (int number = 1; number <= kMostNumbers; ++number) {
        std::filesystem::path file = folder / fmt::format("{}-{}.jpg", name, number);
        std::error_code error;
        if (!std::filesystem::exists(file, error))
            return file;
    }
    return std::nullopt;
}

}  // namespace

bool CAppEngine::CreateImage(Size size) {
    bool created = false;
    OnDocument([&](CKEDoc& doc) { created = doc.GetWorkingImage().Create(size, kWorkingBits); });
    return created;
}

bool CAppEngine::MergeImage(Rect tile) {
    CVision* camera = Vision();
    CLeadImage frame;
    if (!camera)
        return false;
    ShowWholePictureForAGrab(*camera);
    if (!GrabFrame(*camera, frame, kWorkingBits))
        return false;
    CLeadImage piece;
    if (!piece.Cut(frame, Rect::At({}, tile.GetSize())))
        return false;
    bool merged = false;
    OnDocument([&](CKEDoc& doc) { merged = doc.GetWorkingImage().Merge(piece, tile); });
    return merged;
}

bool CAppEngine::ClearImage() {
    OnDocument([](CKEDoc& doc) { doc.GetWorkingImage().Kill(); });
    return true;
}

bool CAppEngine::SaveImage(const std::string& name, SaveImageMode mode) {
    if (mode != SaveImageMode::NumberedCamera && mode != SaveImageMode::NamedCamera) {
        bool saved = false;
        OnDocument([&](CKEDoc& doc) { saved = doc.GetWorkingImage().Save(name); });
        return saved;
    }
    const auto file = CameraPictureFile(*this, name, mode);
    CVision* camera = Vision();
    CLeadImage picture;
    if (!file || !camera || !GrabFrame(*camera, picture, std::min(camera->GetBits(), 24)))
        return false;
    camera->Grab();
    RepaintTool();
    return picture.Save(*file);
}

void CAppEngine::LiveImage(bool live) {
    OnDocument([live](CKEDoc& doc) {
        if (live)
            doc.ShowLiveImage();
        else
            doc.CaptureStillImage();
    });
}

bool CAppEngine::LoadImageA(int source, int index, const std::string&) {
    if (source != 1)
        return true;
    bool loaded = false;
    OnDocument([&](CKEDoc& doc) {
        CSystemSettings& settings = App().Settings();
        if (settings.IsLiveSource()) {
            App().LiveCamera().Live(false);
            ChangeVision(CameraSlot::Still);
            settings.system.imageSource = ImageSource::Captured;
        }
        const std::span<const std::uint8_t> stored = GetImages(index);
        if (stored.empty())
            return;
        // The stack keeps one byte a pixel below 24 bits, three at 24.
        CLeadImage& still = App().StillImage().GetImage();
        const Size size{GetImagesWidth(), GetImagesHeight()};
        const int bits = GetImagesBits() == 24 ? 24 : 8;
        if (still.GetSize() != size || still.GetBits() != bits)
            still.Create(size, bits);
        const std::span<std::uint8_t> pixels = still.AccessBitmap();
        std::copy_n(stored.begin(), std::min(stored.size(), pixels.size()), pixels.begin());
        still.ReleaseBitmap();
        App().StillImage().CopyToDib();
        doc.UpdateAllViews(Hint::Everything);
        loaded = true;
    });
    return loaded;
}

}  // namespace kep

// The working image that the image steps build from camera pictures, and the pictures that they
// save.
#include <algorithm>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/document/imaging/image_capture_facet.h"
#include "app/shell/system_settings.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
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
    if (!camera || !GrabFrame(*camera, frame, kWorkingBits))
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

}  // namespace kep

#include "engine/core/images/image_facet.h"

#include "devbase/util/text_helpers.h"
#include "engine/core/images/feature_image.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/geometry/point.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "support/picture/dib_image.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace kep {
namespace {

struct ImageStack {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> frames;

    std::size_t FrameSize() const {
        return static_cast<std::size_t>(width) * height * (bits == 24 ? 3 : 1);
    }

    // The frames are left untouched, so that only those that a run fills take up memory.
    bool Allocate(int count) {
        if (width < 0 || height < 0)
            return false;
        try {
            while (CountOf(frames) < count)
                frames.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(FrameSize()));
            return true;
        } catch (const std::bad_alloc&) {
            frames.clear();
            return false;
        }
    }
};

std::string StagePositionColumns(CEngine& engine) {
    CDPoint position;
    engine.GetFlyPos(position);
    engine.GetFrame(engine.GetFrameLine(engine.GetActiveFrameNumber()), position);
    return fmt::format("{:<10.4f} {:<10.4f}", position.x, position.y);
}

}  // namespace

struct ImageFacet::State {
    CFImageArray patterns;
    ImageStack stack;
    CDibImage analysis;
};

ImageFacet::ImageFacet() = default;

CFImageArray& ImageFacet::GetImageArray() {
    return m_state->patterns;
}

CFImage* ImageFacet::GetFeatureImage(int index) {
    return m_state->patterns.GetAt(index);
}

std::uint16_t ImageFacet::AddImageArray() {
    return static_cast<std::uint16_t>(m_state->patterns.Add());
}

CDibImage& ImageFacet::GetAnalysisImage() {
    return m_state->analysis;
}

void ImageFacet::ClearImageArray() {
    m_state->patterns.Clear();
}

bool ImageFacet::InitImages(int count, int width, int height, int bits) {
    m_state->stack = {.width = width, .height = height, .bits = bits};
    if (m_state->stack.Allocate(std::min(count, kMaxStackImages)))
        return true;
    EngineMessageBox("Fail to alloc memory in init images");
    return false;
}

void ImageFacet::ClearImages() {
    m_state->stack.frames.clear();
}

int ImageFacet::GetImagesCount() const {
    return CountOf(m_state->stack.frames);
}

int ImageFacet::GetImagesWidth() const {
    return m_state->stack.width;
}

int ImageFacet::GetImagesHeight() const {
    return m_state->stack.height;
}

int ImageFacet::GetImagesBits() const {
    return m_state->stack.bits;
}

std::span<std::uint8_t> ImageFacet::GetImages(int index) {
    const auto* frame = ElementAt(m_state->stack.frames, index);
    if (!frame)
        return {};
    return {frame->get(), m_state->stack.FrameSize()};
}

void ImageFacet::SaveImageInfo(const std::filesystem::path& log, std::string_view imageName,
                               std::string_view note) {
    std::string line = fmt::format("{} {} {} ", PadRight(imageName, 15),
                                   PadRight(get_date_time(), 25), PadRight(note, 10));
    if (Engine().Machine().MeasuresInSpace())
        line += StagePositionColumns(Engine());
    if (!AppendText(log, line + '\n'))
        EngineMessageBox(fmt::format("Fail to open image info file: {}: {}", log.string(),
                                     FileErrorText(errno)));
}

}  // namespace kep

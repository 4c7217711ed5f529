#include "engine/core/images/feature_image.h"

#include "engine/core/lists/indexing.h"

#include <cstdint>

namespace kep {

void CFImage::Serialize(Archive& archive) {
    constexpr std::uint16_t kVersion = 1;
    archive.Exchange(kVersion);
    archive(name);
}

int CFImageArray::GetSize() const {
    return CountOf(m_images);
}

CFImage* CFImageArray::GetAt(int index) {
    return ElementAt(m_images, index);
}

int CFImageArray::Add() {
    m_images.emplace_back();
    return GetSize() - 1;
}

void CFImageArray::Serialize(Archive& archive) {
    archive.Objects(m_images);
}

}  // namespace kep

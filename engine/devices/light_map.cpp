/*
 * Builds, applies and stores one gain per pixel, where 100 leaves a pixel as it is. Create must
 * have made room for the picture's size before Generate can fill the gains, and Map refuses any
 * other size. Generate compares each pixel with a reference from the middle of the picture,
 * smooths the ratios along the rows and scales them by their mean. Open and Save pass through
 * Serialize, which keeps the gains as raw bytes.
 */
#include "engine/devices/light_map.h"

#include <algorithm>

#include "platform/archive/archive_file.h"

namespace kep {
namespace {

constexpr std::uint16_t kFileVersion = 1;
constexpr int kUnity = 100;
/// A gain is kept in a byte: one that would not fit, under a pixel darker than 2.55 times the
/// reference, is held at the most that the byte takes.
constexpr int kLargestGain = 255;

// Weighs the three bytes 3, 6 and 1 in ten: 100, 200 and 50 give (300 + 1200 + 50) / 10 = 155.
int GreyOf(int bits, std::span<const std::uint8_t> image, std::size_t pixel) {
    if (bits == 8)
        return image[pixel];
    const std::uint8_t* bytes = &image[pixel * 3];
    return (3 * bytes[0] + 6 * bytes[1] + bytes[2]) / 10;
}

}  // namespace

bool CLightMap::Create(int width, int height) {
    // Gains of this size survive the call, so starting afresh at the same size needs Clear first.
    if (HasGainsFor(width, height))
        return true;
    Clear();
    if (width <= 0 || height <= 0)
        return false;
    m_gains.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kUnity);
    m_width = width;
    m_height = height;
    return true;
}

bool CLightMap::Generate(int width, int height, int bits, std::span<const std::uint8_t> image) {
    if (!HasGainsFor(width, height) || (bits != 8 && bits != 24))
        return false;
    const std::size_t pixels = m_gains.size();
    if (image.size() < pixels * static_cast<std::size_t>(bits / 8))
        return false;
    const auto grey = [&](int x, int y) {
        return GreyOf(bits, image, static_cast<std::size_t>(y) * width + x);
    };

    // The border of the central fifth of the picture gives the reference.
    const int x1 = 2 * width / 5, x2 = 3 * width / 5, y1 = 2 * height / 5, y2 = 3 * height / 5;
    // A picture of 100 by 50 has x from 40 to 60 and y from 20 to 30, so 2 * 10 + 2 * 20 = 60
    // samples are taken.
    long long sum = 0;
    long long count = 0;
    for (int y = y1; y < y2; ++y, count += 2)
        sum += grey(x1, y) + grey(x2, y);
    for (int x = x1; x < x2; ++x, count += 2)
        sum += grey(x, y1) + grey(x, y2);
    // Tiny pictures have no such border: at 3 by 3 both ends fall on 1 and neither loop runs.
    if (count == 0)
        return false;
    const long long reference = sum / count;

    // Worked out apart in ints: a reference of 200 over a level of 10 gives 2000, too much for a
    // byte. The map's old gains also stay whole if a later step fails.
    std::vector<int> gains(pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int level = grey(x, y);
            gains[static_cast<std::size_t>(y) * width + x] =
                level == 0 ? kUnity : static_cast<int>(reference * kUnity / level);
        }
    }
    // Each gain is smoothed with its neighbours, the left one smoothed already; the ends of a row
    // keep theirs.
    long long smoothed = 0;
    for (int y = 0; y < height; ++y) {
        int* row = &gains[static_cast<std::size_t>(y) * width];
        for (int x = 1; x < width - 1; ++x) {
            row[x] = (row[x - 1] + row[x] + row[x + 1]) / 3;
            smoothed += row[x];
        }
    }
    const long long mean = smoothed / static_cast<long long>(pixels);
    // A picture two pixels wide has no inner columns, so its sum is 0 and there is nothing to
    // divide by.
    if (mean == 0)
        return false;
    for (int y = 0; y < height; ++y) {
        int* row = &gains[static_cast<std::size_t>(y) * width];
        for (int x = 1; x < width - 1; ++x)
            row[x] = static_cast<int>(row[x] * kUnity / mean);
    }
    std::ranges::transform(gains, m_gains.begin(), [](int gain) {
        return static_cast<std::uint8_t>(std::clamp(gain, 0, kLargestGain));
    });
    // Nothing in this class resets this, not even Clear or Save, and LightMapFacet::OpenLightMap
    // refuses to load once it is set.
    m_changed = true;
    return true;
}

bool CLightMap::Map(int width, int height, int bits, std::span<std::uint8_t> image) const {
    if (!HasGainsFor(width, height))
        return false;
    const std::size_t channels = bits == 8 ? 1 : 3;
    if (image.size() < m_gains.size() * channels)
        return false;
    for (std::size_t pixel = 0; pixel < m_gains.size(); ++pixel) {
        for (std::size_t channel = 0; channel < channels; ++channel) {
            std::uint8_t& byte = image[pixel * channels + channel];
            // With a gain of 150 a byte of 60 becomes 90, and one of 200 would become 300 and
            // stops at 255.
            byte = static_cast<std::uint8_t>(std::min(byte * m_gains[pixel] / kUnity, 255));
        }
    }
    return true;
}

void CLightMap::Clear(int) {
    m_gains.clear();
    m_width = 0;
    m_height = 0;
}

void CLightMap::Serialize(Archive& ar) {
    ar.Exchange(kFileVersion);
    ar(m_width, m_height);
    if (ar.IsStoring()) {
        if (!m_gains.empty())
            ar.Raw(m_gains);
        return;
    }
    m_gains.clear();
    if (m_width <= 0 || m_height <= 0) {
        m_width = m_height = 0;
        return;
    }
    const auto size = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    // Checked before the memory is taken, so that a damaged size cannot ask for a huge block. A
    // map of 640 by 480 needs 307200 bytes left.
    Archive::Require(size <= ar.BytesLeft(), "lighting map cut short");
    m_gains.resize(size);
    ar.Raw(m_gains);
}

bool CLightMap::Open(const std::filesystem::path& file) {
    return !file.empty() && LoadRecord(file, *this) == LoadResult::Loaded;
}

bool CLightMap::Save(const std::filesystem::path& file) {
    return !file.empty() && SaveRecord(file, *this);
}

}  // namespace kep

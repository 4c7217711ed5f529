#include "grx/tools/labelling.h"

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cstring>
#include <utility>

namespace kep::grx {
namespace {

/// Where `value` next stands in `row`, from `from` on; `end` when it does not.
int Find(const std::uint8_t* row, int from, int end, bool value) {
    const void* found = std::memchr(row + from, value, end - from);
    return found ? static_cast<int>(static_cast<const std::uint8_t*>(found) - row) : end;
}

/// Marks with 1 each of `count` pixels whose byte `at` lies from `low` to `high`.
void MarkBand(const std::uint8_t* pixels, int at, std::size_t count, std::uint8_t low,
              std::uint8_t high, std::uint8_t* mask) {
    std::size_t x = 0;
#if CV_SIMD128
    const cv::v_uint8x16 lows = cv::v_setall_u8(low), highs = cv::v_setall_u8(high),
                         ones = cv::v_setall_u8(1);
    for (constexpr std::size_t kLanes = cv::v_uint8x16::nlanes; x + kLanes <= count; x += kLanes) {
        cv::v_uint8x16 bytes[3];
        cv::v_load_deinterleave(pixels + 3 * x, bytes[0], bytes[1], bytes[2]);
        cv::v_store(mask + x, (bytes[at] >= lows) & (bytes[at] <= highs) & ones);
    }
#endif
    for (; x < count; ++x) {
        const std::uint8_t grey = pixels[3 * x + static_cast<std::size_t>(at)];
        mask[x] = static_cast<std::uint8_t>(grey >= low && grey <= high);
    }
}

}  // namespace

Labelling::Labelling(const GRX_IMAGE& image, const GRX_ROI& area, GRX_CHANNEL channel,
                     GRX_INT_PAIR band) {
    Label(image, area, channel, band);
}

void Labelling::Label(const GRX_IMAGE& image, const GRX_ROI& area, GRX_CHANNEL channel,
                      GRX_INT_PAIR band) {
    m_area = area;
    // Only the area's part of the mask is ever read, so the rest need not be cleared.
    if (m_inBand.Width() != image.width || m_inBand.Height() != image.height)
        m_inBand = Grid<std::uint8_t>{image};
    m_runs.clear();
    m_blobs.clear();
    std::vector<float> greys;
    int rowBelow = 0;
    for (int y = area.bottom; y <= area.top && area.left <= area.right; ++y) {
        Threshold(image, y, channel, band, greys);
        const int row = static_cast<int>(m_runs.size());
        AddRuns(y);
        JoinRows(std::exchange(rowBelow, row), row);
    }
    Number();
}

// A grey is in the band when it lies within 0.49 of it. A channel that is one of the pixel's bytes
// holds whole greys, which lie so exactly when they lie in the band itself: those are compared as
// they stand, a vector register of pixels at a time.
void Labelling::Threshold(const GRX_IMAGE& image, int y, GRX_CHANNEL channel, GRX_INT_PAIR band,
                          std::vector<float>& greys) {
    const std::span<const Pixel> pixels = Row(image, y).subspan(m_area.left, Width(m_area));
    std::uint8_t* const mask = m_inBand[y] + m_area.left;
    const int at = channel == GRX_GREEN                              ? 1
                   : channel == GRX_BLUE                             ? 0
                   : channel == GRX_RED || channel == GRX_MONOCHROME ? 2
                                                                     : -1;
    if (at >= 0) {
        static_assert(sizeof(Pixel) == 3);
        MarkBand(reinterpret_cast<const std::uint8_t*>(pixels.data()), at, pixels.size(),
                 static_cast<std::uint8_t>(band.first), static_cast<std::uint8_t>(band.second),
                 mask);
        return;
    }
    const float lowest = static_cast<float>(band.first) - 0.49F;
    const float highest = static_cast<float>(band.second) + 0.49F;
    greys.resize(pixels.size());
    ExtractChannel(pixels, channel, greys.data());
    std::ranges::transform(greys, mask,
                           [=](float grey) { return (grey >= lowest) & (grey <= highest); });
}

void Labelling::AddRuns(int y) {
    const int end = m_area.right + 1;
    for (int x = Find(m_inBand[y], m_area.left, end, true); x < end;
         x = Find(m_inBand[y], x, end, true)) {
        const int first = std::exchange(x, Find(m_inBand[y], x, end, false));
        m_runs.push_back({y, first, x - 1, static_cast<int>(m_runs.size())});
    }
}

// The two rows' runs start at these indexes. Runs that touch, at a corner too, share the earlier
// root.
void Labelling::JoinRows(int below, int current) {
    for (int a = below, b = current; a < current && b < std::ssize(m_runs);) {
        if (m_runs[a].first <= m_runs[b].last + 1 && m_runs[b].first <= m_runs[a].last + 1) {
            const auto [earlier, later] = std::minmax({Root(a), Root(b)});
            m_runs[later].label = earlier;
        }
        ++(m_runs[a].last < m_runs[b].last ? a : b);
    }
}

int Labelling::Root(int run) {
    while (m_runs[run].label != run)
        run = m_runs[run].label = m_runs[m_runs[run].label].label;
    return run;
}

// A run points to an earlier one, which therefore has its object's number already.
void Labelling::Number() {
    for (int i = 0; i < std::ssize(m_runs); ++i) {
        PixelRun& run = m_runs[i];
        if (run.label == i) {
            run.label = static_cast<int>(m_blobs.size());
            m_blobs.push_back({.box = {run.first, run.y, run.last, run.y}, .firstRun = kNoRun});
        } else {
            run.label = m_runs[run.label].label;
        }
        Blob& blob = m_blobs[run.label];
        const int length = run.last - run.first + 1;
        run.next = std::exchange(blob.firstRun, i);
        blob.area += length;
        blob.sumX += length * (run.first + run.last) / 2.0;
        blob.sumY += static_cast<double>(length) * run.y;
        blob.box = {std::min(blob.box.left, run.first), run.y, std::max(blob.box.right, run.last),
                    blob.box.bottom};
    }
}

int Labelling::LabelAt(int x, int y) const {
    if (!Contains(m_area, x, y))
        return GRX_NOT_EXAMINED;
    if (!m_inBand[y][x])
        return GRX_BACKGROUND;
    return std::ranges::lower_bound(m_runs, std::pair{y, x}, {},
                                    [](const PixelRun& run) {
                                        return std::pair{run.y, run.last};
                                    })
        ->label;
}

}  // namespace kep::grx

#include "grx/tools/labelling.h"

#include <cstring>
#include <utility>

namespace kep::grx {
namespace {

/// Where `value` next stands in `row`, from `from` on; `end` when it does not.
int Find(const std::uint8_t* row, int from, int end, bool value) {
    const void* found = std::memchr(row + from, value, end - from);
    return found ? static_cast<int>(static_cast<const std::uint8_t*>(found) - row) : end;
}

}  // namespace

Labelling::Labelling(const GRX_IMAGE& image, const GRX_ROI& area, GRX_CHANNEL channel,
                     GRX_INT_PAIR band)
    : m_area{area}, m_inBand{image} {
    const float lowest = static_cast<float>(band.first) - 0.49F;
    const float highest = static_cast<float>(band.second) + 0.49F;
    std::vector<float> greys(std::max(Width(area), 0));
    int rowBelow = 0;
    for (int y = area.bottom; y <= area.top && !greys.empty(); ++y) {
        ExtractChannel(Row(image, y).subspan(area.left, greys.size()), channel, greys.data());
        std::ranges::transform(greys, m_inBand[y] + area.left,
                               [=](float grey) { return (grey >= lowest) & (grey <= highest); });
        const int row = static_cast<int>(m_runs.size());
        AddRuns(y);
        JoinRows(std::exchange(rowBelow, row), row);
    }
    Number();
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

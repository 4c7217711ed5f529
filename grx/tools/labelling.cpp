#include "grx/tools/labelling.h"

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>
#include <utility>

#include "platform/threads/bands.h"

namespace kep::grx {
namespace {

/// Bit n set where the mask's byte n of the `count`, at most 64, at `bytes` is 1.
std::uint64_t Marks(const std::uint8_t* bytes, int count) {
    // The bytes are 0 or 1: a product gathers eight of them into the top byte.
    constexpr std::uint64_t kGather = 0x0102040810204080U;
    std::uint64_t marks = 0;
    int n = 0;
    for (std::uint64_t eight = 0; n + 8 <= count; n += 8) {
        std::memcpy(&eight, bytes + n, sizeof eight);
        marks |= ((eight * kGather) >> 56) << n;
    }
    for (; n < count; ++n)
        marks |= static_cast<std::uint64_t>(bytes[n]) << n;
    return marks;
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
                      GRX_INT_PAIR band, int bands) {
    // Fewer rows than this a band would cost more to hand out and join than they save.
    constexpr int kLeastBandRows = 32;
    m_area = area;
    // Only the area's part of the mask is ever read, so the rest need not be cleared.
    if (m_inBand.Width() != image.width || m_inBand.Height() != image.height)
        m_inBand = Mask{image.width, image.height};
    m_blobs.clear();
    const int rows = area.left <= area.right ? std::max(0, Height(area)) : 0;
    bands = std::clamp(bands > 0 ? bands : BandsFor(rows, kLeastBandRows), 1, std::max(1, rows));
    m_bands.resize(static_cast<std::size_t>(bands));
    // Each band finds its runs and numbers its own pieces of the objects; only the pieces are then
    // joined across the bands' edges.
    ForEachBand(bands, [&](int n) {
        const BandRows these = RowsOfBand(rows, bands, n);
        Band& rowsOfBand = m_bands[static_cast<std::size_t>(n)];
        rowsOfBand.firstRow = area.bottom + these.first;
        rowsOfBand.endRow = area.bottom + these.end;
        LabelRows(image, rowsOfBand.firstRow, rowsOfBand.endRow, channel, band, rowsOfBand.runs);
        NumberPieces(rowsOfBand.runs, rowsOfBand.pieces);
    });
    JoinBands();
}

void Labelling::LabelRows(const GRX_IMAGE& image, int first, int end, GRX_CHANNEL channel,
                          GRX_INT_PAIR band, Runs& runs) {
    runs.clear();
    std::vector<float> greys;
    int rowBelow = 0;
    for (int y = first; y < end; ++y) {
        Threshold(image, y, channel, band, greys);
        const auto row = static_cast<int>(runs.size());
        AddRuns(y, runs);
        JoinRows(runs, std::exchange(rowBelow, row), row, static_cast<int>(runs.size()));
    }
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

// The row's marks are taken as bits, 64 pixels a word: a run starts where they rise and ends where
// they fall, so that the work goes with the runs and not with their pixels.
void Labelling::AddRuns(int y, Runs& runs) const {
    const std::uint8_t* row = m_inBand[y];
    const int end = m_area.right + 1;
    bool inRun = false;
    int first = 0;
    for (int x = m_area.left; x < end; x += 64) {
        const std::uint64_t marks = Marks(row + x, std::min(64, end - x));
        for (std::uint64_t changes = marks ^ ((marks << 1) | static_cast<std::uint64_t>(inRun));
             changes != 0; changes &= changes - 1) {
            const int at = x + std::countr_zero(changes);
            if (!inRun)
                first = at;
            else
                runs.push_back({y, first, at - 1, static_cast<int>(runs.size())});
            inRun = !inRun;
        }
    }
    if (inRun)
        runs.push_back({y, first, end - 1, static_cast<int>(runs.size())});
}

// The row below holds the runs [below, current), the row above [current, end). Runs that touch,
// at a corner too, share the earlier root, so that each object's root is its first run however
// the rows were joined.
void Labelling::JoinRows(Runs& runs, int below, int current, int end) {
    for (int a = below, b = current; a < current && b < end;) {
        if (runs[a].first <= runs[b].last + 1 && runs[b].first <= runs[a].last + 1) {
            const auto [earlier, later] = std::minmax({Root(runs, a), Root(runs, b)});
            runs[later].label = earlier;
        }
        ++(runs[a].last < runs[b].last ? a : b);
    }
}

int Labelling::Root(Runs& runs, int run) {
    while (runs[run].label != run)
        run = runs[run].label = runs[runs[run].label].label;
    return run;
}

// A run points to an earlier one, which therefore has its piece's number already. A piece lists its
// runs from the last down.
void Labelling::NumberPieces(Runs& runs, std::vector<Piece>& pieces) {
    pieces.clear();
    for (int i = 0; i < std::ssize(runs); ++i) {
        PixelRun& run = runs[i];
        if (run.label == i) {
            run.label = static_cast<int>(pieces.size());
            pieces.push_back(
                {.blob = {.box = {run.first, run.y, run.last, run.y}, .firstRun = kNoRun},
                 .root = i});
        } else {
            run.label = runs[run.label].label;
        }
        Blob& blob = pieces[static_cast<std::size_t>(run.label)].blob;
        const int length = run.last - run.first + 1;
        run.next = std::exchange(blob.firstRun, i);
        blob.area += length;
        blob.sumX += length * (run.first + run.last) / 2.0;
        blob.sumY += static_cast<double>(length) * run.y;
        blob.box = {std::min(blob.box.left, run.first), run.y, std::max(blob.box.right, run.last),
                    blob.box.bottom};
    }
}

int Labelling::PieceRoot(int piece) {
    while (m_parent[piece] != piece)
        piece = m_parent[piece] = m_parent[m_parent[piece]];
    return piece;
}

// The pieces are numbered band by band, each band's by its root: in the order of their first runs,
// as the objects are. The sums of the pieces' figures are those of their runs to the last bit: each
// run adds a whole number or a half, far from the precision of a double.
void Labelling::JoinBands() {
    const auto bands = static_cast<int>(m_bands.size());
    int pieces = 0;
    int runs = 0;
    for (int n = 0; n < bands; ++n) {
        Band& band = m_bands[static_cast<std::size_t>(n)];
        band.firstPiece = pieces;
        band.offset = runs;
        pieces += static_cast<int>(band.pieces.size());
        runs += static_cast<int>(band.runs.size());
    }
    m_parent.resize(static_cast<std::size_t>(pieces));
    std::iota(m_parent.begin(), m_parent.end(), 0);
    // Each band's top row against the bottom row of the band above it: pieces whose runs touch, at
    // a corner too, share the earlier root.
    for (int n = 1; n < bands; ++n) {
        const Runs& lower = m_bands[static_cast<std::size_t>(n - 1)].runs;
        const Runs& upper = m_bands[static_cast<std::size_t>(n)].runs;
        const int top = m_bands[static_cast<std::size_t>(n)].firstRow - 1;
        auto a = std::ssize(lower);
        while (a > 0 && lower[a - 1].y == top)
            --a;
        std::ptrdiff_t upperEnd = 0;
        while (upperEnd < std::ssize(upper) && upper[upperEnd].y == top + 1)
            ++upperEnd;
        const int lowerFirst = m_bands[static_cast<std::size_t>(n - 1)].firstPiece;
        const int upperFirst = m_bands[static_cast<std::size_t>(n)].firstPiece;
        for (std::ptrdiff_t b = 0; a < std::ssize(lower) && b < upperEnd;) {
            if (lower[a].first <= upper[b].last + 1 && upper[b].first <= lower[a].last + 1) {
                const auto [earlier, later] = std::minmax({PieceRoot(lowerFirst + lower[a].label),
                                                           PieceRoot(upperFirst + upper[b].label)});
                m_parent[later] = earlier;
            }
            ++(lower[a].last < upper[b].last ? a : b);
        }
    }

    // An object's runs are listed band by band from the top down: the last run of its part in
    // one band is followed by the first listed of its part in the band below. Where it has several
    // pieces in one band, their runs are listed again as one.
    m_numbers.resize(static_cast<std::size_t>(pieces));
    m_after.assign(static_cast<std::size_t>(pieces), kNoRun);
    m_leader.resize(static_cast<std::size_t>(pieces));
    m_listed.resize(static_cast<std::size_t>(pieces));
    m_parts.clear();
    for (int n = 0; n < bands; ++n) {
        const Band& band = m_bands[static_cast<std::size_t>(n)];
        int lo = std::numeric_limits<int>::max();
        int hi = -1;
        for (int p = 0; p < std::ssize(band.pieces); ++p) {
            const int piece = band.firstPiece + p;
            const Piece& part = band.pieces[static_cast<std::size_t>(p)];
            const int head = band.offset + part.blob.firstRun;
            const int root = PieceRoot(piece);
            m_leader[piece] = -1;
            if (root == piece) {
                m_numbers[piece] = static_cast<int>(m_blobs.size());
                m_blobs.push_back(part.blob);
                m_blobs.back().firstRun = head;
                m_parts.push_back({n, piece, head});
                continue;
            }
            const int number = m_numbers[piece] = m_numbers[root];
            Blob& blob = m_blobs[static_cast<std::size_t>(number)];
            blob.area += part.blob.area;
            blob.sumX += part.blob.sumX;
            blob.sumY += part.blob.sumY;
            blob.box = {std::min(blob.box.left, part.blob.box.left),
                        std::max(blob.box.top, part.blob.box.top),
                        std::max(blob.box.right, part.blob.box.right),
                        std::min(blob.box.bottom, part.blob.box.bottom)};
            Part& object = m_parts[static_cast<std::size_t>(number)];
            if (object.band < n) {
                m_after[piece] = object.head;
                object = {n, piece, head};
            } else {
                const int leader = object.leader;
                if (m_leader[leader] < 0) {
                    m_leader[leader] = leader;
                    m_listed[leader] = kNoRun;
                    lo = std::min(
                        lo, band.pieces[static_cast<std::size_t>(leader - band.firstPiece)].root);
                }
                m_leader[piece] = leader;
                object.head = std::max(object.head, head);
                hi = std::max(hi, object.head - band.offset);
            }
            blob.firstRun = object.head;
        }
        if (hi >= 0)
            Relist(n, lo, hi);
    }
}

// From the top down, each run of a piece with a leader follows the last listed of its leader's.
// The last one listed is the leader's root, the first of them all, which ends the list already.
void Labelling::Relist(int band, int lo, int hi) {
    Runs& runs = m_bands[static_cast<std::size_t>(band)].runs;
    const int first = m_bands[static_cast<std::size_t>(band)].firstPiece;
    for (int i = hi; i >= lo; --i) {
        const int leader = m_leader[static_cast<std::size_t>(first + runs[i].label)];
        if (leader < 0)
            continue;
        int& listed = m_listed[static_cast<std::size_t>(leader)];
        if (listed != kNoRun)
            runs[listed].next = i;
        listed = i;
    }
}

int Labelling::LabelAt(int x, int y) const {
    if (!Contains(m_area, x, y))
        return GRX_NOT_EXAMINED;
    if (!m_inBand[y][x])
        return GRX_BACKGROUND;
    const Band& band = *std::ranges::find_if(m_bands, [&](const Band& b) { return y < b.endRow; });
    return Number(
        band, *std::ranges::lower_bound(band.runs, std::pair{y, x}, {}, [](const PixelRun& run) {
            return std::pair{run.y, run.last};
        }));
}

}  // namespace kep::grx

// The connected objects of a thresholded image, held as runs of pixels along its rows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "grx/api/blobs.h"
#include "grx/imaging/plane.h"

namespace kep::grx {

struct Blob {
    GRX_POINT Centroid() const {
        return {static_cast<float>(sumX / area), static_cast<float>(sumY / area)};
    }

    int area = 0;
    double sumX = 0;
    double sumY = 0;
    GRX_ROI box{};
    int firstRun = 0;
};

class Labelling {
public:
    Labelling() = default;
    Labelling(const GRX_IMAGE& image, const GRX_ROI& area, GRX_CHANNEL channel, GRX_INT_PAIR band);

    /// Labels afresh, in the storage of the last labelling. The area's rows are cut into `bands`,
    /// by default one for each core where the area is tall enough, each labelled apart and then
    /// joined across their edges: the objects, their numbers and their figures are those of one
    /// band, to the last bit.
    void Label(const GRX_IMAGE& image, const GRX_ROI& area, GRX_CHANNEL channel, GRX_INT_PAIR band,
               int bands = 0);

    const std::vector<Blob>& Blobs() const { return m_blobs; }
    /// The object's number, or a GRX_LABEL.
    int LabelAt(int x, int y) const;

    /// `visit(x, y)` for every pixel of the object.
    template <class Visit>
    void ForEachPixel(const Blob& blob, Visit&& visit) const {
        ForEachRun(blob, [&](int y, int first, int last) {
            for (int x = first; x <= last; ++x)
                visit(x, y);
        });
    }

    /// `visit(y, first, last)` for every run of the object's pixels, from its last run down to its
    /// first.
    template <class Visit>
    void ForEachRun(const Blob& blob, Visit&& visit) const {
        auto band = m_bands.end() - 1;
        for (int run = blob.firstRun; run != kNoRun;) {
            while (band->offset > run || band->runs.empty())
                --band;
            const PixelRun& at = band->runs[static_cast<std::size_t>(run - band->offset)];
            visit(at.y, at.first, at.last);
            run = at.next != kNoRun
                      ? band->offset + at.next
                      : m_after[static_cast<std::size_t>(band->firstPiece + at.label)];
        }
    }

    /// How much of its object's outline runs along this pixel, in pixel widths, where a pixel is
    /// `aspect` times as high as wide. Nothing for an inner pixel or one on the rim of the area.
    std::optional<float> OutlineAt(int x, int y, float aspect = 1) const;
    /// `visit(x, y, length)` for every pixel of the object that `OutlineAt` gives a length, in
    /// the order of `ForEachPixel`.
    template <class Visit>
    void ForEachOutlinePixel(const Blob& blob, float aspect, Visit&& visit) const;
    /// `visit(x, y)` for the same pixels, where only which they are matters.
    template <class Visit>
    void ForEachOutlinePixel(const Blob& blob, Visit&& visit) const;
    /// `visitRun(y, first, last)` for each run of the object, each followed by
    /// `visitOutline(x, y)` for the pixels of that run that `ForEachOutlinePixel` visits.
    template <class VisitRun, class VisitOutline>
    void ForEachRunAndOutline(const Blob& blob, VisitRun&& visitRun,
                              VisitOutline&& visitOutline) const;
    /// `visitRun(y, first, last, label)` for each run of the rows [first, end), row by row, each
    /// followed, where it answers true, by `visitOutline(x, y)` for its pixels on the outline.
    template <class VisitRun, class VisitOutline>
    void ForEachRunAndOutlineOfRows(int first, int end, VisitRun&& visitRun,
                                    VisitOutline&& visitOutline) const;
    /// The row area of the last labelling.
    const GRX_ROI& Area() const { return m_area; }

private:
    static constexpr int kNoRun = -1;

    /// Held by its band, which numbers its runs and pieces from 0.
    struct PixelRun {
        int y;
        int first;
        int last;
        int label;          ///< its piece; while joining rows, an earlier run of the same piece
        int next = kNoRun;  ///< of the same piece, or of its object in the band
    };

    using Runs = std::vector<PixelRun>;

    /// A byte a pixel, the bottom row first, left as they come when it is made: only bytes
    /// written since are read.
    class Mask {
    public:
        Mask() = default;
        Mask(int width, int height)
            : m_width{width}, m_height{height}, m_bytes(static_cast<std::size_t>(width) * height) {}

        int Width() const { return m_width; }
        int Height() const { return m_height; }
        std::uint8_t* operator[](int y) { return &m_bytes[Index(y)].value; }
        const std::uint8_t* operator[](int y) const { return &m_bytes[Index(y)].value; }

    private:
        struct Byte {
            Byte() {}  // NOLINT(modernize-use-equals-default): a defaulted one would clear it
            std::uint8_t value;
        };
        std::size_t Index(int y) const { return static_cast<std::size_t>(y) * m_width; }

        int m_width = 0;
        int m_height = 0;
        std::vector<Byte> m_bytes;
    };

    void Threshold(const GRX_IMAGE& image, int y, GRX_CHANNEL channel, GRX_INT_PAIR band,
                   std::vector<float>& greys);
    /// The runs of rows [first, end), each labelled with an earlier run of its object among them.
    void LabelRows(const GRX_IMAGE& image, int first, int end, GRX_CHANNEL channel,
                   GRX_INT_PAIR band, Runs& runs);
    void AddRuns(int y, Runs& runs) const;
    template <class VisitOutline>
    void OutlineOfRun(int y, int first, int last, VisitOutline&& visitOutline) const;
    static void JoinRows(Runs& runs, int below, int current, int end);
    static int Root(Runs& runs, int run);

    /// The part of an object that lies in one band of rows, as that band alone sees it: its runs
    /// listed from `blob.firstRun` down to `root`, its first.
    struct Piece {
        Blob blob;
        int root;
    };
    /// The runs of its rows, bottom first, each numbered by its place among all the bands'.
    struct Band {
        Runs runs;
        std::vector<Piece> pieces;
        int firstRow = 0;
        int endRow = 0;
        int firstPiece = 0;  ///< among all the bands' pieces
        int offset = 0;      ///< the number of its first run
    };
    /// Numbers the band's runs into its pieces, in the order of their roots, and sums each piece's
    /// figures.
    static void NumberPieces(Runs& runs, std::vector<Piece>& pieces);
    int Number(const Band& band, const PixelRun& run) const {
        return m_numbers[static_cast<std::size_t>(band.firstPiece + run.label)];
    }
    /// Joins the pieces across the bands' edges into the objects, numbered by their first run, and
    /// lists each object's runs from its last down to its first.
    void JoinBands();
    int PieceRoot(int piece);
    /// Relists the runs [lo, hi] of band `band` of every object that has more than one piece there.
    void Relist(int band, int lo, int hi);

    GRX_ROI m_area{0, -1, -1, 0};
    Mask m_inBand;  ///< 1 in the band; outside the area, whatever was there
    std::vector<Band> m_bands = std::vector<Band>(1);  ///< at least one
    std::vector<Blob> m_blobs;
    // Kept for their storage, by piece.
    std::vector<int> m_parent;  ///< while joining, an earlier piece of the same object
    std::vector<int> m_numbers;
    std::vector<int> m_after;   ///< the run listed after the piece's part, if it ends one
    std::vector<int> m_leader;  ///< of an object's pieces in one band, the first, where several
    std::vector<int> m_listed;  ///< of a leader, while relisting, the run listed last
    struct Part {
        int band;
        int leader;
        int head;  ///< the object's last run so far
    };
    std::vector<Part> m_parts;  ///< by object, while joining
};

// Inline, as it is asked for every pixel of an object. A neighbour in the band belongs to the same
// object, so the labels need not be looked up.
inline std::optional<float> Labelling::OutlineAt(int x, int y, float aspect) const {
    if (!Contains(Inset(m_area, 1), x, y))
        return std::nullopt;
    constexpr float kHalfDiagonal = 0.35355339F;
    const auto half = [&](int dx, int dy) {
        return m_inBand[y + dy][x + dx] ? kHalfDiagonal : 0.5F;
    };
    std::optional<float> length;
    for (const int side : {-1, 1}) {
        if (!m_inBand[y][x + side])
            length = length.value_or(0) + half(side, 1) + half(side, -1);
        if (!m_inBand[y + side][x])
            length = length.value_or(0) + aspect * (half(-1, side) + half(1, side));
    }
    return length;
}

// A pixel inside a run with object pixels above and below it has no outline, and is passed over.
template <class Visit>
void Labelling::ForEachOutlinePixel(const Blob& blob, float aspect, Visit&& visit) const {
    const GRX_ROI inner = Inset(m_area, 1);
    ForEachRun(blob, [&](int y, int first, int last) {
        if (y < inner.bottom || y > inner.top)
            return;
        const std::uint8_t* above = m_inBand[y + 1];
        const std::uint8_t* below = m_inBand[y - 1];
        for (int x = std::max(first, inner.left); x <= std::min(last, inner.right); ++x) {
            if (x > first && x < last && above[x] && below[x])
                continue;
            if (const std::optional<float> length = OutlineAt(x, y, aspect))
                visit(x, y, *length);
        }
    });
}

// A pixel has an outline where a neighbour across one of its sides lies outside the band.
template <class Visit>
void Labelling::ForEachOutlinePixel(const Blob& blob, Visit&& visit) const {
    ForEachRunAndOutline(
        blob, [](int, int, int) {}, visit);
}

// Within a run a pixel's neighbours to the left and right are in the band, so that only the rows
// above and below can put it on the outline: eight pixels at a time while both stay in the band.
template <class VisitRun, class VisitOutline>
void Labelling::ForEachRunAndOutline(const Blob& blob, VisitRun&& visitRun,
                                     VisitOutline&& visitOutline) const {
    ForEachRun(blob, [&](int y, int first, int last) {
        visitRun(y, first, last);
        OutlineOfRun(y, first, last, visitOutline);
    });
}

template <class VisitRun, class VisitOutline>
void Labelling::ForEachRunAndOutlineOfRows(int first, int end, VisitRun&& visitRun,
                                           VisitOutline&& visitOutline) const {
    for (const Band& band : m_bands) {
        if (band.endRow <= first || band.firstRow >= end)
            continue;
        auto run = std::ranges::lower_bound(band.runs, first, {}, &PixelRun::y);
        for (; run != band.runs.end() && run->y < end; ++run) {
            if (visitRun(run->y, run->first, run->last, Number(band, *run)))
                OutlineOfRun(run->y, run->first, run->last, visitOutline);
        }
    }
}

template <class VisitOutline>
void Labelling::OutlineOfRun(int y, int first, int last, VisitOutline&& visitOutline) const {
    const GRX_ROI inner = Inset(m_area, 1);
    if (y < inner.bottom || y > inner.top)
        return;
    constexpr std::uint64_t kEightInBand = 0x0101010101010101U;
    const auto eightInBand = [](const std::uint8_t* bytes) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, bytes, sizeof eight);
        return eight == kEightInBand;
    };
    const std::uint8_t* above = m_inBand[y + 1];
    const std::uint8_t* level = m_inBand[y];
    const std::uint8_t* below = m_inBand[y - 1];
    const int end = std::min(last, inner.right);
    for (int x = std::max(first, inner.left); x <= end; ++x) {
        while (x > first && x + 8 <= end && eightInBand(above + x) && eightInBand(below + x))
            x += 8;
        if (!(above[x] & below[x] & level[x - 1] & level[x + 1]))
            visitOutline(x, y);
    }
}

}  // namespace kep::grx

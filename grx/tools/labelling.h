// The connected objects of a thresholded image, held as runs of pixels along its rows.
#pragma once

#include <cstdint>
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

    const std::vector<Blob>& Blobs() const { return m_blobs; }
    /// The object's number, or a GRX_LABEL.
    int LabelAt(int x, int y) const;

    /// `visit(x, y)` for every pixel of the object.
    template <class Visit>
    void ForEachPixel(const Blob& blob, Visit&& visit) const {
        for (int run = blob.firstRun; run != kNoRun; run = m_runs[run].next) {
            for (int x = m_runs[run].first; x <= m_runs[run].last; ++x)
                visit(x, m_runs[run].y);
        }
    }

    /// `visit(y, first, last)` for every run of the object's pixels.
    template <class Visit>
    void ForEachRun(const Blob& blob, Visit&& visit) const {
        for (int run = blob.firstRun; run != kNoRun; run = m_runs[run].next)
            visit(m_runs[run].y, m_runs[run].first, m_runs[run].last);
    }

    /// How much of its object's outline runs along this pixel, in pixel widths, where a pixel is
    /// `aspect` times as high as wide. Nothing for an inner pixel or one on the rim of the area.
    std::optional<float> OutlineAt(int x, int y, float aspect = 1) const;

private:
    static constexpr int kNoRun = -1;

    struct PixelRun {
        int y;
        int first;
        int last;
        int label;          ///< while joining, an earlier run of the same object
        int next = kNoRun;  ///< of the same object
    };

    void AddRuns(int y);
    void JoinRows(int below, int current);
    int Root(int run);
    void Number();

    GRX_ROI m_area{0, -1, -1, 0};
    Grid<std::uint8_t> m_inBand;
    std::vector<PixelRun> m_runs;
    std::vector<Blob> m_blobs;
};

}  // namespace kep::grx

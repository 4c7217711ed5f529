/*
 * Maintains a curve of focus values over a sliding window of Z. SetRange and Restart only set a
 * flag; the next Add rebuilds the window around its own Z. After that, Add either shifts the bins
 * to take in a Z beyond an end or writes into the bin it falls in, bridging skipped bins from the
 * previous reading.
 */
#include "app/frames/windows/focus_plot.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kep {
namespace {

constexpr double kRangeChange = 0.00001;

}  // namespace

void FocusPlot::SetRange(double range) {
    if (std::abs(range - m_range) <= kRangeChange)
        return;
    m_range = range;
    m_restart = true;
}

int FocusPlot::BinsIn(double dz) const {
    // A window of no width holds every reading in its first bin.
    if (m_binWidth <= 0.0)
        return dz > 0.0 ? kBins : 0;
    // Limited before the cast, since a huge quotient would not fit an int.
    return static_cast<int>(std::min(dz / m_binWidth, static_cast<double>(kBins)));
}

void FocusPlot::Interpolate(int from, double fromValue, int to, double toValue) {
    const int step = to > from ? 1 : -1;
    // Both end bins are left alone: from bin 10 at 2 to bin 14 at 6, bins 11 to 13 become 3, 4 and
    // 5.
    for (int bin = from + step; bin != to; bin += step)
        m_values[bin] = fromValue + (toValue - fromValue) * (bin - from) / (to - from);
}

void FocusPlot::Add(double value, double z) {
    const bool restarted = m_restart;
    if (m_restart) {
        m_binWidth = m_range / kBins;
        // A range of 50 and a first Z of 100 give bins 1 wide from 75 to 124, with the reading in
        // bin 25.
        m_firstZ = z - m_range * 0.5;
        m_values.fill(0.0);
        m_restart = false;
    }
    const double lastValue = std::exchange(m_lastValue, value);
    const double lastZ = std::exchange(m_lastZ, z);
    if (z < m_firstZ) {
        const int shift = BinsIn(m_firstZ - z);
        // Runs downwards so that each bin is copied before it is overwritten; the shift the other
        // way runs upwards for the same reason.
        for (int bin = kBins - 1; bin >= 0; --bin)
            m_values[bin] = bin >= shift ? m_values[bin - shift] : value;
        m_firstZ = z;
        m_marker = 0;
    } else if (z > LastZ()) {
        // In a window from 75 to 124, a Z of 130 shifts by 6: bins 44 to 49 take the new value and
        // the window starts at 81.
        const int shift = BinsIn(z - LastZ());
        for (int bin = 0; bin < kBins; ++bin)
            m_values[bin] = bin + shift < kBins ? m_values[bin + shift] : value;
        m_firstZ = z - (kBins - 1) * m_binWidth;
        m_marker = kBins - 1;
    } else {
        const int bin = std::min(BinsIn(z - m_firstZ), kBins - 1);
        m_values[bin] = value;
        // After a restart the previous reading belongs to the old curve, so no line is drawn from
        // it.
        if (!restarted && lastZ >= m_firstZ && lastZ <= LastZ()) {
            const int last = std::min(BinsIn(lastZ - m_firstZ), kBins - 1);
            if (std::abs(bin - last) > 1)
                Interpolate(last, lastValue, bin, value);
        }
        m_marker = bin;
    }
}

}  // namespace kep

// The focus value over Z, kept in fifty bins of a window that follows the Z where the operator
// focuses: a reading beyond either end shifts the window, and a jump over several bins inside it
// fills them by a straight line.
#pragma once

#include <array>

namespace kep {

class FocusPlot {
public:
    static constexpr int kBins = 50;

    /// Builds the curve anew around the next reading.
    void Restart() { m_restart = true; }
    /// The Z that the window covers; another width restarts it.
    void SetRange(double range);
    /// A reading of the focus value at that Z.
    void Add(double value, double z);

    double Value(int bin) const { return m_values[bin]; }
    /// The bin of the last reading.
    int Marker() const { return m_marker; }
    double FirstZ() const { return m_firstZ; }
    double LastZ() const { return m_firstZ + (kBins - 1) * m_binWidth; }

private:
    /// Whole bins in `dz`, at most the window's.
    int BinsIn(double dz) const;
    void Interpolate(int from, double fromValue, int to, double toValue);

    std::array<double, kBins> m_values{};
    double m_range = 1.0;
    double m_binWidth = 0.0;
    double m_firstZ = 0.0;
    double m_lastValue = 0.0;
    double m_lastZ = 0.0;
    int m_marker = 0;
    bool m_restart = true;
};

}  // namespace kep

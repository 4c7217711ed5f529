/*
 * Changes pictures by filters that check their arguments, compute in plain ints and write the
 * result back. All but Shear and Deskew work on Samples, an array from the top row down that hides
 * the depth, and reach it through Change or through Map and Neighbourhood, which build on Change.
 * Shear and Deskew make a new picture and move it over the old one at the end. Where a filter
 * returns false, it has not yet written to the picture.
 */
#include "support/picture/picture_filters.h"

#include "support/picture/picture_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace kep {
namespace {

/// The values of a picture, rows from the top, the bytes of a pixel side by side.
class Samples {
public:
    // The values are widened to int, so that a filter may leave the stored range for a while and
    // clamp at the end. Only 24 bits have three channels; 8 and 16 bits have one.
    explicit Samples(const Picture& picture)
        : m_width{picture.Width()},
          m_height{picture.Height()},
          m_channels{picture.Bits() == 24 ? 3 : 1},
          m_max{picture.Bits() == 16 ? 65535 : 255} {
        m_values.reserve(static_cast<std::size_t>(m_width) * m_height * m_channels);
        for (int y = 0; y < m_height; ++y) {
            const auto row = picture.Row(y);
            if (picture.Bits() == 16) {
                // The low byte comes first: 0x34, 0x12 is read as 0x1234, or 4660.
                for (std::size_t i = 0; i + 1 < row.size(); i += 2)
                    m_values.push_back(row[i] | row[i + 1] << 8);
            } else {
                m_values.insert(m_values.end(), row.begin(), row.end());
            }
        }
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Channels() const { return m_channels; }
    int Max() const { return m_max; }
    /// A level given from 0 to 255, at this picture's range.
    int Level(int level) const { return m_max == 255 ? level : level * m_max / 255; }

    // The position must lie inside the picture; for one that may not, there is Near.
    int& At(int x, int y, int c) { return m_values[Index(x, y, c)]; }
    int At(int x, int y, int c) const { return m_values[Index(x, y, c)]; }
    /// Repeats the edge pixels outside.
    int Near(int x, int y, int c) const {
        return At(std::clamp(x, 0, m_width - 1), std::clamp(y, 0, m_height - 1), c);
    }
    std::vector<int>& Values() { return m_values; }
    const std::vector<int>& Values() const { return m_values; }

    // With a long and a double version, a plain int argument would be ambiguous, which is why
    // callers cast to long.
    int Clamp(long value) const { return static_cast<int>(std::clamp<long>(value, 0, m_max)); }
    int Clamp(double value) const { return Clamp(std::lround(value)); }

    // The picture must have the size and depth of the one that was read, as the values are stored
    // in the same order without a check. They must be clamped already, because the casts keep only
    // the low bits.
    void StoreInto(Picture& picture) const {
        std::size_t i = 0;
        for (int y = 0; y < m_height; ++y) {
            auto row = picture.Row(y);
            if (picture.Bits() == 16) {
                for (std::size_t b = 0; b + 1 < row.size(); b += 2, ++i) {
                    row[b] = static_cast<std::uint8_t>(m_values[i]);
                    row[b + 1] = static_cast<std::uint8_t>(m_values[i] >> 8);
                }
            } else {
                for (std::uint8_t& byte : row)
                    byte = static_cast<std::uint8_t>(m_values[i++]);
            }
        }
    }

private:
    std::size_t Index(int x, int y, int c) const {
        // The channels of a pixel lie together: in a 24-bit picture 10 wide, channel 2 of (2, 1)
        // is at (10 + 2) * 3 + 2 = 38. The cast comes first so that the product is not formed in
        // int.
        return (static_cast<std::size_t>(y) * m_width + x) * m_channels + c;
    }

    int m_width, m_height, m_channels, m_max;
    std::vector<int> m_values;
};

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

/// Runs `change` on the picture's values and stores them back.
bool Change(Picture& picture, bool valid, const std::function<void(Samples&)>& change) {
    // The caller's range check arrives as `valid`, so a refused call unpacks nothing. A `change`
    // that returns early still counts as success, and the same values are stored again.
    if (picture.IsEmpty() || !valid)
        return false;
    Samples samples{picture};
    change(samples);
    samples.StoreInto(picture);
    return true;
}

/// Each value from the picture as it was.
bool Map(Picture& picture, bool valid, const std::function<int(int value, int max)>& map) {
    return Change(picture, valid, [&](Samples& samples) {
        // `map` may return values out of range, as they are clamped here. It is given the maximum
        // so that one formula serves 8 and 16 bits.
        for (int& value : samples.Values())
            value = samples.Clamp(static_cast<long>(map(value, samples.Max())));
    });
}

/// Each value from the values of the neighbourhood, read from the picture as it was.
bool Neighbourhood(Picture& picture, bool valid,
                   const std::function<int(const Samples&, int x, int y, int c)>& value) {
    return Change(picture, valid, [&](Samples& samples) {
        // Without this copy, a pixel would read its left and upper neighbours after they had been
        // filtered.
        const Samples before = samples;
        for (int y = 0; y < samples.Height(); ++y)
            for (int x = 0; x < samples.Width(); ++x)
                for (int c = 0; c < samples.Channels(); ++c)
                    samples.At(x, y, c) = samples.Clamp(static_cast<long>(value(before, x, y, c)));
    });
}

/// The same mapping for each level, in whichever channel it stands.
bool MapLevels(Samples& samples, const std::vector<int>& map) {
    // The map must have an entry for each level from 0 to Max(), already within the range; neither
    // is checked.
    for (int& value : samples.Values())
        value = map[static_cast<std::size_t>(value)];
    return true;
}

// All channels are counted together, so a 24-bit pixel adds three, and the counts add up to
// Values().size().
std::vector<long> Histogram(const Samples& samples) {
    std::vector<long> counts(static_cast<std::size_t>(samples.Max()) + 1);
    for (const int value : samples.Values())
        ++counts[static_cast<std::size_t>(value)];
    return counts;
}

/// The grey, the mean of the bytes, of each pixel.
std::vector<int> Greys(const Samples& samples) {
    std::vector<int> greys;
    greys.reserve(static_cast<std::size_t>(samples.Width()) * samples.Height());
    for (int y = 0; y < samples.Height(); ++y) {
        for (int x = 0; x < samples.Width(); ++x) {
            int sum = 0;
            for (int c = 0; c < samples.Channels(); ++c)
                sum += samples.At(x, y, c);
            // Half the divisor is added to round: 10, 10 and 12 sum to 32, and (32 + 1) / 3 gives
            // 11. With one channel the value stays as it is.
            greys.push_back((sum + samples.Channels() / 2) / samples.Channels());
        }
    }
    return greys;
}

/// Hue, saturation and value of a colour of bytes from 0 to 1; hue in degrees.
struct Hsv {
    double hue, saturation, value;
};

Hsv ToHsv(double red, double green, double blue) {
    const double high = std::max({red, green, blue});
    const double range = high - std::min({red, green, blue});
    double hue = 0;
    // A grey has no hue and would divide by zero, so its hue stays 0.
    if (range > 0) {
        // Adding 6 keeps reds that lean to blue positive: (1, 0, 0.5) gives -0.5 + 6 = 5.5
        // sectors, or 330 degrees.
        if (high == red)
            hue = 60 * std::fmod((green - blue) / range + 6, 6);
        else if (high == green)
            hue = 60 * ((blue - red) / range + 2);
        else
            hue = 60 * ((red - green) / range + 4);
    }
    return {hue, high > 0 ? range / high : 0, high};
}

// Undoes ToHsv. The hue picks one of six sectors, in which one channel is highest, one lowest and
// `second` lies between. Hue 330 at full saturation and value is sector 5.5, where `second` is 1 -
// |1.5 - 1| = 0.5, giving (1, 0, 0.5). The hue must not be negative.
std::array<double, 3> ToRgb(const Hsv& hsv) {
    const double chroma = hsv.value * hsv.saturation;
    const double sector = std::fmod(hsv.hue / 60, 6);
    const double second = chroma * (1 - std::abs(std::fmod(sector, 2) - 1));
    const double low = hsv.value - chroma;
    const auto mix = [&](double r, double g, double b) {
        return std::array<double, 3>{r + low, g + low, b + low};
    };
    switch (static_cast<int>(sector)) {
    case 0: return mix(chroma, second, 0);
    case 1: return mix(second, chroma, 0);
    case 2: return mix(0, chroma, second);
    case 3: return mix(0, second, chroma);
    case 4: return mix(second, 0, chroma);
    default: return mix(chroma, 0, second);
    }
}

// The place of each channel within a stored pixel.
constexpr int kBlueByte = 0, kGreenByte = 1, kRedByte = 2;

/// The 3 x 3 kernels, rows from the top.
using Kernel = std::array<int, 9>;

/// The compass gradient pointing up, turned clockwise by `eighths`.
Kernel Compass(int eighths) {
    // The ring round the centre, clockwise from the top left.
    constexpr std::array<int, 8> kRingCells{0, 1, 2, 5, 8, 7, 6, 3};
    constexpr std::array<int, 8> kNorth{1, 1, 1, 1, -1, -1, -1, 1};
    Kernel kernel{};
    // Balances the ring of five 1s and three -1s, so that an even area gives 0.
    kernel[4] = -2;
    // Moves each weight `eighths` cells along the ring. With 1, the weight of the top left goes to
    // the top middle and the last one wraps round to the top left, so the gradient points up and
    // to the right.
    for (int i = 0; i < 8; ++i)
        kernel[static_cast<std::size_t>(kRingCells[static_cast<std::size_t>((i + eighths) % 8)])] =
            kNorth[static_cast<std::size_t>(i)];
    return kernel;
}

// The weights of each kernel add up to 0, so even areas turn black and only differences remain.
Kernel KernelOf(SpatialKernel kernel) {
    switch (kernel) {
    case SpatialKernel::SobelHorizontal: return {-1, -2, -1, 0, 0, 0, 1, 2, 1};
    case SpatialKernel::SobelVertical: return {-1, 0, 1, -2, 0, 2, -1, 0, 1};
    case SpatialKernel::PrewittHorizontal: return {-1, -1, -1, 0, 0, 0, 1, 1, 1};
    case SpatialKernel::PrewittVertical: return {-1, 0, 1, -1, 0, 1, -1, 0, 1};
    case SpatialKernel::ShiftHorizontal: return {0, 0, 0, -1, 1, 0, 0, 0, 0};
    case SpatialKernel::ShiftVertical: return {0, -1, 0, 0, 1, 0, 0, 0, 0};
    case SpatialKernel::ShiftDiagonal: return {-1, 0, 0, 0, 1, 0, 0, 0, 0};
    case SpatialKernel::Laplacian4: return {0, -1, 0, -1, 4, -1, 0, -1, 0};
    case SpatialKernel::Laplacian8: return {-1, -1, -1, -1, 8, -1, -1, -1, -1};
    case SpatialKernel::LaplacianDiagonal: return {-1, 0, -1, 0, 4, 0, -1, 0, -1};
    case SpatialKernel::LineHorizontal: return {-1, -1, -1, 2, 2, 2, -1, -1, -1};
    case SpatialKernel::LineVertical: return {-1, 2, -1, -1, 2, -1, -1, 2, -1};
    case SpatialKernel::LineLeftDiagonal: return {2, -1, -1, -1, 2, -1, -1, -1, 2};
    case SpatialKernel::LineRightDiagonal: return {-1, -1, 2, -1, 2, -1, 2, -1, -1};
    // The value of the enumerator is itself the number of eighths, so renumbering those that end
    // here would turn their kernels.
    default: return Compass(static_cast<int>(kernel));
    }
}

/// The sum of `kernel` over the 3 x 3 pixels round (x, y).
long Convolve(const Samples& samples, const Kernel& kernel, int x, int y, int c) {
    // The weights are not mirrored as in a strict convolution: the top left one meets the top left
    // neighbour. Near lets the window reach over the edge.
    long sum = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            sum += static_cast<long>(kernel[static_cast<std::size_t>((dy + 1) * 3 + dx + 1)]) *
                   samples.Near(x + dx, y + dy, c);
    return sum;
}

/// The window of an even or odd size round a pixel: from `x - Before` to `x + After`.
int Before(int size) {
    // Together with After and the pixel itself this makes up the size: 4 takes one before and two
    // after, 5 takes two and two.
    return (size - 1) / 2;
}
int After(int size) {
    return size / 2;
}

/// How often each level stands in a window, counted by the level and by its band of levels, so
/// that a rank is found in a few steps even among 65536 levels.
class LevelCounts {
public:
    // A band is 16 levels at 8 bits and 256 at 16 bits, so a search passes at most 16 + 16 or 256
    // + 256 counters.
    explicit LevelCounts(int max)
        : m_shift{max > 255 ? 8 : 4},
          m_levels(static_cast<std::size_t>(max) + 1),
          m_bands((static_cast<std::size_t>(max) >> m_shift) + 1) {}

    void Clear() {
        std::ranges::fill(m_levels, 0);
        std::ranges::fill(m_bands, 0);
    }
    // Both tables must change together, or OfRank would look in the wrong band.
    void Add(int level, int change) {
        m_levels[static_cast<std::size_t>(level)] += change;
        m_bands[static_cast<std::size_t>(level >> m_shift)] += change;
    }
    /// The level of rank `rank`, from 0.
    int OfRank(int rank) const {
        // `rank` must be below the number of values counted, or the search runs past the end. If
        // the first two bands hold 3 and 5 values, rank 4 skips the first and goes on as rank 1
        // within the second.
        std::size_t band = 0;
        for (; m_bands[band] <= rank; ++band)
            rank -= m_bands[band];
        std::size_t level = band << m_shift;
        for (; m_levels[level] <= rank; ++level)
            rank -= m_levels[level];
        return static_cast<int>(level);
    }

private:
    int m_shift;
    std::vector<int> m_levels, m_bands;
};

}  // namespace

bool MedianFilter(Picture& picture, int size) {
    return Change(picture, InRange(size, 1, 32), [size](Samples& samples) {
        // The window slides along each row, one column leaving it and one coming in.
        const Samples before = samples;
        const int count = size * size;
        LevelCounts counts{samples.Max()};
        for (int c = 0; c < samples.Channels(); ++c) {
            for (int y = 0; y < samples.Height(); ++y) {
                // Each row starts from an empty window, which is then filled for x = 0. Since Near
                // repeats the edges, the window holds exactly `count` values at each position.
                counts.Clear();
                const auto column = [&](int x, int change) {
                    for (int dy = -Before(size); dy <= After(size); ++dy)
                        counts.Add(before.Near(x, y + dy, c), change);
                };
                for (int dx = -Before(size); dx <= After(size); ++dx)
                    column(dx, 1);
                for (int x = 0; x < samples.Width(); ++x) {
                    if (x > 0) {
                        // The column that leaves is the first of the window at x - 1. For size 3
                        // at x = 5, column 3 leaves and column 6 comes in, which leaves 4 to 6.
                        column(x - 1 - Before(size), -1);
                        column(x + After(size), 1);
                    }
                    // Of an even count, the mean of the two middle values.
                    const int upper = counts.OfRank(count / 2);
                    // For size 2 the ranks are 1 and 2 of four values; 10 and 13 give (10 + 13 +
                    // 1) / 2 = 12.
                    samples.At(x, y, c) =
                        count % 2 != 0 ? upper : (counts.OfRank(count / 2 - 1) + upper + 1) / 2;
                }
            }
        }
    });
}

bool AverageFilter(Picture& picture, int size) {
    return Change(picture, InRange(size, 1, 32), [size](Samples& samples) {
        // Sums over the picture with its edges repeated, from the top left of the window.
        const int width = samples.Width() + size, height = samples.Height() + size;
        // Entry (x, y) is the sum of all values above and to the left of it. One row and one
        // column more than the windows cover spare the edges a special case.
        std::vector<long> sums(static_cast<std::size_t>(width) * height);
        const auto sum = [&](int x, int y) -> long& {
            return sums[static_cast<std::size_t>(y) * width + x];
        };
        const long count = static_cast<long>(size) * size;
        const Samples before = samples;
        // The table is filled anew for each channel. Row 0 and column 0 are never written, so they
        // keep the zeros on which the sums build.
        for (int c = 0; c < samples.Channels(); ++c) {
            for (int y = 1; y < height; ++y)
                for (int x = 1; x < width; ++x)
                    sum(x, y) = before.Near(x - 1 - Before(size), y - 1 - Before(size), c) +
                                sum(x - 1, y) + sum(x, y - 1) - sum(x - 1, y - 1);
            // Four corners give the sum of a window, so the cost does not grow with its size. Half
            // the count is added to round to the nearest.
            for (int y = 0; y < samples.Height(); ++y)
                for (int x = 0; x < samples.Width(); ++x)
                    samples.At(x, y, c) =
                        static_cast<int>((sum(x + size, y + size) - sum(x, y + size) -
                                          sum(x + size, y) + sum(x, y) + count / 2) /
                                         count);
        }
    });
}

bool PosterizeFilter(Picture& picture, int levels) {
    return Map(picture, InRange(levels, 2, 64), [levels](int value, int max) {
        // Both divisions round to the nearest by working with doubled numbers. With 4 levels at 8
        // bits, 100 becomes step (600 + 255) / 510 = 1, and step 1 becomes (510 + 3) / 6 = 85; the
        // outer steps are exactly 0 and 255.
        const long steps = levels - 1;
        const long step = (value * steps * 2 + max) / (2L * max);
        return static_cast<int>((step * max * 2 + steps) / (2 * steps));
    });
}

bool Sharpen(Picture& picture, int percent) {
    return Neighbourhood(
        picture, InRange(percent, 0, 100), [percent](const Samples& samples, int x, int y, int c) {
            // Four times the pixel less its four neighbours, which is 0 in an even area. A 120
            // among 100s has an edge of 80, of which 50 percent makes it 160.
            const long edge = 4L * samples.At(x, y, c) - samples.Near(x, y - 1, c) -
                              samples.Near(x, y + 1, c) - samples.Near(x - 1, y, c) -
                              samples.Near(x + 1, y, c);
            return static_cast<int>(std::lround(samples.At(x, y, c) + edge * percent / 100.0));
        });
}

bool Brightness(Picture& picture, int percent) {
    return Map(picture, InRange(percent, -100, 100), [percent](int value, int max) {
        // The percentage is of the full range and not of the value: 10 percent at 8 bits takes 100
        // to 125.5, stored as 126.
        return static_cast<int>(std::lround(value + max * percent / 100.0));
    });
}

bool Contrast(Picture& picture, int percent) {
    return Map(picture, InRange(percent, -100, 100), [percent](int value, int max) {
        const double middle = (max + 1) / 2.0;
        // Values move away from the middle or towards it. At 50 percent, 100 becomes 128 - 28 *
        // 1.5 = 86; at -100 they all become the middle.
        return static_cast<int>(std::lround(middle + (value - middle) * (100 + percent) / 100.0));
    });
}

bool HistoContrast(Picture& picture, int percent) {
    return Change(picture, InRange(percent, 0, 49), [percent](Samples& samples) {
        const std::vector<long> counts = Histogram(samples);
        // The number of values that may be given up at each end.
        const long cut = static_cast<long>(samples.Values().size()) * percent / 100;
        int low = 0;
        // Stops at the first level where more than `cut` values have been seen; with 0 percent
        // that is the lowest level in use. The limit of 49 percent keeps the cut below the total,
        // so the search ends within the table.
        for (long seen = counts[0]; seen <= cut; seen += counts[static_cast<std::size_t>(++low)]) {
        }
        int high = samples.Max();
        for (long seen = counts.back(); seen <= cut;
             seen += counts[static_cast<std::size_t>(--high)]) {
        }
        // A picture of one level, or one whose ends meet after the cut, has nothing to stretch,
        // and the division below would be by zero.
        if (high <= low)
            return;
        std::vector<int> map(counts.size());
        // With low 50 and high 200, level 125 becomes 75 * 255 / 150 = 127.5, stored as 128.
        // Levels outside the two ends are clamped to black or full.
        for (int v = 0; v <= samples.Max(); ++v)
            map[static_cast<std::size_t>(v)] =
                samples.Clamp(static_cast<double>(v - low) * samples.Max() / (high - low));
        MapLevels(samples, map);
    });
}

bool Hue(Picture& picture, int degrees) {
    return Change(picture, InRange(degrees, -360, 360), [degrees](Samples& samples) {
        // Grey has no hue to turn, so the picture stays as it is and the call succeeds.
        if (samples.Channels() < 3)
            return;
        const double m = samples.Max();
        for (int y = 0; y < samples.Height(); ++y) {
            for (int x = 0; x < samples.Width(); ++x) {
                Hsv hsv = ToHsv(samples.At(x, y, kRedByte) / m, samples.At(x, y, kGreenByte) / m,
                                samples.At(x, y, kBlueByte) / m);
                // fmod keeps the sign of its argument, so 720 is added to make it positive: hue 30
                // turned by -90 is 660, which comes to 300.
                hsv.hue = std::fmod(hsv.hue + degrees + 720, 360);
                const auto [red, green, blue] = ToRgb(hsv);
                samples.At(x, y, kRedByte) = samples.Clamp(red * m);
                samples.At(x, y, kGreenByte) = samples.Clamp(green * m);
                samples.At(x, y, kBlueByte) = samples.Clamp(blue * m);
            }
        }
    });
}

bool Saturation(Picture& picture, int percent) {
    return Change(picture, InRange(percent, -100, 100), [percent](Samples& samples) {
        if (samples.Channels() < 3)
            return;
        // Computed before the loops, so that channels already changed do not enter the grey of
        // their pixel.
        const std::vector<int> greys = Greys(samples);
        for (int y = 0; y < samples.Height(); ++y) {
            for (int x = 0; x < samples.Width(); ++x) {
                const int grey = greys[static_cast<std::size_t>(y) * samples.Width() + x];
                for (int c = 0; c < 3; ++c) {
                    int& value = samples.At(x, y, c);
                    // Each channel moves away from the grey or towards it: at 50 percent, 140 over
                    // a grey of 100 becomes 160. At -100 the grey itself is left.
                    value = samples.Clamp(grey + (value - grey) * (100 + percent) / 100.0);
                }
            }
        }
    });
}

bool Mosaic(Picture& picture, int size) {
    return Change(picture, InRange(size, 1, 256), [size](Samples& samples) {
        for (int top = 0; top < samples.Height(); top += size) {
            for (int left = 0; left < samples.Width(); left += size) {
                // Blocks at the right and bottom edges may be cut short, and the mean is taken
                // over what is left: a width of 10 at size 4 splits into 4, 4 and 2.
                const int bottom = std::min(top + size, samples.Height());
                const int right = std::min(left + size, samples.Width());
                const long count = static_cast<long>(bottom - top) * (right - left);
                for (int c = 0; c < samples.Channels(); ++c) {
                    long sum = 0;
                    for (int y = top; y < bottom; ++y)
                        for (int x = left; x < right; ++x)
                            sum += samples.At(x, y, c);
                    const int mean = static_cast<int>((sum + count / 2) / count);
                    for (int y = top; y < bottom; ++y)
                        for (int x = left; x < right; ++x)
                            samples.At(x, y, c) = mean;
                }
            }
        }
    });
}

bool Solarize(Picture& picture, int threshold) {
    if (!InRange(threshold, 0, 255))
        return false;
    return Map(picture, true, [threshold](int value, int max) {
        // The threshold is given on the byte scale: 128 stands for 32896 at 16 bits.
        const int level = max == 255 ? threshold : threshold * max / 255;
        // The threshold itself is already inverted, so a threshold of 0 turns the whole picture
        // into its negative.
        return value >= level ? max - value : value;
    });
}

bool GammaCorrect(Picture& picture, double gamma) {
    // Written as comparisons that must hold, so that a gamma that is not a number is refused too.
    return Change(picture, gamma >= 0.1 && gamma <= 10, [gamma](Samples& samples) {
        std::vector<int> map(static_cast<std::size_t>(samples.Max()) + 1);
        // One power for each level instead of one for each value. A gamma above 1 brightens: with
        // 2, level 64 becomes 128.
        for (int v = 0; v <= samples.Max(); ++v)
            map[static_cast<std::size_t>(v)] = samples.Clamp(
                samples.Max() * std::pow(static_cast<double>(v) / samples.Max(), 1 / gamma));
        MapLevels(samples, map);
    });
}

bool Shear(Picture& picture, int hundredthsOfDegree, bool horizontal, Color fill) {
    if (picture.IsEmpty() || !InRange(hundredthsOfDegree, -4500, 4500))
        return false;
    const double slope = std::tan(hundredthsOfDegree / 100.0 * std::numbers::pi / 180);
    // Rows, or columns, in the order in which they move further: row 0 is the top, column 0 the
    // left.
    const int lines = horizontal ? picture.Height() : picture.Width();
    std::vector<int> shifts(static_cast<std::size_t>(lines));
    // The bottom row or the left column stays put, and the others move in proportion to their
    // distance from it: three rows at a slope of 1 shift by 2, 1 and 0.
    for (int i = 0; i < lines; ++i)
        shifts[static_cast<std::size_t>(i)] =
            static_cast<int>(std::lround((horizontal ? lines - 1 - i : i) * slope));
    // A negative slope gives negative shifts. Subtracting the least brings them all to 0 or more,
    // and the spread between the two is what the picture grows by.
    const int least = *std::ranges::min_element(shifts);
    const int most = *std::ranges::max_element(shifts);
    const Size size = horizontal ? Size{picture.Width() + most - least, picture.Height()}
                                 : Size{picture.Width(), picture.Height() + most - least};
    // Tested before the larger picture is made, while the old one is still untouched.
    if (!Picture::IsValidSize(size))
        return false;
    Picture sheared{size, picture.Bits()};
    // The shifted lines leave gaps at their ends, so the fill has to be laid down before they are
    // pasted.
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            sheared.SetColor(x, y, fill);
    const PictureView source = picture.View();
    for (int i = 0; i < lines; ++i) {
        const int shift = shifts[static_cast<std::size_t>(i)] - least;
        // A view of one row or column: only the start and the size change, and the rest of the
        // source's layout carries over, so a column steps down the rows as the source does.
        PictureView line = source;
        if (horizontal) {
            line.topRow = source.Address(0, i);
            line.size = {picture.Width(), 1};
            sheared.Paste(line, {shift, i});
        } else {
            line.topRow = source.Address(i, 0);
            line.size = {1, picture.Height()};
            sheared.Paste(line, {i, shift});
        }
    }
    picture = std::move(sheared);
    return true;
}

bool Deskew(Picture& picture) {
    if (picture.IsEmpty())
        return false;
    const Samples samples{picture};
    const std::vector<int> greys = Greys(samples);
    long total = 0;
    for (const int grey : greys)
        total += grey;
    // The mean grey divides the pixels into dark and bright ones.
    const double mean = static_cast<double>(total) / static_cast<double>(greys.size());
    std::vector<Point> dark, bright;
    long darkSum = 0, brightSum = 0;
    for (int y = 0; y < samples.Height(); ++y) {
        for (int x = 0; x < samples.Width(); ++x) {
            const int grey = greys[static_cast<std::size_t>(y) * samples.Width() + x];
            if (grey < mean) {
                dark.push_back({x, y});
                darkSum += grey;
            } else {
                bright.push_back({x, y});
                brightSum += grey;
            }
        }
    }
    // The smaller group is taken for the ink, so bright text on a dark ground works as well.
    const bool darkInk = dark.size() <= bright.size();
    const std::vector<Point>& ink = darkInk ? dark : bright;
    // In a picture of one grey nothing lies below the mean, so there is nothing to straighten.
    // Past this point the other group is not empty either, being at least as large, so the
    // division for the background holds.
    if (ink.empty())
        return true;
    const long background = darkInk ? brightSum / static_cast<long>(bright.size())
                                    : darkSum / static_cast<long>(dark.size());

    // The lean at which the ink falls into the fewest, fullest rows.
    constexpr int kSteps = 60, kLargest = 1500;  // hundredths of a degree
    const double centre = (samples.Width() - 1) / 2.0;
    int best = 0;
    double bestScore = -1;
    std::vector<long> rows;
    // Goes from -15 to 15 degrees in steps of a quarter degree, 121 leans in all.
    for (int lean = -kLargest; lean <= kLargest; lean += kLargest / kSteps) {
        const double slope = std::tan(lean / 100.0 * std::numbers::pi / 180);
        // The furthest that a pixel can move up or down at this lean, and 1 for rounding. Added to
        // each row number, it keeps the index from going below 0.
        const double reach = centre * std::abs(slope) + 1;
        rows.assign(static_cast<std::size_t>(samples.Height() + 2 * reach + 1), 0);
        for (const Point p : ink)
            ++rows[static_cast<std::size_t>(std::lround(p.y - (p.x - centre) * slope + reach))];
        // The squares favour full rows: ten pixels in one row score 100, split into two rows of
        // five only 50.
        double score = 0;
        for (const long count : rows)
            score += static_cast<double>(count) * static_cast<double>(count);
        // Straight wins a tie.
        if (score > bestScore || (score == bestScore && std::abs(lean) < std::abs(best))) {
            bestScore = score;
            best = lean;
        }
    }
    // Already straight, so the pixels are spared a rotation.
    if (best == 0)
        return true;
    // The fill is given as a byte, so a 16-bit background keeps only its high byte.
    const int level =
        samples.Max() == 255 ? static_cast<int>(background) : static_cast<int>(background >> 8);
    // A line that falls to the right leans clockwise; turning it back is counter-clockwise.
    Picture straight =
        Rotated(picture, -best, picture.GetSize(), Color::Grey(static_cast<std::uint8_t>(level)));
    if (straight.IsEmpty())
        return false;
    picture = std::move(straight);
    return true;
}

bool AddNoise(Picture& picture, int percent, int channel) {
    if (picture.IsEmpty() || !InRange(percent, 0, 100) || !InRange(channel, 0, 3))
        return false;
    // Channel 0 means all, and 1 to 3 mean red, green and blue, the reverse of the stored order. A
    // grey picture takes noise in its one channel whatever is asked for.
    const int only = channel == 0 || picture.Bits() != 24 ? -1
                     : channel == 1                       ? kRedByte
                     : channel == 2                       ? kGreenByte
                                                          : kBlueByte;
    return Change(picture, true, [&](Samples& samples) {
        const int reach = static_cast<int>(std::lround(samples.Max() * percent / 100.0));
        // Seeded from the size alone, so the same call on the same picture gives the same noise
        // again.
        std::mt19937 random{static_cast<std::uint32_t>(samples.Width() * 7919 + samples.Height())};
        std::uniform_int_distribution<int> amount{-reach, reach};
        for (int y = 0; y < samples.Height(); ++y)
            for (int x = 0; x < samples.Width(); ++x)
                for (int c = 0; c < samples.Channels(); ++c)
                    if (only < 0 || c == only)
                        samples.At(x, y, c) =
                            samples.Clamp(static_cast<long>(samples.At(x, y, c) + amount(random)));
    });
}

bool Emboss(Picture& picture, int direction, int depth) {
    // Direction 0 looks at the neighbour above, and each further number turns clockwise by an
    // eighth.
    constexpr std::array<Point, 8> kSteps{
        {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
    // Must come before the direction is used as an index; the depth is left to Neighbourhood.
    if (!InRange(direction, 0, 7))
        return false;
    const Point step = kSteps[static_cast<std::size_t>(direction)];
    return Neighbourhood(
        picture, InRange(depth, 0, 10), [&](const Samples& samples, int x, int y, int c) {
            const int difference = samples.At(x, y, c) - samples.Near(x + step.x, y + step.y, c);
            // An even area turns to the middle grey. At 8 bits and depth 2, a difference of 20
            // gives 128 + 60 = 188.
            return (samples.Max() + 1) / 2 + difference * (depth + 1);
        });
}

bool DoSpatialFilter(Picture& picture, int kernel) {
    if (!InRange(kernel, 0, kSpatialKernels - 1))
        return false;
    const Kernel weights = KernelOf(static_cast<SpatialKernel>(kernel));
    return Neighbourhood(picture, true, [&](const Samples& samples, int x, int y, int c) {
        // Negative sums become 0, so a gradient kernel shows an edge only where the picture
        // brightens in its direction.
        return static_cast<int>(
            std::clamp<long>(Convolve(samples, weights, x, y, c), 0, samples.Max()));
    });
}

bool Combine(Picture& picture, const Picture& source, int mode) {
    if (picture.IsEmpty() || mode != kCombineAdd || source.GetSize() != picture.GetSize() ||
        source.Bits() != picture.Bits())
        return false;
    // Unpacked before anything is stored, so `source` may be the picture itself. Equal size and
    // depth, checked above, make one index fit both.
    const Samples added{source};
    return Change(picture, true, [&](Samples& samples) {
        for (std::size_t i = 0; i < samples.Values().size(); ++i)
            samples.Values()[i] =
                samples.Clamp(static_cast<long>(samples.Values()[i]) + added.Values()[i]);
    });
}

bool HistoEqualize(Picture& picture) {
    return Change(picture, true, [](Samples& samples) {
        const std::vector<long> counts = Histogram(samples);
        const long all = static_cast<long>(samples.Values().size());
        // The count of the lowest level in use. It is subtracted below so that this level becomes
        // 0.
        long first = 0;
        for (const long count : counts) {
            if (count > 0) {
                first = count;
                break;
            }
        }
        // With a single level, all - first would be a division by zero, so the picture stays as it
        // is.
        if (first == all)
            return;
        std::vector<int> map(counts.size());
        long below = 0;
        // Each level goes to its share of the values up to and including it. Counts of 2, 1 and 1
        // give 0, then 1 * 255 / 2 = 127.5, stored as 128, then 255.
        for (std::size_t v = 0; v < counts.size(); ++v) {
            below += counts[v];
            map[v] = samples.Clamp(static_cast<double>(below - first) * samples.Max() /
                                   static_cast<double>(all - first));
        }
        MapLevels(samples, map);
    });
}

bool IntensityDetect(Picture& picture, int low, int high) {
    // The second test has `low` as its lower bound, so a `high` below `low` is refused.
    return Change(picture, InRange(low, 0, 255) && InRange(high, low, 255), [&](Samples& samples) {
        const std::vector<int> greys = Greys(samples);
        for (int y = 0; y < samples.Height(); ++y) {
            for (int x = 0; x < samples.Width(); ++x) {
                const int grey = greys[static_cast<std::size_t>(y) * samples.Width() + x];
                // Both ends belong to the range and are scaled to the depth: 100 stands for 25700
                // at 16 bits. All channels get the same value, so the result is pure black and
                // white.
                const bool inside = InRange(grey, samples.Level(low), samples.Level(high));
                for (int c = 0; c < samples.Channels(); ++c)
                    samples.At(x, y, c) = inside ? samples.Max() : 0;
            }
        }
    });
}

}  // namespace kep

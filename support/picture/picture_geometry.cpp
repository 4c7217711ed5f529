/*
 * Builds new pictures by asking, for every target pixel, which source pixels it comes from, so no
 * target pixel is left unset and the source is not changed. Flips and plain resizing copy one
 * whole pixel each through a shared loop, which keeps its value exact. Turning and resampling
 * instead sum weighted colours and divide by the total weight. A turn does not choose its own
 * target size; a separate calculation gives the size that holds the whole turned picture.
 */
#include "support/picture/picture_geometry.h"

#include "devbase/util/constants.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kep {
namespace {

constexpr int kQuarterTurn = 9000;

/// A picture whose pixel (x, y) is the source's pixel `from(x, y)`.
template <class From>
Picture Rearranged(const Picture& source, Size size, From from) {
    // The result takes the source's depth, so pixels can be copied as raw bytes without converting
    // colours. `from` must return a point inside the source, as it is not checked here.
    Picture result{size, source.Bits()};
    const PictureView view = source.View();
    for (int y = 0; y < result.Height(); ++y) {
        std::uint8_t* out = result.Row(y).data();
        for (int x = 0; x < result.Width(); ++x) {
            const Point pixel = from(x, y);
            out = std::copy_n(view.Address(pixel.x, pixel.y), view.bits / 8, out);
        }
    }
    return result;
}

struct Blend {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double weight = 0.0;

    void Add(Color color, double share) {
        red += share * color.red;
        green += share * color.green;
        blue += share * color.blue;
        weight += share;
    }

    // Dividing by the summed weight means shares need not add up to 1, but at least one must be
    // above zero.
    Color Result() const {
        const auto level = [this](double sum) {
            return static_cast<std::uint8_t>(std::lround(sum / weight));
        };
        return {level(red), level(green), level(blue)};
    }
};

struct Turn {
    double cos;
    double sin;

    explicit Turn(int hundredthsOfDegree)
        : cos(std::cos(hundredthsOfDegree * kRadiansPerDegree / 100)),
          sin(std::sin(hundredthsOfDegree * kRadiansPerDegree / 100)) {
        // At quarter turns the computed cosine or sine misses 0 by a tiny amount. Rounding makes
        // them exactly 0, 1 or -1, so `RotatedSize` does not round up to an extra pixel and
        // `Rotated` hits source pixels squarely instead of blending in neighbours.
        if (hundredthsOfDegree % kQuarterTurn == 0) {
            cos = std::round(cos);
            sin = std::round(sin);
        }
    }
};

struct Tap {
    int index;
    double weight;
};

/// For each pixel of a scaled line, the source pixels under a window centred on it. The window is
/// a pixel of the coarser line wide, which makes it an average one way and linear the other.
std::vector<std::vector<Tap>> TapsFor(int sourceLength, int length) {
    const double step = 1.0 * sourceLength / length;
    const double halfWindow = std::max(step, 1.0) / 2;
    std::vector<std::vector<Tap>> taps(length);
    for (int i = 0; i < length; ++i) {
        // Shrinking 5 pixels to 2, step is 2.5 and pixel 0 covers 0 to 2.5, giving weights 1, 1
        // and 0.5. Enlarging 2 to 4, pixel 1 covers 0.25 to 1.25, giving 0.75 and 0.25. Windows
        // are cut off at the ends of the line, so there the weights add up to less.
        const double from = std::max((i + 0.5) * step - halfWindow, 0.0);
        const double to = std::min((i + 0.5) * step + halfWindow, 1.0 * sourceLength);
        for (int index = static_cast<int>(from); index < to; ++index)
            taps[i].push_back({index, std::min(to, index + 1.0) - std::max(from, 1.0 * index)});
    }
    return taps;
}

}  // namespace

Picture UpsideDown(const Picture& source) {
    return Rearranged(source, source.GetSize(), [&](int x, int y) {
        return Point{x, source.Height() - 1 - y};
    });
}

Picture Mirrored(const Picture& source) {
    return Rearranged(source, source.GetSize(), [&](int x, int y) {
        return Point{source.Width() - 1 - x, y};
    });
}

Picture Rotated(const Picture& source, int hundredthsOfDegree, Size size, Color fill) {
    const Turn turn{hundredthsOfDegree};
    const PictureView view = source.View();
    const auto colorAt = [&](int x, int y) {
        return view.Contains(x, y) ? view.ColorAt(x, y) : fill;
    };

    Picture result{size, source.Bits()};
    for (int y = 0; y < result.Height(); ++y) {
        for (int x = 0; x < result.Width(); ++x) {
            const double right = x - (size.width - 1) / 2.0;
            const double down = y - (size.height - 1) / 2.0;
            // Turns the offset from the target's centre back into the source. At 9000 the target's
            // right side reads from the source's top, so positive angles turn clockwise.
            const double fromX = (source.Width() - 1) / 2.0 + right * turn.cos + down * turn.sin;
            const double fromY = (source.Height() - 1) / 2.0 - right * turn.sin + down * turn.cos;
            // `floor` rather than a cast, because positions left of or above the source are
            // negative: -0.5 must give -1, not 0.
            const Point first{static_cast<int>(std::floor(fromX)),
                              static_cast<int>(std::floor(fromY))};
            Blend blend;
            for (const int row : {first.y, first.y + 1}) {
                for (const int column : {first.x, first.x + 1})
                    blend.Add(colorAt(column, row),
                              (1 - std::abs(fromX - column)) * (1 - std::abs(fromY - row)));
            }
            result.SetColor(x, y, blend.Result());
        }
    }
    return result;
}

Size RotatedSize(Size size, int hundredthsOfDegree) {
    const Turn turn{hundredthsOfDegree};
    const auto extent = [&](int along, int across) {
        return static_cast<int>(
            std::ceil(along * std::abs(turn.cos) + across * std::abs(turn.sin)));
    };
    return {extent(size.width, size.height), extent(size.height, size.width)};
}

Picture Resized(const Picture& source, Size size) {
    return Rearranged(source, size, [&](int x, int y) {
        // The half samples at pixel centres: from 4 pixels to 2, targets 0 and 1 take sources 1
        // and 3.
        return Point{static_cast<int>((x + 0.5) * source.Width() / size.width),
                     static_cast<int>((y + 0.5) * source.Height() / size.height)};
    });
}

Picture Resampled(const Picture& source, Size size) {
    Picture result{size, source.Bits()};
    // Must come before `TapsFor`, which divides by the target length.
    if (result.IsEmpty())
        return result;
    const PictureView view = source.View();
    const auto columns = TapsFor(source.Width(), size.width);
    const auto rows = TapsFor(source.Height(), size.height);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            Blend blend;
            for (const Tap row : rows[y]) {
                for (const Tap column : columns[x])
                    blend.Add(view.ColorAt(column.index, row.index), column.weight * row.weight);
            }
            result.SetColor(x, y, blend.Result());
        }
    }
    return result;
}

}  // namespace kep

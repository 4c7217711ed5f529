#include "sim/renderer.h"

#include "sim/grey_plane.h"
#include "sim/silhouette.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <span>
#include <utility>

namespace kep {
namespace {

/// Further from focus than this, no edge can be told anyway.
constexpr double kMostBlur = 30.0;

/// Where two outlines share a pixel it is quartered up to this often. What is left to guess is then
/// a strip 1/64 of a pixel wide, and that only where the outlines run together.
constexpr int kMostQuarterings = 6;

/// Takes image coordinates to the part's own.
struct Projection {
    PartPoint origin;
    PartPoint right;
    PartPoint down;

    template <class ToMachine>
    Projection(const Part& part, Size size, ToMachine toMachine) {
        const auto toPart = [&](double x, double y) { return part.FromMachine(toMachine(x, y)); };
        origin = toPart(0, 0);
        right = (toPart(size.width, 0) - origin) * (1.0 / size.width);
        down = (toPart(0, size.height) - origin) * (1.0 / size.height);
    }
};

/// A rectangle of the image, as it lies on the part.
struct Cell {
    PartPoint center;
    PartPoint halfRight;
    PartPoint halfDown;

    Cell Quarter(double sideX, double sideY) const {
        return {center + halfRight * (sideX / 2) + halfDown * (sideY / 2), halfRight * 0.5,
                halfDown * 0.5};
    }
    double Radius() const { return (halfRight + halfDown).Length(); }
    Corners Outline() const {
        return {center - halfRight - halfDown, center + halfRight - halfDown,
                center + halfRight + halfDown, center - halfRight + halfDown};
    }
};

/// What can be seen in a cell: a ground of one grey, and the shapes whose outlines may cross it.
struct Scene {
    struct Patch {
        const Silhouette* silhouette;
        double grey;
    };

    double ground = 0.0;
    std::vector<Patch> patches;

    Scene Within(const Cell& cell) const {
        const double radius = cell.Radius();
        Scene seen{ground};
        for (const Patch& patch : patches) {
            const double clearance = patch.silhouette->Clearance(cell.center);
            if (clearance <= -radius)
                seen = {patch.grey};
            else if (clearance < radius && (!seen.patches.empty() || patch.grey != seen.ground))
                seen.patches.push_back(patch);
        }
        return seen;
    }

    double Average(const Cell& cell, int quarterings = kMostQuarterings) const {
        if (patches.size() > 1 && quarterings > 0) {
            double sum = 0.0;
            for (const double sideY : {-1.0, 1.0}) {
                for (const double sideX : {-1.0, 1.0}) {
                    const Cell quarter = cell.Quarter(sideX, sideY);
                    sum += Within(quarter).Average(quarter, quarterings - 1);
                }
            }
            return sum / 4;
        }
        double grey = ground;
        for (const Patch& patch : patches) {
            const Corners outline = cell.Outline();
            grey += (patch.grey - grey) * patch.silhouette->AreaWithin(outline) / AreaOf(outline);
        }
        return grey;
    }
};

Cell CellOf(const Rect& block, const Projection& projection) {
    return {projection.origin + projection.right * ((block.left + block.right - 1) / 2.0) +
                projection.down * ((block.top + block.bottom - 1) / 2.0),
            projection.right * (block.Width() / 2.0), projection.down * (block.Height() / 2.0)};
}

/// Halves the block until it is plain or a single pixel, so the work follows the outlines.
void PaintBlock(GreyPlane& plane, const Rect& block, const Scene& scene,
                const Projection& projection) {
    const Cell cell = CellOf(block, projection);
    const Scene seen = scene.Within(cell);
    if (seen.patches.empty() || block.GetSize() == Size{1, 1}) {
        plane.Fill(block, seen.Average(cell));
        return;
    }
    Rect first = block;
    Rect second = block;
    if (block.Width() > block.Height())
        first.right = second.left = block.left + block.Width() / 2;
    else
        first.bottom = second.top = block.top + block.Height() / 2;
    PaintBlock(plane, first, seen, projection);
    PaintBlock(plane, second, seen, projection);
}

GreyPlane PaintSharp(const Rect& area, const Scene& scene, const Projection& projection) {
    GreyPlane plane{area};
    PaintBlock(plane, area, scene, projection);
    return plane;
}

/// Each run of shapes at one height adds what it changes in the sharp picture, under its own blur.
template <class BlurAt>
GreyPlane Paint(const Part& part, const Rect& seen, const Projection& projection, BlurAt blurAt) {
    GreyPlane picture{seen, part.BackgroundGrey()};
    Scene scene{part.BackgroundGrey()};
    const auto& shapes = part.Shapes();
    for (auto shape = shapes.begin(); shape != shapes.end();) {
        const double blur = std::min(blurAt(part.HeightOf(*shape)), kMostBlur);
        const int reach = GreyPlane::BlurReach(blur);
        const Rect area = seen.Inflated(reach, reach);

        const GreyPlane before = PaintSharp(area, scene, projection);
        for (const double height = shape->height; shape != shapes.end() && shape->height == height;
             ++shape)
            scene.patches.push_back({shape->silhouette.get(), part.GreyOf(*shape)});
        GreyPlane change = PaintSharp(area, scene, projection);
        change.Add(before, -1.0);
        change.Blur(blur);
        picture.Add(change);
    }
    return picture;
}

/// Where a lens that bends and darkens towards the corners takes each pixel of the image from, and
/// how much of its light it keeps.
class Lens {
public:
    Lens(Size size, const Optics& optics)
        : m_centreX{size.width / 2.0},
          m_centreY{size.height / 2.0},
          m_corner2{m_centreX * m_centreX + m_centreY * m_centreY},
          m_optics{optics} {}

    /// The point of the sharp picture that pixel (x, y) shows.
    std::pair<double, double> Source(int x, int y) const {
        const double spread = 1 + m_optics.radialDistortion * Reach2(x, y);
        return {m_centreX + (x - m_centreX) * spread, m_centreY + (y - m_centreY) * spread};
    }
    double Light(int x, int y) const { return 1 - m_optics.lightFalloff * Reach2(x, y); }

    /// The pixels of the sharp picture that pixels `area` are made from.
    Rect SourceOf(const Rect& area) const {
        double left = area.left, top = area.top, right = left, bottom = top;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const auto [sourceX, sourceY] = Source(x, y);
                left = std::min(left, sourceX);
                right = std::max(right, sourceX);
                top = std::min(top, sourceY);
                bottom = std::max(bottom, sourceY);
            }
        }
        // Each sample reads the pixel it falls in and the next one on.
        return {static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
                static_cast<int>(std::floor(right)) + 3, static_cast<int>(std::floor(bottom)) + 3};
    }

private:
    double Reach2(int x, int y) const {
        const double dx = x - m_centreX;
        const double dy = y - m_centreY;
        return (dx * dx + dy * dy) / m_corner2;
    }

    double m_centreX;
    double m_centreY;
    double m_corner2;
    const Optics& m_optics;
};

/// What the lens makes of the sharp picture `ideal` in `area`; `ideal` must cover the lens's source
/// of it.
GreyPlane Bend(const GreyPlane& ideal, const Rect& area, const Lens& lens) {
    GreyPlane bent{area};
    const Rect& source = ideal.Area();
    const auto sample = [&](double x, double y) {
        const int left = std::clamp(static_cast<int>(std::floor(x)), source.left, source.right - 2);
        const int top = std::clamp(static_cast<int>(std::floor(y)), source.top, source.bottom - 2);
        const double u = std::clamp(x - left, 0.0, 1.0);
        const double v = std::clamp(y - top, 0.0, 1.0);
        return (ideal.At(left, top) * (1 - u) + ideal.At(left + 1, top) * u) * (1 - v) +
               (ideal.At(left, top + 1) * (1 - u) + ideal.At(left + 1, top + 1) * u) * v;
    };
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const auto [sourceX, sourceY] = lens.Source(x, y);
            bent.At(x, y) = lens.Light(x, y) * sample(sourceX, sourceY);
        }
    }
    return bent;
}

/// Rounds each level, with the sensor's noise added, to a byte of every channel of `bits`.
template <class Respond>
Picture Digitize(const GreyPlane& plane, double noise, std::uint32_t seed, int bits,
                 Respond respond) {
    std::mt19937 random{seed};
    std::normal_distribution<double> bell;
    const Rect& area = plane.Area();
    const std::size_t channels = static_cast<std::size_t>(bits / 8);
    Picture picture{area.GetSize(), bits};
    for (int y = 0; y < picture.Height(); ++y) {
        int x = area.left;
        const std::span<std::uint8_t> row = picture.Row(y);
        for (std::size_t pixel = 0; pixel < row.size(); pixel += channels) {
            const double level =
                plane.At(x++, area.top + y) + (noise > 0 ? noise * bell(random) : 0.0);
            for (std::size_t channel = 0; channel < channels; ++channel)
                row[pixel + channel] = static_cast<std::uint8_t>(
                    std::lround(std::clamp(respond(level, channel), 0.0, 255.0)));
        }
    }
    return picture;
}

Picture Digitize(const GreyPlane& plane, double noise, std::uint32_t seed) {
    return Digitize(plane, noise, seed, 8, [](double level, std::size_t) { return level; });
}

/// 8 bits take the green channel.
Picture Digitize(const GreyPlane& plane, double noise, std::uint32_t seed, int bits,
                 const SensorResponse& sensor) {
    constexpr std::size_t kGreen = 1;
    constexpr double kWhite = 255.0;
    const bool grey = bits == 8;
    return Digitize(plane, noise, seed, bits, [&](double level, std::size_t channel) {
        const double amplified = level * sensor.gain.at(grey ? kGreen : channel);
        if (sensor.gamma == 1.0 || amplified <= 0.0 || amplified >= kWhite)
            return amplified;
        return kWhite * std::pow(amplified / kWhite, 1.0 / sensor.gamma);
    });
}

/// The even light's picture of `area` before it is digitised.
GreyPlane Expose(const Part& part, const Optics& optics, const Viewpoint& at, const Rect& area) {
    const Size size = optics.imageSize;
    const auto toMachine = [&](double x, double y) {
        const PartPoint offset{(x - size.width / 2) * optics.pixelWidth,
                               (size.height / 2 - y) * optics.pixelHeight};
        return PartPoint{at.x, at.y} + offset.Turned(-optics.cameraAngle);
    };
    const auto blurAt = [&](double height) {
        return std::hypot(optics.blurInFocus, (at.z - height) / optics.defocusPerBlur);
    };
    const Projection projection{part, size, toMachine};
    if (optics.radialDistortion == 0.0 && optics.lightFalloff == 0.0)
        return Paint(part, area, projection, blurAt);
    const Lens lens{size, optics};
    const GreyPlane ideal = Paint(part, lens.SourceOf(area), projection, blurAt);
    return Bend(ideal, area, lens);
}

/// Adds the spot's light, weighted by how far each pixel lies from the optical axis on the part.
void AddSpot(GreyPlane& plane, const SpotLight& spot, const Optics& optics, const Viewpoint& at) {
    const GreyPlane lit = Expose(*spot.part, optics, at, plane.Area());
    const Rect& area = plane.Area();
    const auto centreX = static_cast<double>(optics.imageSize.width / 2);
    const auto centreY = static_cast<double>(optics.imageSize.height / 2);
    const double spread = 2 * spot.reach * spot.reach;
    for (int y = area.top; y < area.bottom; ++y) {
        const double dy = (y - centreY) * optics.pixelHeight;
        for (int x = area.left; x < area.right; ++x) {
            const double dx = (x - centreX) * optics.pixelWidth;
            plane.At(x, y) += lit.At(x, y) * std::exp(-(dx * dx + dy * dy) / spread);
        }
    }
}

}  // namespace

Picture Render(const Part& part, const Optics& optics, const Viewpoint& at, std::uint32_t seed) {
    return Render(part, optics, at, Rect::Of(optics.imageSize), seed);
}

Picture Render(const Part& part, const Optics& optics, const Viewpoint& at, const Rect& area,
               std::uint32_t seed) {
    const Size size = optics.imageSize;
    if (!Picture::IsValidSize(size) || area.IsEmpty() || area.Intersected(Rect::Of(size)) != area)
        return {};
    return Digitize(Expose(part, optics, at, area), optics.noise, seed);
}

Picture Render(const Part& part, const SpotLight& spot, const SensorResponse& sensor,
               const Optics& optics, const Viewpoint& at, const Rect& area, int bits,
               std::uint32_t seed) {
    const Size size = optics.imageSize;
    if (!Picture::IsValidSize(size) || area.IsEmpty() || area.Intersected(Rect::Of(size)) != area ||
        (bits != 8 && bits != 24))
        return {};
    GreyPlane plane = Expose(part, optics, at, area);
    if (spot.part != nullptr)
        AddSpot(plane, spot, optics, at);
    return Digitize(plane, optics.noise, seed, bits, sensor);
}

Picture RenderInPixels(const Part& part, Size size, double blur, double noise, std::uint32_t seed) {
    if (!Picture::IsValidSize(size))
        return {};
    const Projection projection{part, size, [](double x, double y) { return PartPoint{x, y}; }};
    return Digitize(Paint(part, Rect::Of(size), projection, [blur](double) { return blur; }), noise,
                    seed);
}

}  // namespace kep

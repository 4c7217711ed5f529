// A workpiece described by its outlines, as seen against a back light: material is dark and
// openings are bright.
//
//     Part{}.Plate({0, 0}, 20_mm, 10_mm).Hole({3_mm, 2_mm}, 4_mm).Turned(5_deg)
//
// Each shape covers those before it. A part that begins with an opening is an endless plate at
// that opening's height; one that begins with material lies on the empty stage. Lengths are inches
// in machine coordinates, angles radians from x towards y.
#pragma once

#include "sim/literals.h"
#include "sim/part_point.h"

#include <memory>
#include <optional>
#include <vector>

namespace kep {

class Silhouette;

class Part {
public:
    struct Shape {
        std::shared_ptr<const Silhouette> silhouette;  ///< In the part's own coordinates.
        bool isMaterial = true;
        double height = 0.0;  ///< Of its edge, before the part is lifted.
        std::optional<double> grey;
        double domeRadius = 0.0;  ///< Above its edge the top rises as a sphere about `domeCentre`.
        PartPoint domeCentre;
    };

    // Material
    [[nodiscard]] Part Disc(PartPoint center, double diameter) const;
    [[nodiscard]] Part Plate(PartPoint center, double length, double width, double angle = 0) const;
    [[nodiscard]] Part Polygon(std::vector<PartPoint> corners) const;
    /// A disc whose top is a half sphere: the sphere's centre lies at the height of its edge.
    [[nodiscard]] Part Ball(PartPoint center, double diameter) const;
    /// All that lies left of the endless line through `through` that runs at `angle`.
    [[nodiscard]] Part Edge(PartPoint through, double angle) const;

    // Openings. Lengths and widths are overall sizes, and the length lies along `angle`.
    [[nodiscard]] Part Hole(PartPoint center, double diameter) const;
    [[nodiscard]] Part Slot(PartPoint center, double length, double width, double angle = 0) const;
    [[nodiscard]] Part Ellipse(PartPoint center, double length, double width,
                               double angle = 0) const;
    [[nodiscard]] Part Window(PartPoint center, double length, double width,
                              double angle = 0) const;

    // These change the shape added last.
    /// An opening becomes material, and material an opening.
    [[nodiscard]] Part Inverted() const;
    [[nodiscard]] Part AtHeight(double height) const;
    [[nodiscard]] Part Shaded(double grey) const;

    // These change the part as a whole. Shapes added later are still given in its own axes.
    [[nodiscard]] Part Moved(PartPoint by, double up = 0) const;
    [[nodiscard]] Part Turned(double angle, PartPoint about = {}) const;
    [[nodiscard]] Part Lit(double materialGrey, double openingGrey) const;
    /// Every grey times `gain`, and then `onMaterial` more on material and `onOpenings` more on
    /// openings; a gain of 1 and nothing more leaves each grey exactly as it was.
    [[nodiscard]] Part Relit(double gain, double onMaterial, double onOpenings) const;

    const std::vector<Shape>& Shapes() const { return m_shapes; }
    double GreyOf(const Shape& shape) const;
    double HeightOf(const Shape& shape) const { return m_lift + shape.height; }
    double BackgroundGrey() const;
    PartPoint FromMachine(PartPoint machine) const;
    PartPoint ToMachine(PartPoint own) const;
    /// The top of the material at a place in machine coordinates; nothing over an opening.
    std::optional<double> HeightAt(PartPoint machine) const;

private:
    Part With(std::shared_ptr<const Silhouette> silhouette, bool isMaterial) const;
    template <class Change>
    Part WithLast(Change change) const;
    bool IsEndless() const { return !m_shapes.empty() && !m_shapes.front().isMaterial; }

    std::vector<Shape> m_shapes;
    PartPoint m_origin;
    double m_angle = 0.0;
    double m_lift = 0.0;
    double m_materialGrey = 30.0;
    double m_openingGrey = 220.0;
};

}  // namespace kep

// Moving, sizing and turning the active tool, by the pointer or by numbers. A change that would
// take it out of the image is refused; any other redraws it.
//
// Hit tests and the operations named Scaled take the pixels of the scaled display, the rest image
// pixels. Directions are eighths of a turn, counter-clockwise on the screen.
#pragma once

#include <optional>

#include "engine/core/facet.h"

namespace kep {

class CTool;
struct Point;
struct ToolPlacement;
struct ToolSize;
enum class HandleType;
enum class ImageBorder;

class ToolPlacingFacet : public Facet<ToolPlacingFacet> {
public:
    Point GetToolPos() const;
    /// From the image centre, y upwards.
    Point GetToolPos0() const;
    ToolSize GetToolSize() const;
    double GetToolDirection() const;
    /// Whether the record, or without one the tool's own, fits the image as the active tool's kind.
    bool IfToolInBound(const CTool* record = nullptr) const;

    /// Neither checks nor draws. False without an active tool.
    bool PlaceTool(const ToolPlacement& place);

    void MoveTool(Point position);
    /// From the image centre, y upwards.
    void MoveTool0(Point position);
    /// These two heed the locks, and name the border at which the tool stopped.
    ImageBorder MoveToolRelative(Point by);
    ImageBorder MoveToolRelativeScaled(Point by);

    void SizeTool(ToolSize size);
    void SizeToolScaled(ToolSize size);
    /// These two take the handle that `IfToolSize` found to a point.
    void SizeTool(Point handle);
    void SizeToolScaled(Point handle);
    void SizeToolRelative(Point by);
    void SizeToolRelativeScaled(Point by);

    /// A direction, `kTurnCounterClockwise` or `kTurnClockwise`.
    void RotateTool(double direction);
    void StretchTool(double amount);
    bool IfToolRotation() const;
    bool IfToolStretch() const;

    bool IfPtInToolRotateRect(Point pointer) const;
    bool IfPtInToolStretchRect(Point pointer) const;
    bool IfToolMove(Point pointer) const;
    bool IfToolSize(Point pointer);
    /// Of the handle that was hit last.
    std::optional<HandleType> GetToolMoveType() const;

private:
    Point FromDisplay(Point value) const;
};

}  // namespace kep

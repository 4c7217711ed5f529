// From the image to the machine: edge points become machine coordinates, and a stored tool follows
// the part into the image.
#pragma once

#include <span>

#include "engine/core/facet.h"

namespace kep {

class CTool;
struct EdgeStruct;

enum class ToolTransform {
    ToImage,  ///< Before a stored tool is shown or run.
    ToPart,   ///< Before a tool is stored.
};

class ToolConversionFacet : public Facet<ToolConversionFacet> {
public:
    // The conversions go by the live stage position, or by the one captured with the image while
    // the engine is set to read that, and include the current lens's offsets.

    EdgeStruct ConvertEdgePoint(EdgeStruct pixel);
    /// The record's edge points and corners, in place. Once only.
    void ConvertEdgePoints(CTool& record);
    /// The centre that the active tool found, always from the live position.
    EdgeStruct GetToolMachinePos();
    /// The centre that the active tool found, from the position at which it was found; from the
    /// live one for a record that does not say.
    EdgeStruct GetToolFoundPos();
    /// Where the centre of the image lies on the machine, from the position that a run captured
    /// for its search, else the live one: kept with what a search finds.
    EdgeStruct GetImageCenterPos();

    /// These correct for distortion, by the camera if it can, else by the map if that is in use.
    EdgeStruct MapEdgePos(EdgeStruct pixel);
    /// The record's centre.
    void MapEdgePos(CTool& record);
    void MapEdgePoints(CTool& record);

    /// Radians, counter-clockwise, from the part as it was taught.
    void SetPartAngle(double angle);
    double GetPartAngle() const;
    /// Turns the record with the part, and on the way to the image makes up for a stage that stands
    /// off `taughtAt` (X and Y, or empty); each only when its setting is on.
    void TransformTool(std::span<const double> taughtAt, CTool& record, ToolTransform way);
};

}  // namespace kep

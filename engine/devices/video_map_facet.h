// The engine's camera distortion map and its files in the settings folder.
#pragma once

#include "engine/core/facet.h"

#include <string_view>

namespace kep {

class CVMap;
enum class MapCalibration;

class VideoMapFacet : public Facet<VideoMapFacet> {
public:
    VideoMapFacet();

    CVMap& GetVideoMapping();
    const CVMap& GetVideoMapping() const;
    bool IfVideoMapEnabled() const;

    /// The map in use, which follows the zoom index when each lens has its own.
    int GetVideoMapIndex() const;
    void SetVideoMapIndex(int index);

    /// Corrects an image point, whether the map is enabled or not.
    bool DoVideoMap(double& x, double& y) const;

    /// Calibrates with the active camera, and leaves the active tool as it was.
    bool DoVideoMapping(MapCalibration method);

    /// These two ask the operator for the file.
    bool SaveVideoMapping();
    bool OpenVideoMapping();
    /// A file of the settings folder, by name or by its place in the last listing.
    bool OpenVideoMapping(std::string_view name);
    bool OpenVideoMapping(int listed);
    int FindAllVideoMapFiles();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep

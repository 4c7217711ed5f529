// The laser's scans and height maps, and the calibration maps of the stage, the camera and the
// lights.
#include "devbase/map/stage_error_map.h"
#include "engine/devices/laser_area.h"
#include "engine/devices/light_map.h"
#include "engine/devices/video_map.h"
#include "engine/devices/video_map_facet.h"
#include "fuzz/entries/families.h"
#include "fuzz/entries/machine.h"

namespace kep::fuzz {

void ReadLaserAndMaps(Input input) {
    const auto [reader, rest] = Choose(input, 6);
    switch (reader) {
    case 0: CLaserArea{}.OpenArea(AsFile(rest, "area.lsr")); break;
    case 1: CLaserArea{}.OpenArea(AsFile(rest, "area.tai")); break;
    case 2: CLaserArea{}.OpenMap(AsFile(rest, "area.map")); break;
    case 3: {
        StageErrorMap map;
        map.CreateMap(3, 3, 0.5, 0.5);
        map.OpenMapdata(AsFile(rest, "stage.txt"), 0.0, 0.0);
        break;
    }
    case 4: CLightMap{}.Open(AsFile(rest, "light.map")); break;
    default: Machine().engine.GetVideoMapping().Open(AsFile(rest, "video.map")); break;
    }
}

}  // namespace kep::fuzz

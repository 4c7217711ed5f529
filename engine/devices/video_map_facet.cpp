/*
 * Gives the engine one distortion map, held in a hidden state, and passes most calls straight on
 * to it. A calibration first lends the map the engine and its active camera, and the operator's
 * tool comes back when it ends. Files are looked for in the engine's settings folder, whether the
 * operator chooses one, a name is given or a place in the last listing is used.
 */
#include "engine/devices/video_map_facet.h"

#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/devices/video_map.h"
#include "engine/engine.h"
#include "platform/files/paths.h"
#include "platform/scope_exit.h"
#include "platform/ui/desktop.h"

#include <filesystem>
#include <optional>

namespace kep {
namespace {

std::optional<std::filesystem::path> ChooseMapFile(FileRequest::Purpose purpose,
                                                   const std::filesystem::path& folder) {
    return Desktop::Current().ChooseFile({.purpose = purpose,
                                          .filter = "*.vmp|*.vmp||",
                                          .defaultExtension = "vmp",
                                          .folder = folder});
}

}  // namespace

struct VideoMapFacet::State {
    CVMap map;
};

VideoMapFacet::VideoMapFacet() = default;

CVMap& VideoMapFacet::GetVideoMapping() {
    return m_state->map;
}

const CVMap& VideoMapFacet::GetVideoMapping() const {
    return m_state->map;
}

bool VideoMapFacet::IfVideoMapEnabled() const {
    return m_state->map.IfEnabled();
}

int VideoMapFacet::GetVideoMapIndex() const {
    return m_state->map.GetActive();
}

void VideoMapFacet::SetVideoMapIndex(int index) {
    m_state->map.SetActive(index);
}

bool VideoMapFacet::DoVideoMap(double& x, double& y) const {
    return m_state->map.Map(x, y);
}

// The guard is set up before anything else and captures the tool type at that moment, so the tool
// and the motion's stick are restored after success and failure alike.
bool VideoMapFacet::DoVideoMapping(MapCalibration method) {
    CEngine& engine = Engine();
    const ScopeExit backToOperator{[&engine, tool = engine.GetToolID()] {
        engine.EditTool(tool);
        engine.ShowTool();
        if (CMotion* motion = engine.Motion())
            motion->StickOn();
    }};
    // Every measurement of the calibration needs a fresh picture.
    const ScopedValue live{engine.GetControl().singleSnap, false};

    // Handed over at every calibration, because the active camera may have changed since the last
    // one; FindMap refuses to start without either.
    m_state->map.SetEngine(&engine);
    m_state->map.SetVision(engine.Vision());
    return m_state->map.FindMap(method);
}

bool VideoMapFacet::SaveVideoMapping() {
    const auto file = ChooseMapFile(FileRequest::Purpose::Save, Engine().GetPath());
    // A cancelled dialog gives no path, which ends in false with nothing written.
    return file && m_state->map.Save(*file);
}

bool VideoMapFacet::OpenVideoMapping() {
    const auto file = ChooseMapFile(FileRequest::Purpose::Open, Engine().GetPath());
    return file && m_state->map.Open(*file);
}

bool VideoMapFacet::OpenVideoMapping(std::string_view name) {
    // An empty name is refused before it is joined to the folder, which also covers a listed index
    // outside the list, since GetMapFile returns an empty name for it.
    return !name.empty() && m_state->map.Open(RealPath(name, Engine().GetPath()));
}

bool VideoMapFacet::OpenVideoMapping(int listed) {
    return OpenVideoMapping(m_state->map.GetMapFile(listed));
}

int VideoMapFacet::FindAllVideoMapFiles() {
    return m_state->map.FindAllMapFiles(Engine().GetPath());
}

}  // namespace kep

// The stage, the zoom and the cameras: making those that the installation names, and starting them.
#pragma once

#include <filesystem>
#include <memory>

#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"

namespace kep {

class CDibImage;
class CEngine;
class CSystemSettings;
struct MachineDescription;
struct SimLaserSpec;

/// The engine takes the first two over.
struct Devices {
    std::unique_ptr<CMotion> motion;
    std::unique_ptr<CVision> camera;      ///< Null when the one that is named cannot be had.
    std::unique_ptr<CVision> lineCamera;  ///< Null when there is none.
    /// What a simulated camera stands on when the machine has no stage.
    std::unique_ptr<CMotion> tripod;
};

Devices MakeDevices(const MachineDescription& machine);

void StartMotion(CEngine& engine, std::unique_ptr<CMotion> motion);
void StartZoom(CEngine& engine, const CSystemSettings& settings);
/// False, with a message, when the live camera does not start.
bool StartCameras(CEngine& engine, CSystemSettings& settings, CDibImage& still,
                  std::unique_ptr<CVision> camera, std::unique_ptr<CVision> lineCamera = {});
/// Shows the stored picture if that is the image source. One that was `asked` for always is.
void OpenStartImage(CEngine& engine, CSystemSettings& settings, CDibImage& still,
                    const std::filesystem::path& asked);

// Once the engine has read the controller's configuration
/// Switches on what a simulated machine brings.
void SwitchOnSimulation(CEngine& engine, const MachineDescription& machine);
void FitSimulatedLaser(CEngine& engine);
void FitSimulatedLaser(CEngine& engine, const SimLaserSpec& spec);
void FitSimulatedProbe(CEngine& engine);
/// Whether the watch thread has to fetch this camera's live frames.
bool NeedsFramesCopied(const CVision& camera);
void ChooseThreads(const CEngine& engine, CSystemSettings& settings);

}  // namespace kep

// Which pages the system set-up sheet shows, and in which order, for the machine at hand. The one
// place that knows the pages: a new page is a kind here, a rule in `SystemSheetPages` and a line
// where the sheet builds it.
#pragma once

#include <vector>
#include "engine/core/machine/machine_model.h"

namespace kep {

enum class SystemPage {
    System,   ///< The full system page.
    System1,  ///< The short system page of the small and series-1 models.
    Optics,   ///< Fixed lenses and their calibration table.
    Zoom,
    Program,   ///< How part programs run and report.
    Feature,   ///< How new steps are named.
    Measure1,  ///< The small models' measure page, in place of the view pages.
    View1,     ///< The series-1 view page.
    View,
    Tool,
    CaptureSetup,  ///< A capture device that is set up through its own lists and dialogs.
    Camera,        ///< A digital camera's picture settings.
    Video,         ///< An analogue video source.
    Program1000,   ///< The program page of type code 1.
    Stage1000,     ///< Stage options of the large models and of read-out stages.
    Stage,
    Lighting,
    Probe,
    IoControl,
    VideoMap,
    Laser,
};

/// What decides the pages; filled from the settings, the engine and the devices.
struct SheetMachine {
    int model = 30;
    int typeCode = 7;
    bool smallModel = false;
    bool series1 = false;
    bool liveSource = true;  ///< The image source is the camera.
    int zoomType = 0;        ///< 0: no zoom lens of its own.
    bool stageZoom = false;  ///< The stage drives a motorised zoom.
    int cameraFormat = 0;    ///< Of camera 1.
    int cameraType = 0;
    int cameraKind = 1;        ///< The camera's clear type.
    int cameraSetupKind = 0;   ///< Above 0: the camera is set up through capture lists.
    int cameraMapsPoints = 0;  ///< 1: the camera maps its points itself.
    int stageType = 0;
    int stageSerialInterface = 0;  ///< 1 or more: a read-out on the interface port.
    int manualStage = 0;           ///< The stage's manual kind; 1 has push buttons wired to it.
    bool cameraSystem = true;
    bool touchProbe = false;
    bool laser = false;

    MachineModel Machine() const { return MachineModel{model, typeCode}; }
};

std::vector<SystemPage> SystemSheetPages(const SheetMachine& machine);

}  // namespace kep

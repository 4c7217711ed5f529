/*
 * Makes the stage, cameras and zoom that a machine description asks for, hands them to the engine
 * and adjusts the settings to what was found. MakeDevices only builds. StartMotion has to come
 * before StartZoom, which asks the motion for its zoom type, and StartCameras before the simulated
 * laser and probe, which take their part from the live camera. ChooseThreads reads both the motion
 * and the live camera, so both must be in the engine by then.
 */
#include "app/shell/devices.h"

#include <fmt/format.h>

#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "capture/camera/ext_vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"
#include "platform/files/paths.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"
#include "sim/sample_part.h"
#include "sim/sim_camera.h"
#include "sim/sim_laser.h"
#include "sim/sim_line_camera.h"
#include "sim/sim_stage.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_vision.h"

namespace kep {
namespace {
/// Of the simulated probe's ball, in inches: a 1 mm ball.
constexpr double kSimulatedTipRadius = 0.5 / 25.4;
constexpr int kZoomFocusAxis = 1;

// Camera types
constexpr int kOverlayGrabber = 2;
constexpr int kFirstDigitalCamera = 20;
// Camera kinds from here on keep a picture of their own on the screen.
constexpr int kFirstSelfShowingKind = 10;
// Answers of CVision::Initialization
constexpr int kCameraStarted = 1;
constexpr int kCameraIsLive = 3;
// Video formats of a frame grabber
constexpr int kRgbFormat = 3;
constexpr int kRgbSyncOnGreenFormat = 4;

constexpr CameraAdjustment kPreviewMode{98};
constexpr CameraAdjustment kHasVideoStandards{101};

// Homing has to finish before the lens is approached. A zoom with focus bits set then sends its
// focus axis to mid-travel, for example to count 4000 of 8000.
void HomeZoom(CZoom& zoom, int lens) {
    zoom.MoveToHome(kAllAxes);
    zoom.WaitMoveDone(kAllAxes);
    zoom.MoveToLens(lens);
    if (zoom.GetFocus() > 0)
        zoom.MoveToCount(kZoomFocusAxis, zoom.GetTotalCounts(kZoomFocusAxis) / 2);
}

void SelectVideoSignal(CVision& camera, const VIDEO_STRUCT& video, bool greenSync) {
    camera.ChangeInput(video.input);
    // A frame grabber takes sync on green as a format of its own, so format 3 becomes 4 when
    // greenSync is set; other formats pass unchanged.
    if (camera.GetType() < kFirstDigitalCamera) {
        camera.SetFormat(greenSync && video.camera == kRgbFormat ? kRgbSyncOnGreenFormat
                                                                 : video.camera);
        camera.SetStandard(video.standard);
    } else if (camera.GetAdjustment(kHasVideoStandards) > 0) {
        // A change of standard can reset the format.
        camera.SetFormat(video.camera);
        camera.SetStandard(video.standard);
        camera.SetFormat(video.camera);
    }
}

// The result is false in every case, so that StartCameras can return the report as its own answer.
bool ReportCameraFailure(int type) {
    const TextId text =
        type < kFirstDigitalCamera ? TextId::FailToInitFrameGrabber : TextId::FailToInitCamera;
    ShowMessage(fmt::format("{}: {}", Tr(text), type));
    return false;
}

std::string SimulatedPartName() {
    return Installation::Current().Description().GetString("Machine", "SimulatedPart");
}

/// An empty stage, or the part that installation.ini names: the demo's sample, or the bench.
std::unique_ptr<CSimCamera> MakeSimulatedCamera(const SimStage& stage) {
    const std::optional<Part> part = SimulatedPartNamed(SimulatedPartName());
    if (!part)
        return std::make_unique<CSimCamera>(stage);
    return std::make_unique<CSimCamera>(stage, *part, SampleOptics());
}

}  // namespace

Devices MakeDevices(const MachineDescription& machine) {
    const bool simulatedStage = machine.stage == Fitted::Simulated;
    // Made even when the real stage is used, because a simulated camera needs one to stand on.
    auto stage = std::make_unique<SimStage>();

    Devices devices;
    if (machine.camera.empty())
        devices.camera = std::make_unique<CVision>();
    else if (EqualNoCase(machine.camera, "simulated")) {
        auto camera = MakeSimulatedCamera(*stage);
        // The line camera is built on the simulated one, so it comes before the move that leaves
        // camera null.
        devices.lineCamera = std::make_unique<CSimLineCamera>(*camera);
        devices.camera = std::move(camera);
    } else
        devices.camera = std::make_unique<CExtVision>(machine.camera);

    if (simulatedStage) {
        devices.motion = std::move(stage);
    } else {
        devices.motion = std::make_unique<CMotion>();
        // A simulated camera was built on this stage, so the caller keeps it for as long as the
        // camera is in use. Moving the pointer leaves the stage itself in place.
        devices.tripod = std::move(stage);
    }
    return devices;
}

void StartMotion(CEngine& engine, std::unique_ptr<CMotion> motion) {
    motion->Initialization(false);
    engine.AssignMotion(std::move(motion));
}

void StartZoom(CEngine& engine, const CSystemSettings& settings) {
    // Assigned before any return, so the engine has a zoom object even when the optics are fixed
    // or the stage drives them.
    engine.AssignZoom(std::make_unique<CZoom>());
    CZoom& zoom = *engine.Zoom();
    zoom.SetWorkingPath(engine.GetPath());
    if (engine.Motion()->GetZoomType() > 0)
        return;
    // The zoom keeps its defaults then; a calibration saved later writes them over the file.
    if (!zoom.OpenCfg() && FileExists(zoom.CfgPath({})))
        ShowMessage(
            "Fail to open the file: " + zoom.CfgPath({}).string() + ": it is not a whole zoom file",
            Buttons::Ok, Severity::Warning);
    if (zoom.GetType() <= kZoomFixed)
        return;

    if (zoom.Initialize() == ZoomStatus::Ok) {
        HomeZoom(zoom, settings.optics.curLens);
    } else {
        ShowMessage(Tr(TextId::FailToInitZoom));
        // Without a working drive there is no homing, but the stored lens is still selected, so
        // that its pixel size can be used below.
        zoom.MoveToLens(settings.optics.curLens);
    }
    // A lens that the zoom does not have has no pixel size.
    if (zoom.GetCurPixelX() > 0) {
        engine.GetControl().pixelX = zoom.GetCurPixelX();
        engine.GetControl().pixelY = zoom.GetCurPixelY();
    }
}

bool StartCameras(CEngine& engine, CSystemSettings& settings, CDibImage& still,
                  std::unique_ptr<CVision> camera, std::unique_ptr<CVision> lineCamera) {
    // These slots are filled before the live camera is tried, so they are there even when it
    // fails.
    engine.AssignVision(CameraSlot::Still, std::make_unique<CLeadVision>(still));
    if (lineCamera)
        engine.AssignVision(CameraSlot::Line, std::move(lineCamera));
    engine.AssignVision(CameraSlot::Simulation, std::make_unique<CVision>());
    engine.Vision()->Initialization(false, -1);

    if (!camera)
        return ReportCameraFailure(CameraType::Capture);
    const int outcome = camera->Initialization(true, settings.vision.imageMode);
    if (outcome < kCameraStarted) {
        camera->Close();
        return ReportCameraFailure(camera->GetType());
    }

    camera->SetDrawDelay(settings.vision.imageShift);
    camera->SetAdjustment(kPreviewMode,
                          settings.Machine().HasStage() ? 0 : settings.vision.previewMode);
    SelectVideoSignal(*camera, engine.GetVideo(), settings.vision.greenSync);
    // Only the lowest bit counts: with remember at 2 the settings are read from the camera, with 3
    // they are not.
    if (!(engine.GetVideo().remember & 1))
        ReadVideoSettings(*camera, engine.GetVideo());
    if (outcome < kCameraIsLive && camera->GetType() == kOverlayGrabber)
        ShowMessage(Tr(TextId::Require24BitDisplay));
    camera->AutoDetect();

    settings.cameraDrawsItself = camera->GetClearType() >= CameraKind::DrawsItself;
    if (camera->GetClearType() >= kFirstSelfShowingKind)
        settings.system.drawingBar = false;
    // Outcome 1 or a still-picture camera forces the file as source. Otherwise the camera becomes
    // the source only when general.init is off and the type is above 2; in the remaining cases the
    // stored source stands.
    if (outcome == kCameraStarted || camera->GetType() == CameraType::StillPicture)
        settings.system.imageSource = ImageSource::File;
    else if (!settings.general.init && camera->GetType() > kOverlayGrabber)
        settings.system.imageSource = ImageSource::Camera;

    // Comes last, because the move leaves camera null.
    engine.AssignVision(CameraSlot::Live, std::move(camera));
    return true;
}

void OpenStartImage(CEngine& engine, CSystemSettings& settings, CDibImage& still,
                    const std::filesystem::path& asked) {
    if (!asked.empty()) {
        settings.vision.imagePath = asked;
        settings.system.imageSource = ImageSource::File;
    }
    // Tested after a picture that was asked for has set the source to File, so the request wins
    // over a stored live source.
    if (settings.IsLiveSource() || settings.vision.imagePath.empty())
        return;

    // The engine's current vision has to be the still picture before OpenFile is called on it.
    engine.ChangeVision(CameraSlot::Still);
    const bool opened =
        engine.Vision()->OpenFile(RealPath(settings.vision.imagePath, engine.GetPath()));
    // When the file fails, a picture that is already there is kept; with none, one of the default
    // size is created.
    if (!opened && still.GetImage().IsEmpty())
        still.GetImage().Create(CVision::kDefaultImageSize, 24);
}

void SwitchOnSimulation(CEngine& engine, const MachineDescription& machine) {
    if (machine.stage == Fitted::Simulated) {
        CMotion& stage = *engine.Motion();
        stage.Initialization(true);
        stage.InitLight(true);
        stage.SetSetting(MotionSetting::ErrorMap, 1);
    }
    if (machine.laser == Fitted::Simulated)
        FitSimulatedLaser(engine);
    if (machine.probe == Fitted::Simulated)
        FitSimulatedProbe(engine);
}

/// What the simulated camera shows lies on the stage; without one the stage is bare.
std::function<Part()> PartOnStage(CEngine& engine) {
    // The returned function holds a plain pointer, so it may be called only while this camera
    // exists. It asks for the part anew at each call.
    const auto* camera = dynamic_cast<const CSimCamera*>(engine.Vision(CameraSlot::Live));
    if (!camera)
        return [] { return Part{}; };
    return [camera] { return camera->GetPart(); };
}

/// On the bench the laser's readings stray as a real sensor's do.
void FitSimulatedLaser(CEngine& engine) {
    const bool bench = EqualNoCase(SimulatedPartName(), "bench");
    FitSimulatedLaser(engine, {.noise = bench ? kBenchLaserNoise : 0.0});
}

void FitSimulatedLaser(CEngine& engine, const SimLaserSpec& spec) {
    // With a motion that is not a SimStage nothing is fitted, since the laser is built on one.
    const auto* stage = dynamic_cast<const SimStage*>(engine.Motion());
    if (!stage)
        return;
    auto laser = std::make_unique<CSimLaser>(*stage, PartOnStage(engine), spec);
    // Its settings file lies beside the program's others, wherever the program was started. A
    // first start finds none, and the sensor keeps its defaults.
    laser->SetWorkingPath(engine.GetPath());
    laser->OpenSetting();
    engine.AssignLaser(std::move(laser));
}

void FitSimulatedProbe(CEngine& engine) {
    if (auto* stage = dynamic_cast<SimStage*>(engine.Motion()))
        stage->FitProbe({.tipRadius = kSimulatedTipRadius, .part = PartOnStage(engine)});
}

bool NeedsFramesCopied(const CVision& camera) {
    return camera.GetClearType() == 10 || camera.GetClearType() == 20;
}

void ChooseThreads(const CEngine& engine, CSystemSettings& settings) {
    const int type = engine.Motion()->GetType();
    const int options = engine.Motion()->GetSetting(MotionSetting::Options);
    // Types 11, 13 and 21 to 49 count as motorised, and 40 to 49 are also polled. Type 45 gets the
    // watch thread whatever its options, type 30 only for a foot switch or a camera whose frames
    // are copied.
    const bool motorised = type == 11 || type == 13 || (type >= 21 && type <= 49);
    const bool mustBePolled = type >= 40 && type <= 49;

    // All three conditions must hold: type 30 on a machine without a stage, or with the no-thread
    // option set, gets no move thread.
    settings.moveThread =
        motorised && settings.Machine().HasStage() && !(options & kOptionNoMoveThread);
    settings.watchThread = mustBePolled || (options & kOptionFootSwitch) ||
                           NeedsFramesCopied(*engine.Vision(CameraSlot::Live));
}

}  // namespace kep

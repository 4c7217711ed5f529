#include "engine/engine.h"

#include <fmt/format.h>

#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/damaged_file.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/core/message_box.h"
#include "engine/core/records/result.h"
#include "engine/output/link_settings.h"
#include "engine/output/statistics/history.h"
#include "engine/tools/tool_group.h"
#include "platform/files/installation.h"
#include "platform/files/paths.h"
#include "userext/user_functions.h"
#include "userext/user_tool.h"

namespace kep {
namespace {

constexpr std::string_view kVideoMapFile = "default.vmp";
constexpr std::string_view kLightMapFile = "maplight.pst";
constexpr std::string_view kLaserMapFile = "lasermap.pst";
constexpr std::string_view kHistoryFile = "history.pst";

}  // namespace

CEngine::CEngine() {
    SettingsFacet::InitLanguage();
    InitConversations();
    InitAutomationCommands();
}

// The links, the program and the handlers go with their facets.
CEngine::~CEngine() {
    // Partners must find the service gone before the engine goes.
    CloseLinks();
    RunFacet::StopRunThread();
    MoveThreadFacet::StopMoveThread();
    ClearFeatureGroup();
    CloseDevices();
}

void CEngine::Start() {
    const CONTROL_STRUCT& control = GetControl();

    InitToolGroup();
    InitFeatureGroup();
    CheckAdjustDataZero();
    StartDevices();
    // Without its map the camera measures uncorrected, which the operator must hear of.
    NameUnreadFile(RealPath(kVideoMapFile, GetPath()), OpenVideoMapping(kVideoMapFile),
                   "it is not a whole camera map", "The camera's distortion is not corrected.");

    DDEInit();
    if (TCPIPGetStruct().autoConnect)
        TCPIPConnect();

    GetResultTemplate().SetDigit(control.resultDigits);
    CommandInit();
    StartUserFunctions();
    ReadToolSetting();

    if (Machine().KeepsRunHistory()) {
        // The stop saves the history over its file.
        const std::filesystem::path history = GetResultFolder() / kHistoryFile;
        KeepUnreadFileAside(history, GetHistory().Open(history), "it is not a whole run history",
                            "The history starts empty.");
    }
    if (control.mapLight) {
        // The stop saves the map over its file.
        const std::filesystem::path lights = GetPath() / kLightMapFile;
        KeepUnreadFileAside(lights, OpenLightMap(lights), "it is not a whole light map",
                            "The lights start unmapped.");
    }
    const std::filesystem::path laserMap = GetPath() / kLaserMapFile;
    NameUnreadFile(laserMap, InitLaserArea(control.scanDataFormat, laserMap),
                   "it is not a whole laser map", "The laser's heights are not corrected.");
    if (Machine().KeepsSimpleStatistics())
        UseSimpleStatistics();

    OpenResultPort();
    if (control.probeRack)
        InitProbeRack();
    m_started = true;
}

void CEngine::StartDevices() {
    CONTROL_STRUCT& control = GetControl();
    CVision* liveCamera = Vision(CameraSlot::Live);

    if (liveCamera)
        ApplyVideoSettings(*liveCamera, GetVideo(), control.overlayType);
    if (Vision())
        SetImageSize(GetCameraImageSize());

    CMotion* motion = Motion();
    if (!motion)
        return;
    motion->SetWorkingPath(GetPath());
    motion->ReadProfile(Installation::Current().Settings());
    // The number of axes is part of the configuration that was just read.
    control.axes = IfStageModel() ? motion->GetAxes() : 2;
    motion->SetZoomPixel(control.pixelX, control.pixelY);
    if (liveCamera)
        motion->SetZoomImageSize(liveCamera->GetImageWidth());
}

void CEngine::OpenResultPort() {
    int& number = GetControl().outputComportNumber;
    if (number > 0 && !OpenComPort(number))
        EngineMessageBox(
            fmt::format("Fail yo init COM{} for data output!", std::exchange(number, 0)));
}

void CEngine::Stop() {
    EnableWarning(kWarningLamp, 0, false);
    if (CVision* camera = Vision())
        camera->Live(false);
    if (CMotion* motion = Motion()) {
        motion->SetLightTop(0);
        motion->SetLightBot(0);
        motion->SetLightAux(0);
        motion->WriteProfile(Installation::Current().Settings());
    }

    AutomationTerminate();
    TerminateUserFunctions();
    // The statistics program takes only finished records, and a record left open would run into
    // the next one.
    EndSpcRecord();

    WriteToolSetting();
    if (Machine().KeepsRunHistory())
        GetHistory().Save(GetResultFolder() / kHistoryFile);
    if (GetControl().mapLight)
        SaveLightMap(GetPath() / kLightMapFile);
    UserToolClear();
}

bool CEngine::ReadToolSetting() {
    if (!GetControl().persistentTools)
        return true;
    const bool read = OpenTools();
    // The stop saves the tools' settings over their file.
    KeepUnreadFileAside(GetPath() / kToolPresetsFile, read,
                        "it is not a whole file of tool settings",
                        "The image tools start with their default settings.");
    return read;
}

// Before Start there are no tools, and saving would wipe out the stored ones.
bool CEngine::WriteToolSetting() {
    return !GetControl().persistentTools || (m_started && SaveTools());
}

}  // namespace kep

/*
 * Runs the system set-up from the password check to the saved settings. EditSystemSetup describes
 * the machine, lets SystemSheetPages choose the page kinds, makes and loads a page for each and
 * shows them in one modal sheet. After OK the pages are stored in StoreRank order while the move
 * thread is paused. The work that depends on several pages at once then follows: camera input,
 * language, unit, lens, pixel size and windows. When the sheet is not confirmed, no page is stored
 * and the views are only asked to redraw.
 */
#include "app/setup/system/system_setup.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/setup/camera_mapping_page.h"
#include "app/setup/system/camera_pages.h"
#include "app/setup/system/io_page.h"
#include "app/setup/system/laser_page.h"
#include "app/setup/system/lighting_page.h"
#include "app/setup/system/optics_page.h"
#include "app/setup/system/probe_page.h"
#include "app/setup/system/program_pages.h"
#include "app/setup/system/stage_pages.h"
#include "app/setup/system/system_pages.h"
#include "app/setup/system/tool_page.h"
#include "app/setup/system/view_pages.h"
#include "app/setup/system/zoom_page.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/lang_text.h"
#include "devbase/motion/motion.h"
#include "devbase/motion/motion_settings.h"
#include "devbase/vision/vision.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/scope_exit.h"

namespace kep {
namespace {

/// Above this kind a camera's tools are laid out for its input's size.
constexpr int kFirstDrawingKind = 100;

// Owns its page through a pointer, so growing or sorting the vector of these moves the pointers
// and not the pages. The sheet is handed references to the pages, which stay valid for that
// reason.
struct BuiltPage {
    SystemPage kind;
    std::unique_ptr<CSetupPage> page;
};

/// The page list: every page that the sheet can show is made here.
std::unique_ptr<CSetupPage> MakePage(SystemPage kind, const SetupContext& context) {
    // There is no default case, so a compiler that checks enum switches can point out a new kind
    // that has no line here.
    switch (kind) {
    case SystemPage::System: return std::make_unique<CSysSystemPage>(context);
    case SystemPage::System1: return std::make_unique<CSysSystem1Page>(context);
    case SystemPage::Optics: return std::make_unique<CSysOpticsPage>(context);
    case SystemPage::Zoom: return std::make_unique<CSysZoomPage>(context);
    case SystemPage::Program: return std::make_unique<CSetupProgramPage>(context);
    case SystemPage::Feature: return std::make_unique<CSysFeaturePage>(context.engine);
    case SystemPage::Measure1: return std::make_unique<CSysMeasurePage1>(context);
    case SystemPage::View1: return std::make_unique<CSysViewPage1>();
    case SystemPage::View: return std::make_unique<CSysViewPage>(context);
    case SystemPage::Tool: return std::make_unique<CSysToolPage>();
    case SystemPage::CaptureSetup: return std::make_unique<CSysDShowPage>(context);
    case SystemPage::Camera: return std::make_unique<CSysCameraPage>(context);
    case SystemPage::Video: return std::make_unique<CSysVideoPage>(context);
    case SystemPage::Program1000: return std::make_unique<CSysProgramPage1000>(context);
    case SystemPage::Stage1000: return std::make_unique<CSysStagePage1000>(context);
    case SystemPage::Stage: return std::make_unique<CSysStagePage>(context);
    case SystemPage::Lighting: return std::make_unique<CSysLightingPage>(context);
    case SystemPage::Probe: return std::make_unique<CSysProbePage>(context);
    case SystemPage::IoControl: return std::make_unique<CSysIOControlPage>(context);
    case SystemPage::VideoMap:
        return std::make_unique<CSysVideoMapPage>(context.engine, context.settings.Machine());
    case SystemPage::Laser: return std::make_unique<CSysLaserPage>(context);
    }
    // Reached only by a value without a case; EditSystemSetup leaves such a kind out of the sheet.
    return nullptr;
}

/// The order in which the pages' values are taken back after OK: program settings first, the
/// system page's unit and language last, so that every length above is read in the unit the
/// sheet opened with.
int StoreRank(SystemPage kind) {
    // The rank is the position in this list, not the position on the sheet. A sheet showing
    // System, Optics and Zoom is stored as Optics (3), Zoom (14), System (19).
    constexpr SystemPage kOrder[] = {
        SystemPage::Program1000,  SystemPage::Program,  SystemPage::Feature, SystemPage::Optics,
        SystemPage::Measure1,     SystemPage::View1,    SystemPage::View,    SystemPage::Tool,
        SystemPage::CaptureSetup, SystemPage::Camera,   SystemPage::Video,   SystemPage::Stage1000,
        SystemPage::Stage,        SystemPage::Lighting, SystemPage::Zoom,    SystemPage::Probe,
        SystemPage::IoControl,    SystemPage::VideoMap, SystemPage::Laser,   SystemPage::System,
        SystemPage::System1,
    };
    // A kind missing from the list gets the list's length, 21, and would be stored after the
    // system page, so a new page needs an entry above too.
    return static_cast<int>(std::ranges::find(kOrder, kind) - std::begin(kOrder));
}

/// Any value but the three metric and imperial ones is the inch.
LengthUnit UnitOf(int unit) {
    switch (static_cast<LengthUnit>(unit)) {
    case LengthUnit::Millimetre:
    case LengthUnit::Mil:
    case LengthUnit::Micrometre: return static_cast<LengthUnit>(unit);
    default: return LengthUnit::Inch;
    }
}

// The zoom is held twice, as the engine's scale and as the index and factor in the settings. Both
// are set here so that they agree on full size.
void ResetImageScale(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    engine.SetImageScale(1.0);
    engine.SetImageOffset({});
    engine.SetImageRatio(1.0);
    doc.Settings().imageZoomIndex = kFullSizeZoom;
    doc.Settings().imageZoom = 1.0;
}

// Compares the camera's input after the pages are stored with the one from before the sheet
// opened. Going from 2 to 1 on a live source resets the picture's scale, and resets the tools too
// if the camera's clear type is 100 or more. Going from 1 to 2 resets only the scale. The tool
// reset does not depend on the source being live.
void FollowCameraInput(CKEDoc& doc, CVision& camera, int inputBefore) {
    const int input = camera.GetInput();
    if (doc.Settings().IsLiveSource() && input != inputBefore)
        ResetImageScale(doc);
    if (input < inputBefore && camera.GetClearType() >= kFirstDrawingKind)
        doc.Engine().ResetTools();
}

// Needs settings.general.language to hold the old language still. A page that wrote the field
// itself in Store would make the two equal, and the texts would not be switched.
void SwitchLanguage(CKEDoc& doc, int language) {
    CSystemSettings& settings = doc.Settings();
    if (language == settings.general.language)
        return;
    settings.general.language = language;
    // The language is selected before the document and the main frame renew their texts, since
    // both steps are meant to pick up the new one.
    Lang().SelectLanguage(language);
    doc.ApplyLanguageTexts();
    doc.MainFrame().OnRetranslate();
}

// A zoom driven by the stage goes before a zoom lens of its own. If the stage reports no positive
// pixel size, the lens is asked next; if neither has one, the engine's present pixel size stays.
void TakePixelSizeFromZoom(CEngine& engine, const CMotion& motion, const CZoom& zoom) {
    CONTROL_STRUCT& control = engine.GetControl();
    if (motion.IfZoomEnabled() && motion.GetZoomPixelX() > 0) {
        control.pixelX = motion.GetZoomPixelX();
        control.pixelY = motion.GetZoomPixelY();
    } else if (zoom.GetType() > 0 && zoom.GetCurPixelX() > 0) {
        control.pixelX = zoom.GetCurPixelX();
        control.pixelY = zoom.GetCurPixelY();
    }
}

}  // namespace

// Takes a snapshot of the settings, the engine and the devices, so that the page rules need no
// access to any of them. The named initializers must keep the order in which SheetMachine declares
// its fields, or the code does not compile.
SheetMachine DescribeMachine(const CKEDoc& doc) {
    const CSystemSettings& settings = doc.Settings();
    const CEngine& engine = doc.Engine();
    const CMotion& motion = App().Motion();
    const CVision& camera = App().Camera();
    // This can be null, and the two values read from it are then 0. For the mapping rule 0 means
    // that the camera does not map its points itself.
    const CVision* live = engine.Vision(CameraSlot::Live);
    return {
        .model = settings.model,
        .typeCode = settings.typeCode,
        .smallModel = settings.IsSmallModel(),
        .series1 = settings.IsModelSeries1(),
        .liveSource = settings.IsLiveSource(),
        .zoomType = App().Zoom().GetType(),
        .stageZoom = motion.IfZoomEnabled(),
        .cameraFormat = live ? live->GetFormat() : 0,
        .cameraType = camera.GetType(),
        .cameraKind = camera.GetClearType(),
        .cameraSetupKind = camera.GetAdjustment(CameraAdjustment::SetupKind),
        .cameraMapsPoints = live ? live->GetAdjustment(CameraAdjustment::MapsPointsItself) : 0,
        .stageType = motion.GetType(),
        .stageSerialInterface = motion.GetSetting(MotionSetting::SerialInterface),
        .manualStage = motion.GetSetting(MotionSetting::ManualStage),
        .cameraSystem = true,
        .touchProbe = engine.GetControl().probeRack,
        .laser = engine.Laser() != nullptr,
    };
}

void EditSystemSetup(CKEDoc& doc) {
    CSystemSettings& settings = doc.Settings();
    if (!settings.CheckPassword(PasswordLevel::Supervisor))
        return;
    CEngine& engine = doc.Engine();
    CVision& camera = App().Camera();
    SetupContext context{engine,       settings, App().Motion(),
                         App().Zoom(), camera,   engine.GetControl().unitFactor};

    // Declared before the sheet, so the pages outlive the sheet that refers to them.
    std::vector<BuiltPage> pages;
    for (const SystemPage kind : SystemSheetPages(DescribeMachine(doc)))
        if (auto page = MakePage(kind, context)) {
            // Loading comes before the page joins the sheet, so the controls open on the present
            // values.
            page->Load(context);
            pages.push_back({kind, std::move(page)});
        }
    // Has to be read before any page is stored, because FollowCameraInput needs the old input to
    // see a change.
    const int inputBefore = camera.GetInput();

    CKESheet sheet{TextId::System, 0, SheetButtons::TakenAtOk};
    for (const BuiltPage& built : pages)
        sheet.AddPage(*built.page);
    if (!sheet.DoModal()) {
        doc.UpdateAllViews(Hint::Overlay);
        return;
    }

    // Sorting is left until the sheet has closed: up to here the vector's order is the order of
    // the tabs.
    std::ranges::stable_sort(pages, {}, [](const BuiltPage& p) { return StoreRank(p.kind); });
    // Language and unit start from the present values and are only collected in the loop; they
    // take effect after all pages are stored.
    int language = settings.general.language;
    int unit = static_cast<int>(engine.GetControl().unit);
    {
        // The move thread reads the axes' configuration, which the pages write.
        const bool wasPaused = engine.IfMoveThreadPaused();
        engine.PauseMoveThread(true);
        const ScopeExit resume{[&engine, wasPaused] { engine.PauseMoveThread(wasPaused); }};
        for (const BuiltPage& built : pages) {
            built.page->Store(context);
            // Both variants of the system page derive from this base, so one cast finds whichever
            // of them the sheet has.
            if (const auto* system = dynamic_cast<const CSystemPageBase*>(built.page.get())) {
                language = system->Language();
                unit = system->Unit();
            }
        }
        FollowCameraInput(doc, camera, inputBefore);
        SwitchLanguage(doc, language);
        // Comes after the loop, so that no page stores its lengths while the engine already works
        // in the new unit.
        engine.GetControl().SetUnit(UnitOf(unit));
        doc.ApplyLensSettings();
        doc.ApplyAxisRatios();
        // Follows the lens settings, so that a pixel size reported by a zoom has the last word.
        TakePixelSizeFromZoom(engine, context.motion, context.zoom);
        doc.MainFrame().FillLensList();
        doc.MainFrame().ArrangeWindows();
        context.motion.Update();
    }
    engine.ShowTool();
    doc.UpdateAllViews(Hint::Reloaded);
    doc.UpdateAllViews(Hint::Display);
    // Runs after the block above, when the move thread is back in its earlier state and the stored
    // settings have been applied.
    for (const BuiltPage& built : pages)
        if (const auto* mapping = dynamic_cast<const CSysVideoMapPage*>(built.page.get()))
            FinishCameraMapping(*mapping, doc);
    // Kept on the disk at once, so that nothing set here depends on a clean exit.
    App().SaveSettings();
}

}  // namespace kep

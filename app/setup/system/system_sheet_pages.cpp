/*
 * Turns the description of a machine into the ordered list of its set-up pages. SystemSheetPages
 * goes through the rules from top to bottom, and the order of the push_back calls is the order of
 * the tabs. The result depends on nothing but the SheetMachine passed in, so a rule can be checked
 * by filling in a few fields. The camera and stage helpers add one page at most.
 */
#include "app/setup/system/system_sheet_pages.h"

namespace kep {
namespace {

constexpr int kFormatWithoutOptics = 100;
constexpr int kFirstDigitalCamera = 20;
constexpr int kCameraWithoutPage = 23;
constexpr int kKindWithoutPage = 30;
constexpr int kReadOutStageTypes = 10;  ///< Stage types above this carry stage options.
constexpr int kStageWithoutPage = 3;

bool HasCameraPage(const SheetMachine& m) {
    return m.liveSource && m.cameraKind != kKindWithoutPage && !m.Machine().MeasuresWithoutImage();
}

// The capture set-up kind outranks the camera type. Without one, type 19 gets the Video page, 20
// the Camera page and 23 none.
void AddCameraPage(const SheetMachine& m, std::vector<SystemPage>& pages) {
    if (!HasCameraPage(m))
        return;
    if (m.cameraSetupKind > 0)
        pages.push_back(SystemPage::CaptureSetup);
    else if (m.cameraType < kFirstDigitalCamera)
        pages.push_back(SystemPage::Video);
    else if (m.cameraType != kCameraWithoutPage)
        pages.push_back(SystemPage::Camera);
}

// A serial read-out rules out the first branch even for a large model, which then gets the plain
// Stage page if it has a stage. Stage type 3 is left out only in the second branch.
void AddStagePage(const SheetMachine& m, std::vector<SystemPage>& pages) {
    if ((m.Machine().IsLarge() || m.stageType > kReadOutStageTypes) && m.stageSerialInterface < 1)
        pages.push_back(SystemPage::Stage1000);
    else if (m.Machine().HasStage() && m.stageType != kStageWithoutPage)
        pages.push_back(SystemPage::Stage);
}

bool HasLighting(const SheetMachine& m) {
    return m.Machine().IsLarge() || m.typeCode == Edition::Inspection ||
           (m.cameraSystem && m.Machine().HasCameraLighting());
}

}  // namespace

std::vector<SystemPage> SystemSheetPages(const SheetMachine& m) {
    const bool reduced = m.smallModel || m.series1;
    const bool toolless = m.Machine().MeasuresWithoutImage();
    std::vector<SystemPage> pages;

    // A small or series-1 machine of the Inspection edition gets the full system page, yet still
    // counts as reduced in the rules below.
    pages.push_back(reduced && m.typeCode != Edition::Inspection ? SystemPage::System1
                                                                 : SystemPage::System);
    if (m.zoomType == 0 && !m.stageZoom && m.typeCode != Edition::Inspection && !toolless &&
        m.cameraFormat != kFormatWithoutOptics)
        pages.push_back(SystemPage::Optics);
    if (!toolless && !m.smallModel)
        pages.push_back(SystemPage::Zoom);
    if (!reduced) {
        // Type code 1 has a program page of its own, further on, in this one's place.
        if (m.typeCode != Edition::Inspection)
            pages.push_back(SystemPage::Program);
        pages.push_back(SystemPage::Feature);
    }
    if (m.smallModel)
        pages.push_back(SystemPage::Measure1);
    else if (m.series1)
        pages.push_back(SystemPage::View1);
    if (!reduced) {
        pages.push_back(SystemPage::View);
        if (!toolless)
            pages.push_back(SystemPage::Tool);
    }
    AddCameraPage(m, pages);
    if (m.typeCode == Edition::Inspection)
        pages.push_back(SystemPage::Program1000);
    AddStagePage(m, pages);
    if (HasLighting(m))
        pages.push_back(SystemPage::Lighting);
    if (m.touchProbe)
        pages.push_back(SystemPage::Probe);
    if (m.manualStage == 1 && !m.Machine().IsLarge())
        pages.push_back(SystemPage::IoControl);
    // A missing live camera is described by 0 here, so it does not take the page away.
    if (m.Machine().OffersCameraMapping() && m.cameraMapsPoints != 1)
        pages.push_back(SystemPage::VideoMap);
    if (m.laser)
        pages.push_back(SystemPage::Laser);
    return pages;
}

}  // namespace kep

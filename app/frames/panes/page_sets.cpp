/*
 * Works out which page tabs a machine offers, and in what order, from its settings and fitted
 * equipment. The horizontal and vertical functions first settle the cases peculiar to them and
 * leave the rest to StandardTabs, which hands two editions on to functions of their own. A tab
 * that depends on a condition is an optional made by If, and Of drops the empty ones while keeping
 * the order. Nothing is stored between calls, so a change of settings shows only when the list is
 * asked for again.
 */
#include "app/frames/panes/page_sets.h"

#include <initializer_list>
#include <optional>

#include "app/shell/system_settings.h"
#include "engine/core/engine_text.h"
#include "engine/core/machine/machine_model.h"

namespace kep {
namespace {

using Tabs = std::vector<PageTab>;
using MaybeTab = std::optional<PageTab>;

/// In `Display/Options`.
constexpr int kBestFitOption = 0x100;

const PageTab kMeasure{TextId::Measure, Page::Measure};
// Leads to the same page as kMeasure under another label. A strip takes one of the two, since a
// search by page would find only the first.
const PageTab kCamera{TextId::Camera, Page::Measure};
const PageTab kResult{Id::Result, Page::Result};
const PageTab kComparison{TextId::Comparison, Page::Comparison};
const PageTab kImage{Id::Image, Page::Image};
const PageTab kLaser{TextId::Laser, Page::Laser};
const PageTab kProbe{TextId::Probe, Page::Probe};
const PageTab kView3D{TextId::View3D, Page::Render3D};
const PageTab kReport{Id::Report, Page::Report};

MaybeTab If(bool condition, const PageTab& tab) {
    return condition ? MaybeTab{tab} : std::nullopt;
}

MaybeTab BestFit(const CSystemSettings& s) {
    return If(s.display.options & kBestFitOption, {TextId::Bestfit, Page::BestFit});
}

Tabs Of(std::initializer_list<MaybeTab> tabs) {
    Tabs present;
    for (const MaybeTab& tab : tabs) {
        if (tab)
            present.push_back(*tab);
    }
    return present;
}

Tabs VideoTabs(const CSystemSettings& s, const PageEquipment& fitted) {
    const MachineModel machine = s.Machine();
    const bool motorised = machine.HasMotorisedStage();
    // An unlocked image page is offered on any machine that gets this far; a locked one only with
    // both a motorised stage and a colour camera.
    const MaybeTab image = If(!fitted.imagePageLocked || (motorised && fitted.colorCamera), kImage);
    // The small layouts arrange no result or report page of their own.
    if (machine.IsCompact())
        return Of({kMeasure, kComparison, image});
    if (machine.HasPlainVideoPageStrip())
        return {kMeasure, kComparison, kReport};

    // These layouts leave room for the results beside a video frame on the measuring page.
    const ScreenClass screen = s.general.screenRes;
    // The result tab is dropped only if all of this holds. The range takes in Standard1600 but
    // stops short of Wide1920, and a colour camera brings the tab back.
    const bool resultsInSight = machine.ShowsResultsBesideVideo() && !fitted.colorCamera &&
                                screen >= ScreenClass::Standard1600 &&
                                screen < ScreenClass::Wide1920;
    return Of({kMeasure, If(!resultsInSight, kResult), kComparison,
               If(motorised && fitted.laser, kLaser), image, BestFit(s), kReport});
}

// Machines with the multi-sensor laser page get the laser tab in place of comparison and 3-D view.
// If no laser is fitted, they get none of the three.
Tabs MultiSensorTabs(const CSystemSettings& s, const PageEquipment& fitted) {
    const bool large = s.Machine().HasMultiSensorLaserPage();
    return Of({kCamera, kProbe, If(large && fitted.laser, kLaser), If(!large, kComparison),
               If(!large, kView3D), If(fitted.colorCamera, kImage), BestFit(s), kReport});
}

// The edition comes in as `type` because HorizontalTabs may have one edition laid out as another;
// tests here must use it rather than s.typeCode. Earlier tests win over the switch at the end.
Tabs StandardTabs(const CSystemSettings& s, const PageEquipment& fitted, int type) {
    if (s.Machine().MeasuresWithoutImage()) {
        if (type == Edition::WithoutCamera || !fitted.hasCamera)
            return {kMeasure, kReport};
        return {{EngineText::CrosshairTool, Page::Measure}, kProbe, kReport};
    }
    if (type == Edition::Inspection)
        return {{"Inspect", Page::Measure}, kComparison};
    if (s.general.mode == OperationMode::Matrix)
        return {kResult};
    if (s.Machine().HasShortPageStrip())
        return {kMeasure, kComparison, type == Edition::ImageOnly ? kView3D : kImage};

    if (s.Machine().IsSmallImageOnly())
        return {kMeasure, kComparison, kImage};
    switch (type) {
    case Edition::ImageOnly: return {kMeasure, kResult, kComparison, kImage, kReport};
    case Edition::Video: return VideoTabs(s, fitted);
    case Edition::MultiSensor: return MultiSensorTabs(s, fitted);
    default:
        return Of({kCamera, kResult, If(fitted.probe, kProbe), If(fitted.laser, kLaser), kReport});
    }
}

}  // namespace

Tabs HorizontalTabs(const CSystemSettings& s, const PageEquipment& fitted) {
    // The labels change places here: Comparison opens the measuring page, and Measure opens the
    // result page.
    if (s.doubleImage)
        return {{TextId::Comparison, Page::Measure}, {TextId::Measure, Page::Result}, kReport};
    if (s.system.dualMonitor)
        return Of({kMeasure, kComparison, If(fitted.laser, kLaser), kReport});
    // On a screen that is not wide the variant is laid out as Video. On a wide one it keeps its
    // own code, which has no case in StandardTabs and so falls to the default unless an earlier
    // test matches.
    const bool likeVideo = s.typeCode == Edition::VideoVariant && !s.wideScreen;
    return StandardTabs(s, fitted, likeVideo ? Edition::Video : s.typeCode);
}

Tabs VerticalTabs(const CSystemSettings& s, const PageEquipment& fitted) {
    if (s.typeCode == Edition::VerticalTabs)
        return {kCamera, {Id::Graphics, Page::Graphics}};
    // Small image-only machines and matrix mode are left out here, so that StandardTabs can give
    // them their own strips.
    if (s.typeCode == Edition::ImageOnly && !s.Machine().IsSmallImageOnly() &&
        s.general.mode != OperationMode::Matrix)
        return {kMeasure, kResult, kComparison};
    return StandardTabs(s, fitted, s.typeCode);
}

}  // namespace kep

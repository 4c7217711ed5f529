/*
 * Checks which pages the system sheet offers for a given machine, and in what order. Each row of a
 * table pairs a machine description with the exact page list expected for it. Most descriptions
 * start from a common base and many change just a field or two, so a row shows what that change
 * adds, drops or swaps. A single test passes every row to SystemSheetPages; the rows share no
 * state, so their order doesn't matter.
 */
#include "app/setup/system/system_sheet_pages.h"

#include <gmock/gmock.h>

namespace kep {
namespace {

using enum SystemPage;

/// A camera of the given type on a machine without a zoom lens of its own.
SheetMachine Machine(int model, int typeCode, bool small, bool series1) {
    // Fields left out here keep the defaults of SheetMachine, and the rows rely on them:
    // liveSource has to default to true, or the full model would lose its Camera page as the
    // picture file does. Camera type 22 with kind 100 is the base that yields Camera; type 23 or
    // kind 30 yields none.
    return {.model = model,
            .typeCode = typeCode,
            .smallModel = small,
            .series1 = series1,
            .cameraType = 22,
            .cameraKind = 100};
}

struct Case {
    const char* name;
    SheetMachine machine;
    std::vector<SystemPage> pages;
};

// Works on its own copy, so the base machine is untouched. The lambda must take its parameter by
// reference: by value it would compile, change nothing, and leave the row testing the plain base.
SheetMachine With(SheetMachine m, auto change) {
    change(m);
    return m;
}

// Compare a row with "full model" to read its effect: cameraType 3 puts Video in the place of
// Camera, and adding cameraSetupKind 1 makes that CaptureSetup. Rows with another model number or
// type code can differ in several pages at once.
const Case kCases[] = {
    {"small model", Machine(5, 7, true, false), {System1, Optics, Measure1, Camera}},
    {"small model with type code 1",
     Machine(5, 1, true, false),
     {System, Measure1, Camera, Program1000, Lighting}},
    {"series 1", Machine(15, 7, false, true), {System1, Optics, Zoom, View1, Camera, Lighting}},
    {"full model",
     Machine(30, 7, false, false),
     {System, Optics, Zoom, Program, Feature, View, Tool, Camera, Lighting}},
    {"type code without zoom or tools",
     Machine(30, 15, false, false),
     {System, Program, Feature, View, Lighting}},
    {"analogue video",
     With(Machine(30, 7, false, false), [](auto& m) { m.cameraType = 3; }),
     {System, Optics, Zoom, Program, Feature, View, Tool, Video, Lighting}},
    {"camera without a page",
     With(Machine(30, 7, false, false), [](auto& m) { m.cameraType = 23; }),
     {System, Optics, Zoom, Program, Feature, View, Tool, Lighting}},
    {"capture lists win over the type",
     With(Machine(30, 7, false, false), [](auto& m) { m.cameraType = 3, m.cameraSetupKind = 1; }),
     {System, Optics, Zoom, Program, Feature, View, Tool, CaptureSetup, Lighting}},
    {"kind 30 has no camera page",
     With(Machine(30, 7, false, false), [](auto& m) { m.cameraKind = 30; }),
     {System, Optics, Zoom, Program, Feature, View, Tool, Lighting}},
    {"a picture file has no camera page",
     With(Machine(30, 7, false, false), [](auto& m) { m.liveSource = false; }),
     {System, Optics, Zoom, Program, Feature, View, Tool, Lighting}},
    {"zoom lens, no optics page",
     With(Machine(30, 7, false, false), [](auto& m) { m.zoomType = 1; }),
     {System, Zoom, Program, Feature, View, Tool, Camera, Lighting}},
    {"stage zoom, no optics page",
     With(Machine(30, 7, false, false), [](auto& m) { m.stageZoom = true; }),
     {System, Zoom, Program, Feature, View, Tool, Camera, Lighting}},
    {"camera format 100, no optics page",
     With(Machine(30, 7, false, false), [](auto& m) { m.cameraFormat = 100; }),
     {System, Zoom, Program, Feature, View, Tool, Camera, Lighting}},
    {"model 150: scale stage, map, no lighting",
     Machine(150, 7, false, true),
     {System1, Optics, Zoom, View1, Camera, Stage, VideoMap}},
    {"model 150 with stage type 3",
     With(Machine(150, 9, false, true), [](auto& m) { m.stageType = 3; }),
     {System1, Optics, Zoom, View1, Camera, VideoMap}},
    {"model 300, camera maps points itself",
     With(Machine(300, 18, false, false), [](auto& m) { m.cameraMapsPoints = 1; }),
     {System, Optics, Zoom, Program, Feature, View, Tool, Camera, Stage, Lighting}},
    {"model 3000: controller stage, probe and laser",
     With(Machine(3000, 7, false, false), [](auto& m) { m.touchProbe = m.laser = true; }),
     {System, Optics, Zoom, Program, Feature, View, Tool, Camera, Stage1000, Lighting, Probe,
      VideoMap, Laser}},
    {"model 3000 with a read-out on the interface port",
     With(Machine(3000, 8, false, false), [](auto& m) { m.stageSerialInterface = 1; }),
     {System, Optics, Zoom, Program, Feature, View, Tool, Camera, Stage, Lighting}},
    {"model 50 with a controller stage",
     With(Machine(50, 7, false, false), [](auto& m) { m.stageType = 11; }),
     {System, Optics, Zoom, Program, Feature, View, Tool, Camera, Stage1000, Lighting}},
    {"push buttons below model 1000",
     With(Machine(50, 7, false, false), [](auto& m) { m.manualStage = 1; }),
     {System, Optics, Zoom, Program, Feature, View, Tool, Camera, Lighting, IoControl}},
    {"push buttons from model 1000 on",
     With(Machine(1500, 7, false, true), [](auto& m) { m.manualStage = 1; }),
     {System1, Optics, Zoom, View1, Camera, Stage1000, Lighting, VideoMap}},
    {"model 100 of type 1 gets every type-1 page, its program page in place of the general one",
     Machine(100, 1, false, false),
     {System, Zoom, Feature, View, Tool, Camera, Program1000, Stage, Lighting}},
};

// Whole vectors are compared, so a missing, extra or misplaced page fails. EXPECT lets the
// remaining rows run after a failure, and the name tells which row it was.
TEST(SystemSheetPages, FollowTheMachine) {
    for (const Case& c : kCases)
        EXPECT_EQ(SystemSheetPages(c.machine), c.pages) << c.name;
}

}  // namespace
}  // namespace kep

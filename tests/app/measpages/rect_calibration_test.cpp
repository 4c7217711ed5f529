/*
 * Drives the pixel calibration page in its sheet against a simulated camera and checks what
 * Calibrate measures and what OK keeps. A test starts the program with a drawn part, builds a page
 * on the engine, the zoom and the fixture's lens data, and passes in a lambda that types and
 * clicks while the sheet is open. The outcome is then read from the page, the lens data, the
 * engine's settings and the desktop's messages. Lengths are stored in inches but shown in
 * millimetres, hence the factor 25.4. Loops that start the program for each target call Exit
 * before the next start.
 */
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <string>

#include "app/measpages/rect_calibration.h"
#include "app/shell/main_app.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;

/// The simulated camera sees 0.01 mm a pixel, on a picture of 640 by 480.
constexpr double kPixel = 0.01_mm;

class RectCalibration : public ProgramTest {
protected:
    void StartWith(Part part) {
        Start({.model = 3000, .simulated = true, .part = std::move(part)});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        // The starting size of 0.0004 in is 0.01016 mm a pixel, 1.6 % above the camera's 0.01 mm.
        // The tests accept 0.2 %, so a calibration that stored nothing cannot be mistaken for one
        // that worked.
        Engine().GetControl().pixelX = 0.0004;
        Engine().GetControl().pixelY = 0.0004;
    }

    /// Opens the page in its sheet, lets `operate` act on it, and answers OK.
    bool Run(CCalibrateRectPage& page, const std::function<void(WindowDriver&)>& operate) {
        CKESheet sheet{EngineText::Calibration};
        sheet.AddPage(page);
        // The answer is queued first, because DoModal does not return until the sheet is closed.
        // Capturing `operate` by reference is enough, as the sheet is finished before Run returns.
        dialogs.Expect([&](WindowDriver& window) {
            operate(window);
            // Checked after `operate`, so that the layout is judged with the texts and the status
            // that the actions left behind.
            EXPECT_THAT(LayoutFaults(window.Window()), IsEmpty());
            window.Ok();
        });
        return sheet.DoModal();
    }

    // The page is given this object and writes its offsets, reference and switch into it, so a
    // test can read them once the sheet is closed. Loops within one test share it between their
    // rounds.
    LensOffsetCalibration lens;
};

TEST_F(RectCalibration, FindsTheEdgesOfADiscInTheMiddleOfThePicture) {
    // 2.4 mm across: from x = 200 to x = 440, and from y = 120 to y = 360.
    StartWith(Part{}.Disc({0, 0}, 2.4_mm));
    Engine().ToolCamera().Snap();
    // Calls the search without any page. It is handed the camera and not a picture, so one is
    // snapped just before. The ASSERT stops the test on an empty answer, which the next lines
    // would otherwise dereference.
    const auto box = FindTargetEdges(Engine().ToolCamera());
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->centerX, 320, 1);
    EXPECT_NEAR(box->centerY, 240, 1);
    EXPECT_NEAR(box->halfX, 120, 2);
    EXPECT_NEAR(box->halfY, 120, 2);
}

/// Each target, sized in millimetres, gives the camera's own pixel size.
TEST_F(RectCalibration, TurnsTheTypedSizeAndTheMeasuredOneIntoThePixelSize) {
    struct Case {
        const char* name;
        Part part;
        int type;
        // The caption of the first size box changes with the target type, so each case names the
        // one to type into.
        Phrase caption;
        const char* sizeX;
        // Empty for a target with a single size; the second box is then not touched.
        const char* sizeY;
    };
    // At 0.01 mm a pixel the targets are 300 by 300, 240 across and 400 by 250 pixels, which
    // leaves at least 90 pixels free on each side of a 640 by 480 picture.
    for (const Case& target : {Case{"square", Part{}.Plate({0, 0}, 3_mm, 3_mm),
                                    CCalibrateRectPage::kSquare, Id::Size, "3", ""},
                               Case{"circle", Part{}.Disc({0, 0}, 2.4_mm),
                                    CCalibrateRectPage::kCircle, EngineText::Diameter, "2.4", ""},
                               Case{"rectangle", Part{}.Plate({0, 0}, 4_mm, 2.5_mm),
                                    CCalibrateRectPage::kRectangle, Id::SizeX, "4", "2.5"}}) {
        SCOPED_TRACE(target.name);
        StartWith(target.part);
        CCalibrateRectPage page{Engine(), App().Zoom(), lens};
        page.m_type = target.type;
        EXPECT_TRUE(Run(page, [&](WindowDriver& window) {
            window.Type(target.caption, target.sizeX);
            if (*target.sizeY)
                window.Type(Id::SizeY, target.sizeY);
            window.Click(TextId::Calibrate);
            window.Screenshot(std::string{"pixel_calibration_"} + target.name);
        }));
        EXPECT_EQ(page.m_status, Tr(TextId::CalibrationCompleted));
        EXPECT_THAT(page.m_newPixelX, DoubleNear(kPixel, kPixel * 0.002));
        EXPECT_THAT(page.m_newPixelY, DoubleNear(kPixel, kPixel * 0.002));
        EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
        // Each round needs another part in front of the camera, so the program is ended here and
        // started again by the next StartWith.
        Exit();
    }
}

/// Within the selected area the operator's circle tool measures the disc. On lens 0 that is also
/// where the other lenses' offsets are measured from.
TEST_F(RectCalibration, TakesTheSizeFromTheCircleToolAndTheReferenceOnLensZero) {
    StartWith(Part{}.Disc({0, 0}, 2.4_mm));
    Settings().optics.curLens = 0;
    ASSERT_TRUE(Engine().EditTool(ToolType::Circle));
    // The disc's edge lies 120 pixels from the centre, midway between the two sizes of 100 and
    // 140.
    Engine().PlaceTool({.center = {320, 240}, .size = {100, 140}});
    lens.calculate = true;
    // Not zero, so that the zeros expected at the end prove that the page wrote them.
    lens.offsets = {0.1, 0.2, 0.3};
    CCalibrateRectPage page{Engine(), App().Zoom(), lens};
    page.m_type = CCalibrateRectPage::kCircle;
    EXPECT_TRUE(Run(page, [](WindowDriver& window) {
        EXPECT_TRUE(window.IsEnabled(Id::CalibrateSelectedArea));
        window.Type(EngineText::Diameter, "2.4");
        window.Click(TextId::Calibrate);
        // Read while the sheet is still open: Calibrate itself shows the new offset, before any
        // OK.
        EXPECT_EQ(window.TextOf(Id::OffsetX), "0.000000");
    }));
    EXPECT_THAT(page.m_newPixelX, DoubleNear(kPixel, kPixel * 0.002));
    EXPECT_THAT(page.m_newPixelY, DoubleNear(kPixel, kPixel * 0.002));
    EXPECT_THAT(lens.offsets, ElementsAre(0, 0, 0));
    EXPECT_EQ(lens.reference[0], Engine().GetEdgePos(0));
}

// On a lens other than the first, the offset is how far the reference taken on lens 0 lies from
// where this lens sees the target's centre, in millimetres on the page; the reference stays.
TEST_F(RectCalibration, OnAnotherLensTheOffsetIsTheReferenceLessWhereTheTargetIsSeen) {
    StartWith(Part{}.Disc({1.5_mm, -0.8_mm}, 2.4_mm));
    // Brings the disc, which lies off the origin, under the camera.
    Stage().JumpTo({1.5_mm, -0.8_mm, 0.0, 0.0});
    Settings().optics.curLens = 1;
    // On beforehand, so that the check after the run can tell whether the page leaves it on.
    Engine().GetControl().zoomOffset = true;
    lens.calculate = true;
    lens.reference = {0.07, -0.02, 0.5};
    CCalibrateRectPage page{Engine(), App().Zoom(), lens};
    page.m_type = CCalibrateRectPage::kCircle;
    std::string shownX;
    EXPECT_TRUE(Run(page, [&](WindowDriver& window) {
        window.Type(EngineText::Diameter, "2.4");
        window.Click(TextId::Calibrate);
        shownX = window.TextOf(Id::OffsetX);
    }));
    EXPECT_TRUE(Engine().GetControl().zoomOffset) << "switched back on";
    // The expected offsets are built from the position read with the offset switched off. For X
    // that is about 0.07 - 0.05906 = 0.01094 in, which the page shows as roughly 0.278 mm. The
    // third offset stays 0 although the third reference is 0.5.
    Engine().GetControl().zoomOffset = false;
    const double seenX = Engine().GetEdgePos(0);
    const double seenY = Engine().GetEdgePos(1);
    EXPECT_NEAR(seenX, 1.5_mm, 2 * kPixel) << "the disc's centre";
    EXPECT_NEAR(seenY, -0.8_mm, 2 * kPixel);
    EXPECT_THAT(lens.offsets, ElementsAre(0.07 - seenX, -0.02 - seenY, 0));
    EXPECT_THAT(lens.reference, ElementsAre(0.07, -0.02, 0.5));
    EXPECT_EQ(shownX, fmt::format("{:.6f}", (0.07 - seenX) * 25.4));
}

// With a circle tool placed on an empty picture the tool's own failure is reported, not that of
// the automatic search. OK still closes the sheet, with the old pixel size and no status.
TEST_F(RectCalibration, ATargetThatTheToolCannotMeasureFails) {
    StartWith(Part{});
    ASSERT_TRUE(Engine().EditTool(ToolType::Circle));
    CCalibrateRectPage page{Engine(), App().Zoom(), lens};
    page.m_type = CCalibrateRectPage::kCircle;
    EXPECT_TRUE(Run(page, [](WindowDriver& window) { window.Click(TextId::Calibrate); }));
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Tr(TextId::CalibrationFails)));
    EXPECT_EQ(page.m_newPixelX, 0.0004);
    EXPECT_EQ(page.m_status, "");
}

// No tool is placed, so the page searches for the target itself. The 3 mm square, with 90 pixels
// free above and below, is accepted in an earlier test; 45 are too few.
TEST_F(RectCalibration, RefusesATargetTooCloseToTheBorderAndKeepsTheOldSize) {
    // 3.9 mm across reaches to 45 pixels from the top and bottom.
    StartWith(Part{}.Disc({0, 0}, 3.9_mm));
    CCalibrateRectPage page{Engine(), App().Zoom(), lens};
    page.m_type = CCalibrateRectPage::kCircle;
    EXPECT_TRUE(Run(page, [](WindowDriver& window) { window.Click(TextId::Calibrate); }));
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Tr(TextId::FailToFindTheTarget)));
    EXPECT_EQ(page.m_newPixelX, 0.0004);
    EXPECT_EQ(page.m_newPixelY, 0.0004);
}

// The values have more decimals than the page shows: 0.000123456789123 in is 0.00313580244372...
// mm, but a box holds ten decimals. Reading the boxes back on OK would change the last digits, so
// the comparisons are exact.
TEST_F(RectCalibration, ABareOkKeepsThePixelSizeAndTargetExactly) {
    StartWith(Part{});
    Engine().GetControl().pixelX = 1.0 / 2540.0 / 3.0;
    Engine().GetControl().pixelY = 0.000123456789123;
    CCalibrateRectPage page{Engine(), App().Zoom(), lens};
    page.m_type = CCalibrateRectPage::kRectangle;
    page.m_sizeX = 0.1234567891;
    page.m_sizeY = 1.0 / 3.0;
    EXPECT_TRUE(Run(page, [](WindowDriver& window) { window.Screenshot("pixel_calibration"); }));
    EXPECT_EQ(page.m_newPixelX, 1.0 / 2540.0 / 3.0);
    EXPECT_EQ(page.m_newPixelY, 0.000123456789123);
    EXPECT_EQ(page.m_sizeX, 0.1234567891);
    EXPECT_EQ(page.m_sizeY, 1.0 / 3.0);
}

TEST_F(RectCalibration, StoresATypedPixelSizeInInchesAndRefusesNone) {
    StartWith(Part{});
    CCalibrateRectPage page{Engine(), App().Zoom(), lens};
    CKESheet sheet{EngineText::Calibration};
    sheet.AddPage(page);
    // Run answers OK once, but here the first OK is refused and the sheet stays open for a second,
    // so the sheet is built by hand.
    dialogs.Expect([this](WindowDriver& window) {
        window.Type({Id::New, 0}, "0");
        window.Ok();
        EXPECT_THAT(desktop.TakeMessages(), testing::SizeIs(1));
        // The second box still shows the starting 0.0004 in as 0.01016 mm. It is not typed into,
        // so its value is later compared exactly, while 0.0254 mm in the first becomes 0.001 in.
        EXPECT_EQ(window.TextOf({Id::New, 1}), "0.0101600000");
        window.Type({Id::New, 0}, "0.0254");
        window.Ok();
    });
    EXPECT_TRUE(sheet.DoModal());
    EXPECT_DOUBLE_EQ(page.m_newPixelX, 0.001);
    EXPECT_EQ(page.m_newPixelY, 0.0004);
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

/// Limit 1 %: sizes of 2.54 against 2.5 differ by 1.59 %, of 2.512 by 0.48 %. Pixel sizes that
/// differ beyond the limit are a calibration that failed its own check: nothing of it is kept.
TEST_F(RectCalibration, RefusesPixelSizesThatDifferBeyondTheRatioLimit) {
    // The plate's height is 250 pixels. Typed as 2.54 it gives 0.01016 mm a pixel against 0.01
    // across and is refused; typed as 2.512 it gives 0.010048 and is kept, with Y a little larger
    // than X.
    for (const auto& [sizeY, refused] : {std::pair{"2.54", true}, {"2.512", false}}) {
        SCOPED_TRACE(sizeY);
        StartWith(Part{}.Plate({0, 0}, 4_mm, 2.5_mm));
        Settings().optics.calRatioWarning = true;
        Settings().optics.calRatio = 1;
        CCalibrateRectPage page{Engine(), App().Zoom(), lens};
        page.m_type = CCalibrateRectPage::kRectangle;
        EXPECT_TRUE(Run(page, [&](WindowDriver& window) {
            window.Type(Id::SizeX, "4");
            window.Type(Id::SizeY, sizeY);
            window.Click(TextId::Calibrate);
        }));
        if (refused) {
            EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Tr(TextId::PixelRatioExceedsLimit)));
            EXPECT_NE(page.m_status, Tr(TextId::CalibrationCompleted));
            EXPECT_EQ(page.m_newPixelX, 0.0004);
            EXPECT_EQ(page.m_newPixelY, 0.0004);
        } else {
            EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
            EXPECT_EQ(page.m_status, Tr(TextId::CalibrationCompleted));
            EXPECT_GT(page.m_newPixelY, page.m_newPixelX);
        }
        Exit();
    }
}

// The default target, a 25.4 mm square, on a 20 x 12 mm plate: the sides read as 25.4 mm give
// pixel sizes far apart, and the pixel size stays as it was.
TEST_F(RectCalibration, TheDefaultSquareOnAPlateOfOtherSidesStoresNothing) {
    StartWith(Part{}.Plate({0, 0}, 4_mm, 2.4_mm));
    Settings().optics.calRatioWarning = true;
    // Type and size are left at the page's defaults. The plate is 400 by 240 pixels, so 25.4 mm a
    // side would mean 0.0635 and 0.1058 mm a pixel.
    CCalibrateRectPage page{Engine(), App().Zoom(), lens};
    EXPECT_TRUE(Run(page, [&](WindowDriver& window) { window.Click(TextId::Calibrate); }));
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Tr(TextId::PixelRatioExceedsLimit)));
    // The engine's own setting is checked as well as the page's copy, since neither may take the
    // refused size.
    EXPECT_EQ(Engine().GetControl().pixelX, 0.0004);
    EXPECT_EQ(Engine().GetControl().pixelY, 0.0004);
    EXPECT_EQ(page.m_newPixelX, 0.0004);
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

// Calls Start directly, because StartWith has no way to set the picture size. A picture of 40 by
// 30 pixels gives an empty answer.
TEST_F(RectCalibration, FindsNoTargetInAPictureTooSmallToSearch) {
    Start({.model = 3000,
           .simulated = true,
           .part = Part{}.Disc({0, 0}, 0.5_mm),
           .optics{.imageSize{40, 30}}});
    Engine().ToolCamera().Snap();
    EXPECT_FALSE(FindTargetEdges(Engine().ToolCamera()));
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

// The two check boxes end up in different places, one in the engine's control settings and the
// other in the shared lens data. Only X is typed: 0.254 mm is stored as 0.01 in, and the other
// axis stays 0.
TEST_F(RectCalibration, OkStoresTheLensOffsetAndItsSwitches) {
    StartWith(Part{});
    Settings().optics.curLens = 0;
    CCalibrateRectPage page{Engine(), App().Zoom(), lens};
    EXPECT_TRUE(Run(page, [](WindowDriver& window) {
        window.Type(Id::OffsetX, "0.254");
        window.SetChecked(Id::EnableOffset);
        window.SetChecked(Id::CalculateOffset);
    }));
    EXPECT_DOUBLE_EQ(App().Zoom().GetOffset(0, 0), 0.01);
    EXPECT_EQ(App().Zoom().GetOffset(0, 1), 0);
    EXPECT_TRUE(Engine().GetControl().zoomOffset);
    EXPECT_TRUE(lens.calculate);
}

TEST_F(RectCalibration, OkNamesTheZoomFileThatCannotBeWrittenAndWhy) {
    StartWith(Part{});
    Settings().optics.curLens = 0;
    Settings().optics.curObjective = 0;
    // The folder does not exist, so writing the file fails. OK still closes the sheet with true,
    // and the message carries the full path and the system's reason.
    Settings().optics.objectives[0] = "missing/zoom.cfg";
    CCalibrateRectPage page{Engine(), App().Zoom(), lens};
    EXPECT_TRUE(Run(page, [](WindowDriver&) {}));
    const std::filesystem::path file = App().Zoom().CfgPath("missing/zoom.cfg");
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("Fail to save: " + file.string() + ": No such file or directory"));
}

}  // namespace
}  // namespace kep

// Characters read from a stored picture by the OCR step, and a bar code typed into the Read
// Barcode step's dialog, through the program's own hooks.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ui/language/ids.h"
#include "engine/core/step_kind.h"
#include "engine/steps/imaging/reading_features.h"
#include "engine/toolkinds/steps/tool_feature.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "sim/part.h"
#include "sim/renderer.h"
#include "sim/sim_camera.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

constexpr Size kPictureSize{640, 480};

class ReadingSteps : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000, .simulated = true}); }

    /// A stored picture with a line of dark print on a light ground, or with nothing on it. The
    /// print is of the plain font and size that the installation's characters default to.
    std::filesystem::path Picture(const std::string& name, const std::string& print) {
        Surface surface(kPictureSize, Color::Grey(230));
        Canvas canvas(surface);
        canvas.SetFont({.family = "DejaVu Sans Mono", .height = 32});
        canvas.SetTextColor(Color::Grey(25));
        canvas.Text({220, 300}, print);
        const std::filesystem::path file = home / "Image" / (name + ".png");
        std::filesystem::create_directories(file.parent_path());
        EXPECT_TRUE(CLeadImage{surface.ToPicture()}.Save(file));
        return file;
    }

    /// An Area tool step over the lower part of the picture, where the print stands.
    static CItem& TeachAreaTool() {
        Engine().EditTool(ToolType::Area);
        EXPECT_TRUE(Engine().PlaceTool({{320, 320}, ToolSize{160, 45}}));
        Engine().Edit(StepKind::Tool, CToolFeature::kMeasure);
        return *Engine().GetItem(Engine().GetTotal() - 1);
    }
};

TEST_F(ReadingSteps, OcrReadsThePrintUnderItsAreaToolAndFailsOnABlankPicture) {
    ASSERT_TRUE(Doc().OpenImageFile(Picture("label", "LOT4821B")));
    const CItem& area = TeachAreaTool();
    ASSERT_EQ(area.m_wKind, StepKind::Tool);
    CItem given;
    given.m_arrName = {area.m_strName};
    ASSERT_TRUE(Engine().GetFeature(StepKind::Ocr)->Create(given));
    const CItem& ocr = *Engine().GetItem(1);
    ASSERT_EQ(ocr.m_wKind, StepKind::Ocr);

    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle) << "every step passed";
    EXPECT_EQ(ReadingStep{ocr}.Read(), "LOT4821B");
    EXPECT_TRUE(ocr.IsValid());

    ASSERT_TRUE(Doc().OpenImageFile(Picture("blank", "")));
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetRunLine(), 1) << "the run stops at the reading";
    EXPECT_EQ(ReadingStep{ocr}.Read(), "");
    EXPECT_FALSE(ocr.IsValid());
}

/// The print of a surface as a part under the camera: every run of dark pixels of a row is a strip
/// of material one pixel high, laid where the camera shows those pixels: the middle of the frame
/// shows the stage's place, which is at the origin.
Part PrintOf(const Surface& print, const Optics& optics) {
    Part part;
    const auto at = [&](double x, double y) {
        return PartPoint{(x - optics.imageSize.width / 2.0) * optics.pixelWidth,
                         -(y - optics.imageSize.height / 2.0) * optics.pixelHeight};
    };
    for (int y = 0; y < kPictureSize.height; ++y) {
        for (int x = 0; x < kPictureSize.width;) {
            if (print.GetPixel({x, y}).green >= 128) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < kPictureSize.width && print.GetPixel({x, y}).green < 128)
                ++x;
            part = part.Plate(at((start + x - 1) / 2.0, y), (x - start) * optics.pixelWidth,
                              optics.pixelHeight);
        }
    }
    return part;
}

// Taught and run live, the step reads what the camera shows, through its blur and noise.
TEST_F(ReadingSteps, OcrReadsThePrintThatTheCameraShows) {
    Surface surface(kPictureSize, Color::Grey(230));
    Canvas canvas(surface);
    canvas.SetFont({.family = "DejaVu Sans Mono", .height = 32});
    canvas.SetTextColor(Color::Grey(25));
    canvas.Text({220, 300}, "LOT4821B");
    Optics optics = Camera().GetOptics();
    optics.blurInFocus = 1.0;
    optics.noise = 3.0;
    Camera().SetOptics(optics);
    Camera().Place(PrintOf(surface, optics));

    const CItem& area = TeachAreaTool();
    CItem given;
    given.m_arrName = {area.m_strName};
    ASSERT_TRUE(Engine().GetFeature(StepKind::Ocr)->Create(given));
    const CItem& ocr = *Engine().GetItem(1);
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle) << "every step passed";
    EXPECT_EQ(ReadingStep{ocr}.Read(), "LOT4821B");
    EXPECT_TRUE(ocr.IsValid());

    // The step view shows the step's set-up lines: its name, then the text read.
    Engine().SetActiveLine(1);
    ASSERT_TRUE(Engine().GetSetup(0));
    ASSERT_EQ(Engine().GetSetupArraySize(), 2);
    EXPECT_EQ(Engine().GetSetupString(0), "OCR");
    EXPECT_EQ(Engine().GetSetupString(1), "LOT4821B");
}

// The print lies above the tool: read only inside it, there is nothing.
TEST_F(ReadingSteps, OcrReadsOnlyInsideItsAreaTool) {
    ASSERT_TRUE(Doc().OpenImageFile(Picture("label", "LOT4821B")));
    Engine().EditTool(ToolType::Area);
    ASSERT_TRUE(Engine().PlaceTool({{320, 120}, ToolSize{160, 45}}));
    Engine().Edit(StepKind::Tool, CToolFeature::kMeasure);
    CItem given;
    given.m_arrName = {Engine().GetItem(0)->m_strName};
    ASSERT_TRUE(Engine().GetFeature(StepKind::Ocr)->Create(given));
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetRunLine(), 1);
    EXPECT_EQ(ReadingStep{*Engine().GetItem(1)}.Read(), "");
}

// A match text set up for the step is what the print must say: another print fails the step,
// which still shows what it read.
TEST_F(ReadingSteps, OcrTaughtWithAMatchTextFailsOnAnotherPrint) {
    ASSERT_TRUE(Doc().OpenImageFile(Picture("label", "LOT4821B")));
    TeachAreaTool();
    Doc().SelectLine(0);
    dialogs.Expect([](WindowDriver& setup) {
        EXPECT_EQ(setup.TextOf(Id::Match), "");
        setup.Type(Id::Match, "LOT4821B");
        setup.Ok();
    });
    Command(CommandId::Ocr);
    ASSERT_TRUE(Engine().CanFinishTeach());
    ASSERT_TRUE(Engine().TeachDone());
    ASSERT_EQ(Engine().GetTotal(), 2);
    const CItem& ocr = *Engine().GetItem(1);
    ASSERT_EQ(ocr.m_wKind, StepKind::Ocr);
    ASSERT_EQ(ReadingStep{ocr}.Title(), "LOT4821B");

    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle) << "the print says what it must";
    EXPECT_TRUE(ocr.IsValid());

    ASSERT_TRUE(Doc().OpenImageFile(Picture("other", "LOT4822B")));
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetRunLine(), 1) << "the run stops at the reading";
    EXPECT_FALSE(ocr.IsValid());
    EXPECT_EQ(ReadingStep{ocr}.Read(), "LOT4822B");
}

TEST_F(ReadingSteps, ReadBarcodeAsksForItsTitleAndThenForTheCodeAtEveryRun) {
    dialogs.Expect([](WindowDriver& input) {
        EXPECT_EQ(input.Title(), "Barcode Title");
        input.Type(Id::Value, "Serial");
        input.Ok();
    });
    dialogs.Expect([](WindowDriver& input) {
        EXPECT_EQ(input.Title(), "Serial");
        input.Type(Id::Value, "A100");
        input.Ok();
    });
    Command(CommandId::ReadBarcode);
    ASSERT_EQ(Engine().GetTotal(), 1);
    const CItem& barcode = *Engine().GetItem(0);
    ASSERT_EQ(barcode.m_wKind, StepKind::ReadBarcode);
    EXPECT_EQ(ReadingStep{barcode}.Title(), "Serial");
    EXPECT_EQ(ReadingStep{barcode}.Read(), "A100");

    // The scanner types the code and its Enter, into an empty field.
    dialogs.Expect([](WindowDriver& input) {
        EXPECT_EQ(input.Title(), "Serial");
        EXPECT_EQ(input.TextOf(Id::Value), "");
        input.Type(Id::Value, "KX-2207");
        input.Press(Id::Value, Qt::Key_Return);
    });
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_EQ(ReadingStep{barcode}.Read(), "KX-2207");

    dialogs.Expect([](WindowDriver& input) { input.Cancel(); });
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetRunLine(), 0) << "a cancelled code stops the run";
    EXPECT_EQ(ReadingStep{barcode}.Read(), "KX-2207");
}

TEST_F(ReadingSteps, ACancelledBarcodeTitleAddsNoStep) {
    dialogs.Expect([](WindowDriver& input) { input.Cancel(); });
    Command(CommandId::ReadBarcode);
    EXPECT_EQ(Engine().GetTotal(), 0);
}

}  // namespace
}  // namespace kep

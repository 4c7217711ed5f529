/*
 * Runs the blob analysis sheet on a rendered plate with three holes, opened as a still picture.
 * The tests script the sheet with a handler queued before the command, then look at what outlives
 * it: the settings file, the analysis image, the document's annotations and the cells sent to a
 * spreadsheet. OK and Cancel differ in what they keep, so many tests reopen the sheet or compare
 * pixels from before and after. FindHoles supplies thresholds under which the three holes are
 * found.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "app/blobpages/blob_setting_page.h"
#include "app/document/document.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"
#include "sim/literals.h"
#include "sim/renderer.h"
#include "support/analysis/analysis_vision.h"
#include "support/annotation/draw_text.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/platform/fake_spreadsheet.h"
#include "tests/kit/platform/private_bus.h"

namespace kep {
namespace {

/// Little-endian words as the settings file lays them out.
std::vector<std::uint8_t> FileOf(std::uint16_t version,
                                 std::initializer_list<std::int32_t> values) {
    // The version takes two bytes with the upper one fixed at zero, so it must stay below 256.
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(version), 0};
    // Each value gives four bytes, the lowest first: 3000 becomes B8 0B 00 00. The cast to
    // unsigned keeps the shift free of sign bits.
    for (const std::int32_t value : values)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
    return bytes;
}

/// A plate with three holes, one of them above the others, shown as the still image.
class BlobAnalysisSheet : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 30});
        OpenPlate();
    }

    // Apart from SetUp because the spreadsheet test restarts the program and has to open the
    // picture again.
    void OpenPlate() {
        const std::filesystem::path file = home / "Image" / "holes.bmp";
        std::filesystem::create_directories(file.parent_path());
        const Part part = Part{}
                              .Plate({0, 0}, 6.0_mm, 4.5_mm)
                              .Hole({-1.5_mm, 0}, 0.6_mm)
                              .Hole({0, 0}, 0.6_mm)
                              .Hole({1.5_mm, 1.2_mm}, 0.6_mm);
        // At 0.01 mm a pixel the holes appear about (170, 240), (320, 240) and (470, 120), each
        // with a radius of 30 pixels.
        ASSERT_TRUE(CLeadImage{Render(part, Optics{}, Viewpoint{})}.Save(file));
        // The file choice must be waiting before the command runs, since the command asks for it.
        desktop.WillChoose(file);
        Command(CommandId::OpenImage);
    }

    static std::filesystem::path SettingsFile() {
        return Installation::Current().SettingsFolder() / "blob.pst";
    }

    std::vector<std::uint8_t> Pixels() {
        // Copies the bytes out, so that a snapshot stays as it was while the sheet draws into the
        // image.
        const auto bytes = Engine().GetAnalysisImage().GetImage().GetPicture().Bytes();
        return {bytes.begin(), bytes.end()};
    }

    /// What the page shows, in the order of its fields.
    static std::vector<std::string> Shown(WindowDriver& sheet) {
        return {sheet.TextOf(Id::LowThreshold),
                sheet.TextOf(Id::HighThreshold),
                sheet.TextOf(Id::MinBinSize),
                sheet.TextOf(Id::MaxBinSize),
                sheet.TextOf(Id::Filter),
                sheet.IsChecked(Id::Left) ? "left" : "",
                sheet.IsChecked(Id::Bottom) ? "bottom" : ""};
    }

    /// Finds the holes, which are bright in the dark plate and larger than the default sizes
    /// allow.
    static void FindHoles(WindowDriver& sheet) {
        sheet.Type(Id::LowThreshold, "150");
        sheet.Type(Id::HighThreshold, "255");
        sheet.Type(Id::MaxBinSize, "9000");
        sheet.Click(TextId::Find);
    }

    // Opens the sheet, reads its fields and cancels, so looking changes no setting. The handler
    // runs inside the command, while the local it fills still exists.
    std::vector<std::string> ShownOnReopening() {
        std::vector<std::string> shown;
        dialogs.Expect([&](WindowDriver& sheet) {
            shown = Shown(sheet);
            sheet.Cancel();
        });
        Command(CommandId::BlobAnalysis);
        return shown;
    }
};

TEST_F(BlobAnalysisSheet, StartsFromTheDefaultsAndABareOkKeepsThem) {
    const std::vector<std::string> defaults{"50", "200", "20", "3000", "None", "", ""};
    dialogs.Expect([&](WindowDriver& sheet) {
        EXPECT_EQ(Shown(sheet), defaults);
        EXPECT_TRUE(sheet.IsShown(Id::KeepProcessedImage));
        EXPECT_FALSE(sheet.IsShown(Id::FailOnFound));
        sheet.Screenshot("blob_analysis");
        sheet.Ok();
    });
    Command(CommandId::BlobAnalysis);
    // Seven words: both thresholds, both sizes, the check boxes as bits, a zero, and the index of
    // the filter. Even an OK without edits writes the file.
    EXPECT_EQ(ReadFile(SettingsFile()), FileOf(2, {50, 200, 20, 3000, 0, 0, 0}));
    EXPECT_EQ(ShownOnReopening(), defaults);
}

TEST_F(BlobAnalysisSheet, OkKeepsTheEditsAndCancelPutsThemBack) {
    // Changes the fields as an operator would and leaves closing the sheet to the caller, so that
    // the same edits can be kept or dropped.
    const auto edit = [](WindowDriver& sheet, std::string_view low, int filter) {
        sheet.Type(Id::LowThreshold, low);
        sheet.Type(Id::MaxBinSize, "9000");
        sheet.Choose(Id::Filter, filter);
        sheet.SetChecked(Id::Left);
        sheet.SetChecked(Id::Bottom);
    };
    dialogs.Expect([&](WindowDriver& sheet) {
        edit(sheet, "10", 3);
        sheet.Ok();
    });
    Command(CommandId::BlobAnalysis);
    const std::vector<std::string> kept{"10", "200", "20", "9000", "Medium 3", "left", "bottom"};
    EXPECT_EQ(ShownOnReopening(), kept);

    // Low threshold, filter and the left box now differ from what was kept, so a Cancel that let
    // any of them through would show on reopening.
    dialogs.Expect([&](WindowDriver& sheet) {
        edit(sheet, "99", 4);
        sheet.SetChecked(Id::Left, false);
        sheet.Cancel();
    });
    Command(CommandId::BlobAnalysis);
    EXPECT_EQ(ShownOnReopening(), kept);
}

TEST_F(BlobAnalysisSheet, ReadsAnOlderFileAndWritesTheSettingsAsWholeNumbersAndBits) {
    // Left and bottom, and no choices in the first version.
    ASSERT_TRUE(SaveFile(SettingsFile(), FileOf(1, {12, 240, 5, 700, 1 | 8})));
    // The first version ends after the bits, five words in all, so the filter falls back to None.
    // The bits 1 and 8 are left and bottom.
    dialogs.Expect([&](WindowDriver& sheet) {
        EXPECT_EQ(Shown(sheet),
                  (std::vector<std::string>{"12", "240", "5", "700", "None", "left", "bottom"}));
        EXPECT_FALSE(sheet.IsChecked(Id::Top));
        sheet.SetChecked(Id::Left, false);
        sheet.SetChecked(Id::Bottom, false);
        sheet.SetChecked(Id::Top);
        sheet.SetChecked(Id::KeepProcessedImage);
        sheet.Choose(Id::Filter, 2);
        sheet.Ok();
    });
    Command(CommandId::BlobAnalysis);
    // Written in the second version although the first was read. Top is bit 2 and keeping the
    // processed image is bit 16; the last word is the filter chosen.
    EXPECT_EQ(ReadFile(SettingsFile()), FileOf(2, {12, 240, 5, 700, 2 | 16, 0, 2}));
}

TEST_F(BlobAnalysisSheet, FindCountsTheHolesAndTheImageComesBackUnlessKept) {
    ShownOnReopening();  // Once, so that the analysis image holds the picture.
    const std::vector<std::uint8_t> before = Pixels();
    ASSERT_FALSE(before.empty());
    // The order matters: keeping the image leaves it changed, so that round has to come last for
    // both to be compared with the same snapshot.
    for (const bool keep : {false, true}) {
        dialogs.Expect([&](WindowDriver& sheet) {
            // The holes are bright in the dark plate, and larger than the default sizes allow.
            sheet.Type(Id::LowThreshold, "150");
            sheet.Type(Id::HighThreshold, "255");
            sheet.Type(Id::MaxBinSize, "9000");
            sheet.Click(TextId::Find);
            EXPECT_EQ(sheet.TextOf(Id::Count), "3");
            sheet.Click(TextId::Find);  // A second Find works on the picture, not on its drawing.
            EXPECT_EQ(sheet.TextOf(Id::Count), "3");
            if (keep)
                sheet.Screenshot("blob_analysis_found");
            // Set only after the finds, so the box counts as it stands at OK, not at the time of
            // the find.
            sheet.SetChecked(Id::KeepProcessedImage, keep);
            sheet.Ok();
        });
        Command(CommandId::BlobAnalysis);
        EXPECT_EQ(Pixels() == before, !keep) << keep;
    }
}

TEST_F(BlobAnalysisSheet, AnAreaToolLimitsTheFindToItsRectangle) {
    // The sheet takes the active tool's rectangle as its search area, so the tool is chosen before
    // the sheet opens.
    Engine().EditTool(ToolType::Area);
    CImageToolFeature& tool = *Engine().GetToolFeature(ToolType::Area);
    // The holes are 150 pixels apart across; the upper one stands 120 pixels above the others.
    struct Case {
        Point centre;
        Size half;
        const char* count;
    };
    // The first rectangle covers columns 410 to 530 and rows 60 to 180, just the upper hole. The
    // second covers columns 120 to 370 and rows 180 to 300, which takes in the two lower holes and
    // ends left of the third.
    for (const Case& c : {Case{{470, 120}, {60, 60}, "1"}, Case{{245, 240}, {125, 60}, "2"}}) {
        tool.SetPlacement({c.centre, {c.half.width, c.half.height}, 1.0});
        dialogs.Expect([&](WindowDriver& sheet) {
            FindHoles(sheet);
            EXPECT_EQ(sheet.TextOf(Id::Count), c.count) << c.centre.x << ", " << c.centre.y;
            // Cancelling puts the picture back, so the next case searches a clean one.
            sheet.Cancel();
        });
        Command(CommandId::BlobAnalysis);
    }
}

TEST_F(BlobAnalysisSheet, TheResultAndObjectPagesGiveTheHolesSizesInTheChosenUnit) {
    // Matches the scale of the rendered picture, so a hole 60 pixels across reads as 0.6 mm.
    Engine().GetControl().pixelX = Engine().GetControl().pixelY = 0.01_mm;
    // In square millimetres a hole is only about 0.2827, so fewer digits would use up much of the
    // tolerance.
    Engine().GetControl().resultDigits = 4;
    const auto number = [](const std::string& text) { return std::stod(text); };
    dialogs.Expect([&](WindowDriver& sheet) {
        sheet.Type(Id::LowThreshold, "150");
        sheet.Type(Id::HighThreshold, "255");
        sheet.Type(Id::MaxBinSize, "9000");
        sheet.Click(TextId::Find);
        sheet.OpenPage(Id::Result);
        EXPECT_EQ(sheet.TextOf(Id::Count), "3");
        // A hole of 0.6 mm is a disc of 30 pixels' radius.
        const double disc = std::numbers::pi * 30 * 30;
        // The disc is about 2827 square pixels; three per cent, some 85, allows for the stepped
        // edge. The total gets the same share of three discs.
        EXPECT_NEAR(number(sheet.TextOf(Id::AverageArea)), disc, 0.03 * disc);
        EXPECT_NEAR(number(sheet.TextOf(Id::TotalArea)), 3 * disc, 0.09 * disc);
        // One pixel is 0.01 mm by 0.01 mm, which gives the factor 1e-4.
        sheet.Choose(TextId::Unit, 2);
        EXPECT_NEAR(number(sheet.TextOf(Id::MedianArea)), disc * 1e-4, 0.03 * disc * 1e-4)
            << "square millimetres";
        sheet.Screenshot("blob_result");
        sheet.OpenPage(Id::Object);
        EXPECT_THAT(sheet.EntriesOf(Id::Index), testing::ElementsAre("1", "2", "3"));
        // The unit is chosen again because this page has a list of its own.
        sheet.Choose(TextId::Unit, 2);
        EXPECT_NEAR(number(sheet.TextOf(EngineText::Diameter)), 0.6, 0.01);
        EXPECT_NEAR(number(sheet.TextOf(Id::SizeX)), 0.6, 0.02);
        // Traced along its pixels, the outline is longer than the circle and shorter than the
        // stairs of its pixel edges, four diameters.
        const double outline = number(sheet.TextOf(EngineText::Perimeter));
        // Between about 1.885 mm, the true circle, and 2.4 mm, the stairs.
        EXPECT_GT(outline, 0.6 * std::numbers::pi);
        EXPECT_LT(outline, 4 * 0.6);
        sheet.Choose(Id::Index, 2);
        sheet.Screenshot("blob_object");
        sheet.Cancel();
    });
    Command(CommandId::BlobAnalysis);
}

TEST_F(BlobAnalysisSheet, CancelAfterAFindPutsThePictureBack) {
    ShownOnReopening();
    const std::vector<std::uint8_t> before = Pixels();
    dialogs.Expect([&](WindowDriver& sheet) {
        sheet.Type(Id::LowThreshold, "150");
        sheet.Type(Id::HighThreshold, "255");
        sheet.Type(Id::MaxBinSize, "9000");
        // Ticked to show that Cancel outranks it: the picture comes back even though keeping it
        // was asked for.
        sheet.SetChecked(Id::KeepProcessedImage);
        sheet.Click(TextId::Find);
        EXPECT_EQ(sheet.TextOf(Id::Count), "3");
        sheet.Cancel();
    });
    Command(CommandId::BlobAnalysis);
    EXPECT_EQ(Pixels(), before);
}

TEST_F(BlobAnalysisSheet, AnnotateLabelsTheChosenHoleWhereItIsInThePicture) {
    std::vector<std::string> texts;
    dialogs.Expect([&](WindowDriver& sheet) {
        FindHoles(sheet);
        sheet.OpenPage(Id::Object);
        // Collects the figures the page shows for each hole as it is annotated. The labels must
        // then come in the same order with the same text.
        for (int hole = 0; hole < 3; ++hole) {
            sheet.Choose(Id::Index, hole);
            sheet.Click(TextId::Annotate);
            texts.push_back("A: " + sheet.TextOf(EngineText::Area) +
                            ", X: " + sheet.TextOf(Id::SizeX) + ", Y: " + sheet.TextOf(Id::SizeY));
        }
        sheet.Ok();
    });
    Command(CommandId::BlobAnalysis);
    // Checks against the still picture in the main window, since the labels belong there and not
    // to the sheet's own image.
    const Picture& picture = App().StillImage().GetImage().GetPicture();
    const CDrawTextList& labels = Doc().GetAnnotations();
    ASSERT_EQ(labels.size(), 3U);
    for (std::size_t n = 0; n < labels.size(); ++n) {
        const CDrawText& label = labels[n];
        EXPECT_EQ(label.kind, AnnotationKind::Text);
        EXPECT_EQ(label.text, texts[n]);
        // The text end lies 40 pixels right of and 40 above the start, which is the end that marks
        // the hole.
        EXPECT_EQ(label.end - label.start, (Point{40, -40}));
        // The holes are bright, the plate dark.
        EXPECT_GT(int{picture.ColorAt(label.start.x, label.start.y).green}, 150)
            << label.start.x << ", " << label.start.y;
    }
}

TEST_F(BlobAnalysisSheet, SendPutsEachLineIntoTwoCellsAndAppendingGoesOnBelow) {
    // The program finds the spreadsheet on a bus of the test's own.
    const PrivateBus bus;
    // Without a bus daemon there is nothing to talk over, so the test is skipped and not failed.
    if (!bus)
        GTEST_SKIP() << "no bus daemon";
    // The program was started by SetUp before this bus existed, so it has to start anew to find
    // it. The picture goes with the old run and is opened again.
    Restart();
    OpenPlate();
    FakeSpreadsheet spreadsheet;
    const AnsweringAtOnce answering;
    const auto program = ConversationBus::Open();
    ASSERT_TRUE(program && program->Offer("Excel", spreadsheet));
    ASSERT_TRUE(Engine().DDEInit());
    // The start cell is given in lower case on purpose; after sending, the item must read B3.
    Engine().GetDDEConv(Conversation::Sheet) = {"Excel", "Sheet1", "b3",
                                                "A1",    "",       CellStyle::LetterNumber};
    ASSERT_TRUE(Engine().DDEConnection(Conversation::Sheet));
    // Column 2 and row 3 are the same cell, B3, as the next place to write.
    Engine().GetSheetPosition().column = 2;
    Engine().GetSheetPosition().row = 3;
    Engine().GetControl().resultDigits = 1;

    // One visit to the sheet: find, send, cancel. Cancel does not call back what was sent, and
    // taking the pokes leaves only the new ones for the next visit.
    const auto send = [&] {
        dialogs.Expect([](WindowDriver& sheet) {
            sheet.OpenPage(Id::Result);
            EXPECT_FALSE(sheet.IsEnabled(TextId::Send)) << "nothing is found yet";
            sheet.OpenPage(Id::Setting);
            FindHoles(sheet);
            sheet.OpenPage(Id::Result);
            sheet.Click(TextId::Send);
            sheet.Cancel();
        });
        Command(CommandId::BlobAnalysis);
        return spreadsheet.TakePokes();
    };
    const FakeSpreadsheet::Pokes first = send();
    EXPECT_EQ(Engine().GetDDEConv(Conversation::Sheet).item, "B3");
    // Eight lines of two cells, in rows 3 to 10, so the next free row is 11.
    ASSERT_EQ(first.size(), 16U) << "the date and time, and seven figures";
    // The date and the time, split at the last blank.
    EXPECT_EQ(first[0].first, "Sheet1!B3");
    EXPECT_EQ(first[1].first, "Sheet1!C3");
    // The blank stays with the time: the second cell starts with it, then two digits of the hour,
    // then the colon at index 3.
    EXPECT_EQ(first[1].second.find(' '), 0U);
    EXPECT_EQ(first[1].second.find(':'), 3U);
    // The name is padded to 24 characters, 5 of its own and 19 blanks, and the value keeps its
    // leading blank.
    EXPECT_EQ(first[2],
              (std::pair<std::string, std::string>{"Sheet1!B4", "Count" + std::string(19, ' ')}));
    EXPECT_EQ(first[3], (std::pair<std::string, std::string>{"Sheet1!C4", " 3"}));
    EXPECT_EQ(first[15].first, "Sheet1!C10");
    EXPECT_EQ(Engine().GetSheetPosition().row, 11);

    EXPECT_EQ(send().front().first, "Sheet1!B11") << "appended";
    // Turned off after the second block filled rows 11 to 18. The next one still starts at row 19,
    // but the position no longer advances, so the one after it writes over the same cells.
    Engine().GetSheetSettings().append = false;
    EXPECT_EQ(send().front().first, "Sheet1!B19");
    EXPECT_EQ(send().front().first, "Sheet1!B19") << "not appended, the same cells again";
}

// Blanks before the number and text after it are ignored and a minus sign counts. Text without a
// leading number gives zero, the same as a typed 0.
TEST(BlobNumber, ReadsTheLeadingWholeNumberElseNothing) {
    const std::pair<const char*, int> cases[] = {{"12", 12}, {" 7 ", 7}, {"", 0},
                                                 {"abc", 0}, {"-3", -3}, {"4 mm", 4}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(BlobNumber(text), value) << text;
}

}  // namespace
}  // namespace kep

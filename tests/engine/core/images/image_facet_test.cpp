/*
 * Checks how the engine keeps images: the stack of raw frames, the list of patterns with its
 * stored bytes, and the text log of saved images. The first two tests drive an ImageFacet
 * directly. The log test needs a whole Workstation, because the logged position comes from the
 * stage and the frame taught by a step. Messages for the user are collected by the scripted
 * desktop and compared as text.
 */
#include "engine/core/handlers/feature.h"
#include "engine/core/images/feature_image.h"
#include "tests/kit/engine/workstation.h"
#include "tests/kit/platform/hand_bytes.h"

#include <gmock/gmock.h>

namespace kep {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

TEST(Images, TheStackIsReplacedWholeAndHoldsFiveHundredFramesAtMost) {
    ScriptedDesktop desktop;
    ImageFacet images;
    // A frame of 5 x 4 pixels at 24 bits takes 5 * 4 * 3 = 60 bytes, so rows are not padded to
    // four bytes.
    ASSERT_TRUE(images.InitImages(600, 5, 4, 24));
    EXPECT_EQ(images.GetImagesCount(), 500);
    EXPECT_EQ(images.GetImages(499).size(), 60U);

    ASSERT_TRUE(images.InitImages(2, 5, 4, 8));
    EXPECT_EQ(images.GetImages(1).size(), 20U);
    EXPECT_TRUE(images.GetImages(2).empty());

    // A refused size still drops the two frames held before.
    EXPECT_FALSE(images.InitImages(2, -5, 4, 8));
    EXPECT_EQ(images.GetImagesCount(), 0);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to alloc memory in init images"));
}

TEST(Images, PatternsStoreTheirNamesOnly) {
    ImageFacet images;
    EXPECT_EQ(images.AddImageArray(), 0);
    CFImage* first = images.GetFeatureImage(0);
    EXPECT_EQ(images.AddImageArray(), 1);
    EXPECT_EQ(images.GetFeatureImage(-1), nullptr);
    EXPECT_EQ(images.GetFeatureImage(2), nullptr);
    // The pointer dates from before the second add, so adding must not move patterns already held.
    first->name = "mark";
    first->loaded = true;

    Archive archive = Archive::ForStoring();
    archive(images.GetImageArray());
    HandBytes expected;
    expected.U16(2).NewClass("CFImage", 1).U16(1).Str("mark").KnownClass(1).U16(1).Str("");
    EXPECT_EQ(archive.Stored(), expected.bytes);
}

TEST(Images, TheLogGivesThePositionInTheActiveFrameOnAMachineWithAStage) {
    Workstation ws;
    ws.engine.RegisterFeature(std::make_unique<CFeature>(ws.engine, StepKind::Point));
    ws.StandAt(1, 1);
    ws.engine.AddItem({.m_strName = "P", .m_wKind = StepKind::Point});

    // P was added at (1, 1), and the log counts from there: 3.5 - 1 = 2.5 and -2 - 1 = -3.
    ws.StandAt(3.5, -2);
    ws.engine.SaveImageInfo(ws.installation / "log.txt", "a.bmp");
    ws.engine.SetSystem(100);
    ws.engine.SaveImageInfo(ws.installation / "log.txt", "a name of twenty.bmp", "note");
    EXPECT_THAT(ws.installation.Read("log.txt"),
                MatchesRegex("a.bmp {11}[0-9/:, ]{25} {12}2.5000 {5}-3.0000 {3}\r\n"
                             "a name of twenty.bmp [0-9/:, ]{25} note {7}\r\n"));

    // The path runs through a regular file, so opening it must fail.
    const std::filesystem::path inside = ws.installation / "log.txt/log.txt";
    ws.engine.SaveImageInfo(inside, "a.bmp");
    EXPECT_THAT(
        ws.desktop.TakeMessages(),
        ElementsAre("Fail to open image info file: " + inside.string() + ": Not a directory"));
}

}  // namespace
}  // namespace kep

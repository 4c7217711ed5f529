/*
 * Builds a small drawing file byte by byte and checks the drawing list against it in both
 * directions: the opened figures must equal the ones written, and a saved list must give the same
 * bytes. Because the expected bytes are put together here, a reading error and a matching writing
 * error cannot cancel out. Files go through a temporary folder of the test's own.
 */
#include "engine/output/draw_list.h"

#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "tests/kit/platform/hand_bytes.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

/// A circle of each class, and a second of the first.
Bytes HandDrawing(std::string_view tag = "KEP DRAWING") {
    HandBytes file;
    const auto circle = [&] {
        file.Str("Via").U16(7).F64(0.5).I32(4).I32(2).F32(1.5F);
        // Four values and eight zeros make up the twelve that a figure stores.
        file.F32(1).F32(2).F32(3).F32(0.25F).Zeros(8 * sizeof(float));
    };
    file.Str(tag).U16(1).U16(3).NewClass("CDraw0", 1);
    circle();
    file.NewClass("CDraw", 1);
    circle();
    file.KnownClass(1);
    circle();
    return file.bytes;
}

TEST(DrawList, OpensADrawingAndSavesItBackByteForByte) {
    const TempFolder folder;
    ASSERT_TRUE(SaveFile(folder / "in.apg", HandDrawing()));
    CDrawList drawing;
    ASSERT_TRUE(drawing.Open(folder / "in.apg"));

    CDraw circle{{EntityType::Circle, "Via", "", 0.5, 4, 2, 1.5F, {1, 2, 3, 0.25F}}, {}};
    ASSERT_EQ(drawing.size(), 3U);
    EXPECT_EQ(drawing[2], circle);
    ASSERT_TRUE(drawing.Save(folder / "out.apg"));
    EXPECT_EQ(ReadFile(folder / "out.apg"), HandDrawing());
}

TEST(DrawList, AnEmptyDrawingIsItsTagVersionAndNoCount) {
    const TempFolder folder;
    HandBytes empty;
    empty.Str("KEP DRAWING").U16(1).U16(0);
    ASSERT_TRUE(CDrawList{}.Save(folder / "empty.apg"));
    EXPECT_EQ(ReadFile(folder / "empty.apg"), empty.bytes);

    CDrawList drawing;
    // The figure added first shows that opening replaces the contents: the size goes from 1 to 0.
    drawing.Add(CDraw{});
    ASSERT_TRUE(drawing.Open(folder / "empty.apg"));
    EXPECT_EQ(drawing.size(), 0U);
}

TEST(DrawList, AWrongOrShortFileLeavesTheDrawingAsItWas) {
    const TempFolder folder;
    Bytes cut = HandDrawing();
    // One byte short, so reading fails in the last circle, after two whole ones.
    cut.pop_back();
    CDrawList drawing;
    drawing.Add(CDraw{});
    for (const Bytes& content : {HandDrawing("KEP"), cut, Bytes{}}) {
        ASSERT_TRUE(SaveFile(folder / "bad.apg", content));
        EXPECT_FALSE(drawing.Open(folder / "bad.apg"));
        EXPECT_EQ(drawing.size(), 1U);
    }
}

}  // namespace
}  // namespace kep

/*
 * Checks CDib, the device-independent bitmap, against BMP files assembled byte by byte, then
 * through the archive, its compression and the clipboard. BmpFile describes one tiny picture whose
 * header fields can be changed one at a time, so the same struct yields the good files and the
 * broken ones. Good files have to come back byte for byte and draw the same three pixels. Broken
 * ones have to be refused with a message, which the scripted desktop collects instead of showing.
 */
#include "devbase/vision/dib.h"
#include "platform/archive/archive.h"
#include "platform/drawing/canvas.h"
#include "tests/kit/platform/hand_bytes.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"
#include "tests/kit/platform/test_pictures.h"

#include <gmock/gmock.h>

namespace kep {
namespace {

using testing::ElementsAre;
using namespace std::string_view_literals;

/// Three pixels by two, in red and blue; the one blue pixel is at the top right.
struct BmpFile {
    // 14 bytes of file header, 40 of info header and two colours of 4 bytes each.
    std::uint32_t pixelOffset = 62;
    std::uint32_t headerSize = 40;
    std::int32_t width = 3;
    std::int32_t height = 2;
    std::uint16_t bits = 8;
    std::uint32_t compression = 0;
    // Two rows of three one-byte pixels, each padded to 4 bytes.
    std::uint32_t imageSize = 8;
    std::uint32_t colors = 2;
    // Rows run from the bottom up, so the 1 in the second group of four is the third pixel of the
    // top row. The sv suffix keeps the zero bytes, at which a plain C string would end.
    std::string_view pixels = "\0\0\0\0\0\0\1\0"sv;

    Bytes Make() const {
        HandBytes file;
        file.Raw("BM").U32(62 + pixels.size()).U32(0).U32(pixelOffset);
        file.U32(headerSize).I32(width).I32(height).U16(1).U16(bits).U32(compression);
        file.U32(imageSize).I32(2835).I32(2835).U32(colors).U32(0);
        // Colours are stored as blue, green, red and a spare byte, so the little-endian 0xFF0000
        // is red, index 0, and 0x0000FF is blue, index 1.
        return file.U32(0xFF0000).U32(0x0000FF).Raw(pixels).bytes;
    }
};

TEST(Dib, ReadsHandWrittenFilesAndWritesThemBackTheSame) {
    const BmpFile files[] = {
        {},
        {.imageSize = 0},
        {.bits = 4, .pixels = "\0\0\0\0\0\x10\0\0"sv},
        {.bits = 1, .pixels = "\0\0\0\0\x20\0\0\0"sv},
        {.compression = 1, .imageSize = 12, .pixels = "\3\0\0\0\0\3\0\0\1\0\0\1"sv},
        {.bits = 4, .compression = 2, .imageSize = 8, .pixels = "\0\2\1\1\2\x01\0\1"sv},
    };
    for (const BmpFile& file : files) {
        CDib dib;
        ASSERT_TRUE(dib.Read(file.Make()));
        EXPECT_EQ(dib.Write(), file.Make());

        Surface surface{{3, 2}};
        Canvas canvas{surface};
        ASSERT_TRUE(dib.Draw(canvas, {}, {3, 2}));
        EXPECT_EQ(surface.GetPixel({2, 0}), kBlue);
        EXPECT_EQ(surface.GetPixel({1, 0}), kRed);
        EXPECT_EQ(surface.GetPixel({2, 1}), kRed);
    }
}

TEST(Dib, NewBitmapsHavePaddedRowsAndAColorTable) {
    const CDib grey{{640, 480}, 8};
    // 40 bytes of header and 256 colours of 4 bytes. With the 14 bytes of file header and 640 x
    // 480 pixels the file comes to 308278.
    EXPECT_EQ(grey.GetSizeHeader(), 1064);
    EXPECT_EQ(grey.Write().size(), 308278u);
    // A row of 30 bytes is padded to 32, times ten rows.
    EXPECT_EQ(CDib({10, 10}, 24).GetSizeImage(), 320);
    EXPECT_TRUE(CDib({10, 10}, 12).IsEmpty());
}

TEST(Dib, RefusesCutAndHostileFiles) {
    std::vector<std::pair<Bytes, std::string>> cases{{Bytes(80, 'x'), "Invalid bitmap file"}};
    const Bytes whole = BmpFile{}.Make();
    // Cuts the good file at every length. Below 14 bytes the file header itself is short, which
    // has a message of its own, differing in the first letter.
    for (std::size_t length = 1; length < whole.size(); ++length)
        cases.push_back({{whole.begin(), whole.begin() + length},
                         length < 14 ? "read error 1" : "Read error 1"});
    // Each entry breaks one rule: pixels that begin inside the colour table or past the end, sizes
    // that overflow or exceed the data, an unsupported depth or compression. 0x40000002 colours of
    // 4 bytes would wrap to 8 in 32 bits, just the size of the real table.
    for (const BmpFile& file : {BmpFile{.pixelOffset = 0},
                                {.pixelOffset = 58},
                                {.pixelOffset = 0xFFFFFFFF},
                                {.headerSize = 108},
                                {.width = -3},
                                {.width = 0x7FFFFFFF, .imageSize = 0},
                                {.height = 3},
                                {.width = 16000, .height = 16000, .imageSize = 0},
                                {.bits = 0},
                                {.compression = 1},
                                {.compression = 3},
                                {.imageSize = 0xFFFFFFFF},
                                {.colors = 0x40000002}})
        cases.push_back({file.Make(), "Read error 1"});

    ScriptedDesktop desktop;
    const TempFolder folder;
    for (const auto& [bytes, message] : cases) {
        // Starts with a picture of its own because the two calls differ on failure:
        // AttachMapFile() keeps the old one, Read() leaves the object empty.
        CDib dib{{7, 7}, 24};
        EXPECT_FALSE(dib.AttachMapFile(folder.Write("a.bmp", AsCharacters(bytes))));
        EXPECT_EQ(dib.GetDimensions(), (Size{7, 7}));
        EXPECT_FALSE(dib.Read(bytes));
        EXPECT_TRUE(dib.IsEmpty());
        EXPECT_THAT(desktop.TakeMessages(), ElementsAre(message, message));
    }
    EXPECT_FALSE(CDib{}.AttachMapFile(folder / "missing.bmp"));
    // a.bmp is a file left by the loop, so nothing can be created beneath it.
    EXPECT_FALSE(CDib({1, 1}, 8).Write(folder / "a.bmp/b.bmp"));
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Empty bitmap file", "write error"));
}

TEST(Dib, OddWidthsSurviveTheArchiveCompressionAndTheClipboard) {
    ScriptedDesktop desktop;
    for (const int bits : {8, 24}) {
        // An odd width makes row padding matter at both depths: 301 bytes become 304, and 903
        // become 904.
        const Picture picture = MarkedPicture({301, 5}, bits, {290, 1});
        CDib dib;
        ASSERT_TRUE(dib.CreateFromBitmap(picture.View()));
        // Row 1 from the top of five rows is row 3 from the bottom.
        EXPECT_EQ(dib.GetPixel(290, 3), kMarkColor.green) << "its rows count from the bottom";
        EXPECT_EQ(dib.GetDifference(289, 3), 180);
        // Only the 8-bit picture can be compressed; at 24 bits the call returns false and the size
        // stays.
        EXPECT_EQ(dib.Compress(true), bits == 8);
        EXPECT_EQ(dib.GetSizeImage() < 100, bits == 8);

        CDib empty;
        // A marker stored behind the empty bitmap. It comes back as 77 only if the bitmap before
        // it reads exactly as many bytes as it wrote.
        std::int32_t after = 77;
        Archive out = Archive::ForStoring();
        out(dib, empty, after);
        CDib loaded;
        // Starts out full, so that loading the empty bitmap has to clear it.
        CDib emptied = dib;
        after = 0;
        Archive::ForLoading(out.Stored())(loaded, emptied, after);
        EXPECT_EQ(loaded.ToPicture(), picture);
        EXPECT_TRUE(emptied.IsEmpty());
        EXPECT_EQ(after, 77);

        ASSERT_TRUE(loaded.CopyToClipboard() && emptied.CopyFromClipboard());
        EXPECT_THAT(BrightPixels(emptied.ToPicture()), ElementsAre(Point{290, 1}));
    }
}

}  // namespace
}  // namespace kep

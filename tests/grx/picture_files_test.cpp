// Bitmap and JPEG files, written and read to the byte.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "grx_fixture.h"
#include "tests/kit/platform/hand_bytes.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

// Compares the whole file, so a change to any header field, the row order or the padding fails
// here. Rows are stored from the bottom, 15 bytes of pixels and one zero to reach a multiple of 4.
TEST_F(Grx, ABitmapIsWrittenWithItsFixedHeaderAndZeroPaddedRows) {
    const TempFolder folder;
    GRX_IMAGE* image = Paint(5, 4, [](int x, int y) { return 10 * y + x; });
    // Three different channels show the order in the file: this pixel ends the second stored row
    // as 3, 2, 1, blue first. Greys alone could not tell.
    GRX_SetPixelColor(image, 4, 1, 0x030201);  // red 1, green 2, blue 3
    ASSERT_EQ(GRX_WriteWindowsBitmapFile(image, (folder / "a.bmp").c_str()), 0);
    const auto expected = HandBytes{}
                              .Raw("BM")
                              .U32(0)  // the file's size is left 0
                              .Zeros(4)
                              .U32(54)
                              .U32(40)
                              .I32(5)
                              .I32(4)
                              .U16(1)
                              .U16(24)
                              .Zeros(24)
                              .Raw(std::string_view{"\0\0\0\1\1\1\2\2\2\3\3\3\4\4\4\0", 16})
                              .Raw("\12\12\12\13\13\13\14\14\14\15\15\15\3\2\1")
                              .Zeros(1)
                              .Raw("\24\24\24\25\25\25\26\26\26\27\27\27\30\30\30")
                              .Zeros(1)
                              .Raw("\36\36\36\37\37\37\40\40\40\41\41\41\42\42\42")
                              .Zeros(1);
    EXPECT_EQ(folder.Read("a.bmp"), AsCharacters(expected.bytes));
    // Reading back succeeds although the size field holds 0, so the reader must not depend on it.
    GRX_IMAGE* loaded = Keep(GRX_ReadWindowsBitmapFile((folder / "a.bmp").c_str(), &error));
    ASSERT_EQ(error, 0);
    EXPECT_EQ(Pixels(loaded), Pixels(image));
    EXPECT_EQ(GRX_WriteWindowsBitmapFile(nullptr, (folder / "b.bmp").c_str()), 20);
    // The folder "no" does not exist, so the file cannot be created.
    EXPECT_EQ(GRX_WriteWindowsBitmapFile(image, (folder / "no" / "b.bmp").c_str()), 30);
}

TEST_F(Grx, ReadsBitmapsOfTheKindsOtherProgramsWriteAndRefusesTheRest) {
    const TempFolder folder;
    // Gives 14 bytes of file header and 40 of picture header, 54 in all. An offset of 54 therefore
    // means pixels straight after it, and a larger one leaves room for a colour table.
    const auto header = [](std::uint32_t offset, std::int32_t width, std::int32_t height,
                           int planes, int bits, int compression) {
        return HandBytes{}
            .Raw("BM")
            .U32(0)
            .Zeros(4)
            .U32(offset)
            .U32(40)
            .I32(width)
            .I32(height)
            .U16(static_cast<std::uint16_t>(planes))
            .U16(static_cast<std::uint16_t>(bits))
            .U32(static_cast<std::uint32_t>(compression))
            .Zeros(20);
    };
    const auto read = [&](const HandBytes& bytes) {
        return Keep(GRX_ReadWindowsBitmapFile(
            folder.Write("a.bmp", AsCharacters(bytes.bytes)).c_str(), &error));
    };
    // 8 bits, bottom-up, a colour table of two entries that is skipped: rows of 5 and 3 padding.
    GRX_IMAGE* grey = read(header(62, 5, 2, 1, 8, 0)
                               .Raw(std::string_view{"\377\0\0\0\0\377\0\0", 8})
                               .Raw(std::string_view{"\1\2\3\4\5\0\0\0\6\7\10\11\12\0\0\0", 16}));
    ASSERT_EQ(error, 0);
    ASSERT_EQ(grey->width, 5);
    // The byte itself becomes the grey. Looked up in the table, 1 would be the second entry, whose
    // green is 255.
    EXPECT_EQ(Grey(grey, 0, 0), 1);
    EXPECT_EQ(Grey(grey, 4, 1), 10);
    // Red and blue get the same value as green: \12 is octal for 10.
    EXPECT_EQ(GRX_GetPixelColor(grey, 4, 1, &error).red, 10);
    EXPECT_EQ(GRX_GetPixelColor(grey, 4, 1, &error).blue, 10);

    // 24 bits top-down: the first stored row is the top of the picture.
    GRX_IMAGE* topDown =
        read(header(54, 1, -2, 1, 24, 0).Raw(std::string_view{"\1\2\3\0\4\5\6\0", 8}));
    ASSERT_EQ(error, 0);
    // One pixel of 3 bytes and one of padding make a row. The first, 1 2 3, is row 1 with blue 1;
    // the second, 4 5 6, is row 0 with red 6.
    EXPECT_EQ(GRX_GetPixelColor(topDown, 0, 1, &error).blue, 1);
    EXPECT_EQ(GRX_GetPixelColor(topDown, 0, 0, &error).red, 6);

    // The older core header: 16-bit width and height, 8 bits a pixel.
    GRX_IMAGE* core = read(HandBytes{}
                               .Raw("BM")
                               .U32(0)
                               .Zeros(4)
                               .U32(54)
                               .U32(12)
                               .U16(3)
                               .U16(1)
                               .U16(1)
                               .U16(8)
                               .Zeros(28)
                               .Raw(std::string_view{"\7\10\11\0", 4}));
    // This header is 12 bytes long and ends at 26; the 28 zeros after it reach the pixels at 54.
    ASSERT_EQ(error, 0) << "core header";
    EXPECT_EQ(core->width, 3);
    EXPECT_EQ(Grey(core, 2, 0), 9);

    struct Refused {
        HandBytes bytes;
        int code;
    };
    // Code 36 stands for a kind that is not read: other depths, two planes, compression, an empty
    // side, an offset inside the header, or a wrong signature. Code 35 is for a file of 13 bytes,
    // shorter than its 14-byte header, and for an offset of 80 in a file of 54. Code 31 is for
    // missing pixels: 2 x 2 at 24 bits needs two rows of 8 bytes, and 15 are there. The 16 zeros
    // elsewhere keep a lack of pixels from being the cause.
    const Refused refused[] = {
        {header(54, 2, 2, 1, 16, 0).Zeros(16), 36}, {header(54, 2, 2, 1, 32, 0).Zeros(16), 36},
        {header(54, 2, 2, 2, 24, 0).Zeros(16), 36}, {header(54, 2, 2, 1, 24, 1).Zeros(16), 36},
        {header(54, 0, 2, 1, 24, 0).Zeros(16), 36}, {header(54, 2, 0, 1, 24, 0).Zeros(16), 36},
        {header(40, 2, 2, 1, 24, 0).Zeros(16), 36}, {HandBytes{}.Raw("BA").Zeros(60), 36},
        {HandBytes{}.Raw("BM").Zeros(11), 35},      {header(80, 2, 2, 1, 24, 0), 35},
        {header(54, 2, 2, 1, 24, 0).Zeros(15), 31},
    };
    for (const auto& [bytes, code] : refused) {
        EXPECT_EQ(read(bytes), nullptr);
        // The file's length is printed to help tell which entry failed.
        EXPECT_EQ(error, code) << AsCharacters(bytes.bytes).size();
    }
    EXPECT_EQ(GRX_ReadWindowsBitmapFile((folder / "none.bmp").c_str(), &error), nullptr);
    EXPECT_EQ(error, 30);
}

TEST_F(Grx, AJpegOutOfQualityIsNotWrittenAndAFileNameIsTriedByCreatingIt) {
    const TempFolder folder;
    GRX_IMAGE* image = Paint(16, 16, Noise);
    // Quality runs from 0 to 100. Values just outside are refused before the file is created,
    // which the check for a.jpg below relies on.
    EXPECT_EQ(GRX_WriteJPEGImageFile(image, (folder / "a.jpg").c_str(), 101), 15);
    EXPECT_EQ(GRX_WriteJPEGImageFile(image, (folder / "a.jpg").c_str(), -1), 15);
    EXPECT_FALSE(std::filesystem::exists(folder / "a.jpg"));
    EXPECT_EQ(GRX_WriteJPEGImageFile(image, (folder / "a.jpg").c_str(), 0), 0);
    EXPECT_EQ(GRX_DoesFileExist((folder / "a.jpg").c_str(), &error), 1);
    EXPECT_EQ(GRX_DoesFileExist((folder / "b.jpg").c_str(), &error), 0);
    // A missing file is an ordinary answer, with error 0.
    EXPECT_EQ(error, 0);

    EXPECT_EQ(GRX_IsFilenameValid((folder / "c.txt").c_str(), &error), 1);
    // The check leaves its empty file behind, so a caller who only wanted to ask has to remove it.
    EXPECT_EQ(std::filesystem::file_size(folder / "c.txt"), 0U);
    EXPECT_EQ(GRX_IsFilenameValid((folder / "no" / "c.txt").c_str(), &error), 0);
    GRX_Shutdown();
    // The file is there, yet the answer is 0 because the library is shut down. Only error tells
    // this from a missing file.
    EXPECT_EQ(GRX_DoesFileExist((folder / "a.jpg").c_str(), &error), 0);
    EXPECT_EQ(error, 1);
}

}  // namespace
}  // namespace kep

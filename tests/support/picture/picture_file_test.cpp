/*
 * Checks that picture files are recognised by their content and are decoded whole or refused.
 * PictureFile runs its tests once for each of the six formats, taking file name and format from
 * the parameter, and the tests after it use files made or altered by hand. Where an image already
 * has a picture, a failed open must leave it in place, so that picture is compared afterwards.
 */
#include "support/picture/picture_file.h"
#include "platform/bytes.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_vision.h"
#include "tests/kit/platform/hand_bytes.h"
#include "tests/kit/platform/temp_installation.h"
#include "tests/kit/platform/test_pictures.h"

#include <gmock/gmock.h>

#include <random>

namespace kep {
namespace {

/// Odd in both directions, with a mark off centre and a ramp that no coder can fold away.
Picture Sample(int bits) {
    // 37 pixels make rows of 37 bytes at 8 bits and 111 at 24, neither a multiple of four, so a
    // format that pads its rows has padding to handle. The ramp in the last row stays at 72 or
    // below, dim enough not to count as a bright pixel.
    Picture picture = MarkedPicture({37, 21}, bits, {30, 4});
    for (int x = 0; x < picture.Width(); ++x)
        picture.SetColor(x, 20,
                         {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(2 * x), 9});
    return picture;
}

struct PictureFile : testing::TestWithParam<std::pair<const char*, PictureFormat>> {
    const char* name = GetParam().first;
    PictureFormat format = GetParam().second;
    TempFolder folder;
};

TEST_P(PictureFile, SavesAndReopensWhateverItIsThenCalled) {
    for (const int bits : {8, 16, 24}) {
        ASSERT_TRUE(CLeadImage{Sample(bits)}.Save(folder / name));
        const std::string file = folder.Read(name);
        EXPECT_EQ(FormatOfContent(AsBytes(file)), format);

        CLeadImage reopened;
        ASSERT_TRUE(reopened.Open(folder.Write("msl:other[2].svg", file), bits));
        EXPECT_EQ(reopened.GetSize(), (Size{37, 21}));
        EXPECT_THAT(BrightPixels(reopened.GetPicture()), testing::ElementsAre(Point{30, 4}));
        // Jpeg is lossy, so only its size and bright mark are checked; the others must match pixel
        // for pixel.
        EXPECT_TRUE(format == PictureFormat::Jpeg || reopened.GetPicture() == Sample(bits)) << bits;
    }
}

TEST_P(PictureFile, CutAtAnyByteIsRefusedUnlessEveryPixelIsThere) {
    for (const int bits : {8, 24}) {
        const Bytes file = EncodePicture(Sample(bits), format).value();
        const Picture whole = DecodePicture(file).value();
        for (std::size_t length = 0; length < file.size(); ++length) {
            const auto cut = DecodePicture(std::span{file}.first(length));
            // The measure is the decoded whole file, not Sample, so the losses of Jpeg do not
            // matter. A cut that takes only bytes after the last pixel may still decode.
            ASSERT_TRUE(!cut || *cut == whole) << length << " of " << file.size() << ", " << bits;
        }
    }
}

TEST_P(PictureFile, DamageAnywhereLeavesTheOldPictureOrGivesAWholeOne) {
    const Bytes file = EncodePicture(Sample(24), format).value();
    const Picture old = MarkedPicture({5, 3}, 8, {1, 1});
    std::mt19937 random{1};
    for (int trial = 0; trial < 100; ++trial) {
        Bytes damaged = file;
        damaged[random() % file.size()] = static_cast<std::uint8_t>(random());
        CLeadImage image{old};
        const bool opened = image.Open(folder.Write(name, AsCharacters(damaged)));
        // A changed byte may still decode, and then to 24 bits; the old picture has 8, so the two
        // outcomes cannot be confused.
        EXPECT_TRUE(opened ? image.GetBits() == 24 : image.GetPicture() == old);
    }
}

INSTANTIATE_TEST_SUITE_P(SixFormats, PictureFile,
                         testing::Values(std::pair{"a.BMP", PictureFormat::Bmp},
                                         std::pair{"a.jpg", PictureFormat::Jpeg},
                                         std::pair{"a.tif", PictureFormat::Tiff},
                                         std::pair{"a.pcx", PictureFormat::Pcx},
                                         std::pair{"a.png", PictureFormat::Png},
                                         std::pair{"a.pct", PictureFormat::Pict}),
                         [](const auto& info) { return std::string{info.param.first + 2}; });

TEST(HostilePictureFile, IsRefusedAndTheOldPictureStays) {
    const auto bmpOfSize = [](int side) {
        HandBytes file;
        // The fields up to the depth take 30 bytes, so the first 24 zeros complete the 54 bytes of
        // header and 64 remain as pixels. 118 is the true length of the file, while a side of
        // 10'000 would need 300 million bytes of pixels.
        file.Raw("BM").U32(118).U32(0).U32(54).U32(40).I32(side).I32(side).U16(1).U16(24).Zeros(88);
        return std::string{AsCharacters(file.bytes)};
    };
    const std::string files[] = {
        "",
        "push graphic-context\nviewbox 0 0 9 9\nimage over 0,0 0,0 'label:@/etc/hostname'\n",
        R"(<?xml version="1.0"?><svg width="9" height="9"><rect width="9" height="9"/></svg>)",
        "P5 1 1 255\nx",
        bmpOfSize(10'000),
        bmpOfSize(0x7FFFFFFF),
    };
    const TempFolder folder;
    CDibImage still;
    CLeadVision camera{still};
    still.GetImage().SetPicture(Sample(8));
    for (const std::string& file : files) {
        EXPECT_FALSE(camera.OpenFile(folder.Write("a.png", file)));
        EXPECT_EQ(still.GetImage().GetPicture(), Sample(8));
    }
    EXPECT_FALSE(still.GetImage().Save(folder / "a.svg"));
}

TEST(HostilePictureFile, CannotReachAnotherDecoderThroughAnUnusedHeader) {
    Bytes file = EncodePicture(Sample(24), PictureFormat::Pict).value();
    std::ranges::copy(AsBytes("P5 1 1 255\nx"), file.begin());
    // The header at the start of a Pict file carries no picture data. A decoder chosen by the
    // first bytes would read a grey picture of one pixel here.
    EXPECT_EQ(DecodePicture(file), Sample(24));
}

}  // namespace
}  // namespace kep

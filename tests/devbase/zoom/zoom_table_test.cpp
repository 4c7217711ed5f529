/*
 * Checks how CZoom loads and saves its lens table and how it derives counts, fields of view and
 * magnifications from it. ZoomFile builds the bytes of a configuration by hand, which the file
 * tests write whole, cut short or damaged into a temporary installation before calling OpenCfg.
 * The table tests use no file: they set pixel sizes, image width and screen size, call Updatelens
 * and read the results.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "devbase/zoom/zoom.h"
#include "tests/kit/platform/hand_bytes.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using testing::FieldsAre;

/// One lens; in the first version of both records, or in the present one.
std::string ZoomFile(bool present) {
    HandBytes file;
    file.Str("basiczoom").U16(present ? 3 : 1);
    file.I32(1).I32(3).I32(2).I32(1).I32(4).I32(16).I32(1).I32(700).I32(0).F64(12.0).I32(640);
    // The version numbers and the additional fields hang on the same flag and must change
    // together, or the reader would take the following bytes for the wrong fields.
    if (present)
        file.I32(21000).I32(500).I32(6);
    file.U16(1).NewClass("CLens", 1).U16(present ? 4 : 1);
    file.I32(350).F64(0.5).F64(24).F64(0.0008).F64(0.0009).Str("2x").I32(2);
    file.F64(1.1).F64(1.2).F64(2.1).F64(2.2).F64(2.3);
    if (present) {
        file.F64(0.01).F64(0.02).F64(0.03).U16(1).U16(25);
        for (int i = 0; i < 25; ++i)
            file.U16(i).U16(100 + i).F64(0.5 * i).F64(0.25 * i);
        for (int i = 0; i < 25; ++i)
            file.U16(50 + i);
    }
    return std::string{AsCharacters(file.bytes)};
}

TEST(ZoomFile, LoadsAndSavesBackByteForByte) {
    const TempInstallation installation;
    installation.Write("Settings/zoom.cfg", ZoomFile(true));
    CZoom zoom;
    // OpenCfg reads Settings/zoom.cfg although it is given another name; SaveCfg below does write
    // under the name it gets.
    ASSERT_TRUE(zoom.OpenCfg("x"));
    EXPECT_EQ(std::tuple(zoom.GetPort(), zoom.GetType(), zoom.GetDrive(), zoom.GetReference()),
              std::tuple(3, 2, ZoomDriveKind::Hex, 6));
    EXPECT_EQ(std::tuple(zoom.GetMag(0), zoom.GetPixelY(0), zoom.GetOffset(0, 5)),
              std::tuple(24.0, 0.0009, 0.03));
    EXPECT_EQ(zoom.GetLens(0)->lightLevels[24], 74);
    ASSERT_TRUE(zoom.SaveCfg("zoom1.cfg"));
    EXPECT_EQ(installation.Read("Settings/zoom1.cfg"), ZoomFile(true));
}

TEST(ZoomFile, OldOnesLoadAndCutOnesChangeNothing) {
    const TempInstallation installation;
    const std::string old = ZoomFile(false);
    CZoom zoom;
    // With only the last byte missing, nearly all values could be read, yet none may be taken
    // over: lens 10 keeps 10 * 627 = 6270 counts and the port stays 0.
    installation.Write("Settings/zoom.cfg", old.substr(0, old.size() - 1));
    EXPECT_FALSE(zoom.OpenCfg());
    EXPECT_EQ(zoom.GetLens(10)->counts, 6270);
    EXPECT_EQ(zoom.GetPort(), 0);

    // The first version holds neither the travel nor the reference lens: both stay as they were.
    zoom.SetTotalCounts(0, 21000);
    zoom.SetReference(7);
    installation.Write("Settings/zoom.cfg", old);
    ASSERT_TRUE(zoom.OpenCfg());
    EXPECT_EQ(zoom.GetLens(0)->name, "2x");
    EXPECT_EQ(zoom.GetLens(1), nullptr);
    EXPECT_EQ(zoom.GetTotalCounts(0), 21000);
    EXPECT_EQ(zoom.GetReference(), 7);
    EXPECT_EQ(zoom.GetOffset(0, 2), 0.0);
    EXPECT_EQ(zoom.GetLens(0)->lightLevels[24], 0);
}

// A disk that loses a file may leave it full of zeros, or another record in its place: neither is
// a zoom file, and the zoom keeps what it had.
TEST(ZoomFile, ARecordOfAnotherNameIsRefused) {
    const TempInstallation installation;
    const std::string whole = ZoomFile(true);
    std::string zeros = whole;
    // Ten bytes cover the name: its length and nine letters. Index 1 is the first letter, so the
    // other file differs only in its case.
    zeros.replace(0, 10, 10, '\0');
    std::string renamed = whole;
    renamed[1] = 'B';
    for (const std::string& damaged : {zeros, renamed}) {
        CZoom zoom;
        installation.Write("Settings/zoom.cfg", damaged);
        EXPECT_FALSE(zoom.OpenCfg());
        EXPECT_EQ(zoom.GetPort(), 0);
    }
}

TEST(ZoomTable, SpreadsItsLensesOverTheTravel) {
    CZoom zoom;
    zoom.SetPixel(10, 0.5, 0.5);
    zoom.SetTotalCounts(0, 21000);
    zoom.SetLensTotal(11);
    EXPECT_EQ(zoom.GetLens(10)->counts, 19090);
    EXPECT_EQ(zoom.GetPixelX(10), 0.5);
    zoom.SetLensTotal(5);
    // The step stays at 21000 / 11 = 1909, cut to a whole number, and is not spread anew over five
    // lenses, which would give 4200.
    EXPECT_EQ(zoom.GetLens(4)->counts, 4 * 1909);
    EXPECT_EQ(zoom.GetPixelX(10), -1.0);
}

TEST(ZoomTable, TakesEachFieldOfViewFromThePixelSizeAndTheImageWidth) {
    CZoom zoom;
    zoom.SetImageSize(640);
    zoom.SetScreenSize(300.0);
    zoom.SetPixel(3, 0.01, 0.02);
    zoom.Updatelens();
    // The field of view is 640 * 0.01 = 6.4 from the X size alone, and the magnification is 300 /
    // 6.4 = 46.875.
    EXPECT_DOUBLE_EQ(zoom.GetFov(3), 6.4);
    EXPECT_DOUBLE_EQ(zoom.GetLens(3)->magnification, 46.875);
    EXPECT_DOUBLE_EQ(zoom.GetMag(3), 46.875);

    zoom.SetPixel(3, 0.0, 0.02);
    zoom.Updatelens();
    // A zero pixel size gives no width to divide by: the lens then stores a magnification of 1,
    // while GetMag answers -1.
    EXPECT_EQ(zoom.GetFov(3), 0.0);
    EXPECT_EQ(zoom.GetLens(3)->magnification, 1.0);
    EXPECT_EQ(zoom.GetMag(3), -1.0);
    EXPECT_EQ(zoom.GetFov(11), -1.0);
}

TEST(ZoomTable, PicksTheNearestFieldOfViewAndTheLowerLensOfATie) {
    CZoom zoom;
    zoom.SetLensTotal(3);
    zoom.SetImageSize(640);
    zoom.SetScreenSize(300.0);
    // Divided by 640 these widths are 1/64, 3/256 and 1/256, which a double holds exactly, so the
    // tie below is a true one.
    for (const auto& [lens, fov] : {std::pair{0, 10.0}, {1, 7.5}, {2, 2.5}})
        zoom.SetPixel(lens, fov / 640, 0.0);
    zoom.Updatelens();
    EXPECT_THAT(zoom.GetFovRange(), FieldsAre(10.0, 2.5));
    EXPECT_THAT(zoom.GetZoomMagRange(), FieldsAre(30.0, 120.0));

    // 5.0 is 2.5 away from both 7.5 and 2.5, and lens 1 wins over lens 2.
    EXPECT_TRUE(zoom.MoveToFov(5.0));
    EXPECT_EQ(zoom.GetCurLensIndex(), 1);
    EXPECT_FALSE(zoom.MoveToFov(20000.0));
}

}  // namespace
}  // namespace kep

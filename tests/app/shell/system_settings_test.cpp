#include "app/shell/system_settings.h"

#include <gtest/gtest.h>

#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

class SystemSettings : public testing::Test {
protected:
    CSystemSettings Load(std::string_view text, int model = 30) {
        CSystemSettings settings{model};
        settings.LoadSettings(Profile{folder.Write("kep.ini", text)});
        return settings;
    }

    TempFolder folder;
};

TEST_F(SystemSettings, ReadsAndWritesEachSortOfKeyInItsStoredForm) {
    CSystemSettings settings = Load(
        "[Optics]\nCalibration3=Lens1 0.0052 0.0051\nQCalSizeY4=0.25\n"
        "[program]\ndelay=1.5\nChange Calibration=0\nAutoLoadCADOverlay=a.dxf\n"
        "[Motion]\nPositions9m3=-2.5\nPosition21=7\n[YAxis]\nLinearMapActual=1.0005\n");
    EXPECT_EQ(settings.optics.lenses[2].name, "Lens1");
    EXPECT_EQ(settings.optics.lenses[2].pixelY, 0.0051);
    EXPECT_EQ(settings.motion.positions[9][kAxisR], -2.5);
    EXPECT_EQ(settings.motion.position2[kAxisY], 7);
    EXPECT_FALSE(settings.general.init);

    Profile saved{folder / "saved.ini"};
    settings.SaveSettings(saved);
    const std::array<const char*, 3> keys[] = {
        {"General", "Init", "1"},
        {"Optics", "Calibration3", "Lens1 0.0052000000 0.0051000000"},
        {"Optics", "Calibration50", "Cal50 0.0100000000 0.0100000000"},
        {"Optics", "QCalSizeY4", "0.250000"},
        {"Optics", "Objective0", "zoom.cfg"},
        {"Optics", "Objective8", "zoom8.cfg"},
        {"Program", "Delay", "1.5"},
        {"Program", "Change Calibration", "0"},
        {"Program", "IOCommandIndex7", "7"},
        {"Program", "AutoLOadCADOverlay", "a.dxf"},
        {"Vision", "Camera2", "Camera2"},
        {"Display", "FeatureBkColor", "12632256"},
        {"Display", "PartLinkColor", "16711680"},
        {"XAxis", "LinearMapNominal", "-0.1000000000"},
        {"YAxis", "LinearMapActual", "1.0005000000"},
    };
    for (const auto& [section, key, text] : keys)
        EXPECT_EQ(saved.GetString(section, key), text) << key;

    // The overlay's switch and its file survive a save together.
    settings.program.autoLoadCadOverlay = true;
    settings.SaveSettings(saved);
    settings.LoadSettings(saved);
    EXPECT_TRUE(settings.program.autoLoadCadOverlay);
    EXPECT_EQ(settings.program.autoLoadCadOverlayPath, "a.dxf");
}

TEST_F(SystemSettings, KeepsTheCalibrationOfALensWhoseNameIsNotOneWord) {
    CSystemSettings settings;
    settings.optics.lenses[0] = {"Lens 2x", 0.0004, 0.0005};
    settings.optics.lenses[1] = {"", 0.0006, 0.0007};
    settings.optics.lenses[2] = {"Ring\tlight", 0.0008, 0.0009};  // as a calibration file gives it
    Profile profile{folder / "kep.ini"};
    settings.SaveSettings(profile);
    settings.LoadSettings(profile);
    EXPECT_EQ(settings.optics.lenses[0].pixelX, 0.0004);
    EXPECT_EQ(settings.optics.lenses[1].pixelX, 0.0006);
    EXPECT_EQ(settings.optics.lenses[2].name, "Ring_light");
    EXPECT_EQ(settings.optics.lenses[2].pixelX, 0.0008);
    EXPECT_EQ(settings.optics.lenses[2].pixelY, 0.0009);
}

TEST_F(SystemSettings, BoundsWhatItReads) {
    for (const auto& [stored, loaded] : {std::pair{"0", 1}, {"60", 50}, {"-1", 50}, {"65539", 3}})
        EXPECT_EQ(Load(std::string{"[Optics]\nTotalLens="} + stored).optics.totalLens, loaded);
    EXPECT_EQ(Load("[Optics]\nCurLens=-1").optics.CurrentLens(), nullptr);
    EXPECT_EQ(Load("[Zoom]\nType=2", 30).zoom.type, 2);
    EXPECT_EQ(Load("[Zoom]\nType=2", 1).zoom.type, 0);
}

TEST_F(SystemSettings, SortsModelsIntoSeries) {
    const struct {
        int model, type;
        char series;
    } cases[] = {{9, 7, 's'},    {100, 7, 's'},  {100, 1, '1'}, {105, 1, '1'},
                 {105, 7, '-'},  {1999, 7, '1'}, {29, 7, '2'},  {40, 7, '3'},
                 {4000, 7, '3'}, {41, 7, '4'},   {900, 7, '-'}, {8999, 7, '4'}};
    for (const auto& [model, type, series] : cases) {
        const CSystemSettings s{model, type};
        EXPECT_EQ(
            std::tuple(s.IsSmallModel(), s.IsModelSeries1(), s.IsModelSeries2(), s.IsModelSeries3(),
                       s.IsModelSeries4()),
            std::tuple(series == 's', series == '1', series == '2', series == '3', series == '4'))
            << model << " of type " << type;
    }
}

TEST_F(SystemSettings, ClassesTheScreenByWidthAndShape) {
    const struct {
        Size screen;
        int number;
        bool large, wide;
    } cases[] = {{{1152, 864}, 1, false, false}, {{1280, 1024}, 2, true, false},
                 {{1920, 1280}, 3, true, false}, {{1366, 768}, 4, false, true},
                 {{1600, 900}, 5, false, true},  {{1680, 1050}, 6, true, true},
                 {{1920, 1080}, 7, true, true},  {{3840, 2160}, 8, true, true}};
    for (const auto& [screen, number, large, wide] : cases) {
        CSystemSettings s;
        ASSERT_TRUE(s.ClassifyScreen(screen));
        EXPECT_EQ(std::tuple(static_cast<int>(s.general.screenRes), s.largeScreen, s.wideScreen),
                  std::tuple(number, large, wide));
    }
}

}  // namespace
}  // namespace kep

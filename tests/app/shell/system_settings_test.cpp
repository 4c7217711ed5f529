/*
 * Settings are loaded from short ini texts or built in memory, saved to a profile in a temporary
 * folder, and then checked either as stored strings or as values loaded back. String checks pin
 * the exact key names and number formats, while reload checks pin what survives a save. Defaults
 * are tested by loading an empty text and saving, so the constructor's model and type decide the
 * result. The last tests leave files aside and query how a model, type or screen size is
 * classified.
 */
#include "app/shell/system_settings.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/text/text.h"

#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

// gtest builds a new fixture for each test, so tests share no settings object and no folder
// object.
class SystemSettings : public testing::Test {
protected:
    // The text goes through a real file, so parsing is covered as well as the assignment to
    // fields. The model must be given at construction, before the load, because some loaded values
    // depend on it; the machine type stays at the constructor's default. Calls within one test
    // write to the same kep.ini.
    CSystemSettings Load(std::string_view text, int model = 30) {
        CSystemSettings settings{model};
        settings.LoadSettings(Profile{folder.Write("kep.ini", text)});
        return settings;
    }

    TempFolder folder;
};

TEST_F(SystemSettings, ReadsAndWritesEachSortOfKeyInItsStoredForm) {
    // Keys are deliberately given in another letter case than the saved form, such as [program]
    // and delay, so the load has to match them regardless of case. Trailing digits are indices:
    // Calibration3 counts from one and lands in lenses[2], Positions9m3 is row 9 and axis 3
    // (kAxisR), and Position21 is axis 1 (kAxisY) of position2, not a position numbered 21.
    CSystemSettings settings = Load(
        "[Optics]\nCalibration3=Lens1 0.0052 0.0051\nQCalSizeY4=0.25\n"
        "[program]\ndelay=1.5\nChange Calibration=0\nAutoLoadCADOverlay=a.dxf\n"
        "[Motion]\nPositions9m3=-2.5\nPosition21=7\n[YAxis]\nLinearMapActual=1.0005\n");
    EXPECT_EQ(settings.optics.lenses[2].name, "Lens1");
    EXPECT_EQ(settings.optics.lenses[2].pixelY, 0.0051);
    EXPECT_EQ(settings.motion.positions[9][kAxisR], -2.5);
    EXPECT_EQ(settings.motion.position2[kAxisY], 7);
    // The text has no Init key, so the flag loads as false, yet the save below is expected to
    // store 1.
    EXPECT_FALSE(settings.general.init);

    Profile saved{folder / "saved.ini"};
    settings.SaveSettings(saved);
    // Each row is section, key and stored text. Rows for keys that were in the loaded text show
    // how a value is reformatted, for instance 0.0052 padded to twelve decimals; the others, such
    // as Calibration50 and Objective8, show that defaults are written too.
    const std::array<const char*, 3> keys[] = {
        {"General", "Init", "1"},
        {"Optics", "Calibration3", "Lens1 0.005200000000 0.005100000000"},
        {"Optics", "Calibration50", "Cal50 0.010000000000 0.010000000000"},
        {"Optics", "QCalSizeY4", "0.250000000000"},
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
    // The profile already holds the first save, so this one also covers writing over existing
    // keys.
    settings.SaveSettings(saved);
    settings.LoadSettings(saved);
    EXPECT_TRUE(settings.program.autoLoadCadOverlay);
    EXPECT_EQ(settings.program.autoLoadCadOverlayPath, "a.dxf");
}

// A quick calibration's target is kept in inches: a 3 mm one comes back as 3 mm, not 2.999994, or
// every calibration against it would be off by as much.
TEST_F(SystemSettings, AQuickCalibrationTargetComesBackAsTyped) {
    CSystemSettings settings = Load("");
    // The stored form has twelve decimals. 3 / 25.4 is saved as 0.118110236220, which times 25.4
    // is 2.999999999988 and prints as 3.0000000000. Six decimals would store 0.118110 and give
    // 2.999994.
    settings.optics.quickCalibrations[0] = {.sizeX = 3.0 / 25.4, .sizeY = 2.5 / 25.4, .type = 0};
    Profile saved{folder / "saved.ini"};
    settings.SaveSettings(saved);
    // A separate object does the reading, so the sizes checked can only have come through the file
    // and not from the values set above.
    CSystemSettings again = Load("");
    again.LoadSettings(saved);
    EXPECT_EQ(fmt::format("{:.10f}", again.optics.quickCalibrations[0].sizeX * 25.4),
              "3.0000000000");
    EXPECT_EQ(fmt::format("{:.10f}", again.optics.quickCalibrations[0].sizeY * 25.4),
              "2.5000000000");
}

// A lens calibrated at 0.04 mm a pixel reads 0.0400000000 mm again after a save, not 0.0399999987.
TEST_F(SystemSettings, ALensPixelSizeComesBackAsCalibrated) {
    CSystemSettings settings = Load("");
    // 0.04 / 25.4 is saved as 0.001574803150, which comes back as 0.04000000001 mm and prints as
    // 0.0400000000. Ten decimals would store 0.0015748031 and give 0.0399999987.
    settings.optics.lenses[0] = {.name = "Lens1", .pixelX = 0.04 / 25.4, .pixelY = 0.05 / 25.4};
    Profile saved{folder / "saved.ini"};
    settings.SaveSettings(saved);
    CSystemSettings again = Load("");
    again.LoadSettings(saved);
    EXPECT_EQ(fmt::format("{:.10f}", again.optics.lenses[0].pixelX * 25.4), "0.0400000000");
    EXPECT_EQ(fmt::format("{:.10f}", again.optics.lenses[0].pixelY * 25.4), "0.0500000000");
}

// Every key of the record as a first save writes it, to the character.
std::vector<std::array<std::string, 3>> FirstSaveOfModel30() {
    std::vector<std::array<std::string, 3>> keys;
    // Takes a compact "key=value;key=value" list. A value may be empty, as in "SPCPath=", but
    // can't contain a semicolon.
    const auto section = [&](std::string_view name, std::string_view lines) {
        for (const std::string& line : Split(lines, ';')) {
            // The split is at the first equals sign, so each entry needs one: without it find
            // returns npos, npos + 1 wraps to 0, and the whole entry would become both key and
            // value.
            const auto equals = line.find('=');
            keys.push_back({std::string{name}, line.substr(0, equals), line.substr(equals + 1)});
        }
    };
    // Both ends of the range are included. The value is a callable given the number, so that a
    // default can contain it, as in "Cal7" for Calibration7.
    const auto numbered = [&](const char* name, const char* stem, int from, int to, auto value) {
        for (int n = from; n <= to; ++n)
            keys.push_back({name, fmt::format("{}{}", stem, n), value(n)});
    };
    // Adapts a fixed string to the callable that numbered expects, ignoring the number. The lambda
    // holds its own copy of the string, so it doesn't depend on the parameter's lifetime.
    const auto text = [](std::string value) { return [value](int) { return value; }; };
    section("General",
            "Init=1;Version=0;Language=0;ScreenRes=1;Mode=0;ToolBar=0;SPCPath=;EnableDatabase=0;"
            "DatabaseName=KEP Measurement;ComputerType=0;Operation=0");
    section("System",
            "GraphAutoFit=1;Page=0;ImageSource=0;ShowGrayScale=0;AutoFormFit=0;Check1=;Check2=;"
            "AutoMeasure=1;DrawingBar=1;UnitMilUm=0;DualMonitor=0");
    section("Lighting",
            "Scale=100;ShowLightDlg=0;LightDlgSize=0;LightDlgShape=0;LightDlgType=0;"
            "Source1=Coaxis;Source2=Back;Source3=Surface;Source4=Light4;Source5=Light5;"
            "Source6=Light6;Source7=Light7;Source8=Light8");
    // "Change Calibration" contains a space and two keys are spelled with "AutoLOad"; these are
    // the stored names, so tidying them here would change what is looked up.
    section("Program",
            "AutoZero=0;AutoAlign=0;AutoBackup=0;BackupTime=15;ShowRunTime=0;Sound=1;ClearAt=-1;"
            "AutoAddText=0;Change Calibration=1;Delay=2.0;AutoLoadProg=0;AutoLOadProgPath=;"
            "AutoLOadCADOverlay=");
    numbered("Program", "IOCommandIndex", 0, 7, [](int n) { return std::to_string(n); });
    section("Vision",
            "ImageMode=0;ImageShift=0;OffsetX=0;OffsetY=0;ImagePath=;ImageComparePath=;"
            "MaxImageView=0;CheckClipboardImage=0;GreenSync=0;ProcessAtCapture=0;TimeStamp=0;"
            "ShowWithScale=0;SaveInfoFile=0;MeasurePicker=0;ShowEdgeColor=255;ShowEdgeType=1;"
            "BlinkOriginOffsetX=0;BlinkOriginOffsetY=0;BlinkSizeIncX=0;ImageFilePath=;"
            "PreviewMode=1");
    numbered("Vision", "Camera", 1, 8, [](int n) { return fmt::format("Camera{}", n); });
    section("Result", "ResultType=1;ResultFeatures=0;ResultMeasures=1;AutoSPCStartEnd=1");
    section("Report", "Template=;DataType=0");
    section("Tool", "WarnUpdate=1;Hide=0;EdgeDetection=0;VisualToolAtEdit=0;VisualToolAtRun=0");
    // Objective0 is listed by hand because its default has no digit, while Objective1 to
    // Objective8 default to zoom1.cfg to zoom8.cfg.
    section("Optics", "CurLens=0;TotalLens=10;Objective0=zoom.cfg");
    // All 50 calibrations are expected in the file although TotalLens defaults to 10, so the count
    // doesn't limit what is saved.
    numbered("Optics", "Calibration", 1, 50,
             [](int n) { return fmt::format("Cal{} 0.010000000000 0.010000000000", n); });
    numbered("Optics", "Objective", 1, 8, [](int n) { return fmt::format("zoom{}.cfg", n); });
    numbered("Optics", "QCalSizeX", 1, 4, text("0.000000000000"));
    numbered("Optics", "QCalSizeY", 1, 4, text("0.000000000000"));
    numbered("Optics", "QCalType", 1, 4, text("1"));
    section("Zoom", "Type=0;Drive=0;Port=0;Steps=24;Display=0;Focus=0");
    section("Laser",
            "LineTemplate=0;LineCurve=0;SaveFormat=0;ShowGrid=0;DrawType=0;AreaCurve=0;"
            "KeepScaling=0;ColorArea=1;InvertLineDraw=0;InvertAreaDraw=0;ZoomScale=1.000000");
    section("Windows",
            "ShowGraphics=1;Show3DText=0;ShowScrollBar=0;ViewPointType=1;ViewTextPos=0;"
            "ViewLabel=1;ViewValue=0;ViewNumber=0;MultipleViewport=0;ViewAngleX0=0;ViewAngleY0=0;"
            "ViewAngleZ0=0;ViewAngleX1=-90;ViewAngleY1=0;ViewAngleZ1=0;ViewAngleX2=0;"
            "ViewAngleY2=90;ViewAngleZ2=0;RenderAngleX=0;RenderAngleY=0;RenderAngleZ=0;"
            "RenderScaleX=0;RenderScaleY=0;RenderScaleZ=0");
    section("Display",
            "DROType=1;DroAbsColor=65535;DroIncColor=16777215;DroBkColor=0;"
            "FeatureTextColor=16777215;FeatureBkColor=12632256;PartBKColor=16777215;"
            "PartNormalColor=0;PartHighLightColor=255;PartMoveOverColor=65280;"
            "PartLinkColor=16711680;CADOverlayColor=255;DrawMeasure=0;DrawText=0");
    section("Motion",
            "ReverseMoveX=0;ReverseMoveY=0;OutputAxis=7;JoystickRButton=0;UseIndex=0;"
            "MoveonImage=0;SoftLimitZ=1;KeymoveZ=1;JoystickDeadbankX=20;JoystickDeadbankY=20;"
            "JoystickDeadbankZ=40");
    // The axis digit is appended directly to the stem: "Position1" yields Position10 to
    // Position13, and "Positions0m" yields Positions0m0 to Positions0m3. Thirteen stems with four
    // axes make 52 keys.
    for (const char* stem : {"MoveOffset", "Position1", "Position2", "Positions0m", "Positions1m",
                             "Positions2m", "Positions3m", "Positions4m", "Positions5m",
                             "Positions6m", "Positions7m", "Positions8m", "Positions9m"})
        numbered("Motion", stem, 0, 3, text("0.000000"));
    // The nominal map of X has a default of its own, -0.1, unlike the other five values.
    section("XAxis", "LinearMapNominal=-0.1000000000;LinearMapActual=-1.0000000000");
    section("YAxis", "LinearMapNominal=-1.0000000000;LinearMapActual=-1.0000000000");
    section("ZAxis", "LinearMapNominal=-1.0000000000;LinearMapActual=-1.0000000000");
    return keys;
}

TEST_F(SystemSettings, AFirstSaveWritesEveryKeyWithItsDefault) {
    CSystemSettings settings = Load("");
    EXPECT_FALSE(settings.general.init);
    Profile saved{folder / "saved.ini"};
    settings.SaveSettings(saved);
    // The loop runs from the list to the file, so a key added to the save is only checked once it
    // has an entry in the list.
    for (const auto& [section, key, text] : FirstSaveOfModel30()) {
        // Find keeps a missing key apart from one stored empty. Several defaults are empty, such
        // as SPCPath, and a missing one shows up as "(none)" instead of matching.
        const auto stored = saved.Find(section, key);
        EXPECT_EQ(stored.value_or("(none)"), text) << section << " " << key;
    }
}

TEST_F(SystemSettings, DefaultsThatHangOnTheMachine) {
    // Each digit string holds six stored values in the order named beside the field. Neighbouring
    // rows bracket the limits: from model 9 to 10 at type 7, MeasurePicker, DrawMeasure and
    // DrawText turn off. Type matters too: at model 100, going from type 7 to type 1 turns off the
    // last two, and at model 1000, type 12 turns off DrawingBar.
    const struct {
        int model, type;
        std::string_view keys;  // DrawingBar MeasurePicker PreviewMode DROType DrawMeasure DrawText
    } cases[] = {{30, 7, "101100"},  {9, 7, "111111"},     {10, 7, "101100"},
                 {99, 7, "101100"},  {100, 7, "100111"},   {100, 1, "100100"},
                 {999, 9, "000100"}, {1000, 12, "000000"}, {1000, 7, "100000"}};
    for (const auto& [model, type, keys] : cases) {
        CSystemSettings settings{model, type};
        settings.LoadSettings(Profile{{}});
        Profile saved{folder / "saved.ini"};
        settings.SaveSettings(saved);
        std::string got;
        // This order must match the digits in the table. Only the first entry spells out
        // std::pair, which is enough to deduce the list's type for the braced ones.
        for (const auto& [section, key] : {std::pair{"System", "DrawingBar"},
                                           {"Vision", "MeasurePicker"},
                                           {"Vision", "PreviewMode"},
                                           {"Display", "DROType"},
                                           {"Display", "DrawMeasure"},
                                           {"Display", "DrawText"}})
            got += saved.GetString(section, key);
        EXPECT_EQ(got, keys) << "model " << model << " of type " << type;
    }
}

TEST_F(SystemSettings, KeepsTheCalibrationOfALensWhoseNameIsNotOneWord) {
    CSystemSettings settings;
    // A calibration is stored as name, X and Y separated by spaces, so whitespace in a name would
    // shift the fields: "Lens 2x" would put "2x" where the X size belongs. An empty name would let
    // the X size be taken for the name.
    settings.optics.lenses[0] = {"Lens 2x", 0.0004, 0.0005};
    settings.optics.lenses[1] = {"", 0.0006, 0.0007};
    settings.optics.lenses[2] = {"Ring\tlight", 0.0008, 0.0009};  // as a calibration file gives it
    Profile profile{folder / "kep.ini"};
    settings.SaveSettings(profile);
    settings.LoadSettings(profile);
    // Exact comparison works because these sizes have few decimals and lose nothing in the twelve
    // that are stored.
    EXPECT_EQ(settings.optics.lenses[0].pixelX, 0.0004);
    EXPECT_EQ(settings.optics.lenses[1].pixelX, 0.0006);
    // The tab comes back as an underscore, so such a name is changed by a save while its pixel
    // sizes are kept.
    EXPECT_EQ(settings.optics.lenses[2].name, "Ring_light");
    EXPECT_EQ(settings.optics.lenses[2].pixelX, 0.0008);
    EXPECT_EQ(settings.optics.lenses[2].pixelY, 0.0009);
}

TEST_F(SystemSettings, BoundsWhatItReads) {
    // The count ends up between 1 and 50, the number of stored calibrations. The last two rows fit
    // a value cut to 16 unsigned bits before it is bounded: 65539 is 65536 + 3 and gives 3, while
    // -1 becomes 65535 and is lowered to 50.
    for (const auto& [stored, loaded] : {std::pair{"0", 1}, {"60", 50}, {"-1", 50}, {"65539", 3}})
        EXPECT_EQ(Load(std::string{"[Optics]\nTotalLens="} + stored).optics.totalLens, loaded);
    // An index outside the lenses gives a null pointer, so callers have to check before using the
    // current lens.
    EXPECT_EQ(Load("[Optics]\nCurLens=-1").optics.CurrentLens(), nullptr);
    // The same stored type is kept for model 30 but read as 0 for model 1, so the bound depends on
    // the model.
    EXPECT_EQ(Load("[Zoom]\nType=2", 30).zoom.type, 2);
    EXPECT_EQ(Load("[Zoom]\nType=2", 1).zoom.type, 0);
}

TEST_F(SystemSettings, SortsModelsIntoSeries) {
    // The letter s marks a small model, a digit its series, and a dash a model that belongs to
    // none. Model 100 is small at type 7 but in series 1 at type 1, and 40 and 41 sit on either
    // side of the step from series 3 to 4.
    const struct {
        int model, type;
        char series;
    } cases[] = {{9, 7, 's'},    {100, 7, 's'},  {100, 1, '1'}, {105, 1, '1'},
                 {105, 7, '-'},  {1999, 7, '1'}, {29, 7, '2'},  {40, 7, '3'},
                 {4000, 7, '3'}, {41, 7, '4'},   {900, 7, '-'}, {8999, 7, '4'}};
    for (const auto& [model, type, series] : cases) {
        const CSystemSettings s{model, type};
        // All five answers are compared together, so a model that fell into two series at once
        // would fail, as would a dash row for which any answer is true.
        EXPECT_EQ(
            std::tuple(s.IsSmallModel(), s.IsModelSeries1(), s.IsModelSeries2(), s.IsModelSeries3(),
                       s.IsModelSeries4()),
            std::tuple(series == 's', series == '1', series == '2', series == '3', series == '4'))
            << model << " of type " << type;
    }
}

TEST_F(SystemSettings, ClassesTheScreenByWidthAndShape) {
    // Width alone doesn't decide either flag. 1366 and 1600 are wider than 1280 yet not large, and
    // 1920 is wide at a height of 1080 but not at 1280. In these rows a ratio of 1.5 (1920 by
    // 1280) is not wide and 1.6 (1680 by 1050) is.
    const struct {
        Size screen;
        int number;
        bool large, wide;
    } cases[] = {{{1152, 864}, 1, false, false}, {{1280, 1024}, 2, true, false},
                 {{1920, 1280}, 3, true, false}, {{1366, 768}, 4, false, true},
                 {{1600, 900}, 5, false, true},  {{1680, 1050}, 6, true, true},
                 {{1920, 1080}, 7, true, true},  {{3840, 2160}, 8, true, true}};
    for (const auto& [screen, number, large, wide] : cases) {
        // A new object for each row keeps flags set by one screen from carrying over to the next.
        CSystemSettings s;
        ASSERT_TRUE(s.ClassifyScreen(screen));
        EXPECT_EQ(std::tuple(static_cast<int>(s.general.screenRes), s.largeScreen, s.wideScreen),
                  std::tuple(number, large, wide));
    }
}

}  // namespace
}  // namespace kep

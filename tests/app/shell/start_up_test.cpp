#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/frames/main_frame.h"
#include "app/shell/command_line.h"
#include "app/shell/devices.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/language/lang_text.h"
#include "devbase/laser/laser.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/devices/laser_area.h"
#include "engine/devices/probe_rack.h"
#include "engine/devices/video_map.h"
#include "engine/output/link_settings.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "support/picture/dib_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/platform/fake_spreadsheet.h"
#include "tests/kit/platform/private_bus.h"
#include "tests/kit/platform/scoped_environment.h"
#include "tests/kit/platform/size_limit.h"
#include "tests/kit/ui/shown_labels.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class StartUp : public ProgramTest {
protected:
    /// As a disk that lost the file's tail leaves it; gives what is left.
    std::string CutInHalf(const std::filesystem::path& file) {
        const std::string whole = home.Read(file);
        std::string cut = whole.substr(0, whole.size() / 2);
        home.Write(file, cut);
        return cut;
    }

    std::filesystem::path SavePicture(const std::string& name, Size size) {
        home.Write(name, "");
        CLeadImage picture;
        picture.Create(size, 24);
        EXPECT_TRUE(picture.Save(home / name));
        return home / name;
    }

    static QWidget& Splash() { return *App().MainFrame().findChild<QWidget*>("Splash"); }
};

TEST_F(StartUp, MakesAnInstallationInAnEmptyFolderAndShowsThePictureOfTheCommandLine) {
    const auto picture = SavePicture("part.BMP", {320, 200});
    const std::vector<std::string> arguments{"--no-splash", std::filesystem::relative(picture)};
    {
        Installation installation{home / "new"};
        CMainApp program{ParseCommandLine(arguments)};
        ASSERT_TRUE(program.InitInstance());
        EXPECT_EQ(&program.Camera(), Engine().Vision(CameraSlot::Still));
        EXPECT_EQ(program.Camera().GetImageSize(), (Size{320, 200}));
        EXPECT_EQ(Settings().model, 1);
        EXPECT_TRUE(program.MainFrame().close());
    }
    for (const char* folder : {"Settings", "Program", "Result", "Image"})
        EXPECT_TRUE(std::filesystem::is_directory(home / "new" / folder)) << folder;
    EXPECT_EQ(Profile{home / "new/Settings/kep.ini"}.GetString("Vision", "ImagePath"), picture);
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

TEST_F(StartUp, AFirstStartShowsTheLiveCameraUnlessAPictureIsNamed) {
    Start({.model = 3000, .simulated = true, .profile = "[System]\nImageSource=1\n"});
    EXPECT_EQ(&App().Camera(), &Camera());

    Start({.model = 3000,
           .simulated = true,
           .options{.splash = false, .image = SavePicture("a.jpg", {64, 48})}});
    EXPECT_EQ(App().Camera().GetImageSize(), (Size{64, 48}));
}

TEST_F(StartUp, ASimulatedLaserAndProbeMeetThePartOnTheStage) {
    constexpr double kTop = 2.0 / 25.4;
    Start({.model = 3000,
           .simulated = true,
           .machine = "Laser=simulated\nProbe=simulated\n",
           .part = Part{}.Plate({0, 0}, 1.0, 1.0).AtHeight(kTop)});
    ASSERT_NE(Engine().Laser(), nullptr);
    Stage().WaitAbsPos(std::array{0.1, 0.1, 0.5 / 25.4});
    // In millimetres, from the stage's Z down to the top of the plate.
    EXPECT_NEAR(Engine().Laser()->Read(1), 1.5, 1e-6);

    // The probe's ball hangs at the stage's Z.
    Stage().WaitAbsPos(std::array{0.1, 0.1, kTop + 2.0 / 25.4});
    Stage().SetSetting(MotionSetting::AcknowledgeTrigger, 1);
    Stage().SetSetting(MotionSetting::Trigger, 1);
    EXPECT_NE(Stage().GetSetting(MotionSetting::Trigger), 1);
    Stage().WaitAbsPos(std::array{0.1, 0.1, kTop});
    Stage().SetSetting(MotionSetting::Trigger, 1);
    EXPECT_EQ(Stage().GetSetting(MotionSetting::Trigger), 1);
}

TEST_F(StartUp, AFittedProbeOpensTheProbeRack) {
    Start({.model = 3000, .simulated = true});
    EXPECT_FALSE(Engine().GetControl().probeRack);
    EXPECT_EQ(Engine().GetProbeRack().GetSize(), 0);

    Start({.model = 3000, .simulated = true, .machine = "Probe=simulated\n"});
    EXPECT_TRUE(Engine().GetControl().probeRack);
    ASSERT_EQ(Engine().GetProbeRack().GetSize(), 1) << "the default probe";
    EXPECT_EQ(Engine().GetProbeRack().GetAt(0)->GetName(), "Probe");
}

/// The message of a file read at start that could not be, with its cause and the copy kept.
auto KeptAside(const std::filesystem::path& file, const std::string& cause) {
    return testing::AllOf(testing::StartsWith("Fail to open file: " + file.string() + ": " + cause),
                          HasSubstr(file.filename().string() + ".damaged"));
}

// The stop saves the run history over its file: one that cannot be read is kept aside first.
TEST_F(StartUp, ADamagedRunHistoryIsNamedAndKeptAsideBeforeTheStopSavesOverIt) {
    Start({.model = 5000, .simulated = true});
    Exit();
    const std::filesystem::path file = home / "Result/history.pst";
    ASSERT_TRUE(std::filesystem::exists(file));
    home.Write(file, "\x07garbage");

    Restart();
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre(KeptAside(file, "it is not a whole run history")));
    Exit();
    EXPECT_EQ(home.Read("Result/history.pst.damaged"), "\x07garbage");
}

// The stop saves the light map, the image tools' kept settings, the comparison page's list and the
// picture enhancements over their files too.
TEST_F(StartUp, ADamagedFileThatTheStopSavesOverIsNamedAndKeptAsideFirst) {
    const struct {
        const char* profile;
        const char* file;
        const char* cause;
    } kFiles[] = {
        {"[Vision]\nMapLight=1\n", "Settings/maplight.pst", "it is not a whole light map"},
        {"[Tool]\nPersistant=1\n", "Settings/tool.pst", "it is not a whole file of tool settings"},
        {"", "Settings/compare.pst", "it is not a whole list of comparison pictures"},
        {"", "Settings/process.pst", "it is not a whole file of picture enhancements"},
    };
    for (const auto& [profile, name, cause] : kFiles) {
        Start({.model = 3000, .simulated = true, .profile = profile});
        Exit();
        const std::filesystem::path file = home / name;
        ASSERT_TRUE(std::filesystem::exists(file)) << name;
        const std::string cut = CutInHalf(file);
        Restart();
        EXPECT_THAT(desktop.TakeMessages(), ElementsAre(KeptAside(file, cause)));
        Exit();
        EXPECT_EQ(home.Read(std::string{name} + ".damaged"), cut);
    }
}

// A count of tool records beyond the group's twenty tools is no file that kep wrote, however many
// records follow it.
TEST_F(StartUp, AToolFileThatCountsMoreToolsThanThereAreIsNamedAndKeptAside) {
    Start({.model = 3000, .simulated = true, .profile = "[Tool]\nPersistant=1\n"});
    Exit();
    const std::filesystem::path file = home / "Settings/tool.pst";
    std::string bytes = home.Read(file);
    ASSERT_EQ(bytes.size(), 2052U);
    const std::string records = bytes.substr(10);
    bytes[4] = 21;  // the count, little-endian
    bytes += records;
    home.Write(file, bytes);
    Restart();
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre(KeptAside(file, "it is not a whole file of tool settings")));
    Exit();
    EXPECT_EQ(home.Read("Settings/tool.pst.damaged"), bytes);
}

// Nothing writes the camera's and the laser's maps at the stop, so a damaged one is only named:
// without it the machine measures uncorrected.
TEST_F(StartUp, ADamagedCameraOrLaserMapIsNamedAndLeftAsItIs) {
    Start({.model = 3000, .simulated = true});
    const std::filesystem::path camera = home / "Settings/default.vmp";
    const std::filesystem::path laser = home / "Settings/lasermap.pst";
    ASSERT_TRUE(Engine().GetVideoMapping().Save(camera));
    Engine().GetLaserArea().CreateMap(4);
    ASSERT_TRUE(Engine().GetLaserArea().SaveMap(laser));
    Restart();
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty()) << "whole maps are read without a word";
    EXPECT_TRUE(Engine().GetVideoMapping().IfEnabled());
    EXPECT_EQ(Engine().GetLaserArea().GetMapCount(), 4);

    const std::string cutCamera = CutInHalf(camera);
    const std::string cutLaser = CutInHalf(laser);
    Restart();
    EXPECT_THAT(
        desktop.TakeMessages(),
        ElementsAre(
            testing::StartsWith("Fail to open file: " + camera.string() +
                                ": it is not a whole camera map. The camera's distortion is not "
                                "corrected."),
            testing::StartsWith("Fail to open file: " + laser.string() +
                                ": it is not a whole laser map. The laser's heights are not "
                                "corrected.")));
    EXPECT_FALSE(Engine().GetVideoMapping().IfEnabled());
    Exit();
    EXPECT_EQ(home.Read(camera), cutCamera);
    EXPECT_EQ(home.Read(laser), cutLaser);
    EXPECT_FALSE(std::filesystem::exists(home / "Settings/default.vmp.damaged"));
    EXPECT_FALSE(std::filesystem::exists(home / "Settings/lasermap.pst.damaged"));
}

// The default rack is saved at start over a rack file that cannot be read: the operator hears
// which file it was, and its tips' calibration is kept aside first.
TEST_F(StartUp, ADamagedProbeFileIsNamedAndKeptAsideBeforeTheDefaultsAreSaved) {
    Start({.model = 3000, .simulated = true, .machine = "Probe=simulated\n"});
    desktop.TakeMessages();
    Exit();
    const std::filesystem::path file = home / "Settings/probe.cfg";
    const std::string cut = CutInHalf(file);
    Restart();
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre(KeptAside(file, "it is not a whole probe file")));
    EXPECT_EQ(home.Read("Settings/probe.cfg.damaged"), cut);
    ASSERT_EQ(Engine().GetProbeRack().GetSize(), 1) << "the default probe";
}

TEST_F(StartUp, ARestartRestoresTheSettingsOfProgramEngineAndStage) {
    Start({.model = 3000, .simulated = true});
    Settings().optics.curLens = 4;
    Settings().optics.lenses[4] = {"Macro", 0.00025, 0.00026};
    Settings().motion.linearMaps[kAxisY] = {.nominal = 2.0, .actual = 2.001};
    Settings().motion.linearMaps[kAxisZ] = {.nominal = 0.4, .actual = 2.0};
    Settings().system.page = Page::Laser;
    Settings().system.imageSource = ImageSource::Captured;
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Stage().GetAxisConfig(kAxisX).speed = 1.25;

    Restart();
    EXPECT_EQ(Engine().GetControl().pixelY, 0.00026);
    EXPECT_EQ(Engine().GetLens(Engine().GetCurLens()).name, "Macro");
    EXPECT_EQ(Engine().GetControl().unit, LengthUnit::Millimetre);
    EXPECT_EQ(Stage().GetAxisConfig(kAxisX).speed, 1.25);
    EXPECT_DOUBLE_EQ(Stage().GetAxisConfig(kAxisY).calibration, 1.0005);
    EXPECT_EQ(Stage().GetAxisConfig(kAxisZ).calibration, 1.0);
    EXPECT_EQ(Settings().system.page, Page::Image);
    EXPECT_TRUE(Settings().IsLiveSource());
    EXPECT_TRUE(Settings().moveThread);
}

TEST_F(StartUp, ASecondCopyIsRefusedAndWritesNothing) {
    Installation first{home.Path()};
    ASSERT_TRUE(first.CreateFolders() && first.LockForThisCopy());

    EXPECT_FALSE(TryStart({.profile = "[Optics]\nCurLens=3\n"}));
    Exit();
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(HasSubstr("still running")));
    EXPECT_EQ(home.Read("Settings/kep.ini"), "[Optics]\nCurLens=3\n");
}

TEST_F(StartUp, ARefusedStartSaysWhyAndLeavesTheMachinesConfigurationAlone) {
    const auto withoutCamera = [] { return Devices{.motion = std::make_unique<CMotion>()}; };
    const std::pair<StartOptions, const char*> cases[] = {
        {{.screen = Size{800, 600}}, "Require minimum screen resolution 1024 x 768"},
        {{.screen = Size{1024, 600}}, "The program requires minimum screen resolution 1024x768!"},
        {{.devices = withoutCamera}, "Fail to init camera: 22"},
    };
    for (const auto& [options, message] : cases) {
        EXPECT_FALSE(TryStart({.options = options}));
        Exit();
        EXPECT_THAT(desktop.TakeMessages(), ElementsAre(message));
        EXPECT_EQ(home.Read("Settings/kep.ini"), "");
        EXPECT_FALSE(FileExists(home / "Settings/manual.cfg"));
    }
}

TEST_F(StartUp, DamagedFilesDoNotStopIt) {
    std::string noise;
    for (int n = 0; n < 4096; ++n)
        noise += static_cast<char>(n * n * 31 + n / 3);
    Start({.model = 3000, .simulated = true});
    Exit();
    for (const auto& entry : std::filesystem::directory_iterator{home / "Settings"})
        home.Write(entry.path(), noise);
    for (const char* name : {"Russian.lng", "English.lng", "operator.pst", "zoom.cfg", "format.pst",
                             "tool.pst", "default.vmp", "Setup.bmp", "test.bmp"})
        home.Write(home / "Settings" / name, noise);

    Start({.model = 3000,
           .simulated = true,
           .profile = noise +
                      "\n[General]\nInit=1\nLanguage=1\nMode=77\n[System]\nPage=-4\nImageSource=1\n"
                      "[Vision]\nImagePath=test.bmp\n[Optics]\nCurLens=999\nCalibration1=x\n",
           .options{.splash = true}});
    EXPECT_EQ(Tr(CommandId::Save), "Save");
    EXPECT_EQ(App().Camera().GetImageSize(), (Size{640, 480}));
    EXPECT_THAT(desktop.TakeMessages(), testing::Contains(HasSubstr("RUSSIAN.LNG")));
}

// A number that is none as it stands is read as far as it goes, as ever, and one out of range is
// brought into it; the operator hears which key held what, and what was taken for it.
TEST_F(StartUp, ASettingNotUsedAsItStandsIsNamedWithWhatIsUsedInstead) {
    Start({.profile = "[General]\nInit=1\n[System]\nDisplayDigit=four\nFocusAxis=1x\n"
                      "Nominal=1e999\nPlus=0.002\nMinus=nan\nProbeType=99999999999\n"
                      "[Optics]\nCalibration1=Lens1 0.0004 0.0004\nCalibration2=Lens2 0,0004 "
                      "0,0004\nTotalLens=99\nCurObjective=70000\n"});
    EXPECT_EQ(Settings().optics.lenses[0].pixelX, 0.0004);
    EXPECT_EQ(Settings().optics.lenses[1].pixelX, kUncalibratedPixel);
    EXPECT_EQ(Engine().GetControl().resultDigits, 4);
    EXPECT_EQ(Engine().GetControl().focusAxis, 1);
    EXPECT_EQ(Engine().GetControl().defaultNominal, 0.0);
    EXPECT_EQ(Engine().GetControl().defaultPlus, 0.002);
    const std::vector<std::string> messages = desktop.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], HasSubstr((home / "Settings/kep.ini").string()));
    for (const char* named :
         {"System/DisplayDigit \"four\" (4 is used)", "System/FocusAxis \"1x\" (1 is used)",
          "System/Nominal \"1e999\" (0 is used)", "System/Minus \"nan\" (0 is used)",
          "System/ProbeType \"99999999999\" (2147483647 is used)",
          "Optics/Calibration2 \"Lens2 0,0004 0,0004\" (Lens2 0.01 0.01 is used)",
          "Optics/TotalLens \"99\" (50 is used)", "Optics/CurObjective \"70000\" (4464 is used)"})
        EXPECT_THAT(messages[0], HasSubstr(named));
    EXPECT_THAT(messages[0], testing::Not(HasSubstr("Plus")));
    EXPECT_THAT(messages[0], testing::Not(HasSubstr("Calibration1")));

    Restart();
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty()) << "what kep wrote back reads as it stands";

    // kep never writes the machine's description, so the value stays to be mended by hand.
    Exit();
    home.Write("Settings/installation.ini", "[Machine]\nModel=3000\nType=seven\n");
    Restart();
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre(HasSubstr((home / "Settings/installation.ini").string() +
                                      ", these values are not used as they stand: Machine/Type "
                                      "\"seven\" (7 is used).")));
    EXPECT_EQ(Settings().Machine().TypeCode(), 7);
}

// Noise leaves lines that are no setting; a cut leaves a last line without its end, as a file
// edited by hand may have too, so that line is read but the operator hears of it. Everything else
// in the file still counts, and nothing is thrown away.
TEST_F(StartUp, ADamagedSettingsFileIsReadWhereItCanAndKeptAsideAndTheOperatorIsToldWhatWasLost) {
    using namespace std::string_literals;
    const std::string damaged =
        "[General]\nInit=1\n[Optics]\nCalibration1=Lens1 0.0004 0.0004\n"
        "\x01\xfe\xff\0\x13\x88\n"s
        "Calibration2=Lens2 0.00043 0.00044\nCurLens=2\n"
        "Calibration3=Lens3 0.00041 0.00042";
    Start({.profile = damaged});
    EXPECT_EQ(Settings().optics.lenses[1].pixelX, 0.00043);
    EXPECT_EQ(Settings().optics.curLens, 2);
    EXPECT_EQ(Settings().optics.lenses[2].pixelX, 0.00041) << "a last line is read as it stands";
    const std::vector<std::string> messages = desktop.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], HasSubstr("kep.ini"));
    EXPECT_THAT(messages[0], HasSubstr("line 5"));
    EXPECT_THAT(messages[0], HasSubstr("Optics/Calibration3"));
    EXPECT_THAT(messages[0], HasSubstr("kep.ini.damaged"));
    EXPECT_EQ(home.Read("Settings/kep.ini.damaged"), damaged);

    Exit();
    EXPECT_THAT(home.Read("Settings/kep.ini"), HasSubstr("Calibration2=Lens2 0.00043"));
    Restart();
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    EXPECT_EQ(home.Read("Settings/kep.ini.damaged"), damaged);
}

// A disk that loses a file may leave it full of zeros. Such a stage record is no record: the stage
// keeps its speeds and travel, and the operator is told which file it was.
TEST_F(StartUp, AStageRecordOfZerosIsRefusedAndNamed) {
    Start({.model = 3000, .simulated = true});
    const AXIS_CONFIG before = Engine().Motion()->GetAxisConfig(0);
    ASSERT_GT(before.speed, 0.0);
    Exit();
    const std::filesystem::path file = home / "Settings/manual.cfg";
    home.Write(file, std::string(home.Read(file).size(), '\0'));

    Restart();
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(HasSubstr(file.string())));
    const AXIS_CONFIG& after = Engine().Motion()->GetAxisConfig(0);
    EXPECT_EQ(after.speed, before.speed);
    EXPECT_EQ(after.size, before.size);
}

// A network file flipped or cut where its own layout shows it: the link keeps its defaults
// rather than take a role, peer or port from damage, the operator hears which file it was, and
// the file is kept aside before the exit writes it over.
TEST_F(StartUp, ADamagedNetworkFileIsRefusedNamedAndKeptAside) {
    Start({.model = 3000, .simulated = true});
    Engine().TCPIPGetStruct() = {TcpRole::Server, 9000, 2, false, "192.0.2.1", "HELLO"};
    Exit();
    const std::filesystem::path file = home / "Settings/network.pst";
    const std::string whole = home.Read(file);
    std::string role = whole;
    role[4] = '\x03';
    std::string host = whole;
    host[host.find("192")] = '\x11';
    std::string last = whole;
    last.back() = '\x7F';
    const std::pair<std::string, std::string> kDamaged[] = {
        {role, "the link type is none of off, client and server"},
        {host, "the host name holds a control character"},
        {last, "the file's last word is not the one that every network file ends in"},
        {whole + '\0', "the file goes on after its last setting"},
        {whole.substr(0, whole.size() - 4), ""},
        {whole.substr(0, whole.find("HELLO")), ""},
    };
    for (const auto& [damaged, cause] : kDamaged) {
        std::filesystem::remove(home / "Settings/network.pst.damaged");
        home.Write(file, damaged);
        Restart();
        EXPECT_EQ(Engine().TCPIPGetType(), TcpRole::Client) << cause;
        EXPECT_EQ(Engine().TCPIPGetStruct().port, 8510) << cause;
        const std::vector<std::string> told = desktop.TakeMessages();
        ASSERT_EQ(told.size(), 1u) << cause;
        EXPECT_THAT(told[0],
                    testing::StartsWith("Fail to open file: " + file.string() + ": " + cause));
        EXPECT_THAT(told[0], HasSubstr("network.pst.damaged"));
        EXPECT_EQ(home.Read("Settings/network.pst.damaged"), damaged) << cause;
        Exit();
    }
    home.Write(file, whole);
    Restart();
    EXPECT_EQ(Engine().TCPIPGetType(), TcpRole::Server) << "the whole file is read";
    EXPECT_EQ(Engine().TCPIPGetStruct().greeting, "HELLO");
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

// Many editors leave the last line without its end; nothing of the file is lost, so nothing is
// kept aside, but the operator hears of it, since a cut file ends so too.
TEST_F(StartUp, ASettingsFileEditedByHandWithoutAFinalLineEndKeepsItsLastSetting) {
    Start({.profile = "[General]\nInit=1\n[Optics]\nCurLens=2"});
    EXPECT_EQ(Settings().optics.curLens, 2);
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre(testing::AllOf(HasSubstr("kep.ini"), HasSubstr("Optics/CurLens"))));
    EXPECT_FALSE(std::filesystem::exists(home / "Settings/kep.ini.damaged"));
}

// Read whole, a file of a gigabyte took four times that at start.
TEST_F(StartUp, ASettingsFileFarLargerThanAnyItWritesIsRefusedAndTheDefaultsAreUsed) {
    Start({.profile = "[Optics]\nCurLens=3\n"});
    Exit();
    constexpr std::uintmax_t kGigabyte = std::uintmax_t{1} << 30;
    std::filesystem::resize_file(home / "Settings/kep.ini", kGigabyte);  // sparse: no disk taken

    Restart();
    EXPECT_EQ(Settings().optics.curLens, CSystemSettings{}.optics.curLens);
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre(testing::AllOf(HasSubstr("kep.ini"), HasSubstr("too large"),
                                           HasSubstr("kep.ini.damaged"))));
    EXPECT_EQ(std::filesystem::file_size(home / "Settings/kep.ini.damaged"), kGigabyte);
}

// Writes past the size limit fail as on a full disk; the old file stays, and the operator learns
// which file it is and why.
TEST_F(StartUp, AFailedSettingsSaveNamesTheFileAndTheCause) {
    Start({.profile = "[Optics]\nCurLens=3\n"});
    {
        const SizeLimit full{2048};
        EXPECT_FALSE(App().SaveSettings());
    }
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre(testing::AllOf(HasSubstr((home / "Settings/kep.ini").string()),
                                           HasSubstr(std::strerror(EFBIG)))));
    EXPECT_EQ(home.Read("Settings/kep.ini"), "[Optics]\nCurLens=3\n");
}

/// The lines of a settings file, "Section/Key" to value.
std::map<std::string, std::string> KeysOf(std::string_view file) {
    std::map<std::string, std::string> keys;
    std::string section;
    for (const std::string& line : SplitLines(file)) {
        if (line.starts_with('[')) {
            section = line.substr(1, line.find(']') - 1);
        } else if (const auto equals = line.find('='); equals != line.npos) {
            keys[section + '/' + line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return keys;
}

/// Another value of the same form: a number one less, a switch turned, a text lengthened.
std::string Other(const std::string& key, const std::string& value) {
    // A first start, and a zoom that the stage drives, bring their own values.
    if (key == "General/Init" || key == "Zoom/ZoomEnabled")
        return value;
    if (key.starts_with("Optics/Calibration"))
        return "Lens" + key.substr(18) + " 0.005200000000 0.005100000000";
    if (value.find_first_not_of("-0123456789") == value.npos && !value.empty())
        return value == "0" ? "1" : std::to_string(std::stoi(value) - 1);
    if (value.find_first_not_of("-0123456789.") == value.npos && !value.empty())
        return ReplaceAll(value, "0.", "2.");
    return value + "x";
}

// Start-up sets these itself: the layout from the screen, the page and the picture by its rules,
// passwords as hashes, the pixel size from the current lens, links that do not answer switched
// off, tools that teach themselves switched off, and a relief that would be flat.
const std::set<std::string, std::less<>> kSetByStartUp = {
    "General/ScreenRes", "System/Page",          "System/ImageSource",
    "System/Check1",     "System/Check2",        "Optics/PixelX",
    "Optics/PixelY",     "Link/SheetConnect",    "Result/OutputComportAssign",
    "Tool/AutoTeach",    "Windows/RenderScaleZ",
};

TEST_F(StartUp, EverySettingComesBackAfterARestartAsItWasStored) {
    Start({.model = 3000});
    Exit();
    std::string changed;
    std::string section;
    for (const auto& [key, value] : KeysOf(home.Read("Settings/kep.ini"))) {
        const std::string name = key.substr(0, key.find('/'));
        if (name != section)
            changed += "[" + (section = name) + "]\n";
        changed += key.substr(key.find('/') + 1) + "=" + Other(key, value) + "\n";
    }
    const auto stored = KeysOf(changed);
    ASSERT_GT(stored.size(), 600U);

    Start({.model = 3000, .profile = changed});
    Exit();
    const auto saved = KeysOf(home.Read("Settings/kep.ini"));
    std::vector<std::string> lost;
    for (const auto& [key, value] : stored) {
        const auto found = saved.find(key);
        if (!kSetByStartUp.contains(key) && (found == saved.end() || found->second != value))
            lost.push_back(key + "=" + value);
    }
    EXPECT_THAT(lost, IsEmpty());
}

TEST_F(StartUp, SpeaksATranslatedLanguageAfterARestart) {
    Start();
    const std::string english = GetTextEntry(EngineText::CircleFitFailed);
    ASSERT_TRUE(Lang().ExportText(home / "texts.txt"));
    std::string texts = home.Read("texts.txt");
    texts = ReplaceAll(texts, "Save As...", "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC");
    texts = ReplaceAll(texts, english, "\xCE\xF8\xE8\xE1\xEA\xE0");
    ASSERT_TRUE(Lang().ImportText(home.Write("texts.txt", texts)));
    ASSERT_TRUE(Lang().SaveLanguageFile(home / "Settings/Russian.lng"));

    Start({.profile = "[General]\nLanguage=1\n"});
    app.Commands().Refresh();
    EXPECT_EQ(app.Commands().ActionOf(CommandId::SaveAs).text().toStdString(), "Сохранить");
    EXPECT_EQ(GetTextEntry(EngineText::CircleFitFailed), "Ошибка");

    Start();
    app.Commands().Refresh();
    EXPECT_EQ(app.Commands().ActionOf(CommandId::SaveAs).text().toStdString(), "Save As...");
    EXPECT_EQ(GetTextEntry(EngineText::CircleFitFailed), english);
}

TEST_F(StartUp, TheMenuBarTakesTitlesAndEntriesFromTheLanguageFile) {
    Start();
    ASSERT_TRUE(Lang().ExportText(home / "texts.txt"));
    std::string texts = home.Read("texts.txt");
    for (const auto& [from, to] : {std::pair{"\n61456 View\r", "\n61456 Ansicht\r"},
                                   {"\n61484 Graphics\r", "\n61484 Grafik\r"},
                                   {"\n61476 Image\r", "\n61476 Bild\r"}})
        texts = ReplaceAll(texts, from, to);
    ASSERT_TRUE(Lang().ImportText(home.Write("texts.txt", texts)));
    ASSERT_TRUE(Lang().SaveLanguageFile(home / "Settings/German.lng"));

    Start({.profile = "[General]\nLanguage=1\n"});
    QMenu* view = nullptr;
    for (const QAction* title : App().MainFrame().menuBar()->actions()) {
        if (title->text() == "Ansicht")
            view = title->menu();
    }
    ASSERT_TRUE(view);
    std::vector<std::string> popups;
    for (const QAction* entry : view->actions()) {
        if (entry->menu())
            popups.push_back(entry->menu()->title().toStdString());
    }
    EXPECT_THAT(popups, testing::IsSupersetOf({"Grafik", "Bild"}));
    EXPECT_THAT(popups, testing::Not(testing::Contains("Graphics")));
    view->popup({});
    WindowDriver{*view}.Screenshot("translated-menu");
    view->close();
}

// A dialog label or a message that the language file lacks shows its English text.
TEST_F(StartUp, ATextThatTheLanguageFileLacksFallsBackAndIsNeverBlank) {
    Start();
    ASSERT_TRUE(Lang().ExportText(home / "texts.txt"));
    // By section: the dialog title and a check box go, a label is translated, a message goes.
    const std::map<std::pair<std::string, std::string>, std::string> edits = {
        {{"55555", "532"}, ""},
        {{"44444", "2090"}, ""},
        {{"55555", "1506"}, "1506 Pfad"},
        {{"66666", "202"}, ""},
    };
    std::string section;
    std::string texts;
    for (const std::string& line : SplitLines(home.Read("texts.txt"))) {
        if (line.size() == 5 && line.find_first_not_of(line[0]) == line.npos)
            section = line;
        const auto edit = edits.find({section, line.substr(0, line.find(' '))});
        const std::string kept = edit == edits.end() ? line : edit->second;
        if (!kept.empty())
            texts += kept + "\r\n";
    }
    ASSERT_TRUE(Lang().ImportText(home.Write("texts.txt", texts)));
    ASSERT_TRUE(Lang().SaveLanguageFile(home / "Settings/German.lng"));

    // Its own list of data sources: the driver keeps what it read of an earlier one.
    const ScopedEnvironment sources{
        "ODBCINI", home.Write("odbc.ini", fmt::format("[KEP Measurement]\nDriver=SQLite3\n"
                                                      "Database={}\nNoCreat=1\n",
                                                      (home / "results.db").string()))
                       .string()};
    Start({.profile = "[General]\nLanguage=1\nEnableDatabase=1\n"});
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to open database"));
    dialogs.Expect([](WindowDriver& options) {
        EXPECT_EQ(options.Title(), "Save Image Options");
        EXPECT_EQ(options.TextOf(Id::FileDialog), "File Dialog");
        EXPECT_TRUE(ShowsLabel(options.Window(), "Pfad"));
        EXPECT_FALSE(ShowsLabel(options.Window(), "Path"));
        options.Screenshot("missing-texts");
        options.Cancel();
    });
    Command(CommandId::SaveImageOptions);
}

// A spreadsheet link set to connect is made at start; when nothing answers, the spreadsheet
// program is started once, and a link that still finds no partner is switched off.
TEST_F(StartUp, ASpreadsheetLinkIsMadeAtStartOrSwitchedOff) {
    PrivateBus bus;
    if (!bus)
        GTEST_SKIP() << "no bus daemon";
    const AnsweringAtOnce answering;
    FakeSpreadsheet spreadsheet;
    {
        std::unique_ptr<ConversationBus> partner = ConversationBus::Open();
        ASSERT_TRUE(partner && partner->Offer("Excel", spreadsheet));
        Start({.model = 3000, .profile = "[Link]\nSheetConnect=1\n"});
        EXPECT_TRUE(Engine().IfDDEConnected(Conversation::Sheet));
        EXPECT_THAT(desktop.TakeMessages(), testing::Contains("Connect to spreadsheet"));
        Exit();
    }

    const auto started = home / "started";
    const auto program = home.Write("sheet.sh", "#!/bin/sh\ntouch '" + started.string() + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const std::string profile = "[Link]\nSheetConnect=1\nExcelPath=" + program.string() + "\n";
    Start({.model = 3000, .profile = profile});
    EXPECT_TRUE(ServeUntil([&] { return std::filesystem::exists(started); }));
    EXPECT_FALSE(Engine().IfDDEConnected(Conversation::Sheet));
    EXPECT_FALSE(Engine().GetDDEConv(Conversation::Sheet).connect);
    EXPECT_THAT(desktop.TakeMessages(), testing::Not(testing::Contains("Connect to spreadsheet")));
    Exit();
    EXPECT_EQ(Profile{home / "Settings/kep.ini"}.GetString("Link", "SheetConnect"), "0");
}

TEST_F(StartUp, ClosingOffersToTakeAZWithoutAScaleBackToZero) {
    const struct {
        int model;
        double z;
        bool scaled, asked;
    } cases[] = {{3000, -0.002, false, true},
                 {3000, 0.0005, false, false},
                 {3000, -0.002, true, false},
                 {2999, -0.002, false, false}};
    for (const auto& [model, z, scaled, asked] : cases) {
        for (const Answer answer : {Answer::Yes, Answer::No}) {
            Start({.model = model, .simulated = true});
            Stage().GetAxisConfig(kAxisZ).hasScale = scaled;
            Stage().JumpTo({0.1, 0.1, z, 0});
            desktop.TakeMessages();
            if (asked)
                desktop.WillAnswer(answer);
            EXPECT_TRUE(App().MainFrame().close());
            App().ExitInstance();
            const auto messages = desktop.TakeMessages();
            if (asked)
                EXPECT_THAT(messages, ElementsAre("Do you want to move Z to 0?"));
            else
                EXPECT_THAT(messages, IsEmpty()) << model << " at " << z;
            const bool moved = asked && answer == Answer::Yes;
            EXPECT_NEAR(Stage().FlyPos(kAxisZ).value(), moved ? 0.0 : z, 1e-9) << model;
            Exit();
        }
    }
}

TEST_F(StartUp, TheSplashSwallowsTheKeyThatClosesIt) {
    Start({.options{.splash = true}});
    int helps = 0;
    int lightingPanels = 0;
    Doc().AddCommands({{CommandId::HelpTopics, [&] { ++helps; }},
                       // Offered whatever lights this machine has.
                       {CommandId::LightingPanel, [&] { ++lightingPanels; }, [] { return true; }}});
    app.Commands().AddKeys(App().MainFrame(), {CommandId::HelpTopics});
    Settings().lighting.showLightDlg = true;
    WindowDriver window = Window();
    ASSERT_TRUE(App().IsSplashShown());

    window.Press(Qt::Key_F1);
    EXPECT_FALSE(App().IsSplashShown());
    EXPECT_EQ(helps, 0);
    EXPECT_EQ(lightingPanels, 1);
    window.Press(Qt::Key_F1);
    EXPECT_EQ(helps, 1);
}

/// Counts the mouse presses that reach a widget.
class PressCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        presses += event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

TEST_F(StartUp, TheSplashSwallowsTheMouseButtonThatClosesIt) {
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        Start({.options{.splash = true}});
        QWidget& bar = *App().MainFrame().menuBar();
        PressCounter counter;
        bar.installEventFilter(&counter);
        ASSERT_TRUE(App().IsSplashShown());

        QTest::mouseClick(&bar, button, {}, {40, 5});
        EXPECT_FALSE(App().IsSplashShown()) << button;
        EXPECT_EQ(counter.presses, 0) << button;
        QTest::mouseClick(&bar, button, {}, {40, 5});
        EXPECT_EQ(counter.presses, 1) << button;
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    }
}

TEST_F(StartUp, TheSplashShowsTheInstallationsPictureAndClosesByItself) {
    Start({.options{.splash = true}});
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    WindowDriver{Splash()}.Screenshot("splash");
    SavePicture("Settings/Setup.bmp", {200, 120});
    Restart({.splash = true});
    EXPECT_EQ(Splash().size(), QSize(200, 120));
    EXPECT_TRUE(ServeUntil([] { return !App().IsSplashShown(); }));

    dialogs.Expect([](WindowDriver& about) {
        EXPECT_EQ(about.Title(), "About KEP");
        about.Screenshot("about");
        about.Ok();
    });
    Command(CommandId::About);
}

// A zoom file that cannot be read leaves the zoom at its defaults, and the operator hears which
// file it was before a calibration saves the defaults over it.
TEST_F(StartUp, AZoomFileThatCannotBeReadIsNamed) {
    Start({.model = 3000, .simulated = true});
    Exit();
    const std::filesystem::path file = home / "Settings/zoom.cfg";
    home.Write(file, std::string(64, '\0'));

    Restart();
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to open the file: " + file.string() +
                                                    ": it is not a whole zoom file"));
}

}  // namespace
}  // namespace kep

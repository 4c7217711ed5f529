/*
 * Drives the system set-up sheet the way a user would and checks what arrives in the settings, the
 * engine, the stage, the zoom and the files on disk. A test starts the program for some model,
 * queues a scripted turn, and then sends the SystemSetup command, during which the sheet opens and
 * plays that turn. Edit bundles the last two steps and ends with OK; tests that cancel queue their
 * own turn. A restart or an exit separates what was stored from what was merely held in memory.
 * The last fixture prepares a zoom that the stage's controller drives.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/frames/main_frame.h"
#include "app/ui/language/lang_text.h"
#include "devbase/laser/laser.h"
#include "devbase/motion/motion.h"
#include "devbase/motion/motion_settings.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/engine_text.h"
#include "engine/core/name_slot.h"
#include "engine/devices/laser_settings.h"
#include "engine/output/link_settings.h"
#include "platform/text/text.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using Files = std::map<std::string, std::string>;

class SystemSetup : public ProgramTest {
protected:
    /// Everything that the program keeps in its settings folder, as it saved it on exit.
    Files SavedSettings() {
        Exit();
        return ReadSettings();
    }

    /// What a first start adds to the settings is left out: it comes back the same from then on.
    Files SettledSettings() {
        // The first exit writes the settings, the restart reads them and completes them, and the
        // second exit writes the settled form. The program is stopped afterwards, so a caller has
        // to Restart before it sends a command.
        Exit();
        Restart();
        return SavedSettings();
    }

    // Reads the disk as it is now and leaves the program running, unlike SavedSettings. The keys
    // are bare file names, so a test asks for kep.ini without naming a subfolder.
    Files ReadSettings() {
        Files files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home / "Settings")) {
            if (!entry.is_regular_file() || entry.path().extension() == ".lock")
                continue;
            // Binary mode keeps the bytes as written, with no line end conversion; one test
            // searches network.pst for two raw bytes.
            std::ifstream in{entry.path(), std::ios::binary};
            std::ostringstream text;
            text << in.rdbuf();
            files[entry.path().filename().string()] = text.str();
        }
        return files;
    }

    /// The lines that went, marked -, and those that came, marked +.
    static std::vector<std::string> Changes(const std::string& before, const std::string& after) {
        // A multiset is sorted, as set_difference requires, and counts repeated lines. Order in
        // the file is ignored, so a line that merely moved is no change. For example, the lines A,
        // B, B against B, C give -A, -B, +C.
        const auto lines = [](const std::string& text) {
            std::multiset<std::string> lines;
            std::istringstream in{text};
            for (std::string line; std::getline(in, line);)
                lines.insert(line);
            return lines;
        };
        const auto old = lines(before);
        const auto now = lines(after);
        std::vector<std::string> changes;
        std::ranges::set_difference(old, now, std::back_inserter(changes));
        // Whole lines were compared and the cut comes afterwards. Two long lines that differ
        // beyond character 80 therefore still appear, as a - and a + entry with the same visible
        // text.
        for (std::string& line : changes)
            line = "-" + line.substr(0, 80);
        std::vector<std::string> added;
        std::ranges::set_difference(now, old, std::back_inserter(added));
        for (const std::string& line : added)
            changes.push_back("+" + line.substr(0, 80));
        return changes;
    }

    // Titles come in tab order with the & of the keyboard shortcut removed. A window without tabs
    // gives an empty list, by which the supervisor test tells the password prompt from the sheet.
    static std::vector<std::string> Tabs(WindowDriver& sheet) {
        std::vector<std::string> titles;
        if (const auto* tabs = sheet.Window().findChild<QTabWidget*>())
            for (int n = 0; n < tabs->count(); ++n)
                titles.push_back(tabs->tabText(n).remove('&').toStdString());
        return titles;
    }

    /// Where two pages share a title: the `nth` of them.
    static void OpenTab(WindowDriver& sheet, const std::string& title, int nth) {
        auto* tabs = sheet.Window().findChild<QTabWidget*>();
        ASSERT_TRUE(tabs);
        for (int n = 0; n < tabs->count(); ++n)
            if (tabs->tabText(n).remove('&').toStdString() == title && nth-- == 0) {
                tabs->setCurrentIndex(n);
                // Lets the newly shown page settle before the turn goes on to use its controls.
                QApplication::processEvents();
                return;
            }
        FAIL() << "no page " << title;
    }

    // The turn is queued before the command, because the sheet opens and closes while the command
    // runs. Once Edit returns, the results of OK can be checked.
    void Edit(std::function<void(WindowDriver&)> turn) {
        dialogs.Expect([turn](WindowDriver& sheet) {
            turn(sheet);
            sheet.Ok();
        });
        Command(CommandId::SystemSetup);
    }
};

// The arguments of Start for one run. `machine` is text made of whole lines, such as
// "Laser=simulated\n", that name the devices fitted.
struct Machine {
    int model;
    int typeCode;
    bool simulated;
    std::string machine;
};

class EveryModel : public SystemSetup, public testing::WithParamInterface<Machine> {};

// The sheet shows lengths rounded to a few decimals and converted to the current unit. A page that
// read its untouched fields back would store the rounded figures, and this comparison would list
// the changed lines.
TEST_P(EveryModel, ABareOkChangesNoSettingInEitherUnit) {
    const Machine& m = GetParam();
    for (const LengthUnit unit : {LengthUnit::Inch, LengthUnit::Millimetre}) {
        SCOPED_TRACE(static_cast<int>(unit));
        Start({.model = m.model,
               .typeCode = m.typeCode,
               .simulated = m.simulated,
               .machine = m.machine});
        // Set before the first snapshot, so that the unit itself is part of `before` and does not
        // count as a change.
        Engine().GetControl().SetUnit(unit);
        const Files before = SettledSettings();
        // SettledSettings left the program stopped. The check that follows makes sure that the
        // unit came back from the disk, as otherwise both rounds might run in the same unit.
        Restart();
        ASSERT_EQ(Engine().GetControl().unit, unit);
        std::vector<std::string> shown;
        Edit([&shown](WindowDriver& sheet) { shown = Tabs(sheet); });
        const Files after = SavedSettings();
        // Without tabs the set-up sheet was not what opened, and the comparison below would pass
        // without having tested a page.
        ASSERT_FALSE(shown.empty());
        // Goes by the files of the first snapshot: one that has since vanished makes `at` throw,
        // while one that was added is not looked at.
        for (const auto& [name, text] : before)
            EXPECT_THAT(Changes(text, after.at(name)), testing::IsEmpty()) << name;
    }
}

// Models and type codes are mixed because the pages depend on them: model 15 has the short system
// page, type code 1 its own program page, type code 15 stands for a machine without a camera, and
// the last entry brings a laser.
INSTANTIATE_TEST_SUITE_P(SystemSetup, EveryModel,
                         testing::Values(Machine{5, 7, false, ""}, Machine{5, 1, false, ""},
                                         Machine{15, 7, true, ""}, Machine{30, 7, false, ""},
                                         Machine{30, 15, false, ""}, Machine{150, 7, true, ""},
                                         Machine{300, 1, true, ""},
                                         Machine{3000, 7, true, "Laser=simulated\n"}));

TEST_F(SystemSetup, ShowsThePagesOfTheMachineInOrder) {
    Start({.model = 3000, .simulated = true, .machine = "Laser=simulated\n"});
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.Title(), "System");
        // ElementsAre compares order and number, so a surplus page fails the test just as a
        // missing or misplaced one does.
        EXPECT_THAT(Tabs(sheet), testing::ElementsAre("System", "Optics", "Zoom", "Program",
                                                      "Feature", "View", "Tool", "Camera", "Stage",
                                                      "Lighting", "Video Mapping", "Laser"));
        sheet.Cancel();
    });
    Command(CommandId::SystemSetup);
}

TEST_F(SystemSetup, EveryPageWritesBackWhatSurvivesARestart) {
    Start({.model = 3000, .simulated = true});
    // The edits are all made in one sheet, so the values of a page must also survive leaving it
    // for the next one. OK then has to store them together.
    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::System);
        sheet.SetChecked(Id::Sound, false);
        sheet.Type(Id::ScreenWidth, "15.5");
        sheet.OpenPage(TextId::Optics);
        sheet.Type("CalRatio", "7.5");
        sheet.OpenPage(Id::Zoom);
        sheet.SetChecked(Id::AutoAdjustLighting);
        sheet.OpenPage(TextId::ProgramTitle);
        sheet.SetChecked(TextId::AutoSetZero);
        sheet.SetChecked(Id::Enable);
        // Zero is below the allowed range; the check after the restart expects it to have become
        // 1.
        sheet.Type(Id::TimeInterval, "0");
        sheet.OpenPage(TextId::Feature);
        // No family is chosen first, so the prefix belongs to the one on show when the page opens,
        // the tool.
        sheet.Type(Id::Prefix, "Pt");
        sheet.OpenPage(TextId::View);
        sheet.Type(Id::Plus, "0.002");
        sheet.OpenPage(EngineText::Tool);
        sheet.SetChecked(Id::ShiftTool);
        sheet.Choose(Id::SignY, "-1");
        sheet.OpenPage(EngineText::Camera);
        sheet.Type(Id::RefreshInterval, "0.5");
        sheet.OpenPage(Id::Stage);
        sheet.SetChecked(Id::ReverseMoveX);
        sheet.Type(Id::Size, "12");
        sheet.OpenPage(TextId::Lighting);
        sheet.Type(Id::Scaling, "80");
        sheet.Type(Id::Delay, "900");
    });
    Restart();

    // Both references are taken after the restart, so the checks see values that were read from
    // the disk.
    const CSystemSettings& s = Settings();
    const CONTROL_STRUCT& control = Engine().GetControl();
    EXPECT_EQ(s.program.sound, 0);
    EXPECT_DOUBLE_EQ(s.optics.monitorSize, 15.5);
    EXPECT_DOUBLE_EQ(s.optics.calRatio, 7.5);
    EXPECT_TRUE(control.autoZoomLighting);
    EXPECT_TRUE(s.program.autoZero);
    EXPECT_EQ(s.program.backupTime, 1) << "a backup every minute at the most often";
    EXPECT_EQ(Engine().GetFeatureName(NameSlot::Tool), "Pt");
    EXPECT_DOUBLE_EQ(control.defaultPlus, 0.002);
    EXPECT_TRUE(control.toolShift);
    EXPECT_EQ(control.signY, -1);
    EXPECT_DOUBLE_EQ(s.vision.refreshInterval, 0.5);
    EXPECT_TRUE(s.motion.reverseMoveX);
    EXPECT_DOUBLE_EQ(App().Motion().GetAxisConfig(kAxisX).size, 12.0);
    EXPECT_EQ(s.lighting.scale, 80);
    EXPECT_EQ(Engine().GetLightDelay(), 900);
}

TEST_F(SystemSetup, TheImageFolderAndTheFolderOfSavedPicturesSurviveARestart) {
    Start({.model = 3000, .simulated = true});
    // The two folders differ, so the test would notice if one stored path were used for the other.
    // One is typed in the set-up sheet, the other in the options for saving pictures.
    const std::string images = (home / "Parts").string();
    const std::string shots = (home / "Shots").string();
    Edit([&images](WindowDriver& sheet) {
        sheet.OpenPage(TextId::System);
        sheet.Type(Id::ImagePath, images);
    });
    dialogs.Expect([&shots](WindowDriver& options) {
        options.Type(Id::Path, shots);
        options.Ok();
    });
    Command(CommandId::SaveImageOptions);
    Restart();

    Edit([&images](WindowDriver& sheet) {
        sheet.OpenPage(TextId::System);
        EXPECT_EQ(sheet.TextOf(Id::ImagePath), images);
    });
    dialogs.Expect([&shots](WindowDriver& options) {
        EXPECT_EQ(options.TextOf(Id::Path), shots);
        options.Cancel();
    });
    Command(CommandId::SaveImageOptions);
}

TEST_F(SystemSetup, TheLaserPageKeepsTheSensorsScaleAndBiasAcrossARestart) {
    Start({.model = 3000, .simulated = true, .machine = "Laser=simulated\n"});
    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::Laser);
        sheet.Type(Id::ScalingField, "1.25");
        sheet.Type(Id::Bias, "-0.5");
    });
    Restart();

    ASSERT_NE(Engine().Laser(), nullptr);
    // An exact comparison is fine here: 1.25 and -0.5 have exact binary forms, and the text on
    // disk loses nothing of them.
    EXPECT_EQ(Engine().Laser()->Get(LaserReal::Scale), 1.25);
    EXPECT_EQ(Engine().Laser()->Get(LaserReal::Bias), -0.5);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::Laser);
        EXPECT_EQ(sheet.TextOf(Id::ScalingField), "1.2500");
        EXPECT_EQ(sheet.TextOf(Id::Bias), "-0.5000");
        sheet.Cancel();
    });
    Command(CommandId::SystemSetup);
}

TEST_F(SystemSetup, LengthsTypedInMillimetresOnTheStageAndLaserPagesSurviveARestart) {
    Start({.model = 3000, .simulated = true, .machine = "Laser=simulated\n"});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    // Stored lengths are in inches whatever the unit on show. The page therefore shows 10 x 25.4 =
    // 254.00, and the 127 typed there is stored as 127 / 25.4 = 5. In the same way the laser
    // offset of 0.1 shows as 2.5400, and 1.27 becomes 0.05.
    App().Motion().GetAxisConfig(kAxisX).size = 10.0;
    Engine().GetLaser().offsetY = 0.1;
    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::System);
        sheet.Type(Id::ScreenWidth, "380");
        sheet.OpenPage(Id::Stage);
        EXPECT_EQ(sheet.TextOf(Id::Size), "254.00");
        sheet.Type(Id::Size, "127");
        sheet.OpenPage(TextId::Laser);
        EXPECT_EQ(sheet.TextOf("Y"), "2.5400");
        sheet.Type("Y", "1.27");
    });
    Restart();
    EXPECT_DOUBLE_EQ(App().Motion().GetAxisConfig(kAxisX).size, 5.0);
    EXPECT_DOUBLE_EQ(Engine().GetLaser().offsetY, 0.05);
    // 380 / 25.4 is 14.9606, hence the tolerance instead of an exact value.
    EXPECT_NEAR(Settings().optics.monitorSize, 14.96, 0.005);

    // With the unit switched back, the same stored width appears in inches with one decimal: 14.96
    // reads 15.0.
    Engine().GetControl().SetUnit(LengthUnit::Inch);
    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::System);
        EXPECT_EQ(sheet.TextOf(Id::ScreenWidth), "15.0");
    });
}

// Read before any exit, as a crash would leave them.
TEST_F(SystemSetup, OkKeepsTheSettingsOnTheDiskAtOnceAndReportsAFailedSave) {
    Start({.model = 3000, .simulated = true});
    const Files before = ReadSettings();
    // Set in the engine and not on a page, to show that OK writes the link settings along with
    // those of the pages.
    Engine().TCPIPGetStruct().port = 8600;
    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::System);
        sheet.SetChecked(Id::Sound, false);
    });
    const Files after = ReadSettings();
    // Contains and not ElementsAre, because the settings were not settled first and a first start
    // may add lines of its own.
    EXPECT_THAT(Changes(before.at("kep.ini"), after.at("kep.ini")), testing::Contains("+Sound=0"));
    ASSERT_TRUE(after.contains("network.pst"));
    // 8600 is 0x2198, stored with the low byte first: 98 21.
    EXPECT_NE(after.at("network.pst").find("\x98\x21"), std::string::npos) << "port 8600";
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());

    std::filesystem::remove(home / "Settings/network.pst");
    // A folder in the file's place makes the write fail, while the other settings can still be
    // saved.
    std::filesystem::create_directory(home / "Settings/network.pst");
    Edit([](WindowDriver&) {});
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre(testing::StartsWith("Fail to save")));
    // Cleared away again, as the program also saves its settings when it exits.
    std::filesystem::remove(home / "Settings/network.pst");
}

TEST_F(SystemSetup, TheChosenLanguageRetitlesTheMenuBarAndAFileOfAnotherKindKeepsIt) {
    Start();
    // A second language is made from the program's own texts: export them, replace two titles,
    // import the result and save it as a language file. That way German.lng has all the other
    // entries too.
    ASSERT_TRUE(Lang().ExportText(home / "texts.txt"));
    std::string texts = home.Read("texts.txt");
    // The line break in front and the \r behind tie the pattern to a whole line, so other entries
    // that contain the word View stay as they are.
    for (const auto& [from, to] : {std::pair{"\n61456 View\r", "\n61456 Ansicht\r"},
                                   {"\n61484 Graphics\r", "\n61484 Grafik\r"}})
        texts = ReplaceAll(texts, from, to);
    ASSERT_TRUE(Lang().ImportText(home.Write("texts.txt", texts)));
    ASSERT_TRUE(Lang().SaveLanguageFile(home / "Settings/German.lng"));
    // The length is given because the text ends in zero bytes, which a plain conversion from a
    // literal would cut off.
    home.Write("Settings/French.lng", std::string{"\x08KEP LANH\0\0", 11});
    // Drops the imported texts from the running program; the check for View makes sure of that.
    // The later change to Ansicht can then be put down to the choice on the page.
    Restart();
    // Reads the menu bar anew on each call, as the titles change between calls. Submenus are
    // listed for the Ansicht menu alone and marked with >, so Grafik is found below it and not
    // beside it.
    const auto menus = [] {
        std::vector<std::string> titles;
        for (const QAction* title : App().MainFrame().menuBar()->actions()) {
            titles.push_back(title->text().toStdString());
            if (title->text() == "Ansicht")
                for (const QAction* entry : title->menu()->actions())
                    if (entry->menu())
                        titles.push_back(">" + entry->menu()->title().toStdString());
        }
        return titles;
    };
    EXPECT_THAT(menus(), testing::Contains("View"));

    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::System);
        sheet.Choose(Id::Language, "German");
        sheet.Screenshot("system-language");
    });
    EXPECT_THAT(menus(), testing::IsSupersetOf({"Ansicht", ">Grafik"}));
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());

    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::System);
        sheet.Choose(Id::Language, "French");
    });
    // The refused file must leave the German titles in place, not fall back to the built-in ones.
    EXPECT_THAT(menus(), testing::IsSupersetOf({"Ansicht", ">Grafik"}));
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre("Invalidate language file!"));
    EXPECT_EQ(Settings().general.language, 2);
}

TEST_F(SystemSetup, OnSeries1TheDigitsKeepWhatEitherPageChanged) {
    // Both pages have a field for the same setting. The page that was not edited still holds the
    // old number when OK stores the sheet, and must not write it over the new one. The two rounds
    // try it from either side.
    for (const auto& [page, digits] : {std::pair{TextId::View, 6}, {TextId::System, 3}}) {
        Start({.model = 15, .simulated = true});
        Edit([page = page, digits = digits](WindowDriver& sheet) {
            sheet.OpenPage(page);
            sheet.Type(Id::DisplayDigit, std::to_string(digits));
        });
        EXPECT_EQ(Engine().GetControl().resultDigits, digits) << static_cast<int>(page);
    }
}

TEST_F(SystemSetup, CancelChangesNothing) {
    Start({.model = 3000, .simulated = true});
    const Files before = SettledSettings();
    // The snapshot stopped the program, and the sheet needs it running.
    Restart();
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.SetChecked(Id::Sound, false);
        sheet.OpenPage(TextId::ProgramTitle);
        sheet.SetChecked(TextId::AutoSetZero);
        sheet.OpenPage(EngineText::Tool);
        sheet.SetChecked(Id::ShiftTool);
        sheet.OpenPage(Id::Stage);
        sheet.Type(Id::Size, "12");
        sheet.Cancel();
    });
    Command(CommandId::SystemSetup);
    // Taken after an exit on purpose: a cancelled value that had slipped into memory would be
    // written to the disk by then and show up as a change.
    const Files after = SavedSettings();
    for (const auto& [name, text] : before)
        EXPECT_THAT(Changes(text, after.at(name)), testing::IsEmpty()) << name;
}

/// The document takes the pages' values only once the sheet closes with OK, so while it is open
/// Apply has nothing to put in force.
TEST_F(SystemSetup, OffersNoApplyBeforeOk) {
    Start({.model = 3000, .simulated = true});
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_TRUE(sheet.IsShown(TextId::Apply));
        EXPECT_FALSE(sheet.IsEnabled(TextId::Apply));
        sheet.Cancel();
    });
    Command(CommandId::SystemSetup);
}

TEST_F(SystemSetup, IsRefusedWithoutTheSupervisor) {
    Start({.model = 30});
    ASSERT_TRUE(Settings().passwords.forSupervisor.Set("BOSS"));
    // With a password set and the access closed, the command has to ask for it first. Cancelling
    // that prompt must end the command without the sheet.
    Settings().passwords.supervisorOpen = false;
    dialogs.Expect([](WindowDriver& prompt) {
        EXPECT_TRUE(Tabs(prompt).empty()) << "the password comes first";
        prompt.Cancel();
    });
    Command(CommandId::SystemSetup);
    EXPECT_EQ(Settings().program.sound, 1);
}

TEST_F(SystemSetup, ChangesTheUnitAfterReadingTheLengthsInTheOldOne) {
    Start({.model = 30});
    Edit([](WindowDriver& sheet) {
        // The unit is clicked before the length is typed, yet the sheet goes on showing inches.
        // Had the new factor been used to read the field, 0.005 would have become 0.005 / 25.4,
        // about 0.0002.
        sheet.Click("mm");
        sheet.OpenPage(TextId::View);
        sheet.Type(Id::Plus, "0.005");
    });
    // The reference stays good for the second sheet as well, since the program is not restarted in
    // between.
    const CONTROL_STRUCT& control = Engine().GetControl();
    EXPECT_EQ(control.unit, LengthUnit::Millimetre);
    EXPECT_DOUBLE_EQ(control.unitFactor, 25.4);
    EXPECT_EQ(control.unitText, "mm");
    EXPECT_DOUBLE_EQ(control.defaultPlus, 0.005) << "typed while the sheet showed inches";

    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::View);
        // The stored 0.005 inch now shows as 0.005 x 25.4 = 0.1270 mm, and the 0.254 typed next
        // comes back as 0.01 inch.
        EXPECT_EQ(sheet.TextOf(Id::Plus), "0.1270");
        sheet.Type(Id::Plus, "0.254");
    });
    EXPECT_NEAR(control.defaultPlus, 0.01, 1e-12);
}

TEST_F(SystemSetup, DropsMilAndMicrometreWithTheirBox) {
    Start({.model = 30});
    // Ticked beforehand, so that the Mil button can be chosen when the sheet opens.
    Settings().system.unitMilUm = 1;
    Edit([](WindowDriver& sheet) {
        // Mil is selected first and loses its box afterwards. A button that is greyed while still
        // selected must not be stored, so the unit ends up as inch.
        sheet.Click(Id::Mil);
        sheet.SetChecked(Id::MilUm, false);
        EXPECT_FALSE(sheet.IsEnabled(Id::Mil));
    });
    EXPECT_EQ(Engine().GetControl().unit, LengthUnit::Inch);
    EXPECT_EQ(Settings().system.unitMilUm, 0);
}

TEST_F(SystemSetup, TheComputerAndOnTheShortPageTheReadOutSizeAreChosenAndKept) {
    for (const auto& [model, shortPage] : {std::pair{30, false}, {15, true}}) {
        SCOPED_TRACE(model);
        Start({.model = model, .simulated = true});
        Edit([model = model, shortPage = shortPage](WindowDriver& sheet) {
            sheet.OpenPage(TextId::System);
            sheet.Screenshot(fmt::format("system_page_{}", model));
            EXPECT_EQ(sheet.TextOf(TextId::Computer), "Desktop");
            EXPECT_THAT(sheet.EntriesOf(TextId::Computer),
                        testing::ElementsAre("Desktop", "Notebook"));
            sheet.Choose(TextId::Computer, "Notebook");
            EXPECT_EQ(sheet.IsShown(Id::DroSize), shortPage);
            if (shortPage) {
                EXPECT_EQ(sheet.TextOf(Id::DroSize), "Small");
                EXPECT_THAT(sheet.EntriesOf(Id::DroSize), testing::ElementsAre("Small", "Medium"));
                sheet.Choose(Id::DroSize, "Medium");
            }
        });
        Restart();
        EXPECT_EQ(Settings().general.computerType, 1);
        // On model 15 Medium is the second entry and is stored as 1. Model 30 does not show the
        // list, so the size has to stay at 0 there.
        EXPECT_EQ(Settings().display.droSize, shortPage ? 1 : 0);
    }
}

TEST_F(SystemSetup, WithoutACameraOnlyTheFullSystemPageHidesTheScreenWidthAndImagePath) {
    for (const auto& [model, shown] : {std::pair{30, false}, {5, true}}) {
        SCOPED_TRACE(model);
        // Both runs use type code 15, so the difference in what is shown comes from the model's
        // kind of system page.
        Start({.model = model, .typeCode = 15});
        Edit([shown = shown](WindowDriver& sheet) {
            sheet.OpenPage(TextId::System);
            EXPECT_EQ(sheet.IsShown(Id::ScreenWidth), shown);
            EXPECT_EQ(sheet.IsShown(Id::ImagePath), shown);
        });
    }
}

TEST_F(SystemSetup, TypeCode1TakesItsOwnProgramPageInPlaceOfTheGeneralOne) {
    Start({.model = 300, .typeCode = 1, .simulated = true});
    Edit([](WindowDriver& sheet) {
        // Exactly one page of that title means that the special page replaced the general one and
        // was not added beside it.
        EXPECT_EQ(std::ranges::count(Tabs(sheet), "Program"), 1);
        OpenTab(sheet, "Program", 0);
        // The page was found by its title, which both program pages share. The missing box for
        // automatic zero tells that the right one is open.
        EXPECT_FALSE(sheet.IsShown(TextId::AutoSetZero)) << "the general program page";
        sheet.Type(Id::PauseTime, "1.5");
    });
    EXPECT_DOUBLE_EQ(Settings().program.delay, 1.5);
}

TEST_F(SystemSetup, BothProgramPagesStoreTheRightButtonChoiceAlike) {
    // The foot switch reads the stored number: 1 toggles a run, 2 starts one.
    Start({.model = 3000, .simulated = true});
    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::ProgramTitle);
        sheet.Click(Id::StartAndRun);
    });
    EXPECT_EQ(Settings().motion.joystickRButton, 2);
    // The button has to be set from the stored 2 when the sheet opens again; then the other choice
    // is stored as 1.
    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::ProgramTitle);
        EXPECT_TRUE(sheet.IsChecked(Id::StartAndRun));
        sheet.Click(Id::RunControl);
    });
    EXPECT_EQ(Settings().motion.joystickRButton, 1);

    // The other program page must store the same number for the same choice, because a reader of
    // the setting cannot tell which page wrote it.
    Start({.model = 300, .typeCode = 1, .simulated = true});
    Edit([](WindowDriver& sheet) {
        OpenTab(sheet, "Program", 0);
        sheet.Click(Id::StartAndRun);
    });
    EXPECT_EQ(Settings().motion.joystickRButton, 2);
}

TEST_F(SystemSetup, KeepsThePrefixOfEveryStepFamilyEdited) {
    Start({.model = 30});
    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::Feature);
        sheet.Type(Id::Prefix, "T");
        // Entry 2 is the line family. Switching away must keep the prefix just typed for the tool,
        // which the return to entry 0 checks while the sheet is still open.
        sheet.Choose("FeatureNames", 2);
        sheet.Type(Id::Prefix, "L");
        sheet.Choose("FeatureNames", 0);
        EXPECT_EQ(sheet.TextOf(Id::Prefix), "T");
        // Clearing the box greys the choice of numbering but must not reset it, so that it is
        // there when automatic names are switched on again.
        sheet.SetChecked(Id::AutoAssign, false);
        EXPECT_FALSE(sheet.IsEnabled(Id::Number));
    });
    EXPECT_EQ(Engine().GetFeatureName(NameSlot::Tool), "T");
    EXPECT_EQ(Engine().GetFeatureName(NameSlot::Line), "L");
    EXPECT_EQ(Engine().GetFeatureName(NameSlot::Point), "Point");
    EXPECT_FALSE(Engine().GetControl().autoName);
    EXPECT_EQ(Engine().GetControl().numbering, Numbering::Individual) << "kept while greyed";
}

TEST_F(SystemSetup, RenamesTheLensOfAZoomThatTheStageDrives) {
    Start({.model = 3000, .simulated = true});
    CMotion& motion = App().Motion();
    // These two settings make the stage's controller drive the zoom, so the zoom page works on the
    // lenses of the motion and not on a separate zoom.
    motion.SetSetting(MotionSetting::ZoomType, 1);
    motion.SetSetting(MotionSetting::ZoomEnabled, 1);
    // Lens 2 is going to be the one in use and lens 1 the one renamed, so there must be at least
    // three.
    ASSERT_GT(motion.GetZoomLens(), 2);
    motion.ChangeZoomLens(2);
    const int current = motion.GetZoomCurLens();
    ASSERT_EQ(current, 2);
    // Renaming a lens without Save makes OK ask whether to save, so the answer has to be waiting
    // before the sheet opens. No keeps the file unwritten, while the new name stays in the running
    // program.
    desktop.WillAnswer(Answer::No);
    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(Id::Zoom);
        EXPECT_THAT(sheet.EntriesOf(Id::Type), testing::ElementsAre("Fixed", "Zoom"));
        EXPECT_FALSE(sheet.IsShown(Id::Driver));
        // A lens other than the current one is picked for renaming, which is what could leave the
        // wrong lens in use after OK.
        sheet.Choose("StepNumber", 1);
        sheet.Type("StepName", "Wide");
    });
    EXPECT_EQ(motion.GetZoomLensName(1), "Wide");
    EXPECT_EQ(motion.GetZoomCurLens(), current) << "the lens in use is chosen again";
    EXPECT_THAT(desktop.TakeMessages(),
                testing::ElementsAre(Tr(TextId::AskSaveSetting),
                                     "Fail to open: " + (home / "Settings/zoom.cfg").string() +
                                         ": there is no such file"))
        << "asked whether to save, and told that the objective had no file yet";
}

TEST_F(SystemSetup, SaveWritesTheZoomAtOnceAndCancelKeepsIt) {
    Start({.model = 30});
    const std::filesystem::path file = home / "Settings" / "zoom.cfg";
    // With the old file gone, finding it at the end proves that Save wrote it.
    std::filesystem::remove(file);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(Id::Zoom);
        EXPECT_FALSE(sheet.IsEnabled(TextId::Save)) << "a fixed lens has nothing to save";
        sheet.Choose(Id::Type, "Optem");
        ASSERT_TRUE(sheet.IsEnabled(TextId::Save));
        sheet.SetChecked(Id::Homing, false);
        sheet.Type(Id::PixelX, "0.0005");
        // Save puts the values in force and writes them at once, so the Cancel that follows has
        // nothing left to take back.
        sheet.Click(TextId::Save);
        sheet.Screenshot("zoom_page");
        sheet.Cancel();
    });
    Command(CommandId::SystemSetup);
    EXPECT_EQ(App().Zoom().GetType(), 1);
    // The homing box and this bit are opposites: clearing the box sets kRelativeMoves, ticking it
    // in the second sheet clears it. The mask keeps the other bits of GetFocus out of the
    // comparison.
    EXPECT_EQ(App().Zoom().GetFocus() & CZoom::kRelativeMoves, CZoom::kRelativeMoves)
        << "no homing asked for";
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    // A 12 inch monitor 1920 pixels wide shows 0.0005 inch pixels 12.5 times enlarged.
    ASSERT_DOUBLE_EQ(Settings().optics.monitorSize, 12.0);
    EXPECT_DOUBLE_EQ(App().Zoom().GetMag(0), 12.0 / (1920 * 0.0005));

    // Saved, the page asks nothing on OK; the homing box shows the zoom's bit.
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(Id::Zoom);
        EXPECT_FALSE(sheet.IsChecked(Id::Homing));
        sheet.SetChecked(Id::Homing);
        sheet.Click(TextId::Save);
        sheet.Ok();
    });
    Command(CommandId::SystemSetup);
    EXPECT_EQ(App().Zoom().GetFocus() & CZoom::kRelativeMoves, 0);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
}

TEST_F(SystemSetup, TheZoomReadsTheChosenObjectivesFileAndLeavesADamagedOne) {
    Start({.model = 30});
    // The file of objective 1 is spoilt before the sheet opens, so that choosing this objective
    // has to fail on it.
    const std::filesystem::path damaged = home.Write("Settings/zoom1.cfg", "not a zoom file");
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(Id::Zoom);
        sheet.Choose(Id::Type, "Optem");
        sheet.Type(Id::PixelX, "0.0005");
        // Saved while the first objective is still chosen, so the calibration goes to that one's
        // file and not to the damaged file.
        sheet.Click(TextId::Save);
        sheet.Choose(Id::Objective, 1);
        sheet.Ok();
    });
    Command(CommandId::SystemSetup);
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre("Fail to open: " + damaged.string() +
                                                             ": it is not a whole zoom file"));
    // Writing the current zoom over a file that cannot be read would destroy whatever could be
    // recovered from it; the bytes must stay the same.
    EXPECT_EQ(home.Read(damaged), "not a zoom file");
    EXPECT_EQ(App().Zoom().GetType(), 1) << "the zoom goes on as it was set";

    std::filesystem::remove(damaged);
    // The file for objective 2 is written with the pixel size 0.0005, and then the zoom in memory
    // is changed to 0.001. Finding 0.0005 at the end can then be explained by the file alone.
    ASSERT_TRUE(App().Zoom().SaveCfg("zoom2.cfg"));
    App().Zoom().SetPixel(0, 0.001, 0.001);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(Id::Zoom);
        sheet.Choose(Id::Objective, 2);
        sheet.Ok();
    });
    Command(CommandId::SystemSetup);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_DOUBLE_EQ(App().Zoom().GetPixelX(0), 0.0005) << "read from the objective's file";
}

TEST_F(SystemSetup, SaveWritesTheFileOfTheObjectiveInForce) {
    Start({.model = 30});
    // Objective 1 is in force from the start, so the page has to name zoom1.cfg, not the zoom.cfg
    // of the first objective.
    Settings().optics.curObjective = 1;
    // Removed so that its absence at the end shows that neither Save nor OK wrote to it.
    std::filesystem::remove(home / "Settings" / "zoom.cfg");
    // Two rounds with different sizes: the first leaves a file with 0.001, the second must replace
    // it. If OK read the file before Save had written it, the old 0.001 would come back.
    for (const char* pixel : {"0.001", "0.0005"}) {
        Edit([pixel](WindowDriver& sheet) {
            sheet.OpenPage(Id::Zoom);
            EXPECT_EQ(sheet.TextOf(Id::FileName), "zoom1.cfg");
            sheet.Choose(Id::Type, "Optem");
            sheet.Type(Id::PixelX, pixel);
            sheet.Click(TextId::Save);
        });
    }
    desktop.TakeMessages();
    EXPECT_DOUBLE_EQ(App().Zoom().GetPixelX(0), 0.0005) << "OK reads back what Save wrote";
    EXPECT_FALSE(std::filesystem::exists(home / "Settings" / "zoom.cfg"))
        << "the first objective's calibration is not touched";
    // A separate zoom object opens the file, so the check depends on what is on the disk and not
    // on what the program's zoom holds.
    CZoom saved;
    saved.SetWorkingPath(Engine().GetPath());
    ASSERT_TRUE(saved.OpenCfg("zoom1.cfg"));
    EXPECT_DOUBLE_EQ(saved.GetPixelX(0), 0.0005);
}

TEST_F(SystemSetup, HomingIsNotOfferedFromModel1000On) {
    Start({.model = 3000, .simulated = true});
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(Id::Zoom);
        EXPECT_FALSE(sheet.IsShown(Id::Homing));
        sheet.Cancel();
    });
    Command(CommandId::SystemSetup);
}

TEST_F(SystemSetup, ShowsEveryPageWithNothingClippedOrCovered) {
    // A generated test picture stands in for a real camera, so the pages that depend on one can be
    // laid out on a computer without it.
    const std::string capture =
        "Camera=videotestsrc is-live=true ! video/x-raw,width=64,height=48\n";
    for (const Machine& m :
         {Machine{5, 10, false, ""}, Machine{15, 7, true, ""}, Machine{30, 7, false, capture},
          Machine{3000, 1, true, "Laser=simulated\nProbe=simulated\n"},
          Machine{3000, 7, true, "Laser=simulated\n"}}) {
        Start({.model = m.model,
               .typeCode = m.typeCode,
               .simulated = m.simulated,
               .machine = m.machine});
        dialogs.Expect([&m](WindowDriver& sheet) {
            // The sheet has to fit a screen of 1280 by 1024, whatever pages the machine brings.
            EXPECT_LE(sheet.Window().width(), 1280);
            EXPECT_LE(sheet.Window().height(), 1024);
            auto* tabs = sheet.Window().findChild<QTabWidget*>();
            ASSERT_NE(tabs, nullptr);
            for (int n = 0; n < tabs->count(); ++n) {
                // Each page is brought to the front and given time to lay itself out before it is
                // measured, since the check looks at the window as it is shown.
                tabs->setCurrentIndex(n);
                QApplication::processEvents();
                const std::string title = tabs->tabText(n).remove('&').toStdString();
                // The tab's number is part of the name because two pages can share a title, and
                // the second picture would otherwise replace the first.
                sheet.Screenshot(fmt::format("system_{}_{}_{}_{}", m.model, m.typeCode, n, title));
                EXPECT_THAT(LayoutFaults(sheet.Window()), testing::IsEmpty()) << title;
            }
            sheet.Cancel();
        });
        Command(CommandId::SystemSetup);
        Exit();
    }
}

/// The stage's controller drives the zoom; its lens 3 is called "Far" in the file of objective 2.
class StageZoom : public SystemSetup {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        CMotion& motion = App().Motion();
        motion.SetSetting(MotionSetting::ZoomType, 1);
        motion.SetString(MotionString::ZoomFileName, "zoom2.cfg");
        motion.SetSetting(MotionSetting::ZoomEnabled, 1);
        // FindZoomLens gives its name to the lens in use, so lens 3 has to be chosen first. The
        // name Far is written to zoom2.cfg and then taken back in memory; a test that later finds
        // Far knows that it came from the file.
        motion.ChangeZoomLens(3);
        motion.FindZoomLens("Far");
        ASSERT_TRUE(motion.WriteZoomLogFile());
        motion.FindZoomLens("3");
        motion.SetString(MotionString::ZoomFileName, "");
        // Moves the zoom away from home, so that a position of 0 after the sheet can be put down
        // to homing. The check below makes sure that it did move.
        motion.ChangeZoomLens(5);
        ASSERT_GT(Stage().FindZoomCur(), 0);
    }

    static std::filesystem::path ZoomFile(const std::string& name) {
        CMotion& motion = App().Motion();
        // The motion works out the path from its file name setting, so the name is swapped in for
        // the question and put back, leaving the zoom as it was.
        const std::string was = motion.GetString(MotionString::ZoomFileName);
        motion.SetString(MotionString::ZoomFileName, name);
        const std::filesystem::path path = motion.ZoomFilePath();
        motion.SetString(MotionString::ZoomFileName, was);
        return path;
    }

    // Edit ends with OK, which is when the file of the chosen objective is read; messages and lens
    // names can be checked straight afterwards.
    void ChooseObjective(int index) {
        Edit([index](WindowDriver& sheet) {
            sheet.OpenPage(Id::Zoom);
            sheet.Choose(Id::Objective, index);
        });
    }
};

TEST_F(StageZoom, StartingTheZoomHomesItAndReadsTheObjectivesFile) {
    CMotion& motion = App().Motion();
    // Switched off so that the page opens on Fixed and choosing Zoom really starts it. SetUp had
    // left it switched on.
    motion.SetSetting(MotionSetting::ZoomEnabled, 0);
    desktop.WillAnswer(Answer::No);
    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(Id::Zoom);
        EXPECT_EQ(sheet.TextOf(Id::Type), "Fixed");
        sheet.Choose(Id::Type, "Zoom");
        sheet.Choose(Id::Objective, 2);
        EXPECT_EQ(sheet.TextOf(Id::FileName), "zoom2.cfg");
    });
    // SetUp parked the zoom at lens 5, a position above 0, so it must have been driven home since.
    EXPECT_EQ(Stage().FindZoomCur(), 0) << "at home";
    EXPECT_TRUE(motion.IfZoomEnabled());
    EXPECT_EQ(motion.GetZoomLensName(3), "Far");
    EXPECT_EQ(Settings().optics.curObjective, 2);
    // One message is the question about saving. A second one would mean that zoom2.cfg could not
    // be read.
    EXPECT_THAT(desktop.TakeMessages(), testing::SizeIs(1)) << "only asked whether to save";
}

TEST_F(StageZoom, AMissingFileIsReportedAndWrittenFromTheZoom) {
    const std::filesystem::path file = ZoomFile("zoom3.cfg");
    ASSERT_FALSE(std::filesystem::exists(file));
    ChooseObjective(3);
    EXPECT_THAT(desktop.TakeMessages(),
                testing::ElementsAre("Fail to open: " + file.string() + ": there is no such file"));
    EXPECT_TRUE(std::filesystem::exists(file));
    // SetUp had put this name back in memory. The missing file must not clear the lenses, since
    // the new file is written from them.
    EXPECT_EQ(App().Motion().GetZoomLensName(3), "3") << "the lenses are kept";
}

TEST_F(StageZoom, ADamagedFileIsReportedAndLeftAsItIs) {
    const std::filesystem::path file = ZoomFile("zoom4.cfg");
    {
        // The inner block closes the stream, so the whole text is on the disk before the sheet
        // reads the file.
        std::ofstream damaged{file, std::ios::binary};
        damaged << "not a zoom file";
    }
    ChooseObjective(4);
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre("Fail to open: " + file.string() +
                                                             ": it is not a whole zoom file"));
    EXPECT_EQ(home.Read(file), "not a zoom file");

    // The program goes on with the zoom it had.
    App().Motion().ChangeZoomLens(2);
    EXPECT_EQ(App().Motion().GetZoomCurLens(), 2);
    // After the failure a whole file must still load without a message, and Far shows that its
    // lenses replaced those in memory.
    ChooseObjective(2);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_EQ(App().Motion().GetZoomLensName(3), "Far");
}

}  // namespace
}  // namespace kep

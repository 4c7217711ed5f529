/*
 * Starts the program on a range of machine models and type codes and checks which commands its
 * menus and toolbars offer, under what titles, and whether something carries them out. The entries
 * are read in two ways: from the tables, through Offers and OfferedCommands, and from the window's
 * live actions, through Titles, Shown and Walk. A test that changes a setting, a sensor or a
 * capability calls UpdateMenuBar before it reads the window. Small substitutes for the controller,
 * the camera and the laser report the capabilities that decide the entries. The sweeps over
 * kMachines call Start and Exit for each machine, and some gather their findings in sets that are
 * judged only after the last one.
 */
#include <fmt/format.h>

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <functional>
#include <map>
#include <set>

#include "app/document/context_menus.h"
#include "app/frames/main_frame.h"
#include "app/frames/menus/main_menus.h"
#include "app/frames/menus/menu_tree.h"
#include "app/shell/devices.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/language/lang_text.h"
#include "devbase/laser/laser.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/camera_codes.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/engine/offered_user_commands.h"

namespace kep {
namespace {

// The bars whose entry tables the sweeps go through, whichever of them the window is showing. A
// bar left out here would have its handlers and keys unchecked, and a command found only there
// would count as out of reach.
constexpr MenuBar kBars[] = {MenuBar::Edit,    MenuBar::Production, MenuBar::Matrix,
                             MenuBar::Minimal, MenuBar::Collection, MenuBar::Camera};

// Pairs of model and type code. Both numbers matter: model 300 comes with types 7, 1 and 13
// because its menus differ between them. Each row costs a full start of the program in every
// sweep.
constexpr std::pair<int, int> kMachines[] = {
    {1, 7},    {10, 7}, {30, 7},  {100, 7}, {150, 7},  {300, 7},   {3000, 7},
    {5000, 7}, {5, 10}, {30, 10}, {300, 1}, {300, 13}, {2000, 14}, {3000, 9},
};

/// The document takes these on, and does nothing.
constexpr CommandId kWithoutEffect[] = {
    CommandId::DuplicateInGrid, CommandId::DuplicateInPolar,  CommandId::RunProduction,
    CommandId::SupervisorSetup, CommandId::ToolSetup,         CommandId::SendResultList,
    CommandId::Report,          CommandId::MailImage,         CommandId::Thresholding,
    CommandId::XRayEnhance,     CommandId::DrawingFont,       CommandId::Processing,
    CommandId::ArrayCreate,     CommandId::ArraySetup,        CommandId::ArrayOpen,
    CommandId::ArraySave,       CommandId::LockToolSize,      CommandId::Repeat,
    CommandId::RunControl,      CommandId::OpenImageDatabase, CommandId::CountObjects,
    CommandId::InitCounting,    CommandId::ScanImage,         CommandId::Trace,
    CommandId::ProcessResult,
};

/// Shown only by a controller that offers it, which none of the machines above has.
constexpr CommandId kOfferedByTheController[] = {CommandId::DeviceAdjustment};

// The three kinds of entry in the list differ in their parameters but all give their CommandId
// here, so a new command joins the sweep by itself. The macros are undefined afterwards so that
// another inclusion can give them a different meaning.
constexpr CommandId kEveryCommand[] = {
#define KEP_COMMAND(name, number, text, tip, keys) CommandId::name,
#define KEP_UNLISTED_COMMAND(name, number, text, keys) CommandId::name,
#define KEP_TIPPED_COMMAND(name, number, text, tip, keys) CommandId::name,
#include "app/ui/language/commands.inc"
#undef KEP_TIPPED_COMMAND
#undef KEP_UNLISTED_COMMAND
#undef KEP_COMMAND
};

/// Carried out by their views, which offer them nowhere yet: the statistics view's and the report
/// view's own commands, and the probe tips that the part graphics only accept.
constexpr CommandId kViewCommandsNotOffered[] = {
    CommandId::ResetReport,    CommandId::ClearStatistics, CommandId::OpenStatistics,
    CommandId::SaveStatistics, CommandId::PrintStatistics, CommandId::StatisticsSetting,
    CommandId::SelectTip1,     CommandId::SelectTip2,      CommandId::SelectTip3,
    CommandId::SelectTip4,     CommandId::SelectTip5,
};

/// Offered, and waiting for the dialog, view or operation that carries them out. A command that
/// is built leaves this list; one that loses its handler fails the walk below.
// clang-format off
const std::set<CommandId> kPending = {
    CommandId::Ellipse, CommandId::Twain, CommandId::TwainSource, CommandId::VideoScan,
};
// clang-format on

class Menus : public ProgramTest {
protected:
    // The titles in the order of the bar, with one space between them. Comparing the whole string
    // therefore catches a title that is missing, added or out of place.
    static std::string Titles() {
        QStringList titles;
        for (const QAction* title : App().MainFrame().menuBar()->actions())
            titles << title->text();
        return titles.join(' ').toStdString();
    }

    // Reads the table of the Edit bar afresh at each call, not the window. It needs no
    // UpdateMenuBar, and it keeps to the Edit bar even when the mode is another.
    static bool Offers(CommandId id) {
        return std::ranges::count(OfferedCommands(MenuBarEntries(MenuBar::Edit)), id) > 0;
    }
};

// The language tables take two texts from the machine the program starts on.
TEST_F(Menus, TheLanguageNamesTheMeasureMenuAndTheToolCommandByTheMachine) {
    // Models 9 and 10 stand on the two sides of the change in the measure title. The tool
    // command's text follows the type code instead: 7 keeps "Tool", while 13 and 16 give "Create
    // Point".
    const struct {
        int model, type;
        std::string_view measure, tool;
    } cases[] = {
        {9, 7, "Measure", "Tool"},
        {10, 7, "Measure/Form", "Tool"},
        {300, 13, "Measure/Form", "Create Point"},
        {300, 16, "Measure/Form", "Create Point"},
    };
    for (const auto& c : cases) {
        Start({.model = c.model, .typeCode = c.type});
        EXPECT_EQ(Lang().GetMenuText(MenuTitle::MeasureForm), c.measure) << "model " << c.model;
        EXPECT_EQ(Lang().GetMenuText(CommandId::EnterTool), c.tool) << "type " << c.type;
        Exit();
    }
}

// Model 300 stands here twice because its type code alone changes the bar: type 13 has Feature,
// Datum and Construction menus, and type 1 has Inspect and Control instead.
TEST_F(Menus, EachModelHasItsOwnTitles) {
    const struct {
        int model, type;
        std::string_view titles;
    } cases[] = {
        {1, 7, "File Edit View Measure Output Video Enhance Setup Help"},
        {100, 7, "File Edit View Measure/Form Output Video Enhance Setup Help"},
        {10, 7, "File Edit View Tool Datum Measure/Form Output Video Enhance Setup Help"},
        {30, 7,
         "File Edit View Tool Feature Construction Measure/Form Auxiliary Output Video Enhance "
         "Setup Help"},
        {3000, 7,
         "File Edit View Tool Feature Construction Measure/Form Auxiliary Output Video Enhance "
         "Control Setup Help"},
        {300, 13,
         "File Edit View Feature Datum Construction Measure/Form Auxiliary Output Setup Help"},
        {300, 1, "File Edit View Inspect Measure Output Video Control Setup Help"},
    };
    for (const auto& c : cases) {
        Start({.model = c.model, .typeCode = c.type});
        EXPECT_EQ(Titles(), c.titles) << "model " << c.model << ", type " << c.type;
        Exit();
    }
}

TEST_F(Menus, FollowTheModeAndTheMachine) {
    Start({.model = 3000});
    EXPECT_TRUE(Offers(CommandId::OpenImage));
    EXPECT_TRUE(Offers(CommandId::SaveResults));
    EXPECT_FALSE(Offers(CommandId::DeviceOn));
    EXPECT_FALSE(Offers(CommandId::SaveVideo));
    EXPECT_EQ(Doc().GetToolListCount(), 10);

    // Only the first element has to name std::pair. The list takes its element type from it, and
    // the second, a bare braced list, could not supply one.
    for (const auto& [mode, titles] :
         {std::pair{OperationMode::Production, "File Output Control Video Setup Help"},
          {OperationMode::Matrix, "File Tool Output Control Video Setup Help"}}) {
        Settings().general.mode = mode;
        // Writing the mode changes only the setting; the window's bar has to be brought up to date
        // before its titles are read.
        App().MainFrame().UpdateMenuBar();
        EXPECT_EQ(Titles(), titles);
    }
}

/// The commands of the menu bar as the window shows it.
std::set<CommandId> Shown() {
    // A set, so a command that stands in several menus counts once. Disabled entries count as
    // shown; only visibility is asked.
    std::set<CommandId> shown;
    // A std::function rather than a plain lambda, because the walk calls itself through the
    // captured reference.
    std::function<void(const QWidget&)> walk = [&](const QWidget& menu) {
        for (const QAction* entry : menu.actions()) {
            // Leaving here also skips the submenu below, so the commands under a hidden menu are
            // not counted, even if their own actions are visible.
            if (!entry->isVisible())
                continue;
            // An entry without a command, such as the title of a submenu, adds nothing to the set
            // but is still descended into below.
            if (const auto id = CommandRouter::CommandOf(*entry))
                shown.insert(*id);
            if (entry->menu())
                walk(*entry->menu());
        }
    };
    walk(*App().MainFrame().menuBar());
    return shown;
}

// A stage command is offered only where there is a stage to command: the machines below model 100
// read none, in the Inspection edition and in Production Mode alike. Production Mode still loads
// the next part's picture.
TEST_F(Menus, AMachineWithoutAStageOffersNoStageCommand) {
    const CommandId stageCommands[] = {
        CommandId::HomeStage,       CommandId::StopStage,    CommandId::MoveToPosition,
        CommandId::MoveToPosition1, CommandId::MoveAbsolute, CommandId::SetPosition1,
        CommandId::MoveToOrigin,    CommandId::ZeroX,        CommandId::MovingPanel,
    };
    // The same model 30 is tried in both editions and both modes, so that neither one brings the
    // stage commands back.
    const struct {
        int model, type;
        OperationMode mode;
        bool stage;
    } cases[] = {
        {30, Edition::Inspection, OperationMode::Edit, false},
        {30, Edition::Inspection, OperationMode::Production, false},
        {30, Edition::Video, OperationMode::Production, false},
        {300, Edition::Inspection, OperationMode::Edit, true},
        {3000, Edition::Video, OperationMode::Production, true},
    };
    for (const auto& c : cases) {
        Start({.model = c.model, .typeCode = c.type});
        Settings().general.mode = c.mode;
        App().MainFrame().UpdateMenuBar();
        const std::set<CommandId> shown = Shown();
        const std::string name =
            fmt::format("model {} type {} mode {}", c.model, c.type, static_cast<int>(c.mode));
        EXPECT_EQ(shown.contains(CommandId::HomeStage), c.stage) << name;
        // Without a stage the whole list has to be absent. With one, only HomeStage is required,
        // so a bar may leave out some of the others for reasons of its own.
        if (!c.stage) {
            for (const CommandId command : stageCommands)
                EXPECT_FALSE(shown.contains(command)) << Phrase{command}.Name() << " on " << name;
        }
        // This holds with and without a stage. The entry must be enabled as well as shown, since a
        // greyed entry could not load the picture.
        if (c.mode == OperationMode::Production) {
            EXPECT_TRUE(shown.contains(CommandId::OpenImage)) << name;
            EXPECT_TRUE(IsEnabled(CommandId::OpenImage)) << name;
        }
        Exit();
    }
}

// History lists the runs that a model records, and is offered only where runs are recorded.
TEST_F(Menus, HistoryIsOfferedWhereRunsAreRecorded) {
    for (const auto& [model, recorded] : {std::pair{30, false}, {3000, false}, {5000, true}}) {
        Start({.model = model});
        EXPECT_EQ(Shown().contains(CommandId::History), recorded) << model;
        Exit();
    }
}

/// A controller that reports the capabilities it is given.
struct Controller : CMotion {
    // In the initializer the outer name is the member and the inner one the parameter, so the
    // member is bound to the caller's map and no copy is made.
    explicit Controller(const std::map<MotionSetting, int>& has) : has{has} {}
    // The map answers first and CMotion answers for whatever it lacks. A zero in the map is an
    // answer, not a gap: with {ControlCount, 0} the controller reports no controls, while its
    // other settings stay those of CMotion.
    int GetSetting(MotionSetting setting) const override {
        const auto found = has.find(setting);
        return found != has.end() ? found->second : CMotion::GetSetting(setting);
    }
    // A reference, so that the fixture can change the capabilities after the program has taken
    // over the controller. The map has to outlive the controller.
    const std::map<MotionSetting, int>& has;
};

// Runs the program on a Controller that reads the fixture's own map. StartWith comes first; each
// ShownWith then changes the capabilities under the running program and reads the menus again,
// without another start.
class ControllerMenus : public Menus {
protected:
    void StartWith(int model, int type = 7) {
        // A function that makes the devices, not the devices themselves: they are held by unique
        // pointers, and each start needs a new pair.
        const auto devices = [this] {
            return Devices{std::make_unique<Controller>(has), std::make_unique<CVision>()};
        };
        Start({.model = model, .typeCode = type, .options{.splash = false, .devices = devices}});
    }

    // Replaces the whole map. A capability set by an earlier call and not named in this one goes
    // back to what CMotion reports, so calls do not build on each other.
    std::set<CommandId> ShownWith(std::map<MotionSetting, int> capabilities) {
        has = std::move(capabilities);
        App().MainFrame().UpdateMenuBar();
        return Shown();
    }

    std::map<MotionSetting, int> has;
};

// A larger machine's menus leave out what its controller cannot do.
TEST_F(ControllerMenus, TheLargerModelsShowTheEntriesThatTheControllerOffers) {
    // Each capability is paired with the entries that depend on it, and is switched between 0 and
    // 1 alone. A failure therefore points at one capability.
    const struct {
        MotionSetting capability;
        std::vector<CommandId> entries;
    } cases[] = {
        {MotionSetting::ControlCount, {CommandId::Control}},
        {MotionSetting::HasMotionSwitch, {CommandId::EnableMotion, CommandId::DisableMotion}},
        {MotionSetting::HasDeviceSwitch, {CommandId::DeviceOn, CommandId::DeviceOff}},
    };
    for (const int model : {2000, 5000}) {
        StartWith(model);
        for (const auto& [capability, entries] : cases) {
            const std::set<CommandId> without = ShownWith({{capability, 0}});
            const std::set<CommandId> with = ShownWith({{capability, 1}});
            for (const CommandId entry : entries) {
                const std::string name = fmt::format("{} on model {}", Phrase{entry}.Name(), model);
                EXPECT_FALSE(without.contains(entry)) << name;
                EXPECT_TRUE(with.contains(entry)) << name;
            }
        }
        Exit();
    }
}

// The ports go one by one, only on models 2000 to 4000 whose controller has no device switch.
TEST_F(ControllerMenus, TheMiddleModelsShowAPortOnlyWhenTheControllerHasLinesForIt) {
    // The row {3000, 0, 4, 0} has no device switch and four input lines, so InPort is shown and
    // OutPort is not. A device switch shows both ports even with no lines, and so does model 5000
    // with neither.
    const struct {
        int model, switches, inputs, outputs;
        bool in, out;
    } cases[] = {
        {3000, 0, 0, 0, false, false}, {3000, 0, 4, 0, true, false}, {3000, 0, 0, 4, false, true},
        {3000, 1, 0, 0, true, true},   {5000, 0, 0, 0, true, true},
    };
    StartWith(3000);
    for (const auto& c : cases) {
        // The rows on model 3000 share one run, with only the capabilities changing between them.
        // The row on 5000 starts the program anew, so keeping the rows of a model together saves
        // starts.
        if (c.model != Settings().model)
            StartWith(c.model);
        const std::set<CommandId> shown = ShownWith({{MotionSetting::HasDeviceSwitch, c.switches},
                                                     {MotionSetting::DigitalInputs, c.inputs},
                                                     {MotionSetting::DigitalOutputs, c.outputs}});
        EXPECT_EQ(shown.contains(CommandId::InPort), c.in) << c.model << " " << c.inputs;
        EXPECT_EQ(shown.contains(CommandId::OutPort), c.out) << c.model << " " << c.outputs;
    }
}

// Model 300 stores and loads pictures, and has its production screen, only on a manual stage.
TEST_F(ControllerMenus, Model300ShowsThePictureStoreAndTheProductionScreenOnAManualStage) {
    StartWith(300);
    // The constant is made an int so that both elements of the list have one type. Zero stands for
    // no manual stage, and the expectation below turns on stage > 0.
    for (const int stage : {0, int{kManualWithButtons}}) {
        const std::set<CommandId> shown = ShownWith({{MotionSetting::ManualStage, stage}});
        for (const CommandId entry :
             {CommandId::StoreImage, CommandId::LoadImage, CommandId::ProductionScreen})
            EXPECT_EQ(shown.contains(entry), stage > 0) << Phrase{entry}.Name() << " at " << stage;
    }
}

// A laser-only machine shows its menus whole, whatever the controller.
TEST_F(ControllerMenus, TheLaserOnlyMachineIsNotTrimmed) {
    StartWith(3000, 14);
    // Both sets are kept, one with all five capabilities at 0 and one with all at 1, because the
    // test is about their being equal.
    std::vector<std::set<CommandId>> shown;
    for (const int value : {0, 1}) {
        shown.push_back(ShownWith({{MotionSetting::ControlCount, value},
                                   {MotionSetting::HasMotionSwitch, value},
                                   {MotionSetting::HasDeviceSwitch, value},
                                   {MotionSetting::DigitalInputs, value},
                                   {MotionSetting::DigitalOutputs, value}}));
    }
    // Equality alone would also hold for two empty or equally trimmed menus, so the next check
    // asks for an entry that depends on the device switch on other machines.
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_TRUE(shown[0].contains(CommandId::DeviceOn));
}

/// A frame grabber as it reports itself: its kind, and whether it records video.
struct Grabber : CVision {
    Grabber(int type, int records) : type{type}, records{records} {}
    // The base class still does its own work, but its result is dropped: the start gets kLive
    // whatever CVision would have answered.
    int Initialization(bool enable, int mode) override {
        CVision::Initialization(enable, mode);
        return kLive;
    }
    int GetType() const override { return type; }
    // Only RecordsVideo has an answer of its own. Every other adjustment is 0, without asking
    // CVision.
    int GetAdjustment(CameraAdjustment what) const override {
        return what == CameraAdjustment::RecordsVideo ? records : 0;
    }
    static constexpr int kLive = 3;
    int type, records;
};

// The CAD overlay needs an overlay grabber on the small models; Save Video, a camera that records.
TEST_F(Menus, TheCameraEntriesFollowWhatTheLiveCameraCanDo) {
    // The first two rows share model 5 and differ in the camera: the overlay grabber brings
    // CadOverlay, and the recording one brings SaveVideo. Model 3000 shows CadOverlay with the
    // plain capture type too, but without recording it still has no SaveVideo.
    const struct {
        int model, type, records;
        bool overlay, video;
    } cases[] = {
        {5, CameraType::OverlayGrabber, 0, true, false},
        {5, CameraType::Capture, 1, false, true},
        {3000, CameraType::Capture, 0, true, false},
    };
    for (const auto& c : cases) {
        const auto devices = [&] {
            return Devices{std::make_unique<CMotion>(),
                           std::make_unique<Grabber>(c.type, c.records)};
        };
        Start({.model = c.model, .options{.splash = false, .devices = devices}});
        const std::set<CommandId> shown = Shown();
        const std::string name = fmt::format("model {}, camera type {}", c.model, c.type);
        EXPECT_EQ(shown.contains(CommandId::CadOverlay), c.overlay) << name;
        EXPECT_EQ(shown.contains(CommandId::SaveVideo), c.video) << name;
        Exit();
    }
}

/// A laser sensor with a set-up dialog of its own, or without one.
struct DialogLaser : CLaser {
    explicit DialogLaser(bool hasDialog) : hasDialog{hasDialog} {}
    // Only dialog 0 can exist, so a question about any other number is answered with false even
    // when hasDialog is set.
    bool IfDlgExist(int dialog) const override { return hasDialog && dialog == 0; }
    // Opens nothing and notes the number instead, so the test can tell how often it was asked and
    // for which dialog.
    bool Setup(int dialog) override {
        opened.push_back(dialog);
        return true;
    }
    bool hasDialog;
    std::vector<int> opened;
};

// Laser Setup opens the sensor's own dialog, and is offered only when the sensor has one.
TEST_F(Menus, LaserSetupIsOfferedOnlyWithTheSensorsDialog) {
    Start({.model = 3000});
    for (const bool hasDialog : {false, true}) {
        auto laser = std::make_unique<DialogLaser>(hasDialog);
        // Taken before the move, since the engine owns the laser afterwards and the unique pointer
        // here is left empty. The reference holds only while the engine keeps this laser, that is,
        // within one turn of the loop.
        const DialogLaser& fitted = *laser;
        Engine().AssignLaser(std::move(laser));
        App().MainFrame().UpdateMenuBar();
        EXPECT_EQ(Shown().contains(CommandId::LaserSetup), hasDialog) << hasDialog;
        // This entry does not depend on the dialog. Its presence in both turns shows that one
        // entry is left out and not the menu around it.
        EXPECT_TRUE(Shown().contains(CommandId::SetupLaserGraphics)) << hasDialog;
        if (hasDialog) {
            Command(CommandId::LaserSetup);
            // std::vector{0} holds a single element of value 0 and is not an empty vector, so this
            // asks for exactly one Setup call, with dialog 0.
            EXPECT_EQ(fitted.opened, std::vector{0});
        }
    }
}

TEST_F(Menus, TheLargerModelsShowOnlyTheUserCommandsThatTheExtensionHas) {
    Start({.model = 3000});
    for (const CommandId id :
         {CommandId::UserGetCommand, CommandId::UserSendCommand, CommandId::UserResult})
        EXPECT_FALSE(Offers(id)) << Phrase{id}.Name();
    // A named object, which lives to the end of the test and so past the three checks below. It
    // sets counts for getting and for results but none for sending, so only UserSendCommand stays
    // away.
    const OfferedUserCommands offered{{.getCommands = 1, .outputs = 1}};
    EXPECT_TRUE(Offers(CommandId::UserGetCommand));
    EXPECT_FALSE(Offers(CommandId::UserSendCommand));
    EXPECT_TRUE(Offers(CommandId::UserResult));
}

TEST_F(Menus, NothingIsEnabledWithoutAHandlerAndNoKeyMeansTwoThings) {
    for (const auto& [model, type] : kMachines) {
        SCOPED_TRACE(fmt::format("model {}, type {}", model, type));
        Start({.model = model, .typeCode = type});
        // The actions are refreshed before isEnabled is read below, so that their state belongs to
        // this machine.
        app.Commands().Refresh();
        // Started afresh for each machine but shared by all its bars. A key may change its meaning
        // from one machine to another, but not from one bar to another on the same machine.
        std::map<QKeySequence, CommandId> keys;
        for (const MenuBar bar : kBars) {
            for (const CommandId id : OfferedCommands(MenuBarEntries(bar))) {
                const QAction& action = app.Commands().ActionOf(id);
                const std::string name = Phrase{id}.Name();
                // Either condition is enough: a command with a handler may be disabled at the
                // moment, and one without a handler passes as long as it cannot be chosen.
                EXPECT_TRUE(app.Commands().HasHandler(id) || !action.isEnabled()) << name;
                EXPECT_FALSE(action.text().isEmpty() || action.text() == "---") << name;
                // emplace leaves an existing entry alone and returns it, so first->second is the
                // command that claimed the key first. The same command met again in another bar
                // passes; if OpenImage holds the key and SaveVideo brings it too, the comparison
                // fails.
                for (const QKeySequence& key : action.shortcuts())
                    EXPECT_EQ(keys.emplace(key, id).first->second, id) << name;
            }
        }
        Exit();
    }
}

/// What the operator sees in the menu bar and on every toolbar of the window and its panes.
void Walk(const QWidget& holder, std::vector<const QAction*>& seen) {
    // An entry that opens a menu is not collected itself, only what lies under it. An action that
    // stands both in a menu and on a toolbar is collected twice, which the caller has to put up
    // with.
    for (const QAction* action : holder.actions()) {
        if (action->menu())
            Walk(*action->menu(), seen);
        else if (!action->isSeparator())
            seen.push_back(action);
    }
}

TEST_F(Menus, EveryEntryShownIsCarriedOutLeftEmptyOrPendingAndDisabled) {
    // Both sets gather over all the machines, because a command can have its handler on one model
    // and lack it on another. They are compared only after the last Exit.
    std::set<CommandId> carriedOut;
    std::set<CommandId> waiting;
    for (const auto& [model, type] : kMachines) {
        SCOPED_TRACE(fmt::format("model {}, type {}", model, type));
        Start({.model = model, .typeCode = type});
        CommandRouter& commands = app.Commands();
        // Leads back from an action to its command, built anew for each machine because the keys
        // are the addresses of that run's actions.
        std::map<const QAction*, CommandId> ids;
        for (const CommandId id : kEveryCommand)
            ids.emplace(&commands.ActionOf(id), id);
        commands.Refresh();

        std::vector<const QAction*> seen;
        Walk(*App().MainFrame().menuBar(), seen);
        // findChildren searches at every depth, so toolbars inside the panes are found along with
        // the window's own.
        for (const QToolBar* bar : App().MainFrame().findChildren<QToolBar*>())
            Walk(*bar, seen);
        // Counts the entries that belong to a command. Without the check on it after the loop, a
        // walk that found nothing would pass.
        int checked = 0;
        for (const QAction* action : seen) {
            const auto found = ids.find(action);
            if (found == ids.end())
                continue;  // a selector, which its bar fills and serves
            const CommandId id = found->second;
            const std::string name = Phrase{id}.Name();
            ++checked;
            // A command on the list without effect counts as carried out, handler or not, and may
            // therefore be enabled.
            if (commands.HasHandler(id) || std::ranges::count(kWithoutEffect, id) > 0) {
                carriedOut.insert(id);
                continue;
            }
            // What is left has no handler: it has to be disabled and also be listed in kPending,
            // so a lost handler shows even where the action is greyed.
            waiting.insert(id);
            EXPECT_FALSE(action->isEnabled()) << name << " is enabled without a handler";
            EXPECT_TRUE(kPending.contains(id)) << name << " has lost its handler";
        }
        EXPECT_GT(checked, 20);
        Exit();
    }
    // A command built since it was listed leaves the list, so that the list says what is missing.
    for (const CommandId id : kPending) {
        // Fails when a command was carried out wherever it was met. Ellipse with a handler on some
        // models and waiting on others stays on the list, and one that no machine shows is in
        // neither set and passes too.
        EXPECT_FALSE(carriedOut.contains(id) && !waiting.contains(id))
            << Phrase{id}.Name() << " is carried out on every model that shows it";
    }
}

TEST_F(Menus, EveryCommandOfTheWindowTheDocumentAndTheViewsCanBeReachedOnSomeModel) {
    // The commands that something can run, over all machines. The other set holds names and not
    // ids, because the actions of the window and the toolbars are known here by their object
    // names.
    std::set<CommandId> built;
    std::set<std::string> reached;
    const auto reach = [&](const MenuEntries& entries) {
        for (const CommandId id : OfferedCommands(entries))
            reached.insert(Phrase{id}.Name());
    };
    for (const auto& [model, type] : kMachines) {
        Start({.model = model, .typeCode = type});
        CMainFrame& window = App().MainFrame();
        std::vector<std::weak_ptr<const CommandTarget::Rows>> targets = {
            App().CommandRows(), window.CommandRows(), Doc().CommandRows()};
        // A view's commands are offered by its frame's bar or its context menu.
        for (int pane = 0; pane < kPaneCount; ++pane) {
            // A pane may have no view on a given machine, and is then passed over.
            if (const View* view = Doc().GetView(Pane{pane}))
                targets.push_back(view->CommandRows());
        }
        // The rows are read while the program still runs, since the weak pointers do not keep them
        // alive and lock() would give null once their owners are gone.
        for (const auto& rows : targets) {
            for (const auto& [id, row] : *rows.lock()) {
                // A row without a run function only lists its command, which does not count as
                // built.
                if (row.run)
                    built.insert(id);
            }
        }
        for (const MenuBar bar : kBars)
            reach(MenuTree(bar, Settings()));
        // The picture's menu files the measuring template's value only while it is shown.
        Settings().vision.measureTemplate = 1;
        // Goes through the context menus by number and relies on Modify being the last of them; a
        // kind added after it would not be visited.
        for (int menu = 0; menu <= static_cast<int>(ContextMenu::Modify); ++menu)
            reach(ContextMenuEntries(ContextMenu{menu}));
        // Some commands may be reached by a key or a button only, so the window's own actions and
        // those of its toolbars count as well. An action without a name adds just an empty string,
        // which matches no command.
        QList<QAction*> actions = window.actions();
        for (const QToolBar* bar : window.findChildren<QToolBar*>())
            actions += bar->actions();
        for (const QAction* action : actions)
            reached.insert(action->objectName().toStdString());
        Exit();
    }
    for (const CommandId id : kWithoutEffect)
        built.erase(id);
    for (const CommandId id : kOfferedByTheController)
        built.erase(id);
    for (const CommandId id : kViewCommandsNotOffered)
        built.erase(id);
    // The set is ordered by id, so this cuts off FirstCustomFunction and every id above it in one
    // step.
    built.erase(built.lower_bound(CommandId::FirstCustomFunction), built.end());
    // Judged after all the machines, so that being reachable on a single model is enough.
    for (const CommandId id : built)
        EXPECT_TRUE(reached.contains(Phrase{id}.Name())) << Phrase{id}.Name();
}

// Save Text Image has nothing to save that Save Annotation and Save Image do not, and a command
// that does nothing is not offered.
TEST_F(Menus, SaveTextImageIsOfferedOnNoModel) {
    for (const auto& [model, type] : kMachines) {
        Start({.model = model, .typeCode = type});
        // The tables are asked for every bar, including those that the machine's present mode does
        // not show.
        for (const MenuBar bar : kBars)
            EXPECT_THAT(OfferedCommands(MenuTree(bar, Settings())),
                        testing::Not(testing::Contains(CommandId::SaveTextImage)))
                << "model " << model << ", type " << type;
        Exit();
    }
}

TEST_F(Menus, ATranslationGoesOutComesBackAndShowsAfterARestart) {
    Start();
    const auto text = home / "texts.txt";
    // The answer to the file dialog is laid down before the command that asks for it, and again
    // before each later command that needs one.
    desktop.WillChoose(text);
    Command(CommandId::SaveLanguageText);
    const Bytes exported = ReadFile(text).value();
    // The file is handled as raw bytes and not as Unicode text, so the replacement is spelled byte
    // by byte in the file's own encoding.
    const std::string edited = ReplaceAll(std::string{exported.begin(), exported.end()}, "Enhance",
                                          "\xd4\xe8\xeb\xfc\xf2\xf0");
    ASSERT_TRUE(SaveFile(text, Bytes{edited.begin(), edited.end()}));

    desktop.WillChoose(text);
    Command(CommandId::OpenLanguageText);
    // The import has to show at once, in the running window; the restart further down tests the
    // saved language file instead.
    EXPECT_FALSE(Contains(Titles(), "Enhance"));
    desktop.WillChoose(home / "Settings/Russian.lng");
    Command(CommandId::SaveLanguage);

    // The language is chosen by a setting that takes effect at the next start. The final check
    // includes the titles on both sides, so the new word must stand exactly where Enhance stood.
    Settings().general.language = 1;
    Restart();
    EXPECT_TRUE(Contains(Titles(), "Video Фильтр Setup")) << Titles();
}

// The export says when it cannot be written; an import that cannot be read leaves the texts.
TEST_F(Menus, ATranslationThatCannotBeWrittenSaysSo) {
    Start();
    // Empties the list of messages left by the start, so that the next check sees only what the
    // export says.
    desktop.TakeMessages();
    // The folder "gone" is never created, so the path fails for writing now and for reading later.
    const auto text = home / "gone/texts.txt";
    desktop.WillChoose(text);
    Command(CommandId::SaveLanguageText);
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre("Fail to save: " + text.string() +
                                                             ": No such file or directory"));

    desktop.WillChoose(text);
    Command(CommandId::OpenLanguageText);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_TRUE(Contains(Titles(), "Enhance")) << Titles();
}

// Every menu text of a language file reaches the menus: the bar's titles, and each entry whose
// command the file names.
TEST_F(Menus, ALanguageFileNamesEveryTitleAndEveryEntryItHasATextFor) {
    Start();
    // The export is used as a template: its menu texts are replaced by marks that carry their own
    // number, and the result becomes a language file. A text that shows no mark on the screen then
    // did not come from the file.
    ASSERT_TRUE(Lang().ExportText(home / "texts.txt"));
    std::set<int> named;
    std::string marked;
    bool menus = false;
    for (const std::string& line : SplitLines(home.Read("texts.txt"))) {
        // Switches on at the line "33333", stays on while lines follow, and switches off at
        // "44444". The two marker lines hold no blank, so they are copied unchanged below.
        menus = line == "33333" || (menus && line != "44444");
        const auto blank = line.find(' ');
        if (!menus || blank == line.npos) {
            marked += line + "\r\n";
            continue;
        }
        const std::string id = line.substr(0, blank);
        const auto tab = line.find('\t');
        named.insert(std::stoi(id));
        // The part from the tab on is kept, and only the text before it is replaced: a line "123
        // Open", a tab and "Ctrl+O" becomes "123 T123", the same tab and "Ctrl+O".
        marked += id + " T" + id + (tab == line.npos ? "" : line.substr(tab)) + "\r\n";
    }
    // Guards against a change of the export's layout: if no menu lines were recognised, nothing
    // would be marked and the checks below would have nothing to compare.
    ASSERT_GT(named.size(), 400U);
    ASSERT_TRUE(Lang().ImportText(home.Write("texts.txt", marked)));
    ASSERT_TRUE(Lang().SaveLanguageFile(home / "Settings/German.lng"));

    for (const auto& [model, type] : kMachines) {
        // The profile selects the language before the program starts, so the menus are built from
        // the saved file from the beginning.
        Start({.model = model, .typeCode = type, .profile = "[General]\nLanguage=1\n"});
        std::vector<std::string> english;
        std::function<void(const QMenu&)> walk = [&](const QMenu& menu) {
            for (const QAction* entry : menu.actions()) {
                if (entry->isSeparator() || !entry->isVisible())
                    continue;
                const auto id = CommandRouter::CommandOf(*entry);
                const std::string text = entry->text().toStdString();
                // Only commands that the file names can be expected to carry a mark. The
                // comparison looks at the beginning alone, because more may follow the number in
                // the entry's text.
                if (id && named.contains(static_cast<int>(*id)) &&
                    !text.starts_with(fmt::format("T{}", static_cast<int>(*id))))
                    english.push_back(text);
                if (entry->menu())
                    walk(*entry->menu());
            }
        };
        for (const QAction* title : App().MainFrame().menuBar()->actions()) {
            // The small models' Measure menu takes its title from the texts, not the menus.
            const QString text = title->text();
            // The digit matters, since the English title "Tool" begins with a T as well. The size
            // is tested first so that text[1] exists.
            const bool marked = text.size() > 1 && text[0] == 'T' && text[1].isDigit();
            if (!marked && text != "Measure")
                english.push_back(text.toStdString());
            if (title->menu())
                walk(*title->menu());
        }
        EXPECT_THAT(english, testing::IsEmpty()) << "model " << model << ", type " << type;
        Exit();
    }
}

}  // namespace
}  // namespace kep

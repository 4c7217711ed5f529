#include <fmt/format.h>

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <map>
#include <set>

#include "app/document/context_menus.h"
#include "app/frames/main_frame.h"
#include "app/frames/menus/main_menus.h"
#include "app/frames/menus/menu_tree.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/language/lang_text.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

constexpr MenuBar kBars[] = {MenuBar::Edit,    MenuBar::Production, MenuBar::Matrix,
                             MenuBar::Minimal, MenuBar::Collection, MenuBar::Camera};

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

class Menus : public ProgramTest {
protected:
    static std::string Titles() {
        QStringList titles;
        for (const QAction* title : App().MainFrame().menuBar()->actions())
            titles << title->text();
        return titles.join(' ').toStdString();
    }

    static bool Offers(CommandId id) {
        return std::ranges::count(OfferedCommands(MenuBarEntries(MenuBar::Edit)), id) > 0;
    }
};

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

    for (const auto& [mode, titles] :
         {std::pair{OperationMode::Production, "File Output Control Video Setup Help"},
          {OperationMode::Matrix, "File Tool Output Control Video Setup Help"}}) {
        Settings().general.mode = mode;
        App().MainFrame().UpdateMenuBar();
        EXPECT_EQ(Titles(), titles);
    }
}

TEST_F(Menus, NothingIsEnabledWithoutAHandlerAndNoKeyMeansTwoThings) {
    for (const auto& [model, type] : kMachines) {
        SCOPED_TRACE(fmt::format("model {}, type {}", model, type));
        Start({.model = model, .typeCode = type});
        app.Commands().Refresh();
        std::map<QKeySequence, CommandId> keys;
        for (const MenuBar bar : kBars) {
            for (const CommandId id : OfferedCommands(MenuBarEntries(bar))) {
                const QAction& action = app.Commands().ActionOf(id);
                const std::string name = Phrase{id}.Name();
                EXPECT_TRUE(app.Commands().HasHandler(id) || !action.isEnabled()) << name;
                EXPECT_FALSE(action.text().isEmpty() || action.text() == "---") << name;
                for (const QKeySequence& key : action.shortcuts())
                    EXPECT_EQ(keys.emplace(key, id).first->second, id) << name;
            }
        }
        Exit();
    }
}

TEST_F(Menus, EveryCommandOfTheWindowAndTheDocumentCanBeReachedOnSomeModel) {
    std::set<CommandId> built;
    std::set<std::string> reached;
    const auto reach = [&](const MenuEntries& entries) {
        for (const CommandId id : OfferedCommands(entries))
            reached.insert(Phrase{id}.Name());
    };
    for (const auto& [model, type] : kMachines) {
        Start({.model = model, .typeCode = type});
        CMainFrame& window = App().MainFrame();
        for (const auto& rows : {App().CommandRows(), window.CommandRows(), Doc().CommandRows()}) {
            for (const auto& [id, row] : *rows.lock()) {
                if (row.run)
                    built.insert(id);
            }
        }
        for (const MenuBar bar : kBars)
            reach(MenuTree(bar, Settings()));
        for (int menu = 0; menu <= static_cast<int>(ContextMenu::Modify); ++menu)
            reach(ContextMenuEntries(ContextMenu{menu}));
        QList<QAction*> actions = window.actions();
        for (const QToolBar* bar : window.findChildren<QToolBar*>())
            actions += bar->actions();
        for (const QAction* action : actions)
            reached.insert(action->objectName().toStdString());
        Exit();
    }
    for (const CommandId id : kWithoutEffect)
        built.erase(id);
    built.erase(built.lower_bound(CommandId::FirstCustomFunction), built.end());
    for (const CommandId id : built)
        EXPECT_TRUE(reached.contains(Phrase{id}.Name())) << Phrase{id}.Name();
}

TEST_F(Menus, ATranslationGoesOutComesBackAndShowsAfterARestart) {
    Start();
    const auto text = home / "texts.txt";
    desktop.WillChoose(text);
    Command(CommandId::SaveLanguageText);
    const Bytes exported = ReadFile(text).value();
    const std::string edited = ReplaceAll(std::string{exported.begin(), exported.end()}, "Enhance",
                                          "\xd4\xe8\xeb\xfc\xf2\xf0");
    ASSERT_TRUE(SaveFile(text, Bytes{edited.begin(), edited.end()}));

    desktop.WillChoose(text);
    Command(CommandId::OpenLanguageText);
    EXPECT_FALSE(Contains(Titles(), "Enhance"));
    desktop.WillChoose(home / "Settings/Russian.lng");
    Command(CommandId::SaveLanguage);

    Settings().general.language = 1;
    Restart();
    EXPECT_TRUE(Contains(Titles(), "Video Фильтр Setup")) << Titles();
}

}  // namespace
}  // namespace kep

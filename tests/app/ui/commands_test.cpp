/*
 * Checks how commands find their handlers and rules, and how menus, toolbars, keys, icons and
 * translations are made from the command data. Targets are set in the router by level, from the
 * view out to the application, and panes stand by behind them. A command runs the nearest handler,
 * while its enable and check rules are looked up separately and may come from other targets.
 * Handlers made by Log write to one list, so a single comparison shows both who answered and in
 * which order.
 */
#include <gmock/gmock.h>

#include <QComboBox>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <set>

#include "app/ui/commands/command_router.h"
#include "app/ui/commands/icons.h"
#include "app/ui/commands/menus.h"
#include "app/ui/form/masked_edit.h"
#include "app/ui/language/built_in_texts.h"
#include "app/ui/language/lang_text.h"
#include "tests/kit/ui/ui_test.h"

namespace kep {
namespace {

using enum CommandId;
using testing::ElementsAre;
using testing::IsEmpty;

// Writes a separator as "-", so that one list comparison also shows where separators were dropped
// or merged.
std::vector<std::string> TextsOf(const QWidget& holder) {
    std::vector<std::string> texts;
    for (const QAction* action : holder.actions())
        texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return texts;
}

// The document target is set for every test; the other levels are empty until a test fills them.
// The router belongs to the application object, so tests reach it by reference.
class Commands : public UiTest {
protected:
    Commands() { router.SetTarget(RouteLevel::Document, &document); }

    Action Log(std::string entry) {
        // Copies the entry but reaches the log through this, so the handler must not run after the
        // fixture is gone.
        return [=, this] { log.push_back(entry); };
    }

    CommandRouter& router = app.Commands();
    CommandTarget document;
    std::vector<std::string> log;
};

TEST_F(Commands, TheNearestHandlerWinsAndWithoutOneACommandIsDisabled) {
    CommandTarget pane;
    pane.AddCommands({{Save, Log("pane")}, {NextStep, Log("next")}});
    router.AddStandby(pane);
    document.AddCommand({Save, Log("document")});
    {
        // Lives only for this block and is still the router's view target when it is destroyed.
        // The next Execute must pass it over and reach the document.
        CommandTarget view;
        view.AddCommand({Save, Log("view")});
        router.SetTarget(RouteLevel::View, &view);
        EXPECT_TRUE(router.Execute(Save));
    }
    EXPECT_TRUE(router.Execute(Save));
    EXPECT_TRUE(router.Execute(NextStep));
    // Save never reaches the pane, because the document has a handler; NextStep does, because no
    // level has one.
    EXPECT_THAT(log, ElementsAre("view", "document", "next"));
    EXPECT_FALSE(router.Execute(Open));
    EXPECT_FALSE(router.ActionOf(Open).isEnabled());
}

TEST_F(Commands, RulesMayComeFromAnotherTargetAndAreAskedAtTheLastMoment) {
    bool idle = true;
    CommandTarget window;
    window.AddCommand({StageMapping, Log("map")});
    // Gives rules but no handler. The command therefore stays disabled until the window supplies
    // something to run, and then obeys the document's rules.
    document.AddCommand({StageMapping, {}, [&] { return idle; }, [&] { return !log.empty(); }});
    EXPECT_FALSE(router.IsEnabled(StageMapping));
    router.SetTarget(RouteLevel::MainWindow, &window);
    router.Refresh();
    QAction& action = router.ActionOf(StageMapping);

    // Changed without a refresh, so the action still looks enabled. The trigger has to ask the
    // rule again and run nothing.
    idle = false;
    action.trigger();
    EXPECT_THAT(log, IsEmpty());
    EXPECT_FALSE(action.isChecked());
    idle = true;
    // Refresh is not called here: the action has to become enabled again by itself while events
    // are served.
    ASSERT_TRUE(ServeUntil([&] { return action.isEnabled(); }));
    action.trigger();
    EXPECT_TRUE(action.isChecked());
}

/// The handler, the enable rule and the check rule each come from the nearest level that has one,
/// a pane's only when no level carries the command out; the actions show it at every refresh.
TEST_F(Commands, EachRuleComesFromTheNearestLevelThatHasOne) {
    const Rule yes = [] { return true; };
    const Rule no = [] { return false; };
    CommandTarget view;
    CommandTarget frame;
    CommandTarget window;
    CommandTarget application;
    CommandTarget pane;
    router.SetTarget(RouteLevel::View, &view);
    router.SetTarget(RouteLevel::Frame, &frame);
    router.SetTarget(RouteLevel::MainWindow, &window);
    router.SetTarget(RouteLevel::Application, &application);
    router.AddStandby(pane);
    // Creates the actions before any rule exists, so that the refresh below has to bring existing
    // actions up to date.
    for (const CommandId id : {Save, ZoomAll, PanView, Undo})
        router.ActionOf(id);

    // The view's refusal beats the document's consent although the view has no handler. The check
    // mark comes from the document, the nearest with a check rule, so the application's radio flag
    // does not count.
    view.AddCommand({Save, {}, no});
    document.AddCommand({Save, Log("save"), yes, yes});
    application.AddCommand({Save, {}, {}, no, true});
    // The frame is nearer than the window and decides the check mark and the radio style; the
    // window still supplies the handler and the enable rule.
    frame.AddCommand({ZoomAll, {}, {}, no, true});
    window.AddCommand({ZoomAll, Log("zoom"), no, yes});
    // A level carries this command out, so the pane's handler and both its refusals are ignored.
    application.AddCommand({PanView, Log("pan"), yes, yes});
    pane.AddCommand({PanView, Log("pane pan"), no, no});
    // Only the pane has a handler, yet the window's rules are nearer and win: disabled and
    // checked, the opposite of what the pane says.
    window.AddCommand({Undo, {}, no, yes});
    pane.AddCommand({Undo, Log("pane undo"), yes, no});
    router.Refresh();

    struct Shown {
        CommandId id;
        bool enabled;
        bool checked;
        bool radio;
    };
    const auto expectShown = [&](const Shown& shown) {
        const QAction& action = router.ActionOf(shown.id);
        EXPECT_EQ(action.isEnabled(), shown.enabled) << action.text().toStdString();
        EXPECT_EQ(router.IsEnabled(shown.id), shown.enabled) << action.text().toStdString();
        EXPECT_TRUE(action.isCheckable()) << action.text().toStdString();
        EXPECT_EQ(action.isChecked(), shown.checked) << action.text().toStdString();
        EXPECT_EQ(router.IsChecked(shown.id), shown.checked) << action.text().toStdString();
        EXPECT_EQ(action.actionGroup() != nullptr, shown.radio) << action.text().toStdString();
    };
    for (const Shown& shown : {Shown{Save, false, true, false}, Shown{ZoomAll, false, false, true},
                               Shown{PanView, true, true, false}, Shown{Undo, false, true, false}})
        expectShown(shown);

    // With the view gone the document's own enable rule decides, and Save becomes enabled.
    router.SetTarget(RouteLevel::View, nullptr);
    router.Refresh();
    expectShown({Save, true, true, false});
}

TEST_F(Commands, MenusToolbarsAndKeysComeFromData) {
    const Rule never = [] { return false; };
    const MenuEntries menus = {
        Submenu(MenuTitle::File,
                {Separator(), New, Separator(), Offered(never, {Open}), Separator(),
                 Submenu(MenuTitle::Print, {PrintResults}), Separator()}),
        Submenu(MenuTitle::Edit, {Offered(never, {Undo})}),
        Submenu(MenuTitle::Tool, {EdgeTool, TestTool}),
    };
    document.AddCommands({{New, Log("new")},
                          {PrintResults, Log("print")},
                          {EdgeTool, Log("edge")},
                          {TestTool, Log("test")},
                          {KeyEnter, Log("enter")}});
    QMainWindow window;
    window.resize(400, 200);
    window.setCentralWidget(new CMaskedEdit{Mask::Anything});
    window.centralWidget()->setObjectName("Edit field");
    QToolBar* tools = window.addToolBar("Main");
    FillToolBar(*tools,
                {New, Save, Separator(), Selector(LensSelector, [] { return new QComboBox; })});
    FillMenuBar(*window.menuBar(), menus);
    router.AddKeys(window, {KeyEnter});
    // Edit is missing because its only entry is not offered, which would leave an empty popup.
    EXPECT_THAT(TextsOf(*window.menuBar()), ElementsAre("File", "Tool"));
    // The separators at both ends are gone, and the two around the missing Open have become one.
    EXPECT_THAT(TextsOf(*window.menuBar()->actions()[0]->menu()), ElementsAre("New", "-", "Print"));

    WindowDriver driver{window};
    driver.Screenshot("commands");
    driver.Command(New);
    driver.Command(PrintResults);
    // While the field has the focus, Shift+E and Return belong to it and must not run EdgeTool or
    // KeyEnter; F4 is no text and runs TestTool even there. Once the window itself has the focus,
    // the same two keys do run their commands, hence "test" before "edge" and "enter".
    driver.Press("Edit field", Qt::Key_E, Qt::ShiftModifier);
    driver.Press("Edit field", Qt::Key_Return);
    driver.Press("Edit field", Qt::Key_F4);
    window.setFocus();
    driver.Press(Qt::Key_E, Qt::ShiftModifier);
    driver.Press(Qt::Key_Return);
    EXPECT_THAT(log, ElementsAre("new", "print", "test", "edge", "enter"));

    // Docked at the side, the toolbar no longer shows its selector.
    window.addToolBar(Qt::LeftToolBarArea, tools);
    EXPECT_TRUE(ServeUntil([&] { return !driver.IsShown(LensSelector); }));

    Lang().ClearAll();
    Lang().Add(TextTable::Menu, static_cast<std::uint16_t>(MenuTitle::File), "Файл");
    // The part after the tab names a key and must not appear in the action's text.
    Lang().Add(TextTable::Menu, static_cast<std::uint16_t>(TestTool), "Тест\tF4");
    // Filling the bar again replaces its menus: two titles are expected afterwards, not four.
    FillMenuBar(*window.menuBar(), menus);
    EXPECT_THAT(TextsOf(*window.menuBar()), ElementsAre("Файл", "Tool"));
    EXPECT_EQ(router.ActionOf(TestTool).text(), "Тест");
}

TEST_F(Commands, NoTwoShareANumberOrAKey) {
    std::set<CommandId> ids;
    std::set<QKeySequence> keys;
    for (const BuiltInCommand& command : BuiltInCommands()) {
        // insert reports false for a value already in the set, which is how a duplicate shows.
        EXPECT_TRUE(ids.insert(command.id).second) << command.name;
        const QList<QKeySequence> own = router.ActionOf(command.id).shortcuts();
        EXPECT_EQ(own.empty(), command.keys.empty()) << command.name;
        for (const QKeySequence& key : own)
            EXPECT_TRUE(keys.insert(key).second) << command.name;
    }
}

TEST_F(Commands, EveryDrawingIsBuiltInAndNotBlank) {
    // A digit does not start a new word, so 3D stays joined to line, whereas each capital in
    // ZeroZAxis does.
    EXPECT_EQ(IconName(MeasureLine3D), "measure_line3d");
    EXPECT_EQ(IconName(ZeroZAxis), "zero_z_axis");
    EXPECT_FALSE(LoadIcon(New).isNull());
    for (const QFileInfo& file : QDir{":/icons"}.entryInfoList()) {
        const QImage drawn = LoadIcon(file.baseName().toStdString()).pixmap(16).toImage();
        // A copy has the size and format of the drawing, so the two can differ only in their
        // pixels.
        QImage blank = drawn;
        blank.fill(Qt::transparent);
        EXPECT_NE(drawn, blank) << file.baseName().toStdString();
    }
}

TEST_F(Commands, TranslatingAMenuRetitlesKnownPopupsOfItsTopLevelOnly) {
    CLangText lang;
    lang.Add(TextTable::Menu, static_cast<std::uint16_t>(Save), "Speichern\tStrg+S");
    lang.Add(TextTable::Menu, static_cast<std::uint16_t>(MenuTitle::Graphics), "Grafik");
    lang.Add(TextTable::Menu, static_cast<std::uint16_t>(MenuTitle::Image), "Bild");
    // Gives "" for an entry without a popup, so that the places in the list still match those in
    // the menu.
    const auto titles = [](const QMenu& menu) {
        std::vector<std::string> texts;
        for (const QAction* action : menu.actions())
            texts.push_back(action->menu() ? action->menu()->title().toStdString() : "");
        return texts;
    };

    QMenu view{"View"};
    view.addAction(&router.ActionOf(Open));
    const QString open = router.ActionOf(Open).text();
    QMenu* graphics = view.addMenu("graphics");
    QMenu* deeper = graphics->addMenu("Image");
    deeper->addAction(&router.ActionOf(Save));
    view.addMenu("&Image");
    view.addMenu("Effects");
    view.addMenu("Imaging");
    // Only "graphics" is retitled, whatever its case: "&Image" differs by its ampersand, and the
    // other two have no translation. The deeper "Image" keeps its title, yet the Save action
    // inside it is translated.
    lang.TranslateMenu(view);
    EXPECT_THAT(titles(view), ElementsAre("", "Grafik", "&Image", "Effects", "Imaging"));
    EXPECT_EQ(deeper->title(), "Image");
    EXPECT_EQ(router.ActionOf(Save).text(), "Speichern");
    EXPECT_EQ(router.ActionOf(Open).text(), open);

    // The popup is known by its translation from now on.
    QMenu again{"View"};
    again.addMenu("Graphics");
    // Matches the translation, again without regard to case, while the English "Graphics" is no
    // longer recognised. "image" still is, because no popup has been retitled to "Bild" before.
    again.addMenu("GRAFIK");
    again.addMenu("image");
    lang.TranslateMenu(again);
    EXPECT_THAT(titles(again), ElementsAre("Graphics", "Grafik", "Bild"));
}

}  // namespace
}  // namespace kep

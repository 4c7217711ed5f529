// The form beside the results on which the operator sets where results go.

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/frames/view_modes.h"
#include "app/shell/system_settings.h"
#include "app/views/run_views.h"
#include "engine/core/control.h"
#include "engine/core/modes.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

// These tests drive the run settings form through a WindowDriver and compare it with the engine's
// control block in both directions. SetUp starts the program, writes known values into that block
// and broadcasts an update, which is what carries them into the form. An edit in the form then
// goes straight back to the control block, or to the program settings for the run time. Tests that
// change the engine directly must broadcast again before they read the form.
class RunSettings : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .options = {.splash = false, .screen = Size{1600, 1200}}});
        App().MainFrame().showNormal();
        App().MainFrame().resize(1600, 1200);
        CONTROL_STRUCT& control = Engine().GetControl();
        control.outputType = 0;
        // Two parts share this field: 0x100 goes with the File box, and 0x01 has to survive it.
        // Clearing the box takes 0x101 to 0x01.
        control.outputFile = 0x100 | 0x01;
        control.outputClipboard = 0;
        control.outputSpc = 1;
        control.toolDelay = 40;
        control.averaging = 3;
        control.toolDelayAfter = 5;
        control.clearResults = true;
        Settings().program.showRunTime = false;
        Doc().UpdateAllViews(Hint::Everything);
    }
    static CSettingView& View() {
        auto* view = dynamic_cast<CSettingView*>(Doc().GetView(Pane::RunSettings));
        EXPECT_NE(view, nullptr);
        return *view;
    }
    static WindowDriver Form() { return WindowDriver{View().Widget()}; }
};

TEST_F(RunSettings, ShowsTheEngineFieldsAndWritesEachEditBack) {
    WindowDriver form = Form();
    EXPECT_TRUE(form.IsChecked(Id::Global));
    EXPECT_TRUE(form.IsChecked(Id::File));
    EXPECT_TRUE(form.IsChecked(Id::AutoClearResults));
    EXPECT_EQ(form.TextOf(Id::Delay), "40");
    EXPECT_EQ(form.TextOf(TextId::Averaging), "3");
    EXPECT_EQ(form.TextOf(Id::DelayAfter), "5");
    for (const Id hidden : {Id::Spc, Id::Report, Id::Comport})
        EXPECT_FALSE(form.IsShown(hidden));

    // A reference to the live block, so each check below sees the edit just made without fetching
    // it again.
    const CONTROL_STRUCT& control = Engine().GetControl();
    form.SetChecked(Id::File, false);
    EXPECT_EQ(control.outputFile, 0x01);  // the kind of file stays
    EXPECT_EQ(control.outputSpc, 1 | 2);  // the exchange file is always chosen
    form.SetChecked(Id::Clipboard);
    EXPECT_EQ(control.outputClipboard, 1);
    form.Click(Id::ProgramOutput);
    EXPECT_EQ(control.outputType, 1);
    form.SetChecked(Id::AutoClearResults, false);
    EXPECT_FALSE(control.clearResults);
    form.SetChecked(Id::ShowRunTime);
    EXPECT_TRUE(Settings().program.showRunTime);
    form.SetChecked(Id::FastProcess);
    EXPECT_TRUE(control.singleSnap);
    form.SetChecked(Id::SaveWithImage);
    EXPECT_TRUE(control.saveWithImage);
    form.Type(Id::DelayAfter, "120");
    EXPECT_EQ(control.toolDelayAfter, 120);
}

TEST_F(RunSettings, ATextThatIsNotANumberWritesZero) {
    WindowDriver form = Form();
    const CONTROL_STRUCT& control = Engine().GetControl();
    for (const char* text : {"", "abc"}) {
        // Put back on each pass, or the zero left by the first text would let the second pass
        // without writing anything.
        Engine().GetControl().toolDelay = 40;
        form.Type(Id::Delay, text);
        EXPECT_EQ(control.toolDelay, 0) << text;
    }
}

TEST_F(RunSettings, TheAveragingSpinStopsAtOneAndTen) {
    WindowDriver form = Form();
    // Starting at 2, the first press reaches 1 and the second has to be held there.
    form.Type(TextId::Averaging, "2");
    form.Press(TextId::Averaging, Qt::Key_Down);
    form.Press(TextId::Averaging, Qt::Key_Down);
    EXPECT_EQ(Engine().GetControl().averaging, 1);
    form.Type(TextId::Averaging, "9");
    form.Press(TextId::Averaging, Qt::Key_Up);
    form.Press(TextId::Averaging, Qt::Key_Up);
    EXPECT_EQ(Engine().GetControl().averaging, 10);
}

TEST_F(RunSettings, KeepsItsValuesWhileAProgramRuns) {
    // The form holds its values while the mode is Run and the run flag is set, so the 900 written
    // below must not show until both are reset and another update is sent.
    Engine().SetMode(WorkMode::Run);
    Engine().SetRunFlag(true);
    Engine().GetControl().toolDelay = 900;
    Doc().UpdateAllViews(Hint::Everything);
    EXPECT_EQ(Form().TextOf(Id::Delay), "40");
    Engine().SetRunFlag(false);
    Engine().SetMode(WorkMode::Idle);
    Doc().UpdateAllViews(Hint::Everything);
    EXPECT_EQ(Form().TextOf(Id::Delay), "900");
}

TEST_F(RunSettings, AnEditBeforeTheFirstUpdateChangesNothing) {
    // Built here rather than taken from the document's pane, this view has had no update. Neither
    // output choice is checked, although outputType is 0, which a loaded form shows as Global.
    CSettingView fresh{Doc()};
    WindowDriver form{fresh.Widget()};
    EXPECT_FALSE(form.IsChecked(Id::Global));
    EXPECT_FALSE(form.IsChecked(Id::ProgramOutput));
    form.SetChecked(Id::Clipboard);
    form.Type(Id::Delay, "7");
    // Both are still the values from SetUp, so the edits stayed in the form.
    EXPECT_EQ(Engine().GetControl().outputClipboard, 0);
    EXPECT_EQ(Engine().GetControl().toolDelay, 40);
    EXPECT_FALSE(fresh.IsLoaded());
}

TEST_F(RunSettings, FillsItsPaneOnTheMeasurePage) {
    QWidget& widget = View().Widget();
    ASSERT_TRUE(widget.isVisible());
    Window().Screenshot("run_settings_1600");
    EXPECT_TRUE(LayoutFaults(widget).empty());
    // The cast to a reference throws std::bad_cast if the widget is no scroll area, so the test
    // cannot pass without checking the bars.
    auto& pane = dynamic_cast<QScrollArea&>(widget);
    EXPECT_FALSE(pane.verticalScrollBar()->isVisible());
    EXPECT_FALSE(pane.horizontalScrollBar()->isVisible());
}

}  // namespace
}  // namespace kep

// The demo installation of a machine whose simulated stage and camera show the sample part, started
// on the sample program, as `scripts/run --machine` makes it but for the model.
#pragma once

#include <fmt/format.h>
#include <QTabBar>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/frames/main_frame.h"
#include "app/views/stat_view.h"
#include "tests/kit/app/program_test.h"

namespace kep {

class DemoMachineTest : public ProgramTest {
protected:
    void StartDemoMachine(int model = 5000) {
        const std::filesystem::path share = KEP_SHARE;
        const std::string command =
            fmt::format("'{}' --machine '{}' '{}' 2>/dev/null", KEP_MAKE_DEMO, share.string(),
                        home.Path().string());
        ASSERT_EQ(std::system(command.c_str()), 0);
        Start({.model = model,
               .machine = "Stage=simulated\nCamera=simulated\nSimulatedPart=sample\n",
               .profile = home.Read("Settings/kep.ini"),
               .options{.splash = false, .program = home / "Program/sample.prg"}});
        ASSERT_EQ(Engine().GetTotal(), 4);
    }

    static void RunOnTheWindow() {
        Window().Command(CommandId::Run);
        ASSERT_TRUE(QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 10000));
    }

    /// The page on which the statistics view stands beside the result list.
    static void ShowResultPage() {
        auto* tabs = App().MainFrame().findChild<QTabBar*>("PageTabs");
        ASSERT_TRUE(tabs);
        int tab = 0;
        while (tab < tabs->count() && tabs->tabText(tab) != "Result")
            ++tab;
        ASSERT_LT(tab, tabs->count());
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        const CStatView& view = *Doc().FindView<CStatView>();
        ASSERT_TRUE(QTest::qWaitFor([&view] { return view.isVisible(); }, 2000));
    }
};

}  // namespace kep

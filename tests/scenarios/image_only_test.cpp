// The image-only edition on the operator's road: each page that the strip offers.
#include <gmock/gmock.h>

#include <fmt/format.h>
#include <QTabBar>
#include <QTest>
#include <cstdlib>
#include <set>
#include <utility>

#include "app/frames/main_frame.h"
#include "app/frames/view_modes.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

const std::filesystem::path kShare = KEP_SHARE;

QTabBar& PageTabs() {
    auto* tabs = App().MainFrame().findChild<QTabBar*>("PageTabs");
    EXPECT_TRUE(tabs);
    return *tabs;
}

class ImageOnly : public ProgramTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        const std::string command = fmt::format("'{}' '{}' '{}' 2>/dev/null", KEP_MAKE_DEMO,
                                                kShare.string(), home.Path().string());
        ASSERT_EQ(std::system(command.c_str()), 0);
        Start({.model = GetParam(),
               .typeCode = 10,
               .profile = home.Read("Settings/kep.ini"),
               .options{.splash = false, .image = home / "Image/good.bmp"}});
    }

    /// What the window shows: its panes, and which panel stands in the tool panel's place.
    static std::pair<std::set<Pane>, ViewClass> Shown() {
        std::set<Pane> shown;
        for (int pane = 0; pane < kPaneCount; ++pane) {
            if (App().MainFrame().IsViewFrameShown(static_cast<Pane>(pane)))
                shown.insert(static_cast<Pane>(pane));
        }
        return {shown, Doc().GetToolPanelClass()};
    }
};

// The larger image-only machines give every tab a page of its own; the small layout of models up to
// 10 offers only the pages that it arranges.
class LargeImageOnly : public ImageOnly {};

// A tab that turns to the measuring page again under another name shows the operator nothing.
TEST_P(LargeImageOnly, EveryPageTabTurnsToAPageOfItsOwn) {
    QTabBar& tabs = PageTabs();
    ASSERT_GT(tabs.count(), 1);
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
    const auto measuring = Shown();
    for (int tab = 1; tab < tabs.count(); ++tab) {
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(tab).center());
        const std::string name = tabs.tabText(tab).toStdString();
        Window().Screenshot(fmt::format("imageonly{}_{}", GetParam(), name));
        EXPECT_NE(Shown(), measuring) << name << " shows the measuring page";
    }
}

INSTANTIATE_TEST_SUITE_P(Models, LargeImageOnly, testing::Values(11));

}  // namespace
}  // namespace kep

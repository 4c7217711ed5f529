/*
 * Runs the stat setting sheet over the engine's control values. Store sets doStat and statMode, a
 * queued lambda plays the operator, and ExpectStored reads both values back afterwards. The lambda
 * must be queued before RunStatSettingSheet, because it runs while the sheet is open. The sheet's
 * result tells OK from Cancel.
 */
#include <gtest/gtest.h>

#include "app/rundialogs/stat_setting_page.h"
#include "engine/core/control.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

class StatSettingPage : public ProgramTest {
protected:
    void SetUp() override { Start(); }

    static CONTROL_STRUCT& Control() { return Engine().GetControl(); }

    void Store(int doStat, int statMode) {
        Control().doStat = doStat;
        Control().statMode = statMode;
    }
    void ExpectStored(int doStat, int statMode) {
        EXPECT_EQ(Control().doStat, doStat);
        EXPECT_EQ(Control().statMode, statMode);
    }
};

TEST_F(StatSettingPage, ShowsAndKeepsWhatIsStoredEvenWithoutAButtonForIt) {
    Store(2, 1);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Screenshot("stat_setting_page");
        EXPECT_EQ(sheet.Title(), "Setting");
        EXPECT_TRUE(sheet.IsChecked(Id::Auto));
        EXPECT_FALSE(sheet.IsChecked(Id::Manual));
        EXPECT_TRUE(sheet.IsChecked(Id::Type));
        sheet.Ok();
    });
    EXPECT_TRUE(RunStatSettingSheet());
    ExpectStored(2, 1);

    // No radio stands for 3, so the group opens with nothing checked. OK must then keep the 3
    // instead of storing a value made from an empty group.
    Store(3, 0);
    dialogs.Expect([](WindowDriver& sheet) {
        for (const NamedControl& radio : {NamedControl{TextId::None}, {Id::Manual}, {Id::Auto}})
            EXPECT_FALSE(sheet.IsChecked(radio));
        EXPECT_TRUE(sheet.IsChecked(Id::NameColumn));
        sheet.Ok();
    });
    EXPECT_TRUE(RunStatSettingSheet());
    ExpectStored(3, 0);
}

TEST_F(StatSettingPage, CancelPutsBackAndOkStoresThePicks) {
    Store(0, 0);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.SetChecked(Id::Manual);
        sheet.SetChecked(Id::Type);
        sheet.Cancel();
    });
    EXPECT_FALSE(RunStatSettingSheet());
    ExpectStored(0, 0);

    // Both values are still 0 after the cancelled run, so the 1 and 1 found below can come only
    // from these picks.
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.SetChecked(Id::Manual);
        sheet.SetChecked(Id::Type);
        sheet.Ok();
    });
    EXPECT_TRUE(RunStatSettingSheet());
    ExpectStored(1, 1);
}

}  // namespace
}  // namespace kep

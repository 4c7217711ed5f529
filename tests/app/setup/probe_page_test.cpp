/*
 * Drives the probe page of the system setup sheet and checks what reaches the engine's probe rack.
 * SetUp fills the rack with known probes, Edit runs one turn on the page and presses OK, and
 * Probes and Tip read the rack back. Lengths in the rack are in inches, while the page shows and
 * takes them in the unit chosen in the control record. Edits count once OK or Save is pressed, and
 * Save also writes what a restart reads.
 */
#include <gmock/gmock.h>

#include "app/ui/language/lang_text.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/devices/probe_rack.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

/// A machine with a touch probe whose rack holds two probes, the first with three tips.
class ProbePage : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true, .machine = "Probe=simulated\n"});
        Engine().GetControl().probeRack = true;
        CRack& rack = Engine().GetProbeRack();
        // The rack is emptied first, so that the probes added below have the indexes 0 and 1 the
        // tests use.
        rack.Clear();
        CProbe first;
        first.SetName("Star");
        // The radius is given in millimetres and converted by the literal; the position and offset
        // are plain inches.
        first.Add(CTip{.m_strName = "Down",
                       .m_dRadius = 0.5_mm,
                       .m_dPosition = {1.25, -2.5, 0.75},
                       .m_dOffset = {0.1, 0.2, 0.3}});
        first.Add(CTip{.m_strName = "Left", .m_dRadius = 0.25_mm, .m_dPosition = {0.5, 0, -1}});
        first.Add(CTip{.m_strName = "Right", .m_dRadius = 0.75_mm, .m_dPosition = {-0.5, 3, 2}});
        rack.Add(first);
        CProbe second;
        second.SetName("Single");
        second.Add(CTip{.m_strName = "Ball", .m_dRadius = 2.0_mm, .m_dPosition = {4, 5, 6}});
        rack.Add(second);
    }

    // The turn is queued before the command is sent, because the sheet opens while the command
    // runs. OK is pressed here, so a turn must leave the sheet open.
    void Edit(std::function<void(WindowDriver&)> turn) {
        dialogs.Expect([turn](WindowDriver& sheet) {
            sheet.OpenPage(TextId::Probe);
            turn(sheet);
            sheet.Ok();
        });
        Command(CommandId::SystemSetup);
    }

    // Copies the probes by value, so that a list taken before a dialog does not change with the
    // rack.
    static std::vector<CProbe> Probes() {
        std::vector<CProbe> probes;
        const CRack& rack = Engine().GetProbeRack();
        for (int n = 0; n < rack.GetSize(); ++n)
            probes.push_back(*rack.GetAt(n));
        return probes;
    }

    // Both indexes count from 0 and must exist, since the pointers are dereferenced unchecked.
    static const CTip& Tip(int probe, int tip) {
        return *Engine().GetProbeRack().GetAt(probe)->GetAt(tip);
    }
};

TEST_F(ProbePage, OkLeavesEveryTipAsItWas) {
    const std::vector<CProbe> before = Probes();
    // OK is tried with the page left unopened and with it opened, as showing the values in rounded
    // text must not change them either.
    for (bool openThePage : {false, true}) {
        dialogs.Expect([openThePage](WindowDriver& sheet) {
            if (openThePage)
                sheet.OpenPage(TextId::Probe);
            sheet.Ok();
        });
        Command(CommandId::SystemSetup);
        EXPECT_TRUE(Probes() == before) << (openThePage ? "shown" : "not shown");
    }
}

TEST_F(ProbePage, ShowsTheSelectedTipInTheUnitAndTakesWhatIsTyped) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Edit([](WindowDriver& sheet) {
        EXPECT_THAT(sheet.EntriesOf(Id::Tip), testing::ElementsAre("Down", "Left", "Right"));
        EXPECT_THAT(LayoutFaults(sheet.Window()), testing::IsEmpty());
        sheet.Screenshot("system_probe");
        // The position 1.25 in is 1.25 * 25.4 = 31.75 mm; the radius of 0.5 mm is shown as a
        // diameter of 1 mm.
        EXPECT_EQ(sheet.TextOf("X"), "31.7500");
        EXPECT_EQ(sheet.TextOf(EngineText::Diameter), "1.0000");
        sheet.Choose(Id::Tip, 1);
        EXPECT_EQ(sheet.TextOf("Z"), "-25.4000");
        // A diameter of 2 mm is a radius of 1 mm, stored as 1 / 25.4 in. Choosing the next tip is
        // what takes the typed value over.
        sheet.Type(EngineText::Diameter, "2");
        sheet.Choose(Id::Tip, 2);
        EXPECT_EQ(sheet.TextOf(EngineText::Diameter), "1.5000");
        sheet.Type("Y", "25.4");
    });
    EXPECT_DOUBLE_EQ(Tip(0, 1).m_dRadius, 1 / 25.4);
    EXPECT_DOUBLE_EQ(Tip(0, 2).m_dPosition[1], 1.0) << "typed and OK pressed without moving on";
    EXPECT_EQ(Tip(0, 2).m_dPosition[0], -0.5) << "not typed, kept to the digit";
    EXPECT_EQ(Tip(0, 0).m_dOffset, (std::array<double, 3>{0.1, 0.2, 0.3}));
}

TEST_F(ProbePage, AddsRenamesAndDeletesTipsAndKeepsOne) {
    Edit([this](WindowDriver& sheet) {
        dialogs.Expect([](WindowDriver& input) {
            input.Type(Id::Value, "   ");
            input.Ok();
        });
        sheet.Click(Id::AddTip);
        EXPECT_EQ(sheet.EntriesOf(Id::Tip).size(), 3u) << "a blank name adds nothing";
        dialogs.Expect([](WindowDriver& input) {
            // The spaces around the name are dropped: the list shows "Back".
            input.Type(Id::Value, " Back ");
            input.Ok();
        });
        sheet.Click(Id::AddTip);
        EXPECT_THAT(sheet.EntriesOf(Id::Tip),
                    testing::ElementsAre("Down", "Left", "Right", "Back"));
        EXPECT_EQ(sheet.TextOf("X"), "1.2500") << "the tip chosen stays chosen";
        sheet.Choose(Id::Tip, 1);
        dialogs.Expect([](WindowDriver& rename) {
            rename.Type(Id::NewName, "West");
            rename.Ok();
        });
        sheet.Click(Id::RenameTip);
        // Index 3 is the added "Back". With it deleted, the selection falls to "Right" at index 2,
        // whose Z is 2.
        sheet.Choose(Id::Tip, 3);
        sheet.Click(Id::DeleteTip);
        EXPECT_THAT(sheet.EntriesOf(Id::Tip), testing::ElementsAre("Down", "West", "Right"));
        EXPECT_EQ(sheet.TextOf("Z"), "2.0000") << "the new last tip is shown";

        sheet.Choose(TextId::Probe, 1);
        EXPECT_THAT(sheet.EntriesOf(Id::Tip), testing::ElementsAre("Ball"));
        EXPECT_FALSE(sheet.IsEnabled(Id::DeleteTip)) << "a probe keeps one tip";
    });
    const CProbe& first = *Engine().GetProbeRack().GetAt(0);
    ASSERT_EQ(first.GetSize(), 3);
    EXPECT_EQ(first.GetAt(1)->m_strName, "West");
    EXPECT_EQ(first.GetAt(2)->m_dRadius, 0.75_mm);
    EXPECT_EQ(Tip(1, 0).m_dPosition, (std::array<double, 3>{4, 5, 6}));
}

TEST_F(ProbePage, SaveWritesTheRackThatARestartReadsAndCancelDropsWhatCameAfter) {
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::Probe);
        sheet.Type("X", "0.125");
        // Save takes the typed X into the rack at once. The Y typed after it is taken over by the
        // page when the tip changes, yet Cancel keeps it from the rack.
        sheet.Click(TextId::Save);
        sheet.Type("Y", "0.5");
        sheet.Choose(Id::Tip, 1);
        sheet.Cancel();
    });
    Command(CommandId::SystemSetup);
    EXPECT_EQ(Tip(0, 0).m_dPosition, (std::array<double, 3>{0.125, -2.5, 0.75}));
    // The restart drops what is in memory, so the values below come from the saved rack. The
    // second probe and the untouched tips must be there as well.
    Restart();
    ASSERT_EQ(Engine().GetProbeRack().GetSize(), 2);
    EXPECT_EQ(Tip(0, 0).m_dPosition, (std::array<double, 3>{0.125, -2.5, 0.75}));
    EXPECT_EQ(Tip(0, 2).m_dRadius, 0.75_mm);
    EXPECT_EQ(Tip(1, 0).m_strName, "Ball");
}

}  // namespace
}  // namespace kep

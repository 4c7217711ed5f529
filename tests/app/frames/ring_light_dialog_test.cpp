// The window of a ring light in eight sections of four rings each.

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "app/frames/windows/ring_light_dialog.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using Dialog = CQuadLightingDlg;

// The points are in a 200 by 200 area whose middle is (100,100). Sections count clockwise from 0
// at the top, so the right is 2 and the lower left is 5. A point 5 px from the middle or 95 px
// above it belongs to no section.
TEST(RingLightDiagram, EachPartOfTheDiagramBelongsToTheSectionInItsDirection) {
    const Size area{200, 200};
    const struct {
        Point at;
        std::optional<int> section;
    } cases[] = {
        {{100, 40}, 0},           {{150, 50}, 1},  {{160, 100}, 2},
        {{150, 150}, 3},          {{100, 170}, 4}, {{50, 150}, 5},
        {{30, 100}, 6},           {{50, 50}, 7},   {{105, 100}, std::nullopt},
        {{100, 5}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dialog::SectionAt(area, c.at), c.section) << c.at.x << "," << c.at.y;
    // Ring 0 is 25 px from the middle here and ring 3 is 79 px, and the 61 px of ring 2 fits the
    // same step of 18 px per ring. Coordinates are cut to whole pixels rather than rounded: 100 -
    // 43.15 = 56.85 gives 56 in the last case.
    EXPECT_EQ(Dialog::RingCentre(area, 0, 0), (Point{100, 75}));
    EXPECT_EQ(Dialog::RingCentre(area, 2, 3), (Point{179, 100}));
    // The diagonal is 0.785 rad: 61 cos 0.785 = 43.15, 61 sin 0.785 = 43.11.
    EXPECT_EQ(Dialog::RingCentre(area, 5, 2), (Point{56, 143}));
}

/// A controller that keeps what the window sends it, and before that reports nothing sent.
class RingLightDialog : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000});
        App().Motion().SetLightType(kLightQuadrant, 0);
        App().Motion().InitLight(true);
        // Size 0 is the unfolded window, which the tests need in order to reach the rings; the
        // Size button sets 1. It is set before the window is made.
        Settings().lighting.lightDlgSize = 0;
        m_dialog = std::make_unique<Dialog>();
        m_dialog->Show();
        m_dialog->Reload();
    }
    WindowDriver Window() const { return WindowDriver{*m_dialog->Window()}; }
    QWidget& Rings() const { return *Window().Find(Phrase{"Rings"}); }
    // The place is worked out from the widget's present size, so a click meets the ring wherever
    // the layout has put it.
    QPoint RingAt(int section, int ring) const {
        const Point c = Dialog::RingCentre({Rings().width(), Rings().height()}, section, ring);
        return {c.x, c.y};
    }
    // Reads the value back from the motion layer, so a test sees what was sent and not just what
    // the window shows.
    static int Sent(int section) { return App().Motion().GetLightQuad(section); }

    std::unique_ptr<Dialog> m_dialog;
};

TEST_F(RingLightDialog, ShowsAControllerThatWasSentNothingAsFullyLit) {
    for (int section = 0; section < Dialog::kSections; ++section) {
        EXPECT_EQ(m_dialog->Level(section), 255) << section;
        EXPECT_EQ(m_dialog->Rings(section), Dialog::kAllRings) << section;
    }
    auto* upperRight = qobject_cast<QAbstractSpinBox*>(Window().Find(Phrase{"Section1"}));
    ASSERT_NE(upperRight, nullptr);
    // The step changes the level alone: the second argument of SegmentValue, one bit per ring,
    // stays 15 for all four rings.
    upperRight->stepUp();
    EXPECT_EQ(Sent(1), Dialog::SegmentValue(0, 15)) << "255 and one more goes round to 0";
    upperRight->stepDown();
    EXPECT_EQ(Sent(1), Dialog::SegmentValue(255, 15));
    EXPECT_EQ(LayoutFaults(*m_dialog->Window()), std::vector<std::string>{});
}

TEST_F(RingLightDialog, ClicksSwitchOneRingOrARingOfEverySectionOrAWholeSection) {
    QTest::mouseClick(&Rings(), Qt::LeftButton, {}, RingAt(3, 1));
    // Ring n is bit n of the mask, so switching ring 1 off turns 0b1111 into 0b1101.
    EXPECT_EQ(m_dialog->Rings(3), 0b1101);
    EXPECT_EQ(Sent(3), Dialog::SegmentValue(255, 0b1101));
    EXPECT_EQ(Sent(0), Dialog::SegmentValue(255, 15)) << "a click sends every section";
    // The right button on a ring acts on that ring in all eight sections. Bit 2 goes out
    // everywhere, and section 3, already without bit 1, is left with 0b1001.
    QTest::mouseClick(&Rings(), Qt::RightButton, {}, RingAt(6, 2));
    for (int section = 0; section < Dialog::kSections; ++section)
        EXPECT_EQ(m_dialog->Rings(section), section == 3 ? 0b1001 : 0b1011) << section;
    // Between the rings of the bottom section.
    const QPoint bottom = (RingAt(4, 0) + RingAt(4, 1)) / 2 + QPoint{12, 0};
    QTest::mouseClick(&Rings(), Qt::RightButton, {}, bottom);
    EXPECT_EQ(Sent(4), Dialog::SegmentValue(255, 0)) << "all its rings off";
    QTest::mouseClick(&Rings(), Qt::LeftButton, {}, bottom);
    EXPECT_EQ(Sent(4), Dialog::SegmentValue(255, 15)) << "all on";
    Window().Screenshot("ring_light_dialog");
}

TEST_F(RingLightDialog, RingModeSetsEverySectionToOneLevelWithEveryRingOn) {
    App().Motion().SetLightQuad(0, Dialog::SegmentValue(40, 0b0011));
    // Section 5 gets a level and a mask unlike those of section 0, so that the later checks show
    // which section's level Ring mode takes over.
    App().Motion().SetLightQuad(5, Dialog::SegmentValue(253, 0b0001));
    m_dialog->Reload();
    QWheelEvent up{RingAt(5, 3),
                   Rings().mapToGlobal(RingAt(5, 3)),
                   {},
                   {0, 120},
                   Qt::NoButton,
                   {},
                   Qt::NoScrollPhase,
                   false};
    // One wheel notch, 120 units, is five levels. Passing the top lands on 0 and not on the
    // remainder: 253 + 5 = 258 gives 0, where a plain modulo 256 would give 2. The ring mask is
    // kept.
    QApplication::sendEvent(&Rings(), &up);
    EXPECT_EQ(Sent(5), Dialog::SegmentValue(0, 0b0001)) << "253 and five more goes round";

    EXPECT_FALSE(Window().IsEnabled(Phrase{"Common"}));
    // The common level comes from section 0, which holds 40, while section 5 is at 0 and the
    // untouched sections are at 255. The masks 0b0011 and 0b0001 are both replaced by 15.
    Window().Click(Phrase{"Ring"});
    for (int section = 0; section < Dialog::kSections; ++section)
        EXPECT_EQ(Sent(section), Dialog::SegmentValue(40, 15)) << section;
    QTest::mouseClick(&Rings(), Qt::RightButton, {}, RingAt(2, 0));
    EXPECT_EQ(Sent(2), Dialog::SegmentValue(40, 15)) << "clicks do nothing in Ring mode";
    // A typed figure is limited to the range, so 300 becomes 255, whereas the arrows below wrap
    // round.
    Window().Type(Phrase{"Common"}, "300");
    for (int section = 0; section < Dialog::kSections; ++section)
        EXPECT_EQ(Sent(section), Dialog::SegmentValue(255, 15)) << section;
    // The common level's arrows go round, as each section's do.
    auto* common = qobject_cast<QAbstractSpinBox*>(Window().Find(Phrase{"Common"}));
    ASSERT_NE(common, nullptr);
    common->stepUp();
    EXPECT_EQ(m_dialog->Level(6), 0) << "255 and one more";
    common->stepDown();
    EXPECT_EQ(m_dialog->Level(3), 255) << "nothing and one less";
    EXPECT_EQ(Sent(3), Dialog::SegmentValue(255, 15));

    // The height is taken before the click, since the fold shrinks the window; the events must
    // then be processed before the new height can be compared.
    const int fullHeight = m_dialog->Window()->height();
    Window().Click(Phrase{"Size"});
    EXPECT_EQ(Settings().lighting.lightDlgSize, 1);
    QApplication::processEvents();
    EXPECT_LT(m_dialog->Window()->height(), fullHeight / 2) << "folded down to the common level";
    EXPECT_FALSE(Window().IsShown(Phrase{"Rings"}));
    // The common level still reaches the sections while the rings are hidden.
    Window().Type(Phrase{"Common"}, "12");
    EXPECT_EQ(Sent(7), Dialog::SegmentValue(12, 15));
    Window().Screenshot("ring_light_folded");
}

}  // namespace
}  // namespace kep

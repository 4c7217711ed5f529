// The area, BGA side, corner, focus and target panels.

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "panel_test.h"

namespace kep {
namespace {

// Checks the panels of tools that work on a region of the picture, from the engine to the shown
// field and from an edit back to the engine. A test makes its tool active, sets the engine through
// Elsewhere or directly, takes a driver on the panel and compares. The engine is the state all
// steps share, so edits within a test build on one another and their order matters. Sizes are not
// held alike: the area and corner panels halve a typed width, while the target panels store it as
// it is.
class RegionPanels : public PanelTest {};

TEST_F(RegionPanels, TheAreaThresholdArrowsCannotCrossOnceWritten) {
    Activate(ToolType::Area);
    Elsewhere([](CEngine& e) {
        e.SetToolFixThreshold(40);
        e.SetToolRelThreshold(200);
    });
    WindowDriver panel = Driver();
    const NamedControl low = Phrase{"L. "} + Id::Threshold;
    const NamedControl high = Phrase{"H. "} + Id::Threshold;
    // The first press of Up reaches 200, the value of the high threshold, and the second must stay
    // there. The two may be equal but not pass each other.
    panel.Type(low, "199");
    panel.Press(low, Qt::Key_Up);
    panel.Press(low, Qt::Key_Up);
    EXPECT_EQ(Engine().GetToolFixThreshold(), 200);
    // Starts one above the low threshold, now 200, so the first press of Down arrives there and
    // the other two must change nothing.
    panel.Type(high, "201");
    for (int i = 0; i < 3; ++i)
        panel.Press(high, Qt::Key_Down);
    EXPECT_EQ(Engine().GetToolRelThreshold(), 200);
}

TEST_F(RegionPanels, TheAreaShapeNamesItsSizes) {
    Activate(ToolType::Area);
    WindowDriver panel = Driver();
    // Searches the form for a visible label with exactly this text. Hidden labels are passed over,
    // because a caption of another shape may still exist in the form, and case counts, as "D" and
    // "d" are different sizes.
    const auto shows = [](const char* caption) {
        return std::ranges::any_of(Content().findChildren<QLabel*>(), [caption](QLabel* label) {
            return label->isVisible() && label->text() == caption;
        });
    };
    EXPECT_TRUE(shows("Width") && shows("Length"));
    panel.Choose(Id::Type, 1);  // a disc, whose one size is its diameter
    EXPECT_EQ(Engine().GetToolEdgeType(), 1);
    EXPECT_FALSE(panel.IsShown(Id::Length));
    EXPECT_TRUE(shows("D"));
    EXPECT_FALSE(shows("Width"));
    panel.Choose(Id::Type, 2);  // a ring
    EXPECT_TRUE(panel.IsShown(Id::Length));
    EXPECT_TRUE(shows("D") && shows("d"));
    panel.Type(Id::Width, "101");
    // The outer size is typed as a diameter and held as a radius in whole pixels: 101 / 2 = 50.
    EXPECT_EQ(Engine().GetToolSize().y, 50);
}

TEST_F(RegionPanels, SmallAndFirstTwoSeriesModelsOfferOnlyRectanglesForTheArea) {
    const std::vector<std::string> rectangles{"Rect"};
    for (const auto& [model, types] :
         {std::pair{100, rectangles},
          {1000, rectangles},
          {2000, rectangles},
          {3000, std::vector<std::string>{"Rect", "Circle", "Ring", "Histogram"}}}) {
        SCOPED_TRACE(model);
        // The program is started again for each model, on top of the start in SetUp, because the
        // list of types depends on the model.
        Start({.model = model, .simulated = true});
        Activate(ToolType::Area);
        EXPECT_EQ(Driver().EntriesOf(Id::Type), types);
    }
}

TEST_F(RegionPanels, TheAreaValueTakesTheUnitTwice) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Engine().GetControl().displayDigits = 3;
    Activate(ToolType::Area);
    // As a search leaves it: the value and where it was found.
    Engine().GetTool()->m_dCenterZ = 2.5;
    // Both fields are set by hand, so no search has to run; the value is in square inches.
    Engine().GetTool()->m_seenFrom = CTool::Sighting{};
    Panel()->Invalidate();
    // 2.5 * 25.4 * 25.4 = 1612.9, with twice the three display digits as decimals.
    EXPECT_EQ(Driver().TextOf(EngineText::Area), "1612.900000");
}

TEST_F(RegionPanels, TheCornerDialResetsOrTurnsTheTool) {
    Activate(ToolType::Corner);
    // Position and direction start away from what the clicks should give, so that each turn, and
    // the reset at the end, shows as a change.
    Elsewhere([](CEngine& e) {
        e.MoveTool0({40, 30});
        e.RotateTool(1.0);
    });
    WindowDriver panel = Driver();
    QWidget* dial = panel.Find("Dial");
    ASSERT_TRUE(dial);
    // Points are in the dial's own pixels, where y grows downwards: subtracting from y goes up.
    const auto click = [&](QPoint at) { QTest::mouseClick(dial, Qt::LeftButton, {}, at); };

    // Straight up, in the ring: a quarter turn counter-clockwise from the right.
    click(QPoint{dial->width() / 2, dial->height() / 2 - 35});
    // The tolerance of 0.05 is 2.25 degrees, room for a click that can only land on whole pixels.
    EXPECT_NEAR(Engine().GetToolDirection(), 2.0, 0.05);
    // Left and below, in the ring.
    click(QPoint{dial->width() / 2 - 25, dial->height() / 2 + 25});
    // 25 left and 25 down is 225 degrees counter-clockwise from the right, and 225 / 45 = 5.0.
    EXPECT_NEAR(Engine().GetToolDirection(), 5.0, 0.05);
    // Outside the ring nothing happens.
    click(QPoint{dial->width() / 2 + 50, dial->height() / 2});
    // Had this click counted, pointing right would have given a direction near 0. The position is
    // checked too, since turning must not move the tool.
    EXPECT_NEAR(Engine().GetToolDirection(), 5.0, 0.05);
    EXPECT_EQ(Engine().GetToolPos0(), (Point{40, 30}));
    // The centre starts the tool afresh.
    click(QPoint{dial->width() / 2, dial->height() / 2});
    EXPECT_NE(Engine().GetToolPos0(), (Point{40, 30}));
}

TEST_F(RegionPanels, TheCornerHalvesItsSizes) {
    Activate(ToolType::Corner);
    Elsewhere([](CEngine& e) { e.SizeTool(ToolSize{40, 50}); });
    WindowDriver panel = Driver();
    EXPECT_EQ(panel.TextOf(Id::Width), "100");
    panel.Type(Id::Width, "101");
    // 101 / 2 is again 50, so this odd width leaves the engine as it was, the first size included.
    EXPECT_EQ(Engine().GetToolSize(), (ToolSize{40, 50}));
}

TEST_F(RegionPanels, TheFocusPanelKeepsTheEdgeAndTakesTheFocusAxis) {
    // Activate is not used here, because it would show the panel at once; the rank and the focus
    // axis must be in place before that.
    Engine().EditTool(ToolType::Focus);
    Engine().SetToolRank({4, 0});
    Engine().GetControl().focusAxis = 2;
    Doc().ShowToolPanel();
    // Showing the panel is enough to copy the focus axis, 2, into the second half of the rank. The
    // edge in the first half, 4, has to survive it.
    EXPECT_EQ(Engine().GetToolRank(), (BytePair{4, 2}));
    WindowDriver panel = Driver();
    EXPECT_EQ(panel.TextOf(Id::Edge), "4th");
    // Below model 5000 there is no laser, and no choice of axis.
    EXPECT_EQ(panel.EntriesOf(Id::Type), (std::vector<std::string>{"Edge", "Area", "Circle"}));
    EXPECT_FALSE(panel.IsShown(Id::Axis));
    // Polarity and edge only serve a search for an edge.
    panel.Choose(Id::Type, 1);
    EXPECT_FALSE(panel.IsShown(Id::Edge));
    EXPECT_FALSE(panel.IsShown(Id::Polarity));
}

TEST_F(RegionPanels, TheFocusRangeIsInDisplayUnits) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Activate(ToolType::Focus);
    Elsewhere([](CEngine& e) { e.SetToolFocusParam({0.5, 2.0}); });
    WindowDriver panel = Driver();
    EXPECT_EQ(panel.TextOf(TextId::Range), "12.700");
    panel.Type(Id::Fixed, "9");
    // Compared exactly: editing another field must not send the range through its rounded text.
    EXPECT_EQ(Engine().GetToolFocusParam().range, 0.5);
    panel.Type(TextId::Range, "25.4");
    // 25.4 mm is one inch. The time shares a structure with the range and must come through the
    // edit unchanged.
    EXPECT_DOUBLE_EQ(Engine().GetToolFocusParam().range, 1.0);
    EXPECT_EQ(Engine().GetToolFocusParam().time, 2.0);
}

TEST_F(RegionPanels, TargetsTakeTheirSearchAreaAsTyped) {
    Activate(ToolType::RectTarget);
    WindowDriver panel = Driver();
    panel.Type(Id::Left, "500");
    panel.Type(Id::Right, "400");
    // Left may end up beyond right: the sides are neither swapped nor clamped when typed.
    EXPECT_EQ(Engine().GetToolROI().left, 500);
    EXPECT_EQ(Engine().GetToolROI().right, 400);
    panel.Type(Id::Length, "70");
    panel.Type(Id::Width, "30");
    EXPECT_EQ(Engine().GetToolSize(), (ToolSize{70, 30}));
    panel.Type(Id::DipoleWidth, "7");
    EXPECT_EQ(Engine().GetToolPole(), 7);
}

/// A press of the mouse on the upper or lower arrow of a field.
void ClickArrow(WindowDriver& panel, const NamedControl& field, bool up) {
    auto* spin = qobject_cast<QAbstractSpinBox*>(panel.Find(field));
    // A failed ASSERT leaves only this helper, so the calling test runs on.
    ASSERT_NE(spin, nullptr) << field.name << " has arrows";
    // The style is asked where it draws the arrow, so the click does not rest on fixed pixel
    // offsets. Both steps are marked as enabled, even where the field is at its limit.
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect arrow = spin->style()->subControlRect(
        QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, spin);
    QTest::mouseClick(spin, Qt::LeftButton, {}, arrow.center());
}

TEST_F(RegionPanels, TheSearchAreaStepsOnlyByItsArrowsAndWithinTheirLimits) {
    Activate(ToolType::CrossTarget);
    const Rect area{100, 100, 400, 300};
    // Known values for the fields that are stepped below: 100 must become 101, and a centre of 0
    // must become -1.
    Elsewhere([&](CEngine& e) {
        e.MoveTool0({0, 0});
        e.SetToolROI(area);
        e.SetToolRelThreshold(100);
    });
    WindowDriver panel = Driver();
    for (const Id side : {Id::Left, Id::Top, Id::Right, Id::Bottom}) {
        const NamedControl field{side};
        SCOPED_TRACE(field.name);
        const std::string shown = panel.TextOf(field);
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Down, Qt::Key_PageDown}) {
            // Text and engine are both compared after each key, so a step that reached only one of
            // them is noticed.
            panel.Press(field, key);
            EXPECT_EQ(panel.TextOf(field), shown) << key;
            EXPECT_EQ(Engine().GetToolROI(), area) << key;
        }
    }
    // The keys still step the other fields.
    panel.Press(Id::Relative, Qt::Key_Up);
    EXPECT_EQ(Engine().GetToolRelThreshold(), 101);
    panel.Press(Id::CenterX, Qt::Key_Down);
    EXPECT_EQ(Engine().GetToolPos0(), (Point{-1, 0}));

    // Typing and the arrows themselves still work, and the arrows keep to their limits.
    panel.Type(Id::Left, "150");
    EXPECT_EQ(Engine().GetToolROI().left, 150);
    ClickArrow(panel, Id::Left, true);
    EXPECT_EQ(panel.TextOf(Id::Left), "151");
    EXPECT_EQ(Engine().GetToolROI().left, 151);
    // Each typed value already lies at the limit in the direction of its arrow, so the click must
    // leave it alone.
    for (const auto& [side, typed, up, kept] : {std::tuple{Id::Left, "300", true, 300},
                                                {Id::Top, "10", false, 10},
                                                {Id::Right, "630", true, 630},
                                                {Id::Bottom, "260", false, 260}}) {
        const NamedControl field{side};
        SCOPED_TRACE(field.name);
        panel.Type(field, typed);
        ClickArrow(panel, field, up);
        EXPECT_EQ(panel.TextOf(field), typed);
    }
    // The four edits add up, which also shows that none of them disturbed another side.
    EXPECT_EQ(Engine().GetToolROI(), (Rect{300, 10, 630, 260}));
}

TEST_F(RegionPanels, ATargetPanelShowsAndWritesEachOfItsFields) {
    Activate(ToolType::CrossTarget);
    // The four sides differ from one another, as do the two sizes, so fields that were crossed
    // would show.
    Elsewhere([](CEngine& e) {
        e.MoveTool0({-40, 25});
        e.SizeTool(ToolSize{70, 30});
        e.SetToolPole(6);
        e.SetToolInterval(4);
        e.SetToolROI(Rect{20, 30, 400, 300});
        e.SetToolColor(3);
        e.SetToolRelThreshold(120);
    });
    WindowDriver panel = Driver();
    EXPECT_EQ(panel.TextOf(Id::CenterX), "-40");
    EXPECT_EQ(panel.TextOf(Id::CenterY), "25");
    EXPECT_EQ(panel.TextOf(Id::Length), "70");
    EXPECT_EQ(panel.TextOf(Id::Width), "30");
    EXPECT_EQ(panel.TextOf(Id::DipoleWidth), "6");
    EXPECT_EQ(panel.TextOf(Id::Interval), "4");
    EXPECT_EQ(panel.TextOf(Id::Color), "Black");
    EXPECT_EQ(panel.TextOf(Id::Relative), "120");
    EXPECT_EQ(panel.TextOf(Id::Left), "20");
    EXPECT_EQ(panel.TextOf(Id::Top), "30");
    EXPECT_EQ(panel.TextOf(Id::Right), "400");
    EXPECT_EQ(panel.TextOf(Id::Bottom), "300");

    // Choose takes a position in the list, counted from 0. For the interval, position 2 is the
    // value 3; for the colour, position and value are the same.
    panel.Choose(Id::Interval, 2);
    panel.Choose(Id::Color, 4);
    panel.Type(Id::Relative, "75");
    panel.Type(Id::Bottom, "460");
    EXPECT_EQ(Engine().GetToolInterval(), 3);
    EXPECT_EQ(Engine().GetToolColor(), 4);
    EXPECT_EQ(Engine().GetToolRelThreshold(), 75);
    // Only the bottom was typed, so the other three sides keep their first values.
    EXPECT_EQ(Engine().GetToolROI(), (Rect{20, 30, 400, 460}));
    EXPECT_EQ(Engine().GetToolPos0(), (Point{-40, 25}));
    EXPECT_EQ(Engine().GetToolSize(), (ToolSize{70, 30}));
}

TEST_F(RegionPanels, ACircleTargetHoldsOneAsItsFirstSize) {
    Activate(ToolType::CircleTarget);
    // The 20 is there to be replaced: the radius is read from the second size, and writing it sets
    // the first to 1.
    Elsewhere([](CEngine& e) { e.SizeTool(ToolSize{20, 40}); });
    WindowDriver panel = Driver();
    EXPECT_EQ(panel.TextOf(EngineText::Radius), "40");
    panel.Type(EngineText::Radius, "45");
    EXPECT_EQ(Engine().GetToolSize(), (ToolSize{1, 45}));
    // No search has run in this test, and the correlation reads zero rather than blank.
    EXPECT_EQ(panel.TextOf(Id::Correlation), "0.0");
}

}  // namespace
}  // namespace kep

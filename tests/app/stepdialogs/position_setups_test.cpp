// The set-ups of the steps that hold a position, a frame's direction or a choice of axes, opened
// as the operator opens them: by a double click on the step's settings, in a millimetre
// installation that shows four decimals.

#include <gmock/gmock.h>

#include <numbers>
#include <optional>

#include <QImage>

#include <QTest>

#include "app/views/step_view.h"
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/program/step.h"
#include "engine/engine.h"
#include "engine/features/constructed/construction_steps.h"
#include "engine/features/datums/frame_steps.h"
#include "engine/features/fitted/line_step.h"
#include "engine/features/fitted/point_step.h"
#include "engine/geometry/item_geometry.h"
#include "engine/geometry/point.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "reopening_test.h"
#include "tests/kit/engine/exact_shapes.h"
#include "tests/kit/ui/window_driver.h"

namespace kep {
namespace {

/// What a construction's preview draws over its black: the middle of its red mark, and its white
/// pixels, all of them and those on the row and on the column through the mark.
struct Marked {
    QPoint middle;
    int white = 0;
    int across = 0;
    int up = 0;
};

std::optional<Marked> MarkedCrossing(const QImage& preview) {
    QRect red;
    for (int y = 0; y < preview.height(); ++y) {
        for (int x = 0; x < preview.width(); ++x) {
            if (preview.pixelColor(x, y) == Qt::red)
                red |= QRect{x, y, 1, 1};
        }
    }
    if (red.isNull())
        return std::nullopt;
    Marked mark{.middle = red.center()};
    for (int y = 0; y < preview.height(); ++y) {
        for (int x = 0; x < preview.width(); ++x) {
            if (preview.pixelColor(x, y) != Qt::white)
                continue;
            ++mark.white;
            mark.across += y == mark.middle.y() ? 1 : 0;
            mark.up += x == mark.middle.x() ? 1 : 0;
        }
    }
    return mark;
}

class PositionSetups : public ReopeningTest {
protected:
    void SetUp() override {
        Start({.model = 3000});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        Engine().GetControl().displayDigits = 4;
    }

    static CItem& Add(StepKind kind, std::string name, const std::function<void(CItem&)>& fill) {
        CItem item;
        item.m_wKind = kind;
        item.m_strName = std::move(name);
        fill(item);
        return *Engine().GetItem(Engine().AddItem(std::move(item)));
    }

    /// Where the step's position is kept: X, Y, Z in inches and A in radians.
    static CDPoint Stored(const CItem& step) {
        CDPoint stage;
        stage.GetScale(step);
        return stage;
    }

    /// Double-clicks the settings of the step, as the operator opens its set-up.
    static void DoubleClick(const std::string& name) {
        Engine().SetActiveLine(Engine().FindItem(name));
        CStepView* view = Doc().FindView<CStepView>();
        ASSERT_NE(view, nullptr);
        QTest::mouseDClick(view, Qt::LeftButton, {}, view->rect().center());
    }
};

// The Part's own figures: X 3 and Y 4 turned to R-A show R 5.0000 and A 53.1301; OK stores X and
// Y, and the step opens in R-A the next time, also from its file.
TEST_F(PositionSetups, ARelativeToolTypedInRadiusAndAngleKeepsItsCartesianPosition) {
    Add(StepKind::RelativeTool, "Moved", [](CItem& item) {
        CDPoint{1.0, -0.5, 0.25, 0}.SetScale(item);
    });
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Offset");
        EXPECT_EQ(dialog.TextOf("X"), "25.4000");
        EXPECT_EQ(dialog.TextOf("Y"), "-12.7000");
        EXPECT_EQ(dialog.TextOf("Z"), "6.3500");
        dialog.Type("X", "3");
        dialog.Type("Y", "4");
        dialog.Click("R-A");
        EXPECT_EQ(dialog.TextOf("X"), "5.0000");
        EXPECT_EQ(dialog.TextOf("Y"), "53.1301");
        dialog.Ok();
    });
    DoubleClick("Moved");
    const CItem& moved = *Engine().GetItem("Moved");
    EXPECT_NEAR(Stored(moved).x * 25.4, 3.0, 1e-4);
    EXPECT_NEAR(Stored(moved).y * 25.4, 4.0, 1e-4);
    EXPECT_DOUBLE_EQ(Stored(moved).z, 0.25) << "left alone";
    EXPECT_EQ(ToolStep{moved}.TypedCoordinates(), 1);

    const CItem& reopened = SaveAndReopen("Moved");
    EXPECT_EQ(ToolStep{reopened}.TypedCoordinates(), 1);
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf("X"), "5.0000") << "R";
        EXPECT_EQ(dialog.TextOf("Y"), "53.1301") << "A";
        dialog.Type("X", "10");
        dialog.Cancel();
    });
    DoubleClick("Moved");
    EXPECT_NEAR(Stored(*Engine().GetItem("Moved")).x * 25.4, 3.0, 1e-4) << "after Cancel";
}

// An offset is shown to eight decimals whatever the display's digits.
TEST_F(PositionSetups, AnOffsetShowsItsPositionInTheInstallationsUnitToEightDecimals) {
    Add(StepKind::Offset, "Shifted", [](CItem& item) {
        CDPoint{1.0 / 3.0, 0.1, 0, 0}.SetScale(item);
    });
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Offset");
        EXPECT_EQ(dialog.TextOf("X"), "8.46666667");
        EXPECT_EQ(dialog.TextOf("Y"), "2.54000000");
        dialog.Type("Y", "-5.08");
        dialog.Ok();
    });
    DoubleClick("Shifted");
    EXPECT_DOUBLE_EQ(Stored(*Engine().GetItem("Shifted")).x, 1.0 / 3.0) << "left alone";
    EXPECT_DOUBLE_EQ(Stored(*Engine().GetItem("Shifted")).y, -0.2);

    EXPECT_DOUBLE_EQ(Stored(SaveAndReopen("Shifted")).y, -0.2);
}

// Only the frames that a direction is taken from ask for it, and a Zero keeps one axis.
TEST_F(PositionSetups, AFrameAsksForItsDirectionOnlyWhereItHasOneAndAZeroKeepsAnAxis) {
    using enum FrameSource;
    for (const FrameSource source : {OnePoint, Points, Plane, PointPlane}) {
        SCOPED_TRACE(static_cast<int>(source));
        Add(StepKind::Frame, "Plain", [=](CItem& item) {
            item.m_arrName = {"P1", "P2"};
            FrameStep{item}.SetSource(source);
        });
        DoubleClick("Plain");  // no dialog is expected
        Engine().DeleteItem("Plain");
    }
    Add(StepKind::Frame, "Aligned", [](CItem& item) {
        item.m_arrName = {"P1", "P2"};
        FrameStep{item}.SetSource(TwoPoints);
    });
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_TRUE(dialog.IsChecked(Id::ParallelToX));
        EXPECT_TRUE(dialog.IsChecked(Id::Plus));
        dialog.Click(Id::ParallelToY);
        dialog.Click(Id::Minus);
        dialog.Ok();
    });
    DoubleClick("Aligned");
    EXPECT_EQ(FrameStep{*Engine().GetItem("Aligned")}.Axis(), FrameAxis::Y);
    EXPECT_TRUE(FrameStep{*Engine().GetItem("Aligned")}.IsReversed());

    Add(StepKind::Zero, "Origin", [](CItem& item) {
        FrameStep zero{item};
        zero.Select(FrameAxis::X, true);
        zero.Select(FrameAxis::Y, true);
    });
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Zero");
        dialog.SetChecked(Id::ShiftY, false);
        dialog.SetChecked(Id::ShiftX, false);
        EXPECT_TRUE(dialog.IsChecked(Id::ShiftX)) << "the last axis stays";
        dialog.SetChecked(Id::ShiftZ, true);
        dialog.SetChecked(Id::ShiftX, false);
        dialog.Ok();
    });
    DoubleClick("Origin");
    const FrameStep zero{*Engine().GetItem("Origin")};
    EXPECT_FALSE(zero.Selects(FrameAxis::X));
    EXPECT_FALSE(zero.Selects(FrameAxis::Y));
    EXPECT_TRUE(zero.Selects(FrameAxis::Z));

    Add(StepKind::Offset, "Along",
        [](CItem& item) { TypedConstructionStep{item}.SetMode(ConstructMode::Line); });
    DoubleClick("Along");  // an offset of a line asks nothing
}

// A point combined from several sources asks how to combine them; a point on one circle asks for
// its offset from it.
TEST_F(PositionSetups, APointOfSeveralSourcesAsksHowToCombineThemAndOneOfACircleItsOffset) {
    Add(StepKind::Point, "P1", [](CItem& item) { CDPoint{0.1, 0.2, 0, 0}.SetScale(item); });
    Add(StepKind::Point, "P2", [](CItem& item) { CDPoint{0.3, 0.1, 0, 0}.SetScale(item); });
    Add(StepKind::Point, "Both", [](CItem& item) { item.m_arrName = {"P1", "P2"}; });
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Point");
        EXPECT_EQ(dialog.TextOf(Id::Type), "Average");
        EXPECT_FALSE(dialog.IsEnabled("Y")) << "an average has no axis";
        dialog.Choose(Id::Type, "MinMax");
        EXPECT_TRUE(dialog.IsEnabled("Y"));
        dialog.Click("Y");
        dialog.Click(TextId::Max);
        dialog.Ok();
    });
    DoubleClick("Both");
    const PointStep both{*Engine().GetItem("Both")};
    EXPECT_EQ(both.Combination(), PointCombination::Extreme);
    EXPECT_EQ(both.Axis(), ExtremeAxis::Y);
    EXPECT_EQ(both.End(), ExtremeEnd::Largest);
    EXPECT_EQ(both.FrameName(), "MCS");

    Add(StepKind::Circle, "Hole", [](CItem&) {});
    Add(StepKind::Point, "Beside", [](CItem& item) {
        item.m_arrName = {"Hole"};
        CDPoint{0.5, 0, 0, 0}.SetScale(item);
    });
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Offset");
        EXPECT_EQ(dialog.TextOf("X"), "12.7000");
        dialog.Cancel();
    });
    DoubleClick("Beside");
    EXPECT_DOUBLE_EQ(Stored(*Engine().GetItem("Beside")).x, 0.5);
}

// The rows of the axes a machine lacks are not shown: Z below three axes, A below four.
TEST_F(PositionSetups, TheDialogsShowOnlyTheAxesOfTheMachine) {
    Add(StepKind::Offset, "Shifted", [](CItem&) {});
    Add(StepKind::Point, "P1", [](CItem&) {});
    Add(StepKind::Point, "P2", [](CItem&) {});
    Add(StepKind::Point, "Both", [](CItem& item) { item.m_arrName = {"P1", "P2"}; });
    Add(StepKind::Zero, "Origin", [](CItem& item) { FrameStep{item}.Select(FrameAxis::X, true); });
    for (const int axes : {2, 3, 4}) {
        SCOPED_TRACE(axes);
        Engine().GetControl().axes = axes;
        dialogs.Expect([axes](WindowDriver& dialog) {
            EXPECT_TRUE(dialog.IsShown("Y"));
            EXPECT_EQ(dialog.IsShown("Z"), axes > 2) << "Offset";
            EXPECT_EQ(dialog.IsShown("Rotation"), axes > 3);
            dialog.Cancel();
        });
        DoubleClick("Shifted");
        dialogs.Expect([axes](WindowDriver& dialog) {
            EXPECT_EQ(dialog.Title(), "Point");
            EXPECT_TRUE(dialog.IsShown("Y"));
            EXPECT_EQ(dialog.IsShown("Z"), axes > 2) << "Point";
            dialog.Cancel();
        });
        DoubleClick("Both");
        dialogs.Expect([axes](WindowDriver& dialog) {
            EXPECT_EQ(dialog.Title(), "Zero");
            EXPECT_TRUE(dialog.IsShown(Id::ShiftY));
            EXPECT_EQ(dialog.IsShown(Id::ShiftZ), axes > 2);
            dialog.Cancel();
        });
        DoubleClick("Origin");
    }
}

// The steps whose set-up is all they hold open it by a double click, and offer the Edit command:
// the typed shift and turn of a frame, and a line through too few points to fit, which asks for
// its plane.
TEST_F(PositionSetups, TypedFramesAndAShortLineInSpaceOpenTheirSetUps) {
    ASSERT_TRUE(Settings().Machine().OffersPlanes());
    Engine().GetControl().axes = 3;
    Add(StepKind::TranslateFrame, "Shifted", [](CItem& item) {
        TranslateFrameStep{item}.SetShift({1.0, -0.5, 0.25, 0});
    });
    EXPECT_TRUE(IsEnabled(CommandId::SetupStep)) << "Translate Frame";
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Translate");
        EXPECT_FALSE(dialog.IsShown("Frame"));
        EXPECT_EQ(dialog.TextOf("X"), "25.4000");
        EXPECT_EQ(dialog.TextOf("Y"), "-12.7000");
        EXPECT_EQ(dialog.TextOf("Z"), "6.3500");
        dialog.Type("Y", "5.08");
        dialog.Ok();
    });
    DoubleClick("Shifted");
    EXPECT_DOUBLE_EQ(TranslateFrameStep{SaveAndReopen("Shifted")}.Shift().y, 0.2);

    Add(StepKind::RotateFrame, "Turned",
        [](CItem& item) { RotateFrameStep{item}.SetAngle(std::numbers::pi / 6); });
    EXPECT_TRUE(IsEnabled(CommandId::SetupStep)) << "Rotate Frame";
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Enter Rotation Angle");
        EXPECT_EQ(dialog.TextOf(Id::Value), "30.0000");
        dialog.Type(Id::Value, "-45");
        dialog.Ok();
    });
    DoubleClick("Turned");
    EXPECT_DOUBLE_EQ(RotateFrameStep{SaveAndReopen("Turned")}.Angle(), -std::numbers::pi / 4);

    Add(StepKind::Line, "Short", [](CItem& item) {
        item.m_arrName = {"P1", "P2", "P3"};
        LineStep{item}.SetPointCount(3);
    });
    EXPECT_TRUE(IsEnabled(CommandId::SetupStep)) << "a line of three points";
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Plane");
        dialog.Choose(TextId::Plane, 1);
        dialog.Ok();
    });
    DoubleClick("Short");
    EXPECT_EQ(LineStep{SaveAndReopen("Short")}.Plane(), ProjectionPlane::YZ);

    Engine().GetControl().axes = 2;
    // The program reopened stands on its first step.
    Engine().SetActiveLine(Engine().FindItem("Short"));
    EXPECT_FALSE(IsEnabled(CommandId::SetupStep)) << "no plane to choose on two axes";
    DoubleClick("Short");  // no dialog is expected
}

// Teaching an intersect of two lines asks nothing, as there is only one crossing; the step's set-up
// opened afterwards shows the dialog with an empty list and the two lines, and neither OK nor
// Cancel changes it. The lines cross away from their middles, where a mark drawn anywhere but at
// the crossing would miss them.
TEST_F(PositionSetups, AnIntersectOfTwoLinesOpensItsDialogAfterwardsWithNothingToChoose) {
    const auto make = [](StepKind kind, std::string name, const std::function<void(CItem&)>& fill) {
        CItem item;
        item.m_strName = std::move(name);
        fill(item);
        EXPECT_TRUE(Engine().GetFeature(kind)->Create(std::move(item)));
    };
    const auto point = [&](std::string name, double x, double y) {
        make(StepKind::Point, std::move(name), [=](CItem& item) { item.m_dScale = {x, y, 0, 0}; });
    };
    point("P1", 0, 0);
    point("P2", 2, 0);
    point("P3", 3, -1);
    point("P4", 3, 3);
    make(StepKind::Line, "Across", [](CItem& item) { item.m_arrName = {"P1", "P2"}; });
    make(StepKind::Line, "Up", [](CItem& item) { item.m_arrName = {"P3", "P4"}; });
    Engine().SetMode(WorkMode::Teach);
    ASSERT_EQ(Engine().Teach(StepKind::Intersect), TeachResult::Continuing);
    ASSERT_TRUE(Engine().AddActiveToTeach("Across") && Engine().AddActiveToTeach("Up"));
    ASSERT_TRUE(Engine().TeachDone());  // no dialog is expected
    Engine().SetMode(WorkMode::Idle);
    const std::string name = Engine().GetItem(Engine().GetTotal() - 1)->m_strName;
    CItem& step = *Engine().GetItem(name);
    ASSERT_EQ(IntersectStep{step}.Type(), IntersectType::LineLine);
    EXPECT_TRUE(IsAt(PointOf(step), {3, 0, 0}, 1e-12));
    // A choice that the list cannot show, which OK must keep.
    IntersectStep{step}.SetSolution(Crossing::Second);
    const CItem before = step;

    EXPECT_TRUE(IsEnabled(CommandId::SetupStep));
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Intersect");
        EXPECT_THAT(dialog.EntriesOf(TextId::Connect), testing::IsEmpty());
        dialog.Screenshot("intersect_two_lines");
        // The preview draws the two lines, one across and one up, and nothing else in white,
        // with their crossing marked in red.
        const auto mark = MarkedCrossing(dialog.Find("Preview")->grab().toImage());
        ASSERT_TRUE(mark) << "no crossing is marked";
        EXPECT_GT(mark->across, 150);
        EXPECT_GT(mark->up, 150);
        EXPECT_EQ(mark->white, mark->across + mark->up);
        dialog.Ok();
    });
    Command(CommandId::SetupStep);
    EXPECT_EQ(*Engine().GetItem(name), before) << "after OK";
    EXPECT_TRUE(Doc().IsModified());

    Doc().SetModifiedFlag(false);
    dialogs.Expect([](WindowDriver& dialog) { dialog.Cancel(); });
    DoubleClick(name);
    EXPECT_EQ(*Engine().GetItem(name), before) << "after Cancel";
    EXPECT_FALSE(Doc().IsModified());
    const CItem& reopened = SaveAndReopen(name);
    EXPECT_EQ(IntersectStep{reopened}.Solution(), Crossing::Second);
    EXPECT_TRUE(IsAt(PointOf(reopened), {3, 0, 0}, 1e-12));
}

// A set-up counts the program as changed only when a dialog was confirmed, so that the operator is
// asked to save what was typed, and not after a Cancel or a step that has nothing to ask.
TEST_F(PositionSetups, ASetUpMarksTheProgramChangedOnlyWhenItsDialogWasConfirmed) {
    Add(StepKind::Offset, "Shifted", [](CItem& item) { CDPoint{1, 0, 0, 0}.SetScale(item); });
    Doc().SetModifiedFlag(false);
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type("X", "3");
        dialog.Cancel();
    });
    DoubleClick("Shifted");
    EXPECT_FALSE(Doc().IsModified()) << "after Cancel";
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type("X", "3");
        dialog.Ok();
    });
    DoubleClick("Shifted");
    EXPECT_TRUE(Doc().IsModified()) << "after OK on a double click";

    for (const StepKind kind : {StepKind::Call, StepKind::GetMsg, StepKind::Trace,
                                StepKind::MeasureInterval, StepKind::AddCount}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Add(kind, "Quiet", [](CItem&) {});
        Doc().SetModifiedFlag(false);
        DoubleClick("Quiet");  // no dialog is expected
        EXPECT_FALSE(Doc().IsModified()) << "a double click that opened nothing";
        if (IsEnabled(CommandId::SetupStep))
            Command(CommandId::SetupStep);
        EXPECT_FALSE(Doc().IsModified()) << "a Setup command that opened nothing";
        Engine().DeleteItem("Quiet");
    }
}

}  // namespace
}  // namespace kep

/*
 * Drives the dialog for typed figures through the ways it is opened: teaching a step, creating
 * figures offline and online, and editing a drawn figure; the last test does the same for the grid
 * dialog. A test queues its script with dialogs.Expect before it triggers the command, because the
 * script plays while that command is still running. Values are typed in millimetres and degrees,
 * and the checks afterwards read the steps or the draw list, which hold inches and radians.
 * Several tests type round multiples of 25.4 for that reason, and others use values with more
 * digits than the dialog shows to prove that untouched fields are not rewritten.
 */
#include <gmock/gmock.h>

#include <QLabel>

#include <array>
#include <numbers>
#include <string>

#include "app/stepdialogs/define_feature_dialog.h"
#include "engine/core/handlers/feature.h"
#include "engine/features/defined/define_step.h"
#include "engine/geometry/frame.h"
#include "engine/output/draw_list.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::DoubleEq;
using testing::ElementsAre;
using testing::FloatEq;

class DefineFeatureDialog : public ProgramTest {
protected:
    // With millimetres as the unit, a typed 25.4 is stored as 1.
    void SetUp() override {
        Start({.model = 3000});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    }

    /// Taught without picks: the dialog says what the step is.
    CItem* Teach(const DialogScript::Turn& turn) {
        CEngine& engine = Engine();
        engine.SetMode(WorkMode::Teach);
        // Teaching goes on after the kind is named, as it waits for picks. None are made, and
        // TeachDone then opens the dialog.
        EXPECT_EQ(engine.Teach(StepKind::DefineFeature), TeachResult::Continuing);
        dialogs.Expect(turn);
        // Steps are counted from 0, so the total before teaching is also the index of the step
        // that teaching adds.
        const int before = engine.GetTotal();
        engine.TeachDone();
        engine.SetMode(WorkMode::Idle);
        // Null unless exactly one step was added, so callers assert on the pointer before they use
        // it.
        return engine.GetTotal() == before + 1 ? engine.GetItem(before) : nullptr;
    }

    // Runs the set-up through the step's own feature; false means that the dialog was cancelled.
    static bool SetUpStep(CItem& item) { return Engine().GetFeature(item)->Setup(item); }

    /// The name and kind of every step.
    static std::vector<std::string> Steps() {
        std::vector<std::string> steps;
        for (int line = 0; line < Engine().GetTotal(); ++line) {
            const CItem& item = *Engine().GetItem(line);
            steps.push_back(item.m_strName + " " + std::to_string(static_cast<int>(item.m_wKind)));
        }
        return steps;
    }
};

// The second row of boxes changes its meaning with the figure. The first entry shows no second
// row, while a circle shows only its X box, which takes the diameter: 12.7 typed is stored as 0.5.
TEST_F(DefineFeatureDialog, TeachesACircleFromTypedValues) {
    CItem* circle = Teach([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf({"X", 0}), "0");
        EXPECT_FALSE(dialog.IsShown({"X", 1}));
        dialog.Choose(TextId::Feature, 2);
        EXPECT_TRUE(dialog.IsShown({"X", 1}));
        EXPECT_FALSE(dialog.IsShown({"Y", 1}));
        dialog.Type({"X", 0}, "25.4");
        dialog.Type({"Y", 0}, "50.8");
        dialog.Type({"X", 1}, "12.7");
        dialog.Screenshot("define_feature_circle");
        EXPECT_THAT(LayoutFaults(dialog.Window()), testing::IsEmpty());
        dialog.Ok();
    });
    ASSERT_NE(circle, nullptr);
    const DefineStep step{*circle};
    EXPECT_EQ(step.Type(), DefineType::Circle);
    EXPECT_THAT(step.First().x, DoubleEq(1));
    EXPECT_THAT(step.First().y, DoubleEq(2));
    EXPECT_THAT(step.Diameter(), DoubleEq(0.5));
    // No frame was added in this test, so the step refers to the machine's "MCS".
    EXPECT_EQ(circle->m_strRefName, "MCS");
}

// The stored values have more digits than the dialog shows. Reading the shown text back would turn
// 1.000012345 into 25.400 / 25.4 = 1, so OK may store only the fields that were typed in.
TEST_F(DefineFeatureDialog, ABareOkOrCancelKeepsAnArcExactlyAndTypedAnglesAreDegrees) {
    CItem* arc = Teach([](WindowDriver& dialog) {
        dialog.Choose(TextId::Feature, 3);
        dialog.Ok();
    });
    ASSERT_NE(arc, nullptr);
    DefineStep{*arc}.SetFirst({1.000012345, 2.00006789, 0});
    DefineStep{*arc}.SetDiameter(0.123456789);
    DefineStep{*arc}.SetStartAngle(0.1234567);
    DefineStep{*arc}.SetEndAngle(2.345678);
    const CItem before = *arc;

    Engine().GetControl().displayDigits = 3;
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf({"X", 0}), "25.400");
        // The start angle: 0.1234567 radians is 7.0735 degrees, shown with three digits. The end
        // angle is in the Z box beside it.
        EXPECT_EQ(dialog.TextOf({"Y", 1}), "7.074");
        EXPECT_TRUE(dialog.IsShown({"Z", 1}));
        dialog.Ok();
    });
    ASSERT_TRUE(SetUpStep(*arc));
    // Compared with exact equality on purpose, as a tolerance would hide a value that was rounded
    // through its text.
    EXPECT_EQ(arc->m_dScale, before.m_dScale);
    EXPECT_EQ(arc->m_dValue, before.m_dValue);

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type({"X", 0}, "1");
        dialog.Cancel();
    });
    EXPECT_FALSE(SetUpStep(*arc));
    EXPECT_EQ(arc->m_dScale, before.m_dScale);

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type({"Y", 1}, "90");
        dialog.Ok();
    });
    ASSERT_TRUE(SetUpStep(*arc));
    EXPECT_THAT(DefineStep{*arc}.StartAngle(), DoubleEq(std::numbers::pi / 2));
    // Only the start angle was typed, so the end angle must still be the very same number.
    EXPECT_EQ(DefineStep{*arc}.EndAngle(), 2.345678);
}

TEST_F(DefineFeatureDialog, CreateOfflineAddsTheTypedFigureToTheDrawingAndNoStep) {
    CFrame base;
    base.name = "Base";
    // The frame is put away from the origin so that applying it would show: the circle's centre,
    // typed as 25.4 and -12.7, would then no longer be stored as 1 and -0.5.
    base.Create(CDPoint{1, 2, 0});
    Engine().AddFrame(base);
    Engine().EnableOffline(true);
    ASSERT_TRUE(IsEnabled(CommandId::CreateFeature));
    const int steps = Engine().GetTotal();
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Create");
        dialog.Choose(TextId::Feature, 2);
        EXPECT_EQ(dialog.TextOf(Id::FrameName), "Base");
        dialog.Type({"X", 0}, "25.4");
        dialog.Type({"Y", 0}, "-12.7");
        dialog.Type({"X", 1}, "20");  // the diameter
        dialog.Screenshot("create_circle");
        EXPECT_THAT(LayoutFaults(dialog.Window()), testing::IsEmpty());
        // Create adds the figure and leaves the dialog open. The X and Y of the first row stay
        // filled in, so the line made next starts at the circle's centre, 1 and -0.5, without
        // being typed again.
        dialog.Click(TextId::Create);
        dialog.Choose(TextId::Feature, 1);
        dialog.Type({"X", 1}, "50.8");
        dialog.Type({"Y", 1}, "0");
        dialog.Click(TextId::Create);
        // Offline, Cancel only closes the dialog: both figures already created stay in the
        // drawing.
        dialog.Cancel();
    });
    Command(CommandId::CreateFeature);

    EXPECT_EQ(Engine().GetTotal(), steps);
    const CDrawList& drawing = Doc().GetDrawList();
    ASSERT_EQ(drawing.size(), 2U);
    // Only the unit changes: the frame the values were typed in is not applied.
    EXPECT_EQ(drawing[0].m_wType, EntityType::Circle);
    EXPECT_THAT(drawing[0].m_fValue[0], FloatEq(1));
    EXPECT_THAT(drawing[0].m_fValue[1], FloatEq(-0.5));
    // A drawn circle keeps its radius while the dialog asks for the diameter, so the 20 typed
    // becomes 10 / 25.4.
    EXPECT_THAT(drawing[0].m_fValue[3], FloatEq(10 / 25.4));
    EXPECT_EQ(drawing[1].m_wType, EntityType::Line);
    // A drawn line keeps its first point from value 3 on and its second from value 6 on.
    EXPECT_THAT((std::array{drawing[1].m_fValue[3], drawing[1].m_fValue[4], drawing[1].m_fValue[6],
                            drawing[1].m_fValue[7]}),
                ElementsAre(FloatEq(1), FloatEq(-0.5), FloatEq(2), FloatEq(0)));

    // Online the command is not offered.
    Engine().EnableOffline(false);
    EXPECT_FALSE(IsEnabled(CommandId::CreateFeature));
}

TEST_F(DefineFeatureDialog, CreateOnlineMakesStepsAndCancelRemovesThem) {
    CFrame base;
    base.name = "Base";
    base.Create(CDPoint{1, 2, 0});
    Engine().AddFrame(base);
    ASSERT_FALSE(Engine().IfOffline());
    const std::vector<std::string> before = Steps();

    int removed = 0;
    // Handed to CreateDefinedSteps as its way to take back a step. It counts its calls and runs
    // the real command, so the test can compare the number of removals with the number of steps.
    const auto removeLast = [&removed, this] {
        ++removed;
        Command(CommandId::RemoveLast);
    };
    int once = 0;
    dialogs.Expect([&once](WindowDriver& dialog) {
        dialog.Choose(TextId::Feature, 2);
        EXPECT_EQ(dialog.TextOf(Id::FrameName), "Base");
        dialog.Type({"X", 0}, "76.2");
        dialog.Type({"Y", 0}, "76.2");
        dialog.Type({"X", 1}, "20");
        dialog.Click(TextId::Create);
        // Read between the two clicks, because one Create may add more than one step; the
        // difference from the total before is what a single Create adds.
        once = Engine().GetTotal();
        dialog.Click(TextId::Create);
        dialog.Ok();
    });
    ASSERT_TRUE(CreateDefinedSteps(Doc(), removeLast));
    EXPECT_EQ(removed, 0);
    EXPECT_TRUE(Doc().GetDrawList().empty());
    const int added = once - static_cast<int>(before.size());
    ASSERT_GT(added, 0);
    // The second Create with the same values adds as many steps as the first.
    ASSERT_EQ(Engine().GetTotal(), once + added);
    // The last step of the first Create holds the diameter in inches, 20 / 25.4.
    EXPECT_NEAR(Engine().GetItem(once - 1)->m_dValue[0], 20 / 25.4, 1e-6);

    int grown = 0;
    dialogs.Expect([&grown](WindowDriver& dialog) {
        dialog.Choose(TextId::Feature, 1);
        dialog.Type({"X", 1}, "15");
        dialog.Click(TextId::Create);
        dialog.Click(TextId::Create);
        // The total has to be taken before Cancel, which removes the steps again before
        // CreateDefinedSteps returns.
        grown = Engine().GetTotal();
        dialog.Cancel();
    });
    const int kept = Engine().GetTotal();
    EXPECT_FALSE(CreateDefinedSteps(Doc(), removeLast));
    EXPECT_GT(grown, kept);
    // One removal for each step added since this dialog opened. The steps confirmed in the earlier
    // dialog are not touched, so the total ends at kept.
    EXPECT_EQ(removed, grown - kept);
    EXPECT_EQ(Engine().GetTotal(), kept);
}

/// A figure of a drawing, in inches.
CDraw0 DrawnFigure(EntityType type, EntityValues values) {
    CDraw0 figure;
    figure.m_wType = type;
    figure.m_fValue = values;
    return figure;
}

TEST_F(DefineFeatureDialog, EditDrawingChangesTheSelectedFigureOnOkOnly) {
    CDrawList& drawing = Doc().GetDrawList();
    drawing.Add(DrawnFigure(EntityType::Line, {0, 0, 0, 1, 2, 0, 3, 4, 0}));
    // An arc holds its centre, then the radius at value 3 and the start and end angles, in
    // radians, at values 4 and 5.
    drawing.Add(DrawnFigure(EntityType::Arc, {1, -1, 0, 0.25F, 0, 1.5F}));
    drawing.Add(DrawnFigure(EntityType::Ellipse, {}));
    EXPECT_FALSE(IsEnabled(CommandId::EditDrawing)) << "nothing is selected";
    Doc().SetSelectedDrawing(2);
    EXPECT_FALSE(IsEnabled(CommandId::EditDrawing)) << "an ellipse is no figure of the dialog";
    // The drawing has figures 0 to 2, so this selection points past its end and the command must
    // stay disabled.
    Doc().SetSelectedDrawing(3);
    EXPECT_FALSE(IsEnabled(CommandId::EditDrawing));

    Doc().SetSelectedDrawing(1);
    ASSERT_TRUE(IsEnabled(CommandId::EditDrawing));
    const CDraw before = drawing[1];
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Create");
        // An existing figure cannot turn into another kind, so the list offers its own kind and
        // nothing else.
        EXPECT_THAT(dialog.EntriesOf(TextId::Feature), ElementsAre("Arc"));
        EXPECT_FALSE(dialog.IsEnabled(Id::FrameName));
        EXPECT_FALSE(dialog.IsShown(TextId::Create));
        EXPECT_EQ(dialog.TextOf({"X", 0}), "25.4000");
        EXPECT_EQ(dialog.TextOf({"Y", 0}), "-25.4000");
        // Twice the stored radius of 0.25, or 0.5 inches, is 12.7 millimetres.
        EXPECT_EQ(dialog.TextOf({"X", 1}), "12.7000") << "the diameter";
        // The stored end angle of 1.5 radians is 85.94 degrees.
        EXPECT_EQ(dialog.TextOf({"Z", 1}), "85.94") << "degrees";
        dialog.Type({"X", 0}, "50.8");
        dialog.Type({"Z", 1}, "90");
        dialog.Cancel();
    });
    Command(CommandId::EditDrawing);
    EXPECT_EQ(drawing[1], before);

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type({"X", 0}, "50.8");
        // A diameter of 25.4 is 1 inch, which is stored as a radius of 0.5.
        dialog.Type({"X", 1}, "25.4");
        dialog.Type({"Z", 1}, "90");
        dialog.Screenshot("edit_drawing_arc");
        EXPECT_THAT(LayoutFaults(dialog.Window()), testing::IsEmpty());
        dialog.Ok();
    });
    Command(CommandId::EditDrawing);
    const EntityValues& arc = drawing[1].m_fValue;
    EXPECT_THAT((std::array{arc[0], arc[1], arc[3], arc[4], arc[5]}),
                ElementsAre(FloatEq(2), FloatEq(-1), FloatEq(0.5), FloatEq(0),
                            FloatEq(std::numbers::pi / 2)))
        << "a radius of half the typed diameter; the untouched start angle as it was";
    // The line next to the edited arc must not change.
    EXPECT_EQ(drawing[0].m_fValue, (EntityValues{0, 0, 0, 1, 2, 0, 3, 4, 0}));
}

// As with the arc of a step, the shown text is shorter than the stored value: 4.000001 inches
// reads "101.6000", which would come back as 4 if OK stored every field.
TEST_F(DefineFeatureDialog, EditDrawingShowsBothPointsOfALineAndABareOkKeepsThemExactly) {
    CDrawList& drawing = Doc().GetDrawList();
    drawing.Add(DrawnFigure(EntityType::Line, {0, 0, 0, 0.1234567F, 2, 0.5F, 3, 4.000001F, -1}));
    Doc().SetSelectedDrawing(0);
    const CDraw before = drawing[0];
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_THAT(dialog.EntriesOf(TextId::Feature), ElementsAre("Line"));
        EXPECT_EQ(dialog.TextOf({"X", 0}), "3.1358");
        EXPECT_EQ(dialog.TextOf({"Z", 0}), "12.7000");
        EXPECT_EQ(dialog.TextOf({"Y", 1}), "101.6000");
        EXPECT_TRUE(dialog.IsShown({"Z", 1}));
        dialog.Ok();
    });
    Command(CommandId::EditDrawing);
    EXPECT_EQ(drawing[0], before);

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type({"Z", 1}, "25.4");
        dialog.Ok();
    });
    Command(CommandId::EditDrawing);
    EXPECT_THAT(drawing[0].m_fValue[8], FloatEq(1));
    // The Z of the second point was typed, so the X of the first keeps its unrounded value.
    EXPECT_THAT(drawing[0].m_fValue[3], FloatEq(0.1234567F));
}

/// The texts of the labels that the dialog shows.
std::vector<std::string> ShownLabels(const WindowDriver& dialog) {
    std::vector<std::string> texts;
    for (const QLabel* label : dialog.Window().findChildren<QLabel*>()) {
        // Hidden labels are left out, so a caption that is found is one the operator can see. The
        // circular pattern depends on it, as it shows "Interval" and "Angle".
        if (label->isVisible())
            texts.push_back(label->text().toStdString());
    }
    return texts;
}

// Typed in millimetres, the offsets of a grid are converted into the stored inches.
TEST_F(DefineFeatureDialog, GridCopiesTheCurrentStepByTheTypedOffsetAndCancelCopiesNothing) {
    CItem* point = Teach([](WindowDriver& dialog) {
        dialog.Type({"X", 0}, "25.4");
        dialog.Type({"Y", 0}, "50.8");
        dialog.Ok();
    });
    ASSERT_NE(point, nullptr);
    // The name is kept so that the original can be found again after the copy is added, without
    // relying on the pointer.
    const std::string name = point->m_strName;
    // The command copies the step on the active line.
    Engine().SetActiveLine(0);
    // Shown as "Prefix" in the dialog. The script chooses "Original" and cancels, so finding 2
    // afterwards proves that Cancel keeps the engine's naming.
    Engine().GetControl().gridName = 2;

    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Grid");
        EXPECT_EQ(dialog.TextOf(Id::Name), "Prefix") << "the engine's naming";
        EXPECT_EQ(dialog.TextOf(Id::Type), "General");
        EXPECT_EQ(dialog.TextOf(Id::Pattern), "Rect");
        EXPECT_EQ(dialog.TextOf(Id::Column), "1");
        EXPECT_EQ(dialog.TextOf(Id::Row), "1");
        EXPECT_EQ(dialog.TextOf(Id::OffsetY), "0");
        EXPECT_THAT(ShownLabels(dialog), testing::IsSupersetOf({"Column", "Offset X"}));
        dialog.Choose(Id::Pattern, "Circle");
        EXPECT_FALSE(dialog.IsShown(Id::Row));
        EXPECT_FALSE(dialog.IsShown(Id::OffsetY));
        EXPECT_FALSE(dialog.IsShown(Id::OffsetZ));
        EXPECT_THAT(ShownLabels(dialog), testing::IsSupersetOf({"Interval", "Angle"}));
        dialog.Screenshot("grid_circle");
        dialog.Choose(Id::Name, "Original");
        dialog.Cancel();
    });
    Command(CommandId::DuplicateOnGrid);
    EXPECT_EQ(Engine().GetTotal(), 1);
    EXPECT_EQ(Engine().GetControl().gridName, 2);

    dialogs.Expect([](WindowDriver& dialog) {
        // Column and row are left at 1, which makes a single copy, moved by both offsets at once:
        // 10 / 25.4 in X and -5 / 25.4 in Y from the original.
        dialog.Type(Id::OffsetX, "10");
        dialog.Type(Id::OffsetY, "-5");
        dialog.Ok();
    });
    Command(CommandId::DuplicateOnGrid);
    ASSERT_EQ(Engine().GetTotal(), 2);
    const CItem& copy = *Engine().GetItem(1);
    const CItem& original = *Engine().GetItem(name);
    EXPECT_NEAR(copy.m_dPoint[0] - original.m_dPoint[0], 10 / 25.4, 1e-9);
    EXPECT_NEAR(copy.m_dPoint[1] - original.m_dPoint[1], -5 / 25.4, 1e-9);
}

}  // namespace
}  // namespace kep

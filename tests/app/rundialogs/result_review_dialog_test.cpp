/*
 * Drives the window that reviews failed results and checks the window, the simulated stage and the
 * engine's results together. Unlike a queued dialog, the review stays open after its command
 * returns, so a test finds it among the top-level windows and works it directly. Only the value
 * input opened by Accept is scripted in advance. The last tests start with a profile under which
 * the review walks counted records instead of failed results.
 */
#include <gmock/gmock.h>

#include <QPointer>
#include <numbers>

#include "engine/core/control.h"
#include "engine/core/records/point_objects.h"
#include "engine/core/records/result.h"
#include "engine/steps/matrix/run_matrix.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

class ResultReview : public ProgramTest {
protected:
    /// Two failed results at places of their own, and one that passed between them.
    void StartWithResults() {
        // The engine's indexes are 0 for Bore, 1 for Edge and 2 for Slot, while the review shows
        // Bore as 1 and Slot as 2 because Edge passed.
        Start({.simulated = true});
        AddResult("Bore", 0.5, false, {1.0, 2.0});
        AddResult("Edge", 0.1, true, {3.0, 3.0});
        AddResult("Slot", 0.25, false, {4.0, 1.0});
        ASSERT_EQ(Engine().GetResultFailTotal(), 2);
    }

    static void AddResult(std::string name, double actual, bool passed, std::array<double, 2> at) {
        CResult result;
        result.m_wType = ResultType::PlusMinus;
        result.m_strName = std::move(name);
        result.m_dActual = actual;
        result.m_dNominal = actual;
        result.m_dPos = {at[0], at[1], 0.0, 0.0};
        // The verdict is set on the stored result afterwards, so a test decides it freely: actual
        // and nominal are equal even for a result marked as failed.
        const int index = Engine().AddResult(result);
        Engine().GetResult(index)->SetPassed(passed);
    }

    /// The window, after it has been opened by its command.
    static WindowDriver Review() {
        QWidget* window = nullptr;
        // The title prefix identifies the window, as the number after it changes. Hidden windows
        // are passed over.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->windowTitle().startsWith("Review:"))
                window = top;
        }
        EXPECT_TRUE(window);
        return WindowDriver{*window};
    }

    static void ExpectStageAt(double x, double y) {
        // The position means something only once the move has ended, so the wait comes first.
        ASSERT_TRUE(Stage().WaitMoveDone());
        EXPECT_NEAR(Stage().TruePosition()[kAxisX], x, 1e-3);
        EXPECT_NEAR(Stage().TruePosition()[kAxisY], y, 1e-3);
    }
};

TEST_F(ResultReview, WalksTheFailedResultsAndTakesTheStageToEach) {
    StartWithResults();
    Command(CommandId::Review);
    WindowDriver review = Review();
    review.Screenshot("result_review");
    EXPECT_EQ(review.Title(), "Review: 2");
    EXPECT_EQ(review.TextOf(Id::Name), "Bore");
    EXPECT_EQ(review.TextOf(Id::Index), "1");
    EXPECT_FALSE(review.IsShown("Accept"));
    ExpectStageAt(1.0, 2.0);

    review.Click(">");
    EXPECT_EQ(review.TextOf(Id::Name), "Slot");
    ExpectStageAt(4.0, 1.0);
    // The stage is moved away so that the next click proves something: the item stays the same,
    // but the stage must still be driven back to it.
    Stage().JumpTo({0.0, 0.0, 0.0});
    review.Click(">");
    EXPECT_EQ(review.TextOf(Id::Index), "2") << "the last item stays";
    ExpectStageAt(4.0, 1.0);
    review.Click("First");
    EXPECT_EQ(review.TextOf(Id::Name), "Bore");
    review.Click("<");
    EXPECT_EQ(review.TextOf(Id::Name), "Bore");
}

// A result's place comes from the program that measured it; one beyond the travel is not driven to.
TEST_F(ResultReview, AResultBeyondTheTravelIsShownWithoutMoving) {
    Start({.simulated = true});
    AddResult("Bore", 0.5, false, {1.0, 2.0});
    // 1e308 is a valid finite number, far beyond the reach of a stage.
    AddResult("Slot", 0.25, false, {1e308, 1.0});
    Command(CommandId::Review);
    WindowDriver review = Review();
    ExpectStageAt(1.0, 2.0);
    // Clears what has been reported so far, leaving only the message caused by the next click in
    // the list.
    desktop.TakeMessages();
    review.Click(">");
    EXPECT_EQ(review.TextOf(Id::Name), "Slot");
    ExpectStageAt(1.0, 2.0);
    EXPECT_THAT(desktop.TakeMessages(),
                testing::ElementsAre(testing::HasSubstr("outside the travel")));
}

TEST_F(ResultReview, AcceptingATypedValuePassesTheResult) {
    StartWithResults();
    // Set before the window opens; in the first test, where it is left alone, the Accept button is
    // not shown.
    Engine().GetControl().accept = true;
    Command(CommandId::Review);
    WindowDriver review = Review();
    review.Click("Last");
    dialogs.Expect([](WindowDriver& input) {
        EXPECT_EQ(input.TextOf(Id::Value), "0.2500");
        input.Type(Id::Value, "9");
        input.Ok();
    });
    review.Click("Accept");
    // This is the engine's index, which counts the passed Edge as well. Once accepted, Slot no
    // longer counts as failed and the title goes from 2 to 1.
    const CResult& slot = *Engine().GetResult(2);
    EXPECT_TRUE(slot.Passed()) << "whatever value is typed";
    EXPECT_DOUBLE_EQ(slot.m_dActual, 9.0);
    EXPECT_EQ(review.Title(), "Review: 1");

    dialogs.Expect([](WindowDriver& input) { input.Cancel(); });
    review.Click("First");
    review.Click("Accept");
    EXPECT_FALSE(Engine().GetResult(0)->Passed());
}

TEST_F(ResultReview, AnAngleIsShownAndAcceptedInDegreesWhateverTheLengthUnit) {
    Start({.simulated = true});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Engine().GetControl().displayDigits = 2;
    Engine().GetControl().accept = true;
    // Angles are kept in radians: pi / 4 is shown as 45 degrees, and 30 typed is stored as pi / 6.
    // The millimetre unit set above must not scale either of them.
    AddResult("Tilt", std::numbers::pi / 4, false, {1.0, 2.0});
    Engine().GetResult(0)->m_wUnit = ResultUnit::Angle;
    Command(CommandId::Review);
    WindowDriver review = Review();
    EXPECT_EQ(review.TextOf(Id::Actual), "45.000000");
    dialogs.Expect([](WindowDriver& input) {
        EXPECT_EQ(input.TextOf(Id::Value), "45.00");
        input.Type(Id::Value, "30");
        input.Ok();
    });
    review.Click("Accept");
    EXPECT_NEAR(Engine().GetResult(0)->m_dActual, std::numbers::pi / 6, 1e-12);
}

TEST_F(ResultReview, CaptureSavesTheCameraImageUnderTheItemsName) {
    StartWithResults();
    Command(CommandId::Review);
    WindowDriver review = Review();
    const auto file = home / "Bore.bmp";
    desktop.WillChoose(file);
    review.Click("Capture");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());

    // The folder does not exist, so saving fails, and the message must carry the full path and the
    // system's reason.
    const auto nowhere = home / "missing" / "Bore.bmp";
    desktop.WillChoose(nowhere);
    review.Click("Capture");
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre("Fail to save: " + nowhere.string() +
                                                             ": No such file or directory"));
}

TEST_F(ResultReview, WhereThePartsAreCountedAcceptingTakesOneOffItsResult) {
    Start({.simulated = true, .profile = "[General]\nOperation=2\n"});
    AddResult("Count", 3.0, false, {0.0, 0.0});
    // Accepting a record takes one off the count, from 3.0 to 2.0, and with this limit of 2.5 the
    // result then passes.
    Engine().GetResult(0)->m_dPlus = 2.5;
    for (const auto& [name, x] : {std::pair{"Left", 1.0F}, {"Right", 2.0F}}) {
        auto record = std::make_unique<CPosObj>();
        record->m_strName = name;
        record->x = x;
        record->m_fArea = 0.5F;
        // The record is handed over to the engine, which owns it from here on. Both go under the
        // same number that GetCountTotal is asked for below.
        Engine().AddCount(4, std::move(record));
    }
    Command(CommandId::Review);
    WindowDriver review = Review();
    EXPECT_EQ(review.Title(), "Review: 2");
    EXPECT_TRUE(review.IsShown("Accept"));
    review.Click("Last");
    EXPECT_EQ(review.TextOf(Id::Name), "Right");
    ExpectStageAt(2.0, 0.0);

    // No value is asked for here: the record is removed at once. The review stood on the second of
    // two records, so its index has to move back to remain on one that exists.
    review.Click("Accept");
    EXPECT_EQ(Engine().GetCountTotal(4), 1);
    EXPECT_EQ(review.TextOf(Id::Name), "Left") << "the index steps back onto the last record";
    EXPECT_DOUBLE_EQ(Engine().GetResult(0)->m_dActual, 2.0);
    EXPECT_TRUE(Engine().GetResult(0)->Passed());
    EXPECT_EQ(review.Title(), "Review: 0") << "the failed results are left";
}

// A sampled matrix keeps the parts it measured, and each part is judged by its own results: here
// one a part, where five a part would judge the first part by the second's result too.
TEST_F(ResultReview, AcceptingACountJudgesEachPartThatRanByItsOwnResults) {
    Start({.simulated = true, .profile = "[General]\nOperation=2\n"});
    CRunMatrix& matrix = Engine().GetRunMatrix();
    ASSERT_TRUE(matrix.CreateLine(4));
    matrix.measureType = MatrixMeasure::Random;
    for (int part = 0; part < 4; ++part) {
        CPart& each = *matrix.GetLinePart(part);
        // Only parts 1 and 3 were selected and ran, and both begin as failed. The two results
        // added below belong to them in that order, Count to part 1 and Slot to part 3.
        each.EnableSelection(part == 1 || part == 3);
        each.SetRunFlag(part == 1 || part == 3);
        each.SetPassFlag(false);
    }
    AddResult("Count", 3.0, false, {0.0, 0.0});
    Engine().GetResult(0)->m_dPlus = 2.5;
    AddResult("Slot", 0.25, false, {4.0, 1.0});
    auto record = std::make_unique<CPosObj>();
    record->m_strName = "Scratch";
    record->m_nNumber = 0;
    Engine().AddCount(4, std::move(record));
    Command(CommandId::Review);
    WindowDriver review = Review();
    // Count drops from 3 to 2 and passes, which turns part 1 to passed. Slot is untouched, so part
    // 3 stays failed and the title still counts one failed result.
    review.Click("Accept");
    EXPECT_TRUE(Engine().GetResult(0)->Passed());
    EXPECT_TRUE(matrix.GetLinePart(1)->GetPassFlag()) << "its one result now passes";
    EXPECT_FALSE(matrix.GetLinePart(3)->GetPassFlag()) << "its result still fails";
    // Judging the parts again must not disturb which of them were sampled.
    for (int part = 0; part < 4; ++part)
        EXPECT_EQ(matrix.GetLinePart(part)->IfSelected(), part == 1 || part == 3) << part;
    EXPECT_EQ(review.Title(), "Review: 1");
}

}  // namespace
}  // namespace kep

/*
 * Drives the stone-measuring command from its dialogs through to its results, on a simulated
 * camera. A test queues a handler for each dialog with dialogs.Expect, then issues MeasureStone;
 * the handlers must be queued first, in the order in which the dialogs will open. A click in the
 * list dialog can open a further dialog, which the next handler answers before that click returns.
 * After the command the test either works the grading window and counts the engine's results, or
 * reads the stone file back. Lengths are held in inches whatever unit is shown, hence the
 * divisions by 25.4.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <map>
#include <memory>
#include <numbers>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/devices/card_ports.h"
#include "engine/devices/digital_io.h"
#include "engine/engine.h"
#include "engine/geometry/stones/stone.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/files/installation.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;

constexpr double kPixel = 0.01_mm;  // the simulated camera's

class StoneGrading : public ProgramTest {
protected:
    void StartWith(Part part) {
        Start({.model = 3000, .simulated = true, .part = std::move(part)});
        // The unit has to be set before a dialog opens, because sizes are typed and shown in it:
        // "2.0" typed here must be stored as 2.0 / 25.4.
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        // The engine's scale has to agree with the simulated camera's, or the 200 pixels of a 2 mm
        // disc would be measured as some other length.
        Engine().GetControl().pixelX = Engine().GetControl().pixelY = kPixel;
        Engine().GetControl().resultDigits = 3;
    }

    static std::filesystem::path StoneFile() {
        return Installation::Current().SettingsFolder() / "stone.pst";
    }

    /// The table as the list dialog's OK left it in the file.
    static StoneTable Saved() {
        // A new table, so that callers check what comes back from the file and not what the
        // dialogs held.
        StoneTable table;
        ReadStoneFile(StoneFile(), table);
        return table;
    }

    /// The grading window, once its command has shown it.
    static WindowDriver Grading() {
        QWidget* window = nullptr;
        // Qt lists hidden top-level windows too, so the title alone could also match a grading
        // window that was closed but still exists.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->windowTitle() == "Measuring Stone")
                window = top;
        }
        EXPECT_TRUE(window);
        return WindowDriver{*window};
    }

    /// Replaces the round sizes by one, typed in the shape dialog that Add opens.
    void ChooseOneRoundSize(const char* size, const char* tolerance) {
        // This runs only when the command below opens the list. Its click on Add opens the shape
        // dialog, and the second handler has finished with that by the time the click returns, so
        // the entry count after it already includes the new stone.
        dialogs.Expect([](WindowDriver& list) {
            EXPECT_THAT(list.EntriesOf("Stones", 1), ElementsAre("1.00", "1.05", "1.10"));
            EXPECT_FALSE(list.IsShown(Id::PointsForArc));
            EXPECT_FALSE(list.IsEnabled(Id::Copy));
            list.Screenshot("stone_list");
            // No row is chosen between the clicks, so each Delete has to leave another row chosen
            // for the next. Once the last is gone, Modify has nothing to work on and is disabled.
            for (int row = 0; row < 3; ++row)
                list.Click(TextId::Delete);
            EXPECT_FALSE(list.IsEnabled(TextId::Modify));
            list.Click(TextId::Add);
            EXPECT_THAT(list.EntriesOf("Stones", 1), ElementsAre(testing::_));
            list.Ok();
        });
        dialogs.Expect([=](WindowDriver& shape) {
            EXPECT_TRUE(shape.IsShown("Sieve SS"));
            EXPECT_FALSE(shape.IsShown("C"));
            shape.Screenshot("stone_shape");
            shape.Type("Size", size);
            shape.Type("+Tol", tolerance);
            shape.Type("-Tol", tolerance);
            shape.Ok();
        });
        Command(CommandId::MeasureStone);
    }
};

TEST_F(StoneGrading, ChoosesARoundSizeAndGradesTheStoneUnderTheCamera) {
    StartWith(Part{}.Disc({0, 0}, 2.0_mm));
    ChooseOneRoundSize("2.0", "0.02");
    // The command has chosen the circle tool; the operator sizes it round the stone.
    ASSERT_EQ(Engine().IsToolA(), ToolType::Circle);
    // At 0.01 mm a pixel the 2 mm disc has a radius of 100 pixels, so its edge lies between the
    // tool's 60 and 140.
    Engine().PlaceTool({.center = {320, 240}, .size = {60, 140}});

    WindowDriver grading = Grading();
    grading.Screenshot("stone_grading_ready");
    // It stands by the main window's right edge, clear of the picture in the middle.
    const QRect main = Doc().MainFrame().frameGeometry();
    const QRect shown = grading.Window().frameGeometry();
    EXPECT_EQ(shown.right(), main.right() - 30);
    EXPECT_EQ(shown.top(), main.top() + 180);
    // One button both starts the run and measures. Its text tells which the next press will do, so
    // it is checked before each press.
    EXPECT_EQ(grading.TextOf(Id::Start), "OK");
    grading.Click(Id::Start);
    EXPECT_EQ(Engine().GetResultTotal(), 0) << "the first press only starts the run";
    EXPECT_EQ(grading.TextOf(Id::Start), "Measure");
    grading.Click(Id::Start);
    // One stone adds two rows to the results, so the totals in these tests go 0, 2, 4.
    ASSERT_EQ(Engine().GetResultTotal(), 2);
    const CResult& inner = *Engine().GetResult(0);
    const CResult& outer = *Engine().GetResult(1);
    EXPECT_EQ(inner.m_strName, "Round1");
    EXPECT_EQ(inner.m_strTitle, "Min");
    // 0.6 of a pixel is 0.006 mm, well inside the 0.02 mm tolerance typed above, so a measuring
    // error this small cannot decide whether the rows pass.
    EXPECT_NEAR(inner.m_dActual, 2.0_mm, 0.6 * kPixel);
    EXPECT_NEAR(outer.m_dActual, 2.0_mm, 0.6 * kPixel);
    EXPECT_EQ(inner.m_dNominal, 2.0 / 25.4);
    // Within the size's band, each row passes as the stone does.
    EXPECT_TRUE(inner.Passed());
    EXPECT_TRUE(outer.Passed());
    grading.Screenshot("stone_graded");

    // The file holds the one size now, and the next opening shows it.
    StoneTable table;
    ReadStoneFile(StoneFile(), table);
    ASSERT_EQ(table.List(0).size(), 1U);
    EXPECT_DOUBLE_EQ(table.List(0)[0].Value(StoneValue::B), 2.0 / 25.4);

    // The answer is set before the click because the question is asked, and has to be answered,
    // while Finish is being handled.
    desktop.WillAnswer(Answer::Yes);
    grading.Click(TextId::Finish);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Do you want to end the measurement?: "));
    EXPECT_FALSE(grading.Window().isVisible());
}

// A stone is measured to its tips with the circle tool as the command leaves it, and the tool
// keeps its own settings for the operator's circles.
TEST_F(StoneGrading, AnOvalStoneIsMeasuredToItsTipsWithTheToolAsItIs) {
    StartWith(Part{}.Ellipse({0, 0}, 3.0_mm, 1.6_mm));
    dialogs.Expect([](WindowDriver& list) {
        list.Choose(Id::Shape, "Oval");
        list.Click(TextId::Modify);
        list.Ok();
    });
    dialogs.Expect([](WindowDriver& shape) {
        shape.Type("A", "3.0");
        shape.Type("B", "1.6");
        shape.Type("+Tol", "0.02");
        shape.Type("-Tol", "0.02");
        shape.Ok();
    });
    Command(CommandId::MeasureStone);
    ASSERT_EQ(Engine().IsToolA(), ToolType::Circle);
    // The ellipse reaches 150 pixels from the centre at its tips and 80 at its sides; both lie
    // between the tool's 20 and 200, so one placement sees the whole outline.
    Engine().PlaceTool({.center = {320, 240}, .size = {20, 200}});
    // Read after the command has set the tool up and before anything is measured, so that the last
    // check shows that measuring left it alone. Were it zero here, that check would prove little.
    const double outlier = Engine().GetToolOutlier();
    ASSERT_GT(outlier, 0.0) << "the circle tool drops outliers of its own accord";

    WindowDriver grading = Grading();
    grading.Click(Id::Start);
    grading.Click(Id::Start);
    // A stone that is not found raises a message, so an empty list shows that the second press did
    // measure.
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    ASSERT_EQ(Engine().GetResultTotal(), 2);
    EXPECT_EQ(Engine().GetResult(0)->m_strTitle, "A");
    // One pixel is 0.01 mm. If the points at the tips were dropped as outliers, the longer reading
    // would fall short of 3.0 mm by more than that.
    EXPECT_NEAR(Engine().GetResult(0)->m_dActual, 3.0_mm, 1.0 * kPixel);
    EXPECT_NEAR(Engine().GetResult(1)->m_dActual, 1.6_mm, 1.0 * kPixel);
    EXPECT_TRUE(Engine().GetResult(0)->Passed());
    grading.Screenshot("stone_oval_graded");
    EXPECT_EQ(Engine().GetToolOutlier(), outlier);
}

/// A parallel I/O card whose port A bytes the test sets, counting how often they are read.
struct WatchedPorts : CardPorts {
    struct Lines {
        std::map<int, std::uint8_t> bytes;
        int reads = 0;
    };
    // Shared, because the card itself is moved into the digital I/O and the test cannot reach it
    // afterwards. Through its own pointer the test goes on setting inputs and counting reads.
    std::shared_ptr<Lines> lines = std::make_shared<Lines>();

    std::optional<std::uint8_t> Read(int address) override {
        ++lines->reads;
        // An address that was never set is created here as 0, so inputs start low.
        return lines->bytes[address];
    }
    bool Write(int address, std::uint8_t byte) override {
        // Writes go to the same bytes that Read returns, so an output byte reads back as it was
        // written.
        lines->bytes[address] = byte;
        return true;
    }
};

TEST_F(StoneGrading, EachRisingEdgeOfTheStartInputMeasuresOneStone) {
    StartWith(Part{}.Disc({0, 0}, 2.0_mm));
    auto ports = std::make_unique<WatchedPorts>();
    // Taken before the move below, which leaves ports empty.
    const std::shared_ptr<WatchedPorts::Lines> lines = ports->lines;
    CDigitalIO& io = Engine().GetDigitalIO();
    io.SetPorts(std::move(ports));
    io.SetIODir(0, CPort::kInput);  // port A: input 0 is its bit 0
    io.Enable(1);
    io.Generate();
    const int startInput = CDigitalIO::kDefaultAddress;

    ChooseOneRoundSize("2.0", "0.02");
    Engine().PlaceTool({.center = {320, 240}, .size = {60, 140}});
    WindowDriver grading = Grading();
    grading.Click(Id::Start);  // the run begins; the input is watched from now on
    // Waits for that many further reads of the card, so that a level set just before has been
    // seen. If 7 reads have been made and 2 are asked for, it waits for the count to reach 9. The
    // target is fixed on entry, so earlier reads do not count.
    const auto servePolls = [&](int polls) {
        const int until = lines->reads + polls;
        return ServeUntil([&] { return lines->reads >= until; });
    };
    ASSERT_TRUE(servePolls(2));
    EXPECT_EQ(Engine().GetResultTotal(), 0) << "a low input measures nothing";

    lines->bytes[startInput] = 1;
    ASSERT_TRUE(ServeUntil([&] { return Engine().GetResultTotal() == 2; }));
    // The input is still high during these further reads; measuring by level instead of by edge
    // would add more rows here.
    ASSERT_TRUE(servePolls(5));
    EXPECT_EQ(Engine().GetResultTotal(), 2) << "held high, it measured once";

    // The close box only hides the window: the input still measures.
    grading.Window().close();
    EXPECT_FALSE(grading.Window().isVisible());
    lines->bytes[startInput] = 0;
    // The low level must be read before the input goes high again. Without this wait both writes
    // could fall between two reads, and there would be no edge to see.
    ASSERT_TRUE(servePolls(2));
    lines->bytes[startInput] = 1;
    ASSERT_TRUE(ServeUntil([&] { return Engine().GetResultTotal() == 4; }));
    // Rows 0 and 1 belong to the first stone, so row 2 is the first row of the second.
    EXPECT_EQ(Engine().GetResult(2)->m_strName, "Round2");
    io.Enable(0);
}

// The list shows two decimals, which in inches is 0.04 for each of the default round sizes; a
// stone opened and closed with OK keeps its exact sizes, and only what was typed changes.
TEST_F(StoneGrading, AStoneOpenedAndClosedKeepsTheSizesThatWereNotTyped) {
    // Does not use StartWith, which would set millimetres. In inches the default sizes of 1.00,
    // 1.05 and 1.10 mm are about 0.0394, 0.0413 and 0.0433, which two decimals cannot tell apart.
    Start({.model = 3000, .simulated = true});
    Engine().GetControl().SetUnit(LengthUnit::Inch);
    dialogs.Expect([](WindowDriver& list) {
        EXPECT_THAT(list.EntriesOf("Stones", 1), ElementsAre("0.04", "0.04", "0.04"));
        // No row is chosen first: Modify then works on the top stone, round[0], and Add appends
        // its new one at the end, as round[3].
        list.Click(TextId::Modify);
        list.Click(TextId::Add);
        list.Ok();
    });
    dialogs.Expect([](WindowDriver& shape) {
        // Reading this text back on OK would store 0.04 inch, which is 1.016 mm, in place of the
        // exact 1.0 mm.
        EXPECT_EQ(shape.TextOf("Size"), "0.04");
        shape.Type("+Tol", "0.0012");
        shape.Ok();
    });
    dialogs.Expect([](WindowDriver& shape) {
        EXPECT_EQ(shape.TextOf("Size"), "0.04");
        shape.Ok();
    });
    Command(CommandId::MeasureStone);
    const StoneTable table = Saved();
    const auto& round = table.List(0);
    ASSERT_EQ(round.size(), 4U);
    EXPECT_EQ(round[0].Value(StoneValue::B), 1.0 / 25.4);
    EXPECT_EQ(round[0].m_plus, 0.0012);
    // The other tolerance was in the same dialog but was not typed, so it keeps its exact default.
    EXPECT_EQ(round[0].m_minus, 0.02 / 25.4);
    EXPECT_EQ(round[3].Value(StoneValue::A), 1.0 / 25.4) << "added as a copy of the last";
    EXPECT_EQ(round[3].Value(StoneValue::B), 1.1 / 25.4);
    EXPECT_EQ(round[3].m_plus, 0.02 / 25.4);
}

TEST_F(StoneGrading, AStoneNotFoundCountsNothingAndNoKeepsTheRunGoing) {
    StartWith(Part{});
    ChooseOneRoundSize("2.0", "0.02");
    Engine().PlaceTool({.center = {320, 240}, .size = {60, 140}});
    WindowDriver grading = Grading();
    grading.Click(Id::Start);
    grading.Click(Id::Start);
    // Taken after both presses, so the single message also shows that starting the run raised
    // none.
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Action fail!"));
    EXPECT_EQ(Engine().GetResultTotal(), 0);
    grading.Screenshot("stone_not_found");

    desktop.WillAnswer(Answer::No);
    grading.Click(TextId::Finish);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Do you want to end the measurement?: "));
    EXPECT_TRUE(grading.Window().isVisible());
    EXPECT_EQ(grading.TextOf(Id::Start), "Measure");
}

// Insert puts the new stone before the chosen one, filled from it; Copy replaces the shown list by
// another shape's, whose stones take the shown shape.
TEST_F(StoneGrading, InsertGoesBeforeTheChosenStoneAndCopyTakesAnotherShapesList) {
    StartWith(Part{});
    dialogs.Expect([](WindowDriver& list) {
        list.Choose(Id::Shape, "Oval");
        // Rows count from 0, so this chooses the second stone, 4.00. The shape dialog for Insert
        // therefore opens with 4.00, and the 3.5 typed there lands in front of it.
        list.Choose("Stones", 1);
        list.Click(Id::Insert);
        EXPECT_THAT(list.EntriesOf("Stones", 0), ElementsAre("3.00", "3.50", "4.00", "5.00"));
        list.Choose(Id::Shape, "Trillion");
        // Alters this shape's own list first, so that the four rows seen after Copy must have come
        // from the oval's.
        list.Click(TextId::Delete);
        list.Click(Id::Copy);
        EXPECT_THAT(list.EntriesOf("Stones", 0), ElementsAre("3.00", "3.50", "4.00", "5.00"));
        list.Ok();
    });
    dialogs.Expect([](WindowDriver& shape) {
        EXPECT_EQ(shape.Title(), "Insert");
        EXPECT_EQ(shape.TextOf("A"), "4.00");
        shape.Type("A", "3.5");
        shape.Ok();
    });
    dialogs.Expect([](WindowDriver& pick) {
        // The round shape is not offered, while the shape being shown is.
        EXPECT_THAT(pick.EntriesOf(Id::Selection),
                    ElementsAre("Pear", "Marquise", "Square", "Heart", "Oval", "Emerald Cut",
                                "Cushion", "Trillion"));
        pick.Choose(Id::Selection, "Oval");
        pick.Ok();
    });
    Command(CommandId::MeasureStone);
    const StoneTable table = Saved();
    // Lists are numbered with the round shape at 0 and the others in the order of the choice
    // above, which makes Oval 5 and Trillion 8.
    const auto& trillion = table.List(8);
    ASSERT_EQ(trillion.size(), 4U);
    EXPECT_EQ(trillion[1].Value(StoneValue::A), 3.5 / 25.4);
    EXPECT_EQ(trillion[1].Value(StoneValue::B), 4.0 / 25.4) << "the rest as filled";
    EXPECT_EQ(trillion[1].m_shape, 8);
    // The oval's own stone still carries its own shape, so the copies were changed without
    // touching the list they came from.
    EXPECT_EQ(table.List(5)[1].m_shape, 5);
}

TEST_F(StoneGrading, AnEmptyChoiceIsOutOfRange) {
    StartWith(Part{});
    dialogs.Expect([](WindowDriver& list) {
        for (int row = 0; row < 3; ++row)
            list.Click(TextId::Delete);
        // OK is accepted with an empty list; the refusal comes afterwards, as a message.
        list.Ok();
    });
    Command(CommandId::MeasureStone);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("The selection is out of range"));
}

TEST_F(StoneGrading, ShowsTheDimensionsEachShapeUsesAndKeepsItsOptions) {
    StartWith(Part{});
    dialogs.Expect([](WindowDriver& list) {
        list.Choose(Id::Shape, "Heart");
        EXPECT_TRUE(list.IsShown(Id::PointsForArc));
        EXPECT_EQ(list.TextOf(Id::PointsForArc), "7");
        EXPECT_TRUE(list.IsEnabled(Id::Copy));
        EXPECT_THAT(list.EntriesOf("Stones", 0), ElementsAre("3.00", "4.00", "5.00"));
        list.Type(Id::PointsForArc, "11");
        list.Screenshot("stone_list_heart");
        list.Click(TextId::Modify);
        // Leaves the shape and returns to it, so that the 11 has to come from the stones and not
        // from what was left in the field.
        list.Choose(Id::Shape, "Oval");
        EXPECT_FALSE(list.IsShown(Id::PointsForArc));
        list.Choose(Id::Shape, "Heart");
        EXPECT_EQ(list.TextOf(Id::PointsForArc), "11") << "kept in the first stone";
        list.Ok();
    });
    dialogs.Expect([](WindowDriver& shape) {
        EXPECT_TRUE(shape.IsShown("F"));
        EXPECT_TRUE(shape.IsShown("+Ang"));
        shape.Screenshot("stone_shape_heart");
        shape.Type("F", "90");
        shape.Ok();
    });
    Command(CommandId::MeasureStone);
    StoneTable table;
    ReadStoneFile(StoneFile(), table);
    EXPECT_EQ(table.List(4)[0].m_arcPoints, 11);
    // Typed as 90 degrees and stored in radians; the small margin allows for rounding in the
    // conversion.
    EXPECT_NEAR(table.List(4)[0].Value(StoneValue::F), std::numbers::pi / 2, 1e-12);
}

}  // namespace
}  // namespace kep

/*
 * Drives the point buffer and result buffer windows through the program's commands and checks what
 * they list, show and save. A test creates buffers in the engine, then adds creator steps that
 * refer to them, because the windows list a buffer under the name of its step. The script for a
 * window is queued with dialogs.Expect before Command opens it, and the answer of the file chooser
 * is queued beforehand in the same way.
 */
#include <gmock/gmock.h>

#include "engine/core/control.h"
#include "engine/core/records/buffer_entries.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/features/collecting/point_buffer_step.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class BufferDialogs : public ProgramTest {
protected:
    void SetUp() override { Start(); }

    // The kind decides which of the two windows lists the step, and the buffer number ties it to a
    // buffer in the engine. The number has to be set before AddItem, since the item is moved from
    // there.
    static void AddCreator(StepKind kind, std::string name, int buffer) {
        CItem item;
        item.m_wKind = kind;
        item.m_strName = std::move(name);
        PointBufferStep{item}.SetBuffer(buffer);
        Engine().AddItem(std::move(item));
    }
};

TEST_F(BufferDialogs, ThePointBufferOfTheChosenStepIsShownAndSaved) {
    Engine().GetControl().displayDigits = 3;
    // This one stays empty, so that switching to it later shows the entries and coordinates being
    // blanked.
    const int first = Engine().CreatePointBuffer();
    const int second = Engine().CreatePointBuffer();
    Engine().AddPointBuffer({.m_strName = "Hole1", .x = 1.0, .y = 2.5, .z = 0.125}, second, false);
    Engine().AddPointBuffer({.m_strName = "Hole2", .x = 3.0, .y = 4.0}, second, false);
    // Listed in program order, whatever the buffer numbers.
    AddCreator(StepKind::CreatePointBuffer, "Holes", second);
    AddCreator(StepKind::CreatePointBuffer, "Empty", first);
    const auto file = home / "holes.pts";
    desktop.WillChoose(file);
    dialogs.Expect([](WindowDriver& browser) {
        EXPECT_EQ(browser.Title(), "Point Buffer");
        EXPECT_THAT(browser.EntriesOf("Buffers"), ElementsAre("Holes", "Empty"));
        EXPECT_THAT(browser.EntriesOf("Entries"), ElementsAre("Hole1", "Hole2"));
        // Nothing has been chosen yet, so the window opens on the first buffer and its first
        // point. With three digits set, 1.0 reads 1.000 and 2.5 reads 2.500.
        EXPECT_EQ(browser.TextOf("X"), "1.000");
        EXPECT_EQ(browser.TextOf("Y"), "2.500");
        // Indices count from zero, so this is Hole2, whose x is 3.0.
        browser.Choose("Entries", 1);
        EXPECT_EQ(browser.TextOf("X"), "3.000");
        EXPECT_EQ(browser.TextOf(Id::Total), "Total: 2");
        browser.Screenshot("point_buffers");
        EXPECT_THAT(LayoutFaults(browser.Window()), IsEmpty());
        // Save comes before the switch to the empty buffer, because the file is expected to begin
        // with the count of the two points in Holes.
        browser.Click(TextId::Save);
        browser.Choose("Buffers", 1);
        EXPECT_THAT(browser.EntriesOf("Entries"), IsEmpty());
        EXPECT_EQ(browser.TextOf("X"), "");
        browser.Click(TextId::Close);
    });
    Command(CommandId::PointBuffer);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_THAT(home.Read("holes.pts"), testing::StartsWith("2")) << "the count of the points";

    // The folder "missing" is never created, so the file cannot be opened for writing.
    const std::filesystem::path unwritable = home / "missing" / "holes.pts";
    desktop.WillChoose(unwritable);
    dialogs.Expect([](WindowDriver& browser) {
        // A failed save leaves the window open, which is why the script still has to close it.
        browser.Click(TextId::Save);
        browser.Click(TextId::Close);
    });
    Command(CommandId::PointBuffer);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to save: " + unwritable.string() +
                                                    ": No such file or directory"));
}

// A buffered point is a position on the machine, shown in the installation's length unit.
TEST_F(BufferDialogs, APointIsShownInMillimetresWhereTheInstallationMeasuresInThem) {
    // The engine's coordinates are in inches: 1.0 becomes 25.400 and -0.5 becomes -12.700.
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Engine().GetControl().displayDigits = 3;
    const int buffer = Engine().CreatePointBuffer();
    Engine().AddPointBuffer({.m_strName = "Hole1", .x = 1.0, .y = -0.5, .z = 0.125}, buffer, false);
    AddCreator(StepKind::CreatePointBuffer, "Holes", buffer);
    dialogs.Expect([](WindowDriver& browser) {
        EXPECT_EQ(browser.TextOf("X"), "25.400");
        EXPECT_EQ(browser.TextOf("Y"), "-12.700");
        // The point has a z of 0.125, so the field is not hidden merely for holding zero.
        EXPECT_FALSE(browser.IsShown("Z")) << "its field stays hidden";
        browser.Click(TextId::Close);
    });
    Command(CommandId::PointBuffer);
}

TEST_F(BufferDialogs, AResultEntryShowsItsTypeValueAndVerdict) {
    const int buffer = Engine().CreateMeasBuffer();
    // The Type field shows m_strText, and a status of 1 reads as Pass.
    Engine().AddMeasBuffer(
        {.m_strName = "Bore", .m_strText = "Diameter", .m_dValue = 0.25, .m_dwStatus = 1}, buffer,
        false);
    AddCreator(StepKind::CreateResultBuffer, "Bores", buffer);
    AddCreator(StepKind::CreatePointBuffer, "Points", 0);  // another kind of buffer
    dialogs.Expect([](WindowDriver& browser) {
        EXPECT_EQ(browser.Title(), "Tolerance Buffer");
        // The match is exact, so it fails if the point buffer step also gets into this list.
        EXPECT_THAT(browser.EntriesOf("Buffers"), ElementsAre("Bores"));
        EXPECT_EQ(browser.TextOf(Id::Type), "Diameter");
        EXPECT_EQ(browser.TextOf(Id::PassFail), "Pass");
        EXPECT_FALSE(browser.IsShown(TextId::Save));
        browser.Screenshot("result_buffers");
        browser.Click(TextId::Close);
    });
    Command(CommandId::ResultBuffers);
}

// Before any buffer is made there is nothing to list or save, and neither list opens.
TEST_F(BufferDialogs, WithoutABufferStepNeitherListOpens) {
    // Only Start has run here, so the program has no creator step of either kind and both commands
    // are disabled.
    EXPECT_FALSE(IsEnabled(CommandId::PointBuffer));
    EXPECT_FALSE(IsEnabled(CommandId::ResultBuffers));
}

}  // namespace
}  // namespace kep

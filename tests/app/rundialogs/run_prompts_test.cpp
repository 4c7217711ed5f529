/*
 * Plays the operator in front of the windows that a run opens: the pass/fail pop-up, the
 * instruction and the question of how to measure a part. A test starts the program, queues a
 * handler with dialogs.Expect and only then makes the call that opens the window, because the
 * handler has to be waiting when the window appears. The unit test of the value lines needs no
 * handler, as it fills a pop-up object itself and reads its text. Results are handed over as
 * pointers to the test's own locals, which must outlive the call.
 */
#include <gmock/gmock.h>

#include <QImage>
#include <QPointer>
#include <numbers>

#include "app/document/commands/text_program_dialogs.h"
#include "app/rundialogs/run_prompts.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

// Pixel counts of the two verdict colours; a colour that does not occur in the picture stays at
// zero.
struct Verdict {
    int green = 0;
    int red = 0;
};

Verdict CountVerdictPixels(const QImage& picture) {
    Verdict verdict;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Only the pure colours count, compared with full opacity. A blended shade at the edge
            // of a letter is neither green nor red, so it cannot upset a check that expects zero.
            if (pixel == qRgb(0, 255, 0))
                ++verdict.green;
            else if (pixel == qRgb(255, 0, 0))
                ++verdict.red;
        }
    }
    return verdict;
}

/// Delivers events for a while of real time.
void ServeFor(Milliseconds duration) {
    // The steady clock never steps back or jumps when the system time is set, so the wait keeps
    // its length.
    const auto end = std::chrono::steady_clock::now() + duration;
    ServeUntil([end] { return std::chrono::steady_clock::now() >= end; });
}

class RunPrompts : public ProgramTest {
protected:
    // Leaves the unit as CResult sets it, which the pop-up shows as a length; a test that wants an
    // angle or an area sets m_wUnit afterwards.
    static CResult Result(std::string name, std::string title, double actual, bool passed) {
        CResult result;
        result.m_strName = std::move(name);
        result.m_strTitle = std::move(title);
        result.m_dActual = actual;
        result.SetPassed(passed);
        return result;
    }
};

TEST_F(RunPrompts, ThePopUpShowsTheVerdictOnTheResultsItWrites) {
    Start();
    const CResult bore = Result("Bore", "Diameter", 0.5, true);
    const CResult slot = Result("Slot", "Width", 0.25, false);
    struct Case {
        std::vector<const CResult*> results;
        bool passes;
    };
    // One failed result turns the whole verdict red, even between two passed ones, and a null
    // entry does not count against the part.
    for (const Case& shown : {Case{{&bore}, true}, Case{{&bore, &slot, &bore}, false},
                              Case{{&bore, nullptr}, true}, Case{{&slot}, false}}) {
        dialogs.Expect([&](WindowDriver& popup) {
            EXPECT_EQ(popup.Title(), "Result");
            // Only the second case has three results, so it alone gets the picture name for a
            // failure.
            const Verdict verdict = CountVerdictPixels(
                popup.Screenshot(shown.results.size() == 3 ? "result_popup_fail" : "result_popup"));
            EXPECT_EQ(verdict.green > 0, shown.passes);
            EXPECT_EQ(verdict.red > 0, !shown.passes);
            popup.Click(TextId::Close);
        });
        // A minute is far longer than the handler needs, so it is the click on Close that ends the
        // pop-up and not its timer.
        Engine().ShowPassFailMag(shown.results, std::chrono::seconds{60});
    }
}

TEST_F(RunPrompts, ThePopUpShowsEachValueInItsOwnUnit) {
    Start();
    // The results hold inches and radians: 0.5 in is 12.7 mm, pi / 2 is 90 degrees, and 1 square
    // inch is 25.4 * 25.4 = 645.16 square millimetres. A length factor applied to the angle, or
    // applied once to the area, would show at once.
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Engine().GetControl().displayDigits = 3;
    CResult bore = Result("Bore", "Diameter", 0.5, true);
    CResult tilt = Result("Tilt", "Angle", std::numbers::pi / 2, true);
    tilt.m_wUnit = ResultUnit::Angle;
    CResult face = Result("Face", "Area", 1.0, true);
    face.m_wUnit = ResultUnit::Area;
    CResultPopupDlg popup{Engine()};
    popup.m_count = 3;
    popup.m_results = {&bore, &tilt, &face};
    EXPECT_THAT(popup.ValueLines(),
                testing::ElementsAre("Diameter = 12.700", "Angle = 90.000", "Area = 645.160"));
    // Only as many as the count says, and none for a result that is not there.
    popup.m_count = 2;
    popup.m_results = {&bore, nullptr, &face};
    EXPECT_THAT(popup.ValueLines(), testing::ElementsAre("Diameter = 12.700"));
}

TEST_F(RunPrompts, ThePopUpClosesItselfOnceItsTimeIsUp) {
    Start();
    const CResult bore = Result("Bore", "Diameter", 0.5, true);
    // With a time of zero the pop-up may close straight away, so only the 2000 ms case checks that
    // it stays open first.
    for (const Milliseconds shownFor : {Milliseconds{0}, Milliseconds{2000}}) {
        dialogs.Expect([shownFor](WindowDriver& popup) {
            // A QPointer turns null when the window is deleted, so the checks below hold whether
            // closing hides the window or destroys it.
            const QPointer window{&popup.Window()};
            if (shownFor > Milliseconds{0}) {
                // Half the time, 1000 ms, passes first; the 600 ms of events then give a pop-up
                // that closes too early the chance to do so. Together they are 1600 ms, still
                // short of 2000.
                Sleep(shownFor / 2);
                ServeFor(Milliseconds{600});
                EXPECT_TRUE(window && window->isVisible()) << "closed early";
                Sleep(shownFor / 2);
            }
            EXPECT_TRUE(ServeUntil([&] { return !window || !window->isVisible(); }));
        });
        Engine().ShowPassFailMag(std::vector<const CResult*>{&bore}, shownFor);
    }
}

TEST_F(RunPrompts, TheInstructionShowsItsText) {
    Start();
    // Both kinds must show the same title and text; they differ here only in the name of the
    // picture.
    for (const int kind : {1, 5}) {
        dialogs.Expect([kind](WindowDriver& instruction) {
            instruction.Screenshot(kind == 5 ? "instruction_round" : "instruction");
            EXPECT_EQ(instruction.Title(), "Instruction");
            EXPECT_EQ(instruction.TextOf("Instruction text"), "Lay the part with its mark up");
            instruction.Ok();
        });
        Engine().ShowPromptMag(kind, 8, "Lay the part with its mark up", "not shown");
    }
}

TEST_F(RunPrompts, MeasurePartTellsHowToRunTheProgram) {
    Start();
    dialogs.Expect([](WindowDriver& question) {
        question.Screenshot("measure_part");
        question.Ok();
    });
    // OK on an untouched question gives the defaults: this program, a single part, instruction
    // shown.
    auto choice = AskHowToRunPart();
    ASSERT_TRUE(choice);
    EXPECT_FALSE(choice->anotherProgram);
    EXPECT_FALSE(choice->multipleParts);
    EXPECT_TRUE(choice->showInstruction);

    // Go Back also returns a choice, with anotherProgram set, and it carries along what was ticked
    // before it.
    dialogs.Expect([](WindowDriver& question) {
        question.Click("Multiple Part");
        question.SetChecked("Show Instruction", false);
        question.Click("Go Back");
    });
    choice = AskHowToRunPart();
    ASSERT_TRUE(choice);
    EXPECT_TRUE(choice->anotherProgram);
    EXPECT_TRUE(choice->multipleParts);
    EXPECT_FALSE(choice->showInstruction);

    // Cancel returns no choice at all, so the click on Multiple Part is lost.
    dialogs.Expect([](WindowDriver& question) {
        question.Click("Multiple Part");
        question.Cancel();
    });
    EXPECT_FALSE(AskHowToRunPart());
}

}  // namespace
}  // namespace kep

/*
 * Checks how worker threads and the window's thread share the engine, the screen, the clipboard
 * and the printer. The window's thread holds the engine lock while it handles events and lets go
 * when idle, so a worker gets its turn only in between. Tests therefore start a Worker and then
 * serve events, through a dialog, a join, ServeUntil or WaitUntil, until the effect shows. The
 * later tests follow repaint requests from asking to painting and check by pixel colour and draw
 * counts what was drawn and when.
 */
#include <gmock/gmock.h>

#include <QPrinter>
#include <QTimer>
#include <atomic>

#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/qt_desktop.h"
#include "app/ui/desktop/qt_printer.h"
#include "app/ui/desktop/ui_thread.h"
#include "app/ui/form/form_dialog.h"
#include "app/ui/views/surface_widget.h"
#include "platform/drawing/canvas.h"
#include "platform/threads/clock.h"
#include "platform/threads/engine_lock.h"
#include "platform/threads/worker.h"
#include "tests/kit/platform/temp_installation.h"
#include "tests/kit/ui/ui_test.h"

namespace kep {
namespace {

using testing::ElementsAre;

using Threads = UiTest;

TEST_F(Threads, AWorkerGetsTheEngineOnlyWhileTheWindowIsIdleEvenUnderADialog) {
    // A plain int is enough, as the worker changes it only under the engine lock and the window's
    // thread reads it while holding the same lock. It is declared before the worker so that it
    // outlives the thread.
    int lines = 0;
    Worker run{"run", [&] {
                   while (Sleep(1ms)) {
                       const EngineLock lock;
                       ++lines;
                   }
               }};
    FormDialog dialog{Id::Progress};
    int seen = 0;
    dialog.Every(1ms, [&] {
        EXPECT_TRUE(EngineLock::IsHeld());
        // The worker tries about once a millisecond, so a sleep of 3 ms gives it several chances
        // to count. The number stands still only because this thread keeps the lock during the
        // whole timer call.
        const int before = lines;
        std::this_thread::sleep_for(3ms);
        EXPECT_EQ(lines, before);
        seen = lines;
    });
    // Must be set up before DoModal, which does not return until the form is closed.
    dialogs.Expect([&](WindowDriver& form) {
        const int atFirst = lines;
        // Shows the other half: between timer calls the lock is free. Starting from 10 lines, a
        // timer call must see at least 13 before the dialog is closed.
        EXPECT_TRUE(ServeUntil([&] { return seen > atFirst + 2; }));
        form.Ok();
    });
    dialog.DoModal();
    EXPECT_TRUE(EngineLock::IsHeld());
}

TEST_F(Threads, AWorkersQuestionIsStillAskedWhileItIsBeingJoined) {
    // Starts with an answer that the script does not give, so Yes can only come from the message.
    Answer answer = Answer::Cancel;
    std::string pasted;
    dialogs.ExpectMessage("Next <part>?", Answer::Yes);
    {
        // Leaving the block destroys the worker and joins it. The question and the clipboard need
        // the window's thread, which is waiting in that join, so the join has to serve them or
        // both threads would wait for ever. The results are read after the block, when the thread
        // has ended.
        const Worker run{"run", [&] {
                             const EngineLock lock;
                             answer = ShowMessage("Next <part>?", Buttons::YesNo);
                             Desktop::Current().SetClipboardText("ø 4.05");
                             pasted = Desktop::Current().ClipboardText();
                         }};
    }
    EXPECT_EQ(answer, Answer::Yes);
    EXPECT_EQ(pasted, "ø 4.05");
}

TEST_F(Threads, AWaitAcceptsOnlyWhatStopsTheMachine) {
    std::vector<std::string> log;
    CommandTarget document;
    // Only the second command is marked to run during a wait, just as only the Pause button is in
    // the panel below.
    document.AddCommands({
        {CommandId::New, [&] { log.push_back("new"); }},
        {.id = CommandId::StopStage, .run = [&] { log.push_back("stop"); }, .whileWaiting = true},
    });
    app.Commands().SetTarget(RouteLevel::Document, &document);
    FormDialog panel{"Run", DialogButtons::None};
    panel.SetLayout(form::Row{
        form::Button(TextId::Test, [&] { log.push_back("test"); }),
        form::Button(TextId::Pause, [&] { log.push_back("pause"); }).WhileWaiting(),
    });
    panel.Show();
    WindowDriver driver{*panel.Window()};

    // The timer fires once WaitUntil serves events, so all four requests arrive during the wait.
    // New and Test must be dropped and not kept for later: a late run would put them in the log
    // too.
    QTimer::singleShot(0, [&] {
        app.Commands().Execute(CommandId::New);
        driver.Click(TextId::Test);
        driver.Click(TextId::Pause);
        app.Commands().Execute(CommandId::StopStage);
    });
    EXPECT_TRUE(WaitUntil([&] { return !log.empty(); }, 5s));
    // The same button works again once the wait is over, which gives the single "test" at the end
    // of the log.
    driver.Click(TextId::Test);
    EXPECT_THAT(log, ElementsAre("pause", "stop", "test"));
}

TEST_F(Threads, RepaintRequestsMergeAndDieWithTheirOwner) {
    int runs = 0;
    const MergedPost repaint{[&] { ++runs; }};
    repaint.Request();
    repaint.Request();
    // The temporary dies at the end of this statement with its request still pending. The count
    // runs 1 for the two merged requests, 0 for this one and 1 for the last, 2 in all; a request
    // that outlived its owner would add 100.
    MergedPost{[&] { runs += 100; }}.Request();
    app.processEvents();
    repaint.Request();
    app.processEvents();
    EXPECT_EQ(runs, 2);
}

class BlueView : public SurfaceWidget {
public:
    int paints = 0;

private:
    void OnDraw(Surface& surface) override { surface.Clear(kBlue); }
    // Counts after the base class has painted, so a higher number means that the new content is
    // already there.
    void paintEvent(QPaintEvent* event) override {
        SurfaceWidget::paintEvent(event);
        ++paints;
    }
};

TEST_F(Threads, WhatAWorkerDrawsStaysOnTheScreenUntilTheViewIsInvalidated) {
    BlueView view;
    view.resize(60, 40);
    const WindowDriver driver{view};
    const auto afterPainting = [&](const Action& work) {
        // Serves what is still pending first, or an older paint could raise the count and end the
        // wait below too early.
        app.processEvents();
        const int before = view.paints;
        Worker{"tool", work}.Join();
        EXPECT_TRUE(ServeUntil([&] { return view.paints > before; }));
        return driver.Screenshot("surface").pixelColor(50, 5);
    };
    // The rectangle covers the pixel (50, 5) that is compared. Red shows that the paint kept the
    // worker's drawing and did not call for the blue content; the second call starts from that red
    // and needs the invalidation to turn it blue.
    EXPECT_EQ(afterPainting([&] {
                  view.Window().Client().FillRect({45, 0, 60, 9}, kRed);
              }),
              Qt::red);
    EXPECT_EQ(afterPainting([&] { view.Window().Invalidate(); }), Qt::blue);
}

// A drawing asks for a paint at once; a redraw asked for after it must not wait for its own turn,
// or that first paint shows the drawing over the old content.
TEST_F(Threads, APaintAfterARedrawRequestDrawsTheContentAnew) {
    BlueView view;
    view.resize(60, 40);
    const WindowDriver driver{view};
    app.processEvents();
    view.Window().Client().FillRect({45, 0, 60, 9}, kRed);
    view.Window().Invalidate();
    // Painted before any of the posted requests has been served.
    EXPECT_EQ(view.grab().toImage().pixelColor(50, 5), Qt::blue);
}

/// Draws its content in blue and red by turns, so that each drawing shows.
class PacedView : public SurfaceWidget {
public:
    bool paced = true;
    int draws = 0;

private:
    // Odd drawings are blue and even ones red: the first is blue, the second red.
    void OnDraw(Surface& surface) override { surface.Clear(++draws % 2 ? kBlue : kRed); }
    bool PacesDraws() const override { return paced; }
};

// A paced view draws a redraw asked for within a refresh of its last drawing at the next refresh:
// neither at once nor never, and the screen then shows it.
TEST_F(Threads, APacedViewDrawsItsContentAtMostOnceARefresh) {
    using namespace std::chrono_literals;
    PacedView view;
    view.resize(60, 40);
    const WindowDriver driver{view};
    ASSERT_TRUE(ServeUntil([&] { return view.draws > 0; }));
    // Lets well over a refresh pass since the first drawing, so that the next redraw is drawn at
    // once.
    Sleep(50ms);
    // The repaint call paints before it returns, so the draw count can be compared right after it
    // without serving events.
    const auto redraw = [&] {
        view.Window().Invalidate();
        view.repaint();
    };
    // Taken before the drawing, so the time measured below is never shorter than the real gap. On
    // a slow machine a refresh may have passed by then and a second drawing would be right, so the
    // check is made only under 8 ms.
    const auto lastDrawn = std::chrono::steady_clock::now();
    redraw();
    const int drawn = view.draws;
    redraw();
    if (std::chrono::steady_clock::now() - lastDrawn < 8ms) {
        EXPECT_EQ(view.draws, drawn);
        EXPECT_TRUE(view.Window().IsRedrawAsked());
    }
    // The postponed redraw arrives while events are served, and exactly once.
    EXPECT_TRUE(ServeUntil([&] { return view.draws == drawn + 1; }));
    EXPECT_FALSE(view.Window().IsRedrawAsked());
    EXPECT_EQ(driver.Screenshot("paced").pixelColor(5, 5), view.draws % 2 ? Qt::blue : Qt::red);

    view.paced = false;
    redraw();
    redraw();
    // One drawing came from the postponed redraw and two from the unpaced calls, each drawn at
    // once: 1 + 2 = 3.
    EXPECT_EQ(view.draws, drawn + 3);
}

TEST_F(Threads, APictureSurvivesTheClipboard) {
    // Width and height differ, and the one coloured pixel sits in a corner with three different
    // components, so a flipped picture or swapped colour channels would not compare equal.
    Picture picture{{3, 2}, 24};
    picture.SetColor(2, 0, {10, 20, 30});
    ASSERT_TRUE(Desktop::Current().SetClipboardPicture(std::make_shared<Picture>(picture)));
    EXPECT_TRUE(ClipboardHasPicture());
    EXPECT_THAT(Desktop::Current().ClipboardPicture(), testing::Pointee(picture));
}

TEST_F(Threads, OnlyAFinishedJobPrints) {
    const TempFolder folder;
    app.GetPrinter().Device().setOutputFileName(QString::fromStdString(folder / "out.pdf"));
    // The unfinished job comes first, so no complete document from an earlier round can be in the
    // output file when its absence is checked.
    for (const bool finish : {false, true}) {
        Worker{"run",
               [&] {
                   const auto job = StartPrintJob("Results");
                   // Leaves only the lambda on failure, not the test.
                   ASSERT_TRUE(job);
                   for (const char* line : {"Circle1 4.050", "Circle2 3.990"}) {
                       job->StartPage();
                       Canvas{*job}.Text({100, 100}, line);
                       job->EndPage();
                   }
                   // Without finish, the call is skipped and the job is destroyed unfinished at
                   // the end of the lambda.
                   EXPECT_TRUE(!finish || job->Finish());
               }}
            .Join();
        // A PDF states the number of its pages as /Count; each of the two lines was given a page
        // of its own. The join above makes sure that the job is gone before the file is read.
        EXPECT_EQ(folder.Read("out.pdf").find("/Count 2") != std::string::npos, finish);
    }
}

}  // namespace
}  // namespace kep

// A program on the simulated machine, run and stepped with the buttons of the real window.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <set>

#include "app/imageview/image_view.h"
#include "app/views/control_panel.h"
#include "app/views/dro_view.h"
#include "app/views/program_view.h"
#include "app/views/result_view.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/core/records/format.h"
#include "engine/core/records/result.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/teaching.h"
#include "tests/kit/ui/paint_counter.h"

namespace kep {
namespace {

// Three holes, each in a field of view of its own (6.4 by 4.8 mm), away from the origin.
constexpr PartPoint kLeft{8.0_mm, 6.0_mm};
constexpr PartPoint kRight{26.0_mm, 6.0_mm};
constexpr PartPoint kTop{17.0_mm, 20.0_mm};
constexpr double kDiameter = 2.0_mm;
constexpr int kPlusMinus = 1;

Part Holes(PartPoint right = kRight) {
    return Part{}.Hole(kLeft, kDiameter).Hole(right, kDiameter).Hole(kTop, kDiameter);
}

class MachineRun : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true, .part = Holes()});
        Settings().display.droType = 0;
        for (const PartPoint hole : {kLeft, kRight, kTop})
            m_tools.push_back(TeachCircleToolAt(hole).m_strName);
        CItem distance;
        distance.m_strName = "Distance";
        distance.m_arrName = {m_tools[0], m_tools[1]};
        ASSERT_TRUE(Engine().GetFeature(StepKind::MeasureDistance)->Create(std::move(distance)));
        CItem& step = *Engine().GetItem(Engine().GetTotal() - 1);
        MeasureStep{step}.SetToleranceMode(kPlusMinus);
        CResult& length = step.m_arrResult.at(0);
        length.m_dNominal = 18.0_mm;
        length.m_dPlus = length.m_dMinus = 0.05_mm;
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        Engine().GetControl().resultDigits = 3;
        using enum OutputColumn;
        Engine().GetFormat(FormatTarget::Screen).m_arrOutput = {Name,    Type,      Actual,
                                                                Nominal, Deviation, PassFail};
        Engine().ChangeActiveTo(0);
        Doc().UpdateAllViews(Hint::ProgramChanged);
        Stage().JumpTo({0, 0, 0});
        Engine().UpdateFlyMoveThreadPos();
    }

    /// Lets the window and the simulated machine work, in real time for the window's timers and
    /// in no time for the stage, until `condition` holds.
    bool WaitFor(const std::function<bool()>& condition, Milliseconds patience = 10s) {
        for (const auto start = std::chrono::steady_clock::now();
             std::chrono::steady_clock::now() - start < patience;) {
            if (condition())
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            Sleep(5ms);
        }
        return condition();
    }
    bool Paused() {
        return Engine().GetMode() == WorkMode::Run && Engine().GetRunStatus() == RunStatus::Stopped;
    }
    bool Ended() { return Engine().GetMode() == WorkMode::Idle; }
    /// Paused, with the stage at rest.
    bool Settled() { return Paused() && Stage().IfMoveDone() && Engine().IfMoveThreadDone(); }

    CDroView& ReadOut() { return *Doc().FindView<CDroView>(); }
    /// What the read-out shows, once it has caught up with the stage.
    bool ReadOutShows(PartPoint at) {
        const auto shown = [&] {
            const auto value = [](const std::string& text) { return std::stod(text); };
            return std::abs(value(ReadOut().RowText(0)) - at.x / 1.0_mm) < 0.002 &&
                   std::abs(value(ReadOut().RowText(1)) - at.y / 1.0_mm) < 0.002;
        };
        return WaitFor([&] { return !ReadOut().RowText(0).empty() && shown(); }, 3s);
    }
    bool Measured(int line) { return Engine().GetItem(line)->Succeeded(); }
    /// Next brings a tool step's tool to its place, then shows what it finds, and then runs it.
    bool StepOn(WindowDriver& window) {
        const int line = Engine().GetRunLine();
        for (int press = 0; press < 3 && Engine().GetRunLine() == line; ++press) {
            if (!WaitFor([&] { return Settled(); }))
                return false;
            window.Click(TextId::Next);
        }
        return WaitFor([&] { return Settled(); }) && Engine().GetRunLine() > line;
    }

    std::vector<std::string> m_tools;
};

TEST_F(MachineRun, VisitsEveryHoleStepByStepAndTheReadOutFollows) {
    WindowDriver window = Strip();
    Command(CommandId::RunStep);
    ASSERT_TRUE(Paused());
    for (const PartPoint hole : {kLeft, kRight, kTop}) {
        const int line = Engine().GetRunLine();
        // The first Next brings the stage there.
        window.Click(TextId::Next);
        ASSERT_TRUE(WaitFor([&] { return Settled(); }));
        EXPECT_TRUE(ReadOutShows(hole)) << ReadOut().RowText(0) << " " << ReadOut().RowText(1);
        ASSERT_TRUE(StepOn(window));
        EXPECT_TRUE(Measured(line)) << line;
    }
    window.Click(TextId::Continue);
    ASSERT_TRUE(WaitFor([&] { return Ended(); }));
    EXPECT_TRUE(Measured(3));
}

TEST_F(MachineRun, PauseNextPreviousGoAndCancelWorkAlsoAfterAFailedTool) {
    Camera().Place(Part{}.Hole(kLeft, kDiameter).Hole(kTop, kDiameter));
    WindowDriver window = Strip();
    PaintCounter counter;
    ReadOut().installEventFilter(&counter);
    Command(CommandId::Run);
    ASSERT_TRUE(WaitFor([&] { return Paused(); }));
    // The hole on the right has gone: its tool stops the run there, and the window went on
    // painting.
    EXPECT_EQ(Engine().GetRunLine(), 1);
    EXPECT_FALSE(Measured(1));
    EXPECT_GT(counter.paints, 0);
    EXPECT_TRUE(window.IsEnabled(TextId::Continue));
    EXPECT_FALSE(window.IsEnabled(TextId::Pause));

    ASSERT_TRUE(WaitFor([&] { return Settled(); }));
    window.Click(TextId::Previous);
    ASSERT_TRUE(WaitFor([&] { return Settled(); }));
    EXPECT_EQ(Engine().GetRunLine(), 0);
    EXPECT_TRUE(ReadOutShows(kLeft));
    ASSERT_TRUE(StepOn(window));
    EXPECT_EQ(Engine().GetRunLine(), 1);

    // The hole is back; Go measures it where it was taught and runs on, until Pause.
    Camera().Place(Holes());
    ASSERT_TRUE(WaitFor([&] { return Settled(); }));
    window.Click(TextId::Continue);
    EXPECT_TRUE(window.IsEnabled(TextId::Pause));
    window.Click(TextId::Pause);
    ASSERT_TRUE(WaitFor([&] { return Paused(); }));
    EXPECT_TRUE(window.IsEnabled(TextId::Continue));

    window.Click(TextId::Cancel);
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(window.IsShown(TextId::Pause));
    EXPECT_FALSE(Doc().FindView<CFeatureView>()->Stepper().Timer());
}

// Over the live camera the picture goes on streaming after the run, the last hole's tool laid over
// it: the light hole, the dark ground around it and the tool's red ring.
TEST_F(MachineRun, AtTheEndOfARunThePictureShowsTheHoleUnderItsTool) {
    Command(CommandId::Run);
    ASSERT_TRUE(WaitFor([&] { return Ended(); }));
    ASSERT_TRUE(Measured(2));
    QWidget& picture = Doc().FindView<CImageView>()->Client();
    int light = 0;
    int dark = 0;
    int red = 0;
    const auto shows = [&] {
        const QImage shown = picture.grab().toImage();
        light = dark = red = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                const bool grey = pixel.red() == pixel.green() && pixel.green() == pixel.blue();
                light += grey && pixel.red() > 160 && pixel.red() < 250;
                dark += grey && pixel.red() > 10 && pixel.red() < 80;
                red += pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
            }
        }
        constexpr int kLeast = 500;
        return light > kLeast && dark > kLeast && red > kLeast;
    };
    EXPECT_TRUE(WaitFor(shows, 3s)) << light << " light, " << dark << " dark, " << red << " red";
}

TEST_F(MachineRun, ADistanceOutOfToleranceIsMarkedAndListedAsFailed) {
    // The right hole lies 0.1 mm further out: the distance is 18.1 against 18.000 +0.05 -0.05.
    Camera().Place(Holes({kRight.x + 0.1_mm, kRight.y}));
    Command(CommandId::Run);
    ASSERT_TRUE(WaitFor([&] { return Ended() || Paused(); }));
    if (Paused()) {
        Strip().Click(TextId::Continue);
        ASSERT_TRUE(WaitFor([&] { return Ended(); }));
    }
    const int line = Engine().GetTotal() - 1;
    EXPECT_TRUE(Doc().FindView<CProgramView>()->Model().IsFailed(line));

    CResultModel& results = Doc().FindView<CResultView>()->Model();
    ASSERT_GT(results.rowCount(), 0);
    const std::vector<std::string> row = results.RowTexts(results.rowCount() - 1);
    EXPECT_NE(std::find(row.begin(), row.end(), "FAIL"), row.end());
    constexpr int kDeviationColumn = 5;
    EXPECT_NEAR(std::stod(row.at(kDeviationColumn)), 0.1, 0.005);
}

}  // namespace
}  // namespace kep

// The focus window: the focus value against the best so far, or over Z.

#include <gtest/gtest.h>

#include "app/frames/main_frame.h"
#include "app/frames/windows/focus_dialog.h"
#include "app/frames/windows/focus_plot.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

/// A window of 5 over fifty bins of 0.1, started around Z 10: bin 0 is at 7.5, bin 49 at 12.4.
FocusPlot PlotAroundTen() {
    FocusPlot curve;
    // Bins are a fiftieth of the range wide, 5.0 / 50 = 0.1, so the range has to be set before a
    // reading can be placed.
    curve.SetRange(5.0);
    curve.Add(3.0, 10.0);
    return curve;
}

TEST(FocusPlot, StartsAroundTheFirstReadingAndFillsAJumpByAStraightLine) {
    FocusPlot curve = PlotAroundTen();
    // Half the range lies below the first reading, 10 - 5 / 2 = 7.5, which puts that reading in
    // bin (10 - 7.5) / 0.1 = 25.
    EXPECT_DOUBLE_EQ(curve.FirstZ(), 7.5);
    EXPECT_EQ(curve.Marker(), 25);
    EXPECT_DOUBLE_EQ(curve.Value(25), 3.0);
    EXPECT_DOUBLE_EQ(curve.Value(24), 0.0);

    // The bins passed over are filled in: from 3 at bin 25 to 7 at bin 29 the line climbs by 1 a
    // bin. Bin 30, past the reading, stays at 0.
    curve.Add(7.0, 10.4);  // four bins on
    EXPECT_EQ(curve.Marker(), 29);
    EXPECT_DOUBLE_EQ(curve.Value(29), 7.0);
    EXPECT_DOUBLE_EQ(curve.Value(26), 4.0);
    EXPECT_DOUBLE_EQ(curve.Value(27), 5.0);
    EXPECT_DOUBLE_EQ(curve.Value(28), 6.0);
    EXPECT_DOUBLE_EQ(curve.Value(30), 0.0);
}

TEST(FocusPlot, ANewRangeRestartsItAndTheFirstReadingAfterIsNotJoined) {
    FocusPlot curve = PlotAroundTen();
    curve.SetRange(5.000005);  // within a hundred-thousandth: the same window
    // Had the range restarted the curve, this reading would have centred a new window, with its
    // first Z at 10.4 - 2.5 = 7.9 instead of 7.5.
    curve.Add(1.0, 10.4);
    EXPECT_DOUBLE_EQ(curve.FirstZ(), 7.5);
    curve.SetRange(2.0);
    curve.Add(6.0, 11.0);
    EXPECT_DOUBLE_EQ(curve.FirstZ(), 10.0);
    EXPECT_EQ(curve.Marker(), 25);
    // Both older readings are gone and no line leads from them to the new one, so bin 25 alone
    // holds a value.
    for (int bin = 0; bin < FocusPlot::kBins; ++bin)
        EXPECT_DOUBLE_EQ(curve.Value(bin), bin == 25 ? 6.0 : 0.0) << bin;
}

TEST(FocusPlot, AReadingBeyondAnEndShiftsTheWindowAndMarksThatEnd) {
    FocusPlot below = PlotAroundTen();
    // The window moves down by just the five bins needed, so what stood in bin 25 moves to bin 30.
    // The bins that come in at the low end take the new reading flat, not a slope.
    below.Add(2.0, 7.0);  // five bins below the first
    EXPECT_EQ(below.Marker(), 0);
    EXPECT_DOUBLE_EQ(below.FirstZ(), 7.0);
    EXPECT_DOUBLE_EQ(below.Value(30), 3.0) << "the old bin 25";
    for (int bin = 0; bin < 5; ++bin)
        EXPECT_DOUBLE_EQ(below.Value(bin), 2.0) << bin;

    FocusPlot above = PlotAroundTen();
    above.Add(4.0, 13.4);  // ten bins beyond the last
    EXPECT_EQ(above.Marker(), FocusPlot::kBins - 1);
    // Compared with a tolerance because steps of 0.1 have no exact binary form and their sum may
    // be off in the last digits.
    EXPECT_NEAR(above.LastZ(), 13.4, 1e-12);
    EXPECT_DOUBLE_EQ(above.Value(15), 3.0) << "the old bin 25";
    for (int bin = 40; bin < FocusPlot::kBins; ++bin)
        EXPECT_DOUBLE_EQ(above.Value(bin), 4.0) << bin;

    // Further than the whole window: every bin takes the reading.
    above.Add(9.0, 100.0);
    for (int bin = 0; bin < FocusPlot::kBins; ++bin)
        EXPECT_DOUBLE_EQ(above.Value(bin), 9.0) << bin;
}

TEST(FocusPlot, AWindowOfNoWidthKeepsToItsBins) {
    FocusPlot curve;
    curve.SetRange(0.0);
    // With bins of no width, dividing a Z difference by the width gives no usable bin number. The
    // readings cover no movement at all, a step to either side and a return, and the marker must
    // stay a valid index throughout.
    for (const double z : {1.0, 1.0, -3.0, 8.0, 1.0})
        curve.Add(5.0, z);
    EXPECT_GE(curve.Marker(), 0);
    EXPECT_LT(curve.Marker(), FocusPlot::kBins);
}

class FocusWindow : public ProgramTest {
protected:
    // Shared start: a simulated machine over a plate with a 4 mm hole centred on the origin, so
    // that X 2 mm is on the hole's edge. The model number decides which form the focus window
    // takes.
    void Open(int model) {
        Start({.model = model,
               .simulated = true,
               .part = Part{}.Plate({0, 0}, 20.0_mm, 20.0_mm).Hole({0, 0}, 4.0_mm)});
        Stage().SetLightBot(80);
        Stage().SetLightTop(40);
        App().MainFrame().ShowFocusDialog(true);
    }
    // Matches the start of the title only, since the rest of it can carry changing figures. Hidden
    // windows are passed over, so null means that no focus window is on screen.
    static QWidget* Shown() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle().startsWith("Focus"))
                return window;
        }
        return nullptr;
    }
};

TEST_F(FocusWindow, ABarAgainstTheBestSoFarOnAMachineFromModelAThousand) {
    Open(3000);
    Stage().JumpTo({2.0_mm, 0, 0});
    Engine().UpdateFlyMoveThreadPos();
    Engine().EditTool(ToolType::Focus);
    // Open() has already shown the window, so this is a second request for one that is up.
    App().MainFrame().ShowFocusDialog(true);
    QWidget* window = Shown();
    ASSERT_NE(window, nullptr);
    // "Focus <best> : <now>"; on the first reading the two are the same.
    const QStringList title = window->windowTitle().split(' ');
    // Splitting at the spaces gives "Focus", the best value, the colon and the present value,
    // hence four parts with the figures at 1 and 3.
    ASSERT_EQ(title.size(), 4);
    EXPECT_GT(title[1].toDouble(), 1.0);
    EXPECT_EQ(title[1], title[3]);
    EXPECT_EQ(LayoutFaults(*window), std::vector<std::string>{});
    WindowDriver{*window}.Screenshot("focus_bar");
}

TEST_F(FocusWindow, ACurveOverZOnAMachineThatDrivesItsZ) {
    Open(500);
    ASSERT_NE(Shown(), nullptr);
    // The main window's own dialog is put away first; the rest works on a dialog built here, whose
    // readings can be taken by hand.
    App().MainFrame().ShowFocusDialog(false);
    EXPECT_EQ(Shown(), nullptr);

    // The tool looks at the edge of the hole.
    Engine().EditTool(ToolType::Focus);
    CFocusDlg dialog;
    dialog.Show();
    ASSERT_TRUE(dialog.ShowsCurve());
    // Five heights spaced evenly about the part's surface at Z 0. Each is read once, after the
    // stage has moved there.
    for (const double z : {-0.4_mm, -0.2_mm, 0.0, 0.2_mm, 0.4_mm}) {
        Stage().JumpTo({2.0_mm, 0, z});
        Engine().UpdateFlyMoveThreadPos();
        dialog.Read();
    }
    EXPECT_GT(dialog.Peak(), 1.0);
    // The tolerance is a twentieth of the 0.2 mm step, so a peak at a neighbouring height would
    // fail.
    EXPECT_NEAR(dialog.PeakZ(), 0.0, 0.01_mm) << "the image is sharpest where the part is";

    EXPECT_EQ(LayoutFaults(*dialog.Window()), std::vector<std::string>{});
    WindowDriver{*dialog.Window()}.Screenshot("focus_curve");
}

TEST_F(FocusWindow, TheBestZIsShownInTheOperatorsUnit) {
    Open(500);
    Stage().JumpTo({2.0_mm, 0, -0.5});
    // Zeroing at -0.5 turns that height into 0, and the part's surface, formerly 0, into 0.5.
    // Every Z after this line counts from the new zero.
    Stage().ZeroScale(kAxisZ);  // the part is now in focus at Z 0.5
    Engine().EditTool(ToolType::Focus);
    Engine().GetControl().displayDigits = 3;
    CFocusDlg dialog;
    dialog.Show();
    for (const double z : {0.3, 0.4, 0.5, 0.6, 0.7}) {
        Stage().JumpTo({2.0_mm, 0, z});
        Engine().UpdateFlyMoveThreadPos();
        dialog.Read();
    }
    ASSERT_NEAR(dialog.PeakZ(), 0.5, 0.01_mm);
    // Bare Z values are in inches: 0.5 x 25.4 = 12.7, written with the three digits set above.
    // Only the unit changes between the two checks; the curve is not read again.
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    EXPECT_EQ(dialog.PeakZText(), "FZ = 12.700");
    Engine().GetControl().SetUnit(LengthUnit::Inch);
    EXPECT_EQ(dialog.PeakZText(), "FZ = 0.500");
}

}  // namespace
}  // namespace kep

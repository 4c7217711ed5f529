// The run matrix: how its parts are laid out, selected, stored and run one after another.
#include "engine/steps/matrix/run_matrix.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/geometry/frame.h"
#include "platform/archive/archive_file.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "platform/files/files.h"
#include "platform/threads/clock.h"
#include "platform/threads/engine_lock.h"
#include "sim/literals.h"
#include "tests/kit/engine/workstation.h"
#include "tests/kit/platform/hand_bytes.h"

namespace kep {
namespace {

using testing::ElementsAre;

// Walks every panel and strip but only the list parts[0] of each strip; IfSelected counts as 0 or
// 1 in the sum.
int CountSelected(const CRunMatrix& matrix) {
    int count = 0;
    for (const CPanel& panel : matrix.panels)
        for (const CStrip& strip : panel.strips)
            for (const CPart& part : strip.parts[0])
                count += part.IfSelected();
    return count;
}

// Copies just the first taskCount entries, because taskCount and not the extent of tasks says how
// many of them are in force.
std::vector<InitRunTask> Tasks(const CRunMatrix& matrix) {
    std::vector<InitRunTask> codes;
    for (int i = 0; i < matrix.taskCount; ++i)
        codes.push_back(matrix.tasks[i].code);
    return codes;
}

TEST(RunMatrixLayout, AWaferKeepsOnlyTheDiesInsideItsRim) {
    CRunMatrix wafer;
    wafer.type = MatrixType::Wafer;
    wafer.waferValues[0] = 100;
    wafer.waferPitch = {10, 10, 0.5};
    // Rows and columns are passed as 0: for a wafer they come from the diameter in waferValues[0]
    // and the pitch, here 100 / 10 = 10 each way.
    ASSERT_TRUE(wafer.Create(1, 1, 0, 0));
    ASSERT_EQ(wafer.GetGridRowCount(), 10);
    ASSERT_EQ(wafer.GetLineCount(), 10);
    const CPart& corner = *wafer.GetGridPart(0, 0);
    // Locations are die centres measured from the wafer's centre, with y upwards. Die (0, 0) is
    // 4.5 pitches left and up, so (-45, 45), and z is taken from the pitch.
    EXPECT_EQ(corner.GetLocation(), (CDPoint{-45, 45, 0.5}));
    EXPECT_FALSE(corner.IfValid());
    EXPECT_FALSE(corner.IfSelected());
    const CPart& inner = *wafer.GetGridPart(4, 4);
    EXPECT_EQ(inner.GetLocation(), (CDPoint{-5, 5, 0.5}));
    EXPECT_TRUE(inner.IfValid());
    // In each quarter, the dies whose far corner lies beyond 50 of the centre.
    int outside = 0;
    // Die (1, 1) reaches 40 both ways, and hypot(40, 40) = 56.6 puts it outside. Die (2, 1)
    // reaches 40 and 30, which is exactly 50 and still counts as inside. Each quarter loses 10
    // dies, so 60 of the 100 remain valid.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            outside +=
                std::hypot((std::abs(c - 4.5) + 0.5) * 10, (std::abs(r - 4.5) + 0.5) * 10) > 50;
    EXPECT_EQ(wafer.GetValidPartCount(), 100 - outside);
    // The maximum counts every die of the square grid, also those beyond the rim; only the valid
    // count leaves them out.
    EXPECT_EQ(wafer.GetMaxPartCount(), 100);

    // A pitch of 0.0005 is too fine to lay out. Create then fails and also drops the panel of the
    // earlier layout, so that no stale dies remain.
    wafer.waferPitch = {0.0005, 10, 0};
    EXPECT_FALSE(wafer.Create(1, 1, 0, 0));
    EXPECT_EQ(wafer.GetPanelCount(), 0);
}

TEST(RunMatrixLayout, AGridInGridCountsPanelsRowWise) {
    CRunMatrix matrix;
    matrix.type = MatrixType::GridInGrid;
    ASSERT_TRUE(matrix.Create(2, 3, 4, 5));
    EXPECT_EQ(matrix.GetPanelCount(), 6);
    EXPECT_EQ(matrix.GetMaxPartCount(), 120);
    // IfChanged compares the type as well as the four counts: the same 2, 3, 4, 5 under another
    // type is a change.
    EXPECT_FALSE(matrix.IfChanged(MatrixType::GridInGrid, 2, 3, 4, 5));
    EXPECT_TRUE(matrix.IfChanged(MatrixType::GridInGrid, 2, 3, 4, 6));
    EXPECT_TRUE(matrix.IfChanged(MatrixType::Grid, 2, 3, 4, 5));

    matrix.panelPitch = {100, 50, 0};
    matrix.partPitch = {10, 8, 1};
    matrix.inPanelOffset = {2, 3, 0};
    matrix.firstAlignment = {1000, 2000, 5};
    // Panel 4 with three panels to a row is row 1, column 1. Its first part lies at 1000 + 100 + 2
    // = 1102 in x and 2000 + 50 + 3 = 2053 in y.
    matrix.DoAlignment();
    // Panel 4 is the second of the second row.
    EXPECT_EQ(matrix.GetPart(4, 0, 0)->GetLocation(), (CDPoint{1102, 2053, 6}));
    // Row 2, column 3 adds 3 * 10 to x and 2 * 8 to y. The pitch's z is added once, 5 + 1 = 6, and
    // does not grow with the row or column.
    EXPECT_EQ(matrix.GetPart(4, 2, 3)->GetLocation(), (CDPoint{1132, 2069, 6}));
}

TEST(RunMatrixLayout, TwoMeasuredPointsTurnTheGrid) {
    CRunMatrix grid;
    grid.type = MatrixType::Grid;
    grid.Create(1, 1, 2, 2);
    grid.partPitch = {4, 2, 0};
    grid.partOffset = {1, 0, 0};
    grid.alignmentCount = 2;
    // The line from the first measured point to the second gives the angle of the grid, here 45
    // degrees, and the first point gives its origin.
    grid.measuredAlignment = {CDPoint{0, 0, 0}, CDPoint{10, 10, 0}};
    grid.DoAlignment();
    const double s = std::numbers::sqrt2 / 2;
    const CDPoint corner = grid.GetGridPart(1, 1)->GetLocation();
    // The step (4, 2) to part (1, 1) is turned by 45 degrees, while the part offset of 1 is added
    // unturned along the stage's x. That gives about (2.414, 4.243).
    EXPECT_NEAR(corner.x, 1 + 4 * s - 2 * s, 1e-12);
    EXPECT_NEAR(corner.y, 4 * s + 2 * s, 1e-12);

    // One point measured later moves the grid without the old rotation.
    grid.alignmentCount = 1;
    // The second measured point is still stored, and alignmentCount alone keeps it out of use.
    // Unturned, the part lies at 5 + 1 + 4 = 10 and 5 + 2 = 7.
    grid.measuredAlignment[0] = {5, 5, 0};
    grid.DoAlignment();
    EXPECT_EQ(grid.GetGridPart(1, 1)->GetLocation(), (CDPoint{10, 7, 0}));
}

// The wafer set-up stores the row step negative, so that rows run down the stage as the dies do.
TEST(RunMatrixLayout, AnAlignedWaferKeepsItsDiesWhereTheWaferHasThem) {
    // Die (5, 0) comes to the alignment point (200, 300) in both cases. With diameter 100 it lies
    // at (-45, -5) on the wafer, with 90 and its nine rows at (-40, -10); the differences are the
    // two shifts. An even and an odd row count are both needed, since the middle row is found by
    // halving.
    const struct {
        double diameter;
        CDPoint shift;
    } cases[] = {{100, {245, 305, 0}}, {90, {240, 310, 0}}};
    for (const auto& [diameter, shift] : cases) {
        CRunMatrix wafer;
        wafer.type = MatrixType::Wafer;
        wafer.waferValues[0] = diameter;
        wafer.waferPitch = {10, 10, 0};
        ASSERT_TRUE(wafer.Create(1, 1, 0, 0));
        // The layout positions have to be copied before DoAlignment, which writes the stage
        // positions into the same parts.
        std::vector<CDPoint> onWafer;
        for (int r = 0; r < wafer.GetGridRowCount(); ++r)
            for (int c = 0; c < wafer.GetLineCount(); ++c)
                onWafer.push_back(wafer.GetGridPart(r, c)->GetLocation());
        wafer.partPitch = {10, -10, 0};
        wafer.firstAlignment = {200, 300, 0};
        wafer.DoAlignment();
        // The index i advances with the columns and is never reset per row, which matches the
        // row-wise order in which onWafer was filled.
        for (int r = 0, i = 0; r < wafer.GetGridRowCount(); ++r) {
            for (int c = 0; c < wafer.GetLineCount(); ++c, ++i) {
                const CDPoint at = wafer.GetGridPart(r, c)->GetLocation();
                // Exact comparison is sound here because all these coordinates are whole numbers,
                // which a double holds without rounding.
                EXPECT_EQ(at.x - onWafer[i].x, shift.x) << diameter << " " << r << " " << c;
                EXPECT_EQ(at.y - onWafer[i].y, shift.y) << diameter << " " << r << " " << c;
            }
        }
    }
}

TEST(RunMatrixLayout, ARandomSelectionNeverTakesMoreThanTheValidParts) {
    CRunMatrix wafer;
    wafer.type = MatrixType::Wafer;
    wafer.waferValues[0] = 30;
    wafer.waferPitch = {10, 10, 0};
    wafer.Create(1, 1, 0, 0);
    // Three by three dies in a radius of 15: the middle one reaches hypot(5, 5) = 7.1, but those
    // beside it reach hypot(15, 5) = 15.8 and fall outside.
    ASSERT_EQ(wafer.GetValidPartCount(), 1);
    wafer.measureType = MatrixMeasure::Random;
    wafer.randomCount = 5;
    wafer.validPartCount = 9;  // as a damaged file might say
    // Both randomCount and validPartCount ask for more than the one valid die. The selection must
    // go by the parts themselves; drawing until five different valid dies were found would never
    // end.
    wafer.GenerateRandomParts();
    EXPECT_EQ(CountSelected(wafer), 1);
    EXPECT_TRUE(wafer.GetGridPart(1, 1)->IfSelected());

    CRunMatrix line;
    line.CreateLine(6);
    line.measureType = MatrixMeasure::Random;
    line.randomCount = 3;
    line.GenerateRandomParts();
    // Which parts are drawn is left to chance, so only their number is checked.
    EXPECT_EQ(CountSelected(line), 3);
}

TEST(RunMatrixLayout, TheViewGivesEachPartASquare) {
    CRunMatrix matrix;
    matrix.CreateLine(4);
    // The area is 100 wide, so each of the four parts gets 25: a square of 20 followed by a gap of
    // 5. Part 2 therefore starts at 10 + 2 * 25 = 60. In height the square is centred, which
    // leaves 5 above and below within 40 to 70.
    ASSERT_TRUE(matrix.InitDraw({10, 40, 110, 70}, 0));
    std::vector<Rect> squares;
    for (int i = 0; i < 4; ++i)
        squares.push_back(matrix.GetLinePart(i)->view);
    EXPECT_THAT(squares, ElementsAre(Rect{10, 45, 30, 65}, Rect{35, 45, 55, 65},
                                     Rect{60, 45, 80, 65}, Rect{85, 45, 105, 65}));
    // CheckSelection answers with the index of the square under the point, and with -1 in a gap:
    // 62 is within 60 to 80, while 57 falls between 55 and 60.
    EXPECT_EQ(matrix.GetStrip(0, 0)->CheckSelection({62, 50}), 2);
    EXPECT_EQ(matrix.GetStrip(0, 0)->CheckSelection({57, 50}), -1);
    // A matrix without parts has nothing to divide the area by, so InitDraw reports failure.
    EXPECT_FALSE(CRunMatrix{}.InitDraw({0, 0, 100, 100}, 1));
}

TEST(RunMatrixLayout, PartsAreDrawnInTheColourOfTheirRun) {
    CRunMatrix matrix;
    matrix.CreateLine(4);
    matrix.InitDraw({0, 0, 100, 30}, 0);
    // The four parts cover the four states: not selected, selected but not yet run, run and
    // passed, run and failed. Part 1 keeps the state that CreateLine gave it.
    matrix.GetLinePart(0)->EnableSelection(false);
    matrix.GetLinePart(2)->SetRunFlag(true);
    matrix.GetLinePart(2)->SetPassFlag(true);
    matrix.GetLinePart(3)->SetRunFlag(true);
    Surface surface{{100, 30}, kBlack};
    Canvas canvas{surface};
    matrix.Draw(canvas);
    // Squares start every 25 and are 20 wide, so 10 further on is the middle. The black surface
    // makes sure that the white of an unselected part was drawn.
    const auto middle = [&](int i) { return surface.GetPixel({i * 25 + 10, 15}); };
    EXPECT_EQ(middle(0), kWhite);
    EXPECT_EQ(middle(1), (Color{0, 0, 255}));
    EXPECT_EQ(middle(2), (Color{0, 128, 0}));
    EXPECT_EQ(middle(3), (Color{255, 0, 0}));
}

TEST(RunMatrixInitRun, TasksFollowTheOptionsAndTheType) {
    CRunMatrix matrix;
    matrix.CreateLine(3);
    EXPECT_TRUE(matrix.InitRun());
    EXPECT_THAT(Tasks(matrix), ElementsAre());
    // With an empty task list the preparation counts as done at once, so a run without loading or
    // alignment need not wait.
    EXPECT_TRUE(matrix.IfInitRunDone());

    matrix.EnableOption(MatrixOption::LoadPart, true);
    matrix.alignmentCount = 2;
    matrix.InitRun();
    // Loading comes before the alignments, since the points can only be measured on a part that is
    // in place. Each InitRun builds the list anew.
    EXPECT_THAT(Tasks(matrix), ElementsAre(InitRunTask::LoadPart, InitRunTask::FirstAlignment,
                                           InitRunTask::SecondAlignment));
    EXPECT_FALSE(matrix.IfInitRunDone());
    // A repetition loads the next part but leaves the alignments out unless Realign is set; with
    // it, all three tasks return.
    matrix.InitRunRepeat();
    EXPECT_THAT(Tasks(matrix), ElementsAre(InitRunTask::LoadPart));
    matrix.EnableOptionConf(MatrixConfig::Realign, true);
    matrix.InitRunRepeat();
    EXPECT_EQ(matrix.taskCount, 3);

    matrix.type = MatrixType::GridInGrid;
    matrix.Create(1, 2, 2, 2);
    // The test has not turned LoadPart or alignmentCount back, so it is the grid-in-grid type that
    // leaves the list empty.
    matrix.InitRun();
    EXPECT_EQ(matrix.taskCount, 0);
    EXPECT_TRUE(matrix.IfInitRunDone());
}

TEST(RunMatrixWalk, OnlySelectedPartsAreVisited) {
    CRunMatrix matrix;
    matrix.type = MatrixType::Grid;
    matrix.Create(1, 1, 2, 3);
    matrix.GetGridPart(0, 1)->EnableSelection(false);
    matrix.GetGridPart(0, 2)->EnableSelection(false);
    matrix.GetGridPart(1, 0)->EnableSelection(false);
    matrix.InitRun();
    std::vector<PartIndex> visited;
    // SetFirstPart and SetNextPart both skip parts that are not selected and return false when
    // none is left, which also sets done. The index reads panel, strip, part.
    for (bool more = matrix.SetFirstPart(); more; more = matrix.SetNextPart())
        visited.push_back(matrix.GetIndex());
    EXPECT_THAT(visited, ElementsAre(PartIndex{0, 0, 0}, PartIndex{0, 1, 1}, PartIndex{0, 1, 2}));
    EXPECT_TRUE(matrix.done);

    // A panel shorter than the first, as a file may hold, is walked without reaching past it.
    matrix.Create(1, 1, 2, 3);
    // Create has made all six parts anew and selected. Cutting the second strip to one part leaves
    // 3 + 1 = 4 to visit, so each strip's own length must bound the walk.
    matrix.panels[0].strips[1].parts[0].resize(1);
    matrix.InitRun();
    visited.clear();
    for (bool more = matrix.SetFirstPart(); more; more = matrix.SetNextPart())
        visited.push_back(matrix.GetIndex());
    EXPECT_EQ(visited.size(), 4u);
    EXPECT_FALSE(CRunMatrix{}.SetFirstPart());
}

TEST(RunMatrixWalk, TheIndexStepsThroughTheActiveStripAndPanel) {
    CRunMatrix matrix;
    matrix.type = MatrixType::GridInGrid;
    matrix.Create(1, 2, 2, 2);
    // After Create the index stands on the first part, which has to be noted before the first
    // step.
    std::vector<PartIndex> seen{matrix.GetIndex()};
    while (matrix.IncreaseIndex())
        seen.push_back(matrix.GetIndex());
    EXPECT_EQ(seen.size(), 8u);
    // Step 5 lies past the four parts of panel 0: 5 = 4 + 0 * 2 + 1 gives panel 1, strip 0, part
    // 1.
    EXPECT_EQ(seen[5], (PartIndex{1, 0, 1}));
    // At the last part a further call keeps returning false and does not start over.
    EXPECT_FALSE(matrix.IncreaseIndex());
}

// The file, by hand, up to its panels.
HandBytes MatrixHead(int version, std::int32_t validParts, std::int32_t parts) {
    HandBytes file;
    file.U16(version).I32(1).Str("C:\\kep\\Program\\board.pxp").Str("note");
    // The values differ from field to field so that a swapped read shows: 6 comes back as the
    // configuration and 5 as randomCount. The two part counts close the line and are left to the
    // caller.
    file.I32(0).U32(1).U32(6).I32(0).I32(5).I32(3).I32(validParts).I32(parts);
    // Ten points are stored coordinate by coordinate: first the x of all ten, then every y, z and
    // fourth value. Index 7 gets 0.25, 0.5, 0.75 and 1.0 over the four rounds, which together make
    // one part pitch.
    for (int k = 0; k < 4; ++k)
        for (int v = 0; v < 10; ++v)
            file.F64(v == 7 ? 0.25 * (k + 1) : v == 1 ? 1.5 : 0);  // part pitch, first point
    for (int v = 0; v < 10; ++v)
        file.F64(v == 0 ? 4.0 : 0);
    // The file puts top before left, whereas Rect takes left first, so 1, 2, 3, 4 must load as {2,
    // 1, 4, 3}.
    file.I32(1).I32(2).I32(3).I32(4);  // top, left, bottom, right
    // Later versions only append to the head. The 3 loads as panelRows and 0.125 as
    // inPanelOffset.x; version 3 then adds five integers, of which the 2 is alignmentZoom.
    if (version >= 2) {
        file.I32(3).I32(4);
        for (int k = 0; k < 8; ++k)
            file.F64(k == 0 ? 0.125 : 0);
    }
    if (version >= 3)
        file.I32(1).I32(2).I32(40).I32(60).I32(0);
    return file;
}

// The file, by hand: one panel of one strip of two parts, both valid.
HandBytes MatrixFile(int version, std::int32_t validParts = 2, std::int32_t parts = 2) {
    HandBytes file = MatrixHead(version, validParts, parts);
    // A list starts with its count, and an object with its class; the number after the class is
    // that object's own version.
    file.U16(1).NewClass("CPanel", 1).U16(1).I32(0);
    file.U16(1).NewClass("CStrip", 1).U16(1).I32(0).I32(0).I32(100).I32(30).I32(2);
    // The first 2 is the count of parts, the second the version of this part. A part of version 2
    // ends with its name.
    file.U16(2).NewClass("CPart", 1).U16(2).I32(0).I32(2 | 8).F64(1).F64(2).F64(3);
    file.I32(0).I32(0).I32(10).I32(10).Str("left");
    // Classes and objects share one numbering: CPanel is 1 and its object 2, CStrip 3 and 4, CPart
    // 5. The second part refers back to 5, and being of version 1 it carries no name.
    file.KnownClass(5).U16(1).I32(0).I32(0).F64(4).F64(5).F64(6);
    file.I32(0).I32(0).I32(10).I32(10);
    return file.U16(0).U16(0);
}

TEST(RunMatrixFile, AHandBuiltFileOfEachVersionLoads) {
    for (int version = 1; version <= 3; ++version) {
        SCOPED_TRACE(version);
        const TempInstallation installation;
        ScriptedEngine engine;
        // These two values are set before opening to show that fields an older version lacks keep
        // what the matrix already had: 7 remains for version 1, and 9 for versions 1 and 2.
        engine.GetRunMatrix().panelRows = 7;
        engine.GetRunMatrix().alignmentZoom = 9;
        const auto path = installation / "board.mtx";
        ASSERT_TRUE(SaveFile(path, MatrixFile(version).bytes));
        ASSERT_TRUE(engine.OpenRunMatrix(path));

        const CRunMatrix& matrix = engine.GetRunMatrix();
        EXPECT_EQ(matrix.type, MatrixType::Grid);
        EXPECT_EQ(matrix.programName, "C:\\kep\\Program\\board.pxp");
        EXPECT_EQ(matrix.configuration, 6u);
        EXPECT_EQ(matrix.randomCount, 5);
        EXPECT_EQ(matrix.partPitch, (CDPoint{0.25, 0.5, 0.75, 1.0}));
        EXPECT_EQ(matrix.firstAlignment, (CDPoint{1.5, 1.5, 1.5, 1.5}));
        EXPECT_EQ(matrix.waferValues[0], 4.0);
        EXPECT_EQ(matrix.view, (Rect{2, 1, 4, 3}));
        EXPECT_EQ(matrix.panelRows, version >= 2 ? 3 : 7);
        EXPECT_EQ(matrix.inPanelOffset.x, version >= 2 ? 0.125 : 0);
        EXPECT_EQ(matrix.alignmentZoom, version >= 3 ? 2 : 9);
        ASSERT_EQ(matrix.GetLineCount(), 2);
        const CPart& first = *matrix.GetPart(0, 0, 0);
        EXPECT_EQ(first.GetLocation(), (CDPoint{1, 2, 3}));
        EXPECT_TRUE(first.GetRunFlag());
        EXPECT_EQ(first.name, "left");
        // A part stored without a name gets "ID". Its location also proves that the reader did not
        // look for a name in the part before it goes on.
        EXPECT_EQ(matrix.GetPart(0, 0, 1)->name, "ID");
        EXPECT_EQ(matrix.GetPart(0, 0, 1)->GetLocation(), (CDPoint{4, 5, 6}));
    }
}

TEST(RunMatrixFile, WhatIsSavedReadsBackAndDamageChangesNothing) {
    const TempInstallation installation;
    ScriptedEngine engine;
    ASSERT_TRUE(engine.CreateRunMatrix(3, 2, 2, 2, 3));
    // The reference stays good through the later create and open calls, because the engine refills
    // the same matrix object.
    CRunMatrix& matrix = engine.GetRunMatrix();
    matrix.partPitch = {1, 2, 3, 4};
    matrix.vectorD = {5, 6, 7, 8};
    matrix.alignmentBottomLight = 44;
    matrix.GetPart(3, 1, 2)->name = "last";
    matrix.GetPart(3, 1, 2)->SetPassFlag(true);
    const auto path = installation / "grid.mtx";
    ASSERT_TRUE(engine.SaveRunMatrix(path));
    const Bytes saved = ReadFile(path).value();

    // A line of a single part replaces the grid, so everything checked below must have come from
    // the file.
    engine.CreateRunMatrix(0, 1, 1, 1, 1);
    ASSERT_TRUE(engine.OpenRunMatrix(path));
    EXPECT_EQ(matrix.GetPanelCount(), 4);
    EXPECT_EQ(matrix.vectorD, (CDPoint{5, 6, 7, 8}));
    EXPECT_EQ(matrix.alignmentBottomLight, 44);
    EXPECT_EQ(matrix.GetPart(3, 1, 2)->name, "last");
    ASSERT_TRUE(engine.SaveRunMatrix(path));
    // Saving the loaded matrix must give the same bytes, which also covers the fields that are not
    // checked one by one.
    EXPECT_EQ(ReadFile(path).value(), saved);

    // With the last 20 bytes gone the read fails near its end, when most of the matrix has been
    // read. The matrix in use must still be the old one, not a half-filled one.
    Bytes cut{saved.begin(), saved.end() - 20};
    ASSERT_TRUE(SaveFile(path, cut));
    EXPECT_FALSE(engine.OpenRunMatrix(path));
    EXPECT_EQ(matrix.GetPanelCount(), 4);
    EXPECT_FALSE(engine.OpenRunMatrix(installation / "none.mtx"));
}

// The counts stand before the parts they count: where they differ, the file is damaged, and a
// walk over the parts by their count would go astray.
TEST(RunMatrixFile, AFileWhosePartCountsDifferFromItsPartsOrThatGoesOnIsRefused) {
    const TempInstallation installation;
    ScriptedEngine engine;
    ASSERT_TRUE(engine.CreateRunMatrix(0, 1, 1, 1, 4));
    const auto path = installation / "board.mtx";
    // The file holds two valid parts, so only the pair 2 and 2 would fit. The table has counts too
    // low, too high, negative, and one so large that nothing may be reserved by it.
    const struct {
        std::int32_t valid;
        std::int32_t parts;
    } kCounts[] = {{1, 2}, {2, 1}, {2, 3}, {3, 3}, {-1, 2}, {2, 0x7FFFFFFF}};
    for (const auto [valid, parts] : kCounts) {
        SCOPED_TRACE(testing::Message() << valid << " of " << parts);
        ASSERT_TRUE(SaveFile(path, MatrixFile(3, valid, parts).bytes));
        std::string problem;
        // ReadRunMatrix hands back the reason as text; OpenRunMatrix is then tried to show that
        // the four-part line in use is left alone.
        EXPECT_FALSE(engine.ReadRunMatrix(path, problem));
        EXPECT_THAT(problem, testing::HasSubstr("part count"));
        EXPECT_FALSE(engine.OpenRunMatrix(path));
        EXPECT_EQ(engine.GetRunMatrix().type, MatrixType::Line);
        EXPECT_EQ(engine.GetRunMatrix().GetLineCount(), 4);
        EXPECT_EQ(engine.GetRunMatrix().GetMaxPartCount(), 4);
    }
    // A length read wrong skips into what follows, which mostly reads as zeros: that the file does
    // not end there shows it.
    HandBytes longer = MatrixFile(3);
    longer.U16(0);
    ASSERT_TRUE(SaveFile(path, longer.bytes));
    EXPECT_FALSE(engine.OpenRunMatrix(path));
    EXPECT_EQ(engine.GetRunMatrix().GetLineCount(), 4);
}

// A wafer whose dies are too small to lay out leaves no part, and what is saved then says so.
TEST(RunMatrixFile, WhatIsSavedCountsThePartsTheMatrixHolds) {
    const TempInstallation installation;
    ScriptedEngine engine;
    ASSERT_TRUE(engine.CreateRunMatrix(1, 1, 1, 2, 3));
    CRunMatrix& matrix = engine.GetRunMatrix();
    matrix.waferPitch = {0.0005, 0.0005, 0};
    // Unlike a failed open, a failed create does change the matrix: it becomes a wafer without
    // panels, and the counts of the six-part grid before it must go to 0.
    EXPECT_FALSE(engine.CreateRunMatrix(2, 1, 1, 2, 3));
    EXPECT_EQ(matrix.GetMaxPartCount(), 0);
    EXPECT_EQ(matrix.GetValidPartCount(), 0);
    const auto path = installation / "wafer.mtx";
    ASSERT_TRUE(engine.SaveRunMatrix(path));
    // Six parts are put back first, so that the zeros below can only come from the file.
    ASSERT_TRUE(engine.CreateRunMatrix(1, 1, 1, 2, 3));
    ASSERT_TRUE(engine.OpenRunMatrix(path));
    EXPECT_EQ(matrix.type, MatrixType::Wafer);
    EXPECT_EQ(matrix.GetPanelCount(), 0);
    EXPECT_EQ(matrix.GetMaxPartCount(), 0);

    // Until now such a matrix was saved with the counts of the one before it: it still opens, and
    // counts the parts it holds.
    ASSERT_TRUE(SaveFile(path, MatrixHead(3, 6, 6).U16(0).bytes));
    ASSERT_TRUE(engine.CreateRunMatrix(1, 1, 1, 2, 3));
    ASSERT_TRUE(engine.OpenRunMatrix(path));
    EXPECT_EQ(matrix.type, MatrixType::Grid);
    EXPECT_EQ(matrix.GetPanelCount(), 0);
    EXPECT_EQ(matrix.GetMaxPartCount(), 0);
    EXPECT_EQ(matrix.GetValidPartCount(), 0);

    // A wafer counts only the dies inside its rim as valid.
    matrix.waferPitch = {10, 10, 0};
    matrix.waferValues[0] = 100;
    ASSERT_TRUE(engine.CreateRunMatrix(2, 1, 1, 0, 0));
    const int valid = matrix.GetValidPartCount();
    // By the rim rule this wafer has 60 valid dies. The two counts must differ here, or mixing
    // them up in the file would pass unnoticed.
    ASSERT_LT(valid, 100);
    ASSERT_TRUE(engine.SaveRunMatrix(path));
    ASSERT_TRUE(engine.CreateRunMatrix(1, 1, 1, 2, 3));
    ASSERT_TRUE(engine.OpenRunMatrix(path));
    EXPECT_EQ(matrix.GetMaxPartCount(), 100);
    EXPECT_EQ(matrix.GetValidPartCount(), valid);
}

// A grid of two rows of three boards, each with one hole; the last board's hole is too large.
constexpr double kDiameter = 1.0_mm;
// The hole's place is measured from its own board's origin, so board (row, column) has it at that
// origin plus the pitches.
constexpr PartPoint kHole{3.0_mm, 2.0_mm};
constexpr double kColumnPitch = 10.0_mm;
constexpr double kRowPitch = 8.0_mm;

Part Boards(PartPoint origin, PartIndex bad) {
    Part boards;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            // An index that no board has, such as {0, 9, 9}, makes all six holes good.
            const bool isBad = bad == PartIndex{0, row, column};
            boards = boards.Hole(
                {origin.x + kHole.x + column * kColumnPitch, origin.y + kHole.y + row * kRowPitch},
                isBad ? kDiameter + 0.05_mm : kDiameter);
        }
    }
    return boards;
}

class RunMatrixRun : public testing::Test {
protected:
    static constexpr PartPoint kOrigin{21.0_mm, -13.0_mm};

    /// One hole taught on the first board, its diameter held to a hundredth of a millimetre.
    RunMatrixRun() {
        ws.StandAt(kOrigin.x + kHole.x, kOrigin.y + kHole.y);
        ws.TeachCircleAt({kOrigin.x + kHole.x, kOrigin.y + kHole.y});
        // The tolerance of 0.01 either way lets the nominal hole pass and fails the one that is
        // 0.05 too large. The hook is removed after teaching, so it shapes this step alone.
        ws.engine.onSetup = [](CItem& item) {
            for (CResult& result : item.m_arrResult) {
                result.SetOutput(OutputFlag::Shown);
                result.m_dPlus = result.m_dMinus = 0.01_mm;
            }
            return true;
        };
        ws.engine.SetMode(WorkMode::Teach);
        ws.engine.ClearNameArray();
        ws.engine.AddNameString("Circle1", true);
        ws.engine.Teach(StepKind::MeasureCircle);
        EXPECT_TRUE(ws.engine.TeachDone());
        ws.engine.onSetup = nullptr;
        ws.engine.SetMode(WorkMode::Idle);

        EXPECT_TRUE(ws.engine.CreateRunMatrix(1, 1, 1, 2, 3));
        // A matrix run moves frame 0 from board to board, so its taught origin is kept here to
        // check that it is given back. As first alignment it makes part (0, 0) the board that was
        // taught.
        taughtOrigin = ws.engine.GetFrameStruct(0)->origin;
        matrix.firstAlignment = taughtOrigin;
        matrix.partPitch = {kColumnPitch, kRowPitch, 0};
        ws.StandAt(0, 0);
    }

    void ExpectOnlyMarked(PartIndex bad) {
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                const CPart& board = *matrix.GetGridPart(row, column);
                SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
                EXPECT_TRUE(board.GetRunFlag());
                EXPECT_EQ(board.GetPassFlag(), !(bad == PartIndex{0, row, column}));
            }
        }
        EXPECT_TRUE(ws.engine.IfRunMatrixDone());
        EXPECT_EQ(ws.engine.GetFrameStruct(0)->origin, taughtOrigin);
    }

    /// Where the hole of the last board was found, and how large.
    void ExpectLastHoleAt(PartPoint boardOrigin, double diameter) {
        // There is one circle step for all boards, so after a run it holds the result of the last
        // one visited, row 1 and column 2: two column pitches and one row pitch from the first.
        const CItem& hole = ws.Item("Circle1");
        const double px = ws.PixelSize();
        EXPECT_NEAR(hole.m_dPoint[0], boardOrigin.x + kHole.x + 2 * kColumnPitch, 0.3 * px);
        EXPECT_NEAR(hole.m_dPoint[1], boardOrigin.y + kHole.y + kRowPitch, 0.3 * px);
        EXPECT_NEAR(hole.m_dValue[0], diameter, 0.3 * px);
    }

    Workstation ws{Boards(kOrigin, {0, 9, 9})};
    // Bound to the engine inside ws, so ws has to be declared before it.
    CRunMatrix& matrix = ws.engine.GetRunMatrix();
    CDPoint taughtOrigin;
};

TEST_F(RunMatrixRun, OnlyTheBadBoardIsMarked) {
    const PartIndex bad{0, 1, 2};
    ws.Place(Boards(kOrigin, bad));
    ASSERT_TRUE(ws.engine.InitRunMatrix());
    ASSERT_TRUE(ws.StartRun(RunType::Matrix));
    ASSERT_TRUE(ws.Proceed());
    EXPECT_THAT(ws.desktop.TakeMessages(), testing::IsEmpty());
    ExpectOnlyMarked(bad);
    ExpectLastHoleAt(kOrigin, kDiameter + 0.05_mm);
}

TEST_F(RunMatrixRun, TheOperatorShowsWhereTheBoardsLie) {
    const PartIndex bad{0, 0, 1};
    const PartPoint shifted{kOrigin.x + 0.4_mm, kOrigin.y - 0.3_mm};
    ws.Place(Boards(shifted, bad));
    matrix.alignmentCount = 1;
    ASSERT_TRUE(ws.engine.InitRunMatrix());
    // With an alignment asked for, the run must not finish by itself; it stops until the operator
    // confirms with Go.
    ASSERT_FALSE(ws.StartRun(RunType::Matrix) && ws.Proceed());
    // The stage has gone to the nominal point and waits for the operator.
    const StagePosition stage = ws.Stage().FlyPos().value();
    EXPECT_NEAR(stage[kAxisX], taughtOrigin.x, 1e-9);
    EXPECT_NEAR(stage[kAxisY], taughtOrigin.y, 1e-9);
    // The operator moves the stage by the same 0.4 and -0.3 as the boards were shifted, and the
    // whole grid follows that one point.
    ws.StandAt(taughtOrigin.x + 0.4_mm, taughtOrigin.y - 0.3_mm);
    ASSERT_TRUE(ws.Go());
    ExpectOnlyMarked(bad);
    ExpectLastHoleAt(shifted, kDiameter);
}

TEST_F(RunMatrixRun, ARepeatedMatrixVisitsEveryBoardOncePerRepetition) {
    const auto countPasses = [&](bool repeat, int repetitions) {
        matrix.EnableOptionConf(MatrixConfig::Repeat, repeat);
        matrix.repeat = repetitions;
        ws.engine.ClearResults();
        EXPECT_TRUE(ws.engine.InitRunMatrix());
        // The run counter goes on from run to run, so only the difference tells how many boards
        // this run took.
        const int before = ws.engine.GetRunCounter();
        EXPECT_TRUE(ws.StartRun(RunType::Matrix) && ws.Proceed());
        EXPECT_EQ(ws.engine.GetFrameStruct(0)->origin, taughtOrigin);
        return ws.engine.GetRunCounter() - before;
    };
    // Without the Repeat option the 3 is ignored. With it the number is the total of passes: 0 and
    // none both give 6 boards, 2 gives 12 and 3 gives 18.
    const int once = countPasses(false, 3);
    EXPECT_EQ(countPasses(true, 0), once);
    EXPECT_EQ(countPasses(true, 2), 2 * once);
    EXPECT_EQ(countPasses(true, 3), 3 * once);
    EXPECT_EQ(once, 6);
}

TEST_F(RunMatrixRun, AnEndlessRepeatRunsUntilTheOperatorCancelsAndGivesTheFrameBack) {
    matrix.EnableOptionConf(MatrixConfig::Repeat, true);
    // A repeat of -1 sets no limit, so only the cancel below can end the run.
    matrix.repeat = -1;
    ASSERT_TRUE(ws.engine.InitRunMatrix());
    const int before = ws.engine.GetRunCounter();
    ASSERT_TRUE(ws.StartRun(RunType::Matrix));
    // Past three passes over the six boards, and in the middle of the fourth.
    constexpr int kBoardsRun = 21;
    bool cancelled = false;
    {
        // The window acts while Proceed waits, and takes the engine lock before it reads the
        // counter. The flag stays set once a cancel has been accepted, so it is not sent again.
        const ServeWhileWaiting window{[&] {
            const EngineLock lock;
            if (!cancelled && ws.engine.GetRunCounter() - before >= kBoardsRun)
                cancelled = ws.stepper.Cancel();
        }};
        EXPECT_TRUE(ws.Proceed(10min));
    }
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(ws.engine.GetMode(), WorkMode::Idle);
    EXPECT_EQ(ws.engine.GetFrameStruct(0)->origin, taughtOrigin);
}

// The matrix file gives the points the stage goes to before the run; one that the stage cannot
// reach is not driven to, and the operator is told.
TEST_F(RunMatrixRun, AnAlignmentPointBeyondTheTravelIsNotDrivenTo) {
    matrix.alignmentCount = 1;
    ASSERT_TRUE(ws.engine.InitRunMatrix());
    // One value is finite but enormous, the other infinite; the travel check has to refuse both
    // before any move starts.
    for (const double x : {1e308, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(x);
        // The stage stands 1 mm off the taught point, so that even a move to the former alignment
        // point would show.
        ws.StandAt(taughtOrigin.x + 1.0_mm, taughtOrigin.y);
        matrix.firstAlignment.x = x;
        ASSERT_FALSE(ws.StartRun(RunType::Matrix) && ws.Proceed());
        const StagePosition stage = ws.Stage().FlyPos().value();
        EXPECT_NEAR(stage[kAxisX], taughtOrigin.x + 1.0_mm, 1e-9);
        EXPECT_NEAR(stage[kAxisY], taughtOrigin.y, 1e-9);
        EXPECT_THAT(ws.desktop.TakeMessages(),
                    testing::Contains(testing::HasSubstr("outside the travel")));
        // The refused run is still marked as running and has to be ended before the next value can
        // be tried.
        ws.engine.SetRunFlag(false);
    }
}

}  // namespace
}  // namespace kep

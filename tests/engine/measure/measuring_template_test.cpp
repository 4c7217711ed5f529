// The measuring template and the measuring overlay, as drawn on a camera and a canvas that record
// their strokes.
#include "engine/measure/measuring_template.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_array.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/drawing_device.h"
#include "sim/sim_camera.h"
#include "tests/kit/engine/handler_fixture.h"

namespace kep {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Stroke = std::array<int, 4>;

// The overrides take down their arguments in the order of the calls and paint nothing. The lists
// grow until a test clears them, so a test that draws twice and wants the second drawing alone has
// to empty them in between.
struct RecordingCamera : CSimCamera {
    using CSimCamera::CSimCamera;
    void DrawLine(int x1, int y1, int x2, int y2) override { strokes.push_back({x1, y1, x2, y2}); }
    // Keeps the centre and the radius; the other three arguments are dropped, so nothing here
    // would notice a change in them.
    void DrawCircle(int x, int y, int radius, int, double, double) override {
        circles.push_back({x, y, radius});
    }
    void DrawString(int x, int y, Color color, const std::string& text) override {
        texts.push_back({{x, y}, color, text});
    }
    struct Text {
        Point at;
        Color color;
        std::string text;
    };
    std::vector<Stroke> strokes;
    std::vector<std::array<int, 3>> circles;
    std::vector<Text> texts;
};

/// Drags a handle of the template, at scaling 1, from where it is to `to`.
void DragHandle(CMeasTemplate& measure, bool first, Point to) {
    // Pressing exactly on the handle puts the pointer at distance 0 from it. At scaling 1 and
    // without an offset, the image position a getter returns is also the display position
    // StartMove takes. To drag the second handle, the two must lie at least ten pixels apart,
    // because the first wins when both are near.
    measure.StartMove(first ? measure.GetFirstHandle() : measure.GetSecondHandle());
    measure.WhileMove(to);
    measure.EndMove();
}

TEST(MeasuringTemplate, GrabsAHandleFromUnderTenDisplayPixelsTheFirstWinning) {
    CMeasTemplate measure;  // handles at (220, 200) and (420, 300)
    struct Case {
        int type;
        double scaling;
        Point at;
        int grab;
    };
    // (229, 200) is 9 from the first handle, (226, 208) is the root of 36 + 64, and (415, 305) is
    // about 7.1 from the second. At scaling 2 the first handle shows at (440, 400), so (220, 200)
    // hits nothing. The inside of the box is set in by ten pixels: 220 + 10 = 230 belongs to it,
    // 420 - 10 = 410 does not, and 209 lies above 200 + 10.
    const Case cases[] = {
        {1, 1.0, {229, 200}, CMeasTemplate::kFirstHandle},
        {1, 1.0, {230, 200}, CMeasTemplate::kNothing},  // exactly 10 away
        {1, 1.0, {226, 208}, CMeasTemplate::kNothing},  // also 10
        {1, 1.0, {415, 305}, CMeasTemplate::kSecondHandle},
        {1, 2.0, {440, 400}, CMeasTemplate::kFirstHandle},
        {1, 2.0, {220, 200}, CMeasTemplate::kNothing},
        {1, 1.0, {320, 250}, CMeasTemplate::kNothing},  // a line has no inside
        {2, 1.0, {320, 250}, CMeasTemplate::kWholeBox},
        {2, 1.0, {230, 250}, CMeasTemplate::kWholeBox},  // left side of the inside included
        {2, 1.0, {410, 250}, CMeasTemplate::kNothing},   // its right side left out
        {2, 1.0, {320, 209}, CMeasTemplate::kNothing},
    };
    for (const Case& c : cases) {
        // One template serves every case, so type and scaling are both set afresh before the hit
        // test.
        measure.SetType(c.type);
        measure.SetScaling(c.scaling, 0, 0);
        EXPECT_EQ(measure.IsOver(c.at), c.grab)
            << "type " << c.type << " at " << c.at.x << ", " << c.at.y << " x" << c.scaling;
    }

    // The drag relies on scaling 1, which the last case left behind. Afterwards (222, 202) is
    // about 2.8 from the first handle and 4.2 from the second, well within reach of both.
    DragHandle(measure, false, {225, 205});
    measure.SetScaling(1.0, 0, 0);
    EXPECT_EQ(measure.IsOver({222, 202}), CMeasTemplate::kFirstHandle) << "both are near";
}

TEST(MeasuringTemplate, KeepsTheHandlesTenPixelsInsideTheImage) {
    CMeasTemplate measure;
    measure.SetSize({640, 480});
    measure.SetScaling(2.0, 0, 0);
    // Twice the image position (220, 200), so this takes hold of the first handle. Each pointer
    // position below is halved in the same way before it is held against the limits, 10 and 640 -
    // 10 = 630 across, 10 and 480 - 10 = 470 down.
    measure.StartMove({440, 400});
    measure.WhileMove({20, 30});  // image (10, 15): on the limit
    EXPECT_EQ(measure.GetFirstHandle(), (Point{10, 15}));
    // A refused step does not end the drag: the next move still carries the handle, without a new
    // StartMove.
    measure.WhileMove({18, 30});  // image (9, 15): beyond it
    EXPECT_EQ(measure.GetFirstHandle(), (Point{10, 15})) << "stopped where it was";
    measure.WhileMove({1260, 940});
    EXPECT_EQ(measure.GetFirstHandle(), (Point{630, 470}));
    measure.EndMove();
    measure.WhileMove({600, 600});
    EXPECT_EQ(measure.GetFirstHandle(), (Point{630, 470})) << "no drag after the release";
    EXPECT_EQ(measure.GetSecondHandle(), (Point{420, 300}));
}

TEST(MeasuringTemplate, MovesTheWholeBoxOnlyWhileBothHandlesKeepClear) {
    CMeasTemplate measure;
    measure.SetType(CMeasTemplate::kBox);
    // Inside the box and far from both handles, so the box as a whole is taken. Each move then
    // adds the pointer's step to both handles, here (10, -10).
    measure.StartMove({320, 250});
    measure.WhileMove({330, 240});
    EXPECT_EQ(measure.GetFirstHandle(), (Point{230, 190}));
    EXPECT_EQ(measure.GetSecondHandle(), (Point{430, 290}));
    measure.WhileMove({330, 50});  // the first handle would go to y 0
    EXPECT_EQ(measure.GetFirstHandle(), (Point{230, 190})) << "neither moves";
    EXPECT_EQ(measure.GetSecondHandle(), (Point{430, 290}));
    // The refused step leaves the reference point at (330, 240), so this one is 70 - 240 = -170
    // and the first handle goes from 190 to 20. Had the reference followed the pointer to y 50,
    // the box would have moved down by 20 instead.
    measure.WhileMove({330, 70});  // measured from the last step that moved: up by 170
    EXPECT_EQ(measure.GetFirstHandle(), (Point{230, 20}));
    EXPECT_EQ(measure.GetSecondHandle(), (Point{430, 120}));
}

/// Keeps what a canvas draws on it.
struct RecordingDevice : DrawingDevice {
    struct Line {
        Point from, to;
        Pen pen;
    };
    struct Text {
        Point at;
        std::string text;
        Color color;
    };
    Size GetSize() const override { return {800, 600}; }
    int DotsPerInch() const override { return 96; }
    void SetPixels(std::span<const Point>, Color) override {}
    // Splits a polyline into its segments, each with a copy of the pen, so that tests can count
    // and index single lines. Four points give three lines; none or one point gives no line.
    void StrokePolyline(std::span<const Point> points, const Pen& pen) override {
        for (std::size_t i = 1; i < points.size(); ++i)
            lines.push_back({points[i - 1], points[i], pen});
    }
    void FillPolygon(std::span<const Point>, Color) override {}
    void FillRect(const Rect&, Color) override {}
    void InvertRect(const Rect&) override {}
    void DrawPicture(const PictureView&, const Rect&, std::optional<Color>) override {}
    void DrawText(Point corner, std::string_view text, const Font&, Color color) override {
        texts.push_back({corner, std::string{text}, color});
    }
    // A fixed 8 pixels a character keeps the layout of text independent of the fonts installed.
    int TextWidth(std::string_view text, const Font&) const override {
        return 8 * static_cast<int>(text.size());
    }
    // The label test counts on the 16 here: its fourth label lies 3 * 16 pixels below the first.
    FontMetrics Metrics(const Font&) const override { return {16, 12, 8}; }

    std::vector<Line> lines;
    std::vector<Text> texts;
};

TEST(MeasuringTemplate, MeasuresTheLineAndTheBoxInShownUnits) {
    CMeasTemplate measure;
    // Values are worked out by Draw, not by the drags or the setters, so they stay 0 until
    // something has been drawn.
    EXPECT_EQ(measure.GetValue(2), 0.0) << "before the first drawing";
    // The two sizes differ so that a mix-up of the axes shows: 80 pixels are 0.8 across but 1.6
    // down.
    measure.SetPixelSize(0.01, 0.02);
    measure.SetUnit(1.0, 4);
    DragHandle(measure, true, {100, 100});
    struct Case {
        int type;
        Point second;
        std::array<double, 4> values;
    };
    // The angle comes from pixel counts, with up as positive: from (100, 100) to (20, 200) it is
    // 80 to the left and 100 down, about -128.7 degrees. Taken from the lengths 0.8 and 2.0 it
    // would be about -111.8.
    const double slanted = std::atan2(-100.0, -80.0) * 180 / std::numbers::pi;
    // The order matters, because a box leaves the fourth value alone and the slanted line before
    // it supplies the angle expected there. For the box to (200, 40) the height comes first, 60 *
    // 0.02 = 1.2, then the width, 100 * 0.01 = 1.0, then height over width. With no width there is
    // nothing to divide by, hence the fixed ratio of 1.
    const Case cases[] = {
        {1, {200, 100}, {1.0, 0.0, 1.0, 0.0}},
        {1, {100, 20}, {0.0, 1.6, 1.6, 90.0}},
        {0, {20, 200}, {0.8, 2.0, std::hypot(0.8, 2.0), slanted}},
        {2, {200, 40}, {1.2, 1.0, 1.2, slanted}},  // the fourth value stays as it was
        {2, {100, 40}, {1.2, 0.0, 1.0, slanted}},  // no width: the ratio is 1
    };
    for (const Case& c : cases) {
        measure.SetType(c.type);
        DragHandle(measure, false, c.second);
        RecordingDevice device;
        Canvas canvas{device};
        measure.Draw(canvas);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(measure.GetValue(i), c.values[i], 1e-9)
                << "type " << c.type << " to " << c.second.x << ", " << c.second.y << ": " << i;
    }
}

TEST(MeasuringTemplate, DrawsDottedRedWithGreenEndBarsAndLabelsAtTheImageCorner) {
    CMeasTemplate measure;
    measure.SetPixelSize(0.001, 0.001);
    measure.SetUnit(25.4, 3);
    DragHandle(measure, true, {100, 100});
    DragHandle(measure, false, {300, 100});
    // Set after the drags, which need scaling 1. From here an image position is halved and then
    // shifted by (30, 40), so (100, 100) shows at (80, 90) and (300, 100) at (180, 90).
    measure.SetScaling(0.5, 30, 40);
    RecordingDevice device;
    Canvas canvas{device};
    measure.Draw(canvas);

    ASSERT_EQ(device.lines.size(), 3u);
    EXPECT_EQ(device.lines[0].from, (Point{80, 90}));
    EXPECT_EQ(device.lines[0].to, (Point{180, 90}));
    EXPECT_EQ(device.lines[0].pen.style, PenStyle::Dotted);
    EXPECT_EQ(device.lines[0].pen.color, kRed);
    // Bars 150 image pixels either side of each end, across the line.
    EXPECT_EQ(device.lines[1].from, (Point{180, 15}));
    // At half scale the 150 pixels become 75, which gives 90 - 75 = 15 and 90 + 75 = 165.
    EXPECT_EQ(device.lines[1].to, (Point{180, 165}));
    EXPECT_EQ(device.lines[2].from, (Point{80, 165}));
    EXPECT_EQ(device.lines[2].to, (Point{80, 15}));
    EXPECT_EQ(device.lines[1].pen.color, kGreen);
    EXPECT_EQ(device.lines[1].pen.style, PenStyle::Solid);

    ASSERT_EQ(device.texts.size(), 4u);
    // 200 pixels of 0.001 are 0.2, and the unit factor 25.4 makes 5.08 of it, written with the
    // three digits set above.
    EXPECT_EQ(device.texts[0].text, "X:      5.080");
    // The labels hang from the image's shown corner (30, 40), not from the handles, so dragging
    // does not move them.
    EXPECT_EQ(device.texts[0].at, (Point{30 + 16, 40 + 32}));
    EXPECT_EQ(device.texts[3].text, "A:      0.000");
    EXPECT_EQ(device.texts[3].at, (Point{30 + 16, 40 + 32 + 3 * 16}));
    EXPECT_EQ(device.texts[3].color, kRed);

    measure.SetType(CMeasTemplate::kBox);
    // The device goes on collecting over several drawings, so both lists are emptied before the
    // box is counted.
    device.lines.clear();
    device.texts.clear();
    measure.Draw(canvas);
    ASSERT_EQ(device.lines.size(), 6u);
    // The four sides fill the indices 0 to 3. This stroke starts 5 pixels left of and above the
    // handle at (80, 90).
    EXPECT_EQ(device.lines[4].from, (Point{75, 85})) << "a stroke across the first handle";
    // Both handles lie at y 100, so the height is 0 and so is height over width.
    EXPECT_EQ(device.texts.at(2).text, "R:      0.000");

    measure.SetType(5);
    device.lines.clear();
    measure.Draw(canvas);
    EXPECT_TRUE(device.lines.empty()) << "no such form";
}

// Steps are put together by hand and not taught: ToolStep gives a source an image tool with a
// known centre, Measurement names the sources, and the overlay follows the names to the centres
// and draws through the recording camera. Moving or removing a source's tool is therefore enough
// to change the drawing.
class MeasurementOverlay : public HandlerFixture {
protected:
    MeasurementOverlay() {
        // The engine takes over ownership of the camera, so the plain pointer is fetched before
        // the move; afterwards `owned` is empty. It may be used for as long as the engine keeps
        // the camera.
        auto owned = std::make_unique<RecordingCamera>(ws.Stage());
        camera = owned.get();
        ws.engine.AssignVision(CameraSlot::Spare, std::move(owned));
        overlay.SetEngine(&ws.engine);
    }

    /// A step found by an image tool whose centre lies there, in image pixels.
    void ToolStep(const std::string& name, double x, double y) {
        CItem& item = AddStep(name, {KindBit::Point, KindBit::ImageTool});
        CTool tool;
        tool.SetCenter({x, y});
        // The number is the link between step and tool: it is stored in the step and is the key of
        // the tool in the program's list. Taking the key out later leaves a step whose centre
        // cannot be found.
        item.m_dwTool = ws.engine.GetToolNumber();
        ws.engine.GetProgramTools().SetAt(item.m_dwTool, tool);
    }
    void Measurement(StepKind kind, std::vector<std::string> sources) {
        // The step is always called "M", so tests fetch it by that name to change its kind or
        // sources.
        CItem& item = AddStep("M", {KindBit::Measurement});
        item.m_wKind = kind;
        item.m_arrName = std::move(sources);
    }
    /// The strokes that are not the arms of a cross about a tool centre.
    std::vector<Stroke> Joins() const {
        std::vector<Stroke> joins;
        for (const Stroke& s : camera->strokes) {
            // The arms reach 5 pixels to each side of a centre and so span 10 both ways. A join
            // that did the same would be dropped as well, so centres must not be placed exactly 10
            // apart in both x and y.
            if (std::abs(s[2] - s[0]) != 10 || std::abs(s[3] - s[1]) != 10)
                joins.push_back(s);
        }
        return joins;
    }

    CMeasTemplate overlay;
    RecordingCamera* camera = nullptr;
};

TEST_F(MeasurementOverlay, CrossesEachToolCentreAndJoinsOnlyPointsThatHaveOne) {
    ToolStep("P1", 100.5, 200.4);     // to the nearest pixel, halves up
    AddStep("P2", {KindBit::Point});  // constructed: no tool
    Measurement(StepKind::MeasureDistance, {"P1", "P2"});
    overlay.DrawMeasurement();
    // The centre goes to (101, 200), and the arms run from there to 5 pixels on each side. P2 adds
    // neither a cross nor a join.
    EXPECT_THAT(camera->strokes,
                UnorderedElementsAre(Stroke{96, 195, 106, 205}, Stroke{96, 205, 106, 195}));

    ToolStep("P3", 300, 250);
    ws.engine.GetItem("M")->m_arrName = {"P1", "P3"};
    camera->strokes.clear();
    overlay.DrawMeasurement();
    EXPECT_THAT(Joins(), UnorderedElementsAre(Stroke{101, 200, 300, 250}));
    // Two crosses of two strokes each, and the one join.
    EXPECT_EQ(camera->strokes.size(), 5u);
}

TEST_F(MeasurementOverlay, JoinsAsEachKindMeasures) {
    ToolStep("A", 100, 100);
    AddStep("B", {KindBit::Point});
    ToolStep("C", 300, 100);
    ToolStep("D", 300, 300);
    struct Case {
        StepKind kind;
        std::vector<std::string> sources;
        std::vector<Stroke> joins;
    };
    // B has no tool and is passed over, so its neighbours are joined directly. An area closes back
    // to its first point and a length stays open. An angle of three points runs from the first to
    // each of the others, one of four joins them in pairs. A line width needs its four points, and
    // a step that is no measurement gets no joins.
    const std::vector<Case> cases{
        {StepKind::MeasureArea, {"A", "B", "C"}, {{100, 100, 300, 100}, {300, 100, 100, 100}}},
        {StepKind::MeasureLength,
         {"A", "B", "C", "D"},
         {{100, 100, 300, 100}, {300, 100, 300, 300}}},
        {StepKind::MeasureAngle, {"A", "C", "D"}, {{100, 100, 300, 100}, {100, 100, 300, 300}}},
        {StepKind::MeasureAngle,
         {"A", "C", "D", "A"},
         {{100, 100, 300, 100}, {300, 300, 100, 100}}},
        {StepKind::MeasureLinewidth,
         {"A", "C", "D", "A"},
         {{100, 100, 300, 100}, {300, 300, 100, 100}}},
        {StepKind::MeasureLinewidth, {"A", "C", "D"}, {}},
        {StepKind::Point, {"A", "C"}, {}},
    };
    Measurement(StepKind::None, {});
    for (const Case& c : cases) {
        // The same step is rewritten for each case, and the strokes are cleared so that a case
        // sees its own drawing alone.
        CItem& step = *ws.engine.GetItem("M");
        step.m_wKind = c.kind;
        step.m_arrName = c.sources;
        camera->strokes.clear();
        overlay.DrawMeasurement();
        EXPECT_THAT(Joins(), testing::UnorderedElementsAreArray(c.joins))
            << static_cast<int>(c.kind) << " from " << c.sources.size();
    }
}

TEST_F(MeasurementOverlay, FitsTheCircleThroughTheFirstTenToolCentres) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        const double turn = i * std::numbers::pi / 6;
        const double radius = i < 10 ? 100 : 160;  // the last two would pull the fit outwards
        names.push_back("P" + std::to_string(i));
        ToolStep(names.back(), 320 + radius * std::cos(turn), 240 + radius * std::sin(turn));
    }
    Measurement(StepKind::MeasureCircle, names);
    overlay.DrawMeasurement();
    ASSERT_EQ(camera->circles.size(), 1u);
    // The camera is given whole pixels, so the fitted circle can be checked to within one pixel at
    // best.
    EXPECT_NEAR(camera->circles[0][0], 320, 1);
    EXPECT_NEAR(camera->circles[0][1], 240, 1);
    EXPECT_NEAR(camera->circles[0][2], 100, 1);
}

TEST_F(MeasurementOverlay, DrawsNoCircleWhenASourceHasNoToolOrTooFewRemain) {
    ToolStep("A", 200, 100);
    ToolStep("B", 300, 200);
    ToolStep("C", 200, 300);
    AddStep("X", {KindBit::Point});
    ToolStep("D", 100, 200);
    Measurement(StepKind::MeasureCircle, {"A", "B", "C", "D"});
    overlay.DrawMeasurement();
    ASSERT_EQ(camera->circles.size(), 1u) << "the fixture's circle is drawn";
    EXPECT_EQ(camera->circles[0], (std::array<int, 3>{200, 200, 100}));
    EXPECT_THAT(camera->strokes, Contains(Stroke{195, 195, 205, 205})) << "its centre is crossed";

    // Four good centres remain, but for a circle one source without a tool stops the whole
    // drawing, where a chain of joins would pass over it.
    ws.engine.GetItem("M")->m_arrName = {"A", "B", "X", "C", "D"};
    camera->circles.clear();
    overlay.DrawMeasurement();
    EXPECT_THAT(camera->circles, IsEmpty());

    ws.engine.GetItem("M")->m_arrName = {"A", "B", "C"};
    // The step C stays, but its centre is gone, which leaves two points, too few for a circle. The
    // list of circles is still empty from the check before, so clearing the strokes is enough.
    ws.engine.GetProgramTools().RemoveKey(ws.engine.GetItem("C")->m_dwTool);
    camera->strokes.clear();
    overlay.DrawMeasurement();
    EXPECT_THAT(camera->circles, IsEmpty());
    EXPECT_EQ(camera->strokes.size(), 4u) << "the crosses of the two tools left";
}

TEST_F(MeasurementOverlay, DrawsNothingWithoutAnEngineOrATool) {
    ToolStep("A", 100, 100);
    Measurement(StepKind::MeasureLength, {"A"});
    CMeasTemplate detached;
    detached.DrawMeasurement();
    detached.DrawMeasurementItem(ws.engine.GetItem("A"));
    overlay.DrawMeasurementItem(nullptr);
    // The measurement carries no tool of its own, so as a single item it has no centre to cross.
    overlay.DrawMeasurementItem(ws.engine.GetItem("M"));
    EXPECT_THAT(camera->strokes, IsEmpty());

    int x = -1;
    int y = -1;
    // On failure the function reports false and leaves the caller's coordinate as it was.
    EXPECT_FALSE(overlay.GetDrawMeasurementItemPoint(ws.engine.GetItem("M"), x, y));
    EXPECT_EQ(x, -1);
    EXPECT_TRUE(overlay.GetDrawMeasurementItemPoint(ws.engine.GetItem("A"), x, y));
    EXPECT_EQ(Point(x, y), (Point{100, 100}));
}

TEST_F(MeasurementOverlay, TheTemplateDrawsThroughTheHooksInImagePixels) {
    CMeasTemplate measure;
    measure.SetPixelSize(0.01, 0.01);
    // The scaling and offset are there to be ignored: the strokes below come out at the plain
    // image positions of the handles.
    measure.SetScaling(2.0, 30, 40);
    measure.Draw(0);
    EXPECT_THAT(camera->strokes, IsEmpty()) << "without an engine";
    // Without an engine the values are not worked out either.
    EXPECT_EQ(measure.GetValue(0), 0.0);

    measure.SetEngine(&ws.engine);
    measure.Draw(0);
    ASSERT_EQ(camera->strokes.size(), 3u);
    EXPECT_EQ(camera->strokes[0], (Stroke{220, 200, 420, 300}));
    // 200 and 100 pixels of 0.01 give 2 across and 1 down.
    EXPECT_NEAR(measure.GetValue(2), std::hypot(2.0, 1.0), 1e-9);
    ASSERT_EQ(camera->texts.size(), 4u);
    EXPECT_EQ(camera->texts[1].at, (Point{16, 42}));
    EXPECT_EQ(camera->texts[1].color, kRed);
    EXPECT_EQ(camera->texts[1].text, "Y:     1.0000");
    // Under the scaling set above, the handle would have been looked for at (220 * 2 + 30, 200 * 2
    // + 40) = (470, 440).
    EXPECT_EQ(measure.IsOver({220, 200}), CMeasTemplate::kFirstHandle)
        << "the hit test is in image pixels until the owner scales it again";
}

}  // namespace
}  // namespace kep

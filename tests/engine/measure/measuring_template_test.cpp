// The measuring overlay, as drawn on a camera that records its strokes.
#include "engine/measure/measuring_template.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_array.h"
#include "sim/sim_camera.h"
#include "tests/kit/engine/handler_fixture.h"

namespace kep {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Stroke = std::array<int, 4>;

struct RecordingCamera : CSimCamera {
    using CSimCamera::CSimCamera;
    void DrawLine(int x1, int y1, int x2, int y2) override { strokes.push_back({x1, y1, x2, y2}); }
    void DrawCircle(int x, int y, int radius, int, double, double) override {
        circles.push_back({x, y, radius});
    }
    std::vector<Stroke> strokes;
    std::vector<std::array<int, 3>> circles;
};

class MeasurementOverlay : public HandlerFixture {
protected:
    MeasurementOverlay() {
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
        item.m_dwTool = ws.engine.GetToolNumber();
        ws.engine.GetProgramTools().SetAt(item.m_dwTool, tool);
    }
    void Measurement(StepKind kind, std::vector<std::string> sources) {
        CItem& item = AddStep("M", {KindBit::Measurement});
        item.m_wKind = kind;
        item.m_arrName = std::move(sources);
    }
    /// The strokes that are not the arms of a cross about a tool centre.
    std::vector<Stroke> Joins() const {
        std::vector<Stroke> joins;
        for (const Stroke& s : camera->strokes) {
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
    EXPECT_THAT(camera->strokes,
                UnorderedElementsAre(Stroke{96, 195, 106, 205}, Stroke{96, 205, 106, 195}));

    ToolStep("P3", 300, 250);
    ws.engine.GetItem("M")->m_arrName = {"P1", "P3"};
    camera->strokes.clear();
    overlay.DrawMeasurement();
    EXPECT_THAT(Joins(), UnorderedElementsAre(Stroke{101, 200, 300, 250}));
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

    ws.engine.GetItem("M")->m_arrName = {"A", "B", "X", "C", "D"};
    camera->circles.clear();
    overlay.DrawMeasurement();
    EXPECT_THAT(camera->circles, IsEmpty());

    ws.engine.GetItem("M")->m_arrName = {"A", "B", "C"};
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
    overlay.DrawMeasurementItem(ws.engine.GetItem("M"));
    EXPECT_THAT(camera->strokes, IsEmpty());

    int x = -1;
    int y = -1;
    EXPECT_FALSE(overlay.GetDrawMeasurementItemPoint(ws.engine.GetItem("M"), x, y));
    EXPECT_EQ(x, -1);
    EXPECT_TRUE(overlay.GetDrawMeasurementItemPoint(ws.engine.GetItem("A"), x, y));
    EXPECT_EQ(Point(x, y), (Point{100, 100}));
}

}  // namespace
}  // namespace kep

/*
 * Stores a workstation's edge tool as numbered records and checks what running, showing, drawing,
 * updating and resizing do to a record and to the tool in hand. The two are separate: AddTool
 * copies the tool in hand into a record, RunTool brings a record back, UpdateTool overwrites one.
 * A record keeps its place in pixels and as an offset from the image centre, with pixel rows
 * counted downwards and offsets upwards. The preset tests write tool.pst from one tool group and
 * read it into another.
 */
#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devbase/util/constants.h"
#include "devbase/zoom/zoom.h"
#include "engine/devices/video_map.h"
#include "engine/tools/finders/tool_array.h"
#include "engine/tools/tool_group.h"
#include "platform/files/files.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/platform/hand_bytes.h"

namespace kep {
namespace {

// The edge lies 1 mm right of the stage, which is 100 pixels of 0.01 mm. A tool on it therefore
// stands at x = 320 + 100 = 420 and y = 240, the place the tests count from.
constexpr PartPoint kStage{20.0_mm, 8.0_mm};
constexpr PartPoint kOnEdge = {kStage.x + 1.0_mm, kStage.y};

class StoredTools : public testing::Test {
protected:
    explicit StoredTools(int model = 3000) : ws{Part{}.Edge(kOnEdge, -90_deg), SpecOf(model)} {
        ws.StandAt(kStage.x, kStage.y);
        PlaceEdgeTool(ws, kOnEdge, 0);
    }

    static WorkstationSpec SpecOf(int model) {
        WorkstationSpec spec;
        spec.model = model;
        return spec;
    }

    Workstation ws;
    // Refers to a member of ws, so it is declared after ws and is valid just as long.
    CEngine& engine = ws.engine;
};

// Turning the part by 90 degrees about the stage position takes the edge from 1 mm right of it to
// 1 mm above it. The run fails until the part angle is set; then the offset (100, 0) turns to 100
// pixels up, and 240 - 100 gives (320, 140).
TEST_F(StoredTools, FollowATurnedPartAndStayAsTheyWereStored) {
    ws.Control().toolRotate = true;
    const auto number = engine.AddTool();
    const CTool stored = *engine.GetTool(number);

    ws.Place(Part{}.Edge(kOnEdge, -90_deg).Turned(90_deg, kStage));
    EXPECT_FALSE(engine.RunTool(number));
    EXPECT_EQ(ws.desktop.Beeps(), 1);
    engine.SetPartAngle(90_deg);
    ASSERT_TRUE(engine.RunTool(number));
    EXPECT_EQ(engine.GetToolPos(), (Point{320, 140}));
    EXPECT_NEAR(engine.GetToolMachinePos().y, kStage.y + 1.0_mm, 0.01 * ws.PixelSize());
    EXPECT_EQ(*engine.GetTool(number), stored);

    // Storing works the other way round: the turned tool is turned back by the part angle, so the
    // new record has the place, direction 0 and offset (100, 0) of the one stored from the
    // unturned part.
    const CTool& storedAgain = *engine.GetTool(engine.AddTool());
    EXPECT_EQ(storedAgain.GetPos(), stored.GetPos());
    EXPECT_EQ(storedAgain.m_dDirection, 0.0);
    EXPECT_EQ((Point{storedAgain.m_lOffsetX, storedAgain.m_lOffsetY}), (Point{100, 0}));
}

// A part angle of -90 degrees takes 2 from both arc angles, so they count eighths of a turn. The
// place 300 pixels left of the centre turns to 300 above it, y = 240 - 300 = -60, which is held at
// 10.
TEST_F(StoredTools, TurnAnArcByThePartAngleAlone) {
    engine.GetToolGroup().Add(
        std::make_unique<CImageToolFeature>(engine, ToolTraits{.type = ToolType::Arc}));
    CTool arc;
    arc.m_wType = ToolType::Arc;
    arc.SetPos({20, 240});
    arc.m_dStartAngle = 7.5;
    arc.m_dEndAngle = 8.5;
    ws.Control().toolRotate = true;
    engine.SetPartAngle(-90_deg);
    engine.TransformTool({}, arc, ToolTransform::ToImage);
    EXPECT_DOUBLE_EQ(arc.m_dStartAngle, 5.5);
    EXPECT_DOUBLE_EQ(arc.m_dEndAngle, 6.5);
    EXPECT_EQ(arc.GetPos(), (Point{320, 10})) << "kept in the image";
}

// The stage stands 150.5 pixels right of and 30.5 below the place given to RunTool, so the picture
// moves left and up and the tool has to follow. The expected shift is in whole pixels, 150 and 30,
// and the edge is still measured at its true place.
TEST_F(StoredTools, MakeUpForAStageThatStandsOffItsPlace) {
    const auto number = engine.AddTool();
    ws.Control().toolShift = true;
    ws.StandAt(kStage.x + 1.505_mm, kStage.y - 0.305_mm);
    ASSERT_TRUE(engine.RunTool(number, std::array{kStage.x, kStage.y}));
    EXPECT_EQ(engine.GetToolPos(), (Point{420 - 150, 240 - 30}));
    EXPECT_NEAR(engine.GetToolMachinePos().x, kOnEdge.x, 0.02 * ws.PixelSize());
}

TEST_F(StoredTools, KeepAModifiedPlaceWhenTheImageChangesSize) {
    const auto number = engine.AddTool();
    // A resize keeps the offset from the centre, not the pixel: 30 right of and 40 above (320,
    // 240) becomes the same distance from (400, 300), which is (430, 260).
    engine.MoveTool({350, 200});
    ASSERT_TRUE(engine.UpdateTool(number));
    engine.GetProgramTools().UpdatePositions(800, 600);
    EXPECT_EQ(engine.GetTool(number)->GetPos(), (Point{430, 260}));

    // The tool in hand is now of another type than the record, and the update is refused.
    engine.EditTool(ToolType::Edge2);
    EXPECT_FALSE(engine.UpdateTool(number));
}

// With export off a new record has no points, and UpdateToolEdge empties those of an existing one.
// It still takes over the new centre, but leaves the record's place at (420, 240) although the
// tool in hand has moved to (400, 300).
TEST_F(StoredTools, TakePointsOnlyFromAToolThatExportsThem) {
    ASSERT_TRUE(engine.ProcessTool());
    const auto number = engine.AddTool();
    EXPECT_EQ(engine.GetTool(number)->m_pEdge, engine.GetTool()->m_pEdge);

    engine.EnableToolExport(false);
    EXPECT_THAT(engine.GetTool(engine.AddTool())->m_pEdge, testing::IsEmpty());
    engine.MoveTool({400, 300});
    ASSERT_TRUE(engine.ProcessTool());
    ASSERT_TRUE(engine.UpdateToolEdge(number));
    EXPECT_THAT(engine.GetTool(number)->m_pEdge, testing::IsEmpty());
    EXPECT_EQ(engine.GetTool(number)->GetCenter(), engine.GetTool()->GetCenter());
    EXPECT_EQ(engine.GetTool(number)->GetPos(), (Point{420, 240}));
}

// The edge position, the exported point and the fitted line must carry the same 0.3 mm. The line
// is read as an equation with m_dResult1 before x and m_dResult3 as the constant; for this upright
// edge the y term drops out, which leaves x = -m_dResult3 / m_dResult1.
TEST_F(StoredTools, GivePointsThatAgreeWithTheCentreUnderALensOffset) {
    auto zoom = std::make_unique<CZoom>();
    zoom->SetOffset(0, kAxisX, 0.3_mm);
    engine.AssignZoom(std::move(zoom));
    ws.Control().zoomOffset = true;
    ASSERT_TRUE(engine.ProcessTool());
    ASSERT_TRUE(engine.FitToolLine(true));

    const CTool& tool = *engine.GetTool();
    EXPECT_NEAR(engine.GetEdgePos(kAxisX), kOnEdge.x + 0.3_mm, 1e-7);
    EXPECT_NEAR(tool.m_pEdge.at(0).x, kOnEdge.x + 0.3_mm, 1e-7);
    EXPECT_NEAR(-tool.m_dResult3 / tool.m_dResult1, kOnEdge.x + 0.3_mm, 1e-7);
}

TEST_F(StoredTools, ConvertAtThePositionOfTheImageWhenAsked) {
    // The position is read while the stage stands at kStage; the move to (0, 0) then shows that
    // the conversion takes the one read earlier. With signX at -1, 10 pixels right of the centre
    // give -0.1 mm.
    engine.ReadCurrentFlyPos(false);
    ws.StandAt(0, 0);
    engine.EnableReadCurrentPos(true);
    ws.Control().signX = -1;
    const EdgeStruct point = engine.ConvertEdgePoint({330, 220});
    EXPECT_NEAR(point.x, kStage.x - 0.1_mm, 1e-9);
    EXPECT_NEAR(point.y, kStage.y + 0.2_mm, 1e-9);
}

// Worked by hand: u = (x - 320) px sx and v = -(y - 240) py sy, turned by the camera's angle.
TEST_F(StoredTools, ConvertAPixelToTheStageAsTheCameraShowsIt) {
    struct Case {
        EdgeStruct pixel;
        int signX;
        double cameraAngle;
        PartPoint expected;
    };
    // At kHalfPi a pair (u, v) comes out as (v, -u): pixel (330, 240) has u = 0.1 mm and v = 0 and
    // lands 0.1 mm below the stage position.
    const Case cases[] = {
        {{330, 230}, 1, 0.0, {10.1_mm, 20.1_mm}},     {{320, 250}, 1, 0.0, {10.0_mm, 19.9_mm}},
        {{330, 230}, -1, 0.0, {9.9_mm, 20.1_mm}},     {{330, 240}, 1, kHalfPi, {10.0_mm, 19.9_mm}},
        {{320, 230}, 1, kHalfPi, {10.1_mm, 20.0_mm}},
    };
    ws.Control().pixelX = ws.Control().pixelY = 0.01_mm;
    ws.StandAt(10.0_mm, 20.0_mm);
    for (const Case& c : cases) {
        ws.Control().signX = c.signX;
        engine.GetVideoMapping().SetAngle(c.cameraAngle);
        const EdgeStruct point = engine.ConvertEdgePoint(c.pixel);
        EXPECT_NEAR(point.x, c.expected.x, 1e-9) << c.pixel.x << ", " << c.pixel.y;
        EXPECT_NEAR(point.y, c.expected.y, 1e-9) << c.pixel.x << ", " << c.pixel.y;
    }
}

// What a search or a count converts from the picture, and the found centre that the tool's panel
// shows, must lie where an edge tool puts the same pixel, lens offset included.
TEST_F(StoredTools, ConvertAPixelWithTheLensOffsetAsTheToolsDo) {
    auto zoom = std::make_unique<CZoom>();
    zoom->SetOffset(0, kAxisX, 0.3_mm);
    zoom->SetOffset(0, kAxisY, -0.2_mm);
    engine.AssignZoom(std::move(zoom));
    ws.Control().zoomOffset = true;
    ASSERT_TRUE(engine.ProcessTool());

    const EdgeStruct point = engine.ConvertEdgePoint(engine.GetTool()->GetCenter());
    EXPECT_NEAR(point.x, engine.GetEdgePos(kAxisX), 1e-9);
    EXPECT_NEAR(point.y, engine.GetEdgePos(kAxisY), 1e-9);
    // The values above start from the same pixel and agree to 1e-9; this one is compared with the
    // part's true edge, so a tenth of a pixel is left for the detection.
    EXPECT_NEAR(point.x, kOnEdge.x + 0.3_mm, 0.1 * ws.PixelSize());
    const EdgeStruct shown = engine.GetToolMachinePos();
    EXPECT_NEAR(shown.x, point.x, 1e-9);
    EXPECT_NEAR(shown.y, point.y, 1e-9);
}

// Drawing every step's tool over the picture must not hand the operator's tool their settings.
TEST_F(StoredTools, AreDrawnWithoutChangingTheToolInHand) {
    const auto first = engine.AddTool();
    engine.MoveTool({200, 100});
    const auto second = engine.AddTool();
    engine.MoveTool({420, 300});
    const CTool inHand = engine.GetActiveTool()->Get();
    const ToolType type = engine.GetToolID();

    for (const auto number : {first, second})
        engine.DrawTool(number);
    EXPECT_EQ(engine.GetToolID(), type);
    EXPECT_EQ(engine.GetToolPos(), (Point{420, 300}));
    EXPECT_EQ(engine.GetActiveTool()->Get(), inHand);
    EXPECT_TRUE(engine.IfToolMove({420, 300})) << "the handles follow the tool in hand";
    EXPECT_FALSE(engine.IfToolMove({200, 100}));
}

// An unknown type in a record leaves the Edge tool in hand active. After the refused EditTool no
// tool answers: processing fails, the interval reads 0 and AddTool returns 0, which is no record's
// number.
TEST_F(StoredTools, OfAnUnknownTypeDoNothing) {
    const auto number = engine.AddTool();
    engine.GetTool(number)->m_wType = ToolType{4711};
    ws.Control().toolRotate = true;
    EXPECT_FALSE(engine.RunTool(number));
    engine.ShowTool(number);
    engine.DrawTool(number);
    EXPECT_EQ(engine.GetToolString(number), "");
    EXPECT_EQ(engine.GetToolID(), ToolType::Edge);

    EXPECT_FALSE(engine.EditTool(ToolType{4711}));
    EXPECT_FALSE(engine.ProcessTool());
    EXPECT_EQ(engine.AddTool(), 0U);
    EXPECT_EQ(engine.GetToolInterval(), 0);
}

// The two tool steps take records 1 and 2, the line step gets 0 for none. The teach step .1 is
// listed not by its own name but as the second source of the line that uses it, Line1(2).
TEST_F(StoredTools, AreListedUnderTheirStepsAndEditedTogether) {
    const auto addStep = [this](StepKind kind, std::string name, std::vector<std::string> sources) {
        CItem item;
        item.m_wKind = kind;
        item.m_strName = std::move(name);
        item.m_arrName = std::move(sources);
        item.m_dwTool = kind == StepKind::Tool ? engine.AddTool() : 0;
        return item;
    };
    engine.AddItem(addStep(StepKind::Tool, "Edge1", {}));
    engine.AddTeachItem(addStep(StepKind::Tool, ".1", {}));
    engine.AddItem(addStep(StepKind::Line, "Line1", {"Edge1", ".1"}));

    engine.ListAllTools();
    std::vector<std::string> names;
    // The list holds copies, so moving them leaves the records alone until UpdateListTool writes
    // them back. That also renews the offset: y = 200 is 240 - 200 = 40 above the centre.
    for (CTool& copy : engine.GetListTools(ToolType::Edge)) {
        names.push_back(copy.m_strName);
        copy.SetPos({330, 200});
    }
    EXPECT_THAT(names, testing::ElementsAre("Edge1", "Line1(2)"));
    EXPECT_EQ(engine.GetTool(2)->m_wX, 420);
    engine.UpdateListTool();
    EXPECT_EQ(engine.GetTool(2)->m_wX, 330);
    EXPECT_EQ(engine.GetTool(2)->m_lOffsetY, 40);
}

// A number handed out twice would give two steps one setting. Past a thousand records the search
// starts at the count: with 1200 records numbered 2 to 1201 the free 1 is passed over.
TEST_F(StoredTools, AreNumberedFromTheirCountOnceThereAreOverAThousand) {
    CToolArray& tools = engine.GetProgramTools();
    for (std::uint32_t number = 2; number <= 1000; ++number)
        tools.SetAt(number, {});
    EXPECT_EQ(engine.GetToolNumber(), 1U);
    // The 999 records stay when the count is set to 0, as the 1202 below shows: 201 more make
    // 1200, the search starts at 1200 and finds 1200 and 1201 taken.
    engine.SetToolCount(0);
    for (std::uint32_t number = 1001; number <= 1201; ++number)
        tools.SetAt(number, {});
    EXPECT_EQ(engine.GetToolNumber(), 1202U);
    tools.SetAt(1202, {});
    tools.RemoveKey(600);
    EXPECT_EQ(engine.GetToolNumber(), 1203U) << "the freed 600 is passed over too";
}

class StoredToolsOnModel1 : public StoredTools {
protected:
    StoredToolsOnModel1() : StoredTools{1} {}
};

// Each round puts Edge2 in hand again before it sets the mode, so no round depends on what the one
// before it showed.
TEST_F(StoredToolsOnModel1, ReplaceTheOperatorsToolOnlyToRunOrBeModified) {
    const auto number = engine.AddTool();
    for (const auto& [mode, active] : {std::pair{WorkMode::Idle, ToolType::Edge2},
                                       {WorkMode::Run, ToolType::Edge},
                                       {WorkMode::Modify, ToolType::Edge}}) {
        engine.EditTool(ToolType::Edge2);
        engine.SetMode(mode);
        engine.ShowTool(number);
        EXPECT_EQ(engine.GetToolID(), active);
    }
}

// A machine of system code 3 in its idle mode leaves the operator's edge tool as it is: showing
// a stored circle tool neither makes it active nor moves the edge tool.
TEST(StoredToolsOnModel3, LeaveTheOperatorsEdgeToolAloneWhenShown) {
    for (const int model : {3, 10}) {
        WorkstationSpec spec;
        spec.model = model;
        Workstation ws{Part{}.Edge(kOnEdge, -90_deg), spec};
        CEngine& engine = ws.engine;
        PlaceEdgeTool(ws, kOnEdge, 0);
        const auto number = engine.AddTool();
        CTool& stored = *engine.GetTool(number);
        stored.m_wType = ToolType::Circle;
        stored.SetPos({100, 120});
        engine.EditTool(ToolType::Edge);
        const EdgeStruct centre = engine.GetTool()->GetCenter();
        engine.SetMode(WorkMode::Idle);
        engine.ShowTool(number, {}, true);
        if (model == 3) {
            EXPECT_EQ(engine.GetToolID(), ToolType::Edge);
            EXPECT_EQ(engine.GetTool()->GetCenter().x, centre.x);
            EXPECT_EQ(engine.GetTool()->GetCenter().y, centre.y);
        } else {
            EXPECT_EQ(engine.GetToolID(), ToolType::Circle) << "code 10 shows every tool";
        }
    }
}

// The first four points lie on a circle of radius 100 about (110, 300), which reaches column 10;
// the last four have the same radius about the image centre. Index 99 lies beyond the four points,
// yet one of them is removed.
TEST(ToolWizard, KnowsACircleThatLeavesNoRoomForItsTool) {
    Workstation ws;
    MarkForWizard(ws, {{10, 300}, {110, 200}, {210, 300}, {110, 400}});
    EXPECT_TRUE(ws.engine.IfToolWizardLargeCircle());
    EXPECT_FALSE(ws.engine.IfToolWizardLargeCircle(ToolType::Arc));
    ws.engine.RemoveToolWizard(99);
    EXPECT_FALSE(ws.engine.IfToolWizardLargeCircle()) << "three points make an arc";
    EXPECT_TRUE(ws.engine.IfToolWizardLargeCircle(ToolType::Circle));
    MarkForWizard(ws, {{220, 240}, {320, 140}, {420, 240}, {320, 340}});
    EXPECT_FALSE(ws.engine.IfToolWizardLargeCircle());
}

// Both groups are filled alike, so what differs after a load came from the file. They are declared
// after ws and so destroyed before the workstation whose engine their tools were given.
class Presets : public testing::Test {
protected:
    Presets() {
        for (CToolGroup* group : {&saved, &loaded}) {
            for (std::uint16_t type = 0; type < kToolTypeCount; ++type)
                group->Add(std::make_unique<CImageToolFeature>(ws.engine,
                                                               ToolTraits{.type = ToolType{type}}));
        }
    }

    Workstation ws;
    const std::filesystem::path folder = ws.engine.GetPath();
    CToolGroup saved;
    CToolGroup loaded;
};

TEST_F(Presets, BringBackTheFirstFourteenToolsAndResetThoseOffTheImage) {
    saved.GetTool(ToolType::Scan)->SetInterval(9);
    saved.GetTool(ToolType::Ball)->SetInterval(9);
    saved.GetTool(ToolType::Slot)->SetPos({5, 240});
    saved.SelectTool(ToolType::Arc);
    ASSERT_TRUE(saved.SaveToolPresets(folder));
    const Bytes file = ReadFile(folder / "tool.pst").value();
    // 2052 bytes are a head of 8 and 14 records of 146. The head holds the schema 5, the selected
    // type, 3 for Arc, and the count 14. Ball lies beyond the 14 and so keeps its interval of 1 on
    // loading.
    ASSERT_EQ(file.size(), 2052U);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 10),
              HandBytes{}.U16(5).U16(3).U32(14).U16(0).bytes);

    ASSERT_TRUE(loaded.LoadToolPresets(folder));
    EXPECT_EQ(loaded.Active(), loaded.GetTool(ToolType::Arc));
    EXPECT_EQ(loaded.GetTool(ToolType::Scan)->GetInterval(), 9);
    EXPECT_EQ(loaded.GetTool(ToolType::Ball)->GetInterval(), 1);
    EXPECT_EQ(loaded.GetTool(ToolType::Slot)->GetPos(), (Point{320, 240}));
}

// One missing byte makes the load fail, while a file of schema 3 counts as read and is ignored.
// Either way the interval stays 1 and no tool is selected.
TEST_F(Presets, ChangeNothingWhenTheFileIsCutShortOrTooOld) {
    saved.GetTool(ToolType::Crosshair)->SetInterval(9);
    ASSERT_TRUE(saved.SaveToolPresets(folder));
    Bytes file = ReadFile(folder / "tool.pst").value();
    file.pop_back();
    ASSERT_TRUE(SaveFile(folder / "tool.pst", file));
    EXPECT_FALSE(loaded.LoadToolPresets(folder));

    ASSERT_TRUE(SaveFile(folder / "tool.pst", HandBytes{}.U16(3).U16(1).bytes));
    EXPECT_TRUE(loaded.LoadToolPresets(folder));
    EXPECT_EQ(loaded.GetTool(ToolType::Crosshair)->GetInterval(), 1);
    EXPECT_EQ(loaded.Active(), nullptr);
}

// The group has a tool for each of its 20 types, so a count outside 0 to 20 is no file that it
// wrote: taking part of it would start the tools from another set of settings.
TEST_F(Presets, RefuseACountOfRecordsThatTheGroupCannotHold) {
    saved.GetTool(ToolType::Crosshair)->SetInterval(9);
    ASSERT_TRUE(saved.SaveToolPresets(folder));
    const Bytes whole = ReadFile(folder / "tool.pst").value();
    const Bytes records(whole.begin() + 10, whole.end());
    for (const std::int32_t count : {-1, 21, std::numeric_limits<std::int32_t>::min()}) {
        HandBytes file;
        file.U16(5).U16(0).I32(count);
        // Enough records after the count for the group to fill every one of its tools.
        for (int copy = 0; copy < 2; ++copy)
            file.bytes.insert(file.bytes.end(), records.begin(), records.end());
        ASSERT_TRUE(SaveFile(folder / "tool.pst", file.bytes));
        EXPECT_FALSE(loaded.LoadToolPresets(folder)) << count;
        EXPECT_EQ(loaded.GetTool(ToolType::Crosshair)->GetInterval(), 1) << count;
        EXPECT_EQ(loaded.Active(), nullptr) << count;
    }
}

// Schema 4 stored its records with 16-bit tool numbers.
TEST_F(Presets, ReadTheRecordsOfTheSchemaBeforeTheNewest) {
    HandBytes file;
    file.U16(4).U16(0).U32(1);
    // The 60 before the 40 is m_wSizeY, so the size reads back as 40 by 60. The offset (-20, 40)
    // at the end is the place (300, 200) seen from the centre (320, 240).
    file.U16(0).U16(7).U16(300).U16(200).U16(60).U16(40).U16(7).F64(2.0);
    file.F64(0).F64(0).F64(0).F64(0).F64(0).F64(0).F64(0).F64(12.5).U16(0).U16(0);
    file.F64(0).F64(8).U16(0).U16(0).U16(0).U16(0).U16(6).U16(0).U16(0);
    file.I32(0).I32(0).I32(0).I32(0).I32(-20).I32(40);
    ASSERT_TRUE(SaveFile(folder / "tool.pst", file.bytes));

    ASSERT_TRUE(loaded.LoadToolPresets(folder));
    const CTool& record = loaded.GetTool(ToolType::Crosshair)->Get();
    EXPECT_EQ(record.GetPos(), (Point{300, 200}));
    EXPECT_EQ((ToolSize{record.m_wSizeX, record.m_wSizeY}), (ToolSize{40, 60}));
    EXPECT_EQ(record.m_dDirection, 2.0);
    EXPECT_EQ(record.m_dThreshold, 12.5);
    EXPECT_EQ(record.m_wInterval, 6);
    EXPECT_EQ((Point{record.m_lOffsetX, record.m_lOffsetY}), (Point{-20, 40}));
    EXPECT_EQ(loaded.Active(), loaded.GetTool(ToolType::Crosshair));
}

}  // namespace
}  // namespace kep

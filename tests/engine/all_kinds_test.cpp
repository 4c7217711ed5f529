// Every image tool type has its tool. Every step kind has a row: a step is made as a text program
// makes it, saved in a part program and opened again, described for the program list and the set-up
// list, and run on the simulated machine among a tool, a circle and a frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/records/item_array.h"
#include "engine/core/step_kind.h"
#include "engine/devices/light_facet.h"
#include "engine/devices/step_lights.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/archive/archive.h"
#include "platform/files/files.h"
#include "sim/part.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using enum StepKind;

/// The fixture's steps that a row's step is built on.
enum class Sources { None, Circle, CircleAndTool };

/// How the step comes to be: through the handler's `Create`, as a text program makes it, or, for
/// a kind that text programs cannot make from these sources, as a file holds it.
enum class Made { ByCreate, ByHand };

// One line of the table behind both fixtures. The braces fill the members in order, so a row that
// gives `runStops` must also spell out `sources` and `made`; a row that stops early gets no
// sources, `ByCreate` and a run that must reach its end.
struct KindRow {
    StepKind kind;
    Sources sources = Sources::None;
    Made made = Made::ByCreate;
    /// Why a run of the program cannot come to its end; empty when it must.
    std::string_view runStops{};
};

// These texts are not compared with what the engine reports. A test asks only whether the text is
// empty and prints it when the run ended otherwise than the row says.
constexpr std::string_view kNoProbe = "the machine has no touch probe";
constexpr std::string_view kNoLaser = "the machine has no laser";
constexpr std::string_view kNoPlane = "a plane needs three points off one line";
constexpr std::string_view kNoPattern = "no pattern or font has been taught";
constexpr std::string_view kNoPeer = "no link peer answers";
constexpr std::string_view kNoTarget = "the step names nothing to go to or start";

constexpr Sources kCircle = Sources::Circle;
constexpr Sources kTwo = Sources::CircleAndTool;
constexpr Made kByHand = Made::ByHand;

// The order is that of `AllStepKinds()`, and a test below holds the table to it, so a new kind
// needs its row at the same place. `{Tool, kCircle}` says that `Create` must add the step and the
// run must finish. `{Probe, kCircle, kByHand, kNoProbe}` says that `Create` must add nothing and
// that the run must not finish. A row is wrong in either direction: a kind that begins to work
// also fails until its row is changed.
const KindRow kRows[] = {
    {Tool, kCircle},
    {RelativeTool, kCircle},
    {Point, kCircle},
    {Line, kTwo},
    {Plane, kTwo},
    {Line3D, kTwo},
    {Circle, kTwo},
    {Arc, kTwo},
    {Slot, kTwo, kByHand},
    {Probe, kCircle, kByHand, kNoProbe},
    {Group, kCircle},
    {DefineFeature, kCircle},
    {LaserLine, kCircle, Made::ByCreate, kNoLaser},
    {LaserArea, kCircle, Made::ByCreate, kNoLaser},
    {GageBall, kTwo, kByHand},
    {GageDiameter, kTwo, kByHand},
    {CreatePointBuffer},
    {AddPointBuffer, kTwo},
    {ClearPointBuffer},
    {UserFeature, kTwo, kByHand},
    {MoveTo, kCircle},
    {ScanTo, kTwo},
    {LaserPoint, kCircle, Made::ByCreate, kNoLaser},
    {Trace, kCircle},
    {LaserSetting, kCircle},
    {Frame, kCircle},
    {Zero, kCircle},
    {TranslateFrame, kCircle},
    {RotateFrame, kCircle},
    {Alignment, kTwo},
    {PrimaryPlane, kTwo, kByHand, kNoPlane},
    {SecondaryLine, kTwo},
    {ZeroPlane, kTwo, kByHand, kNoPlane},
    {Offset, kCircle},
    {Intersect, kTwo, kByHand},
    {Rotate, kTwo},
    {Parallel, kTwo, kByHand},
    {Bisect, kTwo},
    {Mirror, kTwo, kByHand},
    {Perpendicular, kTwo, kByHand},
    {Project, kTwo, kByHand},
    {Do},
    {While, Sources::None, Made::ByCreate, "a loop without its end is refused"},
    {Prompt},
    {Comment},
    {Input},
    {Delay},
    {CalibrateX},
    {CalibrateY},
    {SetCalibration},
    {InPort},
    {OutPort},
    {If, Sources::None, kByHand},
    {Else},
    {Elseif, Sources::None, kByHand},
    {Endif},
    {Camera},
    {SendCommand},
    {GetCommand, Sources::None, Made::ByCreate, kNoPeer},
    {Section},
    {Goto, Sources::None, Made::ByCreate, kNoTarget},
    {Label},
    {Execute, Sources::None, Made::ByCreate, kNoTarget},
    {Call, Sources::None, Made::ByCreate, kNoTarget},
    {Math},
    {FormFit, Sources::None, kByHand},
    {GetUserCommand},
    {SendUserCommand},
    {UserOutput},
    {Imaging},
    {DdeCommand},
    {Capture},
    {SendData},
    {Command},
    {Ocr, Sources::None, Made::ByCreate, kNoPattern},
    {PatternLoad},
    {PatternMatch, Sources::None, Made::ByCreate, kNoPattern},
    {FbPatternMatch, Sources::None, Made::ByCreate, kNoPattern},
    {AddResult},
    {InitVariable},
    {PopResult},
    {MoveToStep},
    {Copy},
    {ReadBarcode},
    {SendMsg},
    {GetMsg},
    {SetMotion},
    {Control},
    {Scan},
    {Profiling3D},
    {MeasureDistance, kCircle},
    {MeasureCircle, kCircle},
    {MeasurePosition, kCircle},
    {MeasureAngle, kCircle},
    {MeasureArea, kCircle, kByHand},
    {MeasureLinewidth, kTwo, kByHand},
    {MeasureCircularity, kCircle},
    {MeasureStraightness, kTwo},
    {MeasureFlatness, kTwo},
    {MeasureConcentricity, kTwo},
    {MeasureParallelism, kTwo},
    {MeasurePerpendicularity, kTwo},
    {MeasureAngularity, kTwo},
    {MeasureHeight, kCircle},
    {MeasureInterval, kTwo},
    {MeasureEllipse, kCircle},
    {MeasureSlot, kTwo, kByHand},
    {MeasureCircularRunout, kTwo},
    {MeasureSize, kCircle},
    {MeasureStatistics, kCircle},
    {CreateResultBuffer, kCircle, kByHand},
    {AddResultBuffer, kCircle, kByHand},
    {ClearResultBuffer, kCircle, kByHand},
    {MeasureInput, kCircle},
    {UserMeasurement, kTwo},
    {MeasureCurve, kTwo, kByHand},
    {MeasureProfile, kTwo, kByHand},
    {MeasureCone, kTwo, kByHand},
    {MeasureSphere, kTwo, kByHand},
    {MeasureCylinder, kTwo, kByHand},
    {MeasureLength, kTwo},
    {Count, kCircle},
    {MeasurePoint, kCircle},
    {MeasureLine, kCircle},
    {MeasurePlane, kTwo},
    {MeasureCircle3D, kTwo},
    {MeasureLine3D, kTwo},
    {MeasureAutoBall, kCircle},
    {MeasureAutoBallGrid, kCircle},
    {MeasureDetecting, kCircle},
    {MeasureCustom, kTwo, kByHand, "it stops the run when its value cannot be worked out"},
    {MeasureRgb, kCircle},
    {StoreImage},
    {LoadImage},
    {AddCount},
    {CheckCount, kCircle},
    {MeasureCount, kCircle, kByHand},
    {MeasureThickness, kTwo, kByHand},
};

// GoogleTest accepts only letters, digits and underscores in these names and wants each one once,
// which the kind's number gives as long as no kind has two rows.
std::string RowName(const testing::TestParamInfo<KindRow>& info) {
    return fmt::format("Kind{}", static_cast<int>(info.param.kind));
}

// Works only where the two objects are called `expected` and `actual`. The text of the member is
// printed on failure, and the check is not fatal, so one run reports each field that differs.
#define KEP_EXPECT_FIELD(field) EXPECT_EQ(expected.field, actual.field) << #field

// The overload for one result of a step; the overload for a whole step calls it for each pair of
// results.
void ExpectSameStoredFields(const CResult& expected, const CResult& actual) {
    KEP_EXPECT_FIELD(m_wType);
    KEP_EXPECT_FIELD(m_wUnit);
    KEP_EXPECT_FIELD(m_wOutput.word);
    KEP_EXPECT_FIELD(m_wPrint);
    KEP_EXPECT_FIELD(m_wPass);
    KEP_EXPECT_FIELD(m_strName);
    KEP_EXPECT_FIELD(m_strTitle);
    KEP_EXPECT_FIELD(m_strLoop);
    KEP_EXPECT_FIELD(m_strCell);
    KEP_EXPECT_FIELD(m_dFactor);
    KEP_EXPECT_FIELD(m_dOffset);
    KEP_EXPECT_FIELD(m_dActual);
    KEP_EXPECT_FIELD(m_dNominal);
    KEP_EXPECT_FIELD(m_dPlus);
    KEP_EXPECT_FIELD(m_dMinus);
    KEP_EXPECT_FIELD(m_dPos);
}

/// Every stored field, one by one, so that a failure names the field that was lost.
void ExpectSameStoredFields(const CItem& expected, const CItem& actual) {
    KEP_EXPECT_FIELD(m_strName);
    KEP_EXPECT_FIELD(m_strTitle);
    KEP_EXPECT_FIELD(m_strRefName);
    KEP_EXPECT_FIELD(m_strText);
    KEP_EXPECT_FIELD(m_wKind);
    KEP_EXPECT_FIELD(m_dwTool);
    KEP_EXPECT_FIELD(m_wIndex);
    KEP_EXPECT_FIELD(m_wGroup);
    KEP_EXPECT_FIELD(m_wImage);
    KEP_EXPECT_FIELD(m_wSubKind);
    KEP_EXPECT_FIELD(m_wNameIndex);
    KEP_EXPECT_FIELD(m_wStatus);
    KEP_EXPECT_FIELD(m_wLight);
    KEP_EXPECT_FIELD(m_wLight1);
    KEP_EXPECT_FIELD(m_dwKind.word);
    KEP_EXPECT_FIELD(m_dwState);
    KEP_EXPECT_FIELD(m_dwFlag.word);
    KEP_EXPECT_FIELD(m_dFOV);
    KEP_EXPECT_FIELD(m_dPoint);
    KEP_EXPECT_FIELD(m_dData);
    KEP_EXPECT_FIELD(m_dScale);
    KEP_EXPECT_FIELD(m_dData1);
    KEP_EXPECT_FIELD(m_dData2);
    KEP_EXPECT_FIELD(m_dValue);
    KEP_EXPECT_FIELD(m_dA);
    KEP_EXPECT_FIELD(m_dB);
    KEP_EXPECT_FIELD(m_dC);
    KEP_EXPECT_FIELD(m_dD);
    KEP_EXPECT_FIELD(m_arrName);
    KEP_EXPECT_FIELD(m_arrResult.size());
    // The sizes were compared just above without stopping the test, so the loop ends at the
    // shorter array. With two results expected and one found, the size is reported, the first pair
    // is compared and nothing is read past the end.
    for (std::size_t i = 0; i < std::min(expected.m_arrResult.size(), actual.m_arrResult.size());
         ++i) {
        ExpectSameStoredFields(expected.m_arrResult[i], actual.m_arrResult[i]);
    }
    KEP_EXPECT_FIELD(m_arrLine);
    KEP_EXPECT_FIELD(m_arrLine1);
}

#undef KEP_EXPECT_FIELD

/// A value in every stored field that no step is made with, from the kind's own number, so that a
/// field that is not saved comes back different. The name, kind, sources and tool stay, for the
/// file's checks of them.
void Stamp(CItem& item) {
    // For kind number 10 the seed is 17, and the index, group, image, sub-kind and status become
    // 18, 19, 20, 21 and 22. Neighbouring fields differ, so two that were stored in each other's
    // place are noticed as well as one that was lost.
    const auto seed = static_cast<std::uint16_t>(static_cast<int>(item.m_wKind) + 7);
    item.m_strTitle = fmt::format("title {}", seed);
    item.m_strRefName = fmt::format("ref {}", seed);
    item.m_strText = fmt::format("text {}", seed);
    item.m_wIndex = seed + 1;
    item.m_wGroup = seed + 2;
    item.m_wImage = seed + 3;
    item.m_wSubKind = seed + 4;
    item.m_wStatus = seed + 5;
    // The distance of a word from the start of its array is its index, so word i gets seed + 6 + i
    // and words that come back in another order are noticed.
    for (std::uint16_t& word : item.m_wLight)
        word = static_cast<std::uint16_t>(seed + 6 + (&word - item.m_wLight.data()));
    for (std::uint16_t& word : item.m_wLight1)
        word = static_cast<std::uint16_t>(seed + 10 + (&word - item.m_wLight1.data()));
    // The exclusive-or flips bits of the upper half only. The result differs from whatever the
    // step was made with, while the lower 16 bits keep their value.
    item.m_dwKind.word ^= 0x5A5A0000U;
    item.m_dwState = seed * 1000U + 9;
    // The fractions here and below are eighths and quarters, which binary floating point holds
    // exactly, so the comparison after reopening can ask for equality without a tolerance.
    item.m_dFOV = seed + 0.125;
    item.m_dPoint = {seed + 0.25, seed + 0.5, seed + 0.75, seed + 1.0};
    item.m_dData = seed + 1.25;
    item.m_dScale = {seed + 1.5, seed + 1.75, seed + 2.0, seed + 2.25};
    item.m_dData1 = seed + 2.5;
    item.m_dData2 = seed + 2.75;
    item.m_dValue = {seed + 3.0, seed + 3.25, seed + 3.5, seed + 3.75};
    item.m_dA = seed + 4.0;
    item.m_dB = seed + 4.25;
    item.m_dC = seed + 4.5;
    item.m_dD = seed + 4.75;
    // The result goes behind those that the step already holds, so a run's results are stored
    // along with it and the length of the array is part of what must come back.
    CResult result;
    result.m_strName = item.m_strName;
    result.m_strTitle = "Stamp";
    result.m_dActual = seed + 5.0;
    result.m_dPos = {seed + 5.25, 1, 2, 3};
    item.m_arrResult.push_back(result);
    // The two lists differ in length and content, so one stored in place of the other is noticed.
    item.m_arrLine = {seed, 1, 2};
    item.m_arrLine1 = {3, seed};
}

// Each row gets a workstation of its own whose program holds three steps: the edge tool, the
// circle and the frame on that circle. The step under test is appended behind them, at index 3.
class AllKinds : public testing::TestWithParam<KindRow> {
protected:
    static constexpr int kMainLights[] = {kTopLight, kBottomLight, kAuxLight};
    static constexpr PartPoint kHole{0.1, 0.05};

    AllKinds() {
        ws.Control().axes = 3;
        // The steps that keep pictures keep them there.
        ws.Control().imageFolder = (ws.installation / "Image").string();
        // The names are kept because a step refers to its sources by name, through `m_arrName`.
        m_tool = ws.TeachToolAt(ToolType::Edge, {0.4, 0.0}, 0.0).m_strName;
        m_circle = ws.TeachCircleAt(kHole).m_strName;
        // The text program commands the lights that the circle was taught under.
        for (const int light : kMainLights)
            ws.engine.SetLightCommand(light, ws.engine.GetLight(light));
        CItem frame;
        frame.m_strName = "Datum";
        frame.m_arrName = {m_circle};
        ws.engine.GetFeature(Frame)->Create(frame);
        // A row's step brings its sources in its own `m_arrName`, so the engine's array is left
        // empty here.
        ws.engine.ClearNameArray();
        // A constructor cannot use the fatal `ASSERT_` checks, since they return from the
        // function. Taking the messages also empties the list for the test that follows.
        EXPECT_THAT(ws.StepNames(), testing::ElementsAre(m_tool, m_circle, "Datum"));
        EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
    }

    // The circle always comes before the tool among the sources. The step is only built here, not
    // added to the program, and the row is passed in rather than taken from `GetParam()`, so a
    // test without a parameter can call this too.
    CItem NewStep(const KindRow& row) const {
        CItem item;
        item.m_strName = "Step";
        item.m_wKind = row.kind;
        if (row.sources != Sources::None)
            item.m_arrName.push_back(m_circle);
        if (row.sources == Sources::CircleAndTool)
            item.m_arrName.push_back(m_tool);
        // A text program gives a move the lights that it commands; a Tool step takes them itself.
        if (row.kind == MoveTo) {
            // The levels are those that the constructor commanded, which are the ones the circle
            // was taught under.
            LitStep lit{item};
            for (const int light : kMainLights)
                lit.SetLevel(light, ws.engine.GetLightCommand(light));
        }
        return item;
    }

    /// Saves the program, opens it again and returns the step at the line.
    CItem& Reopened(int line) {
        // Opening replaces the program that the engine holds, so a caller must compare with a copy
        // of its step and not with a reference taken earlier. The returned reference likewise
        // serves only until the next opening. The checks are not fatal because the function
        // returns a value.
        const auto path = ws.installation / "Program/all kinds.prg";
        EXPECT_TRUE(ws.engine.FileSave(path));
        EXPECT_TRUE(ws.engine.FileOpen(path));
        return *ws.engine.GetItem(line);
    }

    // `GetSetup` leaves its lines in the engine's setup array, and they are joined from there.
    // Each line adds a line break, so the text is empty only when there were no lines at all.
    std::string SetupText(CItem& item) {
        CFeature& handler = *ws.engine.GetFeature(item.m_wKind);
        EXPECT_TRUE(handler.GetSetup(item, CFeature::kCompactLayout));
        std::string text;
        for (int i = 0; i < ws.engine.GetSetupArraySize(); ++i)
            text += ws.engine.GetSetupString(i) + "\n";
        return text;
    }

    // The hole lies at `kHole`, where the constructor and the check after the run both teach a
    // circle, so there is an edge to find each time.
    Workstation ws{Part{}.Plate({0, 0}, 0.8, 0.6).Hole(kHole, 0.1)};
    std::string m_tool;
    std::string m_circle;
};

// The set counts distinct tool objects. If one object served two types, the set would be smaller
// than the number of types. The null check is fatal because the next line uses the pointer.
TEST(AllToolTypes, HaveATypeEach) {
    const Workstation ws;
    std::set<const CImageToolFeature*> tools;
    for (std::uint16_t type = 0; type < kToolTypeCount; ++type) {
        const CImageToolFeature* tool = ws.engine.GetToolFeature(ToolType{type});
        ASSERT_NE(tool, nullptr) << type;
        EXPECT_EQ(tool->IsA(), ToolType{type});
        tools.insert(tool);
    }
    EXPECT_EQ(tools.size(), static_cast<std::size_t>(kToolTypeCount));
}

// Goes through all 65,536 values of a 16-bit number. The counter is an `int` because a 16-bit one
// would wrap to 0 after 0xFFFF and the loop would not end. The numbers are collected in rising
// order and compared in order, so `AllStepKinds()` must be sorted by number.
TEST(AllKindsTable, AreTheOnlyNumbersWithAHandler) {
    Workstation ws;
    std::vector<StepKind> handled;
    for (int number = 0; number <= 0xFFFF; ++number) {
        if (ws.engine.GetFeature(StepKind(number)))
            handled.push_back(StepKind(number));
    }
    EXPECT_THAT(handled, testing::ElementsAreArray(AllStepKinds()));
}

// The comparison covers order and length, so a missing row, a doubled row and a row out of place
// each fail.
TEST(AllKindsTable, HasARowForEveryKindInItsOrder) {
    std::vector<StepKind> kinds;
    for (const KindRow& row : kRows)
        kinds.push_back(row.kind);
    EXPECT_THAT(kinds, testing::ElementsAreArray(AllStepKinds()));
}

TEST_P(AllKinds, IsMadeSavedReopenedDescribedAndRun) {
    const KindRow& row = GetParam();
    CFeature* handler = ws.engine.GetFeature(row.kind);
    ASSERT_NE(handler, nullptr) << "no handler";
    EXPECT_EQ(handler->IsA(), row.kind);
    EXPECT_EQ(handler->IsKind(), CategoryOf(row.kind));
    EXPECT_EQ(handler->GetItemName(), ItemNameOf(row.kind));

    // The total before the step is added is also the step's index afterwards, since indexes count
    // from 0 and new steps go to the end.
    const int before = ws.engine.GetTotal();
    handler->Create(NewStep(row));
    // Whether the handler took the step is read from the total: a refusal leaves it as it was. The
    // row has to agree, so a `ByHand` kind that `Create` accepts fails as well.
    const bool created = ws.engine.GetTotal() == before + 1;
    EXPECT_EQ(created, row.made == Made::ByCreate) << "Create";
    if (!created) {
        // `created` is also false if more than one step was added, and this check rules that out
        // before the step is put into the program directly, past its handler.
        ASSERT_EQ(ws.engine.GetTotal(), before);
        ws.engine.GetProgramItems().AddItem(NewStep(row));
        ASSERT_EQ(ws.engine.GetTotal(), before + 1);
    }
    // A copy, because the reopening below replaces the step that the engine holds.
    const CItem made = *ws.engine.GetItem(before);
    EXPECT_EQ(made.m_wKind, row.kind);

    CItem& reopened = Reopened(before);
    ExpectSameStoredFields(made, reopened);

    // The program list shows a line in one of its two forms.
    std::string listed = handler->GetString(CFeature::kWithName, reopened);
    // Some kinds give no text while `lineDetail` is on. They are asked again with it off, and the
    // switch is then set on for the rest of the test.
    if (listed.empty()) {
        ws.Control().lineDetail = false;
        listed = handler->GetString(CFeature::kWithName, reopened);
        ws.Control().lineDetail = true;
    }
    EXPECT_THAT(listed, Not(IsEmpty()));
    EXPECT_THAT(listed, Not(HasSubstr("---")));
    const std::string setup = SetupText(reopened);
    EXPECT_THAT(setup, Not(IsEmpty()));
    EXPECT_THAT(setup, Not(HasSubstr("---")));

    // Reaching the end and having an empty `runStops` must go together: a row with a reason fails
    // if its run does finish.
    const bool ranToItsEnd = ws.Run();
    EXPECT_EQ(ranToItsEnd, row.runStops.empty()) << row.runStops;
    // Whatever the run came to, the engine goes on working.
    if (ws.engine.GetMode() != WorkMode::Idle) {
        // A run that stopped midway can leave the engine in another mode, and it has to be
        // cancelled before anything new can be taught.
        EXPECT_TRUE(ws.stepper.Cancel());
    }
    // The messages of the run are thrown away unchecked, since they differ from kind to kind.
    // Teaching a circle then shows that the engine still works.
    ws.desktop.TakeMessages();
    EXPECT_EQ(ws.engine.GetMode(), WorkMode::Idle);
    EXPECT_NO_THROW(ws.TeachCircleAt(kHole));

    // Looked up afresh after the run and the teaching. The circle was taught behind this step, so
    // the index still holds, and the fatal name check confirms it before the step is overwritten.
    CItem& step = *ws.engine.GetItem(before);
    ASSERT_EQ(step.m_strName, made.m_strName);
    // The first round trip covered only the values that the step was made with, and a lost field
    // that held its default would pass there. The second one has a telling value in the remaining
    // fields.
    Stamp(step);
    const CItem stamped = step;
    ExpectSameStoredFields(stamped, Reopened(before));
}

INSTANTIATE_TEST_SUITE_P(Rows, AllKinds, testing::ValuesIn(kRows), RowName);

// Used with `TEST_F`, without a parameter. That works because nothing in the base fixture calls
// `GetParam()`.
class AllKindsInOneProgram : public AllKinds {
protected:
    // Stores the whole program in memory, without a file. Each call does it anew, so the result
    // always reflects the program as it stands.
    Bytes Stored() {
        Archive archive = Archive::ForStoring();
        ws.engine.Serialize(archive);
        return archive.Stored();
    }
};

// Steps of every kind, over and over, fill a file much longer than the pieces it is written and
// read in: the file holds the bytes of storing the program whole, and opens back to them.
TEST_F(AllKindsInOneProgram, IsSavedAndOpenedByteForByte) {
    int made = 0;
    // 3 << 19 is 1,572,864 bytes. The size is looked at only after a full pass through the table,
    // so every kind occurs equally often and the program may end somewhat above the limit.
    while (Stored().size() < (std::size_t{3} << 19)) {
        for (const KindRow& row : kRows) {
            const int before = ws.engine.GetTotal();
            CItem step = NewStep(row);
            // The running number gives each step a name of its own: Step1, Step2 and so on across
            // the passes.
            step.m_strName = fmt::format("Step{}", ++made);
            ws.engine.GetFeature(row.kind)->Create(step);
            // The total shows a refusal, and the step is then added directly, so `row.made` is not
            // needed here.
            if (ws.engine.GetTotal() == before)
                ws.engine.GetProgramItems().AddItem(step);
            ASSERT_EQ(ws.engine.GetTotal(), before + 1) << made;
            Stamp(*ws.engine.GetItem(before));
        }
    }
    ws.desktop.TakeMessages();
    const Bytes whole = Stored();
    const int total = ws.engine.GetTotal();

    const auto path = ws.installation / "Program/all kinds.prg";
    ASSERT_TRUE(ws.engine.FileSave(path));
    // Compared inside `EXPECT_TRUE` so that a difference is reported in one line and not as a
    // print of both long byte arrays.
    EXPECT_TRUE(ReadFile(path) == whole);
    // The program is emptied first, so the steps counted after the opening can have come only from
    // the file.
    ws.engine.FileNew();
    ASSERT_TRUE(ws.engine.FileOpen(path));
    EXPECT_EQ(ws.engine.GetTotal(), total);
    EXPECT_TRUE(Stored() == whole);
}

}  // namespace
}  // namespace kep

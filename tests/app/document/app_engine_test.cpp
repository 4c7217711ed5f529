/*
 * Drives the engine through its public calls and checks character reading, the choice of source
 * steps, finding and naming steps, the run header and stage moves. Each test calls Start to bring
 * up the engine, then works on a program or picture it builds itself. Where a call opens a dialog,
 * the answer is queued beforehand, because the call gives its result after the dialog has closed.
 */
#include <gmock/gmock.h>

#include "engine/core/handlers/feature.h"
#include "engine/core/program/run_header.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "platform/threads/engine_lock.h"
#include "platform/threads/worker.h"
#include "support/picture/dib_image.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::StartsWith;
using AppEngine = ProgramTest;

TEST_F(AppEngine, ReadsTheCharactersOfTheAnalysisPicture) {
    Start();
    Surface surface({300, 80}, Color::Grey(235));
    Canvas canvas(surface);
    canvas.SetFont({.family = "DejaVu Sans Mono", .height = 32});
    canvas.SetTextColor(Color::Grey(20));
    canvas.Text({20, 20}, "K3X07Z");
    Engine().GetAnalysisImage().GetImage().SetPicture(surface.ToPicture());

    // Starting from "old" shows that a refused reading empties the text instead of leaving the
    // last result in it.
    std::string text = "old";
    EXPECT_FALSE(Engine().IPOCRProcess(0, text)) << "reading was not started";
    EXPECT_EQ(text, "");
    Engine().IPOCRInit(0);
    EXPECT_TRUE(Engine().IPOCRProcess(0, text));
    EXPECT_EQ(text, "K3X07Z");
    Engine().IPOCRClose();
    EXPECT_FALSE(Engine().IPOCRProcess(0, text));
}

TEST_F(AppEngine, OffersTheEarlierStepsOfTheSameShapeAsAnotherSource) {
    Start();
    AddPlainStep("A");
    AddPlainStep("Edge", KindBit::Line);
    AddPlainStep("B");
    CItem& built = AddPlainStep("Built", KindBit::Point, {"B", ".1"});
    AddPlainStep("Later");
    CFeature& handler = *Engine().GetFeature(built);

    // Edge is left out for its kind and Later because it comes after Built. One queued answer
    // serves both calls below: entry 0 turns "B" into "A", while ".1" passes through unchanged.
    dialogs.Expect([](WindowDriver& browser) {
        EXPECT_THAT(browser.EntriesOf(Id::Selection),
                    ElementsAre(StartsWith("A :"), StartsWith("B :")));
        browser.Choose(Id::Selection, 0);
        browser.Ok();
    });
    EXPECT_TRUE(Engine().DoModify(0, handler, built));
    EXPECT_TRUE(Engine().DoModify(1, handler, built));
    EXPECT_THAT(built.m_arrName, ElementsAre("A", ".1"));
}

TEST_F(AppEngine, FindsAStepByPartOfItsNameEvenFromAnotherThread) {
    Start();
    for (const char* name : {"Bore1", "Edge", "TopBore"})
        AddPlainStep(name);
    EXPECT_EQ(Engine().FindItemLine("edge"), 1);
    EXPECT_EQ(Engine().FindItemLine("Slot"), kNoLine);

    dialogs.Expect([](WindowDriver& browser) {
        browser.Choose(Id::Selection, "TopBore");
        browser.Ok();
    });
    int line = kNoLine;
    const Worker asker{"asker", [&] {
                           const EngineLock lock;
                           line = Engine().FindItemLine("bore");
                       }};
    // The worker's search needs a dialog, so this thread keeps serving events instead of blocking
    // on the worker. The line is read after the worker is done.
    ASSERT_TRUE(ServeUntil([&] { return asker.IsDone(); }));
    EXPECT_EQ(line, 2);
}

TEST_F(AppEngine, TakesATypedNameOnlyIfAStepMayHaveIt) {
    Start();
    AddPlainStep("Taken");
    Engine().GetControl().autoName = false;
    for (const auto& [typed, name] :
         {std::pair{"Bore", "Bore"}, {"taken", "Circle1"}, {".5", "Circle2"}}) {
        dialogs.Expect([text = typed](WindowDriver& input) {
            input.Type(Id::Value, text);
            input.Ok();
        });
        // "taken" clashes with Taken despite its case, and ".5" is refused too, so each falls back
        // to a default name. The number moves on to Circle2 although no step called Circle1 was
        // added.
        EXPECT_EQ(Engine().AssignItemName(NameSlot::Circle), name);
    }
}

TEST_F(AppEngine, ReadsTheRunHeaderFromTheOperatorListAndStampsItsDates) {
    // The s suffix matters: the list holds zero bytes, and a plain C string would end at the first
    // one.
    const std::string list = "\3\0\2\0\0\0\2\0\3Who\3Day\1\0\3Ann"s;
    home.Write("Settings/operator.pst", list);
    Start();
    RunHeader& header = Engine().GetRunHeader();
    EXPECT_EQ(header.names[1], "Day");

    home.Write("Settings/operator.pst", "\3\0\2\0\0\0\1\0\3Cut\1\0\3B"s);
    // A refused list leaves the names read at Start in place.
    EXPECT_FALSE(Engine().SetupTool());
    EXPECT_EQ(header.names[0], "Who");

    header.types[1] = HeaderField::Date;
    RUN_STRUCT position;
    Engine().Run(position);
    EXPECT_THAT(header.values, ElementsAre("Ann", testing::MatchesRegex("[0-9]+/[0-9]+/[0-9]{4}")));
}

TEST_F(AppEngine, KnowsWhoMovesTheStage) {
    for (const auto& [model, type] :
         {std::pair{99, MoveType::None}, {999, MoveType::Manual}, {1000, MoveType::Motorised}}) {
        Start({.model = model, .simulated = true});
        EXPECT_EQ(Engine().GetMoveType(), type) << model;
    }
    // The last Start of the loop, with model 1000, is still in force. From X 1.0 a relative 0.5
    // ends at 1.5; from Y 2.0 an absolute 0.5 ends at 0.5, not 2.5.
    Stage().JumpTo({1.0, 2.0, 0.0});
    Engine().MoveStage(kAxisX, 0.5, Positioning::Relative);
    Engine().MoveStage(kAxisY, 0.5, Positioning::Absolute);
    ASSERT_TRUE(Stage().WaitMoveDone());
    EXPECT_NEAR(Stage().TruePosition()[kAxisX], 1.5, 1e-4);
    EXPECT_NEAR(Stage().TruePosition()[kAxisY], 0.5, 1e-4);
}

}  // namespace
}  // namespace kep

/*
 * Checks what the document holds between commands: selected lines, saved graph views, the captured
 * region's size, and the tools and commands a machine offers. The tests start the program
 * themselves, because model, optics and profile decide what they find, and two of them start it
 * repeatedly to compare machines.
 */
#include <gmock/gmock.h>

#include "app/document/menu_choice.h"
#include "engine/tools/finders/tool_types.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using DocumentState = ProgramTest;

TEST_F(DocumentState, TogglesTheCurrentLineInOrderAndAppendsOthers) {
    Start();
    for (int line = 0; line < 8; ++line)
        AddPlainStep("P" + std::to_string(line));
    Engine().SetActiveLine(7);
    for (const int line : {3, 70000, 3, kNoLine, 5})
        Doc().SelectLine(line);
    EXPECT_THAT(Doc().GetSelectedLines(), ElementsAre(3, 7, 70000, 5));

    Engine().SetActiveLine(5);
    Doc().SelectLine(kNoLine);
    EXPECT_THAT(Doc().GetSelectedLines(), ElementsAre(3, 7, 70000));
}

TEST_F(DocumentState, RemembersTheLastTenViews) {
    Start();
    VIEWPORT_STRUCT& viewport = Doc().GetGraphViewport(0);
    for (int scale = 1; scale <= 11; ++scale) {
        viewport.scale = scale;
        Doc().SaveGraphView();
    }
    viewport.digits = 4;
    // Eleven saves leave the scales 11 down to 2, as the oldest is dropped. One restore more finds
    // nothing and leaves the viewport as it is.
    for (int scale = 11; scale >= 2; --scale) {
        Doc().RestoreGraphView();
        EXPECT_EQ(viewport.scale, scale);
    }
    EXPECT_FALSE(Doc().HasSavedGraphView());
    Doc().RestoreGraphView();
    EXPECT_EQ(viewport.scale, 2);
    EXPECT_EQ(viewport.digits, 4);
}

TEST_F(DocumentState, CapturesInMultiplesOfEight) {
    Start({.model = 3000, .simulated = true, .optics{.imageSize{1023, 767}}});
    Camera().EnableScaled(false);
    EXPECT_EQ(Doc().GetRoiImageSize(), (Size{1016, 760}));
    // The width 100 goes down to 96, but the inverted height 15 - 20 = -5 comes back unrounded.
    EXPECT_EQ(Doc().GetRoiImageSize(Rect{100, 20, 200, 15}), (Size{96, -5}));
    Settings().system.imageSource = ImageSource::File;
    Doc().SetImageRoi({10, 10, 110, 60});
    EXPECT_EQ(Doc().GetRoiImageSize(), (Size{96, 48}));
}

TEST_F(DocumentState, OffersOnlyWhatTheMachineHas) {
    Start({.model = 3000, .simulated = true});
    EXPECT_EQ(Doc().ListIndexFromToolType(ToolType::Focus), 6);
    EXPECT_TRUE(MachineOffers(CommandId::InPort));
    EXPECT_FALSE(MachineOffers(CommandId::DeviceOn));

    Start({.model = 3000});
    EXPECT_FALSE(MachineOffers(CommandId::InPort));

    Start({.model = 30});
    EXPECT_EQ(Doc().ListIndexFromToolType(ToolType::Focus), -1);
    // Index 6 meant Focus on model 3000, so an index holds for one model and must not be carried
    // to another.
    EXPECT_EQ(Doc().ToolTypeFromListIndex(6), ToolType::CrossTarget);
    EXPECT_EQ(Doc().ToolTypeFromListIndex(9), std::nullopt);
}

TEST_F(DocumentState, ThePartViewsStartAtAScaleThatFitsTheLongerTravel) {
    Start({.profile = "[XAxis]\nSize=200\n[YAxis]\nSize=100\n"});
    for (const int n : {0, 1}) {
        const VIEWPORT_STRUCT& viewport = Doc().GetGraphViewport(n);
        EXPECT_EQ(viewport.rect, (Rect{0, 0, 500, 400})) << n;
        EXPECT_EQ(viewport.frame, -1) << n;
        EXPECT_EQ(viewport.colors, (std::array{kBlack, kWhite, kRed, kBlue, kGreen, kCyan})) << n;
        EXPECT_EQ(viewport.origin, (Point{1000, 1000})) << n;
        EXPECT_DOUBLE_EQ(viewport.scale, 10.0) << n;
        EXPECT_EQ(viewport.travel, (std::array{200.0, 100.0})) << n;
        EXPECT_EQ(viewport.spanPerPixel, (std::array{100.0, 100.0})) << n;
        EXPECT_EQ(viewport.angles, (std::array{0.0, 0.0, 0.0})) << n;
    }
}

TEST_F(DocumentState, OffersToParkAZAxisThatHasNoScale) {
    // The question needs model 3000 and a Z clearly off zero: 0.0005 is close enough to pass, and
    // model 2999 does not ask even at 1.0.
    for (const auto& [model, z, asks] :
         {std::tuple{3000, -0.002, true}, {3000, 0.0005, false}, {2999, 1.0, false}}) {
        Start({.model = model, .simulated = true});
        Stage().GetAxisConfig(kAxisZ).hasScale = 0;
        Stage().JumpTo({1.0, 2.0, z});
        if (asks)
            desktop.WillAnswer(Answer::Yes);
        App().ExitInstance();
        // The flag is compared as a count: one message if asked, otherwise none.
        EXPECT_EQ(desktop.TakeMessages().size(), asks);
        EXPECT_NEAR(Stage().TruePosition()[kAxisZ], asks ? 0.0 : z, 1e-4);
    }
}

}  // namespace
}  // namespace kep

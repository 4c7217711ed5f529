/*
 * Checks the picture operations one by one, then chains of them, then the images that run a chain.
 * Small grey pictures with hand-calculated results go through single operations, and refused
 * values must leave the picture as it was. A chain applies its entries in order, and an image runs
 * whichever chain is current. The chains and the current number are shared by all images and
 * outlive them, so what one test leaves in a chain can reach the next.
 */
#include "support/picture/processing.h"
#include "support/picture/lead_image.h"

#include <gmock/gmock.h>

#include <vector>

namespace kep {
namespace {

using testing::ElementsAreArray;

// Bytes are given row by row without padding, one per pixel. There may be no more of them than the
// picture has, since std::copy does not check the target's size.
Picture Grey(Size size, std::vector<std::uint8_t> bytes) {
    Picture picture{size, 8};
    std::copy(bytes.begin(), bytes.end(), picture.Bytes().begin());
    return picture;
}

std::vector<std::uint8_t> BytesOf(const Picture& picture) {
    return {picture.Bytes().begin(), picture.Bytes().end()};
}

/// Three grey pixels of 10, 100 and 200.
Picture Ramp() {
    return Grey({3, 1}, {10, 100, 200});
}

/// 3 x 3 of 50 with 250 in the middle.
Picture Spike() {
    return Grey({3, 3}, {50, 50, 50, 50, 250, 50, 50, 50, 50});
}

TEST(Processing, EachOperationChangesTheBytesAsItsFormulaSays) {
    // Results are rounded to the nearest whole number and held within 0 to 255. Contrast 100 takes
    // 10 to -108, stored as 0, and 200 to 272, stored as 255; gamma 2 takes 10 to 50.5 less a
    // trace, stored as 50; stretching takes 100 to 120.8, stored as 121.
    struct {
        const char* name;
        Picture picture;
        ProcessKind kind;
        double value;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"brighter", Ramp(), ProcessKind::Brightness, 20, {30, 120, 220}},
        {"darker, stopping at black", Ramp(), ProcessKind::Brightness, -20, {0, 80, 180}},
        // 2 (b - 128) + 128
        {"twice the contrast", Ramp(), ProcessKind::Contrast, 100, {0, 72, 255}},
        // 255 (b / 255)^0.5
        {"gamma 2", Ramp(), ProcessKind::GammaCorrect, 200, {50, 160, 226}},
        // (b - 10) 255 / 190
        {"stretched from 10 to 200", Ramp(), ProcessKind::HistoContrast, 0, {0, 121, 255}},
        {"two levels", Ramp(), ProcessKind::Posterize, 2, {0, 0, 255}},
        // Every 3 x 3 window, edges repeated, holds the spike once: (8 x 50 + 250) / 9.
        {"averaged", Spike(), ProcessKind::Average, 3, std::vector<std::uint8_t>(9, 72)},
        {"median", Spike(), ProcessKind::Median, 3, std::vector<std::uint8_t>(9, 50)},
        // 2 b - 72.2
        {"sharpened", Spike(), ProcessKind::Sharpen, 100, {28, 28, 28, 28, 255, 28, 28, 28, 28}},
        {"a window of 1", Spike(), ProcessKind::Average, 1, BytesOf(Spike())},
        {"grey has no hue", Ramp(), ProcessKind::Hue, 90, {10, 100, 200}},
    };
    for (auto& each : cases) {
        SCOPED_TRACE(each.name);
        ASSERT_TRUE(ApplyProcess(each.picture, each.kind, each.value));
        EXPECT_THAT(BytesOf(each.picture), ElementsAreArray(each.expected));
    }
}

TEST(Processing, HueTurnsAndSaturationFadesAColour) {
    Picture red{{1, 1}, 24};
    red.SetColor(0, 0, kRed);
    Picture turned = red;
    ASSERT_TRUE(ApplyProcess(turned, ProcessKind::Hue, 120));
    EXPECT_EQ(turned.ColorAt(0, 0), (Color{0, 255, 0}));
    Picture faded = red;
    ASSERT_TRUE(ApplyProcess(faded, ProcessKind::Saturation, -100));
    // Fading keeps the largest channel, 255, and raises the others to it, so red ends as white and
    // not as a middle grey.
    EXPECT_EQ(faded.ColorAt(0, 0), (Color{255, 255, 255}));
}

TEST(Processing, RefusesWhatItCannotDoAndLeavesThePicture) {
    // Each value lies just or far outside what its operation accepts. The last one does not fit a
    // 32-bit int, and converting such a double is undefined in C++, so the limit has to be tested
    // before the conversion.
    const struct {
        const char* name;
        ProcessKind kind;
        double value;
    } cases[] = {
        {"gamma 0", ProcessKind::GammaCorrect, 0},
        {"one level", ProcessKind::Posterize, 1},
        {"less than no contrast", ProcessKind::Contrast, -150},
        {"half of the pixels left out", ProcessKind::HistoContrast, 50},
        // The ramp is 3 wide: no window need be wider than 7.
        {"an average over 9", ProcessKind::Average, 9},
        {"a median over 99999", ProcessKind::Median, 99999},
        {"a window past any whole number", ProcessKind::Median, 1e12},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Picture picture = Ramp();
        EXPECT_FALSE(ApplyProcess(picture, each.kind, each.value));
        EXPECT_EQ(picture, Ramp());
    }
    // A 16-bit picture is refused for its depth, though the same operation works on 8 bits.
    Picture deep{{2, 2}, 16, 7};
    EXPECT_FALSE(ApplyProcess(deep, ProcessKind::Brightness, 1));

    CProcess chain;
    chain.Add({ProcessKind::Brightness, 20});
    // Add takes the value 0 without complaint; it is Run that fails on it. By then the brightness
    // step has succeeded, yet none of its effect may remain in the picture.
    chain.Add({ProcessKind::Posterize, 0});
    Picture picture = Ramp();
    EXPECT_FALSE(chain.Run(picture)) << "a chain that fails half way";
    EXPECT_EQ(picture, Ramp());
}

TEST(Processing, EntriesAreInsertedAndRemovedInPlaceUpToTheCapacity) {
    CProcess chain;
    chain.Add({ProcessKind::Brightness, 1});
    chain.Add({ProcessKind::Contrast, 2});
    ASSERT_TRUE(chain.Insert(0, {ProcessKind::Median, 3}));
    ASSERT_EQ(chain.GetCount(), 3);
    EXPECT_EQ(chain.GetAt(0).kind, ProcessKind::Median);
    EXPECT_EQ(chain.GetAt(1).kind, ProcessKind::Brightness);
    EXPECT_EQ(chain.GetAt(2).kind, ProcessKind::Contrast);
    // With three entries the valid places are 0 to 3, where 3 would append; 4 would leave a gap.
    EXPECT_FALSE(chain.Insert(4, {ProcessKind::Hue, 0}));
    ASSERT_TRUE(chain.Remove(1));
    EXPECT_EQ(chain.GetAt(1).kind, ProcessKind::Contrast);
    // Two entries are left, at 0 and 1, so 2 is already past the end.
    EXPECT_FALSE(chain.Remove(2));

    // Ends when Add refuses, which must happen exactly at the capacity.
    while (chain.Add({ProcessKind::Hue, 0})) {
    }
    EXPECT_EQ(chain.GetCount(), CProcess::kCapacity);
    EXPECT_FALSE(chain.Insert(0, {ProcessKind::Hue, 0}));
}

TEST(Processing, AnImageRunsItsCurrentChainAndChainZeroHoldsTheDefaults) {
    CLeadImage image{Ramp()};
    const CProcess& defaults = image.GetProcess(0);
    ASSERT_EQ(defaults.GetCount(), kProcessKinds);
    for (int kind = 0; kind < kProcessKinds; ++kind) {
        EXPECT_EQ(defaults.GetAt(kind).kind, static_cast<ProcessKind>(kind));
        EXPECT_EQ(defaults.GetAt(kind).value, DefaultProcessValue(static_cast<ProcessKind>(kind)));
    }
    image.GetProcess(3).Add({ProcessKind::Brightness, 20});
    image.GetProcess(3).Add({ProcessKind::Contrast, 100});
    image.SetProcessNo(3);
    // There is no chain 11, so the call is ignored and 3 stays current.
    image.SetProcessNo(11);
    EXPECT_EQ(image.GetProcessNo(), 3);
    // The order of entries matters: contrast before brightness would give 20, 92, 255 instead.
    ASSERT_TRUE(image.Processing());
    // 30, 120, 220, then 2 (b - 128) + 128.
    EXPECT_THAT(BytesOf(image.GetPicture()), ElementsAreArray({0, 112, 255}));
    EXPECT_FALSE(CLeadImage{}.Processing());
}

TEST(Processing, TheChainsOutliveThePictureObjectsThatEditedThem) {
    {
        CLeadImage edited{Ramp()};
        edited.GetProcess(4).Add({ProcessKind::Median, 5});
        edited.SetProcessNo(4);
        edited = CLeadImage{};  // a picture put in its place
        EXPECT_EQ(edited.GetProcessNo(), 4);
    }
    CLeadImage later{Ramp()};
    EXPECT_EQ(later.GetProcessNo(), 4);
    // Exactly one entry means that chain 4 must have been empty when this test began.
    ASSERT_EQ(later.GetProcess(4).GetCount(), 1);
    EXPECT_EQ(later.GetProcess(4).GetAt(0).kind, ProcessKind::Median);
    // Undoes the edit and the choice of chain, which would otherwise last into later tests.
    later.GetProcess(4).Remove(0);
    later.SetProcessNo(1);
}

TEST(LeadImage, CorrectsEachColourByItsOwnOffset) {
    Picture picture{{1, 1}, 24};
    picture.SetColor(0, 0, {100, 100, 250});
    CLeadImage image{picture};
    // Offsets go to red, green and blue in turn and stop at the limits: 100 + 127 = 227, 100 - 128
    // gives 0, 250 + 10 gives 255. A grey picture is accepted but left unchanged.
    ASSERT_TRUE(image.CorrectColor(127, -128, 10));
    EXPECT_EQ(image.GetPicture().ColorAt(0, 0), (Color{227, 0, 255}));
    CLeadImage grey{Ramp()};
    ASSERT_TRUE(grey.CorrectColor(10, 10, 10));
    EXPECT_EQ(grey.GetPicture(), Ramp());
}

}  // namespace
}  // namespace kep

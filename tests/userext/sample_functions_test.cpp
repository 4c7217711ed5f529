/*
 * Calls the sample user functions directly, with no engine, and checks the results, names and
 * input kinds they hand back. Where a function must overwrite something, or must leave it alone,
 * the test fills that with a telltale value first.
 */
#include "tests/kit/platform/scripted_desktop.h"
#include "userext/user_functions.h"

#include <gmock/gmock.h>

namespace kep {
namespace {

using testing::ElementsAre;

TEST(SampleFunctions, AveragePointWeighsEveryPointAlike) {
    // Four points in lists of one and three: x is (1 + 3 + 5 + 7) / 4 = 4, whereas averaging the
    // two lists' own means would give (1 + 5) / 2 = 3.
    const UserInput inputs[] = {UserPointList{{1, 10, -1}},
                                UserPointList{{3, 20, -1}, {5, 30, -1}, {7, 40, -5}}};
    CPara para;
    CData result{.type = UserDataType::Vector};
    ASSERT_TRUE(DoUserFeature(0, para, UserInputMode::PointLists, inputs, result));
    EXPECT_EQ(result.type, UserDataType::Point);
    EXPECT_THAT(result.value, ElementsAre(4, 25, -2, 0, 0, 0));
}

TEST(SampleFunctions, AveragePointOfNoPointsIsTheOrigin) {
    const UserInput emptyLists[] = {UserPointList{}, UserPointList{}};
    // No lists at all, then two empty ones: both reach the division with a count of 0.
    for (const std::span<const UserInput> inputs :
         {std::span<const UserInput>{}, std::span<const UserInput>{emptyLists}}) {
        CPara para;
        CData result{.type = UserDataType::Vector, .value = {9, 9, 9, 9, 9, 9}};
        ASSERT_TRUE(DoUserFeature(0, para, UserInputMode::PointLists, inputs, result));
        EXPECT_EQ(result.type, UserDataType::Point);
        EXPECT_THAT(std::span{result.value}.first(3), ElementsAre(0, 0, 0)) << inputs.size();
    }
}

TEST(SampleFunctions, DistShowsTheSecondValueLessTheFirst) {
    ScriptedDesktop desktop;
    CPara para;
    CData result;
    ASSERT_TRUE(DoUserMeasure(0, para, std::array{2.5, 7.0}, result));
    EXPECT_EQ(result.value[0], 4.5);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Distance = 4.500000"));
}

TEST(SampleFunctions, FailRatherThanLeaveAResultUnset) {
    // Refused for its mode, before the input itself is looked at.
    const UserInput features[] = {CData{}};
    CPara para;
    CData result;
    EXPECT_FALSE(DoUserFeature(0, para, UserInputMode::Features, features, result));
    EXPECT_FALSE(DoUserMeasure(0, para, std::array{2.5}, result));
    EXPECT_FALSE(DoUserMeasure(1, para, std::array{2.5, 7.0}, result));
}

TEST(SampleFunctions, NamesFitTheCallersBuffer) {
    char roomy[kUserNameSize] = "untouched";
    // 2 is one past the last name and -1 is below the first; both yield an empty name, which
    // writes nothing.
    UserGetCommandName(2, roomy);
    UserGetCommandName(-1, roomy);
    EXPECT_STREQ(roomy, "untouched");
    UserGetCommandName(1, roomy);
    EXPECT_STREQ(roomy, "User Get Command2");

    // Room for four letters and the terminator.
    char tight[5];
    UserFeatureName(0, tight);
    EXPECT_STREQ(tight, "Aver");
}

TEST(SampleFunctions, InputKindsAreAppended) {
    std::vector<std::uint16_t> kinds{7};
    EXPECT_EQ(UserFeatureKindIn(0, kinds), 2);
    EXPECT_EQ(UserMeasureKindIn(0, kinds), 4);
    // Item 1 appends nothing, yet the return value is still the length of the whole list.
    EXPECT_EQ(UserMeasureKindIn(1, kinds), 4);
    EXPECT_THAT(kinds, ElementsAre(7, 11, 15, 23));
}

}  // namespace
}  // namespace kep

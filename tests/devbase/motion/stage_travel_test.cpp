#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>

#include "devbase/motion/motion.h"
#include "devbase/motion/stage_travel.h"

namespace kep {
namespace {

/// Stands where it is told, and may fail to report all its axes together, or any of them.
class StandingStage : public CMotion {
public:
    std::optional<StagePosition> FlyPos() override {
        return readsTogether ? std::optional{position} : std::nullopt;
    }
    std::optional<double> FlyPos(int axis) override {
        return readsAlone ? std::optional{position[axis]} : std::nullopt;
    }

    StagePosition position{};
    bool readsTogether = true;
    bool readsAlone = true;
};

// Travel 50 on each axis (the configuration's default); the stage stands 30 to the left of its
// zero, so a target 25 to the right lies 55 from where it stands.
TEST(StageTravel, ATargetLiesWithinTheTravelOfTheZeroAndOfWhereTheStageStands) {
    const struct {
        bool together;
        bool alone;
        std::array<double, 3> target;
        bool within;
    } cases[] = {
        {true, true, {15, 0, 0}, true},
        {true, true, {25, 0, 0}, false},
        {true, true, {-30, 49, 0}, true},
        {true, true, {-30, 51, 0}, false},
        {false, true, {25, 0, 0}, false},
        {false, true, {15, 0, 0}, true},
        {false, false, {25, 0, 0}, true},
        {false, false, {0, 0, 51}, false},
        {true, true, {0, std::numeric_limits<double>::infinity(), 0}, false},
    };
    for (const auto& [together, alone, target, within] : cases) {
        SCOPED_TRACE(testing::Message() << together << alone << " " << target[0] << " " << target[1]
                                        << " " << target[2]);
        StandingStage stage;
        stage.position = {-30, 0, 0, 0};
        stage.readsTogether = together;
        stage.readsAlone = alone;
        EXPECT_EQ(IsWithinTravel(stage, target), within);
        bool eachWithin = true;
        for (int axis = 0; axis < 3; ++axis)
            eachWithin = eachWithin && IsWithinTravel(stage, axis, target[axis]);
        EXPECT_EQ(eachWithin, within);
    }
}

}  // namespace
}  // namespace kep

/*
 * Checks where a laser distance comes from as devices and settings change: 0 with none assigned,
 * then the sensor, a counter channel and the analog input. The engine owns both fakes, which the
 * test alters between reads through references. Step order matters, as settings and the sample
 * count carry over.
 */
#include <gmock/gmock.h>

#include <map>

#include "devbase/laser/laser.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

/// Its analog input reads 1, 2, 3 and so on; of its counter channels only number 10 answers.
class WiredController : public CMotion {
public:
    int GetSetting(MotionSetting setting) const override { return settings[setting]; }
    double GetParameter(MotionParameter) const override { return ++m_samples; }
    using CMotion::FlyPos;
    std::optional<double> FlyPos(int channel) override {
        return channel == 10 ? std::optional{4.0} : std::nullopt;
    }

    // Mutable because operator[] inserts a missing setting, which then reads 0, even from the
    // const getter.
    mutable std::map<MotionSetting, int> settings;

private:
    mutable int m_samples = 0;
};

class StreamingSensor : public CLaser {
public:
    int GetType() const override { return type; }
    using CLaser::Read;
    double Read(int) override { return 7.0; }
    int GetStreamEventType() const override { return 1; }
    double GetStreamEventMeasurement(int) override { return 8.0; }
    using CLaser::GetStreamEventMeasurement;

    int type = 1;
};

TEST(LaserReading, ComesFromTheFirstSourceThatIsWired) {
    const TempInstallation installation;
    CEngine engine;
    EXPECT_EQ(engine.ReadLaser(1), 0.0);

    engine.AssignMotion(std::make_unique<WiredController>());
    engine.AssignLaser(std::make_unique<StreamingSensor>());
    auto& settings = static_cast<WiredController*>(engine.Motion())->settings;
    auto& sensor = static_cast<StreamingSensor&>(*engine.Laser());
    sensor.SetScale(2.0);
    sensor.SetBias(5.0);
    // The sensor's 7 comes back as it is, without the scale and bias.
    EXPECT_EQ(engine.ReadLaser(1), 7.0);
    EXPECT_EQ(engine.ReadLaser(10), 8.0);

    sensor.type = 150;
    settings = {{MotionSetting::HasExtraChannels, 1}, {MotionSetting::LaserChannel, -1}};
    // Channel 10 gives 4, and (5 - 4) * 2 = 2.
    EXPECT_EQ(engine.ReadLaser(10), 2.0);
    settings[MotionSetting::LaserChannel] = 5;
    double distance = 0.0;
    EXPECT_FALSE(engine.ReadLaser(1, distance));

    settings[MotionSetting::AnalogLaser] = 1;
    // Samples 1 to 5 average 3, and (5 - 3) * 2 = 4.
    EXPECT_EQ(engine.ReadLaser(5), 4.0);
    sensor.SetSign(0);
    // A count of 0 still takes one sample, the sixth: (6 - 5) * 2 = 2.
    ASSERT_TRUE(engine.ReadLaser(0, distance));
    EXPECT_EQ(distance, 2.0);
}

}  // namespace
}  // namespace kep

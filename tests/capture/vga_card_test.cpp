#include <gmock/gmock.h>
#include <sys/eventfd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <optional>

#include "capture/vgagrab/driver.h"
#include "platform/threads/clock.h"
#include "platform/threads/worker.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using namespace vga;
using Registers = std::map<int, int>;

/// A 1024 by 768 signal at 60 Hz, in which each byte of a frame is the number of its row.
class FakeCard : public Driver {
public:
    FakeCard(Registers& registers, std::uint32_t identity)
        : m_registers{registers}, m_identity{identity} {}

    bool Control(Request request, void* data) override {
        auto* pair = static_cast<Register*>(data);
        switch (request) {
        case Request::Identify: *static_cast<std::uint32_t*>(data) = m_identity; break;
        case Request::WriteRegister: m_registers[pair->number] = pair->value; break;
        case Request::ReadRegister: pair->value = m_registers[pair->number]; break;
        case Request::ProgramRegisters:
            for (; pair->number != 0; ++pair)
                m_registers[pair->number] = pair->value;
            break;
        case Request::MeasureTiming: *static_cast<Timing*>(data) = {2068, 806}; break;
        case Request::StartCapture: Stream(*static_cast<CaptureRecord*>(data)); break;
        case Request::StopCapture: m_signal.reset(); break;
        }
        return true;
    }

private:
    void Stream(const CaptureRecord& record) {
        const Geometry& g = record.geometry;
        const int rowSize = g.width * g.bits / 8;
        for (int row = 0; row < 2 * g.height; ++row)
            std::memset(record.buffer + 2 * g.bits / 8 + row * rowSize, row % g.height, rowSize);
        m_signal.emplace("vga signal", [event = record.frameEvent] {
            while (Sleep(16ms))
                eventfd_write(static_cast<int>(event), 1);
        });
    }

    Registers& m_registers;
    std::uint32_t m_identity;
    std::optional<Worker> m_signal;
};

class VgaCard : public testing::Test {
protected:
    auto Open(std::uint32_t identity = kAnswersOf9040[0]) {
        return MakeCard(std::make_unique<FakeCard>(registers, identity));
    }

    VirtualClock clock;
    TempInstallation home;
    Registers registers;
};

TEST_F(VgaCard, DetectsAModeAndKeepsItWithItsSettings) {
    EXPECT_EQ(Open(12345), nullptr);
    {
        const auto card = Open();
        EXPECT_EQ(card->SaveDetectedMode(), 0);
        ASSERT_EQ(card->DetectMode(0, 0), 1);
        ASSERT_EQ(card->SaveDetectedMode(), 1);
        card->SetParameter(21, 77);
        card->SetParameter(60, 0x1234);
    }
    registers.clear();
    const auto card = Open();
    card->CaptureControl(1);
    EXPECT_EQ(card->GetParameter(29), 1024);
    EXPECT_EQ(card->GetParameter(26), 0x234);
    EXPECT_THAT(registers, testing::IsSupersetOf(
                               Registers{{1, 0x53}, {2, 0xF0}, {3, 0x60}, {9, 77}, {21, 0xC0}}));

    VGA_PARAMETER_CHOICES choices;
    ASSERT_EQ(card->GetParameterChoices(38, &choices), 1);
    EXPECT_STREQ(choices.labels[0], "\xD6\xF0\xD0\xD0");
}

TEST_F(VgaCard, CapturesAndSnapsRawAndUpright) {
    home.Write("Settings/VgaGrab.ini",
               "[GRAB]\nIMAGE_XSize=1\nIMAGE_YSize=4\nIMAGE_Bit=8\nIMAGE_BandWidth=3\n");
    const auto card = Open(kAnswersOf9030[1]);
    const auto snap = [&](bool upright) {
        VGA_FRAME_INFO info;
        const auto* pixels = static_cast<std::uint8_t*>(card->Snap(upright, nullptr, 0, &info));
        return pixels ? std::vector<int>(pixels, pixels + info.bytes) : std::vector<int>{};
    };
    EXPECT_THAT(snap(false), testing::IsEmpty());
    card->CaptureControl(1);
    EXPECT_EQ(registers[21], 0xC4);
    EXPECT_THAT(snap(false), testing::ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(snap(true), testing::ElementsAre(3, 2, 1, 0));
    card->SetParameter(38, 1);
    EXPECT_THAT(snap(true), testing::ElementsAre(3, 1, 2, 0));

    std::atomic<int> dropped = 0;
    card->SetCallback(
        0,
        [](void*, VGA_FRAME_INFO*, void* count, int) {
            return ++*static_cast<std::atomic<int>*>(count) * 0;
        },
        &dropped);
    EXPECT_THAT(snap(true), testing::IsEmpty());
    EXPECT_GT(dropped, 0);

    card->SetParameter(29, 8192);
    card->SetParameter(28, 8192);
    EXPECT_THAT(snap(false), testing::IsEmpty());
    EXPECT_EQ(card->CaptureControl(0), 0);
}

}  // namespace
}  // namespace kep

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/eventfd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "capture/vgagrab/driver.h"
#include "platform/scope_exit.h"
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
    FakeCard(Registers& registers, std::uint32_t identity, const std::optional<Timing>& timing)
        : m_registers{registers}, m_identity{identity}, m_timing{timing} {}

    bool Control(Request request, void* data) override {
        auto* pair = static_cast<Register*>(data);
        switch (request) {
        case Request::Identify: *static_cast<std::uint32_t*>(data) = m_identity; break;
        case Request::WriteRegister: m_registers[pair->number] = pair->value; break;
        case Request::ReadRegister:
            if (refusesReads)
                return false;
            pair->value = m_registers[pair->number];
            break;
        case Request::ProgramRegisters:
            for (; pair->number != 0; ++pair)
                m_registers[pair->number] = pair->value;
            break;
        case Request::MeasureTiming:
            ++measurements;
            if (!m_timing)
                return false;
            *static_cast<Timing*>(data) = *m_timing;
            break;
        case Request::StartCapture: Stream(*static_cast<CaptureRecord*>(data)); break;
        case Request::StopCapture: m_signal.reset(); break;
        }
        return true;
    }

private:
    void Stream(const CaptureRecord& record) {
        started = record;
        const Geometry& g = record.geometry;
        const int rowSize = g.width * g.bits / 8;
        for (int row = 0; row < 2 * g.height; ++row)
            std::memset(record.buffer + 2 * g.bits / 8 + row * rowSize, row % g.height, rowSize);
        m_signal.emplace("vga signal", [event = record.frameEvent] {
            while (Sleep(16ms))
                eventfd_write(static_cast<int>(event), framesPerSignal);
        });
    }

public:
    inline static int measurements = 0;
    inline static CaptureRecord started{};
    /// More than one when the reader is slower than the signal.
    inline static std::atomic<int> framesPerSignal = 1;
    inline static bool refusesReads = false;

private:
    Registers& m_registers;
    std::uint32_t m_identity;
    const std::optional<Timing>& m_timing;
    std::optional<Worker> m_signal;
};

class VgaCard : public testing::Test {
protected:
    auto Open(std::uint32_t identity = kAnswersOf9040[0]) {
        return MakeCard(std::make_unique<FakeCard>(registers, identity, timing));
    }

    /// The mode that a signal of this timing is taken for, as its line total; -1 when unmeasured.
    int Detect(std::uint32_t linePeriod, std::uint32_t lines) {
        timing = Timing{linePeriod, lines};
        const auto card = Open();
        int lineTotal = -1;
        return card->DetectMode(0, 0) == 1 && card->GetModeValue(1, nullptr, &lineTotal) == 1
                   ? lineTotal
                   : -1;
    }

    VirtualClock clock;
    TempInstallation home;
    Registers registers;
    std::optional<Timing> timing = Timing{2068, 806};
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

TEST_F(VgaCard, TakesASignalForTheLastModeWithinAKilohertzAndSevenLines) {
    // Line periods in 10 ns: 3175 is 31.496 kHz, 1562 is 64.02 kHz.
    const struct {
        std::uint32_t period, lines;
        int lineTotal;
    } cases[] = {
        {3175, 527, 799},    // mode 0
        {3175, 533, 799},    // none fits: 640 x 480 all the same
        {1562, 800, 1335},   // mode 12 with no extra line
        {1562, 807, 1335},   // and with seven
        {1562, 808, 799},    // eight: none fits
        {1562, 799, 799},    // one line short: none fits
        {1515, 800, 799},    // 66.01 kHz, a kilohertz and more from each mode
        {1570, 800, 1335},   // 63.69 kHz
        {1562, 1068, 1687},  // mode 14, though 15 has as many lines
        {1562, 802, 1335},   // mode 12, not 11 (60 kHz) or 13 (68.3)
        {2068, 806, 1343},   // 48.36 kHz: mode 9; mode 6 at 48.1 has 668 lines
        {1066, 1250, 2159},  // 93.8 kHz: mode 20, where 19 at 87.5 is too far
        {1230, 1252, 2158},  // 81.30 kHz: mode 18, and not 15 (80.0 and 1066 lines)
    };
    for (const auto& c : cases)
        EXPECT_EQ(Detect(c.period, c.lines), c.lineTotal) << c.period << " " << c.lines;

    timing = Timing{1562, 1068};
    const auto card = Open();
    ASSERT_EQ(card->DetectMode(0, 0), 1);
    const int indexes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const int wholes[] = {0, 1687, 0, 238, 38, 1280, 1024, 3, 2, 0};
    for (const int i : indexes) {
        int value = -7;
        EXPECT_EQ(card->GetModeValue(i, nullptr, &value), 1) << i;
        EXPECT_EQ(value, wholes[i]) << i;
    }
    for (const auto& [index, expected] :
         {std::pair{10, 64.0F}, {11, 1687.0F}, {12, 0.0F}, {16, 0.0F}, {17, 1066.0F}, {20, 0.0F}}) {
        float value = -7;
        EXPECT_EQ(card->GetModeValue(index, &value, nullptr), 2) << index;
        EXPECT_FLOAT_EQ(value, expected) << index;
    }
    int untouched = -7;
    EXPECT_EQ(card->GetModeValue(21, nullptr, &untouched), 0);
    EXPECT_EQ(untouched, -7);
}

TEST_F(VgaCard, AMeasurementRefusedTwentyOneTimesLeavesNothingToSave) {
    timing.reset();
    const auto card = Open();
    FakeCard::measurements = 0;
    EXPECT_EQ(card->DetectMode(0, 0), 0);
    EXPECT_EQ(FakeCard::measurements, 21);
    int value = -7;
    EXPECT_EQ(card->GetModeValue(1, nullptr, &value), 0);
    EXPECT_EQ(value, -7);
    EXPECT_EQ(card->SaveDetectedMode(), 0);
}

TEST_F(VgaCard, KeepsItsSettingsFileAsWrittenAndReadsItBack) {
    {
        const auto card = Open();
        EXPECT_EQ(card->GetParameter(29), 0) << "no file: nothing is captured";
        EXPECT_EQ(card->GetParameter(32), 32);
        EXPECT_EQ(card->GetParameter(10), 600);
        EXPECT_EQ(card->GetParameter(11), 800);
        EXPECT_EQ(card->GetParameter(6), 1);
        EXPECT_EQ(card->GetParameter(20), 128);
        ASSERT_EQ(card->DetectMode(0, 0), 1);
        ASSERT_EQ(card->SaveDetectedMode(), 1);
        card->SetParameter(6, 0);
        card->SetParameter(8, 12);
        card->SetParameter(22, 77);
    }
    const std::string file = home.Read("Settings/VgaGrab.ini");
    for (const char* line :
         {"IMAGE_XSize=1024", "DISP_WIDTH=1024", "IMAGE_YSize=768", "DISP_HEIGHT=768",
          "IMAGE_Interlace=0", "IMAGE_XOffset=286", "IMAGE_YOffset=35", "IMAGE_LineTotal=1343",
          "IMAGE_VCOG=1", "IMAGE_VCOR=4", "IMAGE_BandWidth=0", "DISP_TOP=12", "DISP_PRESENCE=1",
          "ADJUST_B_LUM=77", "ADJUST_R_LUM=128"})
        EXPECT_THAT(file, testing::HasSubstr(line));

    const auto card = Open();
    for (const auto& [code, value] : {std::pair{29, 1024},
                                      {28, 768},
                                      {26, 286},
                                      {27, 35},
                                      {33, 1343},
                                      {8, 12},
                                      {6, 1},
                                      {22, 77}})
        EXPECT_EQ(card->GetParameter(code), value) << code;

    for (const auto& [bits, read] : {std::pair{4, 32}, {0, 32}, {16, 16}, {8, 8}}) {
        home.Write("Settings/VgaGrab.ini", fmt::format("[GRAB]\nIMAGE_Bit={}\n", bits));
        EXPECT_EQ(Open()->GetParameter(32), read) << bits;
    }
}

TEST_F(VgaCard, HandsOutFramesFromTwoSlotsByTurns) {
    home.Write("Settings/VgaGrab.ini", "[GRAB]\nIMAGE_XSize=800\nIMAGE_YSize=600\nIMAGE_Bit=32\n");
    const auto card = Open();
    VGA_FRAME_INFO info{};

    struct Seen {
        std::mutex mutex;
        std::vector<const std::uint8_t*> raw, shown;
        bool passRaw = true;
    } seen;
    const VGA_CALLBACK noteRaw = [](void* pixels, VGA_FRAME_INFO*, void* user, int) {
        auto& s = *static_cast<Seen*>(user);
        const std::lock_guard guard{s.mutex};
        s.raw.push_back(static_cast<const std::uint8_t*>(pixels));
        return int{s.passRaw};
    };
    const VGA_CALLBACK noteShown = [](void* pixels, VGA_FRAME_INFO*, void* user, int) {
        auto& s = *static_cast<Seen*>(user);
        const std::lock_guard guard{s.mutex};
        s.shown.push_back(static_cast<const std::uint8_t*>(pixels));
        return 1;
    };
    card->SetCallback(0, noteRaw, &seen);
    card->SetCallback(1, noteShown, &seen);
    card->SetParameter(34, 1);
    card->CaptureControl(1);
    EXPECT_EQ(FakeCard::started.bufferSize, 3'840'000);
    const std::uint8_t* const slot0 = FakeCard::started.buffer + 8;
    const std::uint8_t* const slot1 = FakeCard::started.buffer + 1'920'008;
    const auto count = [&](std::vector<const std::uint8_t*> Seen::*list) {
        const std::lock_guard guard{seen.mutex};
        return (seen.*list).size();
    };
    ASSERT_TRUE(WaitUntil([&] { return count(&Seen::shown) >= 3; }, 10s));
    {
        const std::lock_guard guard{seen.mutex};
        seen.passRaw = false;
        ASSERT_GE(seen.raw.size(), 3U);
        for (std::size_t i = 0; i < seen.raw.size(); ++i)
            EXPECT_EQ(seen.raw[i], i % 2 == 0 ? slot0 : slot1) << i;
        // Up-down set: the display is given the slot's own pixels.
        for (std::size_t i = 0; i < seen.shown.size(); ++i)
            EXPECT_EQ(seen.shown[i], seen.raw[i]) << i;
    }
    // A raw-frame callback that answers 0 keeps the frame from the display.
    const std::size_t shown = count(&Seen::shown);
    const std::size_t raw = count(&Seen::raw);
    ASSERT_TRUE(WaitUntil([&] { return count(&Seen::raw) >= raw + 3; }, 10s));
    EXPECT_LE(count(&Seen::shown), shown + 1) << "at most one already on its way";

    // A caller's buffer too small for the frame: the library's own buffer is filled instead.
    card->SetCallback(0, nullptr, nullptr);
    std::vector<std::uint8_t> small(1000, 7);
    void* snapped = card->Snap(0, small.data(), static_cast<int>(small.size()), &info);
    ASSERT_NE(snapped, nullptr);
    EXPECT_NE(snapped, small.data());
    EXPECT_EQ(small, std::vector<std::uint8_t>(1000, 7));
    EXPECT_EQ(static_cast<std::uint8_t*>(snapped)[4 * 800 * 599], 599 % 256) << "its last row";
    std::vector<std::uint8_t> large(1'920'000);
    EXPECT_EQ(card->Snap(0, large.data(), static_cast<int>(large.size()), &info), large.data());
    EXPECT_EQ(large[4 * 800 * 300], 300 % 256);

    EXPECT_EQ(card->CaptureControl(0), 0);
    info = {};
    EXPECT_EQ(card->Snap(0, large.data(), static_cast<int>(large.size()), &info), nullptr);
    EXPECT_EQ(info.bytes, 1'920'000) << "not capturing, and still told the frame's size";
    EXPECT_EQ(info.bits, 32);
    EXPECT_EQ(info.height, 600);
    EXPECT_EQ(info.width, 800);
}

TEST_F(VgaCard, AReaderThatMissedFramesIsGivenTheSlotWrittenLast) {
    home.Write("Settings/VgaGrab.ini", "[GRAB]\nIMAGE_XSize=4\nIMAGE_YSize=2\nIMAGE_Bit=8\n");
    const auto card = Open();
    // Two frames between reads, every time: the card's last frame is always in slot 1.
    FakeCard::framesPerSignal = 2;
    const ScopeExit restore{[] { FakeCard::framesPerSignal = 1; }};
    struct Seen {
        std::mutex mutex;
        std::vector<const std::uint8_t*> frames;
    } seen;
    card->SetCallback(
        0,
        [](void* pixels, VGA_FRAME_INFO*, void* user, int) {
            auto& s = *static_cast<Seen*>(user);
            const std::lock_guard guard{s.mutex};
            s.frames.push_back(static_cast<const std::uint8_t*>(pixels));
            return 1;
        },
        &seen);
    card->CaptureControl(1);
    const auto count = [&] {
        const std::lock_guard guard{seen.mutex};
        return seen.frames.size();
    };
    ASSERT_TRUE(WaitUntil([&] { return count() >= 3; }, 10s));
    card->CaptureControl(0);
    for (const std::uint8_t* frame : seen.frames)
        EXPECT_EQ(frame, FakeCard::started.buffer + 2 + 8);
}

TEST_F(VgaCard, SetsAndReadsItsParametersByNumber) {
    const auto card = Open();
    struct Case {
        int code;
        std::intptr_t set;
        int get;  ///< the code read back
        std::intptr_t read;
    };
    for (const Case& c : std::initializer_list<Case>{{26, 0x1234, 26, 0x234},
                                                     {60, 0x5FFF, 26, 0xFFF},
                                                     {32, 1, 32, 32},
                                                     {32, 0, 32, 8},
                                                     {66, 2, 32, 24},
                                                     {62, 700, 28, 700},
                                                     {11, 640, 11, 640},
                                                     {8, 10, 10, 600},
                                                     {8, 10, 8, 10},
                                                     {22, 201, 22, 201},
                                                     {38, 1, 38, 1},
                                                     {42, 2, 42, 2}}) {
        EXPECT_EQ(card->SetParameter(c.code, c.set), 1) << c.code;
        EXPECT_EQ(card->GetParameter(c.get), c.read) << c.code;
    }
    EXPECT_EQ(registers[10], 201) << "a level goes to its converter register at once";
    EXPECT_EQ(card->SetParameter(33, 1055), 1);
    EXPECT_EQ(registers[1], 0x41);
    EXPECT_EQ(registers[2], 0xF0);
    EXPECT_EQ(card->GetParameter(67), 1055);
    EXPECT_EQ(card->GetParameter(0), 0x9040);
    EXPECT_EQ(card->GetParameter(99), -1);
    EXPECT_EQ(card->SetParameter(99, 1), 0);
    EXPECT_EQ(card->SetParameter(35, 1), 0);
    EXPECT_EQ(card->CaptureControl(7), 4);

    VGA_FRAME_INFO field{};
    card->SetParameter(29, 640);
    card->SetParameter(28, 480);
    card->SetParameter(32, 2);
    ASSERT_EQ(card->SetParameter(2, reinterpret_cast<std::intptr_t>(&field)), 1);
    EXPECT_EQ(field.bytes, 640 * 480 * 3);
    EXPECT_EQ(field.bits, 24);
    EXPECT_EQ(field.height, 240) << "interlaced: a field";
    EXPECT_EQ(field.width, 640);

    VGA_PARAMETER_GROUP group{};
    EXPECT_EQ(card->GetParameterGroup(3, &group), 0);
    EXPECT_EQ(group.count, 0);
    ASSERT_EQ(card->GetParameterGroup(2, &group), 1);
    EXPECT_EQ(group.count, 11);
    EXPECT_EQ(group.codes[4], 33);
    int maximum = -1;
    int minimum = -1;
    ASSERT_EQ(card->GetParameterRange(61, &maximum, &minimum), 1);
    EXPECT_EQ(maximum, 1023);
    EXPECT_EQ(minimum, 0);
}

TEST_F(VgaCard, ACardThatWillNotBeReadKeepsTheLevelsLastWritten) {
    FakeCard::refusesReads = true;
    const ScopeExit restore{[] { FakeCard::refusesReads = false; }};
    {
        const auto card = Open();
        std::uint8_t level = 9;
        EXPECT_EQ(card->ReadRegister(8, &level), 0);
        EXPECT_EQ(level, 9);
        card->SetParameter(25, 90);
        EXPECT_EQ(card->GetParameter(25), 90);
        EXPECT_EQ(card->GetParameter(20), 128);
    }
    const std::string file = home.Read("Settings/VgaGrab.ini");
    EXPECT_THAT(file, testing::HasSubstr("ADJUST_B_COARSE=90"));
    EXPECT_THAT(file, testing::HasSubstr("ADJUST_R_LUM=128"));
}

}  // namespace
}  // namespace kep

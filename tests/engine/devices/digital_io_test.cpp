/*
 * Drives the digital lines against a fake card that keeps port bytes in a map and logs writes, so
 * both the values and their order can be checked. Directions decide which lines are inputs and
 * outputs; Generate builds the lines, Init programs the card, and reads and writes then address
 * single bits. Destroying an enabled object writes zeros to the ports, so the byte map and the log
 * must outlive it. Further tests load the lines from a port file and take them from the motion
 * controller instead of the card.
 */
#include "engine/devices/digital_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/bytes.h"
#include "tests/kit/engine/workstation.h"
#include "tests/kit/platform/hand_bytes.h"

namespace kep {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

/// Port bytes that a test sets, and every write in its order.
struct FakePorts : CardPorts {
    // Both point to containers owned by the test, which can still inspect them after the ports
    // have moved into the CDigitalIO.
    std::map<int, std::uint8_t>* bytes;
    std::vector<std::pair<int, int>>* writes;

    // An address that was never set reads as 0, because the map creates the missing entry.
    std::optional<std::uint8_t> Read(int address) override { return (*bytes)[address]; }
    bool Write(int address, std::uint8_t byte) override {
        writes->emplace_back(address, byte);
        (*bytes)[address] = byte;
        return true;
    }
};

struct Card {
    std::map<int, std::uint8_t> bytes;
    std::vector<std::pair<int, int>> writes;
    // Declared last and so destroyed first, while the containers that its ports point to still
    // exist.
    CDigitalIO io;

    explicit Card(std::array<std::uint16_t, 4> directions = {0, 1, 1, 1}) {
        auto ports = std::make_unique<FakePorts>();
        ports->bytes = &bytes;
        ports->writes = &writes;
        io.SetPorts(std::move(ports));
        for (int entry = 0; entry < 4; ++entry)
            io.SetIODir(entry, directions[entry]);
        io.Enable(1);
        io.Generate();
    }
    // Disabling first keeps the end of io from writing zeros to the ports.
    ~Card() { io.Enable(0); }
};

std::vector<std::string> Names(CDigitalIO& io, bool outputs) {
    std::vector<std::string> names;
    const int count = outputs ? io.GetOutputCount() : io.GetInputCount();
    for (int n = 0; n < count; ++n)
        names.push_back((outputs ? io.GetOutput(n) : io.GetInput(n))->m_strName);
    return names;
}

TEST(DigitalIO, ProgramsTheCardAsItsDirectionsSay) {
    struct Case {
        std::array<std::uint16_t, 4> directions;
        int controlWord;
        int inputs;
        int outputs;
    };
    // Compared with all ones, a 0 in the first entry adds 0x10 to the control word and makes eight
    // lines inputs. In the last case the 2 brings the word back to 0x80, though the line counts
    // still follow the directions.
    for (const Case& c : {Case{{0, 1, 1, 1}, 0x90, 8, 16}, Case{{1, 1, 1, 1}, 0x80, 0, 24},
                          Case{{0, 0, 0, 0}, 0x9B, 24, 0}, Case{{0, 1, 2, 1}, 0x80, 8, 16}}) {
        Card card{c.directions};
        card.io.Init(0);
        // The control word goes out first, then a zero to each of the three ports. Building the
        // Card has written nothing.
        EXPECT_THAT(card.writes, ElementsAre(Pair(0x303, c.controlWord), Pair(0x300, 0),
                                             Pair(0x301, 0), Pair(0x302, 0)));
        EXPECT_EQ(card.io.GetInputCount(), c.inputs);
        EXPECT_EQ(card.io.GetOutputCount(), c.outputs);
    }
    Card card;
    const auto outputs = Names(card.io, true);
    EXPECT_EQ(Names(card.io, false).back(), "PortA-7");
    EXPECT_EQ(outputs.front(), "PortB-0");
    EXPECT_EQ(outputs[8], "PortC-0");
    EXPECT_EQ(outputs.back(), "PortC-7");
}

TEST(DigitalIO, ChangesOneBitOfThePortAndReadsOneBit) {
    Card card;
    card.bytes[0x301] = 0x41;
    // Outputs are numbered from the first output line, so 3 is bit 3 of the second port. The byte
    // is read, changed and written back: 0x41 becomes 0x49, and its other bits survive.
    card.io.WriteOutput(3, 1);  // PortB-3
    EXPECT_EQ(card.bytes[0x301], 0x49);
    card.io.WriteOutput(3, 0);
    EXPECT_EQ(card.bytes[0x301], 0x41);

    card.bytes[0x300] = 0x20;
    EXPECT_EQ(card.io.ReadInput(5), 1);
    EXPECT_EQ(card.io.ReadInput(4), 0);
    // There are eight inputs, and a number beyond them reads as 0.
    EXPECT_EQ(card.io.ReadInput(40), 0);
}

TEST(DigitalIO, LeavesThePortsAloneWhenDisabledOrSimulated) {
    Card card;
    card.bytes[0x300] = 0xFF;
    card.io.Enable(0);
    card.io.Init(0);
    card.io.WriteOutput(0, 1);
    EXPECT_EQ(card.io.ReadInput(0), 0);

    card.io.Init(1);
    card.io.Init(1);
    // Init(1) adds eight inputs per call without dropping the old ones: 8 from the Card and twice
    // 8 make 24.
    EXPECT_EQ(card.io.GetInputCount(), 8 + 16);
    EXPECT_EQ(card.io.GetType(), 1);
    EXPECT_EQ(card.io.ReadInput(0), 0);
    card.io.WriteOutput(0, 1);
    EXPECT_TRUE(card.writes.empty());
}

TEST(DigitalIO, LeavesARealCardAtZeroWhenItGoes) {
    std::map<int, std::uint8_t> bytes{{0x301, 0x41}};
    std::vector<std::pair<int, int>> writes;
    {
        CDigitalIO io;
        auto ports = std::make_unique<FakePorts>();
        ports->bytes = &bytes;
        ports->writes = &writes;
        io.SetPorts(std::move(ports));
        // Init is never called, so the log holds just the zeros written at destruction and no
        // control word.
        io.Enable(1);
    }
    EXPECT_THAT(writes, ElementsAre(Pair(0x300, 0), Pair(0x301, 0), Pair(0x302, 0)));
}

HandBytes PortFile() {
    HandBytes file;
    // The first word is the enabled state and the third the address; ten directions follow.
    file.U16(1).U16(0).U16(0x280);
    for (const int direction : {1, 0, 1, 1, 0, 0, 0, 0, 0, 7})
        file.U16(direction);
    // A count precedes each list. The first object names its class, and later ones refer back to
    // it by number. After the two strings come the port, then the bit.
    file.U16(1).NewClass("CPort", 1).Str("Pedal").Str("Foot pedal").U16(1).U16(2).U16(0);
    file.U16(2).KnownClass(1).Str("Lamp").Str("Lamp").U16(0).U16(5).U16(1);
    file.KnownClass(1).Str("Buzzer").Str("").U16(2).U16(6).U16(1);
    return file;
}

void Write(const std::filesystem::path& file, const Bytes& bytes) {
    // Binary mode keeps a byte 0x0A from being expanded on Windows. The temporary stream closes at
    // the end of the statement, so the file is complete before it is opened for reading.
    std::ofstream{file, std::ios::binary}.write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

TEST(DigitalIO, ReadsAHandWrittenPortFileAndRefusesADamagedOne) {
    TempInstallation installation;
    const auto folder = installation->SettingsFolder();
    const Bytes bytes = PortFile().bytes;
    Write(folder / "port.pst", bytes);

    CDigitalIO io;
    ASSERT_TRUE(io.Open(folder));
    EXPECT_EQ(io.IfEnabled(), 1);
    EXPECT_EQ(io.GetAddress(), 0x280);
    EXPECT_EQ(io.GetIODir(9), 7);
    ASSERT_EQ(io.GetInputCount(), 1);
    EXPECT_EQ(io.GetInput(0)->m_strLabel, "Foot pedal");
    EXPECT_EQ(io.GetInput(0)->m_wBit, 2);
    ASSERT_EQ(io.GetOutputCount(), 2);
    EXPECT_EQ(io.GetOutput(1)->m_strName, "Buzzer");
    EXPECT_EQ(io.GetOutput(1)->m_wPort, 2);

    io.Enable(0);
    ASSERT_TRUE(io.Save(folder));
    // Enabled again in memory, so that the 0 below can come only from the saved file.
    io.Enable(1);
    ASSERT_TRUE(io.Open(folder));
    EXPECT_EQ(io.IfEnabled(), 0);

    // The cuts leave an empty file, half of the address word, and a file lacking its last byte. In
    // the last case the input list is already complete, yet the eight old inputs must stay, so
    // nothing may be replaced before the whole file has been read.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{5}, bytes.size() - 1}) {
        Write(folder / "port.pst", Bytes(bytes.begin(), bytes.begin() + cut));
        CDigitalIO kept;
        kept.Init(1);
        EXPECT_FALSE(kept.Open(folder)) << cut;
        EXPECT_EQ(kept.GetInputCount(), 8) << cut;
        kept.Enable(0);
    }
}

TEST(DigitalIO, TakesTheLinesOfTheControllerFromModel100) {
    Workstation ws{{}, {.model = 100}};
    EXPECT_TRUE(ws.engine.IfDigitalIOEnabled());
    EXPECT_EQ(ws.engine.GetIOInputCount(), SimStage::kDigitalLines);
    CPort* line = ws.engine.GetIOInput(5);
    EXPECT_EQ(line->m_strName, "IN5");
    // The same object is handed out and renamed on the next call, so a caller must not keep the
    // pointer to tell lines apart.
    EXPECT_EQ(ws.engine.GetIOInput(6), line);
    EXPECT_EQ(line->m_strName, "IN6");

    ws.Stage().SetDigitalInput(3, true);
    EXPECT_EQ(ws.engine.ReadIOInput(3), 1);
    ws.engine.WriteIOOutput(2, 1);
    EXPECT_TRUE(ws.Stage().DigitalOutput(2));

    // 99 is the last model before the limit: without a card the engine reports no digital lines
    // and returns null for one.
    Workstation card{{}, {.model = 99}};
    EXPECT_FALSE(card.engine.IfDigitalIOEnabled());
    EXPECT_EQ(card.engine.GetIOInput(0), nullptr);
}

}  // namespace
}  // namespace kep

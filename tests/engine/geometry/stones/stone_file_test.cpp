/*
 * Lays out stone files byte by byte, reads them with ReadStoneFile and compares the table; one
 * test also writes the table back and compares the bytes. A file is a leading word, the number of
 * shapes and then for each shape a count and its stones. The first stone in a file names its class
 * and later ones refer back to it. The tests vary this with empty lists, a missing file, broken
 * records and surplus shapes.
 */
#include <gmock/gmock.h>

#include <bit>
#include <cstring>
#include <filesystem>

#include "engine/geometry/stones/stone.h"
#include "platform/files/files.h"

namespace kep {
namespace {

/// Little-endian bytes written by hand, the way the file lays them out.
class Bytes_ {
public:
    Bytes_& Word(std::uint16_t v) { return Put(&v, 2); }
    Bytes_& Double(double v) { return Put(&v, 8); }
    Bytes_& Text(const char* text) { return Put(text, std::strlen(text)); }
    // A record is 108 bytes: three words, seven doubles, seven words and four doubles. The order
    // must match what WriteStoneFile puts out, since the round trip compares every byte.
    Bytes_& Stone(const CStone& s) {
        Word(2).Word(s.m_shape).Word(s.m_arcPoints);
        for (const double v : s.m_values)
            Double(v);
        for (const std::uint16_t f : s.m_check)
            Word(f);
        return Double(s.m_plus).Double(s.m_minus).Double(s.m_plusAngle).Double(s.m_minusAngle);
    }
    // 0xFFFF announces a class written out in full: schema 1, a name of 6 characters and the name
    // itself, with no closing zero.
    Bytes_& NewClass() { return Word(0xFFFF).Word(1).Word(6).Text("CStone"); }
    // The high bit marks a reference to a class already named, here the first, so NewClass must
    // come earlier in the same file.
    Bytes_& OldClass() { return Word(0x8001); }
    const std::vector<std::uint8_t>& Get() const { return m_bytes; }

private:
    // Copies the value as it lies in memory, so the bytes come out little-endian only on a
    // little-endian machine.
    Bytes_& Put(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        return *this;
    }
    std::vector<std::uint8_t> m_bytes;
};

CStone Stone(int shape, double a, double g, std::uint16_t seventh) {
    CStone stone;
    stone.m_shape = static_cast<std::uint16_t>(shape);
    stone.m_arcPoints = 9;
    // Neighbouring sizes and tolerances differ, so two of them swapped in reading or writing would
    // show.
    stone.m_values = {a, 0.04, 0.003, 0.7, 0.01, 1.2, g};
    stone.m_check = {1, 1, 0, 1, 0, 1, seventh};
    stone.m_plus = 0.001;
    stone.m_minus = 0.002;
    stone.m_plusAngle = 0.01;
    stone.m_minusAngle = 0.02;
    return stone;
}

class StoneFile : public testing::Test {
protected:
    std::filesystem::path Write(const std::vector<std::uint8_t>& bytes) {
        EXPECT_TRUE(SaveFile(file, bytes));
        return file;
    }
    std::vector<std::uint8_t> Read() {
        // A file that cannot be read gives no bytes, which fails the comparison instead of ending
        // the test here.
        return ReadFile(file).value_or(std::vector<std::uint8_t>{});
    }

    // A folder of each test's own, as the tests run side by side.
    std::filesystem::path folder = std::filesystem::path{testing::TempDir()} /
                                   testing::UnitTest::GetInstance()->current_test_info()->name();
    // The folder is made before the path is used. `folder` must stay declared above, as members
    // are initialised in the order of their declaration.
    std::filesystem::path file =
        (std::filesystem::create_directories(folder), folder / "stone.pst");
};

TEST_F(StoneFile, ReadsAndWritesTheTableByteForByteWithOneClassHeader) {
    // Values such as 1.5e-300, -0.0 and a flag of 65535 come through only if the seventh value and
    // flag are carried unaltered.
    const CStone round = Stone(0, 0.03, 1.5e-300, 7);
    const CStone pear1 = Stone(1, 0.11, -0.0, 0);
    const CStone pear2 = Stone(1, 0.12, 42.0, 65535);
    Bytes_ bytes;
    bytes.Word(1).Word(9);
    bytes.Word(1).NewClass().Stone(round);
    bytes.Word(2).OldClass().Stone(pear1).OldClass().Stone(pear2);
    for (int shape = 2; shape < 9; ++shape)
        bytes.Word(0);
    Write(bytes.Get());

    StoneTable table;
    ReadStoneFile(file, table);
    ASSERT_EQ(table.List(0).size(), 1U);
    EXPECT_EQ(table.List(0)[0], round);
    EXPECT_THAT(table.List(1), testing::ElementsAre(pear1, pear2));
    EXPECT_TRUE(table.List(2).empty());
    // -0.0 equals 0.0 in a comparison, so its sign needs a check of its own.
    EXPECT_TRUE(std::signbit(table.List(1)[0].m_values[6]));

    // With the file gone, the bytes read next can only come from WriteStoneFile.
    std::filesystem::remove(file);
    ASSERT_TRUE(WriteStoneFile(file, table));
    EXPECT_EQ(Read(), bytes.Get());
}

TEST_F(StoneFile, GivesDefaultSizesOnlyWhenTheRoundListIsEmpty) {
    const CStone heart = Stone(4, 0.2, 0, 1);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t round, pear, heart;
    };
    // Of the three lists checked, a count of 0 shapes gives defaults to the round one alone, while
    // an empty file gives them to pears and hearts too. The third case lists five shapes, and
    // three defaults join the one heart to make 4.
    const Case cases[] = {
        {"no shapes", Bytes_{}.Word(1).Word(0).Get(), 3, 0, 0},
        {"an empty file", {}, 3, 3, 3},
        {"only a heart",
         Bytes_{}
             .Word(1)
             .Word(5)
             .Word(0)
             .Word(0)
             .Word(0)
             .Word(0)
             .Word(1)
             .NewClass()
             .Stone(heart)
             .Get(),
         3, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.bytes);
        StoneTable table;
        ReadStoneFile(file, table);
        EXPECT_EQ(table.List(0).size(), c.round);
        EXPECT_EQ(table.List(1).size(), c.pear);
        EXPECT_EQ(table.List(4).size(), c.heart);
    }
    // The heart's own stone stays first, the defaults follow it.
    StoneTable table;
    // The file is still the last case, the one with the heart. Index 1 is thus the second round
    // default, 1.05 mm held in inches, but the first heart default, 3.0 mm.
    ReadStoneFile(file, table);
    EXPECT_EQ(table.List(4).front(), heart);
    EXPECT_DOUBLE_EQ(table.List(0)[1].Value(StoneValue::B), 1.05 / 25.4);
    EXPECT_DOUBLE_EQ(table.List(0)[1].m_plus, 0.02 / 25.4);
    EXPECT_DOUBLE_EQ(table.List(4)[1].Value(StoneValue::B), 3.0 / 25.4);
    EXPECT_EQ(table.List(4)[1].m_shape, 4);
}

TEST_F(StoneFile, AMissingFileKeepsTheTableAndADamagedOneWhatWasReadBeforeTheDamage) {
    StoneTable table;
    table.List(3).push_back(Stone(3, 0.5, 0, 1));
    std::filesystem::remove(file);
    ReadStoneFile(file, table);
    EXPECT_EQ(table.List(3).size(), 4U) << "kept, and the defaults added";

    Bytes_ bytes;
    // Two pears are promised, but after the first only the class reference follows and the file
    // ends inside the second.
    bytes.Word(1).Word(9).Word(0).Word(2).NewClass().Stone(Stone(1, 0.1, 0, 1)).Word(0x8001);
    Write(bytes.Get());
    ReadStoneFile(file, table);
    EXPECT_EQ(table.List(1).size(), 1U);
    EXPECT_TRUE(table.List(0).empty()) << "no defaults after damage";
    // This list held four stones: reading a file replaces the table even when it breaks off.
    EXPECT_TRUE(table.List(3).empty());

    // Another class name in a record's header is damage too.
    Write(Bytes_{}.Word(1).Word(1).Word(1).Word(0xFFFF).Word(1).Word(6).Text("CStore").Get());
    // `CStore` has the right length, so only its letters tell it apart. Neither a stone nor a
    // default may follow.
    ReadStoneFile(file, table);
    EXPECT_TRUE(table.List(0).empty());
}

TEST_F(StoneFile, AFileOfMoreShapesKeepsTheFirstNine) {
    Bytes_ bytes;
    bytes.Word(1).Word(11);
    for (int shape = 0; shape < 11; ++shape) {
        bytes.Word(1);
        shape == 0 ? bytes.NewClass() : bytes.OldClass();
        // The first value carries the shape's number, so shape 8 must come back with 0.08.
        bytes.Stone(Stone(shape, 0.01 * shape, 0, 1));
    }
    Write(bytes.Get());
    StoneTable table;
    ReadStoneFile(file, table);
    for (int shape = 0; shape < 9; ++shape)
        EXPECT_EQ(table.List(shape).size(), 1U);
    EXPECT_DOUBLE_EQ(table.List(8)[0].Value(StoneValue::A), 0.08);
}

}  // namespace
}  // namespace kep

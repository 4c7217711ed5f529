/*
 * Checks the archive format byte by byte, and the loading and saving of records in files. Small
 * records describe their fields once in Serialize, which serves both directions; Load and Store
 * run them through memory, while SaveRecord and LoadRecord go through a temporary folder. Expected
 * files are written by hand with HandBytes, so that an error made alike in reading and writing
 * still shows. Later tests use a Roll, large enough to pass in several pieces, to probe cuts,
 * piece edges and failing sinks, sources and disks. Wherever loading fails, the record must keep
 * its earlier contents.
 */
#include "platform/archive/archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>

#include "platform/archive/archive_file.h"
#include "tests/kit/platform/hand_bytes.h"
#include "tests/kit/platform/size_limit.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

// Takes nine bytes at schema 2, one for the number and eight for the length. A file of schema 1
// has the number alone, and length keeps its 0.
struct Pin {
    static constexpr ArchiveClass kArchiveClass{"CPin", 2, true};
    void Serialize(Archive& ar) {
        ar(number);
        if (ar.Schema() >= 2)
            ar(length);
    }

    std::uint8_t number = 0;
    double length = 0;
};

struct Plate {
    static constexpr ArchiveClass kArchiveClass{"CPlate", 1};
    void Serialize(Archive& ar) {
        ar(name);
        ar.Objects(pins);
        // The bool takes four bytes in the file.
        ar.As<std::int32_t>(hardened);
        // Taken after the pins, whose schema is 2, to show that the archive returns to the plate's
        // own schema, 1, once nested objects are done.
        schemaAfterPins = ar.Schema();
    }

    std::string name;
    std::vector<Pin> pins;
    bool hardened = false;
    int schemaAfterPins = 0;
};

// Has no class of its own, so its fields stand in the file without a class tag. In `plates` each
// entry is a number followed by an object that may be null.
struct Fixture {
    void Serialize(Archive& ar) {
        ar.Objects(loosePins);
        ar(words);
        ar.Sequence(plates, [&](auto& entry) {
            ar(entry.first);
            ar.Object(entry.second);
        });
    }

    std::vector<Pin> loosePins;
    std::vector<std::uint16_t> words;
    std::vector<std::pair<std::uint16_t, std::unique_ptr<Plate>>> plates;
};

// Any result but Loaded becomes nullopt, so the tests cannot look at a half-filled value.
template <class T>
std::optional<T> Load(std::span<const std::uint8_t> bytes) {
    T value;
    if (LoadArchive(bytes, [&](Archive& ar) { ar(value); }) != LoadResult::Loaded)
        return std::nullopt;
    return value;
}

template <class T>
Bytes Store(T& value) {
    Archive ar = Archive::ForStoring();
    ar(value);
    return ar.Stored();
}

// Indexes: class CPlate 1, its object 2, class CPin 3, pins 4 and 5.
// clang-format off
const Bytes kFixture = HandBytes{}
    .U16(0).U16(2).U16(7).U16(9).U16(3)
    .U16(10).NewClass("CPlate", 1).Str("\xD8 top").U16(2)
    .NewClass("CPin", 2).U8(1).F64(0.5).KnownClass(3).U8(2).F64(0.25).I32(1)
    .U16(11).U16(0)
    .U16(12).KnownClass(1).Str("").U16(0).I32(0)
    .bytes;
// clang-format on

TEST(Archive, LoadsHandWrittenBytesAndStoresThemBack) {
    // The file starts with no loose pins, two words and three plates: number 10 with two pins,
    // number 11 with a null object, and number 12, which names its class by index 1 and is
    // otherwise empty.
    auto fixture = Load<Fixture>(kFixture);
    ASSERT_TRUE(fixture);
    EXPECT_EQ(fixture->words, (std::vector<std::uint16_t>{7, 9}));
    const Plate& plate = *fixture->plates[0].second;
    // The file holds the first letter as the single byte D8, while in memory it is the longer
    // encoding of this source text.
    EXPECT_EQ(plate.name, "Ø top");
    EXPECT_EQ(plate.pins[1].length, 0.25);
    EXPECT_TRUE(plate.hardened);
    EXPECT_EQ(plate.schemaAfterPins, 1);
    EXPECT_EQ(fixture->plates[1].second, nullptr);
    // Storing must give back the same bytes, including the class indexes and the null object.
    EXPECT_EQ(Store(*fixture), kFixture);
}

TEST(Archive, WidensStringLengthsAtTheBoundaries) {
    // A length up to 254 takes one byte. From 255 that byte is 255 and two more hold the length;
    // from 65534 those two are 65535 and four more follow. The two-byte value 65534 is no length,
    // as the "wide string" case of RefusesHostileFiles shows.
    const std::pair<std::size_t, HandBytes> cases[] = {
        {254, HandBytes{}.U8(254)},
        {255, HandBytes{}.U8(255).U16(255)},
        {65533, HandBytes{}.U8(255).U16(65533)},
        {65534, HandBytes{}.U8(255).U16(65535).U32(65534)},
    };
    // A copy of each case, since the text is appended to its file.
    for (auto [length, file] : cases) {
        std::string text(length, 'x');
        file.Raw(text);
        // Compared inside EXPECT_TRUE, so that a failure does not print tens of thousands of
        // characters.
        EXPECT_TRUE(Store(text) == file.bytes) << length;
        EXPECT_TRUE(Load<std::string>(file.bytes) == text) << length;
    }
}

TEST(Archive, WidensCountsAtTheBoundary) {
    // The two-byte count 65535 announces a four-byte one, so 65534 is the largest that fits in two
    // bytes.
    for (auto [count, file] : {std::pair{65534, HandBytes{}.U16(65534)},
                               std::pair{65535, HandBytes{}.U16(65535).U32(65535)}}) {
        std::vector<std::uint8_t> zeros(count);
        // Zeros appends to `file` itself, so the load in the next line reads the completed file.
        EXPECT_TRUE(Store(zeros) == file.Zeros(count).bytes) << count;
        EXPECT_TRUE(Load<Bytes>(file.bytes) == zeros) << count;
    }
}

TEST(Archive, WidensAClassIndexFrom32767) {
    for (const int index : {32766, 32767}) {
        // Makes `index` the index of class CPlate: class CPin takes 1 and the pins take 2 to pins
        // + 1, so CPlate gets pins + 2. For 32766 that needs 32764 pins.
        const int pins = index - 2;
        HandBytes file = HandBytes{}.U16(pins).NewClass("CPin", 2).Zeros(9);
        for (int i = 1; i < pins; ++i)
            file.KnownClass(1).Zeros(9);
        // No words, then two plates. The first, number 1, introduces the class and has seven zero
        // bytes: an empty name, no pins and a hardened of 0. The second has number 2 and refers to
        // the class by index.
        file.U16(0).U16(2).U16(1).NewClass("CPlate", 1).Zeros(7).U16(2);
        // A class reference is the index with the top bit set: 32766 is 0x7FFE and becomes 0xFFFE.
        // From 32767 on, 0x7FFF announces a four-byte reference, whose own top bit is set.
        if (index == 32766)
            file.U16(0xFFFE);
        else
            file.U16(0x7FFF).U32(0x8000'7FFF);
        file.Zeros(7);

        auto fixture = Load<Fixture>(file.bytes);
        ASSERT_TRUE(fixture) << index;
        EXPECT_TRUE(Store(*fixture) == file.bytes) << index;
    }
}

TEST(Archive, GivesEveryObjectTheSchemaOfItsClassesFirstAppearance) {
    // The second pin names the class by index and carries no schema, so it must be read at schema
    // 1 too. At schema 2 it would want eight bytes for a length, and only four follow.
    const auto fixture = Load<Fixture>(
        HandBytes{}.U16(2).NewClass("CPin", 1).U8(5).KnownClass(1).U8(6).U16(0).U16(0).bytes);
    ASSERT_TRUE(fixture);
    EXPECT_EQ(fixture->loosePins[1].number, 6);
}

TEST(Archive, RefusesAFileCutAtAnyByte) {
    for (std::size_t size = 0; size < kFixture.size(); ++size)
        EXPECT_FALSE(Load<Fixture>(std::span{kFixture}.first(size))) << size;
}

TEST(Archive, RefusesHostileFiles) {
    // Everything ahead of the first plate's object: no loose pins, no words, one plate, number 0.
    const auto plate = [] { return HandBytes{}.U16(0).U16(0).U16(1).U16(0); };
    const std::pair<const char*, HandBytes> cases[] = {
        {"huge count", HandBytes{}.U16(65535).U32(0xFFFF'FFFF)},
        {"null element", HandBytes{}.U16(1).U16(0)},
        {"wrong class", HandBytes{}.U16(1).NewClass("CPlate", 1)},
        {"unknown class index", HandBytes{}.U16(1).KnownClass(4)},
        {"object as class", HandBytes{}.U16(2).NewClass("CPin", 1).U8(0).KnownClass(2)},
        {"shared object", HandBytes{}.U16(2).NewClass("CPin", 1).U8(0).U16(2)},
        {"wrong schema", plate().NewClass("CPlate", 2)},
        {"huge string", plate().NewClass("CPlate", 1).U8(255).U16(65535).U32(0xFFFF'FFFF)},
        {"wide string", plate().NewClass("CPlate", 1).U8(255).U16(65534)},
    };
    // The zeros give "wide string" more bytes than the 65534 it names, so that it cannot be
    // refused merely for ending too soon.
    for (auto [damage, file] : cases)
        EXPECT_FALSE(Load<Fixture>(file.Zeros(70'000).bytes)) << damage;
}

TEST(ArchiveFile, ADamagedFileLeavesTheRecordAsItWas) {
    const TempFolder folder;
    Plate plate{"first"};
    ASSERT_TRUE(SaveRecord(folder / "plate", plate));
    folder.Write("cut", folder.Read("plate").substr(0, 8));

    // Differs from the name in the file, so a failed load that touched the record would show, as
    // does the good load at the end.
    plate.name = "second";
    EXPECT_EQ(LoadRecord(folder / "cut", plate), LoadResult::Damaged);
    EXPECT_EQ(LoadRecord(folder / "none", plate), LoadResult::Missing);
    EXPECT_EQ(plate.name, "second");
    EXPECT_EQ(LoadRecord(folder / "plate", plate), LoadResult::Loaded);
    EXPECT_EQ(plate.name, "first");
}

/// Longer than the pieces in which a file is written and read, with a string longer than a piece
/// and numbers across their borders.
struct Roll {
    void Serialize(Archive& ar) { ar(words, text, last); }
    // `last` comes after the long text, so a reader that lost its place there would get it wrong.
    bool operator==(const Roll&) const = default;

    std::vector<std::uint32_t> words;
    std::string text;
    std::uint8_t last = 0;
};

Roll LongRoll() {
    Roll roll;
    // The product wraps round in 32 bits, and as the factor is odd, no two words are equal; a
    // piece lost, repeated or swapped changes the result.
    for (std::uint32_t n = 0; n < 100'000; ++n)
        roll.words.push_back(n * 2'654'435'761U);
    for (int n = 0; n < 700'000; ++n)
        roll.text.push_back(static_cast<char>('a' + n % 26));
    roll.last = 7;
    return roll;
}

TEST(ArchiveFile, AFileLongerThanItsPiecesIsTheBytesOfTheWholeAndLoadsBack) {
    const TempFolder folder;
    Roll roll = LongRoll();
    ASSERT_TRUE(SaveRecord(folder / "roll", roll));
    const Bytes whole = Store(roll);
    EXPECT_EQ(folder.Read("roll"), AsCharacters(whole));

    Roll loaded;
    ASSERT_EQ(LoadRecord(folder / "roll", loaded), LoadResult::Loaded);
    EXPECT_EQ(loaded.words, roll.words);
    EXPECT_EQ(loaded.text, roll.text);
    EXPECT_EQ(loaded.last, 7);
}

TEST(ArchiveFile, AFileCutAnywhereLeavesTheRecordAsItWas) {
    const TempFolder folder;
    Roll roll = LongRoll();
    const std::string bytes{AsCharacters(Store(roll))};
    // The stored roll has its words up to byte 400'006 and its text after that, so the cuts leave
    // nothing, end within the words, end within the text, and take away just `last`.
    for (const std::size_t kept :
         {std::size_t{0}, std::size_t{300'000}, std::size_t{800'000}, bytes.size() - 1}) {
        folder.Write("cut", std::string_view{bytes}.substr(0, kept));
        Roll loaded{.last = 3};
        EXPECT_EQ(LoadRecord(folder / "cut", loaded), LoadResult::Damaged) << kept;
        EXPECT_EQ(loaded.last, 3);
        EXPECT_TRUE(loaded.words.empty());
    }
}

/// About half words, then text: `length` bytes once stored.
Roll RollOfLength(std::size_t length) {
    // `length` must be at least 4, which is what an empty roll takes: two bytes of count, one of
    // string length and `last`.
    Roll roll;
    for (std::uint32_t n = 0; n < length / 8; ++n)
        roll.words.push_back(n * 2'654'435'761U);
    roll.last = 5;
    // Longer text can need a longer length field, so one pass may overshoot. For 65536 the first
    // pass adds 32764 characters and the roll stores as 65538 bytes; the second takes two away,
    // and the third changes nothing.
    for (int again = 0; again < 3; ++again)
        roll.text.resize(roll.text.size() + length - Store(roll).size(), 'r');
    return roll;
}

// Whatever the size of the pieces, a file of some length ends on the edge of one, and one a byte
// longer or shorter ends just past or before it.
TEST(ArchiveFile, AFileEndingOnOrNextToAnEdgeOfItsPiecesLoadsBackAndCutThereIsDamage) {
    const TempFolder folder;
    for (const std::size_t length :
         {std::size_t{1} << 16, (std::size_t{1} << 18) - 1, std::size_t{1} << 18,
          (std::size_t{1} << 18) + 1, std::size_t{1} << 19, (std::size_t{1} << 19) + 1,
          std::size_t{3} << 18, std::size_t{1} << 20}) {
        Roll roll = RollOfLength(length);
        const Bytes whole = Store(roll);
        // The lengths below are meaningful only if RollOfLength hit its target exactly.
        ASSERT_EQ(whole.size(), length);
        ASSERT_TRUE(SaveRecord(folder / "roll", roll));
        EXPECT_EQ(folder.Read("roll"), AsCharacters(whole)) << length;
        Roll loaded;
        EXPECT_EQ(LoadRecord(folder / "roll", loaded), LoadResult::Loaded) << length;
        EXPECT_TRUE(loaded == roll) << length;

        // One byte less takes `last` away. For the length just past 1 << 18, the cut file ends
        // exactly on that power of two.
        folder.Write("cut", AsCharacters(std::span{whole}.first(length - 1)));
        Roll kept{.last = 3};
        EXPECT_EQ(LoadRecord(folder / "cut", kept), LoadResult::Damaged) << length;
        EXPECT_TRUE(kept == Roll{.last = 3}) << length;
    }
}

// A file of four megabytes of small fields, as a long program's, passes through memory a small
// part at a time.
TEST(Archive, ReadsAndWritesALongFileWithoutHoldingItWhole) {
    Roll roll{.text = "end", .last = 1};
    for (std::uint32_t n = 0; n < (1U << 20); ++n)
        roll.words.push_back(n * 2'654'435'761U);
    const Bytes whole = Store(roll);

    Bytes handed;
    std::size_t largest = 0;
    Archive storing = Archive::ForStoring([&](std::span<const std::uint8_t> piece) {
        handed.insert(handed.end(), piece.begin(), piece.end());
        largest = std::max(largest, piece.size());
        return true;
    });
    storing(roll);
    // Finish belongs to the storing: the pieces are compared with the whole only after it.
    storing.Finish();
    EXPECT_EQ(handed, whole);
    // The whole is a little over 4 MiB, so no piece may reach about 1 MiB.
    EXPECT_LT(largest, whole.size() / 4);

    std::size_t given = 0;
    largest = 0;
    Archive loading = Archive::ForLoading(whole.size(), [&](std::span<std::uint8_t> piece) {
        // Fills the whole span that the archive hands in. The copy relies on the archive not
        // asking for more than the size it was told at the start.
        std::ranges::copy(std::span{whole}.subspan(given, piece.size()), piece.begin());
        given += piece.size();
        largest = std::max(largest, piece.size());
        return true;
    });
    Roll loaded;
    loading(loaded);
    EXPECT_TRUE(loaded == roll);
    EXPECT_EQ(loading.BytesLeft(), 0U);
    EXPECT_LT(largest, whole.size() / 4);
}

// A disk that fails, or a file that cannot be read further, after any piece: the transfer stops
// there as damage instead of going on with bytes that are not the file's.
TEST(Archive, ASinkOrSourceFailingAtAnyPieceIsDamage) {
    Roll roll = RollOfLength(std::size_t{2} << 20);
    const Bytes whole = Store(roll);
    // Returns how many pieces were handed over. Counting starts at 1, so a `failing` of 0 matches
    // no call and the transfer runs to its end.
    const auto store = [&](int failing) {
        int calls = 0;
        Archive storing =
            Archive::ForStoring([&](std::span<const std::uint8_t>) { return ++calls != failing; });
        storing(roll);
        storing.Finish();
        return calls;
    };
    const auto load = [&](int failing) {
        int calls = 0;
        std::size_t given = 0;
        Archive loading = Archive::ForLoading(whole.size(), [&](std::span<std::uint8_t> piece) {
            if (++calls == failing)
                return false;
            std::ranges::copy(std::span{whole}.subspan(given, piece.size()), piece.begin());
            given += piece.size();
            return true;
        });
        Roll loaded;
        loading(loaded);
        return calls;
    };
    const int written = store(0);
    const int read = load(0);
    // More than two pieces, so that the loops below fail a first, a middle and a last one.
    ASSERT_GT(written, 2);
    ASSERT_GT(read, 2);
    for (int failing = 1; failing <= written; ++failing)
        EXPECT_THROW(store(failing), ArchiveError) << failing;
    for (int failing = 1; failing <= read; ++failing)
        EXPECT_THROW(load(failing), ArchiveError) << failing;
}

TEST(ArchiveFile, ADiskFullHalfWayLeavesTheOldFileNoLitterAndItsCause) {
    const TempFolder folder;
    Roll old = RollOfLength(100);
    ASSERT_TRUE(SaveRecord(folder / "roll", old));
    const std::string before = folder.Read("roll");

    Roll roll = RollOfLength(std::size_t{1} << 20);
    {
        // The limit of 600 KiB lies below the 1 MiB to be written, so saving fails part of the
        // way. With the signal ignored, the write reports EFBIG instead of ending the process.
        const SizeLimit full{std::size_t{600} << 10, SIG_IGN};
        // Cleared so that a value left by an earlier call cannot pass for the cause of this
        // failure.
        errno = 0;
        EXPECT_FALSE(SaveRecord(folder / "roll", roll));
        EXPECT_EQ(errno, EFBIG);
    }
    EXPECT_EQ(folder.Read("roll"), before);
    // The one entry is the old "roll"; a partly written file left beside it would make two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator{folder.Path()}, {}), 1);
}

}  // namespace
}  // namespace kep

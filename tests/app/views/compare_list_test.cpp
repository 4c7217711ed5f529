/*
 * Drives a CompareList with small bitmap files written to a temporary folder and checks what each
 * call leaves in its slots: path, rectangle, image and selection. Layout and picking come first,
 * since a pick is aimed at rectangles that LayOut has set. The later tests cover the limit of
 * five, single mode, and the saved file, both byte for byte and when damaged.
 */
#include <gmock/gmock.h>

#include "app/views/compare_list.h"
#include "platform/files/files.h"
#include "tests/kit/platform/hand_bytes.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

class CompareListTest : public testing::Test {
protected:
    /// A picture file of the size given.
    std::filesystem::path Picture(const char* name, Size size) {
        CLeadImage image;
        image.Create(size, 24);
        const std::filesystem::path file = folder / name;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(image.Save(file));
        return file;
    }

    // Only file names are compared, so the expectations do not depend on where the temporary
    // folder lies.
    static std::vector<std::string> Paths(const CompareList& list) {
        std::vector<std::string> paths;
        for (int i = 0; i < list.Count(); ++i)
            paths.push_back(std::filesystem::path{list.Slot(i).path}.filename().string());
        return paths;
    }

    TempFolder folder;
};

TEST_F(CompareListTest, FitsEachSlotToItsPicture) {
    CompareList list;
    list.Take(Picture("wide.bmp", {400, 100}));
    list.Take(Picture("tall.bmp", {100, 400}));
    list.Take(folder / "missing.bmp");  // counted, though nothing could be read
    list.LayOut({0, 0, 300, 400});
    // (400 - 30 - 5) / 3 = 121 high, 290 wide, at y = 5, 136 and 267.
    EXPECT_EQ(list.Slot(0).rect, (Rect{5, 5, 295, 5 + 72}));  // 290 x 0.25 = 72.5
    // 121 / 4 = 30 wide, from (295 - 5 - 30) / 2 = 130.
    EXPECT_EQ(list.Slot(1).rect, (Rect{130, 136, 160, 257}));
    // With no picture to give a shape, the rectangle is the whole slot: 267 + 121 = 388.
    EXPECT_EQ(list.Slot(2).rect, (Rect{5, 267, 295, 388}));
}

TEST_F(CompareListTest, InsertsInFrontOfTheSelectionAndDeletesIt) {
    CompareList list;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        list.Take(Picture(name, {8, 8}));
    list.LayOut({0, 0, 100, 400});
    list.PickAt({50, list.Slot(1).rect.top + 1});
    ASSERT_EQ(list.Selected(), 1);
    ASSERT_TRUE(list.Insert(Picture("new.bmp", {8, 8})));
    EXPECT_THAT(Paths(list), testing::ElementsAre("a.bmp", "new.bmp", "b.bmp", "c.bmp"));
    // The images must move down along with the paths: the last slot exists only since the
    // insertion.
    EXPECT_FALSE(list.Slot(3).image.IsEmpty());
    // The two deletions take new.bmp and then b.bmp, without a new pick in between.
    list.Delete();
    list.Delete();
    EXPECT_THAT(Paths(list), testing::ElementsAre("a.bmp", "c.bmp"));
    // Between two pictures the selection stays.
    list.PickAt({50, list.Slot(0).rect.bottom + 3});
    EXPECT_EQ(list.Selected(), 1);
}

TEST_F(CompareListTest, TakesFiveAndInSingleModeReplacesTheFirstPicture) {
    CompareList list;
    // The same file may be taken repeatedly; the sixth call is refused because five slots are
    // full, not because of the duplicate.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list.Take(Picture("a.bmp", {8, 8})), i < 5);
    EXPECT_EQ(list.Count(), 5);
    list.SetSingle(true);
    ASSERT_TRUE(list.Open(Picture("b.bmp", {16, 4})));
    EXPECT_EQ(list.Count(), 5);
    // Open swaps only the image of the first slot, which keeps its old path, and the other four
    // entries stay.
    EXPECT_EQ(std::filesystem::path{list.Slot(0).path}.filename(), "a.bmp");
    EXPECT_EQ(list.Slot(0).image.GetSize(), (Size{16, 4}));
    // Take, unlike Open, empties the list in single mode and leaves the new picture as its one
    // entry.
    list.Take(Picture("c.bmp", {8, 8}));
    EXPECT_THAT(Paths(list), testing::ElementsAre("c.bmp"));
}

TEST_F(CompareListTest, WritesTheListAsTheFileLaysItOut) {
    CompareList list;
    list.Take(Picture("a.bmp", {10, 10}));
    list.LayOut({0, 0, 30, 100});
    const std::string path = list.Slot(0).path;
    ASSERT_TRUE(list.Save(folder / "compare.pst"));
    HandBytes expected;
    // The second number is the count of entries. The rectangle is 30 - 2 * 5 = 20 wide, so the 10
    // x 10 picture is enlarged to 20 x 20.
    expected.U16(1).I32(1).Str("").Str(path).I32(5).I32(5).I32(25).I32(25);
    EXPECT_EQ(ReadFile(folder / "compare.pst"), expected.bytes);

    CompareList read;
    ASSERT_TRUE(read.Load(folder / "compare.pst"));
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.Slot(0).path, path);
    // No LayOut was called on this list, so the rectangle comes from the file. The file holds no
    // pixels, so the image is read again from the stored path.
    EXPECT_EQ(read.Slot(0).rect, (Rect{5, 5, 25, 25}));
    EXPECT_EQ(read.Slot(0).image.GetSize(), (Size{10, 10}));
}

// The list is saved over its file at the close: a damaged file must leave the list as it was, not
// a list of its own making that the close would keep.
TEST_F(CompareListTest, AFileThatIsNotWholeLeavesTheListAsItWas) {
    HandBytes oneMore;
    oneMore.Str("").Str("b.bmp").I32(0).I32(0).I32(9).I32(9);
    // Builds a file whose count matches its entries for 0 to 7; a count of -1 gives the header
    // alone, as the loop does not run.
    const auto entries = [&](int count) {
        HandBytes file;
        file.U16(1).I32(count);
        for (int n = 0; n < count && n < 7; ++n)
            file.bytes.insert(file.bytes.end(), oneMore.bytes.begin(), oneMore.bytes.end());
        return file.bytes;
    };
    Bytes cut = entries(1);
    // Three bytes less leaves the last four-byte number of the rectangle incomplete.
    cut.resize(cut.size() - 3);
    const struct {
        const char* what;
        Bytes bytes;
    } kFiles[] = {
        {"empty", {}},
        {"cut inside its one entry", cut},
        {"seven entries for five slots", entries(7)},
        {"a count below none", entries(-1)},
        {"an entry beyond its count",
         [&] {
             Bytes bytes = entries(1);
             bytes.insert(bytes.end(), oneMore.bytes.begin(), oneMore.bytes.end());
             return bytes;
         }()},
    };
    // One list goes through all the files, so a failed load must leave it fit for the next one
    // too.
    CompareList list;
    list.Take(Picture("a.bmp", {10, 10}));
    for (const auto& [what, bytes] : kFiles) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(SaveFile(folder / "compare.pst", bytes));
        EXPECT_FALSE(list.Load(folder / "compare.pst"));
        EXPECT_THAT(Paths(list), testing::ElementsAre("a.bmp"));
    }
    EXPECT_FALSE(list.Load(folder / "none.pst"));
    EXPECT_THAT(Paths(list), testing::ElementsAre("a.bmp"));
}

}  // namespace
}  // namespace kep

#include "engine/core/records/item_array.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <functional>
#include <string>

#include "platform/archive/archive_file.h"
#include "tests/kit/platform/hand_bytes.h"
#include "tests/kit/platform/scripted_desktop.h"

namespace kep {
namespace {

using testing::ElementsAre;

CItem Step(std::string name) {
    CItem item;
    item.m_strName = std::move(name);
    return item;
}

class ItemArray : public testing::Test {
protected:
    ItemArray() {
        for (const char* name : {"a", "b", "c"})
            items.AddItem(Step(name));
    }

    /// Also checks that each name leads back to its line.
    std::string Listing() const {
        std::string names;
        for (int line = 0; line < items.GetCount(); ++line) {
            names += items.GetItem(line)->m_strName;
            EXPECT_EQ(items.FindItem(items.GetItem(line)->m_strName), line);
        }
        return names;
    }

    ScriptedDesktop desktop;
    CItemArray items;
};

TEST_F(ItemArray, RefusesAnEmptyOrATakenNameInAnyLetterCase) {
    EXPECT_EQ(items.AddItem(Step("é")), 3);
    EXPECT_EQ(items.AddItem(Step("É")), kNoLine);
    EXPECT_EQ(items.AddItem(Step("")), kNoLine);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("The name already exist", "No name assigned"));
    EXPECT_EQ(Listing(), "abcé");
}

TEST_F(ItemArray, TheEditLineTakesOneStep) {
    items.SetEditLine(1);
    EXPECT_EQ(items.AddItem(Step("x")), 1);
    EXPECT_EQ(items.AddItem(Step("y")), 4);
    items.SetEditLine(7);
    EXPECT_EQ(items.AddItem(Step("z")), 5);
    EXPECT_TRUE(items.IfEditLine());
    EXPECT_EQ(Listing(), "axbcyz");
}

TEST_F(ItemArray, FindsWithinARangeOfLines) {
    EXPECT_EQ(items.FindItem("B", 1, 2), 1);
    EXPECT_EQ(items.FindItem("b", 2), kNoLine);
    EXPECT_EQ(items.FindItem("b", 0, 1), kNoLine);
    EXPECT_EQ(items.GetItem(3), nullptr);
    EXPECT_EQ(items.GetItem(-1), nullptr);

    items.AddItem(Step("B"), false);
    EXPECT_EQ(items.FindItem("b"), 1);
    EXPECT_EQ(items.FindItem("b", 2), 3);
}

TEST_F(ItemArray, AStepKeepsItsAddressThroughEdits) {
    const CItem* step = items.GetItem("c");
    items.DeleteItem(0);
    EXPECT_EQ(Listing(), "bc");
    EXPECT_FALSE(items.RenameItem("c", "B", 1));
    EXPECT_TRUE(items.RenameItem("C", "New", 1));
    items.DeleteItem("B");
    EXPECT_EQ(Listing(), "New");
    for (int i = 0; i < 1000; ++i)
        items.InsertItem(0, Step(std::to_string(i)));
    EXPECT_EQ(items.GetItem("NEW"), step);
    EXPECT_FALSE(items.IfItemExist("c"));

    items.DeleteItem(items.GetCount());
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to delete item"));
}

TEST_F(ItemArray, ACopyIsASecondProgram) {
    CItemArray copy = items;
    copy.GetItem(0)->m_strName = "changed";
    copy.DeleteItem(1);
    EXPECT_EQ(Listing(), "abc");

    CItemArray assigned;
    assigned = items;
    items.RemoveAll();
    ASSERT_EQ(assigned.GetCount(), 3);
    EXPECT_EQ(assigned.GetItem(2), assigned.GetItem("c"));
    EXPECT_EQ(assigned.GetItem(2)->m_strName, "c");
}

// Only an unchecked add gives two lines one name. Each line shows the step of its name, if any.
TEST_F(ItemArray, ALineOfANameGivenTwiceShowsWhateverStepHasThatName) {
    items.AddItem(Step("B"), false);
    EXPECT_EQ(items.GetItem(3), items.GetItem(1));
    items.DeleteItem("b");
    ASSERT_EQ(items.GetCount(), 3);
    EXPECT_EQ(items.GetItem(2), nullptr);

    EXPECT_EQ(items.AddItem(Step("b")), 3);
    EXPECT_EQ(items.GetItem(2), items.GetItem("B"));
    EXPECT_EQ(items.GetItem(3), items.GetItem("B"));
    EXPECT_TRUE(items.RenameItem("b", "d", 3));
    EXPECT_EQ(items.GetItem(2), nullptr);
    EXPECT_EQ(items.GetItem(3)->m_strName, "d");
    EXPECT_TRUE(items.RenameItem("d", "B", 3));
    EXPECT_EQ(items.GetItem(2), items.GetItem(3));

    const CItemArray copy = items;
    items.DeleteItem(3);
    EXPECT_EQ(items.GetItem(2), nullptr);
    items.SetItem(2, Step("e"));
    EXPECT_EQ(items.GetItem(2)->m_strName, "e");
    EXPECT_EQ(copy.GetItem(2), copy.GetItem(3));
    EXPECT_EQ(copy.GetItem(2)->m_strName, "B");
}

// The steps are stored behind the lines in the order they were added, whatever the program order.
TEST_F(ItemArray, SavesRepeatablyInTheOrderOfAddingAndLoadsThatOrder) {
    for (int i = 0; i < 20; ++i)
        items.InsertItem(i % 3, Step("s" + std::to_string(i)));
    const auto names = [](CItemArray& array) {
        std::vector<std::string> added;
        for (const CItem* item : array.GetItems())
            added.push_back(item->m_strName);
        return added;
    };
    // A renamed step counts as added last.
    ASSERT_TRUE(items.RenameItem("s0", "renamed", items.FindItem("s0")));
    ASSERT_EQ(names(items).front(), "a");
    ASSERT_EQ(names(items).back(), "renamed");
    Archive saved = Archive::ForStoring();
    saved(items);

    CItemArray loaded;
    ASSERT_EQ(LoadArchive(saved.Stored(), [&](Archive& ar) { ar(loaded); }), LoadResult::Loaded);
    EXPECT_EQ(names(loaded), names(items));
    for (int line = 0; line < items.GetCount(); ++line)
        EXPECT_EQ(loaded.GetItem(line)->m_strName, items.GetItem(line)->m_strName);
    Archive again = Archive::ForStoring();
    again(loaded);
    EXPECT_EQ(again.Stored(), saved.Stored());
}

// Loading links each line to its step whether the steps were taught in program order or not.
TEST(ItemArrayLoad, EachLineGetsTheStepOfItsName) {
    const struct {
        const char* shape;
        std::function<void(CItemArray&)> teach;
    } cases[] = {
        {"taught in order",
         [](CItemArray& items) {
             for (int i = 0; i < 6; ++i)
                 items.AddItem(Step("s" + std::to_string(i)));
         }},
        {"one inserted at the start",
         [](CItemArray& items) {
             for (int i = 0; i < 6; ++i)
                 items.AddItem(Step("s" + std::to_string(i)));
             items.InsertItem(0, Step("first"));
         }},
        {"each inserted before the last",
         [](CItemArray& items) {
             for (int i = 0; i < 6; ++i)
                 items.InsertItem(0, Step("s" + std::to_string(i)));
         }},
        {"two lines of one name",
         [](CItemArray& items) {
             items.AddItem(Step("a"));
             items.AddItem(Step("b"));
             items.AddItem(Step("A"), false);
             items.AddItem(Step("c"));
         }},
    };
    for (const auto& [shape, teach] : cases) {
        CItemArray items;
        teach(items);
        Archive saved = Archive::ForStoring();
        saved(items);
        CItemArray loaded;
        ASSERT_EQ(LoadArchive(saved.Stored(), [&](Archive& ar) { ar(loaded); }), LoadResult::Loaded)
            << shape;
        ASSERT_EQ(loaded.GetCount(), items.GetCount()) << shape;
        for (int line = 0; line < items.GetCount(); ++line) {
            ASSERT_NE(loaded.GetItem(line), nullptr) << shape << ", line " << line;
            EXPECT_EQ(loaded.GetItem(line), loaded.GetItem(items.GetItem(line)->m_strName))
                << shape << ", line " << line;
        }
    }
}

TEST_F(ItemArray, AStoredLineWithoutAStepIsDamage) {
    const Bytes stored = HandBytes{}.U16(1).Str("A").U16(0).bytes;
    EXPECT_EQ(LoadArchive(stored, [&](Archive& archive) { archive(items); }), LoadResult::Damaged);
}

}  // namespace
}  // namespace kep

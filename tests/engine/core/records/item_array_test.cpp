#include "engine/core/records/item_array.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/archive/archive_file.h"
#include "platform/text/code_page.h"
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

struct NameCase {
    CodePage page;
    std::string stored;
    std::string asked;
    bool found;
};

// Each name is upper-cased character for character within the operator's code page, whatever its
// length: ß and µ have no capital there, and a letter that the page lacks keeps its case.
TEST(ItemArrayNames, FindAStepInAnyLetterCaseOfItsCodePage) {
    const std::string longName(200, 'w');
    const std::vector<NameCase> cases{
        {CodePage::Western, "Circle1", "cIRCLE1", true},
        {CodePage::Western, "hole_2-a.b", "HOLE_2-A.B", true},
        {CodePage::Western, "Circle10", "circle1", false},
        {CodePage::Western,
         " !\"#$%&'()*+,-./"
         "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\x7f",
         " !\"#$%&'()*+,-./"
         "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`ABCDEFGHIJKLMNOPQRSTUVWXYZ{|}~\x7f",
         true},
        {CodePage::Western, "a`z{", "A@Z[", false},
        {CodePage::Western, "a`z{", "A`Z{", true},
        {CodePage::Western, "Bohrung", "Bohrung ", false},
        {CodePage::Western, "größe", "GRÖßE", true},
        {CodePage::Western, "größe", "GRÖSSE", false},
        {CodePage::Western, "µm", "µM", true},
        {CodePage::Western, "µm", "ΜM", false},
        {CodePage::Western, std::string(64, 'x'), std::string(64, 'X'), true},
        {CodePage::Western, std::string(65, 'x'), std::string(65, 'X'), true},
        {CodePage::Western, longName, std::string(200, 'W'), true},
        {CodePage::Western, longName, std::string(199, 'W'), false},
        {CodePage::Western, std::string(63, 'e') + "é", std::string(63, 'E') + "É", true},
        {CodePage::Western, "отв1", "ОТВ1", false},
        {CodePage::Cyrillic, "отв1", "ОТВ1", true},
        {CodePage::Cyrillic, "Отв1", "оТВ1", true},
        {CodePage::CentralEuropean, "otvor_č", "OTVOR_Č", true},
    };
    for (const NameCase& c : cases) {
        SetActiveCodePage(c.page);
        CItemArray items;
        for (const char* name : {"a", "b"})
            items.InsertItem(items.GetCount(), Step(name));
        items.InsertItem(1, Step(c.stored));
        const CItem* found = items.GetItem(c.asked);
        EXPECT_EQ(found ? found->m_strName : "none", c.found ? c.stored : "none") << c.asked;
        EXPECT_EQ(items.FindItem(c.asked), c.found ? 1 : kNoLine) << c.asked;
        EXPECT_EQ(items.IfItemExist(c.asked), c.found) << c.asked;
    }
    SetActiveCodePage(CodePage::Western);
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

// Enough steps that many names share places in the index, deleted and renamed in an order that
// leaves gaps among them: every step left is still found at its line, and no other.
TEST_F(ItemArray, FindsEveryStepLeftAfterManyDeletionsAndRenames) {
    items.RemoveAll();
    constexpr int kSteps = 3000;
    for (int n = 0; n < kSteps; ++n)
        items.AddItem(Step("p" + std::to_string(n)));
    const CItem* kept = items.GetItem("P2999");
    for (int n = 0; n < kSteps; n += 3)
        items.DeleteItem("p" + std::to_string(n));
    for (int n = 1; n < kSteps; n += 3)
        ASSERT_TRUE(items.RenameItem("p" + std::to_string(n), "q" + std::to_string(n), n / 3 * 2));
    for (int n = 0; n < kSteps; n += 3)
        items.AddItem(Step("r" + std::to_string(n)));

    ASSERT_EQ(items.GetCount(), kSteps);
    for (int line = 0; line < items.GetCount(); ++line)
        ASSERT_EQ(items.FindItem(items.GetItem(line)->m_strName), line) << line;
    for (int n = 0; n < kSteps; ++n) {
        const std::string name = "p" + std::to_string(n);
        EXPECT_EQ(items.IfItemExist(name), n % 3 == 2) << name;
    }
    EXPECT_EQ(items.GetItem("p2999"), kept);
    EXPECT_EQ(items.GetItems().size(), static_cast<std::size_t>(kSteps));
}

// Random edits of every kind, over few enough names that they are often reused after deletion,
// held against a plain model after each: lines and their names, and the steps by name. The names
// outnumber the slots of the smallest index many times, so the index grows and shrinks its chains.
TEST(ItemArrayEdits, AgreeWithAModelAfterAnyMixOfEdits) {
    struct Model {
        std::vector<std::string> lines;            // keys, in program order
        std::map<std::string, std::string> steps;  // key to the step's name
    };
    const auto key = [](std::string name) {
        std::ranges::transform(name, name.begin(), [](char c) { return std::toupper(c); });
        return name;
    };
    constexpr int kNames = 400;
    std::mt19937 random{44};
    const auto pick = [&](int count) {
        return std::uniform_int_distribution{0, count - 1}(random);
    };
    const auto someName = [&] {
        std::string name = "s" + std::to_string(pick(kNames));
        return pick(2) ? name : key(name);
    };

    ScriptedDesktop desktop;
    CItemArray items;
    Model model;
    const auto agree = [&](int edit) {
        ASSERT_EQ(items.GetCount(), static_cast<int>(model.lines.size())) << edit;
        ASSERT_EQ(items.GetItems().size(), model.steps.size()) << edit;
        for (std::size_t line = 0; line < model.lines.size(); ++line) {
            const auto step = model.steps.find(model.lines[line]);
            const CItem* item = items.GetItem(static_cast<int>(line));
            ASSERT_EQ(item == nullptr, step == model.steps.end()) << edit << ", line " << line;
            if (item) {
                ASSERT_EQ(item->m_strName, step->second) << edit << ", line " << line;
            }
        }
        std::map<std::string, std::pair<int, int>> firstAndCount;
        for (int line = static_cast<int>(model.lines.size()) - 1; line >= 0; --line) {
            auto& [first, count] =
                firstAndCount.try_emplace(model.lines[line], line, 0).first->second;
            first = line;
            ++count;
        }
        for (int n = 0; n < kNames; ++n) {
            const std::string name = "s" + std::to_string(n);
            const bool stepped = model.steps.contains(key(name));
            ASSERT_EQ(items.IfItemExist(name), stepped) << edit << " " << name;
            const auto onLines = firstAndCount.find(key(name));
            const int found = items.FindItem(name);
            if (!stepped || onLines == firstAndCount.end()) {
                ASSERT_EQ(found, kNoLine) << edit << " " << name;
            } else if (onLines->second.second == 1) {
                ASSERT_EQ(found, onLines->second.first) << edit << " " << name;
            } else {
                ASSERT_TRUE(found >= 0 && model.lines[found] == key(name)) << edit << " " << name;
            }
        }
    };

    for (int edit = 0; edit < 2000; ++edit) {
        const int lines = static_cast<int>(model.lines.size());
        const std::string name = someName();
        switch (pick(lines > 350 ? 5 : 12)) {
        case 0:  // deleting by name: the first line of it, and its step
            items.DeleteItem(name);
            if (const auto line = std::ranges::find(model.lines, key(name));
                line != model.lines.end())
                model.lines.erase(line);
            model.steps.erase(key(name));
            break;
        case 1:  // deleting a line, refused when it shows no step
            if (lines > 0) {
                const int line = pick(lines);
                items.DeleteItem(line);
                if (model.steps.contains(model.lines[line])) {
                    model.steps.erase(model.lines[line]);
                    model.lines.erase(model.lines.begin() + line);
                }
            }
            break;
        case 2:
        case 3: {  // renaming a line's step, refused onto a taken name
            if (lines == 0)
                break;
            const int line = pick(lines);
            const std::string old = model.lines[line];
            const bool done =
                model.steps.contains(old) && (key(name) == old || !model.steps.contains(key(name)));
            ASSERT_EQ(items.RenameItem(old, name, line), done) << edit;
            if (done) {
                model.steps.erase(old);
                model.steps[key(name)] = name;
                model.lines[line] = key(name);
            }
            break;
        }
        case 4: {  // the program copied, the original dropped, and the copy assigned back
            CItemArray copy = items;
            items.RemoveAll();
            items = copy;
            break;
        }
        case 5:
        case 6:
        case 7: {  // taught at the end or in the middle, refused when the name is taken
            const int line = pick(2) && lines > 0 ? pick(lines) : lines;
            if (line < lines)
                items.SetEditLine(line);
            const bool taken = model.steps.contains(key(name));
            ASSERT_EQ(items.AddItem(Step(name)), taken ? kNoLine : line) << edit;
            if (!taken) {
                model.lines.insert(model.lines.begin() + line, key(name));
                model.steps[key(name)] = name;
            }
            items.SetEditLine(kNoLine);
            break;
        }
        case 8: {  // inserted unchecked: a second line of a taken name shares its step
            const int line = pick(lines + 1);
            items.InsertItem(line, Step(name));
            model.lines.insert(model.lines.begin() + line, key(name));
            model.steps[key(name)] = name;
            break;
        }
        case 9:  // a line given another step; the step it showed stays, on no line
            if (lines > 0) {
                const int line = pick(lines);
                items.SetItem(line, Step(name));
                model.lines[line] = key(name);
                model.steps[key(name)] = name;
            }
            break;
        case 10: {  // saved and loaded, when every line has its step
            const bool whole = std::ranges::all_of(
                model.lines, [&](const std::string& line) { return model.steps.contains(line); });
            if (!whole)
                break;
            Archive saved = Archive::ForStoring();
            saved(items);
            CItemArray loaded;
            const LoadResult result = LoadArchive(saved.Stored(), [&](Archive& ar) { ar(loaded); });
            ASSERT_EQ(result, LoadResult::Loaded) << edit;
            items = std::move(loaded);
            break;
        }
        default:  // several steps at the end at once, past the index's limit of a half
            for (int n = 0; n < 8; ++n) {
                const std::string added = someName();
                if (items.AddItem(Step(added)) != kNoLine) {
                    model.lines.push_back(key(added));
                    model.steps[key(added)] = added;
                }
            }
            break;
        }
        desktop.TakeMessages();
        agree(edit);
        if (testing::Test::HasFatalFailure())
            return;
    }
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

// A name given twice is refused for that, even where the file is also damaged further on.
TEST_F(ItemArray, TwoStepsOfOneNameAreDamageBeforeAnythingLater) {
    Archive saved = Archive::ForStoring();
    saved(items);
    Bytes twice = saved.Stored();
    // Upper-case keys are stored only for the lines and the steps; the steps' own names are "a" to
    // "c". The second "B" is the second step's key.
    const Bytes keyB{1, 'B'};
    const Bytes keyA{1, 'A'};
    const auto first = std::ranges::search(twice, keyB).begin();
    const auto second =
        std::ranges::search(first + 2, twice.end(), keyB.begin(), keyB.end()).begin();
    ASSERT_NE(second, twice.end());
    std::ranges::copy(keyA, second);
    Bytes cutShort = twice;
    cutShort.resize(cutShort.size() - 3);

    for (const Bytes& stored : {twice, cutShort}) {
        CItemArray loaded;
        Archive archive = Archive::ForLoading(stored);
        try {
            archive(loaded);
            ADD_FAILURE() << "loaded";
        } catch (const ArchiveError& error) {
            EXPECT_STREQ(error.what(), "two steps of one name") << stored.size();
        }
    }
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A count of steps is bounded only by the bytes left in the file, and a step in memory is hundreds
// of times larger than a byte: a damaged count must not make room for that many steps at once.
TEST_F(ItemArray, ADamagedCountOfStepsTakesNoMemoryForThatManySteps) {
    constexpr std::uint32_t kClaimed = 1U << 20;
    const Bytes stored = HandBytes{}.U16(0).U16(0xFFFF).U32(kClaimed).Zeros(kClaimed).bytes;
    const long before = PeakKilobytes();
    EXPECT_EQ(LoadArchive(stored, [&](Archive& archive) { archive(items); }), LoadResult::Damaged);
    // The index of so many names takes some 50 MB; the steps themselves would take over 600 MB.
    EXPECT_LT(PeakKilobytes() - before, 200 * 1024);
}

}  // namespace
}  // namespace kep

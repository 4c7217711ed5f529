/*
 * Covers the tree of collections and categories, first on its own and then through the dialog that
 * edits it. The tree mirrors two levels of folders, and new names stay in memory until OK creates
 * the folders. Queued steps play the operator, and the checks look at the disk after the command
 * has returned.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "app/setup/collection_dialogs.h"
#include "engine/core/control.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(CollectionTreeNames, ReadsTheFoldersAndRefusesANameTakenInAnyCase) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "Parts" / "Good");
    // A folder whose name starts with a dot is left out on either level, along with what it holds.
    std::filesystem::create_directories(folder / ".hidden" / "Inside");
    std::filesystem::create_directories(folder / "Parts" / ".old");
    CollectionTree tree;
    tree.Scan(folder.Path());
    EXPECT_THAT(tree.Lines(), ElementsAre("Parts", "    Good"));
    EXPECT_FALSE(tree.AddCollection("parts"));
    // A category may not take the name of its own collection either, in any case.
    EXPECT_FALSE(tree.AddCategory(0, "PARTS"));
    EXPECT_FALSE(tree.AddCategory(0, "good"));
    EXPECT_TRUE(tree.AddCategory(0, "Bad"));
    EXPECT_TRUE(tree.AddCollection("Boards"));
    EXPECT_EQ(tree.At(2), (std::pair{0, 1}));
    EXPECT_EQ(tree.At(3), (std::pair{1, -1}));
    EXPECT_EQ(tree.At(4), (std::pair{-1, -1}));
}

class CollectionDialogs : public ProgramTest {};

/// What is built in the dialog becomes folders on OK, and the folder is kept.
TEST_F(CollectionDialogs, CreatesTheFoldersOfCollectionsAndCategoriesOnOk) {
    Start({.model = 3000});
    const std::filesystem::path folder = home / "Collections";
    std::filesystem::create_directories(folder / "Parts");
    Engine().GetControl().collectionFolder = folder.string();
    // Queues the answer to the name prompt, so it has to be called before the click that opens the
    // prompt.
    const auto name = [this](const char* typed) {
        dialogs.Expect([typed](WindowDriver& input) {
            input.Type(Id::Value, typed);
            input.Ok();
        });
    };
    dialogs.Expect([&](WindowDriver& dialog) {
        EXPECT_THAT(dialog.EntriesOf(Id::Collection), ElementsAre("Parts"));
        name("parts");
        dialog.Click(TextId::Create);
        EXPECT_THAT(desktop.TakeMessages(), ElementsAre("The name exist!"));
        name("Boards");
        dialog.Click(TextId::Create);
        dialog.Choose(Id::Collection, 1);
        name("Side A");
        dialog.Click(TextId::Add);
        EXPECT_THAT(dialog.EntriesOf(Id::Collection), ElementsAre("Parts", "Boards", "    Side A"));
        EXPECT_THAT(LayoutFaults(dialog.Window()), IsEmpty());
        dialog.Screenshot("collection_create");
        dialog.Ok();
    });
    Command(CommandId::CreateCollection);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Boards" / "Side A"));
    EXPECT_EQ(Engine().GetControl().collectionFolder, folder.string());
}

TEST_F(CollectionDialogs, CancelMakesNoFolder) {
    Start({.model = 3000});
    Engine().GetControl().collectionFolder = (home / "Collections").string();
    dialogs.Expect([this](WindowDriver& dialog) {
        dialogs.Expect([](WindowDriver& input) {
            input.Type(Id::Value, "Boards");
            input.Ok();
        });
        dialog.Click(TextId::Create);
        // The prompt was accepted, so the name is already in the tree when the dialog is
        // cancelled.
        dialog.Cancel();
    });
    Command(CommandId::CreateCollection);
    EXPECT_FALSE(std::filesystem::exists(home / "Collections" / "Boards"));
}

}  // namespace
}  // namespace kep

#include <gmock/gmock.h>

#include <fstream>

#include "app/imageview/image_view.h"
#include "app/ui/commands/command_router.h"
#include "app/views/image_library_view.h"
#include "app/views/program_view.h"
#include "engine/core/control.h"
#include "engine/core/records/image_records.h"
#include "platform/drawing/canvas.h"
#include "platform/files/files.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(LibraryGridLayout, FillsRowsInReadingOrderAndNeverHasFewerThanOneColumn) {
    const Size small = ThumbnailSize(0);
    EXPECT_EQ(small, (Size{120, 90}));
    EXPECT_EQ(ThumbnailSize(1), (Size{200, 150}));
    EXPECT_EQ(ThumbnailSize(2), (Size{280, 210}));
    // 3 columns of 150: 7 pictures take 3 rows.
    const LibraryGrid grid = LayOutLibrary(7, 470, small);
    ASSERT_EQ(grid.cells.size(), 7u);
    EXPECT_EQ(grid.cells[2], (Rect{315, 15, 435, 105}));
    EXPECT_EQ(grid.cells[3], (Rect{15, 150, 135, 240}));
    EXPECT_EQ(grid.extent, (Size{470, 3 * 150}));
    const LibraryGrid narrow = LayOutLibrary(2, 50, small);
    EXPECT_EQ(narrow.cells[1], (Rect{15, 150, 135, 240}));
}

class ImageLibrary : public ProgramTest {
protected:
    /// Collections/Boards/Top with three pictures and a note that is none.
    std::filesystem::path MakeCollection() {
        const std::filesystem::path category = home / "Collections" / "Boards" / "Top";
        std::filesystem::create_directories(category);
        int shade = 0;
        for (const char* name : {"ONE.bmp", "two.bmp", "three.bmp"}) {
            CLeadImage image;
            image.Create({640, 480}, 24);
            shade += 80;
            image.Paint([shade](Canvas& canvas) {
                canvas.Fill({160, 120, 480, 360}, Color{255, static_cast<std::uint8_t>(shade), 0});
            });
            EXPECT_TRUE(image.Save(category / name));
        }
        std::ofstream{category / "notes.txt"} << "not a picture";
        Engine().GetControl().collectionFolder = (home / "Collections").string();
        return category;
    }

    static CImage1View& Library() { return *Doc().FindView<CImage1View>(); }
};

TEST_F(ImageLibrary, OpensACategoryAsThumbnailsAndGoesBackToTheImage) {
    Start({.model = 3000});
    const std::filesystem::path category = MakeCollection();
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_THAT(dialog.EntriesOf(Id::Collection), ElementsAre("Boards", "    Top"));
        EXPECT_FALSE(dialog.IsShown(TextId::Create));
        dialog.Choose(Id::Collection, 0);
        EXPECT_FALSE(dialog.IsEnabled(TextId::Ok)) << "a collection is no category";
        dialog.Choose(Id::Collection, 1);
        dialog.Click(TextId::Large);
        EXPECT_THAT(LayoutFaults(dialog.Window()), IsEmpty());
        dialog.Screenshot("collection_open");
        dialog.Ok();
    });
    Command(CommandId::OpenCollection);
    ASSERT_TRUE(Doc().IsCollectionMode());
    EXPECT_EQ(Settings().vision.collectionShowSize, 2);
    const std::vector<CLeadImage>& images = Doc().GetCollectionImages();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].GetName(), "ONE.bmp");
    EXPECT_EQ(images[0].GetSize(), (Size{100, 75}));
    ASSERT_TRUE(ServeUntil([] { return Library().isVisible(); }));
    EXPECT_EQ(Doc().GetImageDatabase().GetPath(), category / "images.adb");
    Window().Screenshot("image_library");

    Library().Select(1);
    Command(CommandId::CollectionOpen);
    EXPECT_FALSE(Doc().IsCollectionMode());
    EXPECT_EQ(Settings().vision.imagePath, (category / "three.bmp").string());
}

TEST_F(ImageLibrary, SavesThePictureIntoTheChosenCategory) {
    Start({.model = 3000, .simulated = true});
    MakeCollection();
    dialogs.Expect([](WindowDriver& origin) { origin.Ok(); });
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(Id::Name), "Default");
        EXPECT_FALSE(dialog.IsShown(TextId::Small));
        dialog.Choose(Id::Collection, 1);
        dialog.Choose(Id::Type, 1);
        dialog.Screenshot("collection_save");
        dialog.Ok();
    });
    Command(CommandId::SaveCollection);
    const std::filesystem::path saved = home / "Collections" / "Boards" / "Top" / "Default.jpg";
    EXPECT_TRUE(std::filesystem::is_regular_file(saved));
    EXPECT_EQ(Doc().GetLastImagePath(), saved);
}

/// A bitmap saved into a category comes back from the collection as it was saved.
TEST_F(ImageLibrary, APictureSavedIntoACollectionOpensFromItUnchanged) {
    Start({.model = 3000, .simulated = true});
    MakeCollection();
    Settings().vision.timeStamp = 0;
    dialogs.Expect([](WindowDriver& origin) { origin.Ok(); });
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Choose(Id::Collection, 1);
        dialog.Type(Id::Name, "aaa");
        dialog.Ok();
    });
    Command(CommandId::SaveCollection);
    const std::filesystem::path saved = home / "Collections" / "Boards" / "Top" / "aaa.bmp";
    const std::optional<Bytes> written = ReadFile(saved);
    ASSERT_TRUE(written);

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Choose(Id::Collection, 1);
        dialog.Ok();
    });
    Command(CommandId::OpenCollection);
    const std::vector<CLeadImage>& images = Doc().GetCollectionImages();
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images[1].GetName(), "aaa.bmp") << "after ONE.bmp";
    Library().Select(1);
    Command(CommandId::CollectionOpen);
    EXPECT_EQ(Settings().vision.imagePath, saved.string());

    dialogs.Expect([](WindowDriver& origin) { origin.Ok(); });
    desktop.WillChoose(home / "again.bmp");
    Command(CommandId::SaveImage);
    EXPECT_EQ(ReadFile(home / "again.bmp"), written);
}

TEST_F(ImageLibrary, LoadsAFolderRecordsItsPicturesAndKeepsThemForTheNextStart) {
    Start({.model = 3000});
    const std::filesystem::path category = MakeCollection();
    Settings().system.page = Page::Comparison;
    desktop.WillChoose(category / "two.bmp");
    Command(CommandId::LoadImages);
    EXPECT_EQ(Settings().vision.imageComparePath, category.string());
    CDataBaseI stored;
    ASSERT_TRUE(stored.Open(category / "images.adb"));
    ASSERT_EQ(stored.GetSize(), 4);  // the layout and a record for each picture
    int index = 0;
    EXPECT_TRUE(stored.SearchPathA((category / "three.bmp").string(), index));

    // Search finds the record by a field, and its picture becomes the selected one.
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type("SearchText", "three");
        dialog.Click(Id::SearchAll);
        dialog.Ok();
    });
    Command(CommandId::SearchImages);
    EXPECT_EQ(Library().Selected(), 1) << "ONE, three, two";

    Command(CommandId::CompareIt);
    CompareList& compare = Doc().FindView<CProgramView>()->Compare();
    ASSERT_EQ(compare.Count(), 1);
    EXPECT_EQ(compare.Slot(0).path, (category / "three.bmp").string());
    Window().Screenshot("comparison_page");

    // The folder and the compare list are there again at the next start, until cleared.
    Restart();
    EXPECT_EQ(Doc().GetCollectionImages().size(), 3u);
    EXPECT_EQ(Doc().FindView<CProgramView>()->Compare().Count(), 1);
    Command(CommandId::ClearImages);
    EXPECT_THAT(Doc().GetCollectionImages(), IsEmpty());
    EXPECT_EQ(Settings().vision.imageComparePath, "");
    Restart();
    EXPECT_THAT(Doc().GetCollectionImages(), IsEmpty());
}

/// The selected picture of the compare list goes over the camera's, or in turn with it.
TEST_F(ImageLibrary, LaysTheComparedPictureOverTheCamerasAndBlinksWithIt) {
    Start({.model = 3000, .simulated = true});
    const std::filesystem::path category = MakeCollection();
    Settings().system.page = Page::Comparison;
    CompareList& compare = Doc().FindView<CProgramView>()->Compare();
    ASSERT_TRUE(compare.Take(category / "two.bmp"));
    ASSERT_TRUE(compare.Take(category / "ONE.bmp"));
    compare.LayOut({0, 0, 200, 400});
    compare.PickAt(compare.Slot(1).rect.TopLeft() + Point{1, 1});
    ASSERT_EQ(compare.Selected(), 1);

    ASSERT_TRUE(Doc().ShowImageFile(category / "three.bmp", true));
    ASSERT_TRUE(IsEnabled(CommandId::CompareOverlay));
    Command(CommandId::CompareOverlay);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::OverlayImage);
    const CLeadImage& shown = Doc().GetComparisonImage();
    EXPECT_EQ(shown.GetSize(), (Size{640, 480}));
    EXPECT_EQ(shown.GetPicture().View().ColorAt(320, 240), (Color{255, 80, 0})) << "ONE.bmp";
    int turns = 0;
    ServeUntil([&turns] { return ++turns > 20; });
    Window().Screenshot("comparison_overlay");
    Command(CommandId::CompareOverlay);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);

    // A blink faster than the shortest is made the shortest.
    CImageView& view = *Doc().FindView<CImageView>();
    dialogs.Expect([](WindowDriver& dialog) { dialog.Cancel(); });
    Command(CommandId::CompareBlink);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(Id::Value, "0.01");
        dialog.Ok();
    });
    Command(CommandId::CompareBlink);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::Blink);
    EXPECT_DOUBLE_EQ(Doc().GetBlinkInterval(), 0.03);
    EXPECT_TRUE(view.IsBlinking());
    EXPECT_TRUE(IsEnabled(CommandId::CompareOverlay)) << "switches the blink to the overlay";
    Command(CommandId::CompareBlink);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
    EXPECT_FALSE(view.IsBlinking());
}

TEST_F(ImageLibrary, SubtractsTheComparedPictureFromTheStillOne) {
    Start({.model = 3000, .simulated = true});
    const std::filesystem::path category = MakeCollection();
    Settings().system.page = Page::Comparison;
    Settings().vision.subtractType = 0;
    CompareList& compare = Doc().FindView<CProgramView>()->Compare();
    ASSERT_TRUE(compare.Take(category / "ONE.bmp"));
    ASSERT_TRUE(Doc().ShowImageFile(category / "three.bmp", true));

    ASSERT_TRUE(IsEnabled(CommandId::CompareSubtract));
    Command(CommandId::CompareSubtract);
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::Subtract);
    EXPECT_TRUE(app.Commands().IsChecked(CommandId::CompareSubtract));
    const Picture& difference = Doc().GetDifferenceImage().GetPicture();
    EXPECT_EQ(difference.ColorAt(320, 240), (Color{0, 240 - 80, 0}));
    EXPECT_EQ(difference.ColorAt(20, 20), (Color{0, 0, 0}));
    Command(CommandId::CompareSubtract);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);

    // Without a picture selected there is nothing to compare with.
    compare.Delete();
    ASSERT_EQ(compare.Count(), 0);
    Command(CommandId::CompareSubtract);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
}

TEST_F(ImageLibrary, SavesAPictureWithItsRecordInTheFoldersDatabase) {
    Start({.model = 3000, .simulated = true});
    const std::filesystem::path file = home / "Image" / "part.bmp";
    desktop.WillChoose(file);
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type("Field1", "Anna");
        dialog.Type("Field4", "P-17");
        dialog.Ok();
    });
    Command(CommandId::SaveImageDatabase);
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    CDataBaseI stored;
    ASSERT_TRUE(stored.Open(home / "Image" / "images.adb"));
    int index = 0;
    ASSERT_TRUE(stored.SearchPathA(file.string(), index));
    const CDataI& record = *stored.GetData(index);
    EXPECT_EQ(record.GetName(), "part.bmp");
    EXPECT_EQ(record.GetData(0), "Anna");
    EXPECT_EQ(record.GetData(3), "P-17");
    EXPECT_FALSE(record.GetData(1).empty()) << "stamped with the date";
}

}  // namespace
}  // namespace kep

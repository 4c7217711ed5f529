/*
 * Drives the running program through its commands and dialogs, and checks what the picture
 * library, the compare list, the still-picture modes and the folder databases then hold, show and
 * write to disk. One test checks the grid arithmetic without starting the program; the rest share
 * a fixture that builds a small collection of pictures with known colours. A test first calls
 * Start, then queues the answers for coming dialogs, and only then issues the command that opens
 * them. Results are read back from the document, the settings, grabbed pixels, or files opened
 * afresh.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <fstream>
#include <utility>

#include "app/frames/main_frame.h"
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

// Cells are spaced 150 apart across, a 120 wide thumbnail plus 30, with a margin of 15 before the
// first. The third cell therefore starts at 15 + 2 * 150 = 315, and the fourth wraps to the left
// edge.
TEST(LibraryGridLayout, FillsRowsInReadingOrderAndNeverHasFewerThanOneColumn) {
    const Size small = ThumbnailSize(0);
    EXPECT_EQ(small, (Size{120, 90}));
    EXPECT_EQ(ThumbnailSize(1), (Size{200, 150}));
    EXPECT_EQ(ThumbnailSize(2), (Size{280, 210}));
    // 3 columns of 150: 7 pictures take 3 rows.
    const LibraryGrid grid = LayOutLibrary(7, 470, small);
    // The size is asserted, not just expected, because the lines below index into the cells and
    // must not run on a shorter list.
    ASSERT_EQ(grid.cells.size(), 7u);
    EXPECT_EQ(grid.cells[2], (Rect{315, 15, 435, 105}));
    EXPECT_EQ(grid.cells[3], (Rect{15, 150, 135, 240}));
    EXPECT_EQ(grid.extent, (Size{470, 3 * 150}));
    // A width of 50 holds no whole column of 150, yet one column is still used, so the second
    // picture lands where the fourth did above: first column, second row.
    const LibraryGrid narrow = LayOutLibrary(2, 50, small);
    EXPECT_EQ(narrow.cells[1], (Rect{15, 150, 135, 240}));
}

// Tests call Start before MakeCollection, because the collection folder is set through the engine
// of the started program.
class ImageLibrary : public ProgramTest {
protected:
    /// Collections/Boards/Top with three pictures and a note that is none.
    std::filesystem::path MakeCollection() {
        const std::filesystem::path category = home / "Collections" / "Boards" / "Top";
        std::filesystem::create_directories(category);
        // The shade grows by 80 for each picture, so the middle of ONE.bmp is (255, 80, 0), of
        // two.bmp (255, 160, 0) and of three.bmp (255, 240, 0). Later tests tell the pictures
        // apart by these greens, so changing the step or the order of the names breaks their
        // expected colours.
        int shade = 0;
        for (const char* name : {"ONE.bmp", "two.bmp", "three.bmp"}) {
            CLeadImage image;
            image.Create({640, 480}, 24);
            shade += 80;
            image.Paint([shade](Canvas& canvas) {
                canvas.Fill({160, 120, 480, 360}, Color{255, static_cast<std::uint8_t>(shade), 0});
            });
            // EXPECT is used because the ASSERT macros return without a value, which does not
            // compile in a function that returns a path. A failed save is therefore reported, but
            // the remaining pictures are still made.
            EXPECT_TRUE(image.Save(category / name));
        }
        // The temporary stream is closed at the end of this statement, so the note is completely
        // on disk before the path is returned.
        std::ofstream{category / "notes.txt"} << "not a picture";
        Engine().GetControl().collectionFolder = (home / "Collections").string();
        return category;
    }

    // The view is looked up on each call and not kept, so no reference is carried over a restart
    // of the program. The result is dereferenced unchecked: the document must have such a view.
    static CImage1View& Library() { return *Doc().FindView<CImage1View>(); }
};

/// Whether anything but the white ground is drawn.
bool ShowsAnything(QWidget& pane) {
    // Converting to RGB32 makes each pixel read back fully opaque, which the comparison with qRgb
    // needs, as that also sets the alpha to 255.
    const QImage picture = pane.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != qRgb(255, 255, 255))
                return true;
        }
    }
    return false;
}

// Before any picture is added, both panes of the comparison page say how to add one.
TEST_F(ImageLibrary, TheEmptyComparisonPanesTellHowToAddAPicture) {
    Start({.model = 30});
    WindowDriver window = Window();
    App().MainFrame().ShowPage(Page::Comparison);
    // Lets the page change and its pending layout and paint events run before visibility and
    // pixels are checked.
    QApplication::processEvents();
    CProgramView& compare = *Doc().FindView<CProgramView>();
    ASSERT_TRUE(compare.isVisible() && Library().isVisible());
    window.Screenshot("comparison_empty");
    EXPECT_TRUE(ShowsAnything(*compare.viewport()));
    EXPECT_TRUE(ShowsAnything(*Library().viewport()));
}

TEST_F(ImageLibrary, OpensACategoryAsThumbnailsAndGoesBackToTheImage) {
    Start({.model = 3000});
    const std::filesystem::path category = MakeCollection();
    // The answer is queued before the command, since the dialog opens and closes while the command
    // runs. The checks after the command rely on the dialog being finished by then.
    dialogs.Expect([](WindowDriver& dialog) {
        // The list holds the collection at index 0 and its category, indented by four spaces, at
        // index 1. This is why the tests choose index 1 whenever they want the category Top.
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
    // Large is stored as 2, the same number that ThumbnailSize turns into 280 by 210.
    EXPECT_EQ(Settings().vision.collectionShowSize, 2);
    const std::vector<CLeadImage>& images = Doc().GetCollectionImages();
    // Three and not four: notes.txt is in the folder too, but is no picture.
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].GetName(), "ONE.bmp");
    // The picture of 640 by 480 is held reduced to 100 by 75, which keeps its 4:3 shape. This is
    // the size of the image held, not of the cell it is drawn in.
    EXPECT_EQ(images[0].GetSize(), (Size{100, 75}));
    ASSERT_TRUE(ServeUntil([] { return Library().isVisible(); }));
    EXPECT_EQ(Doc().GetImageDatabase().GetPath(), category / "images.adb");
    Window().Screenshot("image_library");

    // The pictures are sorted by name as ONE, three, two, so index 1 is three.bmp although it was
    // written last.
    Library().Select(1);
    Command(CommandId::CollectionOpen);
    EXPECT_FALSE(Doc().IsCollectionMode());
    EXPECT_EQ(Settings().vision.imagePath, (category / "three.bmp").string());
}

// The content widget must be at least as tall as the viewport, even when the thumbnails need less
// room. The large window makes the pane taller than a few small thumbnails would fill.
TEST_F(ImageLibrary, FillsItsPaneOnTheComparisonPageWithFewPicturesOrNone) {
    Start({.model = 30, .options = {.splash = false, .screen = Size{1920, 1080}}});
    App().MainFrame().showNormal();
    App().MainFrame().resize(1920, 1080);
    App().MainFrame().ShowPage(Page::Comparison);
    QApplication::processEvents();
    ASSERT_TRUE(Library().isVisible());
    // The empty case has to come first, because the second round loads a folder and nothing here
    // unloads it again.
    for (const bool loaded : {false, true}) {
        if (loaded) {
            desktop.WillChoose(MakeCollection() / "two.bmp");
            Command(CommandId::LoadImages);
        }
        EXPECT_GE(Library().widget()->height(), Library().viewport()->height()) << loaded;
    }
}

TEST_F(ImageLibrary, SavesThePictureIntoTheChosenCategory) {
    Start({.model = 3000, .simulated = true});
    MakeCollection();
    // Two dialogs follow each other in this command, and the answers are used in the order they
    // were queued: the first is just accepted, the second picks the category.
    dialogs.Expect([](WindowDriver& origin) { origin.Ok(); });
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(Id::Name), "Default");
        EXPECT_FALSE(dialog.IsShown(TextId::Small));
        dialog.Choose(Id::Collection, 1);
        // Entry 1 of the type list gives the .jpg ending of the path expected below; the name is
        // left at the proposed "Default".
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
    // Set before either save, because the test ends by comparing two whole files byte for byte.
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
    // Must be asserted: two empty optionals compare equal, so if neither file could be read the
    // last check would pass without comparing anything.
    ASSERT_TRUE(written);

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Choose(Id::Collection, 1);
        dialog.Ok();
    });
    Command(CommandId::OpenCollection);
    const std::vector<CLeadImage>& images = Doc().GetCollectionImages();
    ASSERT_EQ(images.size(), 4u);
    // Capitals sort before small letters here: "O" is 79 and "a" is 97. An order that ignores case
    // would put aaa.bmp first, and the index selected next would be wrong.
    EXPECT_EQ(images[1].GetName(), "aaa.bmp") << "after ONE.bmp";
    Library().Select(1);
    Command(CommandId::CollectionOpen);
    EXPECT_EQ(Settings().vision.imagePath, saved.string());

    // Saves the picture that was just opened from the collection under a new name. Equal bytes
    // show that neither opening nor saving altered it.
    dialogs.Expect([](WindowDriver& origin) { origin.Ok(); });
    desktop.WillChoose(home / "again.bmp");
    Command(CommandId::SaveImage);
    EXPECT_EQ(ReadFile(home / "again.bmp"), written);
}

TEST_F(ImageLibrary, LoadsAFolderRecordsItsPicturesAndKeepsThemForTheNextStart) {
    Start({.model = 3000});
    const std::filesystem::path category = MakeCollection();
    Settings().system.page = Page::Comparison;
    // One file is chosen, but its whole folder is loaded: the path kept in the settings is the
    // folder, and each picture in it gets a record.
    desktop.WillChoose(category / "two.bmp");
    Command(CommandId::LoadImages);
    EXPECT_EQ(Settings().vision.imageComparePath, category.string());
    // A second database object reads the file from disk, so the check covers what was written and
    // not just what the program holds in memory.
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

    // Puts the picture selected in the library, here the one the search found, on the compare
    // list. The reference taken below is not used after the restart; the list is then looked up
    // again.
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
    // The second restart shows that the clearing itself was kept, and not only applied to the
    // running program.
    Restart();
    EXPECT_THAT(Doc().GetCollectionImages(), IsEmpty());
}

TEST_F(ImageLibrary, NamesItsPicturesInLowerCaseWithTheSelectedOneInRedAndFramed) {
    Start({.model = 3000});
    Settings().system.page = Page::Comparison;
    App().MainFrame().ShowPage(Page::Comparison);
    desktop.WillChoose(MakeCollection() / "two.bmp");
    Command(CommandId::LoadImages);
    ASSERT_TRUE(ServeUntil([] { return Library().isVisible(); }));
    Library().Select(2);
    const QImage shown = Library().widget()->grab().toImage();
    // The grid is computed with the function and viewport width that the view should use, which
    // gives the pixel positions to probe without reading them from the view.
    const LibraryGrid grid = LayOutLibrary(3, Library().viewport()->width(), ThumbnailSize(0));
    // The frame's right side is probed at 5 beyond the picture, so the grabbed image must be at
    // least 6 wider than that edge for the pixel to exist.
    ASSERT_GE(shown.width(), grid.cells[2].right + 6);

    const auto isRed = [&](int x, int y) { return shown.pixelColor(x, y) == QColor{255, 0, 0}; };
    // Gives the width in pixels from the first to the last column with matching ink, in the strip
    // from 2 to 17 below the picture and up to 14 beyond its sides. With no ink, last stays at -1
    // and the result is 0.
    const auto inkOfName = [&](const Rect& cell, const auto& isInk) {
        int first = shown.width();
        int last = -1;
        for (int y = cell.bottom + 2; y < cell.bottom + 18; ++y)
            for (int x = cell.left - 14; x < cell.right + 14; ++x)
                if (isInk(x, y)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return last < 0 ? 0 : last - first + 1;
    };
    // "two.bmp", the selected one, in red inside a red frame from 5 above to 20 below the picture.
    const Rect& two = grid.cells[2];
    EXPECT_GT(inkOfName(two, isRed), 20);
    for (const auto& [x, y] :
         {std::pair{two.left - 5, two.top - 5}, std::pair{two.right + 5, two.top + 40},
          std::pair{two.left + 40, two.bottom + 20}})
        EXPECT_TRUE(isRed(x, y)) << x << " " << y;
    // "ONE.bmp" in black, spelt "one.bmp", and no frame round it.
    const Rect& one = grid.cells[0];
    // The limit takes in the darker edge pixels of smoothed letters but leaves out pure red, whose
    // lightness is about 127.
    const auto isBlack = [&](int x, int y) { return shown.pixelColor(x, y).lightness() < 100; };
    int lower = 0;
    int upper = 0;
    // The tiny picture only provides a canvas to measure text on; its size has no bearing on the
    // extents.
    CLeadImage measure;
    measure.Create({10, 10}, 24);
    measure.Paint([&](Canvas& canvas) {
        lower = canvas.TextExtent("one.bmp").width;
        upper = canvas.TextExtent("ONE.bmp").width;
    });
    // The two spellings must differ enough for the bounds below to tell them apart. At 4 or more,
    // capitals with the same 2 pixels of tolerance would still measure at least lower + 2, and so
    // fail the upper bound.
    ASSERT_GE(upper - lower, 4);
    const int ink = inkOfName(one, isBlack);
    // The ink spans the text's advance less its side bearings.
    EXPECT_LE(ink, lower) << upper << " for ONE.bmp";
    EXPECT_GE(ink, lower - 2);
    EXPECT_EQ(inkOfName(one, isRed), 0);
    EXPECT_FALSE(isRed(one.left - 5, one.top - 5));
}

TEST_F(ImageLibrary, ASearchForAPictureOutsideTheCollectionKeepsTheSelectionInView) {
    Start({.model = 3000});
    Settings().system.page = Page::Comparison;
    // Large thumbnails are needed so that the third picture lies below the visible part and the
    // pane has to scroll.
    Settings().vision.collectionShowSize = 2;
    App().MainFrame().ShowPage(Page::Comparison);
    const std::filesystem::path category = MakeCollection();
    desktop.WillChoose(category / "two.bmp");
    Command(CommandId::LoadImages);
    ASSERT_TRUE(ServeUntil([] { return Library().isVisible(); }));
    // A record of a picture that has left the folder since.
    CDataBaseI& database = Doc().GetImageDatabase();
    // The search will find this record, but no picture in the library belongs to it, as the file
    // does not exist.
    database.Add("gone.bmp", (category / "gone.bmp").string());
    QApplication::processEvents();
    Library().Select(2);
    // Moves the selected picture out of view on purpose, so that the final position can only come
    // from the search bringing it back.
    Library().verticalScrollBar()->setValue(0);
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type("SearchText", "gone");
        dialog.Click(Id::SearchAll);
        EXPECT_EQ(dialog.TextOf(Id::FileName), "gone.bmp");
        dialog.Ok();
    });
    Command(CommandId::SearchImages);
    EXPECT_EQ(Library().Selected(), 2);
    const LibraryGrid grid = LayOutLibrary(3, Library().viewport()->width(), ThumbnailSize(2));
    // The picture is brought up with its margin of 15 above it, unless the end of the scroll range
    // comes first; a scroll bar cannot go past its maximum.
    const int wanted = std::min(grid.cells[2].top - 15, Library().verticalScrollBar()->maximum());
    // With 0 wanted, the bar would already be there from the reset above and the last check would
    // prove nothing.
    ASSERT_GT(wanted, 0) << "the pane shows the third picture without scrolling";
    EXPECT_EQ(Library().verticalScrollBar()->value(), wanted);
}

/// The selected picture of the compare list goes over the camera's, or in turn with it.
TEST_F(ImageLibrary, LaysTheComparedPictureOverTheCamerasAndBlinksWithIt) {
    Start({.model = 3000, .simulated = true});
    const std::filesystem::path category = MakeCollection();
    Settings().system.page = Page::Comparison;
    CompareList& compare = Doc().FindView<CProgramView>()->Compare();
    ASSERT_TRUE(compare.Take(category / "two.bmp"));
    ASSERT_TRUE(compare.Take(category / "ONE.bmp"));
    // Slots have no useful rectangles until they are laid out, and PickAt finds a picture by
    // position, so this has to come before the pick.
    compare.LayOut({0, 0, 200, 400});
    compare.PickAt(compare.Slot(1).rect.TopLeft() + Point{1, 1});
    ASSERT_EQ(compare.Selected(), 1);

    ASSERT_TRUE(Doc().ShowImageFile(category / "three.bmp", true));
    ASSERT_TRUE(IsEnabled(CommandId::CompareOverlay));
    Command(CommandId::CompareOverlay);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::OverlayImage);
    const CLeadImage& shown = Doc().GetComparisonImage();
    EXPECT_EQ(shown.GetSize(), (Size{640, 480}));
    // The point lies inside the painted middle, where a green of 80 marks ONE.bmp; two.bmp would
    // give 160 and three.bmp 240.
    EXPECT_EQ(shown.GetPicture().View().ColorAt(320, 240), (Color{255, 80, 0})) << "ONE.bmp";
    int turns = 0;
    // The condition becomes true at its 21st call, which lets the program handle events for a
    // while, so that the overlay can be painted before the screenshot.
    ServeUntil([&turns] { return ++turns > 20; });
    Window().Screenshot("comparison_overlay");
    // The same command switches the mode off again.
    Command(CommandId::CompareOverlay);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);

    // A blink faster than the shortest is made the shortest.
    CImageView& view = *Doc().FindView<CImageView>();
    // A cancelled interval dialog must leave the mode as it was; the next round types 0.01 and
    // gets 0.03.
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
    // No dialog answer is queued here: ending the blink does not ask for an interval.
    Command(CommandId::CompareBlink);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
    EXPECT_FALSE(view.IsBlinking());
}

// On the comparison page the right button picks the picture that the pop-up menu's commands
// change; a press between two pictures keeps the one picked, and none is changed once the picked
// one is deleted.
TEST_F(ImageLibrary, TheRightButtonPicksThePictureThatTheCompareCommandsChange) {
    Start({.model = 3000, .simulated = true});
    Settings().system.page = Page::Comparison;
    App().MainFrame().ShowPage(Page::Comparison);
    // A mark at (2, 1) of a black picture, so that each change moves or turns it.
    const Color mark{255, 80, 0};
    const std::filesystem::path file = home / "Image" / "marked.bmp";
    std::filesystem::create_directories(file.parent_path());
    CLeadImage marked;
    marked.Create({64, 48}, 24);
    // The rectangle's right and bottom edges are exclusive, so this fills the single pixel at (2,
    // 1).
    marked.Paint([mark](Canvas& canvas) { canvas.Fill({2, 1, 3, 2}, mark); });
    ASSERT_TRUE(marked.Save(file));

    CProgramView& view = *Doc().FindView<CProgramView>();
    CompareList& compare = view.Compare();
    // The same file is taken twice on purpose. Each slot holds its own image, so a change to slot
    // 1 must not show in slot 0.
    ASSERT_TRUE(compare.Take(file));
    ASSERT_TRUE(compare.Take(file));
    // The view lays the pictures out as it paints them.
    view.viewport()->update();
    // Waits for the paint to have happened; before that the rectangles are empty and a press could
    // not be aimed at a slot.
    ASSERT_TRUE(ServeUntil([&] { return !compare.Slot(1).rect.IsEmpty(); }));
    // Builds the press by hand, with the position in the viewport and on the screen. sendEvent
    // delivers it at once and does not take ownership, so the event can live on the stack and the
    // selection can be checked on return.
    const auto rightPress = [&](Point at) {
        const QPointF local(at.x, at.y);
        const QPointF global = view.viewport()->mapToGlobal(local);
        QMouseEvent press{QEvent::MouseButtonPress, local,           global,
                          Qt::RightButton,          Qt::RightButton, {}};
        QApplication::sendEvent(view.viewport(), &press);
    };
    // Collects each pixel of exactly the mark's colour, so the check on a single element also
    // proves that no stray copy is left behind.
    const auto markOf = [&](int slot) {
        std::vector<Point> found;
        const Picture& picture = compare.Slot(slot).image.GetPicture();
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                if (picture.ColorAt(x, y) == mark)
                    found.push_back({x, y});
        return found;
    };

    rightPress(compare.Slot(1).rect.Center());
    ASSERT_EQ(compare.Selected(), 1);
    Command(CommandId::CompareFlip);
    // In a height of 48, row 1 goes to 47 - 1 = 46 and the column stays 2.
    EXPECT_THAT(markOf(1), ElementsAre(Point{2, 46}));
    rightPress({compare.Slot(0).rect.Center().x, compare.Slot(0).rect.bottom + 3});
    EXPECT_EQ(compare.Selected(), 1) << "between the pictures";
    Command(CommandId::CompareMirror);
    // In a width of 64, column 2 goes to 63 - 2 = 61. This starts from the flipped picture, as the
    // changes add up.
    EXPECT_THAT(markOf(1), ElementsAre(Point{61, 46}));
    EXPECT_THAT(markOf(0), ElementsAre(Point{2, 1})) << "the other one stays";
    dialogs.Expect([](WindowDriver& angle) {
        angle.Type(Id::Angle, "180");
        angle.Ok();
    });
    Command(CommandId::CompareRotate);
    // Half a turn takes (61, 46) to (63 - 61, 47 - 46) = (2, 1), so flip, mirror and this turn
    // cancel out.
    EXPECT_THAT(markOf(1), ElementsAre(Point{2, 1}));
    Command(CommandId::CompareInvert);
    // Each channel becomes 255 less its value: (255, 80, 0) turns into (0, 175, 255), and the
    // black ground into white.
    EXPECT_EQ(compare.Slot(1).image.GetPicture().ColorAt(2, 1), (Color{0, 175, 255}));
    EXPECT_EQ(compare.Slot(1).image.GetPicture().ColorAt(40, 30), kWhite);

    Command(CommandId::CompareDelete);
    ASSERT_EQ(compare.Count(), 1);
    // The command stays enabled with a picture in the list but none picked; running it must then
    // change nothing, or the mark would move to row 46.
    ASSERT_TRUE(IsEnabled(CommandId::CompareFlip));
    Command(CommandId::CompareFlip);
    EXPECT_THAT(markOf(0), ElementsAre(Point{2, 1})) << "nothing is picked";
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
    // The still picture three.bmp less ONE.bmp: red 255 - 255 and green 240 - 80. The point at
    // (20, 20) lies outside the painted middle, where both pictures are equal, so it gives black.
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
    // The record is found by the full path of the picture, and its position comes back through the
    // second argument.
    ASSERT_TRUE(stored.SearchPathA(file.string(), index));
    const CDataI& record = *stored.GetData(index);
    EXPECT_EQ(record.GetName(), "part.bmp");
    // The dialog counts its fields from 1 and the record from 0, so Field1 is entry 0 and Field4
    // is entry 3. Entry 1 was not typed, yet must be filled.
    EXPECT_EQ(record.GetData(0), "Anna");
    EXPECT_EQ(record.GetData(3), "P-17");
    EXPECT_FALSE(record.GetData(1).empty()) << "stamped with the date";
}

/// The menu's collection and database commands: what each keeps and writes, and what a cancel
/// or a failure leaves.
TEST_F(ImageLibrary, TheMenusCollectionAndDatabaseCommandsKeepOnlyWhatTheyAreToldTo) {
    Start({.model = 3000, .simulated = true});
    const std::filesystem::path category = MakeCollection();

    // A category made a file between the choice and OK: the choice is kept, nothing opens and
    // nothing is said.
    dialogs.Expect([&category](WindowDriver& dialog) {
        dialog.Choose(Id::Collection, 1);
        dialog.Click(TextId::Large);
        // Done inside the dialog's answer, so the category is still a folder when it is chosen and
        // no longer one when OK is handled.
        std::filesystem::remove_all(category);
        std::ofstream{category} << "no folder";
        dialog.Ok();
    });
    Window().Command(CommandId::OpenCollection);
    EXPECT_FALSE(Doc().IsCollectionMode());
    EXPECT_EQ(Settings().vision.collectionShowSize, 2);
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    EXPECT_FALSE(Library().isVisible());

    const std::filesystem::path folder = home / "Shots";
    std::filesystem::create_directories(folder);
    const std::filesystem::path database = folder / "images.adb";
    // The file dialog cancelled: nothing is written.
    Window().Command(CommandId::SaveImageDatabase);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // The record cancelled: the picture is saved, its database is not.
    desktop.WillChoose(folder / "part.bmp");
    dialogs.Expect([](WindowDriver& record) {
        record.Type("Field1", "Anna");
        record.Cancel();
    });
    Window().Command(CommandId::SaveImageDatabase);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "part.bmp"));
    EXPECT_FALSE(std::filesystem::exists(database));
    // A picture that cannot be written is reported, and no record is asked for.
    const std::filesystem::path nowhere = home / "no such folder" / "part.bmp";
    desktop.WillChoose(nowhere);
    Window().Command(CommandId::SaveImageDatabase);
    // The message carries the path and the system's own text for the error. The check after it
    // makes sure the absent folder was not created on the way.
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("Fail to save: " + nowhere.string() + ": No such file or directory"));
    EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));
    // OK writes the record, which a second save of the same picture finds again.
    for (const char* name : {"Anna", "Ben"}) {
        desktop.WillChoose(folder / "part.bmp");
        dialogs.Expect([name](WindowDriver& record) {
            record.Type("Field1", name);
            record.Ok();
        });
        Window().Command(CommandId::SaveImageDatabase);
    }
    CDataBaseI stored;
    ASSERT_TRUE(stored.Open(database));
    EXPECT_EQ(stored.GetSize(), 2) << "the layout and one record";
    int index = 0;
    ASSERT_TRUE(stored.SearchPathA((folder / "part.bmp").string(), index));
    EXPECT_EQ(stored.GetData(index)->GetData(0), "Ben");
}

}  // namespace
}  // namespace kep
